#include "calc/Poly2D.h"

#include <polyclipping/clipper.hpp>
#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "calc/Geom.h"

namespace kvmw::calc::poly {
namespace {

namespace CL = ClipperLib;

CL::IntPoint ToInt(P2 p) {
    return {static_cast<CL::cInt>(std::llround(p.x * kScale)), static_cast<CL::cInt>(std::llround(p.y * kScale))};
}
P2 ToMm(const CL::IntPoint& p) { return {static_cast<double>(p.X) / kScale, static_cast<double>(p.Y) / kScale}; }

CL::Path ToPath(const Polyline& line) {
    CL::Path out;
    out.reserve(line.size());
    for (P2 p : line) out.push_back(ToInt(p));
    return out;
}
Polyline ToPolyline(const CL::Path& path) {
    Polyline out;
    out.reserve(path.size());
    for (const auto& p : path) out.push_back(ToMm(p));
    return out;
}

// Clipper rounds the steps of a round corner to whole counts, so that the last
// step may be half as long again as asked (its chord then lies up to 2.25 times
// the asked deviation from the arc): it is asked for 0.4 of the tolerance.
double ClipperArcTolerance(double tolerance) { return std::max(tolerance, 1e-5) * 0.4 * kScale; }

CL::Paths PathsOf(const Area& area) {
    CL::Paths out;
    for (const Polyline& loop : area.Loops()) out.push_back(ToPath(loop));
    return out;
}

void AddShapes(const CL::PolyNode& node, Area& area) {
    // Children of an outer loop are its islands; children of an island are outer loops again.
    for (const CL::PolyNode* outer : node.Childs) {
        if (outer->IsOpen()) continue;
        Shape s;
        s.outer = ToPolyline(outer->Contour);
        for (const CL::PolyNode* hole : outer->Childs) {
            s.islands.push_back(ToPolyline(hole->Contour));
            AddShapes(*hole, area);
        }
        area.shapes.push_back(std::move(s));
    }
}

Area AreaOf(CL::PolyTree& tree) {
    Area area;
    AddShapes(tree, area);
    return area;
}

Area Boolean(const Area& a, const Area& b, CL::ClipType type) {
    CL::Clipper c;
    c.AddPaths(PathsOf(a), CL::ptSubject, true);
    c.AddPaths(PathsOf(b), CL::ptClip, true);
    CL::PolyTree tree;
    c.Execute(type, tree, CL::pftNonZero, CL::pftNonZero);
    return AreaOf(tree);
}

double SegmentDistance(P2 p, P2 a, P2 b) {
    P2 ab = b - a;
    double l2 = Dot(ab, ab);
    double t = l2 > 0 ? std::clamp(Dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
    return Dist(p, a + ab * t);
}

void DouglasPeucker(const Polyline& pts, std::size_t i0, std::size_t i1, double tol, std::vector<char>& keep) {
    if (i1 <= i0 + 1) return;
    double worst = -1;
    std::size_t at = i0;
    for (std::size_t i = i0 + 1; i < i1; ++i) {
        double d = SegmentDistance(pts[i], pts[i0], pts[i1]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst <= tol) return;
    keep[at] = 1;
    DouglasPeucker(pts, i0, at, tol, keep);
    DouglasPeucker(pts, at, i1, tol, keep);
}

// Points along one line or arc (the start left out).
void Flatten(const Element& e, double tol, Polyline& out, double& zSum, int& zCount) {
    int n = 1;
    if (e.arc && e.radius > tol) {
        double maxStep = 2.0 * std::acos(std::max(-1.0, 1.0 - tol / e.radius));
        n = std::max(1, static_cast<int>(std::ceil(e.sweep / std::max(maxStep, 1e-6))));
    } else if (e.arc) {
        n = 4;
    }
    for (int i = 1; i <= n; ++i) {
        Point p = i == n ? e.end : e.At(static_cast<double>(i) / n);
        out.push_back({p.x(), p.y()});
        zSum += p.z();
        ++zCount;
    }
}

}  // namespace

double Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
double Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
double Norm(P2 a) { return std::hypot(a.x, a.y); }
double Dist(P2 a, P2 b) { return Norm(a - b); }
P2 Unit(P2 a) {
    double n = Norm(a);
    return n > 0 ? a * (1.0 / n) : a;
}

std::vector<Polyline> Area::Loops() const {
    std::vector<Polyline> out;
    for (const Shape& s : shapes) {
        out.push_back(s.outer);
        if (SignedArea(out.back()) < 0) std::reverse(out.back().begin(), out.back().end());
        for (const Polyline& i : s.islands) {
            out.push_back(i);
            if (SignedArea(out.back()) > 0) std::reverse(out.back().begin(), out.back().end());
        }
    }
    return out;
}

Polyline Simplify(const Polyline& points, double tolerance, bool closed) {
    if (points.size() < 3) return points;
    Polyline pts = points;
    if (closed) pts.push_back(points.front());
    std::vector<char> keep(pts.size(), 0);
    keep.front() = keep.back() = 1;
    if (closed) {
        // Split the ring at its farthest point from the start so that both halves are open runs.
        std::size_t far = 0;
        double best = -1;
        for (std::size_t i = 1; i + 1 < pts.size(); ++i)
            if (double d = Dist(pts[i], pts[0]); d > best) best = d, far = i;
        keep[far] = 1;
        DouglasPeucker(pts, 0, far, tolerance, keep);
        DouglasPeucker(pts, far, pts.size() - 1, tolerance, keep);
    } else {
        DouglasPeucker(pts, 0, pts.size() - 1, tolerance, keep);
    }
    Polyline out;
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (keep[i]) out.push_back(pts[i]);
    if (closed) out.pop_back();
    return out;
}

std::vector<Contour> ContoursOf(const mwCurvArray& curves, double tolerance) {
    const double tol = std::max(tolerance, 1e-6);
    struct Piece {
        Polyline pts;
        double zSum = 0;
        int zCount = 0;
    };
    std::vector<Piece> pieces;
    for (const mwCurve& c : curves.GetCurves()) {
        std::vector<Element> elements = AnalyzeCurve(c, tol * 0.1);
        if (elements.empty()) continue;
        Piece piece;
        piece.pts.push_back({elements.front().start.x(), elements.front().start.y()});
        piece.zSum = elements.front().start.z();
        piece.zCount = 1;
        for (const Element& e : elements) Flatten(e, tol * 0.25, piece.pts, piece.zSum, piece.zCount);
        if (piece.pts.size() >= 2) pieces.push_back(std::move(piece));
    }
    // Chain pieces whose ends meet, in the order given, reversing where needed.
    std::vector<char> used(pieces.size(), 0);
    std::vector<Contour> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (used[i]) continue;
        used[i] = 1;
        Piece chain = pieces[i];
        bool grown = true;
        while (grown && Dist(chain.pts.front(), chain.pts.back()) > tol) {
            grown = false;
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                if (used[j]) continue;
                Polyline next = pieces[j].pts;
                if (Dist(next.back(), chain.pts.back()) <= tol) std::reverse(next.begin(), next.end());
                if (Dist(next.front(), chain.pts.back()) > tol) continue;
                chain.pts.insert(chain.pts.end(), next.begin() + 1, next.end());
                chain.zSum += pieces[j].zSum;
                chain.zCount += pieces[j].zCount;
                used[j] = 1;
                grown = true;
                break;
            }
        }
        Contour c;
        c.closed = chain.pts.size() >= 3 && Dist(chain.pts.front(), chain.pts.back()) <= tol;
        if (c.closed) chain.pts.pop_back();
        c.points = Simplify(chain.pts, tol * 0.1, c.closed);
        c.z = chain.zSum / std::max(1, chain.zCount);
        if (c.closed && (c.points.size() < 3 || std::abs(SignedArea(c.points)) < tol * tol)) continue;
        out.push_back(std::move(c));
    }
    return out;
}

Area Nest(const std::vector<Polyline>& loops) {
    CL::Clipper c;
    for (const Polyline& l : loops)
        if (l.size() >= 3) c.AddPath(ToPath(l), CL::ptSubject, true);
    CL::PolyTree tree;
    c.Execute(CL::ctUnion, tree, CL::pftEvenOdd, CL::pftEvenOdd);
    return AreaOf(tree);
}

namespace {
// Unites the paths `add` puts into a clipper for the items first to last:
// halves apart (in parallel) and then together, which keeps each sweep small
// when there are many of them. An item's paths go in together, so that an
// area's islands meet their outer loop.
template <class Add>
CL::Paths UniteHalves(std::size_t first, std::size_t last, const Add& add) {
    constexpr std::size_t kDirect = 64;
    CL::Clipper c;
    if (last - first <= kDirect) {
        for (std::size_t i = first; i < last; ++i) add(c, i);
    } else {
        const std::size_t middle = first + (last - first) / 2;
        CL::Paths low, high;
        tbb::parallel_invoke([&] { low = UniteHalves(first, middle, add); },
                             [&] { high = UniteHalves(middle, last, add); });
        c.AddPaths(low, CL::ptSubject, true);
        c.AddPaths(high, CL::ptClip, true);
    }
    CL::Paths out;
    c.Execute(CL::ctUnion, out, CL::pftNonZero, CL::pftNonZero);
    return out;
}
// The area of united paths, outer loops with their islands.
Area AreaOfUnited(const CL::Paths& united) {
    CL::Clipper c;
    c.AddPaths(united, CL::ptSubject, true);
    CL::PolyTree tree;
    c.Execute(CL::ctUnion, tree, CL::pftNonZero, CL::pftNonZero);
    return AreaOf(tree);
}
}  // namespace

Area UnionOfPolygons(const std::vector<Polyline>& polygons) {
    CL::Paths paths;
    paths.reserve(polygons.size());
    for (const Polyline& polygon : polygons) {
        if (polygon.size() < 3) continue;
        CL::Path path = ToPath(polygon);
        // One winding for all, so that the non-zero rule unites them.
        if (!CL::Orientation(path)) CL::ReversePath(path);
        if (CL::Area(path) <= 0) continue;
        paths.push_back(std::move(path));
    }
    return AreaOfUnited(
        UniteHalves(0, paths.size(), [&](CL::Clipper& c, std::size_t i) { c.AddPath(paths[i], CL::ptSubject, true); }));
}

Area UnionOfAreas(const std::vector<Area>& areas) {
    // Outer loops and islands keep their windings: the non-zero rule fills an
    // island another area covers.
    if (areas.empty()) return {};
    return AreaOfUnited(UniteHalves(
        0, areas.size(), [&](CL::Clipper& c, std::size_t i) { c.AddPaths(PathsOf(areas[i]), CL::ptSubject, true); }));
}

Area Offset(const Area& area, double delta, double arcTolerance) {
    if (area.Empty()) return {};
    CL::ClipperOffset co(2.0, ClipperArcTolerance(arcTolerance));
    co.AddPaths(PathsOf(area), CL::jtRound, CL::etClosedPolygon);
    CL::PolyTree tree;
    co.Execute(tree, delta * kScale);
    return AreaOf(tree);
}

Area Band(const Polyline& line, bool closed, double halfWidth, double arcTolerance) {
    if (line.size() < 2 || halfWidth <= 0) return {};
    CL::ClipperOffset co(2.0, ClipperArcTolerance(arcTolerance));
    co.AddPath(ToPath(line), CL::jtRound, closed ? CL::etClosedLine : CL::etOpenRound);
    CL::PolyTree tree;
    co.Execute(tree, halfWidth * kScale);
    return AreaOf(tree);
}

Area BoundingRect(const Area& area, double margin) {
    if (area.Empty()) return {};
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Shape& s : area.shapes)
        for (P2 p : s.outer) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    Area out;
    out.shapes.push_back({{{x0 - margin, y0 - margin}, {x1 + margin, y0 - margin}, {x1 + margin, y1 + margin},
                           {x0 - margin, y1 + margin}},
                          {}});
    return out;
}

