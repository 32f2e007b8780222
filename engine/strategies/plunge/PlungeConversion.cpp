#include "engine/strategies/plunge/PlungeConversion.h"

#include "engine/convert/ClearanceDefinition.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/HeightParamsConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/MeshConverter.h"
#include "engine/convert/MwUnits.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/plunge/PlungeChecker.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeGeometry.h"
#include "engine/strategies/plunge/PlungeLayerFiller.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/wireframe/TwoAxisProfileContours.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Identification.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Machining.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"

#include <cmath>

namespace Kavri::Cam::MW::Plunge {
namespace CF = ConverterFunctions;
namespace Algo = Kavri::Cam::Algorithms;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

namespace {
constexpr int kRough = 0, kProfile = 1;
constexpr int kEquidistant = 1, kSpiral = 2, kAdaptive = 4;

Tool* ToolOf(Machining& machining) { return machining.GetTool().GetReferencedTool(); }

// The kernel plunges with a drill as with the flat mill of its sizes.
void SetKernelTool(ToolPathTaskContext& context, mwGeoLib& target, Tool* tool) {
    std::optional<DoubleValue> noDiameter;
    const std::unique_ptr<Tool> mill = PlungeStrategyAux::ConvertDrillToMillingTool(tool);
    GeneralParametersConverter(context, target).SetTool(mill ? mill.get() : tool, false, false, noDiameter);
}

}  // namespace

double AreaBorderExpansion(int border, int common, double o, double c, double r) {
    switch (border) {
    case 0:
        if (common == 1) return o + r;
        if (common == 0) return o - c;
        if (common == 2) return o + (c + r);
        return o;
    case 1:
        if (common == 1) return 0.0;
        if (common == 0) return c + r;
        return -(c + r);
    case 2:
        if (common == 1) return -o - r;
        if (common == 0) return -o - (c + r);
        if (common == 2) return -o + c;
        return -o;
    default:
        return 0.0;
    }
}

void PlungeFillLayerConverter::SetAreaContainment(ToolPathTaskContext& context, mwGeoLib& target) {
    Machining& machining = *context.GetMachining();
    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto areas = g.AreaElements.GetCollection();
    if (!areas || begin(areas) == end(areas)) return;
    const Matrix4d toMcs = CF::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true)).GetMapFromGlobal();
    mw5axParams& mp = target.GetMachParam();
    mp.Set2dContainmentFlg(true);
    const double r = CF::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Meter) / 2.0;
    mwSharedMiscParams& misc = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().GetSharedMiscParams();
    const int common = g.CommonBorder.GetValue();
    if (common == 0) misc.SetOffset2dContainmentMethod(2);
    if (common == 1) misc.SetOffset2dContainmentMethod(0);
    if (common == 2) misc.SetOffset2dContainmentMethod(1);
    misc.SetOffset2dContainmentValue(g.CommonBorderOffset.GetValueAs(KVUnits::Millimeter));
    NurbsConverter curves(context, target);
    mwCurvArray containment;
    CKvw32Doc* document = machining.GetDocument();
    for (const auto& area : areas) {
        if (!area || !document) continue;
        for (auto& wire : TriangleBased::AreaElementWires(area->Element.GetObjectInfo(*document))) {
            if (!area->IsCommon.GetValue()) {
                const double d = AreaBorderExpansion(area->Border.GetValue(), g.CommonBorder.GetValue(),
                                                     area->Offset.GetValueAs(KVUnits::Meter),
                                                     g.CommonBorderOffset.GetValueAs(KVUnits::Meter), r);
                if (!(d > -1e-8 && d < 1e-8))
                    if (kvpk::UniqueEntityPtr<int> expanded = Algo::WireOutlineCalculator::Expand(wire.get(), d))
                        wire = std::move(expanded);
            }
            TransformPkBodyByMatrix(wire.get(), &toMcs, 1e-6);
            if (auto converted = curves.ConvertWires(wire.get(), false, true)) containment.AddCurves(*converted);
        }
    }
    target.Set2dContainmentCurves(containment);
}

