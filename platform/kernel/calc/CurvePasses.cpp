// Curve following. Each drive curve (curves whose ends meet are chained) is a
// polyline in space within the cut tolerance. The tool's tip follows it offset
// sideways, normal to the tool axis (Z), by the tool radius plus the radial
// stock remain: cutting side 0 to the left of the travel, 1 to the right, 3
// inside and 4 outside a closed curve (Clipper offsets; an open curve's inside
// is the side its chord closes it on), 2 on the curve itself. Open curves are
// offset piece by piece, the pieces met at inner corners and joined by arcs at
// outer ones, points that come nearer to the curve than the offset trimmed,
// and the ends run on past the curve by the offset along their tangents. Each
// offset point takes the height of the curve's nearest point. With a contact
// point set across the tool axis (radial, axial from the tip) that point
// follows the curve instead: the offset is its radial distance plus the
// remain, and the tip runs its axial height below the curve.
//
// Passes: the multi-cut count of them, the extra ones a pass spacing farther
// out (to the left for the centre), cut from the outermost in. Layers: the
// depth-cut count, raised a depth step apart above the curve, from the top
// down, or from the bottom up with the sort-from-bottom flag. Wherever the tool
// would enter a check mesh (part grown by the stock remain, fixtures by their
// safe distance) it is lifted along its axis onto it by the drop-cutter, so a
// curve below the part is followed over its surface; where the operation
// checks the tool's parts above its flutes, until those keep off it as well
// (a holder wider than the cutter over a wall beside the curve). With 2D containment
// curves the passes are clipped to them, seen along the projection axis.
//
// A closed pass starts by the start-point mode (at the user's start point, or
// in the middle of its longest piece) and runs on past its start by the
// overlap length.
//
// Order: multi-cut sort type 1 cuts a curve layer by layer (every pass of a
// layer, then the next layer), 0 pass by pass (every layer of a pass). Depth-cut
// sort type 1 runs that outer order across all curves (each layer, or pass, of
// every curve before the next); 0 finishes each curve before the next.
//
// Leads and links are those the links give each place (the first entry, the
// last exit, a link between layers or one between passes on a layer, each the
// small move within a group of the visiting order, a layer's passes or a
// pass's layers of one curve, or to another group no longer than the link's
// gap size, and the large one otherwise), the leads made smaller (or left out)
// where they would enter a check mesh. A link rises by the rapid gap or to the
// clearance plane as its move's action says. A lead with a height (a slant line: with an angle) ramps: the lead-in
// comes down from that height above the cut to the cut along its shape, the
// lead-out goes up again, so the tool does not come
// down straight beside the curve. Between passes the tool retracts, crosses
// at the clearance plane and comes down at the plunge feed to the lead's start.

#include "calc/CurvePasses.h"
#include "calc/LeadPaths.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>

#include "calc/ArcFitting.h"
#include "calc/DropCutter.h"
#include "calc/Geom.h"
#include "calc/MeshIndex.h"
#include "calc/Motion2D.h"
#include "calc/Poly2D.h"
#include "calc/Refusal.h"

namespace kvmw::calc {
namespace {

using poly::P2;
using poly::Polyline;

constexpr int kLeft = 0, kRight = 1, kCentre = 2, kInside = 3, kOutside = 4;
constexpr double kNoHeight = -std::numeric_limits<double>::infinity();
const wchar_t* const kCurveFollowingJob = L"Curve following";



struct Curve3 {
    std::vector<Point> points;
    bool closed = false;
};

// Lines and arcs of a curve as points within the tolerance.
void FlattenInto(const Element& e, double tol, std::vector<Point>& out) {
    int n = 1;
    if (e.arc && e.radius > tol) {
        const double maxStep = 2.0 * std::acos(std::max(-1.0, 1.0 - tol / e.radius));
        n = std::max(1, static_cast<int>(std::ceil(e.sweep / std::max(maxStep, 1e-6))));
    } else if (e.arc) {
        n = 4;
    }
    for (int i = 1; i <= n; ++i) out.push_back(i == n ? e.end : e.At(static_cast<double>(i) / n));
}

// The curves as polylines in space; curves whose ends meet are chained in the
// order given, reversed where needed.
std::vector<Curve3> Chains(const mwCurvArray& curves, double tol) {
    std::vector<std::vector<Point>> pieces;
    for (const mwCurve& c : curves.GetCurves()) {
        const std::vector<Element> elements = AnalyzeCurve(c, tol * 0.1);
        if (elements.empty()) continue;
        std::vector<Point> pts{elements.front().start};
        for (const Element& e : elements) FlattenInto(e, tol * 0.25, pts);
        pieces.push_back(std::move(pts));
    }
    std::vector<char> used(pieces.size(), 0);
    std::vector<Curve3> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (used[i]) continue;
        used[i] = 1;
        std::vector<Point> chain = pieces[i];
        bool grown = true;
        while (grown && (chain.front() - chain.back()).Length() > tol) {
            grown = false;
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                if (used[j]) continue;
                std::vector<Point> next = pieces[j];
                if ((next.back() - chain.back()).Length() <= tol) std::reverse(next.begin(), next.end());
                if ((next.front() - chain.back()).Length() > tol) continue;
                chain.insert(chain.end(), next.begin() + 1, next.end());
                used[j] = 1;
                grown = true;
                break;
            }
        }
        Curve3 c;
        for (const Point& p : chain)
            if (c.points.empty() || (p - c.points.back()).Length() > 1e-9) c.points.push_back(p);
        c.closed = c.points.size() >= 4 && (c.points.front() - c.points.back()).Length() <= tol;
        if (c.closed) c.points.pop_back();
        if (c.points.size() >= 2) out.push_back(std::move(c));
    }
    return out;
}