Area Intersection(const Area& a, const Area& b) { return Boolean(a, b, CL::ctIntersection); }
Area Difference(const Area& a, const Area& b) { return Boolean(a, b, CL::ctDifference); }
Area Union(const Area& a, const Area& b) { return Boolean(a, b, CL::ctUnion); }

std::vector<Polyline> ClipInside(const std::vector<Polyline>& lines, const Area& area) {
    CL::Clipper c;
    for (const Polyline& l : lines)
        if (l.size() >= 2) c.AddPath(ToPath(l), CL::ptSubject, false);
    c.AddPaths(PathsOf(area), CL::ptClip, true);
    CL::PolyTree tree;
    c.Execute(CL::ctIntersection, tree, CL::pftNonZero, CL::pftNonZero);
    CL::Paths open;
    CL::OpenPathsFromPolyTree(tree, open);
    std::vector<Polyline> out;
    for (const auto& p : open) out.push_back(ToPolyline(p));
    return out;
}

bool Contains(const Area& area, P2 p) {
    const CL::IntPoint q = ToInt(p);
    for (const Shape& s : area.shapes) {
        if (CL::PointInPolygon(q, ToPath(s.outer)) == 0) continue;
        bool inIsland = false;
        for (const Polyline& i : s.islands)
            if (CL::PointInPolygon(q, ToPath(i)) == 1) inIsland = true;
        if (!inIsland) return true;
    }
    return false;
}

