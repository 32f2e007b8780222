#include "engine/strategies/wireframe/TwoAxisProfileMaterial.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/strategies/wireframe/TwoAxisProfileConversion.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kavri::Cam::MW::Wireframe {

std::vector<std::vector<SpacePoint>> SampleCurvePoints(const mwCurvArray& curves, double step) {
    std::vector<std::vector<SpacePoint>> sampled;
    for (const mwCurve& curve : curves.GetCurves()) {
        if (curve.IsEmpty()) continue;
        // Span by span, so that the corners of a polyline drawn as one curve
        // are kept.
        const double t0 = curve.GetStartParameter(), t1 = curve.GetEndParameter();
        std::vector<double> breaks{t0};
        for (double knot : curve.GetKnotVector())
            if (knot > breaks.back() + 1e-12 && knot < t1 - 1e-12) breaks.push_back(knot);
        breaks.push_back(t1);
        const auto start = curve.GetStartPoint();
        std::vector<SpacePoint>& points = sampled.emplace_back(std::vector<SpacePoint>{{start.x(), start.y(), start.z()}});
        for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
            const double a = breaks[b], z = breaks[b + 1];
            // The length along the span, roughly, decides how finely it is cut.
            double arc = 0;
            for (int k = 1; k <= 8; ++k) {
                const auto p = curve.EvaluatePoint(a + (z - a) * k / 8), q = curve.EvaluatePoint(a + (z - a) * (k - 1) / 8);
                arc += std::hypot(p.x() - q.x(), p.y() - q.y(), p.z() - q.z());
            }
            const int n = std::clamp(static_cast<int>(std::ceil(arc / step)), 1, 2000);
            for (int k = 1; k <= n; ++k) {
                const auto p = curve.EvaluatePoint(a + (z - a) * k / n);
                points.push_back({p.x(), p.y(), p.z()});
            }
        }
    }
    return sampled;
}

FlatOutline SampleCurves(const mwCurvArray& curves, double step) {
    FlatOutline pieces;
    for (const std::vector<SpacePoint>& points : SampleCurvePoints(curves, step))
        for (std::size_t k = 1; k < points.size(); ++k)
            pieces.push_back({points[k - 1].x, points[k - 1].y, points[k].x, points[k].y});
    return pieces;
}

bool HasFreeEnd(const mwCurvArray& curves) {
    std::vector<cadcam::mwTPoint3d<double>> ends;
    for (const mwCurve& curve : curves.GetCurves())
        if (!curve.IsEmpty()) ends.push_back(curve.GetStartPoint()), ends.push_back(curve.GetEndPoint());
    constexpr double kMeet = 1e-4;  // millimetres
    for (std::size_t i = 0; i < ends.size(); ++i) {
        bool met = false;
        for (std::size_t j = 0; j < ends.size() && !met; ++j)
            met = j != i && std::hypot(ends[i].x() - ends[j].x(), ends[i].y() - ends[j].y()) <= kMeet;
        if (!met) return true;
    }
    return false;
}

FlatOutline PartSectionAt(Machining& machining, NurbsConverter& curves, double levelMm, double step) {
    DirectGeometryAccessor access(&machining.GetGeometrySet());
    Part* part = access.GetPart(true);
    if (!part) return {};
    MCS* mcs = access.GetMCS(true);
    kvpk::UniqueEntityPtr<int> wire = SectionBodiesOutline(part->GetPKBodyInfos(), mcs, DoubleValue(levelMm, KVUnits::Millimeter),
                                                           DoubleValue(1e-5, KVUnits::Meter));
    if (!wire) return {};
    const KVM::SSE::Matrix4d toMcs = ConverterFunctions::GetLcs(mcs).GetMapFromGlobal();
    TransformPkBodyByMatrix(wire.get(), &toMcs, 1e-6);
    std::unique_ptr<mwCurvArray> converted = curves.ConvertWires(wire.get(), false, false);
    return converted ? SampleCurves(*converted, step) : FlatOutline{};
}

bool InsideLoops(const FlatOutline& loops, double x, double y) {
    bool inside = false;
    for (const FlatSegment& s : loops)
        if ((s.y0 > y) != (s.y1 > y) && x < s.x0 + (y - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0)) inside = !inside;
    return inside;
}

