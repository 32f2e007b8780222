#include "Sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>

#include <polyclipping/clipper.hpp>

namespace kvv {
namespace {

constexpr double kPi = std::numbers::pi;

bool VerticalAxis(const Pose& p) { return std::abs(p.axis[0]) < 1e-7 && std::abs(p.axis[1]) < 1e-7 && p.axis[2] > 0; }

double Dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Rotate(const double v[3], const double n[3], double ang, double out[3]) {
    // Rodrigues: v cos + (n x v) sin + n (n.v)(1 - cos)
    double c = std::cos(ang), s = std::sin(ang), nv = Dot3(n, v);
    double cx = n[1] * v[2] - n[2] * v[1], cy = n[2] * v[0] - n[0] * v[2], cz = n[0] * v[1] - n[1] * v[0];
    out[0] = v[0] * c + cx * s + n[0] * nv * (1 - c);
    out[1] = v[1] * c + cy * s + n[1] * nv * (1 - c);
    out[2] = v[2] * c + cz * s + n[2] * nv * (1 - c);
}

double QuatAngle(const Pose& a, const Pose& b) {
    double d = std::abs(a.q[0] * b.q[0] + a.q[1] * b.q[1] + a.q[2] * b.q[2] + a.q[3] * b.q[3]);
    return 2 * std::acos(std::min(1.0, d));
}

// The motion of a move: a line, or an arc about (center, normal) with a helix lead.
struct Motion {
    bool arc = false;
    double c[3] = {}, n[3] = {}, vs[3] = {};
    double axial0 = 0, axial1 = 0, sweep = 0, radius = 0;
    Pose a, b;

