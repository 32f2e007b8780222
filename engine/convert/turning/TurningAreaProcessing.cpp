// The processing area of turning: the part of the area between the axial
// and radial limits that lies outside the fixture's zone, and the corners of
// the groove's processing area.

#include "engine/convert/turning/TurningConverter.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningBodies.h"
#include "engine/convert/turning/TurningKernelSteps.h"
#include "engine/framework/ConverterFunctionsExtents.h"
#include "engine/convert/turning/TurningContourGeometry.h"
#include "engine/framework/NumericTolerance.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

// The number in metres; a number without unit is taken as metres already.
double InMetresOrAsIs(const DoubleValue& value) {
    return value.HasUnit() ? value.GetValueAs(KVUnits::Meter) : value.GetValue();
}

// The edges of the bodies joined into one wire (edge-to-wire options of the area).
kvpk::UniqueEntityPtr<int> JoinEdges(const std::vector<int>& bodies) {
    std::vector<PK_EDGE_t> edges;
    for (int body : bodies) {
        const AskBodyEdges own(body);
        edges.insert(edges.end(), own.begin(), own.end());
    }
    kvpk::EdgeMakeWire join;
    join.options.o_t_version = 1;
    join.options.allow_disjoint = PK_LOGICAL_false;
    join.options.allow_general = PK_LOGICAL_true;
    join.options.want_edge_index = PK_LOGICAL_false;
    join.options.tolerance = 1e-5;
    if (edges.empty() || !join.Run(static_cast<int>(edges.size()), edges.data())) return {};
    return kvpk::UniqueEntityPtr<int>(join.TakeBody());
}
}  // namespace

kvpk::UniqueEntityPtr<int> TurningConverter::GetFixtureBoxOutline(const Fixture* fixture, const LCSystem& lcs,
                                                                  const DoubleValue& safeGap) {
    if (!fixture) return {};
    PlacedBodies bodies;
    GetBodiesOfModelObject(const_cast<Fixture*>(fixture), bodies);
    if (bodies.empty()) return {};
    AutoBodyArray transforms;
    std::vector<int> tags;
    for (const PKBodyInfo& body : bodies) {
        tags.push_back(body.body.get());
        transforms.push_back(body.placement.IsIdentity() ? 0 : kvpk::Transf::Convert(body.placement));
    }
    // The fixture's extents in the turning frame.
    const PK_BOX_s box = Algorithms::NABoxCalculator::Get(tags, transforms.Tags(), lcs);
    const double lx = box.coord[0], lz = box.coord[2], hx = box.coord[3], hz = box.coord[5];
    std::vector<Vector3d> points{{lx, 0, lz}, {hx, 0, lz}, {hx, 0, hz}, {lx, 0, hz}, {lx, 0, lz}};
    const Matrix4d toGlobal = LCSystem::GLOBAL.GetMovementTo(lcs);
    for (Vector3d& p : points) p = toGlobal.TransformPoint(p);
    kvpk::UniqueEntityPtr<int> wire = Turning::MakePolylineWire(points);
    if (!wire) return {};
    return GeometryHelper::GetExpandWire(wire.get(), InMetresOrAsIs(safeGap), false);
}

bool TurningConverter::ClipBodyToArea(int body, const LCSystem& lcs, AutoBodyArray& kept, AutoBodyArray& cutOff,
                                      const kvaux::RangeWithUnit& axialRange,
                                      const kvaux::RangeWithUnit& radialRange) {
    const Vector3d o = lcs.origin, x = lcs.xAxis, z = lcs.zAxis;
    const double aMin = axialRange.GetMinAs(KVUnits::Meter), aMax = axialRange.GetMaxAs(KVUnits::Meter);
    const double rMin = radialRange.GetMinAs(KVUnits::Meter) / 2, rMax = radialRange.GetMaxAs(KVUnits::Meter) / 2;
    // Every normal points into the area.
    std::vector<kvpk::UniqueEntityPtr<int>> planes;
    planes.push_back(CreatePkPlane(o + x * rMin, x, z));
    planes.push_back(CreatePkPlane(o + x * rMax, -x, -z));
    planes.push_back(CreatePkPlane(o + z * aMin, z, x));
    planes.push_back(CreatePkPlane(o + z * aMax, -z, -x));
    for (const auto& plane : planes)
        if (!plane) return false;

    AutoBodyArray pieces, cut;
    bool first = true;
    std::vector<int> current{body};
    for (const auto& plane : planes) {
        AutoBodyArray next;
        for (int piece : current) {
            std::vector<int> front, back;
            if (!SectionBodyBySurface(piece, plane.get(), front, back)) return false;
            next.Append(front);
            cut.Append(back);
        }
        // The pieces of the previous plane were sectioned (as copies) again.
        if (!first) pieces.DeleteAll();
        first = false;
        current = next.Tags();
        pieces = std::move(next);
    }
    kept.Append(pieces.ReleaseAll());
    cutOff.Append(cut.ReleaseAll());
    return true;
}

