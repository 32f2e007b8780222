#include "engine/strategies/trianglebased/RoughConverter.h"

#include "engine/convert/ClearanceDefinition.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/HeightParamsConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/MeshConverter.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/parameters/Linq.h"
#include "engine/strategies/milling/MillingStartEndCompletion.h"
#include "engine/strategies/trianglebased/MeshConversion.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/trianglebased/RoughBodyCollector.h"
#include "engine/strategies/trianglebased/RoughChecker.h"
#include "engine/strategies/trianglebased/RoughCycloidTask.h"
#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "engine/strategies/trianglebased/RoughStrategyTraits.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StartEndPointPasses.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"

#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::TriangleBased {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
namespace CF = ConverterFunctions;
namespace Algo = Kavri::Cam::Algorithms;

void TransformBodyInfoAllowances(std::vector<PkBodyInfoAllowance>& bodies, const Matrix4d& m) {
    for (PkBodyInfoAllowance& body : bodies) body.BodyInfo.placement = body.BodyInfo.placement * m;
}

std::vector<PKBodyInfo>::const_iterator FindSameBodyInfo(std::vector<PKBodyInfo>::const_iterator first,
                                                         std::vector<PKBodyInfo>::const_iterator last,
                                                         const PKBodyInfo& body) {
    return std::find_if(first, last, [&body](const PKBodyInfo& r) {
        if (r.body.get() != body.body.get() || r.ownerId != body.ownerId) return false;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (std::fabs(r.placement(i, j) - body.placement(i, j)) > 1e-8) return false;
        return true;
    });
}

namespace {

constexpr int kRough = 0, kConstantZ = 1, kFlatlands = 2, kComplex = 3;
constexpr int kParallel = 0, kEquidistant = 1, kSpiral = 2, kAdaptive = 4, kCycloid = 5;
constexpr int kPartSource = 0, kUserDefinedSource = 2;


// The converters one rough conversion writes through.
class Converter : public MeshStrategyConverters {
public:
    using MeshStrategyConverters::MeshStrategyConverters;

    Converter& ConvertAreaElements();
    Converter& SetPattern(int strategies, int passForm);
};

Converter& Converter::SetPattern(int strategies, int passForm) {
    mwTriangleMeshBasedTpCalcParams& mesh = Mesh();
    mw5axParams& params = GetMachParam();
    const auto roughType = [&] {
        if (passForm == kParallel) mesh.SetRoughType(1);
        if (passForm == kEquidistant) mesh.SetRoughType(0);
        if (passForm == kSpiral) mesh.SetRoughType(0), params.SetCurMachType(2);
        if (passForm == kAdaptive) mesh.SetRoughType(2);
    };
    switch (strategies) {
    case kRough: mesh.SetPattern(0), roughType(); break;
    case kFlatlands: mesh.SetPattern(5), roughType(); break;
    case kConstantZ:
        if (passForm == kParallel || passForm == kEquidistant) mesh.SetPattern(3), params.SetCurMachType(0);
        if (passForm == kSpiral) mesh.SetPattern(3), params.SetCurMachType(2);
        if (passForm == kCycloid) mesh.SetPattern(12), mesh.GetMachiningAreaHeightsParams().SetHeightsType(1);
        break;
    case kComplex:
        if (passForm == kParallel) mesh.SetPattern(14);
        if (passForm == kEquidistant) mesh.SetPattern(13);
        if (passForm == kSpiral) mesh.SetPattern(13), params.SetCurMachType(2);
        break;
    default: break;
    }
    return *this;
}

// The area elements' outlines, each widened by its border against the
// common border, become the 2D containment (or, for diameter contact in
// constant Z, contact boundary surfaces).
Converter& Converter::ConvertAreaElements() {
    Machining& machining = *GetContext().GetMachining();
    auto parameters = RoughStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    auto& strategy = *parameters.Strategy.Get();
    auto areas = geometry.AreaElements.GetCollection();
    if (strategy.PassForm.GetValue() == kCycloid || !areas || begin(areas) == end(areas)) return *this;
    RoughChecker checker(machining);
    const bool constantZ = strategy.Strategies.GetValue() == kConstantZ;
    const bool contact = constantZ && geometry.PointContact.GetValue() == 1;
    GetMachParam().Set2dContainmentFlg(true);
    mwSharedMiscParams& misc = Mesh().GetSharedMiscParams();
    misc.SetContainmentBoundaryMode(contact ? 1 : 0);
    int common = geometry.CommonBorder.GetValue();
    SetCommonBorder(misc, common, geometry.CommonBorderOffset.GetValueAs(KVUnits::Millimeter));
    const bool inside = checker(geometry.DirectionArea) && geometry.DirectionArea.GetValue() == 0;
    misc.SetContainmentTrimmingCriteria(constantZ && !inside ? 1 : 0);

    DirectGeometryAccessor access(&machining.GetGeometrySet());
    const LCSystem& lcs = CF::GetLcs(access.GetMCS(true));
    const Matrix4d toMcs = lcs.GetMapFromGlobal();
    const Vector3d z = lcs.GetZAxis();
    const double r = CF::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Meter) / 2.0;
    const bool invert = checker(geometry.DirectionArea) && geometry.DirectionArea.GetValue() == 1;
    double c = geometry.CommonBorderOffset.GetValueAs(KVUnits::Meter);
    if (invert) misc.SetInvertContainmentAreaFlg(true), common = 1, c = 0.0;
    const bool dropVertical = !constantZ;
    CKvw32Doc& document = DocumentOf(machining);