    Pose At(double t) const {
        Pose p = Interpolate(a, b, t);
        if (arc) {
            double v[3];
            Rotate(vs, n, sweep * t, v);
            double ax = axial0 + t * (axial1 - axial0);
            for (int k = 0; k < 3; ++k) p.p[k] = c[k] + v[k] + n[k] * ax;
        }
        return p;
    }
    double Length() const {
        if (!arc) return std::hypot(b.p[0] - a.p[0], b.p[1] - a.p[1], b.p[2] - a.p[2]);
        return std::hypot(sweep * radius, axial1 - axial0);
    }
};

// Bottom of a convex piece along a line: minimises f(t) = z(t) + B(rho(t)) over
// [ta, tb] by bracketing the root of f' (monotone for a convex piece).
double ConvexLineBottom(const Piece& pc, double ax, double ay, double z0, double dx, double dy, double dz, double L2,
                        double tc, double ta, double tb) {
    auto rhoAt = [&](double t) { return std::hypot(ax - t * dx, ay - t * dy); };
    auto f = [&](double t) {
        double s;
        return z0 + t * dz + pc.Bottom(rhoAt(t), s);
    };
    auto fp = [&](double t) {
        double rho = rhoAt(t), s;
        pc.Bottom(rho, s);
        double drho = rho > 1e-12 ? L2 * (t - tc) / rho : 0.0;
        return dz + s * drho;
    };
    double lo = ta, hi = tb;
    double glo = fp(lo), ghi = fp(hi);
    double best = std::min(f(ta), f(tb));
    if (glo >= 0 || ghi <= 0) return best;
    for (int it = 0; it < 60 && hi - lo > 1e-12; ++it) {
        double t = lo - glo * (hi - lo) / (ghi - glo);
        if (!(t > lo + 0.05 * (hi - lo) && t < hi - 0.05 * (hi - lo))) t = 0.5 * (lo + hi);
        double g = fp(t);
        if (g < 0) lo = t, glo = g;
        else hi = t, ghi = g;
    }
    return std::min(best, f(0.5 * (lo + hi)));
}

// Lowest point of a sphere of radius R whose centre runs from c0 to c0 + d, on the
// vertical line through the origin of (ax, ay) = line - c0 (horizontal part).
bool SweptSphereBottom(const PreparedMove& m, double R, double ax, double ay, double c0z, double dx, double dy, double dz,
                       double& z) {
    // The swept sphere is convex: where the side of its cylinder is the lowest point
    // on the line, no end sphere can be lower (each lies inside the cylinder).
    if (m.invDen > 0) {
        const double k = ax * m.u[0] + ay * m.u[1], uz = m.u[2];
        const double disc = k * k * uz * uz - (1 - uz * uz) * (ax * ax + ay * ay - k * k - R * R);
        if (disc >= 0) {
            const double s = (k * uz - std::sqrt(disc)) * m.invDen;
            const double tau = k + s * uz;
            if (tau >= 0 && tau <= m.length) {
                z = c0z + s;
                return true;
            }
        }
    }
    bool found = false;
    double r0 = ax * ax + ay * ay;
    if (r0 <= R * R) z = c0z - std::sqrt(R * R - r0), found = true;
    double bx = ax - dx, by = ay - dy, r1 = bx * bx + by * by;
    if (r1 <= R * R) {
        double v = c0z + dz - std::sqrt(R * R - r1);
        if (!found || v < z) z = v;
        found = true;
    }
    return found;
}

// One piece on a vertical line move, in the piece's stored orientation (z0, dz
// mirrored for mirrored pieces). tc is the parameter of the closest approach of the
// infinite line and rmin2 its squared distance; cap is the column's material bound
// on the side of the piece's flat top (the top need not be found exactly beyond
// it). Answers [bottom, top] in the stored orientation.
bool LinePiece(const PreparedMove& m, const Piece& pc, double ax, double ay, double z0, double dx, double dy, double dz,
               double L2, double tc, double rmin2, double cap, double& lo, double& hi) {
    const double R = pc.rMax;
    if (L2 < 1e-18) {
        double rho2 = ax * ax + ay * ay;
        if (rho2 > R * R) return false;
        double s;
        lo = std::min(z0, z0 + dz) + pc.Bottom(std::sqrt(rho2), s);
        hi = std::max(z0, z0 + dz) + pc.hTop;
        return true;
    }
    // Reach: the distance to the segment itself.
    const double tcc = std::clamp(tc, 0.0, 1.0);
    const double dist2 = tcc == tc ? rmin2 : (ax - tcc * dx) * (ax - tcc * dx) + (ay - tcc * dy) * (ay - tcc * dy);
    if (dist2 > R * R) return false;
    const double tipLo = std::min(z0, z0 + dz), tipHi = std::max(z0, z0 + dz);
    const bool exactTop = tipLo + pc.hTop < cap;
    const bool needRange = exactTop || (pc.kind != Piece::Ball && dz != 0) || (pc.kind == Piece::Ball && pc.mirrored && dz != 0);
    double ta = tcc, tb = tcc;
    if (needRange) {
        double w = std::sqrt(std::max(0.0, R * R - rmin2) * m.invL2);
        ta = std::max(0.0, tc - w), tb = std::min(1.0, tc + w);
        if (ta > tb) ta = tb = tcc;
    }
    hi = exactTop ? std::max(z0 + ta * dz, z0 + tb * dz) + pc.hTop : tipHi + pc.hTop;
    if (pc.kind == Piece::Flat) {
        lo = std::min(z0 + ta * dz, z0 + tb * dz) + pc.hBase;
    } else if (dz == 0) {
        double s;
        lo = z0 + pc.Bottom(std::sqrt(dist2), s);
    } else if (pc.kind == Piece::Ball && !pc.mirrored) {
        double c0z = z0 + pc.hBase + pc.ballR;
        if (!SweptSphereBottom(m, pc.ballR, ax, ay, c0z, dx, dy, dz, lo)) lo = tipLo + pc.hBase + pc.ballR;
    } else {
        lo = ConvexLineBottom(pc, ax, ay, z0, dx, dy, dz, L2, tc, ta, tb);
    }
    return true;
}

// Whether a piece's bottom never falls as the radius grows: each element rises
// from its inner end, an arc from its centre's radius or beyond.
bool RisesOutwards(const Piece& pc) {
    for (const auto& e : pc.elems) {
        if (e.r1 < e.r0 - 1e-9 || e.h1 < e.h0 - 1e-9) return false;
        if (e.arc && (!e.lowerHalf || e.r0 < e.cr - 1e-9)) return false;
    }
    return true;
}

// A column seen from an arc's centre: its distance and angle, worked out once a
// piece asks for them (the same for every piece of the tool).
struct ArcColumn {
    double px, py;
    double d = 0, phi = 0;
    bool dKnown = false, phiKnown = false;
    ArcColumn(const PreparedMove& m, double x, double y) : px(x - m.cx), py(y - m.cy) {}
    double D() {
        if (!dKnown) d = std::hypot(px, py), dKnown = true;
        return d;
    }
    double Phi() {
        if (!phiKnown) phi = std::atan2(py, px), phiKnown = true;
        return phi;
    }
};

// One piece on a vertical arc or helix: parameter s in [0, 1], angle theta0 + s dth.
void ArcPiece(const Piece& pc, const PreparedMove& m, ArcColumn& column, bool mirrored, IvSet& out, double cell) {
    const double R = pc.rMax;
    const double z0 = mirrored ? -m.z0 : m.z0, dz = mirrored ? -m.dz : m.dz;
    const double D = column.D();
    auto emit = [&](double lo, double hi) {
        if (mirrored) out.Add(-hi, -lo);
        else out.Add(lo, hi);
    };
    if (m.ra * D < 1e-12) {
        double rho = std::max(m.ra, D);
        if (rho > R) return;
        double s;
        emit(std::min(z0, z0 + dz) + pc.Bottom(rho, s), std::max(z0, z0 + dz) + pc.hTop);
        return;
    }
    double kappa = (D * D + m.ra * m.ra - R * R) / (2 * m.ra * D);
    if (kappa > 1) return;
    const double phi = column.Phi();
    const double alpha = kappa <= -1 ? kPi : std::acos(kappa);
    // Angles as s in [0, 1]; the reach is phi + 2 pi k +- alpha.
    const double th0 = m.theta0, dth = m.dtheta;
    const double thLo = std::min(th0, th0 + dth), thHi = std::max(th0, th0 + dth);
    auto sOf = [&](double th) { return (th - th0) / dth; };
    auto rhoAt = [&](double s) {
        double th = th0 + s * dth;
        return std::sqrt(std::max(0.0, D * D + m.ra * m.ra - 2 * m.ra * D * std::cos(th - phi)));
    };
    auto f = [&](double s) {
        double sl;
        return z0 + s * dz + pc.Bottom(std::min(rhoAt(s), R), sl);
    };
    // s intervals and the s of the nearest approach; an arc of less than a turn
    // meets a column's reach in a few of them (kept off the heap: this runs per column).
    std::array<std::array<double, 3>, 8> ranges;
    std::size_t count = 0;
    if (alpha >= kPi) {
        double best = phi + 2 * kPi * std::round(((thLo + thHi) / 2 - phi) / (2 * kPi));
        ranges[count++] = {0, 1, sOf(std::clamp(best, thLo, thHi))};
    } else {
        double k0 = std::floor((thLo - phi - alpha) / (2 * kPi)), k1 = std::ceil((thHi - phi + alpha) / (2 * kPi));
        for (double k = k0; k <= k1 && count < ranges.size(); ++k) {
            double c = phi + 2 * kPi * k;
            double a = std::max(thLo, c - alpha), b = std::min(thHi, c + alpha);
            if (a > b) continue;
            double sa = sOf(a), sb = sOf(b);
            if (sa > sb) std::swap(sa, sb);
            ranges[count++] = {sa, sb, sOf(std::clamp(c, a, b))};
        }
    }
    for (std::size_t q = 0; q < count; ++q) {
        const auto& r = ranges[q];
        double sa = r[0], sb = r[1];
        double hi = std::max(z0 + sa * dz, z0 + sb * dz) + pc.hTop, lo;
        if (pc.kind == Piece::Flat) {
            lo = std::min(z0 + sa * dz, z0 + sb * dz) + pc.hBase;
        } else if (dz == 0) {
            lo = f(r[2]);
        } else {
            // A helix: the best of a few samples (the first of equal ones), refined
            // by golden sections.
            int n = static_cast<int>(std::clamp((sb - sa) * std::abs(dth) * (m.ra + R) / std::max(cell, 1e-6), 4.0, 64.0));
            // The column's distance from the tip moves no faster than the tip,
            // ra |dth| per unit of s: from the last distance worked out, a point
            // that stays within the flat underside's radius, by a margin far above
            // rounding, is at the underside's height, which is what f gives there.
            const double speed = m.ra * std::abs(dth), slack = 1e-6 * (1 + D + m.ra);
            double knownS = 0, knownRho = std::numeric_limits<double>::infinity();
            auto along = [&](double s) {
                if (knownRho + speed * std::abs(s - knownS) + slack <= pc.rBase) return z0 + s * dz + pc.hBase;
                knownS = s, knownRho = rhoAt(s);
                double sl;
                return z0 + s * dz + pc.Bottom(std::min(knownRho, R), sl);
            };
            auto sampleAt = [&](int k) { return sa + (sb - sa) * k / n; };
            // No sample can lie below its height plus the piece's bottom where the
            // column comes nearest the arc, |D - ra| (where the bottom rises
            // outwards), within a margin far above rounding: samples and sections
            // wholly above the best found so far are not evaluated, which changes
            // neither the best sample nor the result.
            const bool bounded = pc.convex && RisesOutwards(pc);
            double floorB = -std::numeric_limits<double>::infinity();
            if (bounded) {
                const double rhoLo = std::max(0.0, std::abs(D - m.ra) - 1e-6 * (1 + D + m.ra));
                double sl;
                floorB = pc.Bottom(std::min(rhoLo, R), sl) - 1e-6;
            }
            auto floorAt = [&](double s) { return z0 + s * dz + floorB; };
            int bestK = 0;
            double best;
            if (bounded && dz < 0) {
                // Lowest last: from the end, where the best usually is, upwards
                // until the heights alone are above it. Equal values keep the
                // first sample, as the forward order does.
                best = std::numeric_limits<double>::infinity();
                bestK = n;
                for (int k = n; k >= 0; --k) {
                    const double s = k == 0 ? sa : sampleAt(k);
                    if (floorAt(s) > best) break;
                    double v = along(s);
                    if (v <= best) best = v, bestK = k;
                }
            } else {
                best = along(sa);
                for (int k = 1; k <= n; ++k) {
                    const double s = sampleAt(k);
                    if (bounded && floorAt(s) >= best) break;
                    double v = along(s);
                    if (v < best) best = v, bestK = k;
                }
            }
            double a = sampleAt(std::max(0, bestK - 1)), b = sampleAt(std::min(n, bestK + 1));
            // The sections stay within [a, b]: when even its lowest end cannot
            // beat the best sample, neither can they.
            if (bounded && floorAt(dz < 0 ? b : a) >= best) {
                lo = best;
            } else {
                const double g = (std::sqrt(5.0) - 1) / 2;
                double c = b - g * (b - a), d = a + g * (b - a), fc = along(c), fd = along(d);
                for (int it = 0; it < 40 && b - a > 1e-10; ++it) {
                    if (fc < fd) b = d, d = c, fd = fc, c = b - g * (b - a), fc = along(c);
                    else a = c, c = d, fc = fd, d = a + g * (b - a), fd = along(d);
                }
                lo = std::min({best, fc, fd});
            }
        }
        emit(lo, hi);
    }
}

// ------------------------------------------------------------------ turning

constexpr double kClipScale = 1e5;  // 10 nm

ClipperLib::IntPoint ToClip(double a, double r) {
    return {static_cast<ClipperLib::cInt>(std::llround(a * kClipScale)),
            static_cast<ClipperLib::cInt>(std::llround(r * kClipScale))};
}

// (axial, radius) of a tool point (u, v) at a pose: the insert lies in the tool's
// XZ plane, u along +Z (axial), -v along +X (away from the axis).
std::array<double, 2> AxialRadial(const Pose& p, const TurningAxis& ax, double u, double v) {
    double local[3] = {-v, 0, u}, w[3];
    for (int r = 0; r < 3; ++r) w[r] = p.p[r] + p.rot[r][0] * local[0] + p.rot[r][1] * local[1] + p.rot[r][2] * local[2];
    double d[3] = {w[0] - ax.point[0], w[1] - ax.point[1], w[2] - ax.point[2]};
    double a = Dot3(d, ax.dir);
    double rr = Dot3(d, d) - a * a;
    return {a, std::sqrt(std::max(0.0, rr))};
}

// The convex hull of a few points (monotone chain), counter-clockwise.
ClipperLib::Path ConvexHull(ClipperLib::Path points) {
    using ClipperLib::IntPoint;
    std::sort(points.begin(), points.end(),
              [](const IntPoint& a, const IntPoint& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const IntPoint& a, const IntPoint& b) { return a.X == b.X && a.Y == b.Y; }),
                 points.end());
    if (points.size() < 3) return points;
    const auto cross = [](const IntPoint& o, const IntPoint& a, const IntPoint& b) {
        return static_cast<double>(a.X - o.X) * static_cast<double>(b.Y - o.Y) -
               static_cast<double>(a.Y - o.Y) * static_cast<double>(b.X - o.X);
    };
    ClipperLib::Path hull(2 * points.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (n >= 2 && cross(hull[n - 2], hull[n - 1], points[i]) <= 0) --n;
        hull[n++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = n + 1; i-- > 0;) {
        while (n >= lower && cross(hull[n - 2], hull[n - 1], points[i]) <= 0) --n;
        hull[n++] = points[i];
    }
    hull.resize(n - 1);
    return hull;
}

// A region given with its side of the axis (radius negative past it) as the
// region it revolves through: the part past the axis mirrored onto the part
// before it.
ClipperLib::Paths FoldedAcrossTheAxis(const ClipperLib::Paths& region) {
    using namespace ClipperLib;
    cInt lo = 0, hi = 0, reach = 0;
    for (const Path& p : region)
        for (const IntPoint& q : p) lo = std::min(lo, q.X), hi = std::max(hi, q.X), reach = std::max(reach, q.Y < 0 ? -q.Y : q.Y);
    lo -= 1, hi += 1, reach += 1;
    const auto half = [&](cInt from, cInt to) {
        Clipper clip;
        clip.AddPaths(region, ptSubject, true);
        clip.AddPath(Path{{lo, from}, {hi, from}, {hi, to}, {lo, to}}, ptClip, true);
        Paths inside;
        clip.Execute(ctIntersection, inside, pftNonZero, pftNonZero);
        return inside;
    };
    Paths before = half(0, reach), past = half(-reach, 0);
    for (Path& p : past) {
        for (IntPoint& q : p) q.Y = -q.Y;
        ReversePath(p);
    }
    Clipper clip;
    clip.AddPaths(before, ptSubject, true);
    clip.AddPaths(past, ptSubject, true);
    Paths out;
    clip.Execute(ctUnion, out, pftNonZero, pftNonZero);
    return out;
}

// The radial direction of the plane through the axis that every pose's tool
// plane (its local x and z) lies in, when there is one: in it a tool point's
// signed distance from the axis moves with the tool as one body, also where
// the tool reaches across the axis.
std::optional<std::array<double, 3>> CommonRadialDirection(const std::vector<Pose>& poses, const TurningAxis& ax) {
    constexpr double kOff = 1e-7;
    if (poses.empty()) return std::nullopt;
    double n0[3] = {poses[0].rot[0][1], poses[0].rot[1][1], poses[0].rot[2][1]};
    std::array<double, 3> e = {n0[1] * ax.dir[2] - n0[2] * ax.dir[1], n0[2] * ax.dir[0] - n0[0] * ax.dir[2],
                               n0[0] * ax.dir[1] - n0[1] * ax.dir[0]};
    const double len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    if (len < 1 - kOff) return std::nullopt;
    for (double& c : e) c /= len;
    for (const Pose& pose : poses) {
        const double n[3] = {pose.rot[0][1], pose.rot[1][1], pose.rot[2][1]};
        const double d[3] = {pose.p[0] - ax.point[0], pose.p[1] - ax.point[1], pose.p[2] - ax.point[2]};
        if (std::abs(Dot3(n, ax.dir)) > kOff || std::abs(Dot3(n, d)) > kOff || std::abs(Dot3(n, n0)) < 1 - kOff)
            return std::nullopt;
    }
    return e;
}

void SweptRegion(const std::vector<Polygon2>& polys, const std::vector<Pose>& poses, const TurningAxis& axis,
                 std::vector<Polygon2>& out) {
    using namespace ClipperLib;
    Clipper clip;
    Paths all;
    // In a common plane the images are taken with their side of the axis and
    // folded across it once swept: folding each point on its own would join a
    // point past the axis to one before it by a chord that never meets the
    // axis, and parts folded onto the side before would cancel what lies there.
    const std::optional<std::array<double, 3>> plane = CommonRadialDirection(poses, axis);
    const auto place = [&](const Pose& pose, double u, double v) -> std::array<double, 2> {
        if (!plane) return AxialRadial(pose, axis, u, v);
        const double local[3] = {-v, 0, u};
        double d[3];
        for (int r = 0; r < 3; ++r)
            d[r] = pose.p[r] + pose.rot[r][0] * local[0] + pose.rot[r][2] * local[2] - axis.point[r];
        return {Dot3(d, axis.dir), Dot3(d, plane->data())};
    };
    const auto image = [&](const Polygon2& poly, const Pose& pose) {
        Path img;
        for (const auto& pt : poly) {
            auto ar = place(pose, pt[0], pt[1]);
            img.push_back(ToClip(ar[0], ar[1]));
        }
        return img;
    };
    for (const auto& poly : polys) {
        for (std::size_t k = 0; k < poses.size(); ++k) {
            Path img = image(poly, poses[k]);
            if (!Orientation(img)) ReversePath(img);
            all.push_back(img);
            if (k + 1 == poses.size()) continue;
            auto t0 = place(poses[k], 0, 0), t1 = place(poses[k + 1], 0, 0);
            if (std::hypot(t1[0] - t0[0], t1[1] - t0[1]) * kClipScale < 1) continue;
            const Path start = image(poly, poses[k]), end = image(poly, poses[k + 1]);
            IntPoint tip = ToClip(t0[0], t0[1]), next = ToClip(t1[0], t1[1]);
            // A tool reaching across the axis (a boring bar in a small bore)
            // shows its far side mirrored, which moves against the tip: its
            // image does not move as one, so each edge sweeps the hull of its
            // two places instead.
            bool rigid = true;
            for (std::size_t i = 0; i < start.size() && rigid; ++i)
                rigid = std::llabs((end[i].X - start[i].X) - (next.X - tip.X)) <= 2 &&
                        std::llabs((end[i].Y - start[i].Y) - (next.Y - tip.Y)) <= 2;
            if (!rigid) {
                for (std::size_t i = 0; i < start.size(); ++i) {
                    const std::size_t j = (i + 1) % start.size();
                    Path quad = ConvexHull({start[i], start[j], end[j], end[i]});
                    if (quad.size() < 3) continue;
                    if (!Orientation(quad)) ReversePath(quad);
                    all.push_back(std::move(quad));
                }
                continue;
            }
            Path pattern;
            for (const auto& q : img) pattern.push_back({q.X - tip.X, q.Y - tip.Y});
            Path line{tip, next};
            Paths swept;
            MinkowskiSum(pattern, line, swept, false);
            for (auto& s : swept) {
                if (!Orientation(s)) ReversePath(s);
                all.push_back(std::move(s));
            }
        }
    }
    if (all.empty()) return;
    clip.AddPaths(all, ptSubject, true);
    Paths result;
    clip.Execute(ctUnion, result, pftNonZero, pftNonZero);
    if (plane) result = FoldedAcrossTheAxis(result);
    for (const auto& p : result) {
        Polygon2 poly;
        for (const auto& q : p) poly.push_back({q.X / kClipScale, q.Y / kClipScale});
        if (poly.size() >= 3) out.push_back(std::move(poly));
    }
}

// What a cornered insert's back edges sweep where they lead the move: between
// neighbouring poses the image moves by translation, and an edge whose outward
// normal has the move ahead of it is the first of the insert to reach what it
// passes over. The rest of the insert's sweep is met first by its cutting edges
// or by ground the insert stood on.
void LeadingEdgesSweep(const std::vector<InsertEdge>& edges, const std::vector<Pose>& poses, const TurningAxis& axis,
                       std::vector<Polygon2>& out) {
    using namespace ClipperLib;
    constexpr double kNormalStep = 0.01;
    Paths all;
    for (std::size_t k = 0; k + 1 < poses.size(); ++k)
        for (const InsertEdge& e : edges) {
            const auto a0 = AxialRadial(poses[k], axis, e.a[0], e.a[1]), b0 = AxialRadial(poses[k], axis, e.b[0], e.b[1]);
            const auto a1 = AxialRadial(poses[k + 1], axis, e.a[0], e.a[1]);
            const auto b1 = AxialRadial(poses[k + 1], axis, e.b[0], e.b[1]);
            const double mu = (e.a[0] + e.b[0]) / 2, mv = (e.a[1] + e.b[1]) / 2;
            const auto mid = AxialRadial(poses[k], axis, mu, mv);
            const auto outside = AxialRadial(poses[k], axis, mu + kNormalStep * e.out[0], mv + kNormalStep * e.out[1]);
            const double move[2] = {(a1[0] + b1[0] - a0[0] - b0[0]) / 2, (a1[1] + b1[1] - a0[1] - b0[1]) / 2};
            const double ahead = (outside[0] - mid[0]) * move[0] + (outside[1] - mid[1]) * move[1];
            if (!(ahead > 1e-12 * kNormalStep)) continue;
            Path quad{ToClip(a0[0], a0[1]), ToClip(b0[0], b0[1]), ToClip(b1[0], b1[1]), ToClip(a1[0], a1[1])};
            if (!Orientation(quad)) ReversePath(quad);
            all.push_back(std::move(quad));
        }
    if (all.empty()) return;
    Clipper clip;
    clip.AddPaths(all, ptSubject, true);
    Paths result;
    clip.Execute(ctUnion, result, pftNonZero, pftNonZero);
    for (const auto& p : result) {
        Polygon2 poly;
        for (const auto& q : p) poly.push_back({q.X / kClipScale, q.Y / kClipScale});
        if (poly.size() >= 3) out.push_back(std::move(poly));
    }
}

// Poses along the path, close enough that the tool's image in (axial, radius)
// moves by translation between neighbours within a quarter cell, and that the
// tip keeps to its own bend (an arc about a corner of the part) within a
// fraction of a micron: the image moves straight between poses, so a coarser
// chord would carry the tool into a part the arc only touches.
void TurningPoses(const Motion& path, const ToolShape& shape, const TurningAxis& axis, double cell,
                  std::vector<Pose>& out) {
    constexpr double kTipBend = 0.0002;
    std::vector<std::array<double, 2>> probes{{0, 0}};
    for (const auto& group : shape.turningPolygons)
        for (const auto& poly : group)
            for (std::size_t i = 0; i < poly.size(); i += std::max<std::size_t>(1, poly.size() / 8)) probes.push_back(poly[i]);
    std::vector<double> ts{0.0, 1.0};
    std::function<void(double, double, int)> split = [&](double t0, double t1, int depth) {
        if (depth >= 8) return;
        Pose a = path.At(t0), b = path.At(t1), m = path.At((t0 + t1) / 2);
        double dev = 0;
        auto ta = AxialRadial(a, axis, 0, 0), tb = AxialRadial(b, axis, 0, 0), tm = AxialRadial(m, axis, 0, 0);
        const double bend = std::max(std::abs(tm[0] - (ta[0] + tb[0]) / 2), std::abs(tm[1] - (ta[1] + tb[1]) / 2));
        for (const auto& pr : probes) {
            auto pa = AxialRadial(a, axis, pr[0], pr[1]), pb = AxialRadial(b, axis, pr[0], pr[1]);
            auto pm = AxialRadial(m, axis, pr[0], pr[1]);
            for (int k = 0; k < 2; ++k) {
                // Shape change against the tip, and the tip's own bend.
                dev = std::max(dev, std::abs((pm[k] - tm[k]) - ((pa[k] - ta[k]) + (pb[k] - tb[k])) / 2));
                dev = std::max(dev, std::abs(pm[k] - (pa[k] + pb[k]) / 2));
            }
        }
        if (dev <= cell / 4 && bend <= kTipBend) return;
        ts.push_back((t0 + t1) / 2);
        split(t0, (t0 + t1) / 2, depth + 1);
        split((t0 + t1) / 2, t1, depth + 1);
    };
    split(0, 1, 0);
    std::sort(ts.begin(), ts.end());
    for (double t : ts) out.push_back(path.At(t));
}

void TurningColumn(const PreparedMove& m, int g, double x, double y, IvSet& out) {
    const TurningAxis& ax = m.axis;
    const double dx = x - ax.point[0], dy = y - ax.point[1];
    const auto& regions = m.regions[g];
    if (std::abs(ax.dir[0]) < 1e-12 && std::abs(ax.dir[1]) < 1e-12) {
        // Axis along Z: the column keeps one radius; the region's cut at that radius.
        const double r0 = std::hypot(dx, dy), sgn = ax.dir[2] > 0 ? 1.0 : -1.0;
        std::vector<double> cross;
        for (const auto& poly : regions) {
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const auto& p = poly[i];
                const auto& q = poly[(i + 1) % poly.size()];
                if ((p[1] <= r0) == (q[1] <= r0)) continue;
                cross.push_back(p[0] + (r0 - p[1]) * (q[0] - p[0]) / (q[1] - p[1]));
            }
        }
        std::sort(cross.begin(), cross.end());
        for (std::size_t i = 0; i + 1 < cross.size(); i += 2) {
            double a = ax.point[2] + sgn * cross[i], b = ax.point[2] + sgn * cross[i + 1];
            out.Add(std::min(a, b), std::max(a, b));
        }
        return;
    }
    // Any other axis: a(z) is linear, r(z)^2 quadratic; find where the column's curve
    // crosses the region's edges and classify the pieces between.
    const double* u = ax.dir;
    const double A0 = dx * u[0] + dy * u[1] - ax.point[2] * u[2], Az = u[2];
    auto aAt = [&](double z) { return A0 + Az * z; };
    auto r2At = [&](double z) {
        double a = aAt(z), dz = z - ax.point[2];
        return dx * dx + dy * dy + dz * dz - a * a;
    };
    // r^2(z) = qa z^2 + qb z + qc
    const double qa = 1 - Az * Az, qb = -2 * ax.point[2] - 2 * A0 * Az,
                 qc = dx * dx + dy * dy + ax.point[2] * ax.point[2] - A0 * A0;
    std::vector<double> zs;
    for (const auto& poly : regions) {
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const auto& p = poly[i];
            const auto& q = poly[(i + 1) % poly.size()];
            double ea = q[0] - p[0], er = q[1] - p[1];
            auto onEdge = [&](double z) {
                double a = aAt(z), r = std::sqrt(std::max(0.0, r2At(z)));
                double t = std::abs(ea) > std::abs(er) ? (a - p[0]) / ea : (r - p[1]) / er;
                if (t >= -1e-9 && t <= 1 + 1e-9) zs.push_back(z);
            };
            if (std::abs(ea) < 1e-12) {
                if (std::abs(Az) > 1e-12) onEdge((p[0] - A0) / Az);
                continue;
            }
            // r = alpha + beta z along the edge's line.
            double beta = er / ea * Az, alpha = p[1] + (A0 - p[0]) * er / ea;
            double A = qa - beta * beta, B = qb - 2 * alpha * beta, C = qc - alpha * alpha;
            auto root = [&](double z) {
                if (alpha + beta * z >= -1e-9) onEdge(z);
            };
            if (std::abs(A) < 1e-14) {
                if (std::abs(B) > 1e-14) root(-C / B);
                continue;
            }
            double disc = B * B - 4 * A * C;
            if (disc < 0) continue;
            double s = std::sqrt(disc);
            root((-B - s) / (2 * A));
            root((-B + s) / (2 * A));
        }
    }
    if (zs.empty()) return;
    std::sort(zs.begin(), zs.end());
    auto inside = [&](double z) {
        double a = aAt(z), r = std::sqrt(std::max(0.0, r2At(z)));
        bool in = false;
        for (const auto& poly : regions)
            for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
                if ((poly[i][1] > r) != (poly[j][1] > r) &&
                    a < (poly[j][0] - poly[i][0]) * (r - poly[i][1]) / (poly[j][1] - poly[i][1]) + poly[i][0])
                    in = !in;
        return in;
    };
    for (std::size_t i = 0; i + 1 < zs.size(); ++i)
        if (zs[i + 1] > zs[i] && inside((zs[i] + zs[i + 1]) / 2)) out.Add(zs[i], zs[i + 1]);
}

