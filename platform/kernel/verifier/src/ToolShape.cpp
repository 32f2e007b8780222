#include "ToolShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "kavri/kernel/mwTools.h"

#include <polyclipping/clipper.hpp>

namespace kvv {
namespace {

constexpr double kEps = 1e-9;
constexpr double kInfSlope = std::numeric_limits<double>::infinity();
using cadcam::mw2dArc;
using cadcam::mw2dContour;
using cadcam::mw2dLine;

ProfileElem Line(double r0, double h0, double r1, double h1) {
    ProfileElem e;
    e.r0 = r0, e.h0 = h0, e.r1 = r1, e.h1 = h1;
    if (e.h0 > e.h1) std::swap(e.r0, e.r1), std::swap(e.h0, e.h1);
    return e;
}

// An arc piece between two of its points; the caller keeps it within a quadrant.
ProfileElem ArcPiece(double cr, double ch, double rad, double ra, double ha, double rb, double hb) {
    ProfileElem e = Line(ra, ha, rb, hb);
    e.arc = true;
    e.cr = cr, e.ch = ch, e.rad = rad;
    e.lowerHalf = (e.h0 + e.h1) / 2 <= ch + kEps;
    return e;
}

// A contour's elements lifted by `base`; arcs split at their quadrant points so that
// each piece is monotone in r and in h.
void AddContour(const mw2dContour<double>& contour, double base, std::vector<ProfileElem>& out) {
    struct Visitor : cadcam::mw2dGeometryConstVisitor<double> {
        double base;
        std::vector<ProfileElem>* out;
        void Visit(const mw2dLine<double>& l) override {
            auto a = l.GetStartPoint(), b = l.GetEndPoint();
            out->push_back(Line(a.x(), a.y() + base, b.x(), b.y() + base));
        }
        void Visit(const mw2dArc<double>& arc) override {
            auto c = arc.GetCenter();
            double rad = arc.GetRadius();
            auto s = arc.GetStartPoint(), e = arc.GetEndPoint();
            double a0 = std::atan2(s.y() - c.y(), s.x() - c.x());
            double sweep = arc.GetSweep() * std::numbers::pi / 180.0;
            std::vector<double> cuts{a0};
            const double q = std::numbers::pi / 2;
            if (sweep > 0) {
                for (double k = std::floor(a0 / q) + 1; k * q < a0 + sweep - 1e-12; ++k) cuts.push_back(k * q);
            } else {
                for (double k = std::ceil(a0 / q) - 1; k * q > a0 + sweep + 1e-12; --k) cuts.push_back(k * q);
            }
            cuts.push_back(a0 + sweep);
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
                double ra = i == 0 ? s.x() : c.x() + rad * std::cos(cuts[i]);
                double ha = i == 0 ? s.y() : c.y() + rad * std::sin(cuts[i]);
                double rb = i + 2 == cuts.size() ? e.x() : c.x() + rad * std::cos(cuts[i + 1]);
                double hb = i + 2 == cuts.size() ? e.y() : c.y() + rad * std::sin(cuts[i + 1]);
                out->push_back(ArcPiece(c.x(), c.y() + base, rad, ra, ha + base, rb, hb + base));
            }
        }
        void Visit(const mw2dContour<double>& inner) override {
            for (const auto& g : inner.GetGeometry())
                if (g) g->AcceptVisitor(*this);
        }
    } v;
    v.base = base;
    v.out = &out;
    contour.AcceptVisitor(v);
}

double StartSlope(const ProfileElem& e) {
    if (e.arc) {
        double dh = e.ch - e.h0;
        if (!e.lowerHalf) return e.r1 > e.r0 ? (e.cr - e.r0) / std::max(e.h0 - e.ch, kEps) : kInfSlope;
        return dh > kEps ? (e.r0 - e.cr) / dh : kInfSlope;
    }
    return e.r1 - e.r0 > kEps ? (e.h1 - e.h0) / (e.r1 - e.r0) : kInfSlope;
}
double EndSlope(const ProfileElem& e) {
    if (e.arc) {
        double dh = e.ch - e.h1;
        if (!e.lowerHalf) return e.r1 > e.r0 ? (e.cr - e.r1) / std::max(e.h1 - e.ch, kEps) : kInfSlope;
        return dh > kEps ? (e.r1 - e.cr) / dh : kInfSlope;
    }
    return e.r1 - e.r0 > kEps ? (e.h1 - e.h0) / (e.r1 - e.r0) : kInfSlope;
}

ProfileElem Trim(const ProfileElem& e, double ha, double hb) {
    ProfileElem t = e;
    t.r0 = e.RadiusAt(ha), t.h0 = ha;
    t.r1 = e.RadiusAt(hb), t.h1 = hb;
    return t;
}

ProfileElem Mirror(const ProfileElem& e) {
    ProfileElem m = e;
    m.r0 = e.r1, m.h0 = -e.h1, m.r1 = e.r0, m.h1 = -e.h0;
    m.ch = -e.ch;
    m.lowerHalf = !e.lowerHalf;
    return m;
}

void Classify(Piece& p) {
    bool flat = true;
    for (const auto& e : p.elems)
        if (e.arc || std::abs(e.r0 - p.rBase) > kEps || std::abs(e.r1 - p.rBase) > kEps) flat = false;
    if (flat) {
        p.kind = Piece::Flat;
        return;
    }
    const ProfileElem& f = p.elems.front();
    bool ball = f.arc && f.lowerHalf && std::abs(f.cr) < kEps && std::abs(p.rBase) < kEps &&
                std::abs(f.ch - (p.hBase + f.rad)) < 1e-7 && std::abs(f.r1 - f.rad) < 1e-7;
    for (std::size_t i = 1; ball && i < p.elems.size(); ++i) {
        const auto& e = p.elems[i];
        ball = !e.arc && std::abs(e.r0 - f.rad) < 1e-7 && std::abs(e.r1 - f.rad) < 1e-7;
    }
    if (ball) {
        p.kind = Piece::Ball;
        p.ballR = f.rad;
    }
}

// Splits an ascending run of non-decreasing radius into convex pieces.
void SplitConvex(const std::vector<ProfileElem>& run, bool mirrored, std::vector<Piece>& out) {
    Piece cur;
    double lastSlope = 0;
    auto close = [&] {
        if (cur.elems.empty()) return;
        cur.hTop = cur.elems.back().h1;
        cur.rMax = std::max(cur.rBase, cur.elems.back().r1);
        Classify(cur);
        out.push_back(cur);
        cur = Piece();
    };
    for (const auto& e : run) {
        double s0 = StartSlope(e);
        if (!cur.elems.empty() && s0 < lastSlope - 1e-9 * (1 + std::abs(lastSlope))) close();
        if (cur.elems.empty()) {
            cur.mirrored = mirrored;
            cur.hBase = e.h0;
            cur.rBase = e.r0;
        }
        cur.elems.push_back(e);
        if (e.arc && !e.lowerHalf) cur.convex = false;
        lastSlope = EndSlope(e);
    }
    close();
}

void AddRuns(const std::vector<ProfileElem>& chain, std::vector<Piece>& out) {
    std::vector<ProfileElem> run;
    int runDir = 0;
    auto flush = [&] {
        if (run.empty()) return;
        if (runDir < 0) {
            std::vector<ProfileElem> m;
            for (auto it = run.rbegin(); it != run.rend(); ++it) m.push_back(Mirror(*it));
            SplitConvex(m, true, out);
        } else {
            SplitConvex(run, false, out);
        }
        run.clear();
        runDir = 0;
    };
    for (const auto& e : chain) {
        int dir = e.r1 - e.r0 > kEps ? 1 : (e.r1 - e.r0 < -kEps ? -1 : 0);
        bool jump = !run.empty() && std::abs(e.r0 - run.back().r1) > 1e-7;
        if (jump || (runDir != 0 && dir != 0 && dir != runDir)) flush();
        if (runDir == 0) runDir = dir;
        run.push_back(e);
    }
    flush();
}

ProfileElem Cylinder(double r, double h0, double h1) { return Line(r, h0, r, h1); }

void AddSolid(const cadcam::mwSolidDefinition<double>* solid, double base, std::vector<ProfileElem>& out) {
    if (!solid) return;
    if (const auto* rev = dynamic_cast<const cadcam::mwRevolvedSolidDefinition<double>*>(solid)) {
        AddContour(rev->GetContour(), base, out);
    } else if (const auto* mesh = dynamic_cast<const cadcam::mwMeshSolidDefinition<double>*>(solid)) {
        if (const auto round = mesh->CylinderRound())
            out.push_back(Cylinder(round->radius, round->bottom + base, round->top + base));
    }
}

double TopOf(const std::vector<ProfileElem>& elems) {
    double h = 0;
    for (const auto& e : elems) h = std::max(h, e.h1);
    return h;
}

void AddPolygon(const mw2dContour<double>& contour, double chord, std::vector<Polygon2>& out) {
    Polygon2 poly;
    auto add = [&](double u, double v) {
        if (!poly.empty() && std::abs(poly.back()[0] - u) < 1e-12 && std::abs(poly.back()[1] - v) < 1e-12) return;
        poly.push_back({u, v});
    };
    for (const auto& g : contour.GetGeometry()) {
        if (!g) continue;
        if (const auto* arc = dynamic_cast<const mw2dArc<double>*>(g.get())) {
            auto c = arc->GetCenter();
            double rad = arc->GetRadius();
            auto s = arc->GetStartPoint();
            double a0 = std::atan2(s.y() - c.y(), s.x() - c.x());
            double sweep = arc->GetSweep() * std::numbers::pi / 180.0;
            double step = rad > chord ? 2 * std::acos(1 - chord / rad) : std::numbers::pi / 4;
            // Chords lie inside the arc, but its points farthest along u and v are
            // kept: the nose's lowest and innermost points cut a face and a
            // diameter, which then lie where the path puts them, not a chord's
            // sag short of it.
            std::vector<double> breaks{a0};
            const double quarter = std::numbers::pi / 2, a1 = a0 + sweep;
            if (sweep > 0)
                for (double k = std::floor(a0 / quarter) + 1; k * quarter < a1 - 1e-9; ++k) breaks.push_back(k * quarter);
            else
                for (double k = std::ceil(a0 / quarter) - 1; k * quarter > a1 + 1e-9; --k) breaks.push_back(k * quarter);
            breaks.push_back(a1);
            if (breaks.size() == 2) breaks.insert(breaks.begin() + 1, a0 + sweep / 2);
            for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
                const double span = breaks[b + 1] - breaks[b];
                const int n = std::max(1, static_cast<int>(std::ceil(std::abs(span) / std::max(step, 1e-3))));
                for (int i = 0; i < n; ++i) {
                    const double a = breaks[b] + span * i / n;
                    add(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
                }
            }
            auto e = arc->GetEndPoint();
            add(e.x(), e.y());
        } else {
            auto a = g->GetStartPoint(), b = g->GetEndPoint();
            add(a.x(), a.y());
            add(b.x(), b.y());
        }
    }
    if (poly.size() > 1 && std::abs(poly.front()[0] - poly.back()[0]) < 1e-12 &&
        std::abs(poly.front()[1] - poly.back()[1]) < 1e-12)
        poly.pop_back();
    if (poly.size() >= 3) out.push_back(std::move(poly));
}

// A corner's chords are shorter than this (the tool's chord keeps them under
// it for corner radii up to 6 mm); an insert's straight edge is longer.
constexpr double kCornerChord = 0.5;

// The cutting chain of a cornered insert: the vertices from the far end of one
// straight edge at the tip corner (the corner nearest the tip point, the
// origin), round the corner, to the far end of the other straight edge. Empty
// when the polygon has no two such edges.
Polygon2 CuttingChain(const Polygon2& poly) {
    const int n = static_cast<int>(poly.size());
    if (n < 3) return {};
    auto at = [&](int i) { return poly[static_cast<std::size_t>(((i % n) + n) % n)]; };
    auto length = [&](int i, int j) { return std::hypot(at(j)[0] - at(i)[0], at(j)[1] - at(i)[1]); };
    auto collinear = [&](int a, int b, int c) {
        const auto p = at(a), q = at(b), r = at(c);
        const double cross = (q[0] - p[0]) * (r[1] - q[1]) - (q[1] - p[1]) * (r[0] - q[0]);
        return std::abs(cross) <= 1e-9 * std::max(1.0, length(a, b) * length(b, c)) && length(b, c) > 0;
    };
    int tip = 0;
    for (int i = 1; i < n; ++i)
        if (std::hypot(poly[static_cast<std::size_t>(i)][0], poly[static_cast<std::size_t>(i)][1]) <
            std::hypot(at(tip)[0], at(tip)[1]))
            tip = i;
    // Forward and back from the tip over the corner's chords to the edge's far end.
    int ahead = tip, steps = 0;
    while (length(ahead, ahead + 1) < kCornerChord && ++steps < n) ++ahead;
    int end = ahead + 1;
    while (collinear(end - 1, end, end + 1) && ++steps < n) ++end;
    int behind = tip;
    while (length(behind - 1, behind) < kCornerChord && ++steps < n) --behind;
    int start = behind - 1;
    while (collinear(start + 1, start, start - 1) && ++steps < n) --start;
    if (steps >= n || end - start >= n) return {};
    Polygon2 chain;
    for (int i = start; i <= end; ++i) chain.push_back(at(i));
    return chain;
}

// The edges of a cornered insert beyond its cutting chain, the far corner and
// the back edges, as straight pieces with their outward normals. They are
// taken on the insert shrunk by `tolerance` all round, and clear of the chain
// by twice that, so that a back edge that grazes what it meets within the
// tolerance meets nothing.
std::vector<InsertEdge> BackEdges(const Polygon2& insert, double tolerance) {
    using namespace ClipperLib;
    constexpr double kScale = 1e5;  // 10 nm
    const Polygon2 chain = CuttingChain(insert);
    if (chain.empty() || !(tolerance > 0)) return {};
    auto toPath = [&](const Polygon2& poly) {
        Path path;
        for (const auto& p : poly)
            path.push_back({static_cast<cInt>(std::llround(p[0] * kScale)), static_cast<cInt>(std::llround(p[1] * kScale))});
        return path;
    };
    auto offset = [&](const Path& path, EndType ends, double by) {
        ClipperOffset grow;
        grow.ArcTolerance = 0.0005 * kScale;
        grow.AddPath(path, jtRound, ends);
        Paths out;
        grow.Execute(out, by * kScale);
        return out;
    };
    Path whole = toPath(insert);
    if (!Orientation(whole)) ReversePath(whole);
    const Paths band = offset(toPath(chain), etOpenButt, 2 * tolerance);
    std::vector<InsertEdge> edges;
    for (Path shrunk : offset(whole, etClosedPolygon, -tolerance)) {
        if (!Orientation(shrunk)) continue;  // a hole of the shrunk insert: none for a convex one
        for (std::size_t i = 0; i < shrunk.size(); ++i) {
            const IntPoint p = shrunk[i], q = shrunk[(i + 1) % shrunk.size()];
            const double dx = static_cast<double>(q.X - p.X), dy = static_cast<double>(q.Y - p.Y), len = std::hypot(dx, dy);
            if (len <= 0) continue;
            Clipper clip;
            clip.AddPath({p, q}, ptSubject, false);
            clip.AddPaths(band, ptClip, true);
            PolyTree tree;
            clip.Execute(ctDifference, tree, pftNonZero, pftNonZero);
            Paths pieces;
            OpenPathsFromPolyTree(tree, pieces);
            for (const Path& piece : pieces) {
                if (piece.size() < 2) continue;
                InsertEdge e;
                e.a = {piece.front().X / kScale, piece.front().Y / kScale};
                e.b = {piece.back().X / kScale, piece.back().Y / kScale};
                e.out = {dy / len, -dx / len};
                edges.push_back(e);
            }
        }
    }
    return edges;
}

}  // namespace

