#include "engine/strategies/plunge/PlungeLayerFiller.h"

#include "engine/convert/HeightParamsConverter.h"
#include "engine/convert/MeshConverter.h"
#include "engine/convert/MwUnits.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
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
#include "kavri/kvpk/Operation.h"
#include "kavri/kvpk/Query.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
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

// The bodies' tags beside their placements as kernel transforms, which live
// as long as this.
struct PlacedTags {
    explicit PlacedTags(const std::vector<PKBodyInfo>& bodies) {
        for (const PKBodyInfo& info : bodies) {
            tags.push_back(info.body.get());
            transforms.emplace_back(kvpk::Transf::Convert(info.placement));
            transformTags.push_back(transforms.back().get());
        }
    }
    std::vector<int> tags;
    std::vector<kvpk::UniqueEntityPtr<int>> transforms;
    std::vector<int> transformTags;
};

// The outline of the bodies' section by the plane (machining frame), one
// wire body owned by the caller; empty when the plane misses them.
kvpk::UniqueEntityPtr<int> SectionOutline(const std::vector<PKBodyInfo>& bodies, const LCSystem& plane, double tolerance) {
    const PlacedTags placed(bodies);
    if (placed.tags.empty()) return {};
    return kvpk::UniqueEntityPtr<int>(
        Algo::GetSectedBodiesOutline(placed.tags, placed.transformTags, plane, tolerance));
}

// Bodies below the plane (machining frame), owned by the caller.
std::vector<kvpk::UniqueEntityPtr<int>> CutBelow(const std::vector<PKBodyInfo>& bodies, const LCSystem& plane) {
    const PlacedTags placed(bodies);
    std::vector<kvpk::UniqueEntityPtr<int>> out;
    for (int tag : Algo::GetSectedBodies(placed.tags, placed.transformTags, plane, Algo::SectedBodiesResult::Below))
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

std::vector<kvpk::UniqueEntityPtr<int>> MakeDrillSegments(Machining& machining, const std::vector<DrillHole>& holes) {
    const double tool = CF::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Meter);
    const double stepover =
        PlungeStrategy::GetParameters(machining).Geometry->MaxStepover.GetValueAs(KVUnits::Meter);
    std::vector<kvpk::UniqueEntityPtr<int>> segments;
    for (const DrillHole& hole : holes) {
        const bool barePoint = hole.radius > -1e-8 && hole.radius < 1e-8;
        if (!barePoint && !(2.0 * hole.radius - (tool - 2.0 * stepover) >= -1e-8)) continue;
        if (auto segment = Algo::CreateSegment(hole.top, hole.bottom)) segments.push_back(std::move(segment));
    }
    return segments;
}

std::vector<kvpk::UniqueEntityPtr<int>> SubtractBodies(std::vector<kvpk::UniqueEntityPtr<int>>& targets,
                                                       const std::vector<kvpk::UniqueEntityPtr<int>>& tools,
                                                       std::size_t& uncut) {
    uncut = 0;
    if (targets.empty() || tools.empty()) return std::move(targets);
    std::vector<kvpk::UniqueEntityPtr<int>> out;
    for (kvpk::UniqueEntityPtr<int>& target : targets) {
        if (!target) continue;
        // The boolean consumes its tools: every target gets copies.
        std::vector<int> copies;
        for (const auto& tool : tools) {
            int copy = 0;
            if (PK_ENTITY_copy(tool.get(), &copy) != PK_ERROR_no_errors) {
                kvpk::concurrency::Manager::flushLastError(true);
                continue;
            }
            copies.push_back(copy);
        }
        kvpk::BooleanEx<1> subtract;
        subtract.options.function = PK_boolean_subtract_c;
        subtract.extensions[0].imprint_mode = 21992;
        if (!copies.empty() && subtract.Run(target.get(), static_cast<int>(copies.size()), copies.data())) {
            target.release();  // consumed by the boolean
            for (int body : subtract.TakeBodies()) out.emplace_back(body);
        } else {
            if (!copies.empty()) kvpk::DeleteEntities(static_cast<int>(copies.size()), copies.data());
            ++uncut;
            out.push_back(std::move(target));
        }
    }
    targets.clear();
    return out;
}

namespace {

// Whether a drill segment reaches the face: a face the kernel cannot make a
// sheet of counts as reached, so that its void stays open.
bool IsReachedBySegment(int face, const std::vector<int>& segments) {
    kvpk::Sheet sheet;
    if (!sheet.Run(face)) return true;
    const std::vector<PK_BODY_t> sheets = sheet.TakeBodies();
    kvpk::TopolClash clash;
    clash.options.stop_at_first = 1;
    // A clash the kernel cannot compute (no segments at all) finds nothing.
    clash.Run(static_cast<int>(sheets.size()), sheets.data(), nullptr, static_cast<int>(segments.size()),
              segments.data(), nullptr);
    std::vector<int> owned(sheets.begin(), sheets.end());
    if (!owned.empty()) kvpk::DeleteEntities(static_cast<int>(owned.size()), owned.data());
    return !clash.clashes.empty();
}

}  // namespace