// ------------------------------------------------------------------ sampling

// Where a vertical line meets a frustum (axis a, tip p, heights h0 < h1 along the
// axis, radii r0, r1): one interval at most, since the frustum is convex.
bool LineFrustum(const Pose& pose, const std::array<double, 4>& fr, double x, double y, double& lo, double& hi) {
    const double* a = pose.axis;
    const double qx = x - pose.p[0], qy = y - pose.p[1], pz = pose.p[2];
    const double h0 = fr[0], h1 = fr[1], r0 = fr[2], r1 = fr[3];
    const double m = h1 > h0 ? (r1 - r0) / (h1 - h0) : 0.0;
    const double s0 = qx * a[0] + qy * a[1] - pz * a[2];  // s(z) = s0 + a2 z
    const double c0 = r0 + (s0 - h0) * m;                 // radius(z) = c0 + m a2 z
    const double A = 1 - a[2] * a[2] - m * m * a[2] * a[2];
    const double B = -2 * pz - 2 * a[2] * s0 - 2 * m * a[2] * c0;
    const double C = qx * qx + qy * qy + pz * pz - s0 * s0 - c0 * c0;
    double slo, shi;
    if (std::abs(a[2]) < 1e-12) {
        if (s0 < h0 || s0 > h1) return false;
        slo = -1e300, shi = 1e300;
    } else {
        slo = (h0 - s0) / a[2], shi = (h1 - s0) / a[2];
        if (slo > shi) std::swap(slo, shi);
    }
    double qlo, qhi;
    if (std::abs(A) < 1e-12) {
        if (std::abs(B) < 1e-12) {
            if (C > 0) return false;
            qlo = -1e300, qhi = 1e300;
        } else if (B > 0) {
            qlo = -1e300, qhi = -C / B;
        } else {
            qlo = -C / B, qhi = 1e300;
        }
    } else {
        double disc = B * B - 4 * A * C;
        if (A > 0) {
            if (disc < 0) return false;
            double s = std::sqrt(disc);
            qlo = (-B - s) / (2 * A), qhi = (-B + s) / (2 * A);
        } else {
            // Outside the roots: keep the part that meets the slab.
            if (disc < 0) {
                qlo = -1e300, qhi = 1e300;
            } else {
                double s = std::sqrt(disc);
                double z1 = (-B + s) / (2 * A), z2 = (-B - s) / (2 * A);  // z1 <= z2
                if (shi <= z1) qlo = -1e300, qhi = z1;
                else qlo = z2, qhi = 1e300;
            }
        }
    }
    lo = std::max(slo, qlo), hi = std::min(shi, qhi);
    return lo <= hi && lo > -1e299 && hi < 1e299;
}