double ProfileElem::RadiusAt(double h) const {
    if (h1 - h0 <= kEps) return std::max(r0, r1);
    if (!arc) return r0 + (h - h0) / (h1 - h0) * (r1 - r0);
    double d = rad * rad - (h - ch) * (h - ch);
    double s = std::sqrt(std::max(0.0, d));
    return (r0 + r1) / 2 >= cr ? cr + s : cr - s;
}

double Piece::Bottom(double rho, double& slope) const {
    if (rho <= rBase) {
        slope = 0;
        return hBase;
    }
    for (const auto& e : elems) {
        if (rho > e.r1 + 1e-12) continue;
        if (!e.arc) {
            double dr = e.r1 - e.r0;
            if (dr <= kEps) {
                slope = 1e12;
                return e.h0;
            }
            slope = (e.h1 - e.h0) / dr;
            return e.h0 + (rho - e.r0) * slope;
        }
        double x = rho - e.cr;
        double s = std::sqrt(std::max(1e-24, e.rad * e.rad - x * x));
        double h = e.lowerHalf ? e.ch - s : e.ch + s;
        slope = e.lowerHalf ? x / s : -x / s;
        return std::clamp(h, e.h0, e.h1);
    }
    slope = 1e12;
    return hTop;
}

double Piece::RadiusAt(double h) const {
    if (h < hBase - kEps || h > hTop + kEps) return 0;
    double r = rBase;
    for (const auto& e : elems)
        if (h >= e.h0 - kEps && h <= e.h1 + kEps) r = std::max(r, e.RadiusAt(std::clamp(h, e.h0, e.h1)));
    return r;
}