namespace {

// A contour record: the oriented wire, placed where it is.
PKBodyInfo ContourRecord(kvpk::SharedEntityPtr wire) {
    PKBodyInfo record;
    record.body = std::move(wire);
    return record;
}

// The loops of a face's wire oriented about the direction, nested loops the
// other way; empty when they cannot be taken one by one.
kvpk::SharedEntityPtr NestedAbout(int wire, const Vector3d& direction) {
    Algo::PlanarWireNestedTree tree(wire);
    Algo::OrientedNestedWireCollector collector(direction);
    if (!tree.IsValid() || !CollectNestedWires(tree, collector)) return {};
    kvpk::SharedEntityPtr out;
    if (const int body = collector.ReleaseWireBody(false, true)) out.AttachEntity(body, 500);
    return out;
}

}  // namespace

std::shared_ptr<IEnumerable<PKBodyInfo>> ConvertPlungeGeometry(PlungeGeometryConversionInput& input,
                                                               PlungeLayerFillerContext& layers) {
    if (input.fromPart) CF::ExcludeGeometryByID(input.elements, input.excludedIds);
    const Vector3d z = input.frame.GetZAxis();
    std::vector<PKBodyInfo> bodies;
    for (const CamGeometryWrap& element : input.elements) {
        const GenericObjectInfo info = element.GetInfo();
        // Bodies (kinds 0 to 3) are sectioned per layer; profiles, open
        // paths and picked faces, loops and edges are contours.
        const int kind = static_cast<int>(element.GetType());
        const bool body = kind >= 0 && kind <= 3;
        const bool topological = !body && info.object && info.object->AsIdentify();
        const bool contour = !body && (dynamic_cast<Profile2Dto3D*>(info.object) ||
                                       (dynamic_cast<Path2Dto3D*>(info.object) && !CF::IsLoop(info)) || topological);
        if (!contour) {
            for (const PKBodyInfo& record : element.GetPkInfos()) bodies.push_back(record);
            continue;
        }
        // Which side holds material: asked of the body a picked face or loop
        // lies on only when the cut side is automatic.
        const bool against = !topological || input.cutSide != 0 || EnclosesMaterial(info, input.frame);
        const bool face = topological && CF::IsFace(info);
        for (auto& wire : element.GetWires(false)) {
            kvpk::SharedEntityPtr oriented;
            if (face) oriented = NestedAbout(wire.get(), against ? z * -1.0 : z);
            if (!oriented) oriented = Algo::GetOrientedWire(wire.get(), z, against);
            if (oriented) layers.targetContours.push_back(ContourRecord(std::move(oriented)));
        }
    }
    auto targets = std::make_shared<VectorSequence<PKBodyInfo>>(bodies);
    layers.targetBodies = bodies;
    if (!input.collision) return nullptr;
    return Wireframe::SelectCheckBodies(input.elements, input.partGeometries, input.fromPart, targets);
}