double BoundaryDistance(const Area& area, P2 p) {
    double best = std::numeric_limits<double>::infinity();
    for (const Polyline& loop : area.Loops())
        for (std::size_t i = 0; i < loop.size(); ++i)
            best = std::min(best, SegmentDistance(p, loop[i], loop[(i + 1) % loop.size()]));
    return best;
}

std::vector<P2> PointsAside(P2 a, P2 b, int farthest) {
    const double len = Dist(a, b);
    if (len < 1e-9) return {};
    const P2 mid = (a + b) * 0.5, across = Left((b - a) * (1 / len));
    std::vector<P2> out;
    for (int k = 1; k <= farthest; ++k)
        for (double side : {1.0, -1.0}) out.push_back(mid + across * (side * k * len / 8));
    return out;
}

std::vector<P2> PointsAlong(const Polyline& loop, double step) {
    std::vector<P2> out;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const P2 a = loop[k], b = loop[(k + 1) % loop.size()];
        const int n = std::max(1, static_cast<int>(std::ceil(Dist(a, b) / step)));
        for (int t = 0; t < n; ++t) out.push_back(a + (b - a) * (static_cast<double>(t) / n));
    }
    return out;
}

bool SegmentInside(const Area& area, P2 a, P2 b) {
    if (!Contains(area, a) && BoundaryDistance(area, a) > 1e-3) return false;
    // Any crossing of a loop leaves the area (touching loops is allowed).
    const double len = Dist(a, b);
    if (len < 1e-9) return true;
    for (const Polyline& loop : area.Loops())
        for (std::size_t i = 0; i < loop.size(); ++i) {
            P2 c = loop[i], d = loop[(i + 1) % loop.size()];
            P2 r = b - a, s = d - c;
            double den = Cross(r, s);
            if (std::abs(den) < 1e-15) continue;
            double t = Cross(c - a, s) / den, u = Cross(c - a, r) / den;
            const double eps = 1e-6;
            if (t > eps && t < 1 - eps && u > eps && u < 1 - eps) return false;
        }
    // No proper crossing: inside when the middle is inside.
    P2 m = (a + b) * 0.5;
    return Contains(area, m) || BoundaryDistance(area, m) <= 1e-3;
}