bool TurningConverter::GetFixtureZone(Tool* tool, const AutoBodyArray& kept, const LCSystem& lcs, RotationDirection r,
                                      const kvaux::RangeWithUnit& radialRange, kvpk::UniqueEntityPtr<int>& zone) {
    kvpk::UniqueEntityPtr<int> sheet =
        MakePlanarOuter(kept.Tags(), std::vector<int>(kept.size(), 0), lcs.origin, lcs.yAxis, false);
    if (!sheet) return false;
    kvpk::UniqueEntityPtr<int> wire = GeometryHelper::GetWireFromSheet(sheet.get(), 0);
    if (!wire) return false;
    Vector3d p1, p2;
    int topology = 0;
    if (!FindBodyExtreme(wire.get(), lcs.zAxis, lcs.xAxis, lcs.yAxis, p1, topology) ||
        !FindBodyExtreme(wire.get(), -lcs.zAxis, lcs.xAxis, lcs.yAxis, p2, topology))
        return false;
    const int side = IsMirrored(tool, r) ? 0 : 1;
    kvpk::WireAccessor accessor(wire.get());
    kvpk::UniqueEntityPtr<int> cut = accessor.CutByPoints2(p1, p2, side, nullptr, true);
    if (!cut) return false;
    const Vector3d outer = lcs.origin + lcs.xAxis * (radialRange.GetMaxAs(KVUnits::Meter) / 2);
    Vector3d q1, q2;
    proj_pt_to_line(outer, lcs.zAxis, p1, q1);
    proj_pt_to_line(outer, lcs.zAxis, p2, q2);
    std::vector<Vector3d> points{p1};
    if (PointsDiffer(q1, p1)) points.push_back(q1);
    points.push_back(q2);
    if (PointsDiffer(p2, q2)) points.push_back(p2);
    if (points.size() == 2) {
        zone = std::move(sheet);
        return true;
    }
    kvpk::UniqueEntityPtr<int> line = Turning::MakePolylineWire(points);
    if (!line) return false;
    // The line meets the cut outline at its own ends; a crossing anywhere
    // else keeps the zone as it is.
    std::vector<Vector3d> crossings;
    const PK_BODY_t c = cut.get(), l = line.get();
    kvpk::BaseWireAccessor::IntersectWire(1, &c, 1, &l, crossings);
    for (const Vector3d& crossing : crossings)
        if (PointsDiffer(crossing, p1) && PointsDiffer(crossing, p2)) {
            zone = std::move(sheet);
            return true;
        }
    kvpk::UniqueEntityPtr<int> joined = JoinEdges({line.get(), cut.get()});
    if (!joined) return false;
    std::vector<int> sheets;
    if (!Turning::MakeSheetFromWires({joined.get()}, {lcs.origin, lcs.yAxis}, sheets)) return false;
    AutoBodyArray extension(sheets);
    std::vector<int> parts = extension.Tags();
    parts.push_back(sheet.get());
    zone = MakePlanarOuter(parts, std::vector<int>(parts.size(), 0), lcs.origin, lcs.yAxis, false);
    return static_cast<bool>(zone);
}

