#include "calc/TrochoidLoops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvmw::calc {

using poly::P2;

poly::Polyline TrochoidLoop(P2 a, P2 b, P2 heading, double ra, double rb, double turn, double step) {
    const double widest = std::max(ra, rb);
    const int n = std::max(8, static_cast<int>(std::ceil(2 * std::numbers::pi * widest / step)));
    poly::Polyline out;
    out.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        const double f = static_cast<double>(k) / n;
        const P2 middle = a + (b - a) * f;
        out.push_back(middle + poly::Rotate(heading, turn * 2 * std::numbers::pi * f) * (ra + (rb - ra) * f));
    }
    return out;
}

Chord ChordAcross(const MaterialGrid& grid, int layer, P2 p, P2 n, double step, double most) {
    Chord c;
    if (!grid.At(p, layer)) return c;
    const auto reach = [&](P2 dir) {
        double d = 0;
        while (d + step <= most && grid.At(p + dir * (d + step), layer)) d += step;
        return d;
    };
    c.back = reach(n * -1.0);
    c.on = reach(n);
    return c;
}

}  // namespace kvmw::calc