Polyline Plan(const Curve3& c) {
    Polyline out;
    for (const Point& p : c.points) out.push_back(Xy(p));
    return out;
}

// The point of the curve nearest to p seen along the axis: its height, the
// distance, and whether p lies beyond an open curve's end.
struct Foot {
    double distance = std::numeric_limits<double>::infinity();
    double z = 0;
    bool beyondEnd = false;
};

Foot FootOf(const Curve3& c, P2 p) {
    Foot best;
    const std::size_t n = c.points.size();
    const std::size_t segments = c.closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Point& a = c.points[i];
        const Point& b = c.points[(i + 1) % n];
        const P2 ab = Xy(b) - Xy(a);
        const double l2 = poly::Dot(ab, ab);
        const double raw = l2 > 0 ? poly::Dot(p - Xy(a), ab) / l2 : 0.0;
        const double t = std::clamp(raw, 0.0, 1.0);
        const double d = poly::Dist(Xy(a) + ab * t, p);
        // Where two pieces are equally near (an inner corner of a curve in
        // space) the higher one counts: the lower would cut into the other.
        const double zt = a.z() + (b.z() - a.z()) * t;
        if (d < best.distance - 1e-6 || (d <= best.distance + 1e-6 && zt > best.z)) {
            best.distance = std::min(d, best.distance);
            best.z = zt;
            best.beyondEnd = !c.closed && ((i == 0 && raw < 0) || (i + 1 == segments && raw > 1));
        }
    }
    return best;
}

// The plan in space: points at most `step` apart, each at the height of the
// curve's nearest point.
std::vector<Point> Lifted(const Polyline& plan, bool closed, const Curve3& c, double step) {
    std::vector<Point> out;
    const auto add = [&](P2 p) { out.emplace_back(p.x, p.y, FootOf(c, p).z); };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        add(plan[i]);
        if (i + 1 == plan.size() && !closed) break;
        const P2 a = plan[i], b = plan[(i + 1) % plan.size()];
        const int k = static_cast<int>(std::ceil(poly::Dist(a, b) / step));
        for (int j = 1; j < k; ++j) add(a + (b - a) * (static_cast<double>(j) / k));
    }
    return out;
}

// +1 when the side lies to the left of the travel, -1 to the right.
int SideSign(const Curve3& c, int side) {
    if (side == kLeft || side == kCentre) return 1;
    if (side == kRight) return -1;
    Polyline plan = Plan(c);
    // An open curve's inside is the side its chord closes it on.
    const double area = poly::SignedArea(plan);
    const bool insideLeft = area >= 0;
    return (side == kInside) == insideLeft ? 1 : -1;
}

// The tool tip's paths at the horizontal distance d from the curve, on the
// side given (+1 left of the travel), running the curve's way.
std::vector<Curve3> OffsetPaths(const Curve3& c, double d, int sign, double extension, double arcTol, double step) {
    if (d <= 1e-9) return {c};
    const Polyline plan = Plan(c);
    std::vector<Curve3> out;
    if (c.closed) {
        const bool ccw = poly::SignedArea(plan) > 0;
        // Left of a counter-clockwise loop is its inside.
        const bool outward = (sign > 0) != ccw;
        const poly::Area offset = poly::Offset(poly::Nest({plan}), outward ? d : -d, arcTol);
        for (Polyline loop : offset.Loops()) {
            if (loop.size() < 3) continue;
            if ((poly::SignedArea(loop) > 0) != ccw) std::reverse(loop.begin(), loop.end());
            loop = poly::StartLoopAt(loop, poly::NearestOnLoop(loop, plan.front()));
            // StartLoopAt repeats the start at the end.
            if (loop.size() > 1 && poly::Dist(loop.front(), loop.back()) < 1e-9) loop.pop_back();
            out.push_back({Lifted(loop, true, c, step), true});
        }
        return out;
    }
    Polyline path = poly::OffsetOpen(plan, sign * d, arcTol);
    // Trim what comes nearer to the curve than the offset (inner corners of
    // short pieces).
    Polyline kept;
    for (P2 p : path)
        if (FootOf(c, p).distance >= d - 1e-4) kept.push_back(p);
    if (kept.size() < 2) return {};
    if (extension > 0) {
        kept.insert(kept.begin(), kept.front() - poly::Unit(kept[1] - kept[0]) * extension);
        kept.push_back(kept.back() + poly::Unit(kept.back() - kept[kept.size() - 2]) * extension);
    }
    out.push_back({Lifted(kept, false, c, step), false});
    return out;
}