// The plan box of a frustum at a pose: the box of its two end discs, a disc of
// radius r about the unit axis a reaching r sqrt(1 - a_x^2) along X.
struct FrustumBox {
    double x0, x1, y0, y1;
};
FrustumBox BoxOf(const Pose& pose, const std::array<double, 4>& fr) {
    const double* a = pose.axis;
    const double sx = std::sqrt(std::max(0.0, 1 - a[0] * a[0])), sy = std::sqrt(std::max(0.0, 1 - a[1] * a[1]));
    const double xa = pose.p[0] + a[0] * fr[0], xb = pose.p[0] + a[0] * fr[1];
    const double ya = pose.p[1] + a[1] * fr[0], yb = pose.p[1] + a[1] * fr[1];
    return {std::min(xa - fr[2] * sx, xb - fr[3] * sx), std::max(xa + fr[2] * sx, xb + fr[3] * sx),
            std::min(ya - fr[2] * sy, yb - fr[3] * sy), std::max(ya + fr[2] * sy, yb + fr[3] * sy)};
}

void ChordPiece(const Piece& pc, double chord, std::vector<std::array<double, 4>>& out) {
    std::vector<std::array<double, 2>> pts{{pc.hBase, pc.rBase}};
    for (const auto& e : pc.elems) {
        int n = 1;
        if (e.arc && e.rad > chord) {
            double span = std::hypot(e.r1 - e.r0, e.h1 - e.h0);
            double step = 2 * std::sqrt(std::max(0.0, 2 * e.rad * chord - chord * chord));
            n = std::clamp(static_cast<int>(std::ceil(span / std::max(step, 1e-6))), 1, 256);
        }
        for (int k = 1; k <= n; ++k) {
            double h = e.h0 + (e.h1 - e.h0) * k / n;
            pts.push_back({h, e.arc ? e.RadiusAt(h) : e.r0 + (e.r1 - e.r0) * k / n});
        }
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        double h0 = pts[i][0], h1 = pts[i + 1][0], r0 = pts[i][1], r1 = pts[i + 1][1];
        if (h1 - h0 < 1e-12) continue;
        if (pc.mirrored) out.push_back({-h1, -h0, r1, r0});
        else out.push_back({h0, h1, r0, r1});
    }
}

}  // namespace

