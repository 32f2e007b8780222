// Limiting a turning outline to the rectangle of the axial and radial
// limits: the clipped outline, or its open outer contour between its axial
// extremes extended along the limits.

#include "engine/convert/turning/TurningConverter.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningKernelSteps.h"
#include "engine/framework/NumericTolerance.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Operation.h"

namespace Kavri::Cam::MW {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

// An edge found on an axial limit: its two ends in the turning frame.
struct LimitEdge {
    Vector3d e0, e1;
};
}  // namespace

kvpk::UniqueEntityPtr<int> TurningConverter::MakeClosedPolyline(const RectangleCorners& corners) {
    std::vector<Vector3d> points(corners.begin(), corners.end());
    points.push_back(corners.front());
    std::vector<int> curves;
    std::vector<PK_INTERVAL_t> intervals;
    if (!Algorithms::CreatePolyline(points, curves, intervals) || curves.empty()) {
        if (!curves.empty()) PK_ENTITY_delete(static_cast<int>(curves.size()), curves.data());
        return {};
    }
    kvpk::UniqueEntityPtr<int> wire = JoinCurvesToWire(curves, intervals, PK_wire_orient_head_to_tail_c);
    PK_ENTITY_delete(static_cast<int>(curves.size()), curves.data());
    return wire;
}

bool TurningConverter::MakeLineSegment(const Vector3d& from, const Vector3d& to, kvpk::UniqueEntityPtr<int>& curve,
                                       PK_INTERVAL_t& interval) {
    if (!PointsDiffer(from, to)) return false;
    Vector3d d = to - from;
    if (d.Length() > KVM::SSE::kFloatEpsilon) d = d * (1.0 / d.Length());
    kvpk::UniqueEntityPtr<int> line(CreatePkLine(from, d));
    if (!line) return false;
    PK_INTERVAL_t found{{0, 0}};
    if (PK_CURVE_find_vector_interval(line.get(), PkVector(from), PkVector(to), &found) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        return false;
    }
    curve = std::move(line);
    interval = found;
    return true;
}

bool TurningConverter::FindBodyExtreme(int body, const Vector3d& d1, const Vector3d& d2, const Vector3d& d3,
                                       Vector3d& point, int& topology) {
    PK_BODY_find_extreme_o_t options;
    PK_VECTOR_t position{{0, 0, 0}};
    PK_TOPOL_t topol = 0;
    if (PK_BODY_find_extreme(body, PkVector(d1), PkVector(d2), PkVector(d3), &options, &position, &topol) !=
        PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        point = {0, 0, 0};
        topology = 0;
        return false;
    }
    point = FromPkVector(position);
    topology = topol;
    return true;
}

kvpk::UniqueEntityPtr<int> TurningConverter::ClipOutlineByRectangle(const RectangleCorners& corners, int outline,
                                                                    const LCSystem& lcs, bool extend) {
    kvpk::UniqueEntityPtr<int> rectangle = MakeClosedPolyline(corners);
    if (!rectangle || !outline) return {};
    auto rectangleSheets = Algorithms::SheetConverter::GetFromWire(rectangle.get(), 0);
    auto outlineSheets = Algorithms::SheetConverter::GetFromWire(outline, 0);
    if (rectangleSheets.empty() || outlineSheets.empty()) return {};

    PK_BODY_boolean_o_t options;
    options.function = PK_boolean_intersect_c;
    kvpk::Boolean common;
    const int tool = rectangleSheets.front().get();
    if (!common.Run(outlineSheets.front().get(), 1, &tool, &options)) return {};
    // The tool is consumed and the target modified; every result body is ours.
    rectangleSheets.front().release();
    outlineSheets.front().release();
    AutoBodyArray results(common.TakeBodies());
    if (results.empty()) return {};
    kvpk::UniqueEntityPtr<int> clipped = Algorithms::WireOutlineCalculator::GetFromSheet(results[0], 0);
    if (!clipped || !extend) return clipped;
    return BuildContainmentContour(corners, outline, lcs, std::move(clipped));
}

