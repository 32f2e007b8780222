#include "calc/ArcFitting.h"

#include "calc/Geom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace kvmw::calc {
namespace {

// Longer runs are split: the fit is tried from each start point again.
constexpr std::size_t kLongestRun = 2000;
// Circles larger than this are as good as straight.
constexpr double kLargestRadius = 5000;

struct Circle {
    Point center, axis;
    double radius = 0, sweep = 0;
};

// The circle through a, b and c, turning from a over b to c about its axis.
std::optional<Circle> Through(const Point& a, const Point& b, const Point& c) {
    const Point u = a - c, v = b - c;
    const Point w = u.Cross(v);
    const double w2 = w.Dot(w);
    if (w2 < 1e-18) return std::nullopt;
    const Point center = c + (v * u.Dot(u) - u * v.Dot(v)).Cross(w) * (1.0 / (2 * w2));
    Circle circle;
    circle.center = center;
    circle.radius = (a - center).Length();
    // a -> b -> c counter-clockwise about (b - a) x (c - a).
    circle.axis = (b - a).Cross(c - a).Normalized();
    if (!std::isfinite(circle.radius) || circle.radius > kLargestRadius) return std::nullopt;
    return circle;
}

// The angle of p about the circle's axis from the start direction, in [0, 2pi).
double AngleOf(const Circle& c, const Point& start, const Point& p) {
    const Point x = (start - c.center).Normalized();
    const Point y = c.axis.Cross(x);
    const Point d = p - c.center;
    double a = std::atan2(d.Dot(y), d.Dot(x));
    if (a < 0) a += kTwoPi;
    return a;
}

// The arc through pts[i..j] when it stays within the tolerance of their
// polyline: the points within half of it, and the arc within half of it of
// each chord.
std::optional<Circle> ArcThrough(const std::vector<Point>& pts, std::size_t i, std::size_t j, double tolerance) {
    const double tol = tolerance / 2;
    auto circle = Through(pts[i], pts[(i + j) / 2], pts[j]);
    if (!circle) return std::nullopt;
    double last = 0;
    for (std::size_t k = i + 1; k <= j; ++k) {
        const Point d = pts[k] - circle->center;
        if (std::abs(d.Dot(circle->axis)) > tol || std::abs(d.Length() - circle->radius) > tol) return std::nullopt;
        const double a = AngleOf(*circle, pts[i], pts[k]);
        const double step = a - last;
        // Forward, and each chord close to its piece of arc.
        if (step <= 1e-9 || circle->radius * (1 - std::cos(step / 2)) > tol) return std::nullopt;
        last = a;
    }
    circle->sweep = last;
    return circle;
}

// The point of the circle at `angle` from the start direction.
Point OnCircle(const Circle& c, const Point& start, double angle) {
    const Point x = (start - c.center).Normalized();
    const Point y = c.axis.Cross(x);
    return c.center + (x * std::cos(angle) + y * std::sin(angle)) * c.radius;
}

// Whether the arc from pts[i] over pts[i..j] keeps its points clear: at the
// angle of each point and halfway between neighbours.
bool ArcClear(const Circle& c, const std::vector<Point>& pts, std::size_t i, std::size_t j, const ArcPointClear& clear) {
    double last = 0;
    for (std::size_t k = i + 1; k <= j; ++k) {
        const double a = k == j ? c.sweep : AngleOf(c, pts[i], pts[k]);
        if (!clear(OnCircle(c, pts[i], (last + a) / 2)) || !clear(OnCircle(c, pts[i], a))) return false;
        last = a;
    }
    return true;
}

bool Joinable(const cadcam::mwCNCMove& a, const cadcam::mwCNCMove& b) {
    return !a.IsRapidMove() && !b.IsRapidMove() && std::abs(a.GetFeedRate() - b.GetFeedRate()) < 1e-9 &&
           a.HasExtraData() == b.HasExtraData();
}

// The fits of one group of moves, starting from `from`.
std::vector<cadcam::mwTPSectionFitPtr> Fitted(const Point& from, const std::vector<cadcam::mwCNCMovePtr>& moves,
                                              double tol, const ArcPointClear* clear) {
    std::vector<Point> pts{from};
    for (const auto& m : moves) pts.push_back(m->GetPosition());
    std::vector<cadcam::mwTPSectionFitPtr> fits;
    cadcam::mwTPSectionMovesFit* lines = nullptr;
    std::size_t i = 0;
    const std::size_t n = pts.size() - 1;
    while (i < n) {
        std::optional<Circle> best;
        std::size_t bestEnd = i;
        for (std::size_t j = i + 3; j <= n && j - i <= kLongestRun; ++j) {
            if (!Joinable(*moves[i], *moves[j - 1])) break;
            const auto arc = ArcThrough(pts, i, j, tol);
            if (!arc) break;
            best = arc, bestEnd = j;
        }
        // Where points must stay clear: the longest arc that keeps them so,
        // halving the run.
        while (best && clear && !ArcClear(*best, pts, i, bestEnd, *clear)) {
            const std::size_t shorter = i + (bestEnd - i) / 2;
            best = shorter >= i + 3 ? ArcThrough(pts, i, shorter, tol) : std::nullopt;
            bestEnd = shorter;
        }
        if (!best) {
            if (!lines) {
                lines = new cadcam::mwTPSectionMovesFit();
                fits.emplace_back(lines);
            }
            lines->AddMove(moves[i]);
            ++i;
            continue;
        }
        auto* fit = new cadcam::mwTPSectionHelixFit();
        fit->SetHelix(cadcam::mwHelix(best->center, best->axis, best->radius, best->sweep, 0.0));
        for (std::size_t k = i; k < bestEnd; ++k) fit->AddMove(moves[k]);
        fits.emplace_back(fit);
        lines = nullptr;
        i = bestEnd;
    }
    return fits;
}

}  // namespace

namespace {

void Fit(cadcam::mwToolPath& path, double tolerance, const ArcPointClear* clear) {
    if (!(tolerance > 0) || !std::isfinite(tolerance)) return;
    std::optional<Point> at;
    for (const auto& section : path.GetAllSections()) {
        const bool working = !dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
        std::vector<cadcam::mwTPSectionFitPtr> fits;
        for (const auto& fit : section->GetFits()) {
            const auto& moves = fit->GetMoves();
            if (moves.empty()) continue;
            if (working && at && dynamic_cast<const cadcam::mwTPSectionMovesFit*>(fit.get())) {
                for (auto& f : Fitted(*at, moves, tolerance, clear)) fits.push_back(f);
            } else {
                fits.push_back(fit);
            }
            at = moves.back()->GetPosition();
        }
        section->GetFits() = std::move(fits);
    }
}

}  // namespace

void FitArcs(cadcam::mwToolPath& path, double tolerance) { Fit(path, tolerance, nullptr); }

void FitArcs(cadcam::mwToolPath& path, double tolerance, const TipFloor& floor, double slack) {
    const ArcPointClear above = [&](const Point& p) { return p.z() >= floor(p.x(), p.y()) - slack; };
    Fit(path, tolerance, &above);
}

void FitArcs(cadcam::mwToolPath& path, double tolerance, const ArcPointClear& clear) { Fit(path, tolerance, &clear); }

}  // namespace kvmw::calc