// The check meshes with the allowance each keeps: the highest tip at (x, y).
class Floor {
public:
    // `body`: the tool whose parts above the flutes are kept off the meshes
    // as well, where the operation checks them.
    void Add(const mwMeshArray& meshes, CutterShape tool, double allowance, const cadcam::mwTool* body) {
        if (meshes.GetMeshes().empty()) return;
        auto index = std::make_unique<MeshIndex>();
        index->Add(meshes);
        index->Build();
        if (index->Empty()) return;
        Point lo, hi;
        if (index->Bounds(lo, hi)) top_ = std::max(top_, hi.z() + std::max(0.0, allowance));
        cutters_.push_back(std::make_unique<DropCutter>(*index, tool, allowance));
        if (body)
            if (auto parts = std::make_unique<BodyDropCutter>(*index, *body, tool.radius, allowance); !parts->Empty())
                bodies_.push_back(std::move(parts));
        indexes_.push_back(std::move(index));
    }
    bool Empty() const { return cutters_.empty(); }
    double At(double x, double y) const {
        double z = kNoHeight;
        for (const auto& c : cutters_) z = std::max(z, c->At(x, y).location.z());
        for (const auto& b : bodies_) z = std::max(z, b->At(x, y));
        return z;
    }
    // The highest point of the meshes plus their allowances.
    double Top() const { return top_; }

private:
    std::vector<std::unique_ptr<MeshIndex>> indexes_;
    std::vector<std::unique_ptr<DropCutter>> cutters_;
    std::vector<std::unique_ptr<BodyDropCutter>> bodies_;
    double top_ = kNoHeight;
};

// The points of a path lifted onto the floor where they lie below it: samples
// at most `step` apart, with samples added (halving, at most 8 times) where
// the lifted height between two leaves their chord by more than `tol`.
std::vector<Point> Ride(const std::vector<Point>& path, bool closed, const Floor& floor, double step, double tol) {
    std::vector<Point> pts = path;
    if (closed) pts.push_back(path.front());
    if (floor.Empty()) return pts;
    std::vector<Point> base;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Point a = pts[i], b = pts[i + 1];
        const int k = std::max(1, static_cast<int>(std::ceil(poly::Dist(Xy(a), Xy(b)) / step)));
        for (int j = 0; j < k; ++j) base.push_back(a + (b - a) * (static_cast<double>(j) / k));
    }
    base.push_back(pts.back());
    const auto lift = [&](const Point& p) { return Point(p.x(), p.y(), std::max(p.z(), floor.At(p.x(), p.y()))); };
    std::vector<Point> up(base.size());
    tbb::parallel_for(std::size_t(0), base.size(), [&](std::size_t i) { up[i] = lift(base[i]); });
    std::vector<std::vector<Point>> inserted(base.size() - 1);
    const auto refine = [&](auto&& self, const Point& a, const Point& ua, const Point& b, const Point& ub, int left,
                            std::vector<Point>& into) -> void {
        if (left <= 0 || poly::Dist(Xy(a), Xy(b)) < 1e-4) {
            // A wall: straight up (or down) where the tool stands lower, then across.
            if (ua.z() < ub.z() - tol) into.emplace_back(ua.x(), ua.y(), ub.z());
            if (ub.z() < ua.z() - tol) into.emplace_back(ub.x(), ub.y(), ua.z());
            return;
        }
        const Point m = (a + b) * 0.5;
        const Point um = lift(m);
        if (std::abs(um.z() - (ua.z() + ub.z()) / 2) <= tol) return;
        self(self, a, ua, m, um, left - 1, into);
        into.push_back(um);
        self(self, m, um, b, ub, left - 1, into);
    };
    tbb::parallel_for(std::size_t(0), base.size() - 1, [&](std::size_t i) {
        refine(refine, base[i], up[i], base[i + 1], up[i + 1], 8, inserted[i]);
    });
    std::vector<Point> out;
    const auto keep = [&out](const Point& p) {
        // Points in line with their neighbours add nothing.
        if (out.size() >= 2) {
            const Point a = out[out.size() - 2], b = out.back();
            const Point ab = p - a;
            const double l = ab.Length();
            if (l > 1e-12 && ((b - a).Cross(ab)).Length() / l < 1e-5 && (b - a).Dot(ab) > 0 && (p - b).Dot(ab) > 0)
                out.pop_back();
        }
        if (out.empty() || (p - out.back()).Length() > 1e-9) out.push_back(p);
    };
    for (std::size_t i = 0; i + 1 < base.size(); ++i) {
        keep(up[i]);
        for (const Point& p : inserted[i]) keep(p);
    }
    keep(up.back());
    return out;
}

