#include "engine/strategies/wireframe/TwoAxisProfileConversion.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/HeightParamsConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/MeshConverter.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/parameters/Linq.h"
#include "engine/strategies/milling/MillingStartEndCompletion.h"
#include "engine/strategies/plunge/PlungeGeometry.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/wireframe/TwoAxisProfileChecker.h"
#include "engine/strategies/wireframe/TwoAxisProfileContours.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileMaterial.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StageEditing.h"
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
#include "kavri/host/UsedValue.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Info.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::Wireframe {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
namespace Algo = Kavri::Cam::Algorithms;

kvpk::UniqueEntityPtr<int> SectionBodiesOutline(std::shared_ptr<IEnumerable<PKBodyInfo>> bodies, MCS* mcs,
                                                DoubleValue level, DoubleValue tolerance, bool reachable) {
    std::vector<int> tags;
    std::vector<kvpk::UniqueEntityPtr<int>> transforms;
    std::vector<int> transformTags;
    if (bodies) {
        for (const PKBodyInfo& info : bodies) {
            tags.push_back(info.body.get());
            transforms.emplace_back(kvpk::Transf::Convert(info.placement));
            transformTags.push_back(transforms.back().get());
        }
    }
    LCSystem plane = ConverterFunctions::GetLcs(mcs);
    plane.SetOrigin(plane.GetOrigin() + plane.GetZAxis() * level.GetValueAs(KVUnits::Meter));
    const double metres = tolerance.GetValueAs(KVUnits::Meter);
    return kvpk::UniqueEntityPtr<int>(reachable ? Algo::GetSectedBodiesOpenOutline(tags, transformTags, plane, metres)
                                                : Algo::GetSectedBodiesOutline(tags, transformTags, plane, metres));
}

BodiesSection OrientedSectionOf(const std::shared_ptr<IEnumerable<PKBodyInfo>>& bodies, MCS* mcs,
                                const DoubleValue& level, const DoubleValue& tolerance, bool holesOnly) {
    BodiesSection section;
    // The material the level's passes run beside lies just below it: a face
    // lying in the level (a shoulder, a body's top) bounds nothing there. A
    // level on the bodies' bottom has only that face to give.
    // The section taken just below is lifted back onto the level, where the
    // passes run. A loop under material above the level (a cavity under a
    // dome) is no contour: the tool comes down to it through that material.
    constexpr double kBelow = 1e-6;
    kvpk::UniqueEntityPtr<int> outline = SectionBodiesOutline(
        bodies, mcs, DoubleValue(level.GetValueAs(KVUnits::Meter) - kBelow, KVUnits::Meter), tolerance, true);
    section.liftMetres = kBelow;
    if (!outline) {
        outline = SectionBodiesOutline(bodies, mcs, level, tolerance, true);
        section.liftMetres = 0;
    }
    if (!outline) return section;
    section.found = true;
    {
        kvpk::WireAccessor wire(outline.get());
        wire.ResetOrderedEdges();
        wire.InitOrderedEdges();
        wire.PropagateOrientation();
    }
    const Vector3d z = ConverterFunctions::GetLcs(mcs).GetZAxis();
    Algo::PlanarWireNestedTree tree(outline.get());
    if (holesOnly) {
        // The loops inside the material, each turned as an outer loop is
        // (and the islands within them as holes): the outermost loops bound
        // the material itself, which an inside cut stays out of.
        if (!tree.IsValid()) return section;
        Algo::OrientedNestedWireCollector collector(z);
        for (const auto& root : tree.GetRoots())
            for (const auto& hole : root.children)
                if (!Plunge::CollectNestedWires(hole, collector)) return section;
        section.wire.reset(collector.ReleaseWireBody(false, false));
        return section;
    }
    kvpk::SharedEntityPtr oriented;
    {
        Algo::OrientedNestedWireCollector collector(z * -1.0);
        if (tree.IsValid() && Plunge::CollectNestedWires(tree, collector))
            oriented = kvpk::SharedEntityPtr(collector.ReleaseWireBody(false, false));
        else
            oriented = Algo::GetOrientedWire(outline.get(), z, true);
    }
    if (!oriented) oriented = OrientLoops(outline.get(), z, true);
    if (oriented) outline.reset(oriented.DetachEntity(true));
    section.wire = std::move(outline);
    return section;
}

namespace {

std::vector<CString> SplitIds(const CString& text) {
    std::vector<CString> ids;
    for (CString& id : Kavri::SplitString(text, CString(L";")))
        if (!id.IsEmpty()) ids.push_back(std::move(id));
    return ids;
}

// The side the profile cuts on, where the side is in use; a rough clears
// what its contours enclose whatever the side holds, as Auto does.
int CutSideInUse(Machining& machining) {
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    return TwoAxisProfileChecker(machining).Check(geometry.CutSide) ? geometry.CutSide.GetValue() : 0;
}

}  // namespace

