#include "engine/convert/turning/TurningContourLimits.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/convert/turning/TurningKernelSteps.h"
#include "engine/convert/turning/TurningContourGeometry.h"
#include "engine/framework/NumericTolerance.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/AutoBodyArray.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {
namespace {
using KVM::SSE::Vector3d;

constexpr double kGap = 9.999999974752427e-7;

struct Limits {
    double aMin, aMax, rMin, rMax;
};
Limits LimitsOf(const TurningContourSettings& s) {
    return {s.axialRange.GetMinAs(KVUnits::Meter), s.axialRange.GetMaxAs(KVUnits::Meter),
            s.radialRange.GetMinAs(KVUnits::Meter) / 2, s.radialRange.GetMaxAs(KVUnits::Meter) / 2};
}

Vector3d At(const LCSystem& lcs, double radius, double axial) {
    return lcs.origin + lcs.xAxis * radius + lcs.zAxis * axial;
}

struct Line {
    Vector3d point, direction;
};

// The limit line of the cutting side.
Line LimitLine(const TurningContourSettings& s) {
    const Limits l = LimitsOf(s);
    const LCSystem& c = s.coordinateSystem;
    if (s.cuttingSide == 0) return {At(c, l.rMax, 0), c.zAxis};
    if (s.cuttingSide == 1) return {At(c, l.rMin, 0), c.zAxis};
    return {At(c, 0, l.aMax), c.xAxis};
}

Vector3d Project(const Line& line, const Vector3d& p) {
    Vector3d foot;
    proj_pt_to_line(line.point, line.direction, p, foot);
    return foot;
}

bool NearPoint(const Vector3d& a, const Vector3d& b) {
    return std::abs(a.x - b.x) <= kTol && std::abs(a.y - b.y) <= kTol && std::abs(a.z - b.z) <= kTol;
}

bool AxialExtremes(const TurningContourSettings& s, int body, Vector3d& high, Vector3d& low) {
    const LCSystem& c = s.coordinateSystem;
    int topology = 0;
    return TurningConverter::FindBodyExtreme(body, c.zAxis, c.xAxis, c.yAxis, high, topology) &&
           TurningConverter::FindBodyExtreme(body, -c.zAxis, c.xAxis, c.yAxis, low, topology);
}

bool Ends(int wire, Vector3d& start, Vector3d& end) {
    kvpk::WireAccessor accessor(wire);
    unsigned char closed = 0;
    return accessor.AskEnds(start, end, closed);
}

// The limit rectangle as one planar sheet; empty unless exactly one results.
kvpk::UniqueEntityPtr<int> RectangleSheet(const TurningContourSettings& s, AutoBodyArray& keep) {
    const auto c = LimitRectangle(s);
    kvpk::UniqueEntityPtr<int> rectangle = MakePolylineWire({c[0], c[1], c[2], c[3], c[0]});
    if (!rectangle) return {};
    std::vector<int> sheets;
    if (!MakeSheetFromWires({rectangle.get()}, {s.coordinateSystem.origin, s.coordinateSystem.yAxis}, sheets))
        return {};
    keep.Append(sheets);
    if (sheets.size() != 1) return {};
    keep.Release(keep.size() - 1);
    return kvpk::UniqueEntityPtr<int>(sheets.front());
}

// Projects one wire onto the sheet; an empty result when the wire gives none.
// `failed` is set when the projection itself fails.
kvpk::UniqueEntityPtr<int> ProjectWire(int wire, int sheet, bool& failed) {
    std::vector<int> curves;
    std::vector<PK_INTERVAL_t> intervals;
    AskEdgeCurves(wire, curves, intervals);
    kvpk::CurveProject projection;
    projection.options.method = 26520;
    projection.options.output = 25150;
    const PK_ENTITY_t target = sheet;
    if (curves.empty() ||
        !projection.Run(static_cast<int>(curves.size()), curves.data(), intervals.data(), 1, &target)) {
        failed = true;
        return {};
    }
    std::vector<int> projected;
    std::vector<PK_INTERVAL_t> projectedIntervals;
    for (int i = 0; i < projection.results.n_results; ++i) {
        const PK_CURVE_project_r_s& r = projection.results.results[i];
        PK_LOGICAL_t isCurve = PK_LOGICAL_false;
        if (PK_ENTITY_is_curve(r.entity, &isCurve) != PK_ERROR_no_errors) {
            kvpk::concurrency::Manager::flushLastError(true);
            continue;
        }
        if (!isCurve) continue;
        projected.push_back(r.entity);
        projectedIntervals.push_back(r.interval);
    }
    kvpk::UniqueEntityPtr<int> gapLine;
    if (projected.size() == 2) {
        PK_VECTOR_t a{}, b{};
        if (PK_CURVE_eval(projected[0], projectedIntervals[0].value[0], 0, &a) != PK_ERROR_no_errors ||
            PK_CURVE_eval(projected[1], projectedIntervals[1].value[1], 0, &b) != PK_ERROR_no_errors) {
            // This wire cannot be closed; the others go on.
            kvpk::concurrency::Manager::flushLastError(true);
            return {};
        }
        const Vector3d pa = FromPkVector(a), pb = FromPkVector(b);
        if (std::abs(pa.x - pb.x) > kGap || std::abs(pa.y - pb.y) > kGap || std::abs(pa.z - pb.z) > kGap) {
            kvpk::UniqueEntityPtr<int> line;
            PK_INTERVAL_t interval{{0, 0}};
            Vector3d d = pb - pa;
            if (d.Length() > KVM::SSE::kFloatEpsilon) d = d * (1.0 / d.Length());
            line.reset(CreatePkLine(pa, d));
            if (!line || PK_CURVE_find_vector_interval(line.get(), a, b, &interval) != PK_ERROR_no_errors) {
                kvpk::concurrency::Manager::flushLastError(true);
                return {};
            }
            projected.push_back(line.get());
            projectedIntervals.push_back(interval);
            gapLine = std::move(line);
        }
    }
    return MakeWireFromCurves(projected, projectedIntervals, WirePreset::B);
}
}  // namespace