// A closed pass started where the start-point mode asks: 2 at the point of
// the pass nearest to the nearest user start point, 3 in the middle of its
// longest piece; otherwise where it is (nearest the drive curve's start).
std::vector<Point> StartedAt(const std::vector<Point>& loop, int mode, const std::vector<P2>& starts) {
    const std::size_t n = loop.size();
    if (n < 3 || !((mode == 2 && !starts.empty()) || mode == 3)) return loop;
    std::size_t segment = 0;
    double t = 0;
    if (mode == 3) {
        // Pieces are runs of segments in one direction (the points of a
        // straight piece lie a sample step apart).
        const auto dir = [&](std::size_t i) { return poly::Unit(Xy(loop[(i + 1) % n]) - Xy(loop[i])); };
        const auto straightOn = [&](std::size_t i) {
            const P2 a = dir(i), b = dir((i + 1) % n);
            return std::abs(poly::Cross(a, b)) < 1e-9 && poly::Dot(a, b) > 0;
        };
        // Begin at a corner, so that no piece is split at the loop's start.
        std::size_t first = 0;
        while (first < n && straightOn((first + n - 1) % n)) ++first;
        if (first == n) first = 0;
        double longest = -1;
        std::size_t bestStart = first;
        for (std::size_t k = 0; k < n;) {
            const std::size_t from = (first + k) % n;
            double length = 0;
            std::size_t m = 0;
            do {
                length += poly::Dist(Xy(loop[(from + m) % n]), Xy(loop[(from + m + 1) % n]));
                ++m;
            } while (k + m < n && straightOn((from + m - 1) % n));
            if (length > longest) longest = length, bestStart = from;
            k += m;
        }
        // The middle of the longest piece.
        double half = longest / 2;
        segment = bestStart;
        for (std::size_t m = 0; m < n; ++m) {
            const std::size_t i = (bestStart + m) % n;
            const double d = poly::Dist(Xy(loop[i]), Xy(loop[(i + 1) % n]));
            if (half <= d || m + 1 == n) {
                segment = i;
                t = d > 0 ? std::clamp(half / d, 0.0, 1.0) : 0.0;
                break;
            }
            half -= d;
        }
    } else {
        double best = std::numeric_limits<double>::infinity();
        for (P2 q : starts)
            for (std::size_t i = 0; i < n; ++i) {
                const P2 a = Xy(loop[i]), ab = Xy(loop[(i + 1) % n]) - a;
                const double l2 = poly::Dot(ab, ab);
                const double u = l2 > 0 ? std::clamp(poly::Dot(q - a, ab) / l2, 0.0, 1.0) : 0.0;
                if (const double d = poly::Dist(a + ab * u, q); d < best) best = d, segment = i, t = u;
            }
    }
    const Point a = loop[segment], b = loop[(segment + 1) % n];
    std::vector<Point> out{a + (b - a) * t};
    for (std::size_t k = 1; k <= n; ++k) {
        const Point& p = loop[(segment + k) % n];
        if ((p - out.back()).Length() > 1e-9) out.push_back(p);
    }
    if ((out.back() - out.front()).Length() <= 1e-9) out.pop_back();
    return out;
}

// A closed pass (its start repeated at its end) runs on along its own way
// past the start by `length`, cutting that stretch again.
void RunOn(std::vector<Point>& pass, double length) {
    if (length <= 1e-9 || pass.size() < 3) return;
    const std::size_t n = pass.size() - 1;  // points of one lap
    double left = length;
    for (std::size_t i = 0; left > 1e-9 && i < 4 * n; ++i) {
        const Point a = pass[i % n], b = pass[(i + 1) % n];
        const double d = (b - a).Length();
        if (d <= 1e-12) continue;
        pass.push_back(d <= left ? b : a + (b - a) * (left / d));
        left -= d;
    }
}

// The 2D containment seen along an axis (0 X, 1 Y, 2 Z).
struct Containment {
    poly::Area area;
    int axis = 2;
    P2 Project(const Point& p) const {
        if (axis == 0) return {p.y(), p.z()};
        if (axis == 1) return {p.x(), p.z()};
        return {p.x(), p.y()};
    }
    bool Inside(const Point& p) const { return poly::Contains(area, Project(p)); }
};

std::optional<Containment> ContainmentOf(const mwGeoLib& geo, double tol) {
    if (geo.Get2dContainmentCurves().IsEmpty()) return std::nullopt;
    const mw5axParams& mp = geo.GetMachParam();
    Containment c;
    // Without a projection axis the containment is seen from above.
    c.axis = mp.GetContainmentProjectionFlg() ? std::clamp(mp.GetContainmentProjectionAxis().GetAxisType(), 0, 2) : 2;
    std::vector<Polyline> loops;
    for (const Curve3& curve : Chains(geo.Get2dContainmentCurves(), tol)) {
        if (!curve.closed) continue;
        Polyline loop;
        for (const Point& p : curve.points) loop.push_back(c.Project(p));
        loops.push_back(std::move(loop));
    }
    c.area = poly::Nest(loops);
    return c;
}