bool PlungeFillLayerConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& target,
                                              PlungeLayerFillerContext& layers) {
    Machining& machining = *context.GetMachining();
    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    Fixture* fixture = g.UseFixture.GetValue() ? geometries.GetFixture(true) : nullptr;
    Stock* stock = geometries.GetStock(true);
    Tool* tool = ToolOf(machining);
    if (!tool) return false;
    PlungeChecker checker(machining);
    PlungeDefaultGetter defaults(machining);
    MCS* mcs = geometries.GetMCS(true);
    const Matrix4d toMcs = CF::GetLcs(mcs).GetMapFromGlobal();
    const int strategy = s.Strategy.GetValue();

    // Targets: contours become oriented wires, everything else target bodies,
    // both brought into the machining frame.
    PlungeGeometryConversionInput input;
    input.partGeometries = PlungeStrategyAux::GetGeometriesFromPart(geometries.GetPart(true), mcs);
    input.elements = PlungeStrategyAux::GetTargetElements(machining);
    input.excludedIds = SplitString(g.ExcludedGeometries.GetValue(), CString(L";"));
    input.frame = CF::GetLcs(mcs);
    input.cutSide = g.CutSide.GetValue();
    input.fromPart = g.SourceGeometry.GetValue() == 0;
    // Plunges along the part's own section are always kept out of the part:
    // at a layer the part overhangs (a cylinder lying on its side, a flange
    // under a dome) the section alone leads the tool into it.
    bool gouge = g.GougeCheck.GetValue() || input.fromPart;
    const bool collision = g.CollisionControl.GetValue();
    input.collision = gouge || collision;
    std::shared_ptr<IEnumerable<PKBodyInfo>> checkBodies = ConvertPlungeGeometry(input, layers);
    // So are those along picked bodies' section, off those bodies.
    if (!gouge && !layers.targetBodies.empty()) {
        gouge = true;
        if (!collision)
            checkBodies = Wireframe::SelectCheckBodies(input.elements, input.partGeometries, false,
                                                       std::make_shared<VectorSequence<PKBodyInfo>>(layers.targetBodies));
    }
    for (PKBodyInfo& body : layers.targetBodies) body.placement = body.placement * toMcs;
    for (PKBodyInfo& contour : layers.targetContours) contour.placement = contour.placement * toMcs;
    std::vector<CamGeometryWrap>& elements = input.elements;

    mw5axParams& mp = target.GetMachParam();
    auto& methods = mp.GetTpCalcMethodsParams();
    auto& wireframe = methods.GetWireframeBasedTpCalcParams();
    auto& mesh = methods.GetTriangleMeshBasedTpCalcParams();
    if (strategy == kRough) mp.GetCollCtrlOpStockParams().SetStockType(2);
    if (strategy == kProfile) mp.GetCollCtrlOpStockParams().SetStockType(1);
    mp.GetToolAxisControlParams().SetCurOutputType(2);
    methods.SetMethod(3);
    mesh.SetToolpathOutputType(3);
    mesh.SetArcFitFactorFlg(true);
    mesh.SetArcFitLinksFlg(true);
    mp.SetRapidRetractFlg(true);
    LinkParametersConverter(context, target)
        .SetApproachFeedPlaneIncremental(Millimetres(0.0))
        .SetExitFeedDistance(Millimetres(0.0))
        .SetAirMoveSafetyDistance(Millimetres(0.0));
    if (strategy == kRough) {
        mp.SetRapidApproachFlg(true);
        mp.GetLinkParams().SetFeedDistanceMode(1);
        mesh.SetStockClearancePercent(0.0);
        mesh.SetUseLeadOutsFlg(false);
        mesh.SetSmoothLinkGapSize(0.0);
        mesh.SetRemoveCornerPegsFlg(true);
        mesh.SetRampAngle(90.0);
        wireframe.SetPattern(1);
        mesh.SetCornerPegs(0);
        mesh.SetRampType(3);
        wireframe.SetTwoAndHalfAxisMachiningFlg(false);
    } else if (strategy == kProfile) {
        wireframe.SetPattern(2);
    }
    SetAreaContainment(context, target);
    SetKernelTool(context, target, tool);
    // The kernel moves at the machining's feeds in the layer passes too.
    MachiningRegimesConverter::ConvertMillingRegimes<PlungeStrategy>(context, target);

    GeneralParametersConverter general(context, target);
    const auto quality = static_cast<GeometryQuality>(g.GeometryQuality.GetValue());
    if (gouge || collision) {
        general.SetCollisionToolParts(0, gouge, collision, false, tool)
            .SetCollisionCheckFlags(0, false, false, true)
            .SetCollisionAvoidanceMode(0, 1)
            .SetCheckSurface(0, CF::TransformPKBodyInfos(checkBodies, toMcs),
                             CF::GetFacetParams(quality, ToleranceDegree::Finest), std::nullopt, Millimetres(1.0));
    }
    if (fixture && strategy == kProfile) {
        const DoubleValue gap = defaults.GetValue(g.SafeGap);
        wireframe.SetFixtureCurveOffset(gap.GetValueAs(KVUnits::Millimeter));
        general.SetCollisionToolParts(1, false, false, true, tool)
            .SetCollisionCheckFlags(1, false, false, true)
            .SetCollisionAvoidanceMode(1, 1)
            .SetCheckSurface(1, CF::TransformPKBodyInfos(fixture->GetPKBodyInfos(), toMcs),
                             CF::GetFacetParams(quality, ToleranceDegree::Coarsest), gap, std::nullopt);
    }
    if (checker(g.CutSide)) {
        const int side = g.CutSide.GetValue();
        if (side == 2) wireframe.SetCuttingSide(0);
        if (side == 1) wireframe.SetCuttingSide(1);
        if (side == 0) {
            auto kinds = CF::GetCountTypes(elements);
            bool contours = !kinds.empty();
            for (const auto& [kind, list] : kinds)
                contours = contours && (static_cast<int>(kind) == 4 || static_cast<int>(kind) == 5);
            wireframe.SetCuttingSide(contours ? 1 : 0);
        }
    }
    if (checker(g.StockAllowedExpansion)) {
        general.SetStockDefinitionTolerance(g.StockAllowedExpansion.GetValue());
        mp.GetCollCtrlOpStockParams().SetStockCheckFlg(true);
        // Without a stock there is nothing to section: no stock definition.
        if (stock) {
            const DoubleValue z = PlungeStrategyAux::GetMinMaxZFromParameters(machining).first;
            const DoubleValue tolerance =
                CF::GetToleranceValue(ToleranceType::Milling, GeometryQuality::Standard, ToleranceDegree::Finest);
            NurbsConverter curves(context, target);
            if (strategy == kRough) {
                kvpk::UniqueEntityPtr<int> outline = SectionStockOutline(stock, mcs, z, tolerance);
                if (!outline) return false;
                TransformPkBodyByMatrix(outline.get(), &toMcs, 1e-6);
                auto converted = curves.ConvertWires(outline.get(), false, true);
                if (!converted) return false;
                mp.GetCollCtrlOpStockParams().SetStockType(2);
                target.SetStock2dContainment(*converted);
            } else {
                mwMeshArray meshes;
                for (const PKBodyInfo& body : layers.stockBodies) {
                    mwMeshArray facets = MeshConverter::FacetBody(body.body.get(), &body.placement, CF::GetFacetParams());
                    for (std::size_t i = 0; i < facets.Size(); ++i) meshes.AddMesh(facets.GetMesh(i));
                }
                if (meshes.Size() == 0) return false;
                mp.GetCollCtrlOpStockParams().SetStockType(1);
                target.SetStockDefinition(meshes);
            }
        }
    }
    if (checker(g.MaxStepover)) general.SetMaxStepover(defaults.GetValue(g.MaxStepover));
    general.SetCutTolerance(defaults.GetDefaultValue(s.CutTolerance).AsDoubleValue());
    if (checker(s.PassForm)) {
        const bool zig = s.Zigzag.GetValue();
        switch (s.PassForm.GetValue()) {
        case kEquidistant:
            wireframe.SetRoughType(0);
            wireframe.SetClosedOffsetFlg(false);
            general.SetCurrentMachiningType(zig ? 1 : 0);
            break;
        case kSpiral:
            wireframe.SetRoughType(0);
            wireframe.SetClosedOffsetFlg(false);
            mp.SetCurMachType(2);
            break;
        case kAdaptive:
            wireframe.SetRoughType(2);
            general.SetCurrentMachiningType(zig ? 1 : 0);
            break;
        default: break;
        }
    }
    if (checker(s.MachiningDirection)) general.SetOneWayDirection(s.MachiningDirection.GetValue(), false);
    if (checker(s.ClimbStepoverPercentage)) general.SetClimbStepoverPercentage(s.ClimbStepoverPercentage.GetValue().GetValue());
    if (checker(s.ConventionalStepoverPercentage))
        general.SetConventionalStepoverPercentage(s.ConventionalStepoverPercentage.GetValue().GetValue());
    if (checker(g.GlobalOffset)) general.SetStockRemain(defaults.GetValue(g.GlobalOffset));
    if (checker(g.RadialOffset)) general.SetStockRemain(defaults.GetValue(g.RadialOffset));
    return true;
}