ContourRequest ContourRequestOf(Machining& machining) {
    DirectGeometryAccessor access(&machining.GetGeometrySet());
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    TwoAxisProfileDefaultGetter defaults(machining);
    MCS* mcs = access.GetMCS(true);
    ContourRequest request;
    request.PartGeometries = TwoAxisProfileStrategyAux::GetGeometriesFromPart(access.GetPart(true), mcs);
    request.Document = machining.GetDocument();
    request.Lcs = ConverterFunctions::GetLcs(mcs);
    request.CutSide = CutSideInUse(machining);
    request.ExcludedIds = SplitIds(geometry.ExcludedGeometries.GetValue());
    request.SourceIsPart = geometry.SourceGeometry.GetValue() == static_cast<int>(TwoAxisSourceGeometry::Part);
    request.IsCycloid = parameters.Strategy->PassForm.GetValue() == static_cast<int>(TwoAxisPassForm::Cycloid);
    const DoubleValue allowance = geometry.PartAllowance.GetValue() == 0 ? defaults.GetValue(geometry.GlobalOffset)
                                                                         : defaults.GetValue(geometry.RadialOffset);
    const DoubleValue diameter = ConverterFunctions::GetMillingToolDiameter(&machining);
    const double offsetMetres = diameter.GetValueAs(KVUnits::Meter) + allowance.GetValueAs(KVUnits::Meter);
    request.Offset = DoubleValue(offsetMetres * (request.CutSide == 1 ? -1.0 : 1.0), KVUnits::Meter);
    if (request.SourceIsPart)
        request.Geometries = request.PartGeometries;
    else if (request.Document)
        request.Geometries = CamGeometryWrap::Create(
            ConverterFunctions::ConvertModelRefValues(geometry.Elements.GetCollection(), *request.Document));
    return request;
}

bool CutsInside(Machining& machining) {
    const int cutSide = CutSideInUse(machining);
    if (cutSide != 0) return cutSide == 1;
    std::vector<CamGeometryWrap> elements = TwoAxisProfileStrategyAux::GetTargetElements(machining);
    const auto byKind = ConverterFunctions::GetCountTypes(elements);
    const std::size_t contours = byKind.count(ElemTypes::Profile) + byKind.count(ElemTypes::Path);
    return contours != 0 && contours == byKind.size();
}

bool ProfilesBores(Machining& machining) {
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    if (parameters.Strategy->StrategyType.GetValue() != static_cast<int>(TwoAxisStrategyType::Profile)) return false;
    return TwoAxisProfileChecker(machining).Check(parameters.Geometry->CutSide) &&
           parameters.Geometry->CutSide.GetValue() == 1;
}

namespace TwoAxis {

Converter::Converter(ToolPathTaskContext& context, mwGeoLib& geoLib)
    : BasicMwConverter(context, geoLib),
      general(context, geoLib),
      curves(context, geoLib),
      heights(context, geoLib, 1),
      regimes(context, geoLib),
      links(context, geoLib) {}

mwWireframeBasedTpCalcParams& Converter::Wireframe() const {
    return GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
}

namespace {

TwoAxisProfileParametersAccessor ParametersOf(const Converter& converter) {
    return TwoAxisProfileStrategy::GetParameters(*converter.GetContext().GetMachining());
}

// A matrix that maps global coordinates into the MCS's.
Matrix4d FromGlobal(const LCSystem& lcs) { return lcs.GetMapFromGlobal(); }

}  // namespace

// The area elements' outlines, each widened by its border against the
// common border, become the 2D containment of the calculation.
void Converter::SetContainment() {
    TwoAxisProfileParametersAccessor parameters = ParametersOf(*this);
    auto& geometry = *parameters.Geometry.Get();
    if (parameters.Strategy->PassForm.GetValue() == static_cast<int>(TwoAxisPassForm::Cycloid)) return;
    auto areas = geometry.AreaElements.GetCollection();
    if (!areas || begin(areas) == end(areas)) return;

    Machining& machining = *GetContext().GetMachining();
    DirectGeometryAccessor access(&machining.GetGeometrySet());
    const Matrix4d toMcs = FromGlobal(ConverterFunctions::GetLcs(access.GetMCS(true)));
    GetMachParam().Set2dContainmentFlg(true);

    mwSharedMiscParams& misc = Wireframe().GetSharedMiscParams();
    const int common = geometry.CommonBorder.GetValue();
    switch (common) {
    case 0: misc.SetOffset2dContainmentMethod(2); break;
    case 1: misc.SetOffset2dContainmentMethod(0); break;
    case 2: misc.SetOffset2dContainmentMethod(1); break;
    default: break;
    }
    misc.SetOffset2dContainmentValue(Length(geometry.CommonBorderOffset.GetValue()));

    const double r = ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Meter) / 2.0;
    const double c = geometry.CommonBorderOffset.GetValue().GetValueAs(KVUnits::Meter);
    CKvw32Doc* document = machining.GetDocument();
    mwCurvArray curvesOut;
    for (const auto& area : areas) {
        if (!area || !document) continue;
        for (auto& wire : TriangleBased::AreaElementWires(area->Element.GetObjectInfo(*document))) {
            if (!area->IsCommon.GetValue()) {
                const double e = area->Offset.GetValue().GetValueAs(KVUnits::Meter);
                const int b = area->Border.GetValue();
                double d = 0.0;
                if (b == 0) d = common == 0 ? e - c : common == 1 ? e + r : common == 2 ? e + c + r : 0.0;
                if (b == 1) d = common == 0 ? c + r : common == 2 ? -(c + r) : 0.0;
                if (b == 2) d = common == 0 ? -e - c - r : common == 1 ? -e - r : common == 2 ? -e + c : 0.0;
                if (std::abs(d) >= 1e-8) {
                    kvpk::UniqueEntityPtr<int> expanded = Algo::WireOutlineCalculator::Expand(wire.get(), d);
                    if (expanded) wire = std::move(expanded);
                }
            }
            TransformPkBodyByMatrix(wire.get(), &toMcs, 1e-6);
            if (auto converted = curves.ConvertWires(wire.get(), false, false)) curvesOut.AddCurves(*converted);
        }
    }
    GetGeoLib().Set2dContainmentCurves(curvesOut);
}

