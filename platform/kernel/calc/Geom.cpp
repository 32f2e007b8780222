#include "calc/Geom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvmw::calc {

namespace {

Point Rotate(const Point& v, const Point& axis, double angle) {
    // Rodrigues' rotation of v about the unit axis.
    return v * std::cos(angle) + axis.Cross(v) * std::sin(angle) + axis * (axis.Dot(v) * (1 - std::cos(angle)));
}

// Circle through three points: centre, radius and unit normal; false when collinear.
bool Circle3(const Point& a, const Point& b, const Point& c, Point& center, double& r, Point& normal) {
    Point ab = b - a, ac = c - a;
    Point n = ab.Cross(ac);
    double n2 = n.Length2();
    double scale = std::max(ab.Length2(), ac.Length2());
    if (n2 <= 1e-18 * scale * scale || scale <= 0) return false;
    Point toCenter = (n.Cross(ab) * ac.Length2() + ac.Cross(n) * ab.Length2()) / (2.0 * n2);
    center = a + toCenter;
    r = toCenter.Length();
    normal = n / std::sqrt(n2);
    return true;
}

double AngleAbout(const Point& from, const Point& to, const Point& axis) {
    double a = std::atan2(axis.Dot(from.Cross(to)), from.Dot(to));
    return a < 0 ? a + kTwoPi : a;
}

// A rational Bezier piece evaluated at t (de Casteljau in homogeneous form).
Point BezierAt(const std::vector<cadcam::mwControlPoint>& p, double t) {
    std::vector<std::array<double, 4>> h;
    for (const auto& c : p) h.push_back({c.x * c.w, c.y * c.w, c.z * c.w, c.w});
    for (size_t r = 1; r < h.size(); ++r)
        for (size_t i = 0; i + r < h.size(); ++i)
            for (int k = 0; k < 4; ++k) h[i][k] = h[i][k] * (1 - t) + h[i + 1][k] * t;
    return {h[0][0] / h[0][3], h[0][1] / h[0][3], h[0][2] / h[0][3]};
}

double DistToSegment(const Point& p, const Point& a, const Point& b) {
    Point ab = b - a;
    double l2 = ab.Length2();
    double t = l2 > 0 ? std::clamp((p - a).Dot(ab) / l2, 0.0, 1.0) : 0.0;
    return (p - (a + ab * t)).Length();
}

void Subdivide(const std::vector<cadcam::mwControlPoint>& piece, double t0, double t1, const Point& p0,
               const Point& p1, double tol, int depth, std::vector<Element>& out) {
    double tm = (t0 + t1) / 2;
    Point pm = BezierAt(piece, tm);
    Point q1 = BezierAt(piece, (t0 + tm) / 2), q2 = BezierAt(piece, (tm + t1) / 2);
    double dev = std::max({DistToSegment(pm, p0, p1), DistToSegment(q1, p0, p1), DistToSegment(q2, p0, p1)});
    if (dev <= tol || depth >= 16) {
        Element e;
        e.start = p0;
        e.end = p1;
        out.push_back(e);
        return;
    }
    Subdivide(piece, t0, tm, p0, pm, tol, depth + 1, out);
    Subdivide(piece, tm, t1, pm, p1, tol, depth + 1, out);
}
}  // namespace

Point Element::At(double t) const {
    if (!arc) return start + (end - start) * t;
    Point a = axis.Normalized();
    Point radial = start - center;
    Point p = center + Rotate(radial, a, sweep * t);
    // Helical climb along the axis, if any.
    double climb = (end - center).Dot(a) - radial.Dot(a);
    return p + a * (climb * t);
}

