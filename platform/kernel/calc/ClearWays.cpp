#include "calc/ClearWays.h"

#include "calc/Geom.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>

namespace kvmw::calc {

using poly::P2;
using poly::Polyline;

namespace {
constexpr std::uint32_t kNoPredecessor = std::numeric_limits<std::uint32_t>::max();
}  // namespace

ClearWays::ClearWays(const MaterialGrid& cells, int solid, int allowed, double toolRadius)
    : cells_(cells), solid_(solid), allowed_(allowed), r_(toolRadius), h_(cells.Cell()) {
    // Coarse enough that a search stays cheap, fine enough for the gaps
    // between islands and walls a stepover or two wide.
    g_ = std::max(4 * h_, r_ / 4);
    const P2 lo = cells.Low(), hi = cells.High();
    x0_ = lo.x;
    y0_ = lo.y;
    nx_ = std::max(1L, static_cast<long>(std::ceil((hi.x - lo.x) / g_)));
    ny_ = std::max(1L, static_cast<long>(std::ceil((hi.y - lo.y) / g_)));
    const auto n = static_cast<std::size_t>(nx_) * ny_;
    state_.assign(n, kUnknown);
    stamp_.assign(n, 0);
    cost_.assign(n, kInf);
    from_.assign(n, kNoPredecessor);
}

bool ClearWays::Straight(P2 a, P2 b) const {
    // The raster keeps a cell whose centre lies outside the tool's disc: a
    // tool passing there grazes it by less than a cell.
    const int n = std::max(1, static_cast<int>(std::ceil(poly::Dist(a, b) / (4 * h_))));
    for (int t = 0; t <= n; ++t) {
        const P2 p = a + (b - a) * (static_cast<double>(t) / n);
        if ((t > 0 && t < n && !cells_.At(p, allowed_)) || !Clear(p, r_)) return false;
    }
    return true;
}

bool ClearWays::Free(long i, long k) {
    const std::size_t at = Index(i, k);
    std::uint8_t& s = state_[at];
    if (s == kFree) return true;
    if (s == kWall || (s == kBlocked && stamp_[at] == search_)) return false;
    const P2 c = Centre(i, k);
    const double e = g_ / 2;
    if (!cells_.At(c, allowed_) || !cells_.At(c + P2{-e, -e}, allowed_) || !cells_.At(c + P2{e, -e}, allowed_) ||
        !cells_.At(c + P2{e, e}, allowed_) || !cells_.At(c + P2{-e, e}, allowed_)) {
        s = kWall;
        return false;
    }
    // Anywhere in the cell lies within half its diagonal of the centre.
    s = Clear(c, r_ + e * std::numbers::sqrt2) ? kFree : kBlocked;
    stamp_[at] = search_;
    return s == kFree;
}

bool ClearWays::FreeLine(P2 a, P2 b, bool skipFirst, bool skipLast) {
    const double fx = (a.x - x0_) / g_, fy = (a.y - y0_) / g_, tx = (b.x - x0_) / g_, ty = (b.y - y0_) / g_;
    long i = static_cast<long>(std::floor(fx)), k = static_cast<long>(std::floor(fy));
    const long ie = static_cast<long>(std::floor(tx)), ke = static_cast<long>(std::floor(ty));
    const long si = tx > fx ? 1 : -1, sk = ty > fy ? 1 : -1;
    const double dx = std::abs(tx - fx), dy = std::abs(ty - fy);
    // How far along the way (0 to 1) the next column and row boundaries lie.
    double nextX = dx > 0 ? (si > 0 ? i + 1 - fx : fx - i) / dx : kInf;
    double nextY = dy > 0 ? (sk > 0 ? k + 1 - fy : fy - k) / dy : kInf;
    const double stepX = dx > 0 ? 1 / dx : kInf, stepY = dy > 0 ? 1 / dy : kInf;
    // Every cell the way passes through, from a's to b's.
    for (long n = std::abs(ie - i) + std::abs(ke - k), left = n; left >= 0; --left) {
        const bool last = i == ie && k == ke;
        const bool skip = (skipFirst && left == n) || (skipLast && last);
        if (!skip && (i < 0 || k < 0 || i >= nx_ || k >= ny_ || !Free(i, k))) return false;
        if (last) return true;
        if (nextX < nextY) nextX += stepX, i += si;
        else nextY += stepY, k += sk;
    }
    return false;
}

std::optional<Polyline> ClearWays::Find(P2 a, P2 b, double limit) {
    ++search_;
    for (std::size_t t : touched_) cost_[t] = kInf, from_[t] = kNoPredecessor;
    touched_.clear();
    const auto cellOf = [&](P2 p) {
        return std::pair{static_cast<long>(std::floor((p.x - x0_) / g_)),
                         static_cast<long>(std::floor((p.y - y0_) / g_))};
    };
    // The cells near an end with a straight way between it and their centre.
    const auto near = [&](P2 p, auto&& use) {
        const auto [pi, pk] = cellOf(p);
        for (long k = std::max(0L, pk - 2); k <= std::min(ny_ - 1, pk + 2); ++k)
            for (long i = std::max(0L, pi - 2); i <= std::min(nx_ - 1, pi + 2); ++i)
                if (Free(i, k)) use(i, k);
    };
    std::vector<std::size_t> goals;
    near(b, [&](long i, long k) {
        if (Straight(Centre(i, k), b)) goals.push_back(Index(i, k));
    });
    if (goals.empty()) return std::nullopt;
    std::sort(goals.begin(), goals.end());

    using Open = std::pair<double, std::uint32_t>;  // cost so far plus the straight rest, cell
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    const auto centreOf = [&](std::size_t at) {
        return Centre(static_cast<long>(at % nx_), static_cast<long>(at / nx_));
    };
    const auto rest = [&](std::size_t at) { return poly::Dist(centreOf(at), b); };
    const auto reach = [&](std::size_t at, double cost, std::uint32_t via) {
        if (cost >= cost_[at]) return;
        if (cost_[at] == kInf) touched_.push_back(at);
        cost_[at] = cost;
        from_[at] = via;
        open.push({cost + rest(at), static_cast<std::uint32_t>(at)});
    };
    near(a, [&](long i, long k) {
        const P2 c = Centre(i, k);
        if (Straight(a, c)) reach(Index(i, k), poly::Dist(a, c), kNoPredecessor);
    });
    std::optional<std::size_t> goal;
    while (!open.empty()) {
        const auto [f, at] = open.top();
        open.pop();
        if (f > limit) break;
        if (f > cost_[at] + rest(at) + 1e-9) continue;  // reached more cheaply since
        if (std::binary_search(goals.begin(), goals.end(), at)) {
            goal = at;
            break;
        }
        const long i = static_cast<long>(at % nx_), k = static_cast<long>(at / nx_);
        for (long dk = -1; dk <= 1; ++dk)
            for (long di = -1; di <= 1; ++di) {
                const long ni = i + di, nk = k + dk;
                if ((di == 0 && dk == 0) || ni < 0 || nk < 0 || ni >= nx_ || nk >= ny_ || !Free(ni, nk)) continue;
                // A diagonal step passes the corner the two side cells share.
                if (di != 0 && dk != 0 && (!Free(ni, k) || !Free(i, nk))) continue;
                reach(Index(ni, nk), cost_[at] + g_ * ((di != 0 && dk != 0) ? std::numbers::sqrt2 : 1.0), at);
            }
    }
    if (!goal) return std::nullopt;
    Polyline way = {b};
    for (std::uint32_t at = static_cast<std::uint32_t>(*goal); at != kNoPredecessor; at = from_[at])
        way.push_back(centreOf(at));
    way.push_back(a);
    std::reverse(way.begin(), way.end());
    return Pull(way);
}

Polyline ClearWays::Pull(const Polyline& way) {
    // way: a, the cells' centres, b; each step between neighbours is clear.
    Polyline out;
    const std::size_t n = way.size();
    for (std::size_t i = 0; i + 1 < n;) {
        std::size_t j = i + 1;
        while (j + 1 < n && FreeLine(way[i], way[j + 1], i == 0, j + 1 == n - 1)) ++j;
        // The raster of cells does not answer for the ends' own cells.
        if (i == 0 || j == n - 1)
            while (j > i + 1 && !Straight(way[i], way[j])) j = i + 1 + (j - i - 1) / 2;
        out.push_back(way[j]);
        i = j;
    }
    return out;
}

}  // namespace kvmw::calc
