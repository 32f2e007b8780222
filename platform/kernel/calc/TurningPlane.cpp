#include "calc/TurningPlane.h"

#include <algorithm>
#include <cmath>

namespace kvmw::calc::turning {

using poly::P2;
using poly::Polyline;

std::vector<poly::Contour> PlaneContours(const mwCurvArray& curves, double tolerance) {
    std::vector<Polyline> pieces;
    for (const mwCurve& curve : curves.GetCurves()) {
        Polyline line;
        for (const Element& e : AnalyzeCurve(curve, tolerance)) {
            if (line.empty()) line.push_back(ToPlane(e.start));
            if (e.arc && e.radius > 0) {
                // Chords within the tolerance of the arc.
                const double half = std::acos(std::clamp(1.0 - tolerance / e.radius, -1.0, 1.0));
                const int n = std::max(1, static_cast<int>(std::ceil(std::abs(e.sweep) / std::max(2 * half, 1e-3))));
                for (int i = 1; i <= n; ++i) line.push_back(ToPlane(e.At(static_cast<double>(i) / n)));
            } else {
                line.push_back(ToPlane(e.end));
            }
        }
        if (line.size() >= 2) pieces.push_back(std::move(line));
    }
    // Chain pieces whose ends meet.
    std::vector<poly::Contour> out;
    std::vector<bool> used(pieces.size(), false);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        Polyline chain = pieces[i];
        for (bool grown = true; grown;) {
            grown = false;
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                if (used[j]) continue;
                const Polyline& q = pieces[j];
                if (poly::Dist(chain.back(), q.front()) <= tolerance) {
                    chain.insert(chain.end(), q.begin() + 1, q.end());
                } else if (poly::Dist(chain.back(), q.back()) <= tolerance) {
                    chain.insert(chain.end(), q.rbegin() + 1, q.rend());
                } else {
                    continue;
                }
                used[j] = grown = true;
            }
        }
        poly::Contour c;
        c.closed = chain.size() > 2 && poly::Dist(chain.front(), chain.back()) <= tolerance;
        if (c.closed) chain.pop_back();
        c.points = std::move(chain);
        out.push_back(std::move(c));
    }
    return out;
}

poly::Area PlaneArea(const mwCurvArray& curves, double tolerance) {
    std::vector<Polyline> loops;
    for (auto& c : PlaneContours(curves, tolerance))
        if (c.closed) loops.push_back(std::move(c.points));
    return loops.empty() ? poly::Area{} : poly::Nest(loops);
}

bool PassRangeInside(const poly::Area& area, double z, double x0, double x1, double& low, double& high) {
    const auto pieces = poly::ClipInside({Polyline{P2{x0, z}, P2{x1, z}}}, area);
    bool any = false;
    for (const Polyline& p : pieces)
        for (const P2& q : p) {
            low = any ? std::min(low, q.x) : q.x;
            high = any ? std::max(high, q.x) : q.x;
            any = true;
        }
    return any && high - low > 1e-9;
}

}  // namespace kvmw::calc::turning