std::vector<Element> AnalyzeCurve(const mwCurve& curve, double tol) {
    std::vector<Element> out;
    if (curve.IsEmpty()) return out;
    tol = tol > 1e-9 ? tol : 1e-9;
    for (const auto& piece : curve.ToBezierPieces()) {
        Point p0 = BezierAt(piece, 0), p1 = BezierAt(piece, 1);
        if (piece.size() == 2) {
            Element e;
            e.start = p0;
            e.end = p1;
            out.push_back(e);
            continue;
        }
        Point pm = BezierAt(piece, 0.5);
        Point c, n;
        double r;
        bool onCircle = false;
        if (Circle3(p0, pm, p1, c, r, n)) {
            onCircle = true;
            for (double t : {0.125, 0.25, 0.375, 0.625, 0.75, 0.875}) {
                Point q = BezierAt(piece, t);
                if (std::abs((q - c).Length() - r) > tol || std::abs((q - c).Dot(n)) > tol) {
                    onCircle = false;
                    break;
                }
            }
        }
        if (onCircle) {
            Element e;
            e.arc = true;
            e.start = p0;
            e.end = p1;
            e.center = c;
            e.radius = r;
            // The axis follows the motion: p0 -> pm -> p1 runs counter-clockwise about n.
            e.axis = n;
            e.sweep = AngleAbout(p0 - c, p1 - c, n);
            if (!out.empty() && out.back().arc && (out.back().center - c).Length() <= tol &&
                std::abs(out.back().radius - r) <= tol && out.back().axis.Dot(n) > 1 - 1e-9 &&
                (out.back().end - p0).Length() <= tol && out.back().sweep + e.sweep <= kTwoPi + 1e-9) {
                out.back().end = p1;
                out.back().sweep += e.sweep;
            } else {
                out.push_back(e);
            }
            continue;
        }
        Subdivide(piece, 0, 1, p0, p1, tol, 0, out);
    }
    // Drop zero-length lines.
    std::erase_if(out, [](const Element& e) { return !e.arc && (e.end - e.start).Length() <= 1e-12; });
    return out;
}

// ------------------------------------------------------------------ height field

HeightField::HeightField(const std::vector<const mwMeshArray*>& meshes, double radius)
    : HeightField([&] {
          std::vector<std::pair<const mwMeshArray*, double>> each;
          for (const auto* arr : meshes) each.emplace_back(arr, radius);
          return each;
      }()) {}

HeightField::HeightField(const std::vector<std::pair<const mwMeshArray*, double>>& meshes) : radius_(0.0) {
    for (const auto& [arr, radius] : meshes) {
        if (!arr) continue;
        const double r = std::max(0.0, radius);
        radius_ = std::max(radius_, r);
        for (const auto& m : arr->GetMeshes()) {
            const auto& pts = m.GetPoints();
            for (const auto& t : m.GetTriangles()) {
                Tri tri{pts[t.points[0]], pts[t.points[1]], pts[t.points[2]], 0, 0, 0, 0, r};
                tri.minX = std::min({tri.a.x(), tri.b.x(), tri.c.x()});
                tri.maxX = std::max({tri.a.x(), tri.b.x(), tri.c.x()});
                tri.minY = std::min({tri.a.y(), tri.b.y(), tri.c.y()});
                tri.maxY = std::max({tri.a.y(), tri.b.y(), tri.c.y()});
                const Point n = (tri.b - tri.a).Cross(tri.c - tri.a);
                if ((tri.sloped = std::abs(n.z()) > 1e-12)) {
                    tri.gx = -n.x() / n.z(), tri.gy = -n.y() / n.z();
                    tri.g = std::hypot(tri.gx, tri.gy);
                }
                tris_.push_back(tri);
            }
        }
    }
    Index();
}