std::vector<Piece> PiecesFromElements(std::vector<ProfileElem> elems) {
    // Radii are distances from the axis: an element drawn on the other side counts
    // as its mirror image.
    for (auto& e : elems) {
        if (e.r0 < 0 && e.r1 <= 0) {
            e.r0 = -e.r0, e.r1 = -e.r1, e.cr = -e.cr;
        }
    }
    std::erase_if(elems, [](const ProfileElem& e) {
        return e.h1 - e.h0 <= kEps || std::max(e.r0, e.r1) <= kEps;
    });
    std::vector<double> hs;
    for (const auto& e : elems) hs.insert(hs.end(), {e.h0, e.h1});
    std::sort(hs.begin(), hs.end());
    hs.erase(std::unique(hs.begin(), hs.end(), [](double a, double b) { return b - a <= kEps; }), hs.end());

    // Along each height band the outermost element is the profile; bands without any
    // element separate chains.
    std::vector<Piece> pieces;
    std::vector<ProfileElem> chain;
    const ProfileElem* lastSource = nullptr;
    for (std::size_t k = 0; k + 1 < hs.size(); ++k) {
        double ha = hs[k], hb = hs[k + 1], hm = (ha + hb) / 2;
        const ProfileElem* best = nullptr;
        double bestR = -1;
        for (const auto& e : elems) {
            if (e.h0 > ha + kEps || e.h1 < hb - kEps) continue;
            double r = e.RadiusAt(hm);
            if (r > bestR + 1e-12) best = &e, bestR = r;
        }
        if (!best) {
            AddRuns(chain, pieces);
            chain.clear();
            lastSource = nullptr;
            continue;
        }
        if (best == lastSource && !chain.empty()) {
            chain.back() = Trim(*best, chain.back().h0, hb);
        } else {
            chain.push_back(Trim(*best, ha, hb));
        }
        lastSource = best;
    }
    AddRuns(chain, pieces);
    return pieces;
}