void Converter::SetCuttingSide(std::int32_t cutSide) {
    const bool inside = cutSide == 1 || (cutSide == 0 && CutsInside(*GetContext().GetMachining()));
    Wireframe().SetCuttingSide(inside ? 1 : 0);
}

void Converter::SetMachiningPriority(bool multiPass, std::int32_t priority) {
    if (multiPass) {
        if (priority == 0) GetMachParam().GetMultiCutsRoughParams().SetSortType(0);
        if (priority == 2) GetMachParam().GetMultiCutsRoughParams().SetSortType(1);
        return;
    }
    if (priority == 0) general.SetMachiningAreaMode(0);
    if (priority == 1) general.SetMachiningAreaMode(1);
}

void Converter::SetStartPoints() {
    Machining& machining = *GetContext().GetMachining();
    TwoAxisProfileParametersAccessor parameters = ParametersOf(*this);
    DirectGeometryAccessor access(&machining.GetGeometrySet());
    const Matrix4d toMcs = FromGlobal(ConverterFunctions::GetLcs(access.GetMCS(true)));
    std::vector<cadcam::mwTPoint3d<double>> points;
    CKvw32Doc* document = machining.GetDocument();
    auto references = parameters.Geometry->StartPoints.GetCollection();
    if (document && references) {
        for (ModelRefValue* value : references) {
            if (!value) continue;
            const GenericObjectInfo info = value->GetValue(*document);
            std::optional<Vector3d> point;
            if (auto* sketchPoint = dynamic_cast<Point2Dto3D*>(info.object)) {
                point = sketchPoint->GetPoint();
            } else if (const IdentifyElem* identify = info.object ? info.object->AsIdentify() : nullptr;
                       identify && identify->GetIdentifyType() == IdentifyType::Vertex) {
                int tag = 0;
                Matrix4d placement;
                if (TopologyInfo(identify).GetEntity(true, tag, placement)) {
                    const kvpk::VertexInfo vertex(tag);
                    if (vertex.IsValid()) point = placement.TransformPoint(vertex.GetPoint());
                }
            }
            if (point) points.push_back(ToMwPoint(toMcs.TransformPoint(*point)));
        }
    }
    GetGeoLib().SetStartPoints(points);
}

}  // namespace TwoAxis

