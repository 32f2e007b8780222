#include "engine/strategies/plunge/PlungeLayerFiller.h"

#include "engine/convert/HeightParamsConverter.h"
#include "engine/convert/MeshConverter.h"
#include "engine/convert/MwUnits.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/convert/PkEntityHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/plunge/PlungeChecker.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeGeometry.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kvpk/Transf.h"

#include <cmath>

namespace Kavri::Cam::MW::Plunge {
namespace CF = ConverterFunctions;
namespace Algo = Kavri::Cam::Algorithms;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

namespace {

std::vector<PKBodyInfo> PlacedInMcs(const std::shared_ptr<IEnumerable<PKBodyInfo>>& bodies, const Matrix4d& toMcs) {
    std::vector<PKBodyInfo> out;
    if (!bodies) return out;
    for (PKBodyInfo info : bodies) {
        if (!info.body) continue;
        info.placement = info.placement * toMcs;
        out.push_back(std::move(info));
    }
    return out;
}

// The outline of the bodies' section by the plane (machining frame), one
// wire body owned by the caller; empty when the plane misses them.
kvpk::UniqueEntityPtr<int> SectionOutline(const std::vector<PKBodyInfo>& bodies, const LCSystem& plane, double tolerance) {
    std::vector<int> tags;
    std::vector<kvpk::UniqueEntityPtr<int>> transforms;
    std::vector<int> transformTags;
    for (const PKBodyInfo& info : bodies) {
        tags.push_back(info.body.get());
        transforms.emplace_back(kvpk::Transf::Convert(info.placement));
        transformTags.push_back(transforms.back().get());
    }
    if (tags.empty()) return {};
    return kvpk::UniqueEntityPtr<int>(Algo::GetSectedBodiesOutline(tags, transformTags, plane, tolerance));
}

// Bodies below the plane (machining frame), owned by the caller.
std::vector<kvpk::UniqueEntityPtr<int>> CutBelow(const std::vector<PKBodyInfo>& bodies, const LCSystem& plane) {
    std::vector<int> tags;
    std::vector<kvpk::UniqueEntityPtr<int>> transforms;
    std::vector<int> transformTags;
    for (const PKBodyInfo& info : bodies) {
        tags.push_back(info.body.get());
        transforms.emplace_back(kvpk::Transf::Convert(info.placement));
        transformTags.push_back(transforms.back().get());
    }
    std::vector<kvpk::UniqueEntityPtr<int>> out;
    for (int tag : Algo::GetSectedBodies(tags, transformTags, plane, Algo::SectedBodiesResult::Below))
        out.emplace_back(tag);
    return out;
}

LCSystem PlaneAt(double level) {
    LCSystem plane;
    plane.SetOrigin(plane.GetOrigin() + plane.GetZAxis() * level);
    return plane;
}

double LevelOf(const LCSystem& plane) { return (plane.GetOrigin() - LCSystem().GetOrigin()).Dot(plane.GetZAxis()); }

}  // namespace

std::vector<DrillHole> CollectDrillHoles(Machining& machining) {
    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    Stock* stock = geometries.GetStock(true);
    if (!PlungeChecker(machining)(g.PreliminarilyDrillingPoints) || !stock) return {};
    MCS* mcs = geometries.GetMCS(true);
    const LCSystem& lcs = CF::GetLcs(mcs);
    const Vector3d origin = lcs.GetOrigin(), z = lcs.GetZAxis();
    const double stockTop = CF::GetMaxZ(*stock, mcs).GetValueAs(KVUnits::Meter);
    std::vector<DrillHole> holes;
    auto points = g.PreliminarilyDrillingPoints.GetCollection();
    if (!points) return holes;
    for (const auto& point : points) {
        if (!point) continue;
        auto* picked = dynamic_cast<Point2Dto3D*>(point->Point.GetObjectInfo(DocumentOf(machining)).object);
        if (!picked) continue;
        const Vector3d p = picked->GetPoint();
        const double h = stockTop - (p - origin).Dot(z);
        DrillHole hole;
        hole.radius = point->Diameter.GetValueAs(KVUnits::Meter) * 0.5;
        hole.top = lcs.GlobalToLocal(p + z * h);
        hole.bottom = lcs.GlobalToLocal(p - z * point->Depth.GetValueAs(KVUnits::Meter));
        holes.push_back(hole);
    }
    return holes;
}

PlungeLayerFillerContext::PlungeLayerFillerContext(Machining& machining)
    : sectionInfo(PlungeSectionInfo::Create(machining)) {
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    const Matrix4d toMcs = CF::GetLcs(mcs).GetMapFromGlobal();
    if (Fixture* fixture = geometries.GetFixture(true)) fixtureBodies = PlacedInMcs(fixture->GetPKBodyInfos(), toMcs);
    if (Stock* stock = geometries.GetStock(true)) stockBodies = PlacedInMcs(stock->GetPKBodyInfos(), toMcs);
    drillHoles = CollectDrillHoles(machining);

    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    PlungeChecker checker(machining);
    PlungeDefaultGetter defaults(machining);
    eachLayer = checker(g.ContourControlMode) && g.ContourControlMode.GetValue() == 1;
    rough = s.Strategy.GetValue() == static_cast<int>(PlungeStrategyKind::Rough);
    useFixture = g.UseFixture.GetValue();
    useStock = g.UseStock.GetValue();
    drillPointsInUse = checker(g.PreliminarilyDrillingPoints);
    geometryQuality = g.GeometryQuality.GetValue();
    targetTolerance = CF::GetToleranceValue(ToleranceType::Milling, static_cast<GeometryQuality>(geometryQuality),
                                            ToleranceDegree::Finest)
                          .GetValueAs(KVUnits::Meter);
    outlineTolerance = CF::GetToleranceValue(ToleranceType::Milling, GeometryQuality::Standard, ToleranceDegree::Coarse)
                           .GetValueAs(KVUnits::Meter);
    if (!(targetTolerance > 0)) targetTolerance = 1e-5;
    if (!(outlineTolerance > 0)) outlineTolerance = 1e-5;

    // The one section plane: the section level, or the bottom of the range
    // while the level is taken from source.
    CompoundModelRefModel level(DocumentOf(machining), false, [&machining] {
        return *PlungeStrategy::GetParameters(machining).Geometry->SectionLevel.Get();
    });
    sectionLevel = g.SectionLevel->Numeric.GetValue().IsFromSource()
                       ? PlungeStrategyAux::GetMinMaxZ(machining).first.GetValueAs(KVUnits::Meter)
                       : level.GetTotalOffset(mcs).GetValueAs(KVUnits::Meter);
    // Allowances resolved from the model where they are taken from source.
    const DoubleValue global = defaults.GetValue(g.GlobalOffset), axial = defaults.GetValue(g.AxialOffset);
    layerAllowance = (g.PartAllowance.GetValue() == 0 ? global : axial).GetValueAs(KVUnits::Meter);
    heightOffset = 0.0;
    if (checker(g.GlobalOffset)) heightOffset = global.GetValueAs(KVUnits::Meter);
    if (checker(g.AxialOffset)) heightOffset = axial.GetValueAs(KVUnits::Meter);
    depthStep = sectionInfo.step;
}

bool FillLayer(ToolPathTaskContext& context, mwGeoLib& layer, const PlungeLayerFillerContext& input, uint64_t index) {
    NurbsConverter curves(context, layer);
    const LCSystem plane = input.eachLayer ? input.sectionInfo.GetLayerLcs(index) : PlaneAt(input.sectionLevel);
    mw5axParams& mp = layer.GetMachParam();
    auto& wireframe = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();

    // Drive curves: the targets' outline at the plane, then the contours.
    mwCurvArray drive;
    if (kvpk::UniqueEntityPtr<int> outline = SectionOutline(input.targetBodies, plane, input.targetTolerance)) {
        if (auto converted = curves.ConvertWires(outline.get(), false, false)) drive.AddCurves(*converted);
    }
    for (const PKBodyInfo& contour : input.targetContours) {
        kvpk::UniqueEntityPtr<int> copy = CopyAndTransformPkBody(contour.body.get(), &contour.placement, 1e-6);
        if (!copy) continue;
        if (auto converted = curves.ConvertWires(copy.get(), false, true)) drive.AddCurves(*converted);
    }
    layer.SetDriveCurves(drive);

    // Fixture: its outline at the plane, which the rough passes keep clear of.
    if (!input.fixtureBodies.empty() && input.useFixture && input.rough) {
        if (kvpk::UniqueEntityPtr<int> wire = SectionOutline(input.fixtureBodies, plane, input.outlineTolerance))
            if (auto converted = curves.ConvertWires(wire.get(), false, true); converted && !converted->IsEmpty()) {
                wireframe.SetFixtureCurvesFlg(true);
                layer.SetFixtureCurves(*converted);
            }
    }

    // Stock: its outline (rough) or its facets (profile), per layer without
    // what lies above the plane over the layer.
    if (!input.stockBodies.empty() && input.useStock) {
        std::vector<kvpk::UniqueEntityPtr<int>> cut;
        std::vector<PKBodyInfo> stock = input.stockBodies;
        if (input.eachLayer) {
            LCSystem above = input.sectionInfo.GetLayerLcs(index + 1);
            above.SetOrigin(above.GetOrigin() - above.GetZAxis() * input.layerAllowance);
            cut = CutBelow(input.stockBodies, above);
            stock.clear();
            for (const auto& body : cut) {
                PKBodyInfo info;
                info.body = kvpk::SharedEntityPtr(body.get(), kvpk::kEntityBorrowed);
                stock.push_back(info);
            }
        }
        if (input.rough) {
            if (kvpk::UniqueEntityPtr<int> wire = SectionOutline(stock, plane, input.outlineTolerance))
                if (auto converted = curves.ConvertWires(wire.get(), false, true); converted && !converted->IsEmpty()) {
                    mp.GetCollCtrlOpStockParams().SetStockCheckFlg(true);
                    layer.SetStock2dContainment(*converted);
                }
        } else {
            mwMeshArray meshes;
            for (const PKBodyInfo& body : stock) {
                mwMeshArray facets = MeshConverter::FacetBody(body.body.get(), &body.placement, CF::GetFacetParams());
                for (std::size_t i = 0; i < facets.Size(); ++i) meshes.AddMesh(facets.GetMesh(i));
            }
            if (meshes.Size() != 0) {
                mp.GetCollCtrlOpStockParams().SetStockCheckFlg(true);
                layer.SetStockDefinition(meshes);
            }
        }
    }

    // Pre-drilled holes whose top is not below the plane are entry points.
    std::vector<cadcam::mwTPoint3d<double>> drillPoints;
    if (input.drillPointsInUse) {
        const LCSystem layerPlane = input.sectionInfo.GetLayerLcs(index);
        for (const DrillHole& hole : input.drillHoles)
            if ((hole.top - layerPlane.GetOrigin()).Dot(layerPlane.GetZAxis()) > -1e-8)
                drillPoints.push_back(ToMwPoint(hole.bottom));
    }
    mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().SetDrillPositionsFlg(!drillPoints.empty());
    layer.SetDrillPoints(drillPoints);

    // Heights: the layer's plane raised by the allowance, start and end alike.
    const double level = LevelOf(input.sectionInfo.GetLayerLcs(index));
    HeightParamsConverter heights(context, layer, 1);
    heights.SetHeightsType(true);
    const DoubleValue z(level + input.heightOffset, KVUnits::Meter);
    heights.SetStartHeight(z).SetEndHeight(z);
    wireframe.SetFixtureCurveHeight(DoubleValue(level, KVUnits::Meter).GetValueAs(context.LinearUnits()));
    return true;
}

}  // namespace Kavri::Cam::MW::Plunge