bool PlungeConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& target) {
    Machining& machining = *context.GetMachining();
    Tool* tool = ToolOf(machining);
    if (!tool) return false;
    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.AuxiliaryTransformation.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    const Matrix4d toMcs = CF::GetLcs(mcs).GetMapFromGlobal();
    Stock* stock = g.UseStock.GetValue() ? geometries.GetStock(true) : nullptr;
    SafetyZone* zone = geometries.GetSafetyZone(true);
    PlungeChecker checker(machining);
    PlungeDefaultGetter defaults(machining);

    mw5axParams& mp = target.GetMachParam();
    auto& methods = mp.GetTpCalcMethodsParams();
    mp.GetToolAxisControlParams().SetCurOutputType(2);
    methods.SetMethod(3);
    methods.GetWireframeBasedTpCalcParams().SetCuttingSide(2);
    methods.GetTriangleMeshBasedTpCalcParams().SetToolpathOutputType(4);
    methods.GetWireframeBasedTpCalcParams().SetPattern(0);
    mp.SetMachDirForOneWay(4);
    mp.SetStepAlongTrajectoryFlg(true);
    SetKernelTool(context, target, tool);
    GeneralParametersConverter general(context, target);
    general.SetCutTolerance(CF::GetToleranceValue(ToleranceType::Milling,
                                                  static_cast<GeometryQuality>(g.GeometryQuality.GetValue()),
                                                  ToleranceDegree::Finest));

    if (!stock && s.Strategy.GetValue() == kRough) s.Strategy.SetValue(kProfile);
    if (!geometries.GetPart(true) && g.SourceGeometry.GetValue() != 2) g.SourceGeometry.SetValue(2);

    if (stock) MeshConverter(context, target).SetStockDefinition(CF::TransformPKBodyInfos(stock->GetPKBodyInfos(), toMcs),
                                                                CF::GetFacetParams());
    if (checker(g.StockAllowedExpansion)) general.SetStockDefinitionTolerance(g.StockAllowedExpansion.GetValue());
    if (checker(s.ClimbStepoverPercentage)) general.SetClimbStepoverPercentage(s.ClimbStepoverPercentage.GetValue().GetValue());
    if (checker(s.ConventionalStepoverPercentage))
        general.SetConventionalStepoverPercentage(s.ConventionalStepoverPercentage.GetValue().GetValue());
    mp.SetStepAlongTrajectory(defaults.GetValue(s.StepAlongTrajectory).GetValueAs(context.LinearUnits()));
    MachiningRegimesConverter::ConvertMillingRegimes<PlungeStrategy>(context, target);

    const DoubleValue gap = defaults.GetValue(g.SafeGap);
    ClearanceDefinition clearance;
    clearance.SetPart(geometries.GetPart(true)).SetMCS(mcs).SetStock(stock).SetSafetyZone(zone).SetFixture(
        g.UseFixture.GetValue() ? geometries.GetFixture(true) : nullptr);
    if (checker(g.SectionLevel))
        clearance.SetMinimalHeight(g.SectionLevel->Numeric.GetValue().IsFromSource()
                                       ? PlungeStrategyAux::GetMinMaxZ(machining).first
                                       : g.SectionLevel->Numeric.GetValue());
    if (checker(g.StockAllowedExpansion)) clearance.SetStockAllowance(g.StockAllowedExpansion.GetValue());
    if (checker(g.SafeGap)) clearance.SetFixtureAllowance(gap);
    LinkParametersConverter links(context, target);
    links.SetClearance(clearance);

    auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
    Milling::MillingAuxDefaultGetter<Plunge::PlungeStrategy>::TakeUsedEntryExit(approach);
    const std::optional<int> passForm = s.PassForm.GetValue();
    links.SetMillingEntryExit(&approach)
        .SetMillingClearance<MillingLinkFamily::WireframeAndPlunge>(aux.MovementLevel.Get())
        .SetLinkHandling<MillingLinkFamily::WireframeAndPlunge>(aux.Transition.Get(), passForm)
        .SetMillingLinks<MillingLinkFamily::WireframeAndPlunge>(aux.ExtLeadInOut.Get(),
                                                                 CF::GetMillingToolDiameter(&machining), passForm);
    // The plunges of a rough link by the rapid gap above the layer before or
    // the current one, as the working gap says; the clearance conversion
    // writes the mode for the fill passes' pattern only.
    if (checker(aux.MovementLevel->WorkingMovementGap)) links.SetWorkingMovementGap(aux.MovementLevel.Get());
    return true;
}