namespace {

using TwoAxis::Converter;

constexpr int kRough = static_cast<int>(TwoAxisStrategyType::Rough);
constexpr int kProfile = static_cast<int>(TwoAxisStrategyType::Profile);
constexpr int kParallel = static_cast<int>(TwoAxisPassForm::ParallelPasses);
constexpr int kEquidistant = static_cast<int>(TwoAxisPassForm::Equidistant);
constexpr int kSpiral = static_cast<int>(TwoAxisPassForm::Spiral);
constexpr int kAdaptive = static_cast<int>(TwoAxisPassForm::Adaptive);
constexpr int kCycloid = static_cast<int>(TwoAxisPassForm::Cycloid);

// The section outline of the machined bodies as the passes follow it, in
// MCS coordinates, as curves appended to `out`. False when the section gives
// no outline.
bool AddSectionCurves(Converter& converter, const ContourSet& set, const ContourRequest& request, MCS* mcs,
                      const Matrix4d& toMcs, const DoubleValue& level, int quality, bool holesOnly, mwCurvArray& out) {
    const DoubleValue tolerance = ConverterFunctions::GetToleranceValue(
        ToleranceType::Milling, static_cast<GeometryQuality>(quality), ToleranceDegree::Finest);
    BodiesSection section = OrientedSectionOf(set.Bodies, mcs, level, tolerance, holesOnly);
    if (!section.found) return false;
    // An inside profile of solids without a bore has nothing to follow.
    if (!section.wire) return true;
    kvpk::UniqueEntityPtr<int> outline = std::move(section.wire);
    if (request.IsCycloid) {
        kvpk::UniqueEntityPtr<int> expanded = Algo::WireOutlineCalculator::ExpandOrientation(
            outline.get(), request.Offset.GetValueAs(KVUnits::Meter));
        if (expanded) outline = std::move(expanded);
    }
    const Matrix4d placeOnLevel = Matrix4d::Translation(request.Lcs.GetZAxis() * section.liftMetres) * toMcs;
    TransformPkBodyByMatrix(outline.get(), &placeOnLevel, 1e-6);
    if (auto converted = converter.curves.ConvertWires(outline.get(), false, false)) out.AddCurves(*converted);
    return true;
}

// An open contour with the cutting side left to the calculation is cut on
// the side away from the part's material: its curves are turned round where
// the material lies on the side the passes of open contours take.
void TurnAwayFromMaterial(Converter& converter, mwCurvArray& curves, double sectionMm) {
    if (!HasFreeEnd(curves)) return;
    Machining& machining = *converter.GetContext().GetMachining();
    const double bottom = TwoAxisProfileStrategyAux::GetMinMaxZFromParameters(machining).first.GetValueAs(KVUnits::Millimeter);
    std::vector<double> levels{sectionMm - 1e-3};
    if (sectionMm - bottom > 2e-3) levels.insert(levels.end(), {(sectionMm + bottom) / 2, bottom + 1e-3});
    const double reach = ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Millimeter);
    const FlatOutline chain = SampleCurves(curves, std::max(0.1, reach / 4));
    const int material = MaterialSide(machining, converter.curves, chain, reach, levels);
    // The passes of open contours run on the left of them when the cut is inside.
    const int passes = CutsInside(machining) ? 1 : -1;
    if (material != passes) return;
    std::vector<mwCurve>& pieces = curves.GetCurves();
    std::reverse(pieces.begin(), pieces.end());
    for (mwCurve& piece : pieces) piece.Reverse();
}

// Each contour wire moved so that its lowest point lies on the section
// level, in MCS coordinates, as curves appended to `out`; the wires are
// deleted once converted. With `sideByMaterial`, open ones are turned so
// that the passes keep to the side away from the part.
void AddContourCurves(Converter& converter, ContourSet& set, const LCSystem& lcs, const Matrix4d& toMcs,
                      const DoubleValue& level, bool sideByMaterial, mwCurvArray& out) {
    const Vector3d z = lcs.GetZAxis();
    for (PKBodyInfo& record : set.Wires) {
        const int tag = record.body.get();
        const kvpk::UniqueEntityPtr<int> transform(kvpk::Transf::Convert(record.placement));
        const PK_BOX_s box = Algo::NABoxCalculator::Get({tag}, {transform.get()}, lcs);
        const double d = level.GetValueAs(KVUnits::Meter) - box.coord[2];
        const Matrix4d move = Matrix4d::Translation(z * d) * toMcs;
        if (tag) {
            const kvpk::Transf placement(move);
            TransformPkBody(tag, placement.GetPkTransfPtr(), 1e-6);
            if (auto converted = converter.curves.ConvertWires(tag, false, true)) {
                if (sideByMaterial) TurnAwayFromMaterial(converter, *converted, level.GetValueAs(KVUnits::Millimeter));
                out.AddCurves(*converted);
            }
        }
        // The record shares the wire: it lets go of it before the wire goes.
        int wire = record.body.DetachEntity(true);
        kvpk::DeleteEntities(1, &wire);
    }
}

