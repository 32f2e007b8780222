#include "TurningInserts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Kavri::Cam::TurningShapes {
namespace {

using Geometry2D::Curve;
using KVM::SSE::Matrix3d;

constexpr double kPi = std::numbers::pi;
constexpr double kTiny = 1e-12;

Vector2d Direction(double angle) { return {std::cos(angle), std::sin(angle)}; }

struct RoundedCorner {
    Vector2d in;       // where the arc starts (the corner itself when not rounded)
    Vector2d out;      // where it ends
    Vector2d center;   // the corner itself when not rounded
    double radius = 0.0;
};

RoundedCorner Round(const Vector2d& prev, const Vector2d& p, const Vector2d& next, double radius) {
    RoundedCorner c{p, p, p, 0.0};
    if (radius <= 0.0) return c;
    const Vector2d u1 = (prev - p).Normalized();
    const Vector2d u2 = (next - p).Normalized();
    const double angle = std::acos(std::clamp(u1.Dot(u2), -1.0, 1.0));
    if (angle < kTiny || angle > kPi - 1e-9) return c;  // no corner to round
    const double half = angle / 2.0;
    // The arc must leave room for the neighbouring corners' arcs.
    const double room = 0.5 * std::min((prev - p).Length(), (next - p).Length());
    double t = radius / std::tan(half);
    if (t > room) {
        t = room;
        radius = t * std::tan(half);
    }
    c.in = p + u1 * t;
    c.out = p + u2 * t;
    c.center = p + (u1 + u2).Normalized() * (radius / std::sin(half));
    c.radius = radius;
    return c;
}

std::vector<RoundedCorner> Corners(const std::vector<Vector2d>& points, const std::vector<double>& radii) {
    const size_t n = points.size();
    std::vector<RoundedCorner> corners;
    for (size_t i = 0; i < n; ++i)
        corners.push_back(Round(points[(i + n - 1) % n], points[i], points[(i + 1) % n], i < radii.size() ? radii[i] : 0.0));
    return corners;
}

Curve CurveOf(const std::vector<RoundedCorner>& corners) {
    Curve curve;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const RoundedCorner& c = corners[i];
        if (c.radius > 0.0) curve.AddArc(c.center, c.in, c.out, false);
        const Vector2d& to = corners[(i + 1) % n].in;
        if ((to - c.out).Length() > kTiny) curve.AddLine(c.out, to);
    }
    return curve;
}

bool IsConvexCcw(const std::vector<Vector2d>& points) {
    const size_t n = points.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        const Vector2d a = points[(i + 1) % n] - points[i];
        const Vector2d b = points[(i + 2) % n] - points[(i + 1) % n];
        if (a.Length() <= kTiny || a.Cross(b) <= kTiny) return false;
    }
    return true;
}

// The insert of a convex polygon whose cutting corner is point 0, moved so
// that its tip point (the corner's centre less `tipOffset` times its radius)
// lies at the origin.
Insert Finish(const std::vector<Vector2d>& points, const std::vector<double>& radii, const Vector2d& tipOffset) {
    Insert insert;
    if (!IsConvexCcw(points)) return insert;
    const auto corners = Corners(points, radii);
    insert.noseRadius = corners[0].radius;
    const Vector2d tip = corners[0].center - Vector2d(tipOffset.x * insert.noseRadius, tipOffset.y * insert.noseRadius);
    insert.contour = CurveOf(corners);
    insert.contour *= Translation(-tip);
    insert.noseCenter = corners[0].center - tip;
    return insert;
}

bool Positive(double v) { return std::isfinite(v) && v > 0.0; }

// Lines through the points and back to the first, without zero-length lines.
Curve ClosedPolyline(const std::vector<Vector2d>& points) {
    Curve curve;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2d& a = points[i];
        const Vector2d& b = points[(i + 1) % points.size()];
        if ((b - a).Length() > kTiny) curve.AddLine(a, b);
    }
    return curve;
}

}  // namespace

Matrix3d Rotation(double angle) {
    Matrix3d m;
    const double c = std::cos(angle), s = std::sin(angle);
    m(0, 0) = c;
    m(0, 1) = s;
    m(1, 0) = -s;
    m(1, 1) = c;
    return m;
}