bool PlungeTieConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& target) {
    Machining& machining = *context.GetMachining();
    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    Part* part = geometries.GetPart(true);
    Tool* tool = ToolOf(machining);
    if (!part || !tool) return false;
    Fixture* fixture = geometries.GetFixture(true);
    const Matrix4d toMcs = CF::GetLcs(geometries.GetMCS(true)).GetMapFromGlobal();
    const std::vector<CString> excluded = SplitString(g.ExcludedGeometries.GetValue(), CString(L";"));
    std::vector<PKBodyInfo> bodies;
    for (const PKBodyInfo& body : part->GetPKBodyInfos()) {
        const CString id = KVObjectID(body.ownerId).toString();
        if (std::find(excluded.begin(), excluded.end(), id) == excluded.end()) bodies.push_back(body);
    }
    if (fixture && g.UseFixture.GetValue())
        for (const PKBodyInfo& body : fixture->GetPKBodyInfos()) bodies.push_back(body);
    for (PKBodyInfo& body : bodies) body.placement = body.placement * toMcs;
    target.SetCheckSurfacesForLink2Toolpaths(MeshConverter::ToMeshArray(
        std::make_shared<FromVectorEnumerable<PKBodyInfo>>(std::move(bodies)), CF::GetFacetParams()));

    mw5axParams& mp = target.GetMachParam();
    mp.GetToolAxisControlParams().SetCurOutputType(2);
    mp.GetTpCalcMethodsParams().SetMethod(4);
    auto& existing = mp.GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams();
    existing.SetPattern(4);
    auto& link = existing.GetLink2ToolpathsParams();
    link.SetClearanceDistance(0.0);
    link.SetLinkMode(1);
    link.SetLinkTypes(0);
    link.SetLinkDimensions(0);
    link.SetSmoothArcRadius(0.0);
    SetKernelTool(context, target, tool);
    MachiningRegimesConverter::ConvertMillingRegimes<PlungeStrategy>(context, target);
    return true;
}

bool PlungeTieConverter::SetLinkPositions(ToolPathTaskContext&, mwGeoLib& link, const KVM::SSE::Vector3d& end,
                                          const KVM::SSE::Vector3d& start) {
    const cadcam::mwTPoint3d<double> axis(0, 0, 1);
    mwLink2ToolpathsParams& tie = link.GetMachParam()
                                      .GetTpCalcMethodsParams()
                                      .GetExistingToolpathBasedTpCalcParams()
                                      .GetLink2ToolpathsParams();
    tie.SetFirstToolpathEndPosition(ToMwPoint(end));
    tie.SetFirstToolpathEndOrientation(axis);
    tie.SetSecondToolpathStartPosition(ToMwPoint(start));
    tie.SetSecondToolpathStartOrientation(axis);
    return true;
}

}  // namespace Kavri::Cam::MW::Plunge