// The stock cut at the lowest level: the containment of rough machining, the
// stock definition of any other. False when the stock gives nothing.
bool SetStock(Converter& converter, TwoAxisProfileParametersAccessor& parameters, Machining& machining, Stock* stock,
              MCS* mcs, const Matrix4d& toMcs, std::unique_ptr<mwCurvArray>& driveCurves) {
    auto& geometry = *parameters.Geometry.Get();
    converter.general.SetStockDefinitionTolerance(geometry.GoingBeyondStock.GetValue()).SetStockCheckFlag(true);
    const auto [lowest, highest] = TwoAxisProfileStrategyAux::GetMinMaxZFromParameters(machining);
    const DoubleValue tolerance = ConverterFunctions::GetToleranceValue(ToleranceType::Milling, GeometryQuality::Standard,
                                                                        ToleranceDegree::Finest);
    mwCollCtrlOpStockParams& stockParams = converter.GetMachParam().GetCollCtrlOpStockParams();
    if (parameters.Strategy->StrategyType.GetValue() == kRough) {
        kvpk::UniqueEntityPtr<int> outline = Plunge::SectionStockOutline(stock, mcs, lowest, tolerance);
        if (!outline) return false;
        TransformPkBodyByMatrix(outline.get(), &toMcs, 1e-6);
        driveCurves = converter.curves.ConvertWires(outline.get(), false, true);
        if (!driveCurves || driveCurves->IsEmpty()) return false;
        stockParams.SetStockType(2);
        converter.GetGeoLib().SetStock2dContainment(*driveCurves);
        return true;
    }
    LCSystem plane = ConverterFunctions::GetLcs(mcs);
    plane.SetOrigin(plane.GetOrigin() + plane.GetZAxis() * lowest.GetValueAs(KVUnits::Meter));
    std::vector<int> stockTags;
    std::vector<kvpk::UniqueEntityPtr<int>> transforms;
    std::vector<int> transformTags;
    for (GeometricBody* solid : stock ? stock->GetSolids() : std::vector<GeometricBody*>{}) {
        kvpk::SharedEntityPtr body;
        Matrix4d placement;
        if (!solid || !solid->getInstanceAux(body, placement)) continue;
        stockTags.push_back(body.get());
        transforms.emplace_back(kvpk::Transf::Convert(placement));
        transformTags.push_back(transforms.back().get());
    }
    std::vector<int> sections = Algo::GetSectedBodies(stockTags, transformTags, plane);
    mwMeshArray meshes;
    for (int section : sections) {
        const kvpk::Transf move(toMcs);
        TransformPkBody(section, move.GetPkTransfPtr(), 1e-6);
        const Matrix4d identity = Matrix4d::IDENTITY;
        const mwMeshArray faceted = MeshConverter::FacetBody(section, &identity, ConverterFunctions::GetFacetParams());
        for (std::size_t i = 0; i < faceted.Size(); ++i) meshes.AddMesh(faceted.GetMesh(i));
    }
    kvpk::DeleteEntities(static_cast<int>(sections.size()), sections.data());
    if (meshes.IsEmpty()) return false;
    stockParams.SetStockType(1);
    converter.GetGeoLib().SetStockDefinition(meshes);
    return true;
}

}  // namespace

