#include "kavri/kernel/mwCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

using cadcam::mwControlPoint;
using cadcam::mwTPoint3d;

namespace {

struct H {  // homogeneous point
    double x, y, z, w;
};
H ToH(const mwControlPoint& p) { return {p.x * p.w, p.y * p.w, p.z * p.w, p.w}; }
mwControlPoint FromH(const H& h) { return {h.x / h.w, h.y / h.w, h.z / h.w, h.w}; }
H Lerp(const H& a, const H& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// Why a curve is invalid, or empty when it is valid.
std::string Check(const std::vector<mwControlPoint>& pts, short p, const std::vector<double>& U) {
    if (pts.empty() && U.empty() && p == 0) return {};
    if (p < 1) return "degree " + std::to_string(p) + " is below 1";
    if (pts.size() < static_cast<size_t>(p) + 1)
        return std::to_string(pts.size()) + " control points are too few for degree " + std::to_string(p);
    if (U.size() != pts.size() + p + 1)
        return "knot count " + std::to_string(U.size()) + " does not match " + std::to_string(pts.size()) +
               " control points of degree " + std::to_string(p);
    for (size_t i = 0; i < U.size(); ++i) {
        if (!std::isfinite(U[i])) return "knot " + std::to_string(i) + " is not finite";
        if (i && U[i] < U[i - 1]) return "knots decrease at " + std::to_string(i);
    }
    if (!(U[pts.size()] > U[p])) return "the curve's parameter interval is empty";
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& c = pts[i];
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(c.w))
            return "control point " + std::to_string(i) + " is not finite";
        if (!(c.w > 0)) return "control point " + std::to_string(i) + " has a weight that is not positive";
    }
    return {};
}

}  // namespace

mwCurve::mwCurve(const std::vector<mwControlPoint>& points, short degree, const std::vector<double>& knots)
    : points_(points), degree_(degree), knots_(knots) {
    Validate();
}

mwCurve::mwCurve(const std::vector<cadcam::mwUVControlPoint>& points, short degree, const std::vector<double>& knots)
    : degree_(degree), knots_(knots) {
    for (const auto& p : points) points_.emplace_back(p.u, p.v, 0.0, p.w);
    Validate();
}

void mwCurve::Validate() const {
    std::string why = Check(points_, degree_, knots_);
    if (!why.empty()) throw misc::mwException(misc::mwErrorCodes::InvalidInput, ("Invalid curve: " + why).c_str());
}

double mwCurve::GetStartParameter() const { return points_.empty() ? 0.0 : knots_[degree_]; }
double mwCurve::GetEndParameter() const { return points_.empty() ? 0.0 : knots_[points_.size()]; }

mwTPoint3d<double> mwCurve::EvaluatePoint(double t) const {
    if (points_.empty()) misc::detail::ThrowNullPointerException("control points of an empty curve");
    const int p = degree_;
    const int n = static_cast<int>(points_.size());
    double a = knots_[p], b = knots_[n];
    t = std::clamp(t, a, b);
    // Span k with U[k] <= t < U[k+1], k in [p, n-1]; at the end the last non-empty span.
    int k = p;
    if (t >= b) {
        k = n - 1;
        while (k > p && knots_[k] >= b) --k;
    } else {
        k = static_cast<int>(std::upper_bound(knots_.begin() + p, knots_.begin() + n + 1, t) - knots_.begin()) - 1;
        k = std::clamp(k, p, n - 1);
    }
    std::vector<H> d(p + 1);
    for (int j = 0; j <= p; ++j) d[j] = ToH(points_[k - p + j]);
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            int i = k - p + j;
            double den = knots_[i + p - r + 1] - knots_[i];
            double alpha = den > 0 ? (t - knots_[i]) / den : 0.0;
            d[j] = Lerp(d[j - 1], d[j], alpha);
        }
    }
    mwControlPoint c = FromH(d[p]);
    return {c.x, c.y, c.z};
}

void mwCurve::Reverse() {
    if (points_.empty()) return;
    std::reverse(points_.begin(), points_.end());
    double sum = knots_.front() + knots_.back();
    std::vector<double> r(knots_.size());
    for (size_t i = 0; i < knots_.size(); ++i) r[i] = sum - knots_[knots_.size() - 1 - i];
    knots_ = std::move(r);
}

void mwCurve::InsertKnot(double t) {
    if (points_.empty()) return;
    const int p = degree_;
    const int n = static_cast<int>(points_.size());
    if (t < knots_[p] || t > knots_[n]) return;
    int k = static_cast<int>(std::upper_bound(knots_.begin(), knots_.end(), t) - knots_.begin()) - 1;
    k = std::min(k, n - 1);
    std::vector<mwControlPoint> q;
    q.reserve(n + 1);
    for (int i = 0; i <= k - p; ++i) q.push_back(points_[i]);
    for (int i = std::max(k - p + 1, 1); i <= k; ++i) {
        double den = knots_[i + p] - knots_[i];
        double alpha = den > 0 ? (t - knots_[i]) / den : 0.0;
        q.push_back(FromH(Lerp(ToH(points_[i - 1]), ToH(points_[i]), alpha)));
    }
    for (int i = k; i < n; ++i) q.push_back(points_[i]);
    knots_.insert(knots_.begin() + k + 1, t);
    points_ = std::move(q);
}

