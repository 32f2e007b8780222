#include "calc/DropCutter.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwToolBody.h"
#include "kavri/kernel/mwTools.h"

namespace kvmw::calc {
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();
constexpr double kEps = 1e-12;
// Far more than the rounding of a height of size v (at the rim of a ball
// of 4 mm, a micron off the axis moves the height by some 1e-7 mm at
// coordinates of 100 mm), far less than any tolerance: a bound must lie this
// much below the best height found to rule a part of the mesh out.
double Slack(double v) { return 1e-5 + 1e-9 * std::abs(v); }
// Steeper edges are bounded by nothing: their heights along the slope round badly.
constexpr double kSteepEdge = 100;

// The triangle the last drop of a thread rested on, and the cutter (by a
// number no other cutter gets) whose mesh holds it: single drops one after
// another mostly lie close together.
std::atomic<std::uint64_t> nextCutter{1};
struct LastRest {
    std::uint64_t cutter = 0;
    const MeshIndex::Triangle* triangle = nullptr;
};
thread_local LastRest lastRest;

// The part [t0, t1] of the segment a + t (b - a), t in [0, 1], within r of (x, y) in the plane.
bool ClipToDisc(const Point& a, const Point& b, double x, double y, double r, double& t0, double& t1) {
    const double ex = b.x() - a.x(), ey = b.y() - a.y();
    const double fx = a.x() - x, fy = a.y() - y;
    const double qa = ex * ex + ey * ey, qb = 2 * (fx * ex + fy * ey), qc = fx * fx + fy * fy - r * r;
    if (qa < kEps) return false;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return false;
    const double root = std::sqrt(disc);
    t0 = std::max(0.0, (-qb - root) / (2 * qa));
    t1 = std::min(1.0, (-qb + root) / (2 * qa));
    return t0 <= t1;
}

// The highest a concave function with these values at p0 < p1 < p2 < p3 can
// reach on [p0, p3]: beyond two samples it lies below the line through them.
// Infinity where the samples lie too close together to tell.
double ConcaveBound(double p0, double v0, double p1, double v1, double p2, double v2, double p3, double v3) {
    constexpr double kApart = 1e-9;
    if (!(p1 - p0 > kApart && p2 - p1 > kApart && p3 - p2 > kApart)) return std::numeric_limits<double>::infinity();
    const double s01 = (v1 - v0) / (p1 - p0), s12 = (v2 - v1) / (p2 - p1), s23 = (v3 - v2) / (p3 - p2);
    // Outside [p1, p2], the line through p1 and p2; inside, the lower of the
    // lines through p0, p1 and through p2, p3, highest where they cross.
    double top = std::max({v0, v1, v2, v3, v1 + s12 * (p0 - p1), v2 + s12 * (p3 - p2)});
    const double a2 = v1 + s01 * (p2 - p1), b1 = v2 + s23 * (p1 - p2);
    top = std::max({top, std::min(v1, b1), std::min(a2, v2)});
    if (s01 > s23) {
        const double cross = std::clamp((v2 - v1 + s01 * p1 - s23 * p2) / (s01 - s23), p1, p2);
        top = std::max(top, std::min(v1 + s01 * (cross - p1), v2 + s23 * (cross - p2)));
    }
    return top;
}

}  // namespace

CutterShape CutterShapeOf(const cadcam::mwTool* tool, const wchar_t* what) {
    const auto refuse = [what](const std::wstring& text, std::vector<misc::mwExceptionArgument> args = {}) {
        throw misc::mwException(misc::mwErrorCodes::InvalidInput, std::wstring(what) + text, std::move(args));
    };
    if (!tool) refuse(L" needs a milling tool; assign a flat, ball or bull-nose mill");
    const char* kind = tool->KernelTypeName();
    CutterShape s;
    s.radius = tool->GetDiameter() / 2;
    if (!(s.radius > 0) || !std::isfinite(s.radius))
        refuse(L": the tool's diameter is {0} mm; give a diameter above 0 mm", {tool->GetDiameter()});
    if (std::strcmp(kind, "mwEndMill") == 0) {
        s.corner = 0;
    } else if (std::strcmp(kind, "mwSphereMill") == 0) {
        s.corner = s.radius;
    } else if (std::strcmp(kind, "mwBullMill") == 0) {
        s.corner = tool->GetCornerRadius();
        if (!(s.corner >= 0) || s.corner > s.radius)
            refuse(L": the corner radius {0} mm does not fit the tool's radius; give 0 to {1} mm",
                   {tool->GetCornerRadius(), s.radius});
    } else {
        refuse(L" works with flat, ball and bull-nose mills; the tool is a {0}", {std::wstring(kind, kind + std::strlen(kind))});
    }
    return s;
}