// The pieces of a path inside the containment, split where it crosses the border.
std::vector<std::vector<Point>> Clip(const std::vector<Point>& path, const Containment& c) {
    std::vector<std::vector<Point>> pieces;
    std::vector<Point> run;
    const auto flush = [&] {
        if (run.size() >= 2) pieces.push_back(run);
        run.clear();
    };
    const std::vector<Polyline> loops = c.area.Loops();
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Point a = path[i], b = path[i + 1];
        const P2 pa = c.Project(a), pb = c.Project(b), d = pb - pa;
        std::vector<double> ts{0.0, 1.0};
        for (const Polyline& loop : loops)
            for (std::size_t k = 0; k < loop.size(); ++k) {
                const P2 q0 = loop[k], e = loop[(k + 1) % loop.size()] - q0;
                const double den = poly::Cross(d, e);
                if (std::abs(den) < 1e-15) continue;
                const double t = poly::Cross(q0 - pa, e) / den, u = poly::Cross(q0 - pa, d) / den;
                if (t > 0 && t < 1 && u >= 0 && u <= 1) ts.push_back(t);
            }
        std::sort(ts.begin(), ts.end());
        for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
            if (ts[k + 1] - ts[k] < 1e-12) continue;
            const Point s = a + (b - a) * ts[k], e = a + (b - a) * ts[k + 1];
            if (c.Inside(a + (b - a) * ((ts[k] + ts[k + 1]) / 2))) {
                if (run.empty() || (run.back() - s).Length() > 1e-9) {
                    flush();
                    run.push_back(s);
                }
                run.push_back(e);
            } else {
                flush();
            }
        }
    }
    flush();
    return pieces;
}

// Writes the passes: leads as the links give them for each place (the first
// entry, the last exit, between layers, between passes), kept above the
// floor, the cut, and between passes up, across at the clearance plane and
// down. A pass's lead-out waits for what follows it to know its place.
class CurveWriter {
public:
    CurveWriter(const Motion2DSettings& m, const Floor& floor, const mwLinkParams& links, double toolRadius)
        : m_(m), floor_(floor), links_(links), radius_(toolRadius) {}

    // `group`: the group of the visiting order the cut belongs to. A link to
    // another layer runs between slices, one on the layer between passes;
    // within one group it is the small move, to another group the large one
    // unless it is no longer than the link's gap size. The move's action
    // says whether the link rises by the rapid gap (where that stays below
    // the clearance plane) or to the clearance plane; on the work plane the
    // way is not known to be free of material, and it rises by the rapid gap.
    void Pass(const std::vector<Point>& pts, int freeSide, int layer, int group) {
        if (pts.size() < 2) return;
        LeadPlace place = LeadPlace::FirstEntry;
        bool small = true;
        LinkWay way = LinkWay::RapidGap;
        if (pending_) {
            place = layer != pending_->layer ? LeadPlace::BetweenSlices : LeadPlace::BetweenPasses;
            const mwInterlinkHandeler& link =
                place == LeadPlace::BetweenSlices ? links_.GetLinkBetweenSlices() : links_.GetLinkBetweenPasses();
            small = group == pending_->group ||
                    poly::Dist(Xy(pending_->frame.at), Xy(pts.front())) <= link.GetGapSize().GetAbsValue(2 * radius_);
            way = LinkWayOf((small ? link.GetSmallMoveHandling() : link.GetLargeMoveHandling()).GetAction());
            LeadOut(place, small);
        }
        LeadFrame frame{pts.front(), Xy(pts[1]) - Xy(pts[0]), freeSide, true, radius_, {}, pts};
        const auto in = Lead(place == LeadPlace::FirstEntry ? LeadAt(links_, place, true, 0, 2 * radius_)
                                                            : LeadAt(links_, place, true, small),
                             frame);
        const Point entry = in ? in->front().start : pts.front();
        if (started_ && way != LinkWay::ClearancePlane && AcrossAtRapidGap(entry)) {
            Enter(in, pts);
            Wait(pts, freeSide, layer, group);
            return;
        }
        if (started_) Retract();
        // Across at the clearance plane, down in rapid to the approach distance
        // above the entry, then at the plunge feed.
        double safe = m_.SafeAt(entry.x(), entry.y());
        const double feedFrom = std::min(safe, entry.z() + m_.approachDistance);
        if (started_) {
            b_.NewSection(Section::RAPID_LINK);
            b_.Line(Point(entry.x(), entry.y(), safe), m_.rapidFeed, true);
            b_.NewContour();
            b_.NewSection(Section::APPROACH);
        } else {
            // The first entry: from where the path starts, at the entry's height.
            safe = FirstEntryHeight(m_, entry.x(), entry.y(), feedFrom);
            EnterFirst(b_, m_, Point(entry.x(), entry.y(), safe));
        }
        started_ = true;
        if (feedFrom < safe - 1e-9) b_.Line(Point(entry.x(), entry.y(), feedFrom), m_.rapidFeed, true);
        b_.Line(entry, m_.plungeFeed, false);
        Enter(in, pts);
        Wait(pts, freeSide, layer, group);
    }

    // The last lead-out, then up as the last exit says.
    void Finish() {
        LeadOut(LeadPlace::LastExit, true);
        if (!started_) return;
        RetractAndLeaveLast(b_, m_);
    }

    cadcam::mwToolPath Take() { return b_.Take(); }

private:
    struct Pending {
        LeadFrame frame;
        int layer, group;
    };