std::vector<std::vector<mwControlPoint>> mwCurve::ToBezierPieces() const {
    std::vector<std::vector<mwControlPoint>> pieces;
    if (points_.empty()) return pieces;
    mwCurve c = *this;
    const int p = degree_;
    double a = c.GetStartParameter(), b = c.GetEndParameter();
    std::vector<double> distinct;
    for (double u : knots_)
        if (u >= a && u <= b && (distinct.empty() || u > distinct.back())) distinct.push_back(u);
    for (double u : distinct) {
        int s = static_cast<int>(std::count(c.knots_.begin(), c.knots_.end(), u));
        for (int i = s; i < p; ++i) c.InsertKnot(u);
    }
    const int n = static_cast<int>(c.points_.size());
    for (int k = p; k < n; ++k) {
        if (c.knots_[k] < c.knots_[k + 1] && c.knots_[k] >= a && c.knots_[k + 1] <= b)
            pieces.emplace_back(c.points_.begin() + (k - p), c.points_.begin() + k + 1);
    }
    return pieces;
}

namespace {
// Builds a clamped curve from Bezier pieces of one degree that join end to start;
// breakpoints has pieces + 1 increasing values.
void FromPieces(const std::vector<std::vector<mwControlPoint>>& pieces, const std::vector<double>& breaks, int p,
                std::vector<mwControlPoint>& pts, std::vector<double>& knots) {
    pts.clear();
    knots.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        auto piece = pieces[i];
        if (i) {
            // Scale the weights so the shared point carries the same weight.
            double s = pts.back().w / piece.front().w;
            for (auto& c : piece) c.w *= s;
        }
        pts.insert(pts.end(), piece.begin() + (i ? 1 : 0), piece.end());
    }
    for (int j = 0; j <= p; ++j) knots.push_back(breaks.front());
    for (size_t i = 1; i + 1 < breaks.size(); ++i)
        for (int j = 0; j < p; ++j) knots.push_back(breaks[i]);
    for (int j = 0; j <= p; ++j) knots.push_back(breaks.back());
}

std::vector<double> Breakpoints(const std::vector<double>& U, int p, size_t n) {
    std::vector<double> b;
    for (size_t i = p; i <= n; ++i)
        if (b.empty() || U[i] > b.back()) b.push_back(U[i]);
    return b;
}
}  // namespace

bool mwCurve::IsClamped() const {
    if (points_.empty()) return true;
    const int p = degree_;
    for (int i = 0; i <= p; ++i)
        if (knots_[i] != knots_[0] || knots_[knots_.size() - 1 - i] != knots_.back()) return false;
    return true;
}

void mwCurve::Clamp() {
    if (IsClamped()) return;
    auto pieces = ToBezierPieces();
    auto breaks = Breakpoints(knots_, degree_, points_.size());
    FromPieces(pieces, breaks, degree_, points_, knots_);
}

void mwCurve::ElevateDegree() {
    if (points_.empty()) return;
    const int p = degree_;
    auto pieces = ToBezierPieces();
    auto breaks = Breakpoints(knots_, p, points_.size());
    for (auto& piece : pieces) {
        std::vector<mwControlPoint> q(p + 2);
        q[0] = piece[0];
        q[p + 1] = piece[p];
        for (int i = 1; i <= p; ++i) {
            double a = static_cast<double>(i) / (p + 1);
            q[i] = FromH(Lerp(ToH(piece[i]), ToH(piece[i - 1]), a));
        }
        piece = std::move(q);
    }
    degree_ = static_cast<short>(p + 1);
    FromPieces(pieces, breaks, degree_, points_, knots_);
}

mwCurve mwCurve::operator+(const mwCurve& other) const {
    if (points_.empty()) return other;
    if (other.points_.empty()) return *this;
    mwCurve a = *this, b = other;
    a.Clamp();
    b.Clamp();
    while (a.degree_ < b.degree_) a.ElevateDegree();
    while (b.degree_ < a.degree_) b.ElevateDegree();
    const int p = a.degree_;
    auto join = [p](mwCurve& x, const mwCurve& yIn) {
        mwCurve y = yIn;
        double s = x.points_.back().w / y.points_.front().w;
        for (auto& c : y.points_) c.w *= s;
        double shift = x.knots_.back() - y.knots_.front();
        x.knots_.pop_back();
        for (size_t i = p + 1; i < y.knots_.size(); ++i) x.knots_.push_back(y.knots_[i] + shift);
        x.points_.insert(x.points_.end(), y.points_.begin() + 1, y.points_.end());
    };
    mwTPoint3d<double> ae = a.GetEndPoint(), bs = b.GetStartPoint();
    if ((ae - bs).Length() > 1e-9) {
        std::vector<mwControlPoint> bridge;
        for (int i = 0; i <= p; ++i) {
            mwTPoint3d<double> q = ae + (bs - ae) * (static_cast<double>(i) / p);
            bridge.emplace_back(q.x(), q.y(), q.z(), 1.0);
        }
        std::vector<double> knots;
        for (int i = 0; i <= p; ++i) knots.push_back(0.0);
        for (int i = 0; i <= p; ++i) knots.push_back(1.0);
        mwCurve br(bridge, static_cast<short>(p), knots);
        join(a, br);
    } else {
        // The shared point is taken from the first curve exactly.
        auto c = b.points_.front();
        auto last = a.points_.back();
        b.points_.front() = {last.x, last.y, last.z, c.w};
    }
    join(a, b);
    return a;
}