double DistanceTo(const FlatOutline& pieces, double x, double y) {
    // Called for every sample of a section against every piece of an outline:
    // the nearest piece is found by the square of the distance, and only its
    // distance is taken (std::hypot, guarding against overflow, is slow).
    double best = std::numeric_limits<double>::infinity(), bestDx = best, bestDy = best;
    for (const FlatSegment& s : pieces) {
        const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / len2, 0.0, 1.0) : 0.0;
        const double ex = s.x0 + dx * t - x, ey = s.y0 + dy * t - y, d2 = ex * ex + ey * ey;
        if (d2 < best) best = d2, bestDx = ex, bestDy = ey;
    }
    return pieces.empty() ? best : std::hypot(bestDx, bestDy);
}

bool CircleFitsInside(const FlatOutline& loops, double radius) {
    if (loops.empty()) return false;
    double x0 = loops.front().x0, x1 = x0, y0 = loops.front().y0, y1 = y0;
    for (const FlatSegment& s : loops)
        for (const auto& [x, y] : {std::pair{s.x0, s.y0}, {s.x1, s.y1}})
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // The room at a point: its distance from the pieces, none outside.
    const auto room = [&](double x, double y) { return InsideLoops(loops, x, y) ? DistanceTo(loops, x, y) : -1.0; };
    // Rasters ever finer, then a climb from the roomiest points found on the
    // finest: the widest place lies on the loops' medial axis, where the
    // room is a local peak.
    struct Probe {
        double x, y, room;
    };
    std::vector<Probe> best;
    const double extent = std::max(x1 - x0, y1 - y0);
    const double finest = std::max(radius / 4, extent / 400);
    for (double step = extent / 4; ; step /= 2) {
        best.clear();
        for (double y = y0 + step / 2; y < y1; y += step)
            for (double x = x0 + step / 2; x < x1; x += step) {
                const double r = room(x, y);
                if (r >= radius) return true;
                if (r > 0) best.push_back({x, y, r});
            }
        if (step <= finest) {
            std::sort(best.begin(), best.end(), [](const Probe& a, const Probe& b) { return a.room > b.room; });
            if (best.size() > 8) best.resize(8);
            for (Probe p : best) {
                for (double h = step; h > 1e-4;) {
                    bool moved = false;
                    for (const auto& [dx, dy] : {std::pair{h, 0.0}, {-h, 0.0}, {0.0, h}, {0.0, -h}, {h, h}, {-h, -h}, {h, -h}, {-h, h}}) {
                        const double r = room(p.x + dx, p.y + dy);
                        if (r > p.room) p = {p.x + dx, p.y + dy, r}, moved = true;
                    }
                    if (p.room >= radius) return true;
                    if (!moved) h /= 2;
                }
            }
            return false;
        }
    }
}

std::optional<PartReach> PartReachBeyond(Machining& machining, NurbsConverter& curves, const FlatOutline& contours,
                                         bool toolInside, const std::vector<double>& levelsMm, double toleranceMm) {
    if (contours.empty() || levelsMm.empty()) return std::nullopt;
    const double step = std::max(0.1, 10 * toleranceMm);
    // A point of the section on the cut side stands beyond the contours by
    // its distance from the stretch of contour the part covers there: the
    // nearest contour may be the far rim of a ring it stands in. A point
    // within the tolerance of a contour stands on it (a wall the contour
    // follows), whichever side rounding puts it on; a stretch counts as
    // covered where it lies inside the section by more than the tolerance.
    const auto reachAt = [&](double level) {
        const FlatOutline section = PartSectionAt(machining, curves, level, step);
        FlatOutline covered;
        for (const FlatSegment& s : contours) {
            const double mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
            if (InsideLoops(section, mx, my) && DistanceTo(section, mx, my) > toleranceMm) covered.push_back(s);
        }
        double farthest = 0;
        for (const FlatSegment& s : section) {
            if (InsideLoops(contours, s.x0, s.y0) != toolInside) continue;
            const double nearest = DistanceTo(contours, s.x0, s.y0);
            if (!(nearest > toleranceMm)) continue;
            farthest = std::max(farthest, covered.empty() ? nearest : DistanceTo(covered, s.x0, s.y0));
        }
        return farthest;
    };
    std::size_t best = 0;
    std::vector<double> reaches;
    for (double level : levelsMm) {
        reaches.push_back(reachAt(level));
        if (reaches.back() > reaches[best]) best = reaches.size() - 1;
    }
    PartReach farthest{reaches[best], levelsMm[best]};
    // The part may reach farthest between two levels (a sphere's equator):
    // the height between the best level's neighbours is searched for it.
    const double lo = levelsMm[std::min(best + 1, levelsMm.size() - 1)], hi = levelsMm[best == 0 ? 0 : best - 1];
    double a = std::min(lo, hi), b = std::max(lo, hi);
    const double golden = (std::sqrt(5.0) - 1) / 2;
    double c = b - golden * (b - a), d = a + golden * (b - a);
    double rc = reachAt(c), rd = reachAt(d);
    for (int k = 0; k < 12 && b - a > 0.05; ++k) {
        if (rc > rd) {
            b = d, d = c, rd = rc;
            c = b - golden * (b - a), rc = reachAt(c);
        } else {
            a = c, c = d, rc = rd;
            d = a + golden * (b - a), rd = reachAt(d);
        }
    }
    // A level found between only counts where it reaches clearly farther.
    const double between = std::max(rc, rd);
    if (between > farthest.millimetres + 0.005) farthest = PartReach{between, rc > rd ? c : d};
    if (!(farthest.millimetres > toleranceMm)) return std::nullopt;
    return farthest;
}