Matrix3d Translation(const Vector2d& offset) {
    Matrix3d m;
    m(2, 0) = offset.x;
    m(2, 1) = offset.y;
    return m;
}

Matrix3d MirrorAxial() {
    Matrix3d m;
    m(1, 1) = -1.0;
    return m;
}

Matrix3d MountingMatrix(bool leftHand, int direction) {
    Matrix3d m;
    if (leftHand) m = m * MirrorAxial();
    if (direction == 3) m = m * MirrorAxial();
    if (direction == 1) m = m * Rotation(kPi / 2.0);
    return m;
}

Curve RoundedPolygon(const std::vector<Vector2d>& points, const std::vector<double>& radii) {
    if (points.size() < 3) return Curve();
    return CurveOf(Corners(points, radii));
}

Insert ParallelogramInsert(const CornerEdges& edges, double mainLength, double sideLength, double noseRadius) {
    if (!Positive(mainLength) || !Positive(sideLength) || !(edges.cornerAngle > 0.0 && edges.cornerAngle < kPi))
        return {};
    const double mainDirection = edges.enteringAngle - kPi / 2.0;
    const Vector2d p1 = Direction(mainDirection) * mainLength;
    const Vector2d p3 = Direction(mainDirection + edges.cornerAngle) * sideLength;
    return Finish({{0.0, 0.0}, p1, p1 + p3, p3}, {std::max(0.0, noseRadius)}, {1.0, 1.0});
}

Insert RegularInsert(int corners, double inscribedCircle, double enteringAngle, double noseRadius) {
    if (corners < 3 || !Positive(inscribedCircle)) return {};
    const double turn = 2.0 * kPi / corners;
    const double side = inscribedCircle * std::tan(kPi / corners);
    std::vector<Vector2d> points{{0.0, 0.0}};
    for (int k = 0; k + 1 < corners; ++k)
        points.push_back(points.back() + Direction(enteringAngle - kPi / 2.0 + k * turn) * side);
    return Finish(points, {std::max(0.0, noseRadius)}, {1.0, 1.0});
}

Insert RoundInsert(double diameter) {
    Insert insert;
    if (!Positive(diameter)) return insert;
    const double r = diameter / 2.0;
    const Vector2d c(r, r);
    insert.contour.AddArc(c, {r, 0.0}, {r, diameter}, false);
    insert.contour.AddArc(c, {r, diameter}, {r, 0.0}, false);
    insert.noseCenter = c;
    insert.noseRadius = r;
    return insert;
}

Insert TwoEdgeInsert(double mainAngle, double auxiliaryAngle, double frontLength, double rearLength, double noseRadius) {
    return ParallelogramInsert({mainAngle, kPi - mainAngle - auxiliaryAngle}, frontLength, rearLength, noseRadius);
}

Insert GrooveInsert(const GrooveBlade& b) {
    if (!Positive(b.length) || !Positive(b.width) || !(b.apexAngle > 0.0 && b.apexAngle < kPi)) return {};
    const Vector2d side1 = Direction(b.firstClearance);
    const Vector2d front = Direction(b.apexAngle);
    if (front.y <= kTiny) return {};
    const Vector2d p0(0.0, 0.0);
    const Vector2d pb = front * (b.width / front.y);
    const Vector2d side2 = Direction(-b.secondClearance);
    return Finish({p0, side1 * b.length, pb + side2 * b.length, pb},
                  {std::max(0.0, b.firstRadius), 0.0, 0.0, std::max(0.0, b.secondRadius)}, {1.0, 1.0});
}

double GrooveBladeLongest(const GrooveBlade& b) {
    const Vector2d side1 = Direction(b.firstClearance), side2 = Direction(-b.secondClearance);
    const Vector2d front = Direction(b.apexAngle);
    const double lean = -side1.Cross(side2);
    if (!(lean > kTiny) || front.y <= kTiny) return std::numeric_limits<double>::infinity();
    // The far edge keeps a left turn at each of its corners while shorter.
    const Vector2d pb = front * (b.width / front.y);
    return std::min(side1.Cross(pb), -pb.Cross(side2)) / lean;
}

