#include "calc/SmoothLinks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kvmw::calc {

using poly::P2;
using poly::Polyline;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The angle from 0 to 2 pi turned from heading u to heading v, `turn` +1
// anticlockwise, -1 clockwise.
double Sweep(P2 u, P2 v, double turn) {
    double a = turn * std::atan2(poly::Cross(u, v), poly::Dot(u, v));
    if (a < 0) a += kTwoPi;
    // A full turn for a heading kept is a rounding artefact.
    return a > kTwoPi - 1e-9 ? 0.0 : a;
}

// The points of an arc about c from p over `sweep` turning `turn`, after p.
void AddArc(Polyline& out, P2 c, P2 p, double sweep, double turn, double step) {
    const int n = static_cast<int>(std::ceil(sweep / step - 1e-9));
    const P2 r = p - c;
    for (int k = 1; k <= n; ++k) {
        const double t = turn * sweep * k / n;
        out.push_back(c + poly::Rotate(r, t));
    }
}

}  // namespace

std::vector<Polyline> ArcLineArcWays(P2 a, P2 from, P2 b, P2 to, double radius, double tolerance, LinkArcs arcs) {
    std::vector<std::pair<double, Polyline>> ways;
    if (!(radius > 0)) return {};
    // The angle of an arc step whose chord keeps within the tolerance.
    const double step = 2 * std::acos(std::clamp(1 - tolerance / radius, -1.0, 1.0));
    if (!(step > 1e-6)) return {};
    // The radius at each end: none where the way runs straight from or onto it.
    std::vector<std::pair<double, double>> radii;
    if (arcs == LinkArcs::BothEnds) radii = {{radius, radius}};
    else radii = {{radius, 0.0}, {0.0, radius}};
    for (const auto& [r1, r2] : radii)
        for (const double first : {1.0, -1.0})
            for (const double second : {1.0, -1.0}) {
                // A straight end turns neither way: once is enough.
                if ((r1 == 0 && first < 0) || (r2 == 0 && second < 0)) continue;
                // The circles the tool turns on at either end (to the left of
                // the heading when turning anticlockwise).
                const P2 c1 = a + poly::Left(from) * (first * r1);
                const P2 c2 = b + poly::Left(to) * (second * r2);
                const P2 v = c2 - c1;
                const double d = poly::Norm(v);
                // The straight line touches both circles, each on the side its
                // turn keeps it: its heading w has v . Left(w) = second r2 - first r1.
                const double across = second * r2 - first * r1;
                if (d < 1e-9 || std::abs(across) > d) continue;
                const double tilt = -std::asin(across / d);
                const P2 w = poly::Rotate(v * (1 / d), tilt);
                const P2 t1 = c1 - poly::Left(w) * (first * r1);
                const P2 t2 = c2 - poly::Left(w) * (second * r2);
                const double s1 = r1 > 0 ? Sweep(from, w, first) : 0.0, s2 = r2 > 0 ? Sweep(w, to, second) : 0.0;
                Polyline way;
                AddArc(way, c1, a, s1, first, step);
                if (poly::Dist(t1, t2) > 1e-9) way.push_back(t2);
                AddArc(way, c2, t2, s2, second, step);
                if (way.empty()) continue;
                way.back() = b;
                ways.push_back({r1 * s1 + r2 * s2 + poly::Dist(t1, t2), std::move(way)});
            }
    std::stable_sort(ways.begin(), ways.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Polyline> out;
    for (auto& w : ways) out.push_back(std::move(w.second));
    return out;
}

}  // namespace kvmw::calc