void HeightField::Index() {
    if (tris_.empty()) return;
    double minX = tris_[0].minX, minY = tris_[0].minY, maxX = tris_[0].maxX, maxY = tris_[0].maxY;
    for (const auto& t : tris_) {
        minX = std::min(minX, t.minX);
        minY = std::min(minY, t.minY);
        maxX = std::max(maxX, t.maxX);
        maxY = std::max(maxY, t.maxY);
    }
    double extent = std::max({maxX - minX, maxY - minY, 1e-6});
    cell_ = std::max(extent / 128.0, 1e-3);
    x0_ = minX;
    y0_ = minY;
    nx_ = static_cast<int>((maxX - minX) / cell_) + 1;
    ny_ = static_cast<int>((maxY - minY) / cell_) + 1;
    grid_.assign(static_cast<size_t>(nx_) * ny_, {});
    for (int i = 0; i < static_cast<int>(tris_.size()); ++i) {
        auto& t = tris_[i];
        int ix0 = static_cast<int>((t.minX - x0_) / cell_), ix1 = static_cast<int>((t.maxX - x0_) / cell_);
        int iy0 = static_cast<int>((t.minY - y0_) / cell_), iy1 = static_cast<int>((t.maxY - y0_) / cell_);
        t.cellX = std::max(0, ix0), t.cellY = std::max(0, iy0);
        for (int ix = std::max(0, ix0); ix <= std::min(nx_ - 1, ix1); ++ix)
            for (int iy = std::max(0, iy0); iy <= std::min(ny_ - 1, iy1); ++iy)
                grid_[static_cast<size_t>(ix) * ny_ + iy].push_back(i);
    }
}

double HeightField::TriTop(const Tri& t, double x, double y) const {
    const double inf = -std::numeric_limits<double>::infinity();
    const double r = t.radius;
    double best = inf;
    auto consider = [&](double px, double py, double pz) {
        if ((px - x) * (px - x) + (py - y) * (py - y) <= r * r + 1e-12) best = std::max(best, pz);
    };
    const Point* v[3] = {&t.a, &t.b, &t.c};
    // Vertices inside the disc.
    for (const Point* p : v) consider(p->x(), p->y(), p->z());
    // Edges: the clipped part's ends (circle crossings); for r = 0 the edge points
    // under the centre are covered by the interior test below.
    for (int k = 0; k < 3; ++k) {
        const Point& a = *v[k];
        const Point& b = *v[(k + 1) % 3];
        double dx = b.x() - a.x(), dy = b.y() - a.y();
        double fx = a.x() - x, fy = a.y() - y;
        double A = dx * dx + dy * dy;
        if (A <= 1e-24) continue;
        double B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - r * r;
        double disc = B * B - 4 * A * C;
        if (disc < 0) continue;
        double s = std::sqrt(disc);
        for (double tt : {(-B - s) / (2 * A), (-B + s) / (2 * A)})
            if (tt >= 0 && tt <= 1) best = std::max(best, a.z() + (b.z() - a.z()) * tt);
    }
    // The plane's highest point on the disc, when it lies inside the triangle (also
    // the centre itself for a zero radius or a horizontal triangle).
    if (t.sloped) {
        const double gx = t.gx, gy = t.gy, g = t.g;  // dz/dx, dz/dy
        double px = x, py = y;
        if (g > 1e-15) {
            px += r * gx / g;
            py += r * gy / g;
        }
        // Inside test in the xy projection.
        auto side = [](const Point& p, const Point& q, double sx, double sy) {
            return (q.x() - p.x()) * (sy - p.y()) - (q.y() - p.y()) * (sx - p.x());
        };
        double s0 = side(t.a, t.b, px, py), s1 = side(t.b, t.c, px, py), s2 = side(t.c, t.a, px, py);
        bool inside = (s0 >= -1e-12 && s1 >= -1e-12 && s2 >= -1e-12) || (s0 <= 1e-12 && s1 <= 1e-12 && s2 <= 1e-12);
        if (inside) best = std::max(best, t.a.z() + gx * (px - t.a.x()) + gy * (py - t.a.y()));
    }
    return best;
}

double HeightField::TopAt(double x, double y) const {
    double best = -std::numeric_limits<double>::infinity();
    if (tris_.empty()) return best;
    int ix0 = static_cast<int>(std::floor((x - radius_ - x0_) / cell_));
    int ix1 = static_cast<int>(std::floor((x + radius_ - x0_) / cell_));
    int iy0 = static_cast<int>(std::floor((y - radius_ - y0_) / cell_));
    int iy1 = static_cast<int>(std::floor((y + radius_ - y0_) / cell_));
    ix0 = std::max(ix0, 0);
    iy0 = std::max(iy0, 0);
    ix1 = std::min(ix1, nx_ - 1);
    iy1 = std::min(iy1, ny_ - 1);
    for (int ix = ix0; ix <= ix1; ++ix)
        for (int iy = iy0; iy <= iy1; ++iy)
            for (int i : grid_[static_cast<size_t>(ix) * ny_ + iy]) {
                const Tri& t = tris_[i];
                if (t.maxX < x - radius_ || t.minX > x + radius_ || t.maxY < y - radius_ || t.minY > y + radius_) continue;
                // A triangle over several cells of the disc is met once, in the first.
                if (ix != std::max(ix0, t.cellX) || iy != std::max(iy0, t.cellY)) continue;
                best = std::max(best, TriTop(t, x, y));
            }
    return best;
}