    // The lead-in, then the cut.
    void Enter(const std::optional<std::vector<Element>>& in, const std::vector<Point>& pts) {
        if (in) {
            b_.NewSection(Section::LEAD_IN);
            for (const Element& e : *in) b_.Follow(e, m_.leadInFeed);
        }
        b_.NewSection(-1);
        std::size_t i = 0;
        for (const FittedArc& arc : Arcs(pts)) {
            for (; i < arc.first; ++i) b_.Cut(pts[i + 1], m_.feed, m_.plungeFeed);
            b_.Follow(Element{true, pts[arc.first], pts[arc.last], arc.center, arc.axis, arc.radius, arc.sweep}, m_.feed);
            i = arc.last;
        }
        for (; i + 1 < pts.size(); ++i) b_.Cut(pts[i + 1], m_.feed, m_.plungeFeed);
    }

    // The arcs the cut's runs make where arc fitting is on: none across a
    // plunge or a rise straight up, and none that dips below the floor (into
    // a check mesh the points were lifted onto) between its points.
    std::vector<FittedArc> Arcs(const std::vector<Point>& pts) const {
        if (!(m_.arcFit > 0)) return {};
        const auto sideways = [&](std::size_t, std::size_t k) {
            return std::hypot(pts[k + 1].x() - pts[k].x(), pts[k + 1].y() - pts[k].y()) > 1e-9;
        };
        const auto aboveFloor = [&](const FittedArc& arc) {
            if (floor_.Empty()) return true;
            const Element e{true, pts[arc.first], pts[arc.last], arc.center, arc.axis, arc.radius, arc.sweep};
            const double step = std::clamp(radius_ / 4, 4 * m_.tolerance, 2.0);
            const int n = std::max(2, static_cast<int>(std::ceil(arc.radius * arc.sweep / step)));
            for (int k = 0; k <= n; ++k) {
                const Point p = e.At(static_cast<double>(k) / n);
                if (floor_.At(p.x(), p.y()) > p.z() + m_.tolerance * 0.1) return false;
            }
            return true;
        };
        return FitArcRuns(pts, m_.arcFit, sideways, aboveFloor);
    }

    // The pass's lead-out waits for what follows.
    void Wait(const std::vector<Point>& pts, int freeSide, int layer, int group) {
        const std::size_t n = pts.size();
        pending_ = Pending{{pts.back(), Xy(pts[n - 1]) - Xy(pts[n - 2]), freeSide, false, radius_, pts, {}}, layer, group};
    }

    // A link that rises only by the rapid gap above the higher of its ends,
    // and higher where the check meshes under its way ask, while that stays
    // below the clearance plane; then down in rapid to the approach distance
    // above the entry and on at the plunge feed.
    bool AcrossAtRapidGap(const Point& to) {
        if (!(m_.linkGap > 0)) return false;
        const Point from = b_.Current();
        double h = std::max(from.z(), to.z()) + m_.linkGap;
        if (!floor_.Empty()) {
            const double run = std::hypot(to.x() - from.x(), to.y() - from.y());
            const double step = std::clamp(radius_ / 4, 4 * m_.tolerance, 2.0);
            const int n = std::max(1, static_cast<int>(std::ceil(run / step)));
            for (int i = 0; i <= n; ++i) {
                const Point p = from + (to - from) * (static_cast<double>(i) / n);
                const double z = floor_.At(p.x(), p.y());
                if (std::isfinite(z)) h = std::max(h, z + m_.linkGap);
            }
        }
        if (h >= std::min(m_.SafeAt(from.x(), from.y()), m_.SafeAt(to.x(), to.y())) - 1e-9) return false;
        LinkAcrossAt(b_, m_, to, h, to.z());
        b_.Line(to, m_.plungeFeed, false);
        return true;
    }

    void LeadOut(LeadPlace place, bool small) {
        if (!pending_) return;
        const auto out = Lead(LeadAt(links_, place, false, small), pending_->frame);
        pending_.reset();
        if (!out) return;
        b_.NewSection(Section::LEAD_OUT);
        for (const Element& e : *out) b_.Follow(e, m_.leadOutFeed);
    }

    void Retract() {
        if (!started_) return;
        const Point cur = b_.Current();
        b_.NewSection(Section::RETRACT);
        const double safe = m_.SafeAt(cur.x(), cur.y());
        const double up = std::min(safe, cur.z() + m_.retractDistance);
        if (up > cur.z() + 1e-9) b_.Line(Point(cur.x(), cur.y(), up), m_.retractFeed, m_.rapidRetract);
        if (safe > b_.Current().z() + 1e-9) b_.Line(Point(cur.x(), cur.y(), safe), m_.rapidFeed, true);
    }

    // The lead's way, kept above the floor.
    std::optional<std::vector<Element>> Lead(const mwLeadParams* lead, const LeadFrame& frame) const {
        if (!lead) return std::nullopt;
        return LeadPath(*lead, frame, [&](const Point& p) {
            return floor_.Empty() || floor_.At(p.x(), p.y()) <= p.z() + m_.tolerance * 0.1;
        });
    }

    Motion2DSettings m_;
    const Floor& floor_;
    const mwLinkParams& links_;
    double radius_;
    PathBuilder b_;
    bool started_ = false;
    std::optional<Pending> pending_;
};