Insert ThreadInsert(double profileAngle, double width, double length, double noseRadius) {
    if (!Positive(width) || !(profileAngle > 0.0 && profileAngle < kPi)) return {};
    const double half = width / 2.0;
    const double flank = half / std::tan(profileAngle / 2.0);
    std::vector<Vector2d> points{{0.0, 0.0}, {flank, -half}};
    if (length > flank + kTiny) {
        points.emplace_back(length, -half);
        points.emplace_back(length, half);
    }
    points.emplace_back(flank, half);
    // The tip point of a threading insert is the apex of its rounded V.
    return Finish(points, {std::max(0.0, noseRadius)}, {1.0, 0.0});
}

namespace {

// The points of the curve, arcs as chords of at most five degrees.
std::vector<Vector2d> Outline(const Curve& curve) {
    std::vector<Vector2d> points;
    for (const auto& segment : curve) {
        if (points.empty()) points.push_back(segment->GetStart());
        if (const auto* arc = dynamic_cast<const Geometry2D::Arc*>(segment.get())) {
            const Vector2d c = arc->GetCenter(), a = arc->GetStart() - c;
            const int n = std::max(1, static_cast<int>(std::ceil(std::abs(arc->GetSweep()) / (5.0 * kPi / 180.0))));
            for (int i = 1; i < n; ++i) {
                const double t = arc->GetSweep() * i / n, co = std::cos(t), si = std::sin(t);
                points.push_back(c + Vector2d{a.x * co - a.y * si, a.x * si + a.y * co});
            }
        }
        points.push_back(segment->GetEnd());
    }
    return points;
}

// The lowest Y of the closed outline on the line at X; false when it misses it.
bool LowestAt(const std::vector<Vector2d>& outline, double x, double& y) {
    bool found = false;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const Vector2d a = outline[i], b = outline[i + 1];
        if (std::min(a.x, b.x) > x || std::max(a.x, b.x) < x) continue;
        const double at = std::abs(b.x - a.x) < kTiny ? std::min(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        y = found ? std::min(y, at) : at, found = true;
    }
    return found;
}

// Where the head's front corner stands across the axis: the head runs from
// (extension, corner) to (head, y0) and must keep behind the insert's cutting
// edge (its -Y side from the tip), or the holder would stand proud of the edge
// that cuts a face or a shoulder and rub the face it leaves. The edge ends
// where the insert's outline turns away from the axis steeply (its far
// corner): beyond it the insert stands behind its own edge.
double FrontCorner(const Curve& insert, double extension, double head, double y0) {
    const std::vector<Vector2d> outline = Outline(insert);
    double corner = 0.0;
    constexpr int kSamples = 400;
    constexpr double kSteep = 0.5;  // the edge's rise across per length out
    const double span = head - extension;
    double before = 0.0;
    bool any = false;
    for (int i = 0; i < kSamples; ++i) {
        const double t = span > kTiny ? static_cast<double>(i) / kSamples : 0.0;
        double lowest = 0.0;
        if (!LowestAt(outline, extension + t * span, lowest)) {
            if (any) break;
            continue;
        }
        if (any && lowest - before > kSteep * span / kSamples) break;
        before = lowest, any = true;
        // The head's Y at t is corner·(1 − t) + y0·t.
        corner = std::max(corner, (lowest - y0 * t) / (1.0 - t));
        if (span <= kTiny) break;
    }
    return corner;
}

}  // namespace

Holder MakeHolder(const HolderSize& s, const Curve& insert) {
    Holder holder;
    const double across = s.round ? s.diameter : s.width;
    const double head = std::max(s.workingLength, s.extension);
    if (!Positive(across) || !Positive(s.workingWidth) || !(s.extension >= 0.0) || !(s.length > head)) return holder;
    const double y0 = s.workingWidth - across;
    const double y1 = s.workingWidth;
    const double corner = std::min(FrontCorner(insert, s.extension, head, y0), y1 - 1e-6);
    holder.outline =
        ClosedPolyline({{s.extension, corner}, {head, y0}, {s.length, y0}, {s.length, y1}, {s.extension, y1}});
    if (s.round && head > s.extension) {
        holder.head = ClosedPolyline({{s.extension, corner}, {head, y0}, {head, y1}, {s.extension, y1}});
        holder.shank = ClosedPolyline({{head, y0}, {s.length, y0}, {s.length, y1}, {head, y1}});
    }
    return holder;
}

}  // namespace Kavri::Cam::TurningShapes