kvpk::UniqueEntityPtr<int> ExcludeDrilledVoids(int outline, const std::vector<int>& segments) {
    if (!outline) return {};
    Algo::PlanarWireNestedTree tree(outline);
    Algo::VoidZonesCollector collector;
    if (!tree.IsValid()) return {};
    for (const auto& root : tree.GetRoots())
        if (!Algo::CollectVoidZones(root, collector)) return {};
    std::vector<int> faces = collector.GetFaces();
    std::vector<int> voids = collector.GetVoidFaces();
    const auto closed = std::partition(voids.begin(), voids.end(),
                                       [&](int face) { return IsReachedBySegment(face, segments); });
    faces.insert(faces.end(), closed, voids.end());
    return Algo::WireOutlineCalculator::GetFromPlanarFaces(faces);
}

namespace {

// Copies of the bodies placed in the machining frame, owned by the caller; a
// body the kernel does not copy leaves an empty entry.
std::vector<kvpk::UniqueEntityPtr<int>> CopiesInMcs(const std::shared_ptr<IEnumerable<PKBodyInfo>>& bodies,
                                                    const Matrix4d& toMcs) {
    std::vector<kvpk::UniqueEntityPtr<int>> out;
    for (const PKBodyInfo& info : PlacedInMcs(bodies, toMcs))
        out.push_back(CopyAndTransformPkBody(info.body.get(), &info.placement, 1e-6));
    return out;
}

// A unit vector across the axis: from X, else Y, else Z.
Vector3d AcrossAxis(const Vector3d& axis) {
    for (const Vector3d& candidate : {Vector3d::VX, Vector3d::VY, Vector3d::VZ}) {
        const Vector3d across = axis.Cross(candidate);
        if (across.Length() > 1.1920928955078125e-7) return across / across.Length();
    }
    return Vector3d::VX;
}

// Solid cylinders of the holes with a diameter, from their top to their bottom.
std::vector<kvpk::UniqueEntityPtr<int>> DrillCylinders(const std::vector<DrillHole>& holes) {
    std::vector<kvpk::UniqueEntityPtr<int>> cylinders;
    for (const DrillHole& hole : holes) {
        if (!(hole.radius > 1e-8)) continue;
        Vector3d axis = hole.bottom - hole.top;
        const double height = axis.Length();
        if (height > 1.1920928955078125e-7) axis = axis / height;
        const Vector3d across = AcrossAxis(axis);
        PK_AXIS2_sf_s frame{};
        frame.location = PK_VECTOR_t{{hole.top.x, hole.top.y, hole.top.z}};
        frame.axis = PK_VECTOR1_t{{axis.x, axis.y, axis.z}};
        frame.ref_direction = PK_VECTOR1_t{{across.x, across.y, across.z}};
        if (auto cylinder = Algo::CreateCylinder(hole.radius, height, frame)) cylinders.push_back(std::move(cylinder));
    }
    return cylinders;
}

std::vector<PKBodyInfo> Records(std::vector<kvpk::UniqueEntityPtr<int>>&& bodies) {
    std::vector<PKBodyInfo> out;
    for (auto& body : bodies) {
        if (!body) continue;
        PKBodyInfo info;
        info.body = kvpk::SharedEntityPtr(std::move(body));
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace

PlungeLayerFillerContext::PlungeLayerFillerContext(Machining& machining)
    : sectionInfo(PlungeSectionInfo::Create(machining)) {
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    const Matrix4d toMcs = CF::GetLcs(mcs).GetMapFromGlobal();
    if (Fixture* fixture = geometries.GetFixture(true)) fixtureBodies = PlacedInMcs(fixture->GetPKBodyInfos(), toMcs);
    drillHoles = CollectDrillHoles(machining);
    if (Stock* stock = geometries.GetStock(true)) {
        std::vector<kvpk::UniqueEntityPtr<int>> copies = CopiesInMcs(stock->GetPKBodyInfos(), toMcs);
        std::size_t uncut = 0;
        std::vector<kvpk::UniqueEntityPtr<int>> drilled = SubtractBodies(copies, DrillCylinders(drillHoles), uncut);
        if (uncut != 0)
            warnings.push_back(FormatString(L"The pre-drilled holes could not be cut from %d stock bodies; the layers "
                                            L"take that stock whole. Check the drilling points and the stock.",
                                            static_cast<int>(uncut)));
        stockBodies = Records(std::move(drilled));
    }
    if (!drillHoles.empty())
        for (auto& segment : MakeDrillSegments(machining, drillHoles))
            drillSegments.emplace_back(std::move(segment));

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
        // With pre-drilled holes, voids no hole opens stay closed; an outline
        // that cannot be taken apart is kept as it is. Without any hole
        // there is nothing to choose by: every void stays open.
        if (input.drillPointsInUse && !input.drillHoles.empty()) {
            std::vector<int> segments;
            for (const auto& segment : input.drillSegments) segments.push_back(segment.get());
            if (auto drilled = ExcludeDrilledVoids(outline.get(), segments)) outline = std::move(drilled);
        }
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