CutterShape MillShapeOf(const cadcam::mwTool* tool) {
    if (!tool) RefuseJob(kCurveFollowingJob, L" needs a milling tool; assign a mill");
    const char* kind = tool->KernelTypeName();
    for (const char* known : {"mwEndMill", "mwSphereMill", "mwBullMill"})
        if (std::strcmp(kind, known) == 0) return CutterShapeOf(tool, kCurveFollowingJob);
    // Other mills ride as the cylinder of their diameter, which holds them.
    CutterShape s;
    s.radius = tool->GetDiameter() / 2;
    if (!(s.radius > 0) || !std::isfinite(s.radius))
        RefuseJob(kCurveFollowingJob, L": the tool's diameter is {0} mm; give a diameter above 0 mm", {tool->GetDiameter()});
    return s;
}

struct CurveJob {
    int curve, pass, layer;
};

// The point of the tool that follows the curve, (radial, axial) from the tip:
// the contact point the tool-axis control sets across the tool axis, else
// none, and the tool's side stands off the curve by its radius.
std::optional<P2> ContactPointOf(const mwToolAxisControlParams& axis) {
    const mwAxisDefinition& contact = axis.GetContactPointAndOrientation();
    const Point& d = contact.GetDirection();
    if (axis.GetRunTool() != 0 || !(std::abs(d.x()) > 0.5 && std::abs(d.z()) < 0.5)) return std::nullopt;
    const P2 p{contact.GetBasePoint().x(), contact.GetBasePoint().y()};
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        RefuseJob(kCurveFollowingJob, L": the tool's contact point is not a finite point; give the machining's tracking point");
    return p;
}

}  // namespace