void IvSet::Add(double lo, double hi) {
    if (!(lo <= hi)) return;
    int i = 0;
    while (i < n && iv[i].hi < lo - 1e-9) ++i;
    int j = i;
    while (j < n && iv[j].lo <= hi + 1e-9) {
        lo = std::min(lo, iv[j].lo);
        hi = std::max(hi, iv[j].hi);
        ++j;
    }
    int removed = j - i;
    if (removed == 0 && n == kMaxIv) {
        // Full: join the nearest neighbour (the sweep grows a little, never shrinks).
        int k = i == n ? n - 1 : (i == 0 ? 0 : (lo - iv[i - 1].hi < iv[i].lo - hi ? i - 1 : i));
        iv[k].lo = std::min(iv[k].lo, lo);
        iv[k].hi = std::max(iv[k].hi, hi);
        return;
    }
    int shift = 1 - removed;
    if (shift > 0) {
        for (int k = n - 1; k >= j; --k) iv[k + shift] = iv[k];
    } else if (shift < 0) {
        for (int k = j; k < n; ++k) iv[k + shift] = iv[k];
    }
    n += shift;
    iv[i] = {lo, hi};
}

Pose MakePose(const float position[3], const float rotation[4]) {
    Pose p;
    for (int k = 0; k < 3; ++k) p.p[k] = position[k];
    double w = rotation[0], x = rotation[1], y = rotation[2], z = rotation[3];
    double len = std::sqrt(w * w + x * x + y * y + z * z);
    if (len < 1e-12) w = 1, x = y = z = 0, len = 1;
    w /= len, x /= len, y /= len, z /= len;
    p.q[0] = w, p.q[1] = x, p.q[2] = y, p.q[3] = z;
    double R[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                      {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                      {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.rot[r][c] = std::abs(R[r][c]) < 1e-15 ? 0.0 : R[r][c];
    for (int r = 0; r < 3; ++r) p.axis[r] = p.rot[r][2];
    return p;
}

Pose Interpolate(const Pose& a, const Pose& b, double t) {
    Pose p;
    for (int k = 0; k < 3; ++k) p.p[k] = a.p[k] + t * (b.p[k] - a.p[k]);
    double bq[4] = {b.q[0], b.q[1], b.q[2], b.q[3]};
    double d = a.q[0] * bq[0] + a.q[1] * bq[1] + a.q[2] * bq[2] + a.q[3] * bq[3];
    if (d < 0) {
        for (double& v : bq) v = -v;
        d = -d;
    }
    double wa = 1 - t, wb = t;
    if (d < 0.9999) {
        double th = std::acos(d), s = std::sin(th);
        wa = std::sin((1 - t) * th) / s;
        wb = std::sin(t * th) / s;
    }
    float pos[3] = {static_cast<float>(p.p[0]), static_cast<float>(p.p[1]), static_cast<float>(p.p[2])};
    float q[4];
    for (int k = 0; k < 4; ++k) q[k] = static_cast<float>(wa * a.q[k] + wb * bq[k]);
    Pose r = MakePose(pos, q);
    for (int k = 0; k < 3; ++k) r.p[k] = p.p[k];
    return r;
}

PreparedMove PrepareMove(const ToolShape& shape, const std::array<bool, 4>& active, const Pose& a, const Pose& b,
                         bool arc, const double center[3], const double normal[3], const TurningAxis& axis,
                         double cell) {
    PreparedMove m;
    m.cell = cell;
    m.shape = &shape;
    m.active = active;

    Motion path;
    path.a = a, path.b = b;
    if (arc) {
        double nl = std::sqrt(Dot3(normal, normal));
        double sr[3] = {a.p[0] - center[0], a.p[1] - center[1], a.p[2] - center[2]};
        double er[3] = {b.p[0] - center[0], b.p[1] - center[1], b.p[2] - center[2]};
        if (nl > 1e-12) {
            for (int k = 0; k < 3; ++k) path.n[k] = normal[k] / nl, path.c[k] = center[k];
            path.axial0 = Dot3(sr, path.n), path.axial1 = Dot3(er, path.n);
            double ve[3];
            for (int k = 0; k < 3; ++k) path.vs[k] = sr[k] - path.axial0 * path.n[k], ve[k] = er[k] - path.axial1 * path.n[k];
            path.radius = std::sqrt(Dot3(path.vs, path.vs));
            if (path.radius > 1e-9) {
                double cx = path.vs[1] * ve[2] - path.vs[2] * ve[1], cy = path.vs[2] * ve[0] - path.vs[0] * ve[2],
                       cz = path.vs[0] * ve[1] - path.vs[1] * ve[0];
                double ang = std::atan2(cx * path.n[0] + cy * path.n[1] + cz * path.n[2], Dot3(path.vs, ve));
                if (ang < 0) ang += 2 * kPi;
                double gap = std::hypot(ve[0] - path.vs[0], ve[1] - path.vs[1], ve[2] - path.vs[2]);
                if (ang < 1e-9 && gap < 1e-6 * std::max(1.0, path.radius)) ang = 2 * kPi;
                path.sweep = ang;
                path.arc = true;
            }
        }
    }

    if (shape.turning) {
        if (!axis.valid) return m;
        m.kind = PreparedMove::Turning;
        m.axis = axis;
        std::vector<Pose> poses;
        TurningPoses(path, shape, axis, cell, poses);
        double amin = 1e300, amax = -1e300, rmax = 0;
        if (active[1] && !shape.insertBackEdges.empty()) LeadingEdgesSweep(shape.insertBackEdges, poses, axis, m.regions[1]);
        for (int g = 0; g < 4; ++g) {
            if (g == 1 && !m.regions[1].empty())
                for (const auto& poly : m.regions[1])
                    for (const auto& p : poly) amin = std::min(amin, p[0]), amax = std::max(amax, p[0]), rmax = std::max(rmax, p[1]);
            if (!active[g] || shape.turningPolygons[g].empty()) continue;
            SweptRegion(shape.turningPolygons[g], poses, axis, m.regions[g]);
            for (const auto& poly : m.regions[g])
                for (const auto& p : poly) amin = std::min(amin, p[0]), amax = std::max(amax, p[0]), rmax = std::max(rmax, p[1]);
        }
        if (amin > amax) {
            m.kind = PreparedMove::None;
            return m;
        }
        // The box of the revolved region.
        double lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            double u = axis.dir[k], side = rmax * std::sqrt(std::max(0.0, 1 - u * u));
            double e0 = axis.point[k] + u * amin, e1 = axis.point[k] + u * amax;
            lo[k] = std::min(e0, e1) - side;
            hi[k] = std::max(e0, e1) + side;
        }
        m.xmin = lo[0], m.xmax = hi[0], m.ymin = lo[1], m.ymax = hi[1];
        return m;
    }

    double radius = 0;
    bool convex = true, any = false;
    for (int g = 0; g < 4; ++g) {
        if (!active[g]) continue;
        for (const auto& pc : shape.groups[g]) {
            radius = std::max(radius, pc.rMax);
            convex = convex && pc.convex;
            any = true;
        }
    }
    if (!any) return m;

    const bool vertical = VerticalAxis(a) && VerticalAxis(b);
    if (vertical && path.arc && std::abs(path.n[0]) < 1e-9 && std::abs(path.n[1]) < 1e-9) {
        m.kind = PreparedMove::VerticalArc;
        m.cx = path.c[0], m.cy = path.c[1], m.ra = path.radius;
        m.theta0 = std::atan2(path.vs[1], path.vs[0]);
        m.dtheta = path.n[2] > 0 ? path.sweep : -path.sweep;
        m.z0 = a.p[2], m.dz = b.p[2] - a.p[2];
        // The box of the swept arc: its ends and the quadrant points it passes.
        double x0 = a.p[0], x1 = a.p[0], y0 = a.p[1], y1 = a.p[1];
        auto take = [&](double x, double y) { x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y); };
        take(b.p[0], b.p[1]);
        double thLo = std::min(m.theta0, m.theta0 + m.dtheta), thHi = std::max(m.theta0, m.theta0 + m.dtheta);
        for (double k = std::ceil(thLo / (kPi / 2)); k * (kPi / 2) <= thHi; ++k)
            take(m.cx + m.ra * std::cos(k * kPi / 2), m.cy + m.ra * std::sin(k * kPi / 2));
        m.xmin = x0 - radius, m.xmax = x1 + radius, m.ymin = y0 - radius, m.ymax = y1 + radius;
        return m;
    }
    if (vertical && path.arc && convex) {
        // The tip's arc as chords whose sagitta r (1 - cos(step / 2)) stays within
        // a twentieth of a cell (2 microns at most): the swept body lies that close
        // to the arc's, and each chord is a line move in closed form, far cheaper
        // than poses half a cell apart.
        const double tolerance = std::min(cell / 20, 0.002);
        const double step = 2 * std::acos(std::max(-1.0, 1 - tolerance / path.radius));
        const int n = static_cast<int>(std::clamp(std::ceil(path.sweep / std::max(step, 1e-9)), 1.0, 100000.0));
        m.kind = PreparedMove::Chords;
        m.chords.reserve(n);
        m.xmin = m.ymin = 1e300, m.xmax = m.ymax = -1e300;
        Pose from = a;
        for (int k = 1; k <= n; ++k) {
            Pose to = k == n ? b : path.At(static_cast<double>(k) / n);
            // Upright all along: the chord keeps the end's rotation.
            std::copy(b.q, b.q + 4, to.q);
            std::copy(b.axis, b.axis + 3, to.axis);
            std::copy(&b.rot[0][0], &b.rot[0][0] + 9, &to.rot[0][0]);
            PreparedMove chord = PrepareMove(shape, active, from, to, false, center, normal, axis, cell);
            if (chord.kind != PreparedMove::None) {
                m.xmin = std::min(m.xmin, chord.xmin), m.xmax = std::max(m.xmax, chord.xmax);
                m.ymin = std::min(m.ymin, chord.ymin), m.ymax = std::max(m.ymax, chord.ymax);
                m.chords.push_back(std::move(chord));
            }
            from = to;
        }
        if (m.chords.empty()) m.kind = PreparedMove::None;
        return m;
    }
    const bool flatMove = std::abs(b.p[2] - a.p[2]) == 0;
    if (vertical && !path.arc && (convex || flatMove)) {
        m.kind = PreparedMove::VerticalLine;
        for (int k = 0; k < 3; ++k) m.p0[k] = a.p[k], m.d[k] = b.p[k] - a.p[k];
        m.L2 = m.d[0] * m.d[0] + m.d[1] * m.d[1];
        m.invL2 = m.L2 >= 1e-18 ? 1 / m.L2 : 0.0;
        m.reach2 = radius * radius;
        m.tipLo = std::min(a.p[2], b.p[2]), m.tipHi = std::max(a.p[2], b.p[2]);
        m.length = std::sqrt(m.L2 + m.d[2] * m.d[2]);
        if (m.length > 1e-12) {
            for (int k = 0; k < 3; ++k) m.u[k] = m.d[k] / m.length;
            // Mirrored pieces see the move upside down; a ball is never mirrored.
            double den = 1 - m.u[2] * m.u[2];
            m.invDen = den > 1e-12 ? 1 / den : 0.0;
        }
        m.xmin = std::min(a.p[0], b.p[0]) - radius, m.xmax = std::max(a.p[0], b.p[0]) + radius;
        m.ymin = std::min(a.p[1], b.p[1]) - radius, m.ymax = std::max(a.p[1], b.p[1]) + radius;
        return m;
    }

    // Sampled: poses at most half a cell apart for every point of the tool.
    m.kind = PreparedMove::Sampled;
    double disp = path.Length() + QuatAngle(a, b) * shape.reach;
    int n = static_cast<int>(std::clamp(std::ceil(disp / (cell / 2)), 1.0, 200000.0));
    m.poses.reserve(n + 1);
    for (int k = 0; k <= n; ++k) m.poses.push_back(path.At(static_cast<double>(k) / n));
    for (int g = 0; g < 4; ++g)
        if (active[g])
            for (const auto& pc : shape.groups[g]) ChordPiece(pc, cell / 8, m.frustums[g]);
    // The box of what the poses' frustums cover, not of a sphere of the tool's
    // reach about each tip: a tilted tool is long and thin in plan, and every
    // tile of a wider box would be swept for nothing.
    m.xmin = m.ymin = 1e300, m.xmax = m.ymax = -1e300;
    for (const auto& p : m.poses)
        for (int g = 0; g < 4; ++g)
            for (const auto& fr : m.frustums[g]) {
                const FrustumBox b = BoxOf(p, fr);
                m.xmin = std::min(m.xmin, b.x0), m.xmax = std::max(m.xmax, b.x1);
                m.ymin = std::min(m.ymin, b.y0), m.ymax = std::max(m.ymax, b.y1);
            }
    if (m.xmin > m.xmax) m.kind = PreparedMove::None;
    return m;
}

void SweepColumn(const PreparedMove& m, double x, double y, std::array<IvSet, 4>& out, double zLo, double zHi) {
    for (auto& s : out) s.Clear();
    if (m.kind == PreparedMove::Turning) {
        for (int g = 0; g < 4; ++g)
            if (m.active[g] && !m.regions[g].empty()) TurningColumn(m, g, x, y, out[g]);
        return;
    }
    if (m.kind == PreparedMove::VerticalLine) {
        const double ax = x - m.p0[0], ay = y - m.p0[1];
        double tc = 0, rmin2 = ax * ax + ay * ay;
        if (m.L2 >= 1e-18) {
            tc = (ax * m.d[0] + ay * m.d[1]) * m.invL2;
            rmin2 = std::max(0.0, rmin2 - tc * tc * m.L2);
        }
        if (rmin2 > m.reach2) return;
        const double tipLo = m.tipLo, tipHi = m.tipHi;
        for (int g = 0; g < 4; ++g) {
            if (!m.active[g]) continue;
            for (const auto& pc : m.shape->groups[g]) {
                const double low = pc.mirrored ? -pc.hTop : pc.hBase, high = pc.mirrored ? -pc.hBase : pc.hTop;
                if (tipLo + low >= zHi || tipHi + high <= zLo) continue;
                const double z0 = pc.mirrored ? -m.p0[2] : m.p0[2], dz = pc.mirrored ? -m.d[2] : m.d[2];
                double lo, hi;
                if (LinePiece(m, pc, ax, ay, z0, m.d[0], m.d[1], dz, m.L2, tc, rmin2, pc.mirrored ? -zLo : zHi, lo, hi)) {
                    if (pc.mirrored) out[g].Add(-hi, -lo);
                    else out[g].Add(lo, hi);
                }
            }
        }
        return;
    }
    // An arc about a vertical axis: the tip stays between its end heights, so a
    // piece wholly above or below the column's material is left out, as on lines.
    const double tipLo = std::min(m.z0, m.z0 + m.dz), tipHi = std::max(m.z0, m.z0 + m.dz);
    ArcColumn column(m, x, y);
    for (int g = 0; g < 4; ++g) {
        if (!m.active[g]) continue;
        for (const auto& pc : m.shape->groups[g]) {
            const double low = pc.mirrored ? -pc.hTop : pc.hBase, high = pc.mirrored ? -pc.hBase : pc.hTop;
            if (tipLo + low >= zHi || tipHi + high <= zLo) continue;
            ArcPiece(pc, m, column, pc.mirrored, out[g], m.cell);
        }
    }
}

void SweepPoint(const PreparedMove& m, double x, double y, std::array<IvSet, 4>& out) {
    if (m.kind == PreparedMove::Chords) {
        for (auto& s : out) s.Clear();
        std::array<IvSet, 4> part;
        for (const PreparedMove& chord : m.chords) {
            SweepPoint(chord, x, y, part);
            for (int g = 0; g < 4; ++g)
                for (int k = 0; k < part[g].n; ++k) out[g].Add(part[g].iv[k].lo, part[g].iv[k].hi);
        }
        return;
    }
    if (m.kind != PreparedMove::Sampled) return SweepColumn(m, x, y, out);
    for (auto& s : out) s.Clear();
    for (const auto& pose : m.poses)
        for (int grp = 0; grp < 4; ++grp) {
            if (!m.active[grp]) continue;
            for (const auto& fr : m.frustums[grp]) {
                double lo, hi;
                if (LineFrustum(pose, fr, x, y, lo, hi)) out[grp].Add(lo, hi);
            }
        }
}

void SweepTileSampled(const PreparedMove& m, const GridDesc& g, int ca, int cb, int ra, int rb,
                      std::vector<std::array<IvSet, 4>>& out) {
    if (out.size() < static_cast<std::size_t>(kTileColumns)) out.resize(kTileColumns);
    const int i0 = ca & ~(kTile - 1), j0 = ra & ~(kTile - 1);
    // Only the range is read back: its sets are emptied, not the whole tile's
    // (a tile's sets are over half a megabyte).
    for (int j = ra; j <= rb; ++j)
        for (int i = ca; i <= cb; ++i)
            for (IvSet& set : out[(j - j0) * kTile + (i - i0)]) set.Clear();
    for (const auto& pose : m.poses) {
        for (int grp = 0; grp < 4; ++grp) {
            if (!m.active[grp]) continue;
            for (const auto& fr : m.frustums[grp]) {
                const FrustumBox b = BoxOf(pose, fr);
                int fa, fb, ga, gb;
                g.ColumnRangeX(b.x0, b.x1, fa, fb);
                g.ColumnRangeY(b.y0, b.y1, ga, gb);
                fa = std::max(fa, ca), fb = std::min(fb, cb), ga = std::max(ga, ra), gb = std::min(gb, rb);
                for (int j = ga; j <= gb; ++j) {
                    const double y = g.Cy(j);
                    for (int i = fa; i <= fb; ++i) {
                        double lo, hi;
                        if (LineFrustum(pose, fr, g.Cx(i), y, lo, hi))
                            out[(j - j0) * kTile + (i - i0)][grp].Add(lo, hi);
                    }
                }
            }
        }
    }
}

}  // namespace kvv