double HeightField::TopAlong(const Point& a, const Point& b, double step) const {
    double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    int n = std::max(1, static_cast<int>(std::ceil(len / std::max(step, 1e-3))));
    n = std::min(n, 100000);
    double best = -std::numeric_limits<double>::infinity();
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        best = std::max(best, TopAt(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t));
    }
    return best;
}

// ------------------------------------------------------------------ path builder

void PathBuilder::NewContour() {
    if (!slice_) {
        path_.AddSlice(cadcam::mwTPSlicePtr(new cadcam::mwTPSlice()));
        slice_ = path_.GetSlices().back().get();
    }
    slice_->AddContour(cadcam::mwTPContourPtr(new cadcam::mwTPContour()));
    contour_ = slice_->GetContours().back().get();
    section_ = nullptr;
    movesFit_ = nullptr;
}

void PathBuilder::NewSection(int type) {
    if (!contour_) NewContour();
    cadcam::mwTPSection* s = type < 0 ? static_cast<cadcam::mwTPSection*>(new cadcam::mwTPContourSection())
                                      : new cadcam::mwTPLinkSection(type);
    contour_->AddSection(cadcam::mwTPSectionPtr(s));
    section_ = s;
    movesFit_ = nullptr;
}

cadcam::mwTPSectionMovesFit* PathBuilder::OpenMovesFit() {
    if (!section_) NewSection(-1);
    if (!movesFit_) {
        movesFit_ = new cadcam::mwTPSectionMovesFit();
        section_->AddFit(cadcam::mwTPSectionFitPtr(movesFit_));
    }
    return movesFit_;
}

void PathBuilder::Line(const Point& to, double feed, bool rapid) {
    OpenMovesFit()->AddMove(cadcam::mwCNCMovePtr(new cadcam::mw3axMove(to, feed, rapid)));
    current_ = to;
    hasPoint_ = true;
}

void PathBuilder::Cut(const Point& to, double feed, double plungeFeed) {
    const bool down = hasPoint_ && to.z() < current_.z() - 1e-9 &&
                      std::hypot(to.x() - current_.x(), to.y() - current_.y()) <= 1e-9;
    Line(to, down ? plungeFeed : feed, false);
}

void PathBuilder::Follow(const Element& e, double feed) {
    if (!e.arc) {
        Line(e.end, feed, false);
        return;
    }
    if (!section_) NewSection(-1);
    auto* fit = new cadcam::mwTPSectionHelixFit();
    Point a = e.axis.Normalized();
    double climb = (e.end - e.start).Dot(a);
    fit->SetHelix(cadcam::mwHelix(e.center, a, e.radius, e.sweep, climb));
    int n = std::max(2, static_cast<int>(std::ceil(e.sweep / (std::numbers::pi / 36))));
    for (int i = 1; i <= n; ++i) {
        Point p = i == n ? e.end : e.At(static_cast<double>(i) / n);
        fit->AddMove(cadcam::mwCNCMovePtr(new cadcam::mw3axMove(p, feed, false)));
    }
    section_->AddFit(cadcam::mwTPSectionFitPtr(fit));
    movesFit_ = nullptr;
    current_ = e.end;
    hasPoint_ = true;
}

cadcam::mwToolPath PathBuilder::Take() {
    cadcam::mwToolPath out = std::move(path_);
    path_ = {};
    slice_ = nullptr;
    contour_ = nullptr;
    section_ = nullptr;
    movesFit_ = nullptr;
    hasPoint_ = false;
    return out;
}

}  // namespace kvmw::calc