// Polygons shrunk all round by `by` (none left of one narrower than twice that).
std::vector<Polygon2> Shrunk(const std::vector<Polygon2>& polys, double by) {
    using namespace ClipperLib;
    constexpr double kScale = 1e5;  // 10 nm
    ClipperOffset shrink;
    shrink.ArcTolerance = 0.0005 * kScale;
    for (const Polygon2& poly : polys) {
        Path path;
        for (const auto& p : poly)
            path.push_back({static_cast<cInt>(std::llround(p[0] * kScale)), static_cast<cInt>(std::llround(p[1] * kScale))});
        if (!Orientation(path)) ReversePath(path);
        shrink.AddPath(path, jtRound, etClosedPolygon);
    }
    Paths out;
    shrink.Execute(out, -by * kScale);
    std::vector<Polygon2> shrunk;
    for (const Path& path : out) {
        if (!Orientation(path)) continue;
        Polygon2 poly;
        for (const IntPoint& q : path) poly.push_back({q.X / kScale, q.Y / kScale});
        if (poly.size() >= 3) shrunk.push_back(std::move(poly));
    }
    return shrunk;
}

ToolShape BuildToolShape(const cadcam::mwTool& tool, double chord) {
    ToolShape shape;
    if (const auto* turning = dynamic_cast<const cadcam::mwContourTurningTool*>(&tool)) {
        shape.turning = true;
        AddPolygon(turning->GetContour(), chord, shape.turningPolygons[0]);
        if (const double within = turning->GetJudgedWithin(); within > 0)
            shape.turningPolygons[0] = Shrunk(shape.turningPolygons[0], within);
        if (turning->GetCuttingEdges() == cadcam::mwInsertCuttingEdges::AtTheNose)
            for (const Polygon2& poly : shape.turningPolygons[0]) {
                std::vector<InsertEdge> back = BackEdges(poly, turning->GetEdgeTolerance());
                shape.insertBackEdges.insert(shape.insertBackEdges.end(), back.begin(), back.end());
            }
        if (const auto* solid =
                dynamic_cast<const cadcam::mwContourTurningSolidDefinition<double>*>(turning->GetHolder().GetSolid())) {
            AddPolygon(solid->GetContour(), chord, shape.turningPolygons[3]);
            AddPolygon(solid->GetSecondContour(), chord, shape.turningPolygons[3]);
        }
        for (const auto& group : shape.turningPolygons)
            for (const auto& poly : group)
                for (const auto& p : poly) shape.reach = std::max(shape.reach, std::hypot(p[0], p[1]));
        return shape;
    }

    std::array<std::vector<ProfileElem>, 4> parts;
    double body = 0;
    const auto* revolved = dynamic_cast<const cadcam::mwTypedRevolvedTool*>(&tool);
    if (const auto* generic = dynamic_cast<const cadcam::mwGenericRevolvedTool*>(&tool)) {
        // The parts stand one on the other in their order, as the arbor stands on
        // them: each part's heights count from the top of the part before it.
        double base = 0;
        for (const auto& part : generic->GetParts()) {
            if (!part) continue;
            int g = dynamic_cast<const cadcam::mwNonCuttingPartDefinition<double>*>(part.get()) ? 1 : 0;
            std::vector<ProfileElem> placed;
            AddSolid(part->GetSolid(), base, placed);
            if (placed.empty()) continue;
            base = TopOf(placed);
            body = std::max(body, base);
            parts[g].insert(parts[g].end(), placed.begin(), placed.end());
        }
    } else if (revolved) {
        const double r = tool.GetDiameter() / 2;
        const double flute = tool.GetFluteLength() > 0 ? tool.GetFluteLength() : tool.GetOverallLength();
        const double length = std::max(tool.GetOverallLength(), flute);
        auto& cut = parts[0];
        if (const auto* bull = dynamic_cast<const cadcam::mwBullMill*>(&tool)) {
            double rc = std::clamp(bull->GetCornerRadius(), 0.0, r);
            double top = std::max(flute, rc);
            if (rc > 0) cut.push_back(ArcPiece(r - rc, rc, rc, r - rc, 0, r, rc));
            cut.push_back(Cylinder(r, rc, top));
        } else if (dynamic_cast<const cadcam::mwSphereMill*>(&tool)) {
            cut.push_back(ArcPiece(0, r, r, 0, 0, r, r));
            if (flute > r) cut.push_back(Cylinder(r, r, flute));
        } else if (const auto* lol = dynamic_cast<const cadcam::mwLolMill*>(&tool)) {
            double rn = std::clamp(lol->GetNeckDiameter() / 2, 0.0, r);
            double joinH = r + std::sqrt(std::max(0.0, r * r - rn * rn));
            cut.push_back(ArcPiece(0, r, r, 0, 0, r, r));
            cut.push_back(ArcPiece(0, r, r, r, r, rn, joinH));
            if (flute > joinH && rn > 0) cut.push_back(Cylinder(rn, joinH, flute));
        } else if (const auto* chamfer = dynamic_cast<const cadcam::mwChamferMill*>(&tool)) {
            double rt = r, rm = std::max(chamfer->GetMaxDiameter() / 2, rt);
            double t = std::tan(chamfer->GetAngle() * std::numbers::pi / 180.0);
            double rise = t > 1e-12 ? (rm - rt) / t : 0.0;
            if (rise > kEps) cut.push_back(Line(rt, 0, rm, rise));
            cut.push_back(Cylinder(rm, rise, std::max(flute, rise)));
        } else if (const auto* drill = dynamic_cast<const cadcam::mwDrill*>(&tool)) {
            double half = drill->GetPointAngle() / 2 * std::numbers::pi / 180.0;
            double rise = half > 1e-6 && half < std::numbers::pi / 2 ? r / std::tan(half) : 0.0;
            if (rise > kEps) cut.push_back(Line(0, 0, r, rise));
            cut.push_back(Cylinder(r, rise, std::max(flute, rise)));
        } else {
            // Other typed tools cut as the cylinder of their diameter and flute length.
            cut.push_back(Cylinder(r, 0, flute));
        }
        if (revolved->HasNonCuttingPart()) {
            AddSolid(revolved->GetNonCuttingPart().GetSolid(), 0, parts[1]);
        } else if (length > flute) {
            double shankR = r;
            if (const auto* lol = dynamic_cast<const cadcam::mwLolMill*>(&tool)) shankR = lol->GetNeckDiameter() / 2;
            if (shankR > 0) parts[1].push_back(Cylinder(shankR, flute, length));
        }
        body = length;
    }
    if (revolved) {
        // The arbor stands on the tool's body, the holder on the arbor.
        AddSolid(revolved->GetArbor().GetSolid(), body, parts[2]);
        double arborTop = parts[2].empty() ? body : std::max(body, TopOf(parts[2]));
        AddSolid(revolved->GetHolder().GetSolid(), arborTop, parts[3]);
    }
    bool first = true;
    for (int g = 0; g < 4; ++g) {
        shape.groups[g] = PiecesFromElements(parts[g]);
        for (const auto& p : shape.groups[g]) {
            double lo = p.mirrored ? -p.hTop : p.hBase, hi = p.mirrored ? -p.hBase : p.hTop;
            shape.radius = std::max(shape.radius, p.rMax);
            shape.lowest = first ? lo : std::min(shape.lowest, lo);
            shape.highest = first ? hi : std::max(shape.highest, hi);
            first = false;
        }
    }
    shape.reach = std::hypot(shape.radius, std::max(std::abs(shape.lowest), std::abs(shape.highest)));
    return shape;
}

}  // namespace kvv