std::optional<PartDepth> DeepestInPart(Machining& machining, NurbsConverter& curves, const ToolAtSpots& tool,
                                       double topMm, double toleranceMm) {
    if (tool.spots.empty() || !(tool.radius > 0)) return std::nullopt;
    double lowest = tool.spots.front().z;
    for (const SpacePoint& p : tool.spots) lowest = std::min(lowest, p.z);
    if (!(topMm > lowest + toleranceMm)) return std::nullopt;
    const double step = std::max(0.1, 10 * toleranceMm);
    const double corner = std::clamp(tool.cornerRadius, 0.0, tool.radius);
    // The tool's radius at a height above its tip, less the tolerance.
    const auto radiusAt = [&](double height) {
        const double h = std::min(height, corner);
        const double round = corner > 0 ? std::sqrt(std::max(0.0, corner * corner - (corner - h) * (corner - h))) : 0.0;
        return tool.radius - corner + round - toleranceMm;
    };
    const auto touches = [&](const FlatOutline& section, const SpacePoint& p, double level) {
        if (section.empty() || !(level > p.z + toleranceMm)) return false;
        return InsideLoops(section, p.x, p.y) || DistanceTo(section, p.x, p.y) < radiusAt(level - p.z);
    };
    PartDepth deepest;
    double nextLevel = topMm;
    const double spacing = std::max(step, (topMm - lowest) / 60);
    for (double level = lowest + toleranceMm + 1e-3; level < topMm; level += spacing) {
        const FlatOutline section = PartSectionAt(machining, curves, level, step);
        for (const SpacePoint& p : tool.spots)
            if (level - p.z > deepest.millimetres && touches(section, p, level))
                deepest = {level - p.z, p}, nextLevel = std::min(topMm, level + spacing);
    }
    if (!(deepest.millimetres > toleranceMm)) return std::nullopt;
    // Between the deepest level found and the next one up, halved down to a
    // hundredth of a millimetre.
    double lo = deepest.tip.z + deepest.millimetres, hi = nextLevel;
    while (hi - lo > 0.01) {
        const double mid = (lo + hi) / 2;
        (touches(PartSectionAt(machining, curves, mid, step), deepest.tip, mid) ? lo : hi) = mid;
    }
    deepest.millimetres = lo - deepest.tip.z;
    return deepest;
}

int MaterialSide(Machining& machining, NurbsConverter& curves, const FlatOutline& chain, double reach,
                 const std::vector<double>& levelsMm) {
    if (chain.empty() || !(reach > 0)) return 0;
    const double step = std::max(0.1, reach / 4);
    double left = 0, right = 0;
    for (double level : levelsMm) {
        const FlatOutline section = PartSectionAt(machining, curves, level, step);
        if (section.empty()) continue;
        for (const FlatSegment& s : chain) {
            const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, length = std::hypot(dx, dy);
            if (!(length > 0)) continue;
            const double nx = -dy / length, ny = dx / length;
            const double mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
            for (double share : {0.25, 0.5, 1.0}) {
                const double d = reach * share;
                if (InsideLoops(section, mx + nx * d, my + ny * d)) left += length;
                if (InsideLoops(section, mx - nx * d, my - ny * d)) right += length;
            }
        }
    }
    return left > right ? 1 : right > left ? -1 : 0;
}

}  // namespace Kavri::Cam::MW::Wireframe