cadcam::mwToolPath CurvePasses(CalcContext& ctx) {
    const mwGeoLib& geo = ctx.Geo();
    const mw5axParams& mp = geo.GetMachParam();
    const auto& wf = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    const CutterShape tool = MillShapeOf(geo.GetToolInfo().get());
    const double radius = tool.radius;
    const double tolerance = std::clamp(mp.GetCutTolerance() > 0 ? mp.GetCutTolerance() : 0.01, 1e-4, 1.0);
    double remain = mp.GetStockRemainType() == 1 ? mp.GetRadialOffset() : mp.GetStockRemain();
    if (!std::isfinite(remain)) RefuseJob(kCurveFollowingJob, L": the stock remain is not a finite number; give the part's allowance");
    if (remain <= -radius)
        RefuseJob(kCurveFollowingJob, L": the stock remain {0} mm takes away the whole tool; give a remain above {1} mm", {remain, -radius});

    const auto& mc = mp.GetMultiCutsRoughParams();
    const auto& dc = mp.GetDepthCutsRoughParams();
    int passes = 1, layers = 1;
    double spacing = 0, depthStep = 0;
    if (mc.GetMultiCutsFlg()) {
        passes = mc.GetNumberOfRoughCuts();
        spacing = mc.GetRoughPassSpacing();
        if (passes < 1) RefuseJob(kCurveFollowingJob, L": the number of passes is {0}; give at least 1 pass", {passes});
        if (!(spacing > 0) || !std::isfinite(spacing))
            RefuseJob(kCurveFollowingJob, L": the stepover between passes is {0} mm; give a stepover above 0 mm", {spacing});
    }
    if (dc.GetDepthCutsFlg()) {
        layers = dc.GetNumberOfRoughCuts();
        depthStep = dc.GetRoughPassSpacing();
        if (layers < 1) RefuseJob(kCurveFollowingJob, L": the number of layers is {0}; give at least 1 layer", {layers});
        if (!(depthStep > 0) || !std::isfinite(depthStep))
            RefuseJob(kCurveFollowingJob, L": the depth step is {0} mm; give a depth step above 0 mm", {depthStep});
    }

    const std::vector<Curve3> curves = Chains(geo.GetDriveCurves(), tolerance);
    if (curves.empty()) RefuseJob(kCurveFollowingJob, L": there are no drive curves to follow; pick edges or curves");

    // Check meshes: the part keeps the stock remain, the others their distances.
    Floor floor;
    const auto& ops = mp.GetCollisionControlOperations();
    const mwMeshArray* arrays[] = {&geo.GetCheckSurfArray1(), &geo.GetCheckSurfArray2(), &geo.GetCheckSurfArray3(),
                                   &geo.GetCheckSurfArray4()};
    for (std::size_t i = 0; i < 4; ++i) {
        double distance = i < ops.size() ? ops[i].GetCheckSurfDistance1() : 0.0;
        if (!std::isfinite(distance)) distance = 0;
        const bool body = i < ops.size() && ChecksToolBody(ops[i]);
        floor.Add(*arrays[i], tool, (i == 0 ? remain : 0.0) + std::max(0.0, distance),
                  body ? geo.GetToolInfo().get() : nullptr);
    }
    const std::optional<Containment> containment = ContainmentOf(geo, tolerance);

    const int side = wf.GetCuttingSide();
    // A contact point up the tool or in from its side follows the curve
    // instead of the side's lowest point.
    const std::optional<P2> contact = ContactPointOf(mp.GetToolAxisControlParams());
    const double sideways = contact ? std::abs(contact->x) : radius;
    const double lowered = contact ? contact->y : 0.0;
    if (side != kCentre && sideways + remain < 0)
        RefuseJob(kCurveFollowingJob, L": the stock remain {0} mm takes the contact point {1} mm off the tool axis past the "
                  L"axis; give a remain above {2} mm", {remain, sideways, -sideways});
    const double base = side == kCentre ? 0.0 : sideways + remain;
    const double extension = side == kCentre ? 0.0 : radius + std::max(0.0, remain);
    const double arcTol = tolerance / 4;
    const double step = std::clamp(radius / 4, 4 * tolerance, 2.0);

    // Pass k of each curve in plan, outermost first.
    std::vector<std::vector<std::vector<Curve3>>> plans(curves.size());
    std::vector<int> signs(curves.size());
    for (std::size_t c = 0; c < curves.size(); ++c) {
        signs[c] = SideSign(curves[c], side);
        for (int k = 0; k < passes; ++k)
            plans[c].push_back(
                OffsetPaths(curves[c], base + (passes - 1 - k) * spacing, signs[c], extension, arcTol, step));
    }

    // Where a closed pass starts, and how far it runs on past its start.
    const int startMode = wf.GetTwoAxisPatternStartFromPosition();
    std::vector<P2> starts;
    for (const auto& u : geo.GetStartPoints()) starts.push_back({u.x(), u.y()});
    const double overlap = std::isfinite(wf.GetProfilePassOverlapLength()) ? std::max(0.0, wf.GetProfilePassOverlapLength()) : 0.0;

    // The visiting order.
    const bool layerMajor = mc.GetSortType() == 1;
    const bool acrossCurves = dc.GetSortType() == 1;
    const bool fromBottom = mp.GetSortFromBottomFlg();
    const auto layerAt = [&](int i) { return fromBottom ? i : layers - 1 - i; };
    std::vector<CurveJob> jobs;
    const int outer = layerMajor ? layers : passes, inner = layerMajor ? passes : layers;
    const auto add = [&](int c, int o, int i) {
        jobs.push_back(layerMajor ? CurveJob{c, i, layerAt(o)} : CurveJob{c, o, layerAt(i)});
    };
    const int nCurves = static_cast<int>(curves.size());
    if (acrossCurves) {
        for (int o = 0; o < outer; ++o)
            for (int c = 0; c < nCurves; ++c)
                for (int i = 0; i < inner; ++i) add(c, o, i);
    } else {
        for (int c = 0; c < nCurves; ++c)
            for (int o = 0; o < outer; ++o)
                for (int i = 0; i < inner; ++i) add(c, o, i);
    }

    // A group: the cuts of one curve the visiting order's outer loop keeps
    // together (a layer's passes, or a pass's layers).
    const auto group = [&](const CurveJob& job) { return job.curve * (layers + passes) + (layerMajor ? job.layer : job.pass); };
    struct Cut {
        std::vector<Point> points;
        int freeSide;
        int layer, group;
    };
    std::vector<Cut> cuts;
    double top = kNoHeight;
    for (std::size_t n = 0; n < jobs.size(); ++n) {
        const CurveJob& job = jobs[n];
        // The free side: where the tool stands off the curve.
        const int freeSide = side == kCentre && base + (passes - 1 - job.pass) * spacing <= 1e-9 ? 0 : signs[job.curve];
        for (const Curve3& path : plans[job.curve][job.pass]) {
            std::vector<Point> raised = path.closed ? StartedAt(path.points, startMode, starts) : path.points;
            for (Point& p : raised) p.z(p.z() + job.layer * depthStep - lowered);
            std::vector<Point> ridden = Ride(raised, path.closed, floor, step, tolerance * 0.5);
            if (path.closed) RunOn(ridden, overlap);
            std::vector<std::vector<Point>> pieces;
            if (containment)
                pieces = Clip(ridden, *containment);
            else
                pieces.push_back(std::move(ridden));
            for (auto& piece : pieces) {
                for (const Point& p : piece) top = std::max(top, p.z());
                cuts.push_back({std::move(piece), freeSide, job.layer, group(job)});
            }
        }
        ctx.Progress(static_cast<int>(90 * (n + 1) / jobs.size()), 3, static_cast<int>(n + 1),
                     static_cast<int>(jobs.size()));
    }
    if (cuts.empty())
        RefuseJob(kCurveFollowingJob, L": no pass is left to cut (the offsets vanish or the containment holds none); check the side, the "
               L"tool and the containment");

    // Rapids cross above the passes and the check meshes.
    Motion2DSettings motion = MillingMotionSettings(geo, radius, tolerance, std::max(top, floor.Top()), kCurveFollowingJob);
    motion.arcFit = CutArcFit(geo, tolerance);
    const mwLinkParams& links = mp.GetLinkParams();
    CurveWriter w(motion, floor, links, radius);
    for (const Cut& c : cuts) w.Pass(c.points, c.freeSide, c.layer, c.group);
    w.Finish();
    ctx.Progress(100, 3);
    return w.Take();
}

}  // namespace kvmw::calc
