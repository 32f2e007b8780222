#include "engine/strategies/wireframe/TwoAxisProfileReach.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/wireframe/TwoAxisProfileConversion.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kavri::Cam::MW::Wireframe {
namespace {

struct Segment {
    double x0, y0, x1, y1;
};

// The part's outline at a height (millimetres) as segments in the MCS's
// plane, its curves sampled at `step` at most; empty where the plane misses it.
std::vector<Segment> OutlineAt(Machining& machining, double levelMm, double step) {
    DirectGeometryAccessor access(&machining.GetGeometrySet());
    Part* part = access.GetPart(true);
    if (!part) return {};
    MCS* mcs = access.GetMCS(true);
    kvpk::UniqueEntityPtr<int> wire = SectionBodiesOutline(part->GetPKBodyInfos(), mcs, DoubleValue(levelMm, KVUnits::Millimeter),
                                                           DoubleValue(1e-5, KVUnits::Meter));
    if (!wire) return {};
    const KVM::SSE::Matrix4d toMcs = ConverterFunctions::GetLcs(mcs).GetMapFromGlobal();
    TransformPkBodyByMatrix(wire.get(), &toMcs, 1e-6);
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib;
    std::unique_ptr<mwCurvArray> curves = NurbsConverter(context, geoLib).ConvertWires(wire.get(), false, false);
    std::vector<Segment> segments;
    if (!curves) return segments;
    for (std::size_t i = 0; i < curves->Size(); ++i) {
        const mwCurve& curve = curves->GetCurve(i);
        const double t0 = curve.GetStartParameter(), t1 = curve.GetEndParameter();
        const auto a = curve.GetStartPoint(), b = curve.GetEndPoint();
        // Pieces about `step` long along the curve.
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        double arc = 0;
        for (int k = 1; k <= 8; ++k) {
            const auto p = curve.EvaluatePoint(t0 + (t1 - t0) * k / 8), q = curve.EvaluatePoint(t0 + (t1 - t0) * (k - 1) / 8);
            arc += std::hypot(p.x() - q.x(), p.y() - q.y());
        }
        const int n = std::clamp(static_cast<int>(std::ceil(std::max(length, arc) / step)), 1, 2000);
        auto prev = a;
        for (int k = 1; k <= n; ++k) {
            const auto p = curve.EvaluatePoint(t0 + (t1 - t0) * k / n);
            segments.push_back({prev.x(), prev.y(), p.x(), p.y()});
            prev = p;
        }
    }
    return segments;
}

// Whether p lies inside the loops the segments make up (the even-odd rule).
bool Inside(const std::vector<Segment>& loops, double x, double y) {
    bool inside = false;
    for (const Segment& s : loops)
        if ((s.y0 > y) != (s.y1 > y) && x < s.x0 + (y - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0)) inside = !inside;
    return inside;
}

double Distance(const std::vector<Segment>& loops, double x, double y) {
    double best = std::numeric_limits<double>::infinity();
    for (const Segment& s : loops) {
        const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(s.x0 + dx * t - x, s.y0 + dy * t - y));
    }
    return best;
}

}  // namespace

std::optional<PartReach> PartReachBelowSection(Machining& machining, const DoubleValue& section,
                                               const std::vector<double>& levelsMm, double toleranceMm) {
    const double step = std::max(0.1, 10 * toleranceMm);
    // The material the passes at the section level run beside lies just below it.
    const std::vector<Segment> outline = OutlineAt(machining, section.GetValueAs(KVUnits::Millimeter) - 1e-3, step);
    if (outline.empty()) return std::nullopt;
    std::optional<PartReach> farthest;
    for (double level : levelsMm) {
        for (const Segment& s : OutlineAt(machining, level, step)) {
            if (Inside(outline, s.x0, s.y0)) continue;
            const double reach = Distance(outline, s.x0, s.y0);
            if (reach > toleranceMm && (!farthest || reach > farthest->millimetres)) farthest = PartReach{reach, level};
        }
    }
    return farthest;
}

}  // namespace Kavri::Cam::MW::Wireframe
