#include "PathCheckerCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

namespace Kavri::Testing {
namespace {

// Host section types in the stages.
constexpr int kLeadIn = 2, kWorking = 4, kLeadOut = 7;

// The nearest point of the curves seen along the axis.
struct Foot {
    double distance = std::numeric_limits<double>::infinity();
    double z = 0.0;
    double side = 0.0;  // > 0 left of the travel
    bool beyondEnd = false;
    // The heights of every point as near (within the tolerance): at an inner
    // corner of a curve in space two pieces are equally near.
    std::vector<double> heights;
};

Foot FootOf(const std::vector<CheckCurve>& curves, const P3& p, double tol) {
    Foot best;
    std::vector<std::pair<double, double>> near;  // distance, height
    for (const CheckCurve& c : curves) {
        const std::size_t n = c.points.size();
        if (n < 2) continue;
        const std::size_t segments = c.closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const P3& a = c.points[i];
            const P3& b = c.points[(i + 1) % n];
            const double ex = b.x - a.x, ey = b.y - a.y;
            const double l2 = ex * ex + ey * ey;
            const double raw = l2 > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / l2 : 0.0;
            const double t = std::clamp(raw, 0.0, 1.0);
            const double fx = a.x + ex * t, fy = a.y + ey * t;
            const double d = std::hypot(p.x - fx, p.y - fy);
            // Corners shared by two segments: the one the point lies beside decides the side.
            const bool beside = raw >= 0 && raw <= 1;
            near.emplace_back(d, a.z + (b.z - a.z) * t);
            if (d < best.distance - 1e-9 || (std::abs(d - best.distance) <= 1e-9 && beside)) {
                best.distance = d;
                best.z = a.z + (b.z - a.z) * t;
                best.side = ex * (p.y - a.y) - ey * (p.x - a.x);
                best.beyondEnd = !c.closed && ((i == 0 && raw < 0) || (i + 1 == segments && raw > 1));
            }
        }
    }
    for (const auto& [d, z] : near)
        if (d <= best.distance + tol) best.heights.push_back(z);
    return best;
}

// The index of the nearest of count values start + k * step, and how far off it is.
std::pair<int, double> NearestStep(double value, double start, double step, int count) {
    int k = 0;
    if (step > 0) k = std::clamp(static_cast<int>(std::lround((value - start) / step)), 0, std::max(0, count - 1));
    return {k, std::abs(value - (start + k * step))};
}

}  // namespace

std::string CurveFault::Describe() const {
    std::ostringstream text;
    text << rule << " at stage " << stage << " (" << position.x << ", " << position.y << ", " << position.z
         << "): " << amount;
    return text.str();
}

std::string DescribeCurveFaults(const std::vector<CurveFault>& faults) {
    std::string text;
    for (const CurveFault& f : faults) text += f.Describe() + "\n";
    return text;
}

CurveCheckResult CheckCurvePath(const StageList& path, const CurveCheckOptions& o) {
    CurveCheckResult result;
    const double tol = o.tolerance;
    // The worst place per stage and rule.
    std::map<std::pair<int, std::string>, CurveFault> worst;
    const auto fault = [&worst](const char* rule, int stage, const P3& at, double amount) {
        auto [it, added] = worst.try_emplace({stage, rule}, CurveFault{rule, stage, at, amount});
        if (!added && amount > it->second.amount) it->second = CurveFault{rule, stage, at, amount};
    };
    for (const PathMove& move : WalkMoves(path)) {
        if (!move.placed) continue;
        const int i = move.stage, section = move.section;
        const P3& at = move.start;
        const P3& to = move.source->point;
        if (section == kWorking) {
            const Foot foot = FootOf(o.curves, to, tol);
            if (!foot.beyondEnd) {
                const auto [k, off] = NearestStep(foot.distance, o.offset, o.spacing, o.passes);
                if (off > tol) {
                    fault("side", i, to, off);
                } else {
                    result.passes.insert(k);
                    const bool wrongSide = o.left && foot.distance > tol && (foot.side > 0) != *o.left;
                    if (wrongSide) fault("side", i, to, foot.distance);
                }
            }
            int layer = -1;
            double dz = std::numeric_limits<double>::infinity();
            for (double h : foot.heights) {
                const auto [l, off] = NearestStep(to.z, h, o.depthStep, o.layers);
                if (off < dz) dz = off, layer = l;
            }
            if (dz <= tol) {
                result.layers.insert(layer);
            } else {
                // Above its layer only where the tool rests on the part: within
                // the tolerance of it, sideways (a climb up a wall) or below.
                const bool resting =
                    to.z > foot.z && o.part &&
                    o.part->Penetration(o.tool, o.partAllowance + tol, {to.x, to.y, to.z - tol}, 0.0) > 0;
                if (resting)
                    ++result.ridden;
                else
                    fault("height", i, to, dz);
            }
        } else if (section != kLeadIn && section != kLeadOut) {
            const bool sideways = std::hypot(to.x - at.x, to.y - at.y) > tol;
            const double low = std::min(at.z, to.z);
            if (sideways && low < o.clearanceHeight - tol) fault("low link", i, to, o.clearanceHeight - low);
        }
    }
    for (auto& [key, f] : worst) result.faults.push_back(f);
    return result;
}

}  // namespace Kavri::Testing