double SignedArea(const Polyline& loop) {
    double a = 0;
    for (std::size_t i = 0, n = loop.size(); i < n; ++i) a += Cross(loop[i], loop[(i + 1) % n]);
    return a / 2;
}

double Length(const Polyline& points, bool closed) {
    double l = 0;
    for (std::size_t i = 1; i < points.size(); ++i) l += Dist(points[i - 1], points[i]);
    if (closed && points.size() > 1) l += Dist(points.back(), points.front());
    return l;
}

Polyline OffsetOpen(const Polyline& line, double d, double arcTolerance) {
    Polyline pts;
    for (P2 p : line)
        if (pts.empty() || Dist(pts.back(), p) > 1e-9) pts.push_back(p);
    if (pts.size() < 2) return pts;
    const double r = std::abs(d);
    auto normal = [&](std::size_t i) { return Left(Unit(pts[i + 1] - pts[i])) * d; };
    Polyline out;
    out.push_back(pts[0] + normal(0));
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        P2 n0 = normal(i - 1), n1 = normal(i);
        P2 t0 = Unit(pts[i] - pts[i - 1]), t1 = Unit(pts[i + 1] - pts[i]);
        double turn = Cross(t0, t1);
        // The offset side is outside the corner when the path turns away from it.
        bool outer = (d > 0) ? turn < -1e-12 : turn > 1e-12;
        if (outer) {
            double a0 = std::atan2(n0.y, n0.x), a1 = std::atan2(n1.y, n1.x);
            double sweep = a1 - a0;
            while (sweep > std::numbers::pi) sweep -= 2 * std::numbers::pi;
            while (sweep < -std::numbers::pi) sweep += 2 * std::numbers::pi;
            double maxStep = 2.0 * std::acos(std::max(-1.0, 1.0 - std::max(arcTolerance, 1e-6) / std::max(r, 1e-9)));
            int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / std::max(maxStep, 1e-3))));
            for (int k = 0; k <= n; ++k) {
                double a = a0 + sweep * k / n;
                out.push_back(pts[i] + P2{std::cos(a), std::sin(a)} * r);
            }
        } else {
            // Meet the two moved pieces where they cross.
            P2 a = pts[i - 1] + n0, b = pts[i] + n0, c = pts[i] + n1, e = pts[i + 1] + n1;
            P2 rr = b - a, s = e - c;
            double den = Cross(rr, s);
            if (std::abs(den) < 1e-12) {
                out.push_back(b);
            } else {
                double t = Cross(c - a, s) / den;
                out.push_back(a + rr * t);
            }
        }
    }
    out.push_back(pts.back() + normal(pts.size() - 2));
    return out;
}

LoopPoint NearestOnLoop(const Polyline& loop, P2 p) {
    LoopPoint best;
    double bestD = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < loop.size(); ++i) {
        P2 a = loop[i], b = loop[(i + 1) % loop.size()];
        P2 ab = b - a;
        double l2 = Dot(ab, ab);
        double t = l2 > 0 ? std::clamp(Dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
        P2 q = a + ab * t;
        if (double dd = Dist(p, q); dd < bestD) bestD = dd, best = {i, q};
    }
    return best;
}

Polyline StartLoopAt(const Polyline& loop, const LoopPoint& at) {
    Polyline out;
    const std::size_t n = loop.size();
    out.push_back(at.point);
    for (std::size_t k = 1; k <= n; ++k) {
        P2 p = loop[(at.segment + k) % n];
        if (Dist(p, out.back()) > 1e-7) out.push_back(p);
    }
    if (Dist(out.back(), at.point) <= 1e-7) out.pop_back();
    return out;
}

}  // namespace kvmw::calc::poly