std::array<Vector3d, 4> LimitRectangle(const TurningContourSettings& settings) {
    const Limits l = LimitsOf(settings);
    const LCSystem& c = settings.coordinateSystem;
    return {At(c, l.rMin, l.aMin), At(c, l.rMin, l.aMax), At(c, l.rMax, l.aMax), At(c, l.rMax, l.aMin)};
}

bool HasSameRadiusAtAxialEnds(const TurningContourSettings& settings, int body) {
    Vector3d high, low;
    if (!AxialExtremes(settings, body, high, low)) return false;
    const Line radial{settings.coordinateSystem.origin, settings.coordinateSystem.xAxis};
    return NearPoint(Project(radial, high), Project(radial, low));
}

bool IsFlatAcrossAxis(const TurningContourSettings& settings, int body) {
    Vector3d high, low;
    if (!AxialExtremes(settings, body, high, low)) return false;
    const Line axial{settings.coordinateSystem.origin, settings.coordinateSystem.zAxis};
    return NearPoint(Project(axial, high), Project(axial, low));
}

kvpk::UniqueEntityPtr<int> CloseFlatWireToAxialLimit(const TurningContourSettings& settings, int wire) {
    Vector3d s, e;
    if (!Ends(wire, s, e)) return {};
    const Line limit{At(settings.coordinateSystem, 0, LimitsOf(settings).aMax), settings.coordinateSystem.xAxis};
    const Vector3d s1 = Project(limit, s), e1 = Project(limit, e);
    if (NearPoint(s, s1) || NearPoint(e, e1)) return {};
    return MakePolylineWire({s, s1, e1, e, s});
}