void mwCurve::Fields(kvmw::mwFieldVisitor& v) {
    std::vector<double> flat;
    if (!v.Reading()) {
        flat.reserve(points_.size() * 4);
        for (const auto& c : points_) flat.insert(flat.end(), {c.x, c.y, c.z, c.w});
    }
    std::int16_t degree = degree_;
    kvmw::VisitField(v, "Degree", degree);
    kvmw::VisitField(v, "ControlPoints", flat);
    kvmw::VisitField(v, "Knots", knots_);
    if (v.Reading()) {
        if (flat.size() % 4) v.Fail("curve control points are not groups of x, y, z, w");
        degree_ = degree;
        points_.clear();
        for (size_t i = 0; i + 3 < flat.size(); i += 4) points_.emplace_back(flat[i], flat[i + 1], flat[i + 2], flat[i + 3]);
        std::string why = Check(points_, degree_, knots_);
        if (!why.empty()) v.Fail("invalid curve: " + why);
    }
}

const mwCurve& mwCurvArray::GetCurve(std::size_t i) const {
    if (i >= curves_.size())
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                L"mwCurvArray::GetCurve: index " + std::to_wstring(i) + L" is out of range (size " +
                                    std::to_wstring(curves_.size()) + L")");
    return curves_[i];
}

void mwCurvArray::SetCurve(std::size_t i, const mwCurve& c) {
    if (i >= curves_.size())
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                L"mwCurvArray::SetCurve: index " + std::to_wstring(i) + L" is out of range (size " +
                                    std::to_wstring(curves_.size()) + L")");
    curves_[i] = c;
}

mwCurve mwGeos2Nurbs::Convert(const geoDef::mwTSegment<double>& s) {
    return mwCurve({{s.start.x(), s.start.y(), s.start.z(), 1.0}, {s.end.x(), s.end.y(), s.end.z(), 1.0}}, 1,
                   {0.0, 0.0, 1.0, 1.0});
}

mwCurve mwGeos2Nurbs::Convert(const geoDef::mwTArcCircle<double>& arc) {
    mwTPoint3d<double> n = arc.normal;
    if (n.Length() < 1e-12) throw misc::mwException(misc::mwErrorCodes::InvalidInput, "Invalid arc: zero normal");
    n = n.Normalized();
    mwTPoint3d<double> su = arc.start - arc.center;
    su = su - n * su.Dot(n);
    double r = arc.radius;
    if (!(r > 1e-12) || su.Length() < 1e-12)
        throw misc::mwException(misc::mwErrorCodes::InvalidInput, "Invalid arc: zero radius");
    mwTPoint3d<double> u = su.Normalized();
    mwTPoint3d<double> v = n.Cross(u);
    mwTPoint3d<double> e = arc.end - arc.center;
    double theta = std::atan2(e.Dot(v), e.Dot(u));
    const double twoPi = 2.0 * std::numbers::pi;
    double sweep;
    if (arc.direction == 1) {
        sweep = theta;
        if (sweep <= 1e-12) sweep += twoPi;
    } else {
        sweep = theta;
        if (sweep >= -1e-12) sweep -= twoPi;
        v = v * -1.0;
        sweep = -sweep;
    }
    int k = std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 2) - 1e-9)));
    double d = sweep / k;
    std::vector<mwControlPoint> pts;
    std::vector<double> knots{0, 0, 0};
    auto at = [&](double a, double scale) { return arc.center + (u * std::cos(a) + v * std::sin(a)) * (r * scale); };
    mwTPoint3d<double> p0 = at(0, 1);
    pts.emplace_back(p0.x(), p0.y(), p0.z(), 1.0);
    for (int j = 0; j < k; ++j) {
        double a0 = j * d;
        mwTPoint3d<double> m = at(a0 + d / 2, 1.0 / std::cos(d / 2));
        mwTPoint3d<double> p2 = at(a0 + d, 1.0);
        pts.emplace_back(m.x(), m.y(), m.z(), std::cos(d / 2));
        pts.emplace_back(p2.x(), p2.y(), p2.z(), 1.0);
        if (j + 1 < k) {
            knots.push_back(j + 1);
            knots.push_back(j + 1);
        }
    }
    knots.insert(knots.end(), {double(k), double(k), double(k)});
    return mwCurve(pts, 2, knots);
}