kvpk::UniqueEntityPtr<int> TurningConverter::MakeAreaSheet(const LCSystem& lcs, const kvaux::RangeWithUnit& axialRange,
                                                           const kvaux::RangeWithUnit& radialRange) {
    const double aMin = axialRange.GetMinAs(KVUnits::Meter), aMax = axialRange.GetMaxAs(KVUnits::Meter);
    const double dMin = radialRange.GetMinAs(KVUnits::Meter), dMax = radialRange.GetMaxAs(KVUnits::Meter);
    auto at = [&](double d, double a) { return lcs.origin + lcs.xAxis * (d / 2) + lcs.zAxis * a; };
    kvpk::UniqueEntityPtr<int> wire =
        Turning::MakePolylineWire({at(dMin, aMin), at(dMin, aMax), at(dMax, aMax), at(dMax, aMin), at(dMin, aMin)});
    if (!wire) return {};
    std::vector<int> sheets;
    if (!Turning::MakeSheetFromWires({wire.get()}, {lcs.origin, lcs.yAxis}, sheets)) return {};
    AutoBodyArray made(sheets);
    if (made.size() != 1) return {};
    return kvpk::UniqueEntityPtr<int>(made.Release(0));
}

bool TurningConverter::SubtractFromArea(kvpk::UniqueEntityPtr<int> area, kvpk::UniqueEntityPtr<int> zone,
                                        std::vector<int>& out) {
    PK_BODY_boolean_o_t options;
    options.function = PK_boolean_subtract_c;
    kvpk::Boolean subtract;
    const int tool = zone.get();
    if (!subtract.Run(area.get(), 1, &tool, &options)) return false;
    area.release();
    zone.release();
    std::vector<int> bodies = subtract.TakeBodies();
    if (bodies.empty()) return false;
    out.insert(out.end(), bodies.begin(), bodies.end());
    return true;
}

kvpk::UniqueEntityPtr<int> TurningConverter::GetFixtureSectionOutline(const Fixture* fixture, const LCSystem& lcs,
                                                                      const DoubleValue& safeGap) {
    kvpk::UniqueEntityPtr<int> outline = GetFixtureBoxOutline(fixture, lcs, safeGap);
    if (!outline) return {};
    std::vector<int> made;
    if (!Turning::MakeSheetFromWires({outline.get()}, {lcs.origin, lcs.yAxis}, made)) return {};
    AutoBodyArray boxSheets(made);
    if (boxSheets.empty()) return {};
    PK_AXIS2_sf_s axis{};
    axis.location = PkVector(lcs.origin);
    axis.axis = PkVector(lcs.zAxis);
    axis.ref_direction = PkVector(lcs.xAxis);
    kvpk::UniqueEntityPtr<int> rotation = GeometryHelper::GetCutRotationBody(boxSheets[0], Matrix4d::IDENTITY, axis, 0.0);
    if (!rotation) return {};
    return GeometryHelper::GetWireFromSheet(rotation.get(), 0);
}

bool TurningConverter::SetFixtureSection(const Fixture* fixture, const LCSystem& lcs, const DoubleValue& safeGap) {
    kvpk::UniqueEntityPtr<int> outline = GetFixtureSectionOutline(fixture, lcs, safeGap);
    if (!outline || !ToMachineCoordinates(outline.get())) return false;
    std::unique_ptr<mwCurvArray> curves = ConvertWire(outline.get(), false);
    if (!curves) return false;
    GetGeoLib().SetFixtureCurves(*curves);
    return true;
}