kvpk::UniqueEntityPtr<int> CloseWireToLimit(const TurningContourSettings& settings, int wire) {
    if (IsFlatAcrossAxis(settings, wire)) return CloseFlatWireToAxialLimit(settings, wire);
    Vector3d s, e;
    if (!Ends(wire, s, e)) return {};
    Line limit = LimitLine(settings);
    if (HasSameRadiusAtAxialEnds(settings, wire)) {
        const Limits l = LimitsOf(settings);
        const double r = settings.cuttingSide == 0 || settings.cuttingSide == 2 ? l.rMax : l.rMin;
        limit = {At(settings.coordinateSystem, r, 0), settings.coordinateSystem.zAxis};
    }
    const Vector3d s1 = Project(limit, s), e1 = Project(limit, e);
    kvpk::UniqueEntityPtr<int> path = MakePolylineWire({s, s1, e1, e});
    if (!path) return {};
    std::vector<Vector3d> crossings;
    const PK_BODY_t one = wire, other = path.get();
    kvpk::BaseWireAccessor::IntersectWire(1, &one, 1, &other, crossings);
    if (crossings.size() != 2) return {};
    std::vector<int> curves;
    std::vector<PK_INTERVAL_t> intervals;
    AskEdgeCurves(wire, curves, intervals);
    AskEdgeCurves(path.get(), curves, intervals);
    return MakeWireFromCurves(curves, intervals, WirePreset::B);
}

bool ProjectWiresToLimits(const TurningContourSettings& settings, const std::vector<int>& wires,
                          std::vector<int>& out) {
    AutoBodyArray keep;
    kvpk::UniqueEntityPtr<int> sheet = RectangleSheet(settings, keep);
    if (!sheet) return false;
    AutoBodyArray results;
    for (int wire : wires) {
        bool failed = false;
        kvpk::UniqueEntityPtr<int> projected = ProjectWire(wire, sheet.get(), failed);
        if (failed) return false;
        if (projected) results.push_back(projected.release());
    }
    out = results.ReleaseAll();
    return true;
}

bool CutWiresToLimits(const TurningContourSettings& settings, const std::vector<int>& wires, std::vector<int>& out) {
    const auto c = LimitRectangle(settings);
    AutoBodyArray results;
    for (int wire : wires)
        if (auto clipped = TurningConverter::ClipOutlineByRectangle({c[0], c[1], c[2], c[3]}, wire,
                                                                    settings.coordinateSystem, false))
            results.push_back(clipped.release());
    out = results.ReleaseAll();
    return true;
}

kvpk::UniqueEntityPtr<int> MakeRegionToLimit(const TurningContourSettings& settings, int wire) {
    Vector3d s, e;
    if (!Ends(wire, s, e)) return {};
    Vector3d s1, e1, q;
    if (settings.cuttingSide == 0 || settings.cuttingSide == 1) {
        const Line limit = LimitLine(settings);
        s1 = Project(limit, s), e1 = Project(limit, e), q = e;
    } else {
        Vector3d high, low;
        if (!AxialExtremes(settings, wire, high, low)) return {};
        const Line limit{At(settings.coordinateSystem, 0, LimitsOf(settings).aMax), settings.coordinateSystem.xAxis};
        s1 = Project(limit, s);
        q = std::abs(high.x) - std::abs(low.x) > kTol ? high : low;
        e1 = Project(limit, q);
    }
    kvpk::UniqueEntityPtr<int> quadrilateral = MakePolylineWire({s, s1, e1, q, s});
    kvpk::UniqueEntityPtr<int> chord = MakePolylineWire({e, s});
    std::vector<int> curves;
    std::vector<PK_INTERVAL_t> intervals;
    AskEdgeCurves(wire, curves, intervals);
    if (chord) AskEdgeCurves(chord.get(), curves, intervals);
    kvpk::UniqueEntityPtr<int> contour = MakeWireFromCurves(curves, intervals, WirePreset::A);
    if (!contour || !quadrilateral) return {};
    auto quadrilateralSheets = Algorithms::SheetConverter::GetFromWire(quadrilateral.get(), 0);
    auto contourSheets = Algorithms::SheetConverter::GetFromWire(contour.get(), 0);
    if (quadrilateralSheets.empty() || contourSheets.empty()) return contour;
    PK_BODY_boolean_o_t options;
    options.function = PK_boolean_subtract_c;
    kvpk::Boolean subtract;
    const int tool = contourSheets.front().get();
    if (!subtract.Run(quadrilateralSheets.front().get(), 1, &tool, &options)) return {};
    quadrilateralSheets.front().release();
    contourSheets.front().release();
    AutoBodyArray results(subtract.TakeBodies());
    if (results.empty()) return {};
    return Algorithms::WireOutlineCalculator::GetFromSheet(results[0], 0);
}

}  // namespace Kavri::Cam::MW::Turning
