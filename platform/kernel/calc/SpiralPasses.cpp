#include "calc/SpiralPasses.h"
#include "calc/Motion2D.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace kvmw::calc {
namespace {

using poly::P2;
using poly::Polyline;

// A closed loop (first point not repeated) walked by the fraction of its length.
class LoopWalk {
public:
    explicit LoopWalk(const Polyline& loop) : pts_(loop) {
        pts_.push_back(loop.front());
        run_.push_back(0);
        for (std::size_t i = 1; i < pts_.size(); ++i) run_.push_back(run_.back() + poly::Dist(pts_[i - 1], pts_[i]));
    }
    double Length() const { return run_.back(); }
    // The fractions of the corners, 0 and 1 included.
    std::vector<double> Corners() const {
        std::vector<double> f;
        for (double r : run_) f.push_back(Length() > 0 ? r / Length() : 0.0);
        return f;
    }
    P2 At(double fraction) const {
        const double s = std::clamp(fraction, 0.0, 1.0) * Length();
        std::size_t i = std::upper_bound(run_.begin(), run_.end(), s) - run_.begin();
        i = std::clamp<std::size_t>(i, 1, pts_.size() - 1);
        const double len = run_[i] - run_[i - 1];
        const double t = len > 0 ? (s - run_[i - 1]) / len : 0.0;
        return pts_[i - 1] + (pts_[i] - pts_[i - 1]) * t;
    }

private:
    Polyline pts_;
    std::vector<double> run_;
};

// The lap from loop a (starting at its first point) to loop b, started at its
// point nearest a's start: at fraction t of the way round the tool lies the
// share t of the way from a's point to b's. It ends on b's start. Empty when
// the lap would leave the centre area.
Polyline Widening(const Polyline& a, const Polyline& b, const poly::Area& centre) {
    const LoopWalk wa(a), wb(b);
    if (wa.Length() <= 0 || wb.Length() <= 0) return {};
    std::vector<double> ts = wa.Corners();
    const std::vector<double> tb = wb.Corners();
    ts.insert(ts.end(), tb.begin(), tb.end());
    std::sort(ts.begin(), ts.end());
    Polyline lap;
    for (double t : ts) {
        const P2 p = wa.At(t) * (1 - t) + wb.At(t) * t;
        if (!lap.empty() && poly::Dist(lap.back(), p) <= 1e-7) continue;
        if (!lap.empty() && !poly::SegmentInside(centre, lap.back(), p)) return {};
        lap.push_back(p);
    }
    return lap;
}

}  // namespace

std::vector<Polyline> SpiralCuts(const std::vector<std::vector<Polyline>>& rings, const poly::Area& centre,
                                 double linkLimit, double closeBy) {
    std::vector<Polyline> cuts;
    Polyline run;
    // The loop whose full lap ends the run, where it starts in the run, and
    // whether the tool came onto it along a widening lap.
    Polyline last;
    std::size_t lastLapAt = 0;
    bool lastWidened = false;
    bool lastSingle = false;

    const auto lapOf = [&](const Polyline& loop, bool single, bool widened) {
        lastLapAt = run.size();
        for (P2 p : loop)
            if (run.empty() || poly::Dist(run.back(), p) > 1e-7) run.push_back(p);
        run.push_back(loop.front());
        last = loop;
        lastSingle = single;
        lastWidened = widened;
    };
    const auto flush = [&] {
        if (closeBy > 0 && !last.empty()) {
            const Polyline runOn = RunOnPastStart(last, closeBy);
            run.insert(run.end(), runOn.begin(), runOn.end());
        }
        if (run.size() >= 2) cuts.push_back(std::move(run));
        run.clear();
        last.clear();
    };

    // Every loop with its ring; a ring of one loop can widen into the next.
    struct Loop {
        Polyline points;
        std::size_t ring;
        bool single;
    };
    std::vector<Loop> left;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        std::size_t count = 0;
        for (const Polyline& l : rings[r]) count += l.size() >= 3;
        for (const Polyline& l : rings[r])
            if (l.size() >= 3) left.push_back({l, r, count == 1});
    }
    std::size_t lastRing = 0;
    while (!left.empty()) {
        // The next loop comes from the earliest ring with loops left, or the
        // ring after it: around an island the tool goes on outwards (or
        // inwards) before it crosses to the next island.
        std::size_t first = left.front().ring;
        for (const Loop& l : left) first = std::min(first, l.ring);
        if (run.empty()) {
            const auto it = std::find_if(left.begin(), left.end(), [&](const Loop& l) { return l.ring == first; });
            lapOf(it->points, it->single, false);
            lastRing = it->ring;
            left.erase(it);
            continue;
        }
        const P2 at = run.back();
        // The nearest loop a short straight way at the level reaches, else the
        // nearest of the earliest ring.
        std::optional<std::size_t> best;
        double bestD = std::numeric_limits<double>::infinity();
        poly::LoopPoint bestAt;
        bool reachable = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (left[i].ring > first + 1) continue;
            const poly::LoopPoint q = poly::NearestOnLoop(left[i].points, at);
            const double d = poly::Dist(q.point, at);
            const bool reaches = d <= linkLimit && poly::SegmentInside(centre, at, q.point);
            if (!reaches && (reachable || left[i].ring != first)) continue;
            if ((reaches && !reachable) || d < bestD) best = i, bestD = d, bestAt = q, reachable = reachable || reaches;
        }
        const Loop chosen = left[*best];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(*best));
        const Polyline next = poly::StartLoopAt(chosen.points, bestAt);
        // Two single loops of successive rings in a row: widen from the one
        // to the other in place of the last lap (the first lap of a cut stays,
        // so that the ring it starts from is cut all round).
        if (reachable && lastSingle && chosen.single && chosen.ring == lastRing + 1) {
            // The run ends on the last loop's start, which `next` starts nearest to.
            const Polyline lap = Widening(last, next, centre);
            if (!lap.empty()) {
                // A lap reached by widening ends where the next widening starts.
                if (lastWidened) run.resize(lastLapAt);
                for (std::size_t k = 1; k < lap.size(); ++k) run.push_back(lap[k]);
                lapOf(next, true, true);
                lastRing = chosen.ring;
                continue;
            }
        }
        // Elsewhere the next loop is a cut of its own, reached as the offsets
        // reach theirs.
        flush();
        lapOf(next, chosen.single, false);
        lastRing = chosen.ring;
    }
    flush();
    return cuts;
}

}  // namespace kvmw::calc