bool TwoAxisProfileConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    Converter converter(context, geoLib);
    mw5axParams& params = converter.GetMachParam();
    params.GetToolAxisControlParams().SetCurOutputType(2);
    params.GetTpCalcMethodsParams().SetMethod(3);
    mwWireframeBasedTpCalcParams& wireframe = converter.Wireframe();
    wireframe.GetPocketBossDriveCurvesParams().SetUserDefinedFeaturesFlg(false);

    Machining& machining = *context.GetMachining();
    Tool* tool = machining.GetTool().GetReferencedTool();
    if (!tool) return false;

    DirectGeometryAccessor access(&machining.GetGeometrySet());
    TwoAxisProfileParametersAccessor parameters = TwoAxisProfileStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    auto& strategy = *parameters.Strategy.Get();
    Part* part = access.GetPart(true);
    Stock* stock = access.GetStock(true);
    Fixture* fixture = geometry.UseFixture.GetValue() ? access.GetFixture(true) : nullptr;
    TwoAxisProfileChecker checker(machining);
    TwoAxisProfileDefaultGetter defaults(machining);
    auto inUse = [&checker](const BaseParameterAccessor& p) { return checker.Check(p); };

    // Corrections the user sees afterwards.
    if (!stock && strategy.StrategyType.GetValue() == kRough) strategy.StrategyType.SetValue(kProfile);
    // The stock switch as it is cut with: off without a stock, on for a
    // rough with one, the user's on a profile.
    const bool usesStock = TwoAxisProfileStrategyAux::UsesStock(machining);
    geometry.UseStock.SetValue(usesStock);
    if (strategy.StrategyType.GetValue() == kProfile && strategy.PassForm.GetValue() == kParallel)
        strategy.PassForm.SetValue(kEquidistant);

    const int type = strategy.StrategyType.GetValue();
    const int passForm = strategy.PassForm.GetValue();
    const bool cycloid = passForm == kCycloid;
    if (type == kProfile) {
        wireframe.SetPattern(cycloid ? 5 : 2);
        if (!cycloid) wireframe.SetTwoAndHalfAxisMachiningFlg(false);
    } else if (type == kRough) {
        wireframe.SetPattern(1);
        wireframe.SetTwoAndHalfAxisMachiningFlg(false);
    }
    std::optional<DoubleValue> noDiameter;
    converter.general.SetTool(tool, false, false, noDiameter);

    // Geometry.
    MCS* mcs = access.GetMCS(true);
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    ContourRequest request = ContourRequestOf(machining);
    // Passes cut from the part's own outline are always kept out of the part:
    // at a level the part overhangs (a cavity under a dome, a side under a
    // pipe) the outline alone would lead the tool through it.
    bool gouge = geometry.GougeCheck.GetValue() || request.SourceIsPart;
    const bool collision = geometry.CollisionControl.GetValue();
    request.CheckCollisions = gouge || collision;
    ContourSet set = CollectContours(request);
    // So are those cut from picked bodies' section, off those bodies.
    if (!gouge && set.Bodies && begin(set.Bodies) != end(set.Bodies)) {
        gouge = true;
        if (!collision) set.CheckBodies = SelectCheckBodies(request.Geometries, request.PartGeometries, false, set.Bodies);
    }

    const Matrix4d toMcs = lcs.GetMapFromGlobal();
    set.CheckBodies = ConverterFunctions::TransformPKBodyInfos(set.CheckBodies, toMcs);
    const int quality = geometry.GeometryQuality.GetValue();
    if (gouge || collision) {
        converter.general.SetCollisionToolParts(0, gouge, collision, false, tool)
            .SetCollisionCheckFlags(0, false, false, true)
            .SetCollisionAvoidanceMode(0, 1)
            .SetCheckSurface(0, set.CheckBodies,
                             ConverterFunctions::GetFacetParams(static_cast<GeometryQuality>(quality),
                                                                ToleranceDegree::Finest),
                             std::nullopt, DoubleValue(1.0, KVUnits::Millimeter));
    }
    if (fixture) {
        const DoubleValue distance = inUse(geometry.SafeGap) ? geometry.SafeGap.GetValue() : DoubleValue(0.0, KVUnits::Meter);
        auto fixtureBodies = ConverterFunctions::TransformPKBodyInfos(fixture->GetPKBodyInfos(), toMcs);
        converter.general.SetCollisionToolParts(1, false, false, true, tool)
            .SetCollisionCheckFlags(1, false, false, true)
            .SetCollisionAvoidanceMode(1, 1)
            .SetCheckSurface(1, fixtureBodies,
                             ConverterFunctions::GetFacetParams(static_cast<GeometryQuality>(quality),
                                                                ToleranceDegree::Coarsest),
                             distance, DoubleValue(1.0, KVUnits::Millimeter));
    }

    const DoubleValue level = TwoAxisProfileStrategyAux::GetSectionLevelUsed(machining);

    mwCurvArray driveCurves;
    if (set.Bodies && begin(set.Bodies) != end(set.Bodies))
        if (!AddSectionCurves(converter, set, request, mcs, toMcs, level, quality, ProfilesBores(machining),
                              driveCurves))
            return false;
    const bool sideByMaterial = inUse(geometry.CutSide) && geometry.CutSide.GetValue() == 0;
    AddContourCurves(converter, set, lcs, toMcs, level, sideByMaterial, driveCurves);
    std::unique_ptr<mwCurvArray> ordered = std::make_unique<mwCurvArray>(driveCurves);
    if (inUse(strategy.MachiningOrder)) ordered = NurbsConverter::ReverseCurveOrder(ordered.get());
    if (inUse(geometry.CutSide))
        converter.SetCuttingSide(geometry.CutSide.GetValue());
    else if (type == kRough)
        // A pocket drawn as contours is cleared inside them (its inner curves
        // are islands); one cut from the part's bodies is the stock around them.
        converter.SetCuttingSide(0);
    geoLib.SetDriveCurves(*ordered);

    if (inUse(geometry.GoingBeyondStock)) {
        std::unique_ptr<mwCurvArray> containment;
        if (!SetStock(converter, parameters, machining, stock, mcs, toMcs, containment)) return false;
    }

    // Allowances and heights.
    DoubleValue axial(0.0, KVUnits::Millimeter);
    if (inUse(geometry.GlobalOffset) && !cycloid) {
        axial = defaults.GetValue(geometry.GlobalOffset);
        converter.general.SetStockRemain(axial);
    }
    if (inUse(geometry.RadialOffset) && !cycloid) converter.general.SetStockRemain(defaults.GetValue(geometry.RadialOffset));
    if (inUse(geometry.AxialOffset)) axial = defaults.GetValue(geometry.AxialOffset);
    {
        const auto [lowest, highest] = TwoAxisProfileStrategyAux::GetMinMaxZFromParameters(machining);
        converter.heights.SetHeightsType(true).SetStartHeight(highest);
        converter.heights.SetEndHeight(DoubleValue(lowest.GetValueAs(KVUnits::Millimeter) + axial.GetValueAs(KVUnits::Millimeter),
                                                   KVUnits::Millimeter));
    }
    converter.SetContainment();

    // Strategy options.
    if (type == kRough) {
        if (passForm == kParallel) wireframe.SetRoughType(1), wireframe.SetClosedOffsetFlg(false);
        if (passForm == kEquidistant) wireframe.SetRoughType(0);
        if (passForm == kSpiral) wireframe.SetRoughType(0), params.SetCurMachType(2);
        if (passForm == kAdaptive) wireframe.SetRoughType(2);
    } else if (type == kProfile && passForm == kSpiral) {
        params.SetCurMachType(2);
    }
    if (inUse(strategy.Zigzag)) converter.general.SetCurrentMachiningType(strategy.Zigzag.GetValue() ? 1 : 0);
    mwMachiningAreaRoughingParams& roughing = wireframe.GetMachiningAreaRoughingParams();
    if (strategy.CalculateByDepth.GetValue()) {
        roughing.SetDepthStep(strategy.DepthStep.GetValue().GetValueAs(KVUnits::Millimeter));
        roughing.SetDepthStepMode(0);
    } else {
        roughing.SetNumberOfSlices4DepthStep(strategy.LayersNumber.GetValue());
        roughing.SetDepthStepMode(1);
    }
    converter.general.SetOneWayDirection(strategy.OneWayMachiningDirection.GetValue(), cycloid);
    auto& tolerances = *strategy.ToleranceParams.Get();
    converter.general.SetCutTolerance(defaults(tolerances.CutTolerance).AsDoubleValue());
    if (inUse(strategy.CycloidRadius))
        wireframe.GetTrochoidalPatternParams().SetRadius(
            defaults.GetValue(strategy.CycloidRadius).GetValueAs(KVUnits::Millimeter));
    if (inUse(strategy.CycloidWidth))
        wireframe.GetTrochoidalPatternParams().SetWidth(
            defaults.GetValue(strategy.CycloidWidth).GetValueAs(KVUnits::Millimeter));
    if (inUse(strategy.CycloidStep)) converter.general.SetMaxStepover(defaults.GetValue(strategy.CycloidStep));

    if (inUse(strategy.ClosedPassages)) wireframe.SetClosedOffsetFlg(strategy.ClosedPassages.GetValue());
    if (inUse(strategy.ProfileInitialMachiningPosition)) {
        const int position = strategy.ProfileInitialMachiningPosition.GetValue();
        if (position == 2) wireframe.GetSharedMiscParams().SetConstantZStart(0);
        if (position == 3) wireframe.GetSharedMiscParams().SetConstantZStart(1);
    }
    if (inUse(geometry.PathsConnection)) {
        const int connection = geometry.PathsConnection.GetValue();
        constexpr int kStartFrom[] = {5, 1, 3, 2};
        if (connection >= 0 && connection <= 3) wireframe.SetTwoAxisPatternStartFromPosition(kStartFrom[connection]);
        if (connection == 3) converter.SetStartPoints();
    }
    if (inUse(strategy.MachiningAngle)) converter.general.SetParallelMachiningAngle(strategy.MachiningAngle.GetValue());
    if (inUse(strategy.MachiningOrder)) wireframe.SetReverseCuttingOrderFlg(strategy.MachiningOrder.GetValue() == 1);
    if (inUse(strategy.UseAdditionalProfilePass)) wireframe.SetProfilePassFlg(strategy.UseAdditionalProfilePass.GetValue());

    if (type == kProfile && !cycloid) {
        auto& compensation = *strategy.CutterRadiusCompensation.Get();
        mwCutterRadiusCompParams& comp = wireframe.GetCutterRadiusCompParams();
        const double radius = compensation.Offset.GetValue().GetValueAs(KVUnits::Millimeter);
        switch (compensation.CutterRadiusCompensationType.GetValue()) {
        case 0: comp.SetCompensationType(0); break;
        case 1: comp.SetCompensationType(1), comp.SetCompensationRadius(radius); break;
        case 2:
            comp.SetCompensationType(compensation.OffsetSide.GetValue() == 1 ? 3 : 2);
            comp.SetCompensationRadius(radius);
            break;
        case 3: comp.SetCompensationType(4); break;
        default: break;
        }
    }

    // The spacing of the extra profile passes and the link gap use the value
    // the user sees: a stepover taken from the model is worked out, never the
    // stored 0 of a fresh machining.
    const DoubleValue maxStepover = defaults.GetValue(strategy.MaxStepoverDistance);
    const bool additional = strategy.UseAdditionalProfilePass.GetValue();
    if (inUse(strategy.ClimbStepover))
        converter.general.SetClimbStepoverPercentage(strategy.ClimbStepover.GetValue().GetValue());
    if (inUse(strategy.ConventionalStepover))
        converter.general.SetConventionalStepoverPercentage(strategy.ConventionalStepover.GetValue().GetValue());
    if (inUse(strategy.AdditionalProfilePassStepOver) && additional)
        wireframe.SetProfilePassSpacing(strategy.AdditionalProfilePassStepOver.GetValue().GetValueAs(KVUnits::Millimeter));
    if (inUse(strategy.MachiningPassMachiningOrder) && additional) {
        const int order = strategy.MachiningPassMachiningOrder.GetValue();
        if (order == 1) wireframe.SetProfilePassMachiningOrder(0), wireframe.SetContourPassType(0);
        if (order == 0) wireframe.SetProfilePassMachiningOrder(1), wireframe.SetContourPassType(1);
    }
    if (inUse(strategy.ClosedPassesOverlapLength) && additional)
        wireframe.SetProfilePassOverlapLength(strategy.ClosedPassesOverlapLength.GetValue().GetValueAs(KVUnits::Millimeter));
    if (inUse(strategy.MaxStepoverDistance)) {
        if (type == kProfile && (passForm == kEquidistant || passForm == kSpiral))
            params.GetMultiCutsRoughParams().SetRoughPassSpacing(maxStepover.GetValueAs(KVUnits::Millimeter));
        else
            converter.general.SetMaxStepover(maxStepover);
    }

    mwTriangleMeshBasedTpCalcParams& mesh = params.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    const bool arcs = tolerances.ArcInterpolation.GetValue();
    mesh.SetArcFitFactorFlg(arcs);
    mesh.SetArcFitLinksFlg(arcs);
    mesh.SetToolpathOutputType(arcs ? 3 : 4);
    if (type == kRough && (passForm == kEquidistant || passForm == kSpiral)) {
        mesh.SetRemoveCornerPegsFlg(true);
        mesh.SetCornerPegs(arcs ? 1 : 2);
    }
    if (inUse(tolerances.ArcFitTolerance))
        mesh.SetArcFitFactor(tolerances.ArcFitTolerance.GetValue().GetValueAs(KVUnits::Millimeter));
    MachiningRegimesConverter::ConvertMillingRegimes<TwoAxisProfileStrategy>(context, geoLib);

    // Clearance, passes and links.
    ClearanceDefinition clearance;
    clearance.SetPart(part).SetMCS(mcs).SetSafetyZone(access.GetSafetyZone(true)).SetFixture(fixture);
    clearance.SetStock(usesStock ? stock : nullptr);
    if (inUse(geometry.GoingBeyondStock)) clearance.SetStockAllowance(geometry.GoingBeyondStock.GetValue());
    if (inUse(parameters.Geometry->SectionLevel)) clearance.SetMinimalHeight(level);
    if (inUse(geometry.SafeGap)) clearance.SetFixtureAllowance(geometry.SafeGap.GetValue());
    converter.links.SetClearance(clearance).SetClearanceType(1);

    const int passes = strategy.NumOfPasses.GetValue();
    const bool multiPass = inUse(strategy.NumOfPasses) && passes != 1;
    if (multiPass) {
        params.GetMultiCutsRoughParams().SetMultiCutsFlg(true);
        params.GetMultiCutsRoughParams().SetNumberOfRoughCuts(passes - 1);
    }
    if (inUse(strategy.MachiningPriority)) {
        converter.SetMachiningPriority(multiPass, strategy.MachiningPriority.GetValue());
    } else if (type == kProfile && passForm == kSpiral) {
        if (passes != 1) params.GetMultiCutsRoughParams().SetSortType(1);
        converter.general.SetMachiningAreaMode(1);
    }

    auto& aux = *parameters.AuxiliaryTransformations.Get();
    auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
    Milling::MillingAuxDefaultGetter<Wireframe::TwoAxisProfileStrategy>::TakeUsedEntryExit(approach);

    // The total depth and the step the layers are cut with, as the strategy works them out.
    const auto used = [&machining](const DoubleParameterAccessor& parameter) {
        return ResolvedDoubleValue(machining, parameter);
    };
    std::optional<DoubleValue> gap;
    if (type == kProfile) {
        if (passes > 1 && inUse(strategy.MaxStepoverDistance) && inUse(strategy.MachiningPriority)) {
            const int priority = strategy.MachiningPriority.GetValue();
            const double stepover = maxStepover.GetValueAs(KVUnits::Millimeter);
            if (priority == 0) gap = maxStepover;
            if (priority == 2) {
                const double depth = used(strategy.TotalDepth).GetValueAs(KVUnits::Millimeter) -
                                     used(strategy.DepthStep).GetValueAs(KVUnits::Millimeter);
                gap = DoubleValue(std::ceil(std::sqrt(depth * depth + stepover * stepover)), KVUnits::Millimeter);
            }
        }
        if (passes == 1) gap = used(strategy.DepthStep);
    }
    converter.links.SetMillingEntryExit(&approach)
        .SetMillingClearance<MillingLinkFamily::WireframeAndPlunge>(aux.MovementLevel.Get())
        .SetLinkHandling<MillingLinkFamily::WireframeAndPlunge>(aux.Transition.Get(), passForm, gap)
        .SetMillingLinks<MillingLinkFamily::WireframeAndPlunge>(aux.ExtLeadInOut.Get(), ConverterFunctions::GetMillingToolDiameter(&machining), passForm);
    return true;
}

void TwoAxisProfileConverter::CompleteToolPath(StrategyContext& context) {
    if (!Milling::CompleteMillingStartAndEnd<TwoAxisProfileStrategy>(
            context, [](auto& parameters) -> auto& { return *parameters.AuxiliaryTransformations->EntryAndExit.Get(); }))
        return;
    TwoAxisProfileParametersAccessor parameters = TwoAxisProfileStrategy::GetParameters(*context.GetMachining());
    if (parameters.Strategy->PassForm.GetValue() == kCycloid) {
        auto& leads = *parameters.AuxiliaryTransformations->LeadInOut.Get();
        Convert::AddLeadInSections(context, leads.LeadIn->Length.GetValue());
        Convert::AddLeadInOutFeedrates(context, leads.LeadOut->Length.GetValue(),
                                       UsedDoubleValue(context.GetMachining(), parameters.MachiningRegimes->PlungeFeedRate->Total));
    }
}

}  // namespace Kavri::Cam::MW::Wireframe