    if (contact) {
        std::vector<PKBodyInfo> bodies;
        for (const auto& area : areas) {
            if (!area) continue;
            for (const PKBodyInfo& body : ToVector(GeometryHelper::GetBodyInfosEnum(area->Element.GetObjectInfo(document))))
                bodies.push_back(body);
        }
        for (PKBodyInfo& body : bodies) body.placement = body.placement * toMcs;
        GetGeoLib().SetContactBoundarySurfaces(MeshConverter::ToMeshArray(
            Sequence(bodies), CF::GetFacetParams(static_cast<GeometryQuality>(geometry.GeometryQuality.GetValue()),
                                                 ToleranceDegree::Fine)));
        return *this;
    }

    mwCurvArray containment;
    const ContainmentWireContext step{r, toMcs, z, dropVertical, &curves, &containment};
    AddAreaContainment(step, areas, document, invert, common, c);
    GetGeoLib().Set2dContainmentCurves(containment);
    return *this;
}

}  // namespace

bool RoughConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, RoughCycloidTask* task) {
    Converter converter(context, geoLib);
    mw5axParams& params = converter.GetMachParam();
    params.GetToolAxisControlParams().SetCurOutputType(2);
    params.GetTpCalcMethodsParams().SetMethod(1);
    MeshConversionModel<RoughStrategy, RoughChecker, RoughDefaultGetter> model(context);
    auto& [machining, tool, access, parameters, geometry, strategy, checker, defaults, part, mcs, toMcs] = model;
    if (!tool) return false;

    const auto inUse = [&model](const BaseParameterAccessor& p) { return model.checker(p); };
    Stock* stock = inUse(geometry.UseStock) && geometry.UseStock.GetValue() ? access.GetStock(true) : nullptr;

    // Corrections the user sees afterwards.
    if (!part && geometry.SourceGeometry.GetValue() == kPartSource) geometry.SourceGeometry.SetValue(kUserDefinedSource);
    if (strategy.Strategies.GetValue() == kConstantZ && strategy.PassForm.GetValue() == kParallel)
        strategy.PassForm.SetValue(kEquidistant);
    const int strategies = strategy.Strategies.GetValue();
    const int passForm = strategy.PassForm.GetValue();
    const bool cycloid = passForm == kCycloid;

    // Allowance.
    AllowanceData rec;
    rec.Common = Millimetres(0.0), rec.Axial = Millimetres(0.0), rec.Radial = Millimetres(0.0);
    bool fromSource = SetGlobalAllowance(geometry, inUse, defaults, converter.general, rec, Millimetres(0.0));
    if (inUse(geometry.RadialOffset)) {
        const DoubleValue r = defaults.GetValue(geometry.RadialOffset);
        const DoubleValue a = defaults.GetValue(geometry.AxialOffset);
        fromSource = geometry.RadialOffset.GetValue().IsFromSource();
        if (inUse(geometry.AxialOffset)) {
            converter.general.SetRadialAxialStockRemain(r, a);
            rec = AllowanceData{1, Millimetres(0.0), a, r};
        } else {
            converter.general.SetStockRemain(r);
            rec = AllowanceData{0, r, Millimetres(0.0), Millimetres(0.0)};
        }
    }
    bool uniform = true;
    if (!cycloid && part && !part->GetAllowanceProp().IsAllDataSame()) {
        bool userFixed = false;
        for (const DoubleParameterAccessor* offset : {&geometry.GlobalOffset, &geometry.RadialOffset, &geometry.AxialOffset})
            if (inUse(*offset) && !offset->GetValue().IsFromSource()) userFixed = true;
        uniform = userFixed;
    }

    // Geometry.
    std::vector<CamGeometryAllowance> targets;
    const std::optional<AllowanceData> allowance = fromSource ? std::nullopt : std::optional<AllowanceData>(rec);
    if (geometry.SourceGeometry.GetValue() == kPartSource && part)
        targets = MakePartGeometryAllowances(*part, SplitIds(geometry.ExcludedGeometries.GetValue()), allowance);
    else
        targets = MakeGeometryAllowances(
            CamGeometryWrap::Create(CF::ConvertModelRefValues(geometry.Elements, DocumentOf(machining))), part, allowance);
    RoughBodySelection selection;
    selection.Document = &DocumentOf(machining);
    selection.Mcs = mcs;
    selection.MachiningPart = part;
    for (const auto& item : geometry.BoundingElements.GetCollection()) selection.BoundingElements.push_back(item);
    selection.Geometries = targets;
    selection.CollectCheckBodies = geometry.GougeCheck.GetValue() || geometry.CollisionControl.GetValue();
    RoughCollectedBodies collected = CollectRoughBodies(std::move(selection));
    const auto quality = static_cast<GeometryQuality>(geometry.GeometryQuality.GetValue());
    const FacetParams fine = CF::GetFacetParams(quality, ToleranceDegree::Fine);
    if (geometry.SourceGeometry.GetValue() == kPartSource && !uniform) {
        converter.meshes.SetMachiningSurfacesWithAllowances(collected.Bodies, fine, false);
    } else if (!cycloid) {
        converter.meshes.SetMachiningSurfaces(Sequence(BodiesOf(collected.Bodies)), fine);
    } else if (task) {
        for (const PkBodyInfoAllowance& body : collected.Bodies) task->Bodies.push_back(body.BodyInfo);
    }
    if (fromSource && !collected.Bodies.empty()) {
        const AllowanceData& first = collected.Bodies.front().Allowance;
        if (first.Type == 0)
            converter.general.SetStockRemain(first.Common);
        else
            converter.general.SetRadialAxialStockRemain(first.Radial, first.Axial);
    }

    // Fixture, bounding and check bodies.
    Fixture* fixture = geometry.UseFixture.GetValue() ? access.GetFixture(true) : nullptr;
    const FacetParams coarse = CF::GetFacetParams(quality, ToleranceDegree::Coarsest);
    if (cycloid) {
        std::vector<PKBodyInfo> support;
        if (fixture) support = ToVector(CF::TransformPKBodyInfos(fixture->GetPKBodyInfos(), toMcs));
        for (const PKBodyInfo& body : BodiesOf(collected.AvoidBodies)) support.push_back(body);
        if (!support.empty()) geoLib.SetPartSupportSurfaces(MeshConverter::ToMeshArray(Sequence(support), coarse));
        if (!collected.ProcessingBodies.empty()) {
            converter.general.SetCheckSurface(2, Sequence(BodiesOf(collected.ProcessingBodies)), coarse, std::nullopt,
                                              std::nullopt);
            converter.general.SetCollisionToolParts(2, false, false, true, tool)
                .SetCollisionAvoidanceMode(2, 1)
                .SetCollisionCheckFlags(2, false, false, true);
        }
    } else {
        if (fixture) {
            const DoubleValue gap = inUse(geometry.SafeGap) ? defaults.GetValue(geometry.SafeGap)
                                                            : defaults(geometry.SafeGap).AsDoubleValue();
            converter.meshes.SetFixtures(CF::TransformPKBodyInfos(fixture->GetPKBodyInfos(), toMcs), gap, coarse);
        }
        if (!collected.ProcessingBodies.empty())
            converter.meshes.SetMachiningSurfacesWithAllowances(collected.ProcessingBodies, fine, true);
        if (!collected.AvoidBodies.empty()) converter.meshes.AddFixtures(collected.AvoidBodies, fine);
    }
    const bool gouge = geometry.GougeCheck.GetValue();
    const bool collision = geometry.CollisionControl.GetValue();
    if (gouge || collision) {
        converter.general.SetCheckSurface(0, Sequence(collected.CheckBodies), fine, std::nullopt, std::nullopt);
        converter.general.SetCollisionToolParts(0, gouge, collision, false, tool)
            .SetCollisionAvoidanceMode(0, 1)
            .SetCollisionCheckFlags(0, false, true, !collected.CheckBodies.empty());
    }
    converter.ConvertAreaElements();

    // Tool and heights.
    std::optional<DoubleValue> noDiameter;
    converter.general.SetTool(tool, false, false, noDiameter);
    if (!cycloid) converter.heights.SetHeightsType(true);
    mwTriangleMeshBasedTpCalcParams& mesh = converter.Mesh();
    if (inUse(geometry.FilterWalls)) {
        if (geometry.FilterWalls.GetIntValue().IsFromSource())
            mesh.SetExcludeVerticalWallsFlg(false), mesh.SetMachineVerticalWallsFlg(false);
        else if (geometry.FilterWalls.GetValue() == 0)
            mesh.SetMachineVerticalWallsFlg(true);
        else
            mesh.SetExcludeVerticalWallsFlg(true);
    }
    {
        const auto [bottom, top] = RoughStrategyAux::GetLimitsUsed(machining);
        DoubleValue endAllow = Millimetres(0.0), startAllow = Millimetres(0.0);
        const bool localAllowances = geometry.PartAllowance.GetIntValue().IsFromSource() && part &&
                                     !part->GetAllowanceProp().IsAllDataSame();
        if (!cycloid && !localAllowances) {
            auto items = geometry.BoundingElements.GetCollection();
            if (items && begin(items) != end(items)) {
                std::vector<PkBodyInfoAllowance> all = collected.Bodies;
                all.insert(all.end(), collected.ProcessingBodies.begin(), collected.ProcessingBodies.end());
                bool first = true;
                for (const PkBodyInfoAllowance& e : all) {
                    const DoubleValue v = e.Allowance.Type == 0 ? e.Allowance.Common : e.Allowance.Axial;
                    if (first || endAllow.IsValueGreater(v)) endAllow = v;
                    if (first || startAllow.IsValueLess(v)) startAllow = v;
                    first = false;
                }
            } else {
                const DoubleValue v = rec.Type == 0 ? rec.Common : rec.Axial;
                if (v.GetValueAs(KVUnits::Millimeter) > 1e-8) endAllow = startAllow = v;
            }
        }
        converter.heights.SetEndHeight(bottom + endAllow);
        converter.heights.SetStartHeight(top + startAllow);
    }
    if (stock) {
        converter.meshes.SetStockDefinition(CF::TransformPKBodyInfos(stock->GetPKBodyInfos(), toMcs),
                                            CF::GetFacetParams(quality, ToleranceDegree::Coarse));
        if (inUse(geometry.StockAllowedExpansion))
            converter.general.SetStockDefinitionTolerance(geometry.StockAllowedExpansion.GetValue());
    }

    // Pattern and passes.
    converter.SetPattern(strategies, passForm);
    if (inUse(strategy.ZigZag)) converter.general.SetCurrentMachiningType(strategy.ZigZag.GetValue() ? 1 : 0);
    if (inUse(strategy.MaxStepover)) converter.general.SetMaxStepover(defaults.GetValue(strategy.MaxStepover));
    if (inUse(strategy.RadiusCycloid)) {
        mwTrochoidalPatternParams& trochoid = mesh.GetTrochoidalPatternParams();
        trochoid.SetRadius(defaults.GetValue(strategy.RadiusCycloid).GetValueAs(context.LinearUnits()));
        trochoid.SetWidth(defaults.GetValue(strategy.WidthCycloid).GetValueAs(context.LinearUnits()));
        converter.general.SetMaxStepover(defaults.GetValue(strategy.MaxStepoverCycloid));
    }
    mwMachiningAreaRoughingParams& roughing = mesh.GetMachiningAreaRoughingParams();
    const double depthStep = strategy.DepthStep.GetValueAs(KVUnits::Millimeter);
    const int layers = strategy.LayersNumber.GetValue();
    if (strategies == kFlatlands) {
        roughing.SetDepthStepFlg(layers > 1);
        if (layers > 1) roughing.SetNumberOfPasses4DepthStep(layers - 1);
        roughing.SetDepthStep(depthStep);
    } else if (strategy.CalculateByDepth.GetValue()) {
        roughing.SetDepthStep(depthStep);
        roughing.SetDepthStepMode(0);
    } else {
        roughing.SetNumberOfSlices4DepthStep(layers);
        roughing.SetDepthStepMode(1);
    }
    if (inUse(strategy.MachiningPriority))
        converter.general.SetMachiningAreaMode(strategy.MachiningPriority.GetValue());
    else if (strategies == kConstantZ && passForm == kSpiral)
        converter.general.SetMachiningAreaMode(1);
    if (inUse(strategy.MachiningAngleInYX)) converter.general.SetParallelMachiningAngle(strategy.MachiningAngleInYX.GetValue());
    if (inUse(strategy.ClimbStepoverPercentage))
        params.SetClimbStepoverAsMaxStepoverPercentage(strategy.ClimbStepoverPercentage.GetValue().GetValue());
    if (inUse(strategy.ConventionalStepoverPercentage))
        params.SetConventionalStepoverAsMaxStepoverPercentage(strategy.ConventionalStepoverPercentage.GetValue().GetValue());
    if (inUse(strategy.ReverseCuttingOrder)) mesh.SetReverseCuttingOrderFlg(strategy.ReverseCuttingOrder.GetValue());
    if (inUse(strategy.InitialMachiningPositionZ)) {
        const int position = strategy.InitialMachiningPositionZ.GetValue();
        if (position == 2) mesh.GetSharedMiscParams().SetConstantZStart(0);
        if (position == 3) mesh.GetSharedMiscParams().SetConstantZStart(1);
    }
    if (inUse(strategy.ClosedOffset)) converter.general.SetClosedOffset(strategy.ClosedOffset.GetValue());
    if (inUse(strategy.FinalContourPass)) mesh.SetFinalContourPassFlg(strategy.FinalContourPass.GetValue());
    if (inUse(strategy.MachiningPassMachiningOrder)) {
        const int order = strategy.MachiningPassMachiningOrder.GetValue();
        if (order == 1) mesh.SetProfilePassMachiningOrder(0), mesh.SetContourPassType(0);
        if (order == 0) mesh.SetProfilePassMachiningOrder(1), mesh.SetContourPassType(1);
    }
    if (inUse(strategy.ProfilePassOverlapLength))
        mesh.SetProfilePassOverlapLength(strategy.ProfilePassOverlapLength.GetValueAs(KVUnits::Millimeter));
    if (inUse(strategy.Spacing)) mesh.SetSpacing(strategy.Spacing.GetValueAs(KVUnits::Millimeter));
    if (inUse(strategy.CutterRadiusCompensation)) {
        auto& compensation = *strategy.CutterRadiusCompensation.Get();
        mwCutterRadiusCompParams& comp = mesh.GetProfilePassCutterRadiusCompParams();
        const double radius = compensation.Offset.GetValueAs(KVUnits::Millimeter);
        switch (compensation.CutterRadiusCompensationType.GetValue()) {
        case 0: comp.SetCompensationType(0); break;
        case 1: comp.SetCompensationType(1), comp.SetCompensationRadius(radius); break;
        case 2: {
            const int climb = strategy.OneWayMachiningDirection.GetValue() != 1 ? 1 : 0;
            const int left = compensation.OffsetSide.GetValue() == 0 ? 1 : 0;
            comp.SetCompensationType(2 + (climb ^ left));
            comp.SetCompensationRadius(radius);
            break;
        }
        case 3: comp.SetCompensationType(4); break;
        default: break;
        }
    }
    auto& tolerances = *strategy.ToleranceParams.Get();
    const bool arcs = tolerances.ArcInterpolation.GetValue();
    if (arcs)
        mesh.SetToolpathOutputType(3), mesh.SetArcFitFactorFlg(true), mesh.SetArcFitLinksFlg(true);
    else
        mesh.SetToolpathOutputType(4);
    if (strategies == kRough && (passForm == kEquidistant || passForm == kSpiral)) {
        mesh.SetRemoveCornerPegsFlg(true);
        mesh.SetCornerPegs(arcs ? 1 : 2);
    }
    if (inUse(tolerances.ArcFitTolerance)) mesh.SetArcFitFactor(tolerances.ArcFitTolerance.GetValue().GetValue());
    if (strategies == kComplex) mesh.SetShallowRegionAngleLimit(5.01), params.SetCuttingMethodMode(0);
    converter.general.SetOneWayDirection(strategy.OneWayMachiningDirection.GetValue(), cycloid)
        .SetCutTolerance(defaults(tolerances.CutTolerance).AsDoubleValue());
    MachiningRegimesConverter::ConvertMillingRegimes<RoughStrategy>(context, geoLib);

    // Links.
    ClearanceDefinition clearance;
    clearance.SetPart(part).SetMCS(mcs).SetStock(stock).SetSafetyZone(access.GetSafetyZone(true)).SetFixture(fixture);
    if (inUse(geometry.StockAllowedExpansion)) clearance.SetStockAllowance(geometry.StockAllowedExpansion.GetValue());
    if (inUse(geometry.SafeGap)) clearance.SetFixtureAllowance(defaults(geometry.SafeGap).AsDoubleValue());
    auto& aux = *parameters.AuxiliaryTransformation.Get();
    converter.links.SetClearance(clearance)
        .SetClearanceType(1)
        .SetMillingEntryExit(aux.EntryAndExit->ApproachRetract.Get())
        .SetMillingClearance<MillingLinkFamily::TriangleMeshRough>(aux.MovementLevel.Get())
        .SetLinkHandling<MillingLinkFamily::TriangleMeshRough>(aux.Transition.Get(), passForm)
        .SetMillingLinks<MillingLinkFamily::TriangleMeshRough>(aux.ExtLeadInOut.Get(),
                                                               CF::GetMillingToolDiameter(&machining), passForm);
    return true;
}

void RoughConverter::CompleteToolPath(StrategyContext& context) {
    Milling::CompleteMillingStartAndEnd<RoughStrategy>(
        context, [](auto& parameters) -> auto& { return *parameters.AuxiliaryTransformation->EntryAndExit.Get(); });
}

}  // namespace Kavri::Cam::MW::TriangleBased
