#include "calc/SpiralPasses.h"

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
                                 double linkLimit) {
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
        if (run.size() >= 2) cuts.push_back(std::move(run));
        run.clear();
        last.clear();
    };

    for (const auto& ring : rings) {
        std::vector<Polyline> left;
        for (const Polyline& l : ring)
            if (l.size() >= 3) left.push_back(l);
        const bool single = left.size() == 1;
        while (!left.empty()) {
            if (run.empty()) {
                lapOf(left.front(), single, false);
                left.erase(left.begin());
                continue;
            }
            const P2 at = run.back();
            std::size_t best = 0;
            double bestD = std::numeric_limits<double>::infinity();
            poly::LoopPoint bestAt;
            for (std::size_t i = 0; i < left.size(); ++i) {
                const poly::LoopPoint q = poly::NearestOnLoop(left[i], at);
                if (const double d = poly::Dist(q.point, at); d < bestD) bestD = d, best = i, bestAt = q;
            }
            const Polyline next = poly::StartLoopAt(left[best], bestAt);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
            // Two single loops in a row, near each other: widen from the one to
            // the other in place of the last lap (the first lap of a cut stays,
            // so that the ring it starts from is cut all round).
            if (lastSingle && single && bestD <= linkLimit && poly::SegmentInside(centre, at, next.front())) {
                // The run ends on the last loop's start, which `next` starts nearest to.
                const Polyline lap = Widening(last, next, centre);
                if (!lap.empty()) {
                    // A lap reached by widening ends where the next widening starts.
                    if (lastWidened) run.resize(lastLapAt);
                    for (std::size_t i = 1; i < lap.size(); ++i) run.push_back(lap[i]);
                    lapOf(next, true, true);
                    continue;
                }
            }
            // Elsewhere the next loop is a cut of its own, reached as the
            // offsets reach theirs.
            flush();
            lapOf(next, single, false);
        }
    }
    flush();
    return cuts;
}

}  // namespace kvmw::calc
