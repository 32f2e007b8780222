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

// Whether the arc over pts[first..last] keeps its points clear: at the
// angle of each point and halfway between neighbours.
bool ArcClear(const FittedArc& c, const std::vector<Point>& pts, const ArcPointClear& clear) {
    const Circle circle{c.center, c.axis, c.radius, c.sweep};
    double last = 0;
    for (std::size_t k = c.first + 1; k <= c.last; ++k) {
        const double a = k == c.last ? c.sweep : AngleOf(circle, pts[c.first], pts[k]);
        if (!clear(OnCircle(circle, pts[c.first], (last + a) / 2)) || !clear(OnCircle(circle, pts[c.first], a)))
            return false;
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
    const auto joins = [&](std::size_t first, std::size_t k) { return Joinable(*moves[first], *moves[k]); };
    const auto accept = [&](const FittedArc& arc) { return !clear || ArcClear(arc, pts, *clear); };
    std::vector<cadcam::mwTPSectionFitPtr> fits;
    cadcam::mwTPSectionMovesFit* lines = nullptr;
    std::size_t i = 0;
    for (const FittedArc& arc : FitArcRuns(pts, tol, joins, accept)) {
        for (; i < arc.first; ++i) {
            if (!lines) {
                lines = new cadcam::mwTPSectionMovesFit();
                fits.emplace_back(lines);
            }
            lines->AddMove(moves[i]);
        }
        auto* fit = new cadcam::mwTPSectionHelixFit();
        fit->SetHelix(cadcam::mwHelix(arc.center, arc.axis, arc.radius, arc.sweep, 0.0));
        for (; i < arc.last; ++i) fit->AddMove(moves[i]);
        fits.emplace_back(fit);
        lines = nullptr;
    }
    for (; i < moves.size(); ++i) {
        if (!lines) {
            lines = new cadcam::mwTPSectionMovesFit();
            fits.emplace_back(lines);
        }
        lines->AddMove(moves[i]);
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

std::vector<FittedArc> FitArcRuns(const std::vector<Point>& pts, double tolerance,
                                  const std::function<bool(std::size_t, std::size_t)>& joins,
                                  const std::function<bool(const FittedArc&)>& accept) {
    std::vector<FittedArc> arcs;
    if (!(tolerance > 0) || !std::isfinite(tolerance) || pts.size() < 4) return arcs;
    const auto fitted = [&](std::size_t i, std::size_t j) -> std::optional<FittedArc> {
        const auto circle = ArcThrough(pts, i, j, tolerance);
        if (!circle) return std::nullopt;
        return FittedArc{i, j, circle->center, circle->axis, circle->radius, circle->sweep};
    };
    const std::size_t n = pts.size() - 1;
    std::size_t i = 0;
    while (i < n) {
        std::optional<FittedArc> best;
        for (std::size_t j = i + 3; j <= n && j - i <= kLongestRun; ++j) {
            if (joins && !joins(i, j - 1)) break;
            auto arc = fitted(i, j);
            if (!arc) break;
            best = arc;
        }
        // Refused: the longest shorter run that is taken, halving the run.
        while (best && accept && !accept(*best)) {
            const std::size_t shorter = i + (best->last - i) / 2;
            best = shorter >= i + 3 ? fitted(i, shorter) : std::nullopt;
        }
        if (!best) {
            ++i;
            continue;
        }
        i = best->last;
        arcs.push_back(*best);
    }
    return arcs;
}

void FitArcs(cadcam::mwToolPath& path, double tolerance) { Fit(path, tolerance, nullptr); }

void FitArcs(cadcam::mwToolPath& path, double tolerance, const TipFloor& floor, double slack) {
    const ArcPointClear aboveFloor = [&](const Point& p) { return p.z() >= floor(p.x(), p.y()) - slack; };
    Fit(path, tolerance, &aboveFloor);
}

void FitArcs(cadcam::mwToolPath& path, double tolerance, const ArcPointClear& clear) { Fit(path, tolerance, &clear); }

void ArcsToChords(cadcam::mwToolPath& path, double tolerance) {
    const double tol = std::isfinite(tolerance) ? std::max(tolerance, 1e-4) : 0.01;
    for (const auto& section : path.GetAllSections())
        for (auto& fit : section->GetFits()) {
            const auto* arc = dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get());
            if (!arc || !arc->GetHelix() || arc->GetMoves().empty()) continue;
            // The fit's moves lie on its arc, evenly: every k-th of them keeps
            // the chords within the tolerance.
            const auto& moves = arc->GetMoves();
            const double radius = arc->GetHelix()->GetRadius();
            const double step = std::abs(arc->GetHelix()->GetArcSweep()) / static_cast<double>(moves.size());
            const double chord = radius > tol ? 2 * std::acos(1 - tol / radius) : std::numbers::pi;
            const std::size_t k = step > 1e-12 ? std::max<std::size_t>(1, static_cast<std::size_t>(chord / step)) : 1;
            auto* lines = new cadcam::mwTPSectionMovesFit();
            for (std::size_t i = k - 1; i + 1 < moves.size(); i += k) lines->AddMove(moves[i]);
            lines->AddMove(moves.back());
            fit = cadcam::mwTPSectionFitPtr(lines);
        }
}

}  // namespace kvmw::calc