bool TurningConverter::GetFixtureFreeArea(const BasicMwConverter& converter, const Fixture* fixture,
                                          const LCSystem& lcs, RotationDirection r, const DoubleValue& safeGap,
                                          const kvaux::RangeWithUnit& axialRange,
                                          const kvaux::RangeWithUnit& radialRange, std::vector<int>& sheets) {
    kvpk::UniqueEntityPtr<int> rotationOutline = GetFixtureSectionOutline(fixture, lcs, safeGap);
    // The section is made again as a plain planar sheet of its outline, so
    // that the area's planes cut it.
    std::vector<int> planar;
    if (!rotationOutline || !Turning::MakeSheetFromWires({rotationOutline.get()}, {lcs.origin, lcs.yAxis}, planar))
        return false;
    AutoBodyArray planarSheets(planar);
    if (planarSheets.empty()) return false;
    kvpk::UniqueEntityPtr<int> rotation(planarSheets.Release(0));
    AutoBodyArray kept, cutOff;
    if (!ClipBodyToArea(rotation.get(), lcs, kept, cutOff, axialRange, radialRange)) return false;
    if (kept.empty()) return true;
    kvpk::UniqueEntityPtr<int> zone;
    if (!GetFixtureZone(converter.GetContext().GetTool(), kept, lcs, r, radialRange, zone)) return false;
    kvpk::UniqueEntityPtr<int> area = MakeAreaSheet(lcs, axialRange, radialRange);
    if (!area) return false;
    std::vector<int> result;
    if (!SubtractFromArea(std::move(area), std::move(zone), result)) return false;
    sheets.insert(sheets.end(), result.begin(), result.end());
    return true;
}

bool TurningConverter::GetFixtureRotationBodies(const BasicMwConverter& converter, const Fixture* fixture,
                                                const LCSystem& lcs, RotationDirection r, const DoubleValue& safeGap,
                                                const kvaux::RangeWithUnit& axialRange,
                                                const kvaux::RangeWithUnit& diameterRange, AutoBodyArray& bodies) {
    std::vector<int> sheets;
    if (!GetFixtureFreeArea(converter, fixture, lcs, r, safeGap, axialRange, diameterRange, sheets)) return false;
    bodies.Append(sheets);
    return true;
}

RectangleCorners TurningConverter::GetGrooveAreaCorners(const BasicMwConverter& converter,
                                                        const DoubleValue& firstAxial, const DoubleValue& secondAxial,
                                                        const DoubleValue& firstRadial, const DoubleValue& secondRadial,
                                                        const Matrix4d& matrix, bool zFromPart, bool radiusFromPart) {
    const MachiningGetterWrap& machining = converter.GetContext();
    Stock* stock = machining.GetStock();
    Part* part = machining.GetPart();
    MCS* mcs = machining.GetMCS();
    // Values taken from the model need the model; values the user set stand
    // without it.
    auto axial = [&](const DoubleValue& limitation, bool upper) -> double {
        if (!limitation.IsFromSource()) return InMetresOrAsIs(limitation);
        if (zFromPart) {
            if (!part) return 0.0;
            return (upper ? ConverterFunctions::GetMaxZ(*part, mcs) : ConverterFunctions::GetMinZ(*part, mcs)).GetValue();
        }
        if (!stock) return 0.0;
        return (upper ? ConverterFunctions::GetMaxZ(*stock, mcs) : ConverterFunctions::GetMinZ(*stock, mcs)).GetValue();
    };
    // Either limitation may be the higher one: a pair given low first bounds
    // the same area (read as given, the outline's limit edges fall on the
    // wrong ends and the groove's walls are lost).
    const double first = axial(firstAxial, true), second = axial(secondAxial, false);
    const double upper = std::max(first, second), lower = std::min(first, second);
    double rMin = 0.0, rMax = 0.0;
    if (radiusFromPart ? part != nullptr : stock != nullptr) {
        const auto range = radiusFromPart ? ConverterFunctions::GetZAxisRadiusRange(*part, mcs)
                                          : ConverterFunctions::GetZAxisRadiusRange(*stock, mcs);
        rMin = range.first.GetValue(), rMax = range.second.GetValue();
    }
    if (!radiusFromPart) {
        if (!firstRadial.IsFromSource()) rMax = InMetresOrAsIs(firstRadial) * 0.5;
        if (!secondRadial.IsFromSource()) rMin = InMetresOrAsIs(secondRadial) * 0.5;
    }
    return {matrix.TransformPoint({rMin, 0, lower}), matrix.TransformPoint({rMin, 0, upper}),
            matrix.TransformPoint({rMax, 0, upper}), matrix.TransformPoint({rMax, 0, lower})};
}

}  // namespace Kavri::Cam::MW