double Drop::SlopeDeg() const {
    return std::acos(std::clamp(normal.z(), -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

DropCutter::DropCutter(const MeshIndex& mesh, CutterShape tool, double allowance)
    : mesh_(mesh), allowance_(allowance), id_(nextCutter++) {
    grown_.radius = std::max(tool.radius + allowance, 0.0);
    grown_.corner = std::clamp(tool.corner + allowance, 0.0, grown_.radius);
    ring_ = grown_.radius - grown_.corner;
    // The tool resting on a triangle's whole plane within its disc touches it
    // at the point facing the plane: at the plane's height at the axis plus
    // ring tan(slope) + corner (sec(slope) - 1). Planes steeper than this
    // bound nothing useful (and their heights far out round badly).
    constexpr double kSteepest = 0.01;  // the normal's upward part
    planes_.reserve(mesh.Size());
    for (const MeshIndex::Triangle& t : mesh.Triangles()) {
        const Point& n = t.normal;
        if (!(n.z() >= kSteepest)) {
            planes_.push_back({0, 0, 0, false});
            continue;
        }
        const double nxy = std::sqrt(n.x() * n.x() + n.y() * n.y());
        const double lift = ring_ * nxy / n.z() + grown_.corner * (1 / n.z() - 1);
        planes_.push_back({t.a.z() + (n.x() * t.a.x() + n.y() * t.a.y()) / n.z() + lift, -n.x() / n.z(), -n.y() / n.z(), true});
    }
}

inline double DropCutter::Profile(double d) const {
    if (d <= ring_) return 0;
    const double e = std::min(d - ring_, grown_.corner);
    return grown_.corner - std::sqrt(std::max(0.0, grown_.corner * grown_.corner - e * e));
}

// The grown tool is a ball of the corner radius moved anywhere within the
// ring: resting on the edge's line it lies no higher than such a ball moved
// up the slope by the ring and beside the line by as much (the ball in
// closed form: the circle where it meets the edge's vertical plane touching
// the line). Where no such ball reaches the line, the line passes the disc
// at most at its rim (where the tool's surface stands a corner radius up),
// and the bound allows its points the whole radius along the slope.
inline double DropCutter::EdgeBound(double za, double w0, double dperp2, double m, double k) const {
    const double c = grown_.corner;
    const double beside = std::max(0.0, std::sqrt(dperp2) - ring_);
    const double foot = za + m * w0 + std::abs(m) * ring_;
    if (beside >= c) return foot + std::abs(m) * c - c;
    // dperp2 rounds to some 1e-16 of w0^2: near the rim its root's error
    // grows to the root of that.
    const double rounding = 2e-8 * (std::abs(w0) + c + 1) * k;
    return foot + std::sqrt(c * c - beside * beside) * k - c + rounding;
}

double DropCutter::Rest(const MeshIndex::Triangle& t, double x, double y, double floor, Point& contact) const {
    const double R = grown_.radius, c = grown_.corner;
    double best = floor;
    const auto take = [&](double bottom, const Point& at) {
        if (bottom > best) best = bottom, contact = at;
    };
    // Corners. The tool's surface lies nowhere below its lowest point, so a
    // corner no higher than the best rests no higher either.
    for (const Point* v : {&t.a, &t.b, &t.c}) {
        if (v->z() <= best) continue;
        const double dx = v->x() - x, dy = v->y() - y, d2 = dx * dx + dy * dy;
        if (d2 <= R * R) take(v->z() - Profile(std::sqrt(d2)), *v);
    }
    // The face: the point of the tool facing the plane.
    const Point& n = t.normal;
    if (n.z() > 1e-9) {
        const double nxy = std::sqrt(n.x() * n.x() + n.y() * n.y());
        double px = x, py = y;
        if (nxy > 1e-12) {
            px += -ring_ * n.x() / nxy - c * n.x();
            py += -ring_ * n.y() / nxy - c * n.y();
        }
        // Inside the triangle's projection (barycentric, both orientations).
        const double d1 = (t.b.x() - t.a.x()) * (py - t.a.y()) - (t.b.y() - t.a.y()) * (px - t.a.x());
        const double d2 = (t.c.x() - t.b.x()) * (py - t.b.y()) - (t.c.y() - t.b.y()) * (px - t.b.x());
        const double d3 = (t.a.x() - t.c.x()) * (py - t.c.y()) - (t.a.y() - t.c.y()) * (px - t.c.x());
        const bool inside = (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
        if (inside) {
            const double pz = t.a.z() - (n.x() * (px - t.a.x()) + n.y() * (py - t.a.y())) / n.z();
            take(pz + c * (n.z() - 1), Point(px, py, pz));
        }
    }
    // Edges.
    const Point* corners[3] = {&t.a, &t.b, &t.c};
    for (int i = 0; i < 3; ++i) {
        const Point& a = *corners[i];
        const Point& b = *corners[(i + 1) % 3];
        const Point e = b - a;
        const double L = std::sqrt(e.x() * e.x() + e.y() * e.y());
        // In the vertical plane of the edge: where the axis lies along it
        // from a, how far it lies beside it, and the edge's slope.
        double w0 = 0, dperp2 = 0, m = 0, k = 1;
        if (c > 0 && L * L >= kEps) {
            w0 = ((x - a.x()) * e.x() + (y - a.y()) * e.y()) / L;
            dperp2 = std::max(0.0, (x - a.x()) * (x - a.x()) + (y - a.y()) * (y - a.y()) - w0 * w0);
            m = e.z() / L, k = std::sqrt(1 + m * m);
            if (std::abs(m) <= kSteepEdge && EdgeBound(a.z(), w0, dperp2, m, k) + Slack(best) <= best) continue;
        }
        double t0 = 0, t1 = 0;
        if (!ClipToDisc(a, b, x, y, R, t0, t1)) continue;
        const auto at = [&](double s) { return a + e * s; };
        const auto height = [&](double s) {
            const Point p = at(s);
            const double dx = p.x() - x, dy = p.y() - y;
            return p.z() - Profile(std::sqrt(dx * dx + dy * dy));
        };
        // The ends of the part under the disc; the interior maximum follows.
        const double end0 = height(t0), end1 = height(t1);
        take(end0, at(t0));
        take(end1, at(t1));
        if (c <= 0) continue;  // flat: the height is linear along the edge
        if (ring_ <= 1e-12) {
            // Ball: in the vertical plane of the edge, a circle of radius s
            // touching a line of slope m.
            const double s2 = c * c - dperp2;
            if (s2 <= 0) continue;
            const double w = w0 + std::sqrt(s2) * m / k;
            const double s = w / L;
            if (s > t0 && s < t1) take(height(s), at(s));
            continue;
        }
        // Torus: golden-section search of the concave height, given up where
        // the highest the height can reach between its samples lies no
        // higher than the best.
        const double g = (std::sqrt(5.0) - 1) / 2;
        double lo = t0, hi = t1, hlo = end0, hhi = end1;
        double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
        double h1 = height(m1), h2 = height(m2);
        bool below = false;
        for (int k = 0; k < 60 && (hi - lo) * std::max(L, 1.0) > 1e-10; ++k) {
            if (ConcaveBound(lo, hlo, m1, h1, m2, h2, hi, hhi) + Slack(best) <= best) {
                below = true;
                break;
            }
            if (h1 < h2) {
                hlo = h1, lo = m1, m1 = m2, h1 = h2, m2 = lo + g * (hi - lo), h2 = height(m2);
            } else {
                hhi = h2, hi = m2, m2 = m1, h2 = h1, m1 = hi - g * (hi - lo), h1 = height(m1);
            }
        }
        if (below) continue;
        const double s = (lo + hi) / 2;
        take(height(s), at(s));
    }
    return best;
}

Drop DropCutter::At(double x, double y) const {
    const MeshIndex::Triangle* near = lastRest.cutter == id_ ? lastRest.triangle : nullptr;
    const Drop out = Lowest(x, y, near);
    if (near) lastRest = {id_, near};
    return out;
}

Drop DropCutter::Lowest(double x, double y, const MeshIndex::Triangle*& near) const {
    // The tool rests on the mesh no lower than on the triangle it rested on
    // nearby, so the search may pass over whatever lies lower. The answer is
    // still the first triangle of the search to reach the highest rest: the
    // floor lies a little below the hint's rest, and a search that finds
    // nothing above it (the hint was not under the tool) is made again.
    double floor = kNone;
    if (near) {
        Point unused;
        const double bottom = Rest(*near, x, y, kNone, unused);
        if (bottom > kNone) floor = bottom - Slack(bottom);
    }
    Drop out = Search(x, y, floor, near);
    if (!near && floor > kNone) out = Search(x, y, kNone, near);
    return out;
}

Drop DropCutter::Search(double x, double y, double floor, const MeshIndex::Triangle*& touched) const {
    Drop out;
    out.location = Point(x, y, kNone);
    const double R = grown_.radius;
    double best = kNone;
    touched = nullptr;
    // A box holds a rest above the floor only where it comes within the
    // tool's disc and its top stands above the tool's surface at the box's
    // nearest point to the axis.
    const auto reach = [&](double x0, double y0, double x1, double y1, double top, double cut) {
        const double bx = std::max({x0 - x, 0.0, x - x1}), by = std::max({y0 - y, 0.0, y - y1});
        const double d2 = bx * bx + by * by;
        if (d2 > R * R) return false;
        const double bound = top - Profile(std::sqrt(d2));
        return bound + Slack(bound) > cut;
    };
    const MeshIndex::Triangle* first = mesh_.Triangles().data();
    mesh_.Query(x - R, y - R, x + R, y + R, floor, reach, [&](const MeshIndex::Triangle& t) {
        const double cut = std::max(best, floor);
        // No higher than on the triangle's whole plane.
        if (const Plane& p = planes_[&t - first]; p.usable) {
            const double bound = p.top + p.dx * x + p.dy * y;
            if (bound + Slack(bound) <= cut) return cut;
        }
        Point contact;
        const double bottom = Rest(t, x, y, cut, contact);
        if (bottom > cut) best = bottom, out.contact = contact, touched = &t;
        return std::max(best, floor);
    });
    if (!touched) return out;
    out.hit = true;
    out.location = Point(x, y, best + allowance_);
    // The normal: from the contact towards the middle of the tube (or the face's
    // own where the flat bottom or a flat tool's rim touches).
    const double d = std::hypot(out.contact.x() - x, out.contact.y() - y);
    if (grown_.corner > 1e-9 && d > ring_ + 1e-9) {
        const double f = ring_ / d;
        const Point tube(x + (out.contact.x() - x) * f, y + (out.contact.y() - y) * f, best + grown_.corner);
        const Point n = tube - out.contact;
        const double len = n.Length();
        out.normal = len > 1e-12 ? n * (1.0 / len) : touched->normal;
    } else {
        out.normal = touched->normal.Length() > 0.5 ? touched->normal : Point(0, 0, 1);
    }
    return out;
}

std::vector<Drop> DropCutter::At(const std::vector<poly::P2>& points) const {
    std::vector<const MeshIndex::Triangle*> touched;
    return At(points, touched);
}

std::vector<Drop> DropCutter::At(const std::vector<poly::P2>& points, std::vector<const MeshIndex::Triangle*>& touched) const {
    std::vector<Drop> out(points.size());
    touched.assign(points.size(), nullptr);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, points.size(), 64), [&](const tbb::blocked_range<std::size_t>& r) {
        const MeshIndex::Triangle* near = nullptr;
        for (std::size_t i = r.begin(); i != r.end(); ++i) {
            out[i] = Lowest(points[i].x, points[i].y, near);
            touched[i] = near;
        }
    });
    return out;
}

std::vector<Drop> DropCutter::Along(const poly::Polyline& line, bool closed, double step, double tolerance, int depth) const {
    std::vector<poly::P2> samples;
    const std::size_t n = line.size();
    if (n == 0) return {};
    step = std::max(step, 1e-4);
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const poly::P2 a = line[i], b = line[(i + 1) % n];
        const int k = std::max(1, static_cast<int>(std::ceil(poly::Dist(a, b) / step)));
        for (int j = 0; j < k; ++j) samples.push_back(a + (b - a) * (static_cast<double>(j) / k));
    }
    samples.push_back(closed ? line.front() : line.back());
    std::vector<const MeshIndex::Triangle*> touched;
    const std::vector<Drop> coarse = At(samples, touched);
    if (coarse.size() < 2) return coarse;
    // Each interval refined on its own, in parallel; a sample between two
    // starts from the triangle the first rests on.
    std::vector<std::vector<Drop>> inserted(coarse.size() - 1);
    const auto refine = [&](auto&& self, const Drop& a, const MeshIndex::Triangle* near, const Drop& b, int left,
                            std::vector<Drop>& into) -> void {
        if (left <= 0 || !a.hit || !b.hit) return;
        const double len = std::hypot(b.location.x() - a.location.x(), b.location.y() - a.location.y());
        if (len < 1e-4) return;
        const MeshIndex::Triangle* middle = near;
        const Drop m = Lowest((a.location.x() + b.location.x()) / 2, (a.location.y() + b.location.y()) / 2, middle);
        // Where the height is concave between the samples (over a ridge), its
        // rise above the chord is at most twice the rise at the middle.
        const double rise = m.location.z() - (a.location.z() + b.location.z()) / 2;
        if (m.hit && rise <= kChordRise / 2 && -rise <= tolerance) return;
        self(self, a, near, m, left - 1, into);
        into.push_back(m);
        self(self, m, middle, b, left - 1, into);
    };
    tbb::parallel_for(std::size_t(0), coarse.size() - 1,
                      [&](std::size_t i) { refine(refine, coarse[i], touched[i], coarse[i + 1], depth, inserted[i]); });
    std::vector<Drop> out;
    for (std::size_t i = 0; i + 1 < coarse.size(); ++i) {
        out.push_back(coarse[i]);
        out.insert(out.end(), inserted[i].begin(), inserted[i].end());
    }
    out.push_back(coarse.back());
    return out;
}

bool ChecksToolBody(const mwCollCtrlOpParams& op) {
    return op.GetInUseFlg() && (op.GetToolPartFlgB() || op.GetShankFlg() || op.GetHolderOrExtensionFlg());
}

BodyDropCutter::BodyDropCutter(const MeshIndex& mesh, const cadcam::mwTool& tool, double cutterRadius,
                               double allowance) {
    for (const ToolBodyBand& band : NonCuttingBands(tool)) {
        if (band.radius <= cutterRadius + 1e-9) continue;
        bands_.push_back({DropCutter(mesh, CutterShape{band.radius, 0}, allowance), band.bottom});
    }
}

double BodyDropCutter::At(double x, double y) const {
    double z = kNone;
    for (const Band& band : bands_) {
        const double tip = band.cutter.At(x, y).location.z();
        if (tip > kNone) z = std::max(z, tip - band.bottom);
    }
    return z;
}

}  // namespace kvmw::calc