kvpk::UniqueEntityPtr<int> TurningConverter::BuildContainmentContour(const RectangleCorners& corners, int outline,
                                                                     const LCSystem& lcs,
                                                                     kvpk::UniqueEntityPtr<int> clipped) {
    const auto toLocal = InverseMapToGlobal(lcs);
    if (!toLocal || !clipped) return {};
    const Matrix4d toGlobal = lcs.GetMapToGlobal();
    const Vector3d x = lcs.xAxis, y = lcs.yAxis, z = lcs.zAxis;
    int topology = 0;

    // The axial extremes of the clipped outline; a search that fails stops the
    // contour (a point at the origin would make a wrong one).
    Vector3d p1, p2;
    if (!FindBodyExtreme(clipped.get(), z, x, y, p1, topology) || !FindBodyExtreme(clipped.get(), -z, x, y, p2, topology))
        return {};
    Vector3d l1 = toLocal->TransformPoint(p1), l2 = toLocal->TransformPoint(p2);
    const double zHigh = toLocal->TransformPoint(corners[2]).z;
    const double zLow = toLocal->TransformPoint(corners[3]).z;
    const bool topOpen = l1.z - zHigh < -kTol;
    const bool bottomOpen = l2.z - zLow > kTol;
    if (topOpen && !FindBodyExtreme(clipped.get(), z, -x, y, p1, topology)) return {};
    if (bottomOpen && !FindBodyExtreme(clipped.get(), -z, -x, y, p2, topology)) return {};
    if (topOpen && bottomOpen) return clipped;
    l1 = toLocal->TransformPoint(p1), l2 = toLocal->TransformPoint(p2);

    // Edges of the unclipped outline that run on an axial limit beyond the
    // extreme's radius; the last one found counts.
    std::optional<LimitEdge> lower, upper;
    {
        const AskBodyEdges edges(outline);
        for (PK_EDGE_t edge : edges) {
            PK_CURVE_t curve = 0;
            PK_CLASS_t klass = 0;
            PK_VECTOR_t ends[2]{{{0, 0, 0}}, {{0, 0, 0}}};
            PK_INTERVAL_t interval{{0, 0}};
            PK_LOGICAL_t sense = PK_LOGICAL_true;
            if (PK_EDGE_ask_geometry(edge, PK_LOGICAL_true, &curve, &klass, ends, &interval, &sense) != PK_ERROR_no_errors)
                kvpk::concurrency::Manager::flushLastError(true);
            const Vector3d e0 = toLocal->TransformPoint(FromPkVector(ends[0]));
            const Vector3d e1 = toLocal->TransformPoint(FromPkVector(ends[1]));
            auto on = [&](double level, double radius) {
                return -kTol < e0.z - level && e0.z - level < kTol && -kTol < e1.z - level && e1.z - level < kTol &&
                       e0.x - radius > -kTol && e1.x - radius > -kTol;
            };
            if (!bottomOpen && on(zLow, l2.x)) lower = LimitEdge{e0, e1};
            if (!topOpen && on(zHigh, l1.x)) upper = LimitEdge{e0, e1};
        }
    }

    // The two pieces of the clipped outline between the extremes; the outer
    // one (its box centre at the larger radius; a tie keeps the second) is kept.
    kvpk::WireAccessor wire(clipped.get());
    kvpk::UniqueEntityPtr<int> a = wire.CutByPoints2(p2, p1, 0, nullptr, true);
    kvpk::UniqueEntityPtr<int> b = wire.CutByPoints2(p2, p1, 1, nullptr, true);
    if (!a && !b) return {};
    auto radiusOf = [&](int piece) {
        const PK_NABOX_sf_t box = Algorithms::NABoxCalculator::Get({piece}, {0});
        return toLocal->TransformPoint(FromPkVector(box.basis_set.location)).x;
    };
    kvpk::UniqueEntityPtr<int> kept;
    if (a && (!b || radiusOf(a.get()) - radiusOf(b.get()) > kTol))
        kept = std::move(a);
    else
        kept = std::move(b);
    if (!lower && !upper) return kept;

    std::vector<int> curves;
    std::vector<PK_INTERVAL_t> intervals;
    kvpk::WireAccessor keptWire(kept.get());
    if (!keptWire.AskGeometry(true, curves, intervals)) return kept;
    std::vector<kvpk::UniqueEntityPtr<int>> segments;
    auto close = [&](const Vector3d& from, const LimitEdge& edge) {
        const Vector3d end = toGlobal.TransformPoint(edge.e0.x - edge.e1.x > kTol ? edge.e0 : edge.e1);
        kvpk::UniqueEntityPtr<int> line;
        PK_INTERVAL_t interval{{0, 0}};
        if (!MakeLineSegment(from, end, line, interval)) return false;
        curves.push_back(line.get());
        intervals.push_back(interval);
        segments.push_back(std::move(line));
        return true;
    };
    if (lower && !close(p2, *lower)) return {};
    if (upper && !close(p1, *upper)) return {};
    kvpk::UniqueEntityPtr<int> joined = JoinCurvesToWire(curves, intervals, PK_wire_orient_as_curves_c);
    return joined ? std::move(joined) : std::move(kept);
}

}  // namespace Kavri::Cam::MW
