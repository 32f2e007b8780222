#include "kavri/verifier/mwMachSimVerifier.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numbers>

#include <tbb/parallel_for.h>

#include "ContactDepth.h"
#include "Grid.h"
#include "Mesher.h"
#include "Raster.h"
#include "Snapshot.h"
#include "Sweep.h"
#include "ToolShape.h"
#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"
#include "kavri/verifier/mwvSimulation4d.h"

float mwvColorMap::GetKey(int index) const {
    if (index < 0 || index >= GetEntryCount())
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                L"Colour map entry " + std::to_wstring(index) + L" does not exist (the map has " +
                                    std::to_wstring(entries_.size()) + L" entries)");
    return entries_[index].key;
}

void mwvColorMap::SetEntry(int index, float key, float red, float green, float blue) {
    GetKey(index);
    entries_[index] = {key, {red, green, blue}};
}

bool mwvColorMap::Find(float key, float rgb[3]) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->key == key) {
            std::copy(it->rgb, it->rgb + 3, rgb);
            return true;
        }
    return false;
}

namespace kvv {
namespace {

[[noreturn]] void Fail(const std::wstring& message) {
    throw misc::mwException(misc::mwErrorCodes::InvalidInput, message);
}

bool Finite(const mwvFrame& f) {
    return std::isfinite(f.position.x()) && std::isfinite(f.position.y()) && std::isfinite(f.position.z()) &&
           std::all_of(f.rotation, f.rotation + 4, [](float v) { return std::isfinite(v); }) &&
           std::abs(f.rotation[0]) + std::abs(f.rotation[1]) + std::abs(f.rotation[2]) + std::abs(f.rotation[3]) > 0;
}
bool Finite(const mwvPoint& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

Pose ToPose(const mwvFrame& f) {
    float p[3] = {f.position.x(), f.position.y(), f.position.z()};
    return MakePose(p, f.rotation);
}

struct ToolEntry {
    misc::mwAutoPointer<cadcam::mwTool> tool;
    std::shared_ptr<const ToolShape> shape;
    mwvToolSettings settings;
    std::uint16_t tag = 0;
    bool posed = false;
    Pose pose{};
    std::shared_ptr<TileMesh> display;  // in the tool's own frame
};

// What each part group of the current tool does on a move.
struct MoveRules {
    std::array<bool, 4> removes{}, reports{}, touch{}, checked{};
    bool rapid = false;
    double cutTol = 0.01, contactTol = 0.0005;
    bool markContacts = false, markTouches = false;
    std::uint16_t tag = 0;
    const std::vector<TilePtr>* check = nullptr;
    // The stock as it was before the move, for judging a tilted rapid against a
    // box stock's faces (see ExtremeTest); null when the move needs none.
    const std::vector<TilePtr>* before = nullptr;
};

struct Best {
    float depth = -1;
    float point[3] = {};
};

// What one move did in one tile.
struct Outcome {
    bool changed = false, recolored = false, checkContact = false;
    int code = 0;
    std::array<Best, 5> best;  // 0 the check model, 1..4 the groups, along the columns
    // The groups' contacts: the columns met, and on a box stock's sides (how far in).
    std::array<std::vector<ColumnContact>, 4> columns;
    std::array<Best, 4> sides;
    bool Any() const { return changed || recolored || checkContact || code; }
    void Merge(const Outcome& o) {
        changed |= o.changed, recolored |= o.recolored, checkContact |= o.checkContact;
        code |= o.code;
        for (int g = 0; g < 5; ++g)
            if (o.best[g].depth > best[g].depth) best[g] = o.best[g];
        for (int g = 0; g < 4; ++g) {
            columns[g].insert(columns[g].end(), o.columns[g].begin(), o.columns[g].end());
            if (o.sides[g].depth > sides[g].depth) sides[g] = o.sides[g];
        }
    }
};

// How far the sweep overlaps the segments along the column, leaving out each
// piece no thicker than `sliver` that lies against a face a tool cut: what a
// feed move leaves standing, as a partial cut within the cut tolerance is not
// taken off.
// With `asRemoved`, only what a removal takes off counts: a partial piece no
// thicker than `sliver` stays standing (see Remove), whatever made its faces.
double Overlap(const Seg* s, int n, const IvSet& set, float& where, double sliver = 0.0, bool asRemoved = false) {
    double total = 0;
    for (int k = 0; k < n; ++k)
        for (int m = 0; m < set.n; ++m) {
            double lo = std::max<double>(s[k].lo, set.iv[m].lo), hi = std::min<double>(s[k].hi, set.iv[m].hi);
            const bool whole = set.iv[m].lo <= s[k].lo && set.iv[m].hi >= s[k].hi;
            const bool leftByACut =
                hi - lo <= sliver && (asRemoved ? !whole
                                                : (hi >= s[k].hi && s[k].hiTag != 0) || (lo <= s[k].lo && s[k].loTag != 0));
            if (hi > lo && !leftByACut) {
                if (total == 0) where = static_cast<float>(hi);
                total += hi - lo;
            }
        }
    return total;
}

// Removes the sweep from a column; answers whether anything changed. A partial cut
// of `minCut` or less leaves the segment as it is.
bool Remove(const SegBuf& in, const IvSet& set, std::uint16_t tag, double minCut, SegBuf& out) {
    out.clear();
    bool changed = false;
    for (int k = 0; k < in.size(); ++k) {
        const Seg& s = in[k];
        float lo = s.lo;
        std::uint16_t loTag = s.loTag;
        for (int m = 0; m < set.n && lo < s.hi; ++m) {
            const Iv& iv = set.iv[m];
            if (iv.hi <= lo || iv.lo >= s.hi) continue;
            if (iv.lo <= lo && iv.hi >= s.hi) {
                lo = s.hi;
                changed = true;
                break;
            }
            double cut = std::min<double>(s.hi, iv.hi) - std::max<double>(lo, iv.lo);
            if (cut <= minCut) continue;
            float a = static_cast<float>(iv.lo), b = static_cast<float>(iv.hi);
            if (a > lo) out.push_back({lo, a, loTag, tag});
            if (b > lo) {
                lo = std::min(b, s.hi);
                loTag = tag;
            }
            changed = true;
        }
        if (lo < s.hi) out.push_back({lo, s.hi, loTag, s.hiTag});
    }
    return changed;
}

void Recolor(SegBuf& buf, const IvSet& set, std::uint16_t tag) {
    for (int k = 0; k < buf.size(); ++k)
        for (int m = 0; m < set.n; ++m)
            if (set.iv[m].lo < buf[k].hi && set.iv[m].hi > buf[k].lo) buf[k].hiTag = tag;
}

// Whether rapids are judged against the stock's sides as well (see SideTest), and
// so how far beyond a move's reach its columns are looked at.
bool JudgesSides(const MoveRules& r, const GridDesc& g) { return r.rapid && g.stockBox[0] <= g.stockBox[2]; }

// A rapid against the stock's sides where they stand between the grid's columns:
// an uncut column next to a side of the stock's footprint stands for the stock up
// to that side, so the sweep is also taken just inside the side (by the cut
// tolerance, so that a tool running along the side touches it and no more), and
// at the corner, and a part that reaches in there is reported as it is at the
// column's centre.
void SideTest(const PreparedMove& m, const MoveRules& r, const GridDesc& g, const Seg& c, double x, double y,
              Outcome& out) {
    if (c.loTag != kStockTag || c.hiTag != kStockTag) return;  // cut, or several segments: the grid's own
    double xs[2], ys[2], xin[2], yin[2];  // the points judged, and which way is in from their side
    int nx = 0, ny = 0;
    auto sides = [&](double centre, double lo, double hi, double* at, double* in, int& n) {
        if (centre - lo > r.cutTol && centre - lo <= g.cell) at[n] = lo + r.cutTol, in[n++] = 1;
        if (hi - centre > r.cutTol && hi - centre <= g.cell) at[n] = hi - r.cutTol, in[n++] = -1;
    };
    sides(x, g.stockBox[0], g.stockBox[2], xs, xin, nx);
    sides(y, g.stockBox[1], g.stockBox[3], ys, yin, ny);
    if (!nx && !ny) return;
    std::array<IvSet, 4> sets;
    // dx, dy: in from the side in X, in Y (0 where the point is not by that side).
    auto judge = [&](double px, double py, double dx, double dy) {
        SweepPoint(m, px, py, sets);
        for (int grp = 0; grp < 4; ++grp) {
            if (!sets[grp].n || r.touch[grp] || !(r.removes[grp] || r.reports[grp])) continue;
            float where = 0;
            const double ov = Overlap(&c, 1, sets[grp], where);
            const double least = std::max(r.contactTol, r.cutTol);
            if (ov <= least) continue;
            out.code |= 1 << grp;
            if (ov > out.best[grp + 1].depth)
                out.best[grp + 1] = {static_cast<float>(ov), {static_cast<float>(px), static_cast<float>(py), where}};
            // How far in from the side, up to the column's centre (the columns judge beyond).
            double in = ov;
            if (dx != 0)
                in = std::min(in, ReachFromSide(m, grp, c, px - dx * r.cutTol, py, dx, 0, r.cutTol,
                                                std::abs(x - px) + r.cutTol, least));
            if (dy != 0)
                in = std::min(in, ReachFromSide(m, grp, c, px, py - dy * r.cutTol, 0, dy, r.cutTol,
                                                std::abs(y - py) + r.cutTol, least));
            if (in > out.sides[grp].depth)
                out.sides[grp] = {static_cast<float>(in), {static_cast<float>(px), static_cast<float>(py), where}};
        }
    };
    for (int a = 0; a < nx; ++a) judge(xs[a], y, xin[a], 0);
    for (int b = 0; b < ny; ++b) judge(x, ys[b], 0, yin[b]);
    for (int a = 0; a < nx; ++a)
        for (int b = 0; b < ny; ++b) judge(xs[a], ys[b], xin[a], yin[b]);
}

// Whether a tilted rapid is judged against the box stock's faces at the points
// where its tool reaches farthest (see ExtremeTest).
bool JudgesExtremes(const PreparedMove& m, const MoveRules& r, const GridDesc& g) {
    return m.kind == PreparedMove::Sampled && JudgesSides(r, g);
}

// A tilted rapid against a box stock's faces. The columns see a tilted tool only
// at their centres, and where its rim dips into the top or reaches into a side it
// is a thin crescent that may pass between them. A frustum is the hull of its end
// discs, so the farthest it reaches in each axis direction lies on a disc's rim:
// those points are measured against the faces of the box, exactly, wherever the
// columns fall. A point is judged where its column and the columns around it
// (within the stock's footprint) are uncut and alike: there the stock is the box,
// and the depth is the point's distance to the nearest face.
void ExtremeTest(const PreparedMove& m, const MoveRules& r, const GridDesc& g, int tile, Outcome& out) {
    const std::vector<TilePtr>& tiles = *r.before;
    const int ti = tile % g.ntx, tj = tile / g.ntx;
    const int i0 = ti * kTile, j0 = tj * kTile, i1 = std::min(g.nx, i0 + kTile), j1 = std::min(g.ny, j0 + kTile);
    const double* box = g.stockBox;
    auto column = [&](int i, int j, const Seg*& s) {
        const Tile* t = tiles[(j >> kTileShift) * g.ntx + (i >> kTileShift)].get();
        return t ? t->Segments(((j & (kTile - 1)) << kTileShift) | (i & (kTile - 1)), s) : 0;
    };
    auto uncut = [](const Seg* s, int n) { return n == 1 && s[0].loTag == kStockTag && s[0].hiTag == kStockTag; };
    const double least = std::max(r.contactTol, r.cutTol);
    auto judge = [&](int grp, const double q[3]) {
        if (!(q[0] > box[0] && q[0] < box[2] && q[1] > box[1] && q[1] < box[3])) return;
        // The column of the point, or where a side passes through its cell beyond
        // the centre, the next one in: the one that stands for the stock there.
        int i = static_cast<int>(std::floor((q[0] - g.x0) / g.cell)), j = static_cast<int>(std::floor((q[1] - g.y0) / g.cell));
        if (g.Cx(i) >= box[2]) --i;
        else if (g.Cx(i) <= box[0]) ++i;
        if (g.Cy(j) >= box[3]) --j;
        else if (g.Cy(j) <= box[1]) ++j;
        if (!(i >= i0 && i < i1 && j >= j0 && j < j1)) return;
        const Seg* c;
        if (!uncut(c, column(i, j, c))) return;
        const double depth = std::min({q[2] - c->lo, c->hi - q[2], q[0] - box[0], box[2] - q[0], q[1] - box[1], box[3] - q[1]});
        if (depth <= least || depth <= out.sides[grp].depth) return;
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                const int a = i + di, b = j + dj;
                if (a < 0 || b < 0 || a >= g.nx || b >= g.ny) continue;
                if (!(g.Cx(a) > box[0] && g.Cx(a) < box[2] && g.Cy(b) > box[1] && g.Cy(b) < box[3])) continue;
                const Seg* s;
                if (!uncut(s, column(a, b, s)) || s->lo != c->lo || s->hi != c->hi) return;
            }
        out.code |= 1 << grp;
        // The distance to the nearest face is the depth normal to the stock's surface.
        const Best at{static_cast<float>(depth), {static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2])}};
        out.sides[grp] = at;
        if (depth > out.best[grp + 1].depth) out.best[grp + 1] = at;
    };
    for (int grp = 0; grp < 4; ++grp) {
        if (!m.active[grp] || r.touch[grp] || !(r.removes[grp] || r.reports[grp])) continue;
        for (const Pose& pose : m.poses) {
            const double* a = pose.axis;
            for (const auto& fr : m.frustums[grp])
                for (int end = 0; end < 2; ++end) {
                    const double h = fr[end], rad = fr[2 + end];
                    const double c[3] = {pose.p[0] + a[0] * h, pose.p[1] + a[1] * h, pose.p[2] + a[2] * h};
                    for (int k = 0; k < 3; ++k) {
                        // The rim's farthest point along +-axis k: the axis direction
                        // less its part along the disc's normal.
                        const double across = std::sqrt(std::max(0.0, 1 - a[k] * a[k]));
                        for (double sign : {-1.0, 1.0}) {
                            double q[3];
                            for (int d = 0; d < 3; ++d) {
                                const double w = across > 1e-9 ? sign * ((d == k ? 1.0 : 0.0) - a[d] * a[k]) / across : 0.0;
                                q[d] = c[d] + rad * w;
                            }
                            judge(grp, q);
                        }
                    }
                }
        }
    }
}

void ProcessTile(const PreparedMove& m, const MoveRules& r, const GridDesc& g, TilePtr& slot, int tile,
                 Outcome& out, std::vector<std::array<IvSet, 4>>& scratch) {
    if (m.kind == PreparedMove::Chords) {
        for (const PreparedMove& chord : m.chords) ProcessTile(chord, r, g, slot, tile, out, scratch);
        return;
    }
    const int ti = tile % g.ntx, tj = tile / g.ntx;
    const int i0 = ti * kTile, j0 = tj * kTile;
    int ca, cb, ra, rb;
    const bool sides = JudgesSides(r, g);
    const double margin = sides ? g.cell : 0.0;
    g.ColumnRangeX(m.xmin - margin, m.xmax + margin, ca, cb);
    g.ColumnRangeY(m.ymin - margin, m.ymax + margin, ra, rb);
    ca = std::max(ca, i0), cb = std::min(cb, std::min(g.nx, i0 + kTile) - 1);
    ra = std::max(ra, j0), rb = std::min(rb, std::min(g.ny, j0 + kTile) - 1);
    if (ca > cb || ra > rb) return;
    const Tile* checkTile = r.check ? (*r.check)[tile].get() : nullptr;
    const bool anyChecked = checkTile && (r.checked[0] || r.checked[1] || r.checked[2] || r.checked[3]);
    if (!slot && !anyChecked) return;
    if (m.kind == PreparedMove::Sampled) SweepTileSampled(m, g, ca, cb, ra, rb, scratch);
    if (r.before && JudgesExtremes(m, r, g)) ExtremeTest(m, r, g, tile, out);
    bool owned = slot && slot.use_count() == 1;
    const bool pureRemoval = !r.rapid && std::none_of(r.reports.begin(), r.reports.end(), [](bool b) { return b; }) &&
                             std::none_of(r.touch.begin(), r.touch.end(), [](bool b) { return b; });
    std::array<IvSet, 4> local;
    SegBuf buf, met, tmp;
    for (int j = ra; j <= rb; ++j) {
        const double y = g.Cy(j);
        for (int i = ca; i <= cb; ++i) {
            const int k = (j - j0) * kTile + (i - i0);
            const double x = g.Cx(i);
            float clo = kInf, chi = -kInf;
            const bool material = slot && slot->Bounds(k, clo, chi);
            if (!material && !anyChecked) continue;
            if (material && sides) SideTest(m, r, g, slot->cols[k], x, y, out);
            const std::array<IvSet, 4>* sets;
            if (m.kind == PreparedMove::Sampled) {
                sets = &scratch[k];
            } else {
                if (anyChecked) SweepColumn(m, x, y, local);
                else SweepColumn(m, x, y, local, clo, chi);
                sets = &local;
            }
            if (!(*sets)[0].n && !(*sets)[1].n && !(*sets)[2].n && !(*sets)[3].n) continue;
            if (anyChecked) {
                const Seg* cs;
                int cn = checkTile->Segments(k, cs);
                for (int grp = 0; grp < 4 && cn; ++grp) {
                    if (!r.checked[grp] || !(*sets)[grp].n) continue;
                    float where = 0;
                    double ov = Overlap(cs, cn, (*sets)[grp], where);
                    if (ov > r.contactTol) {
                        out.checkContact = true;
                        if (ov > out.best[0].depth)
                            out.best[0] = {static_cast<float>(ov), {static_cast<float>(x), static_cast<float>(y), where}};
                    }
                }
            }
            if (!material) continue;
            if (pureRemoval && slot->cols[k].loTag != kMultiTag) {
                // One segment, removal only: trimmed in place unless a cut splits it.
                Seg c = slot->cols[k];
                bool split = false, cut = false;
                for (int grp = 0; grp < 4 && !split && c.lo <= c.hi; ++grp) {
                    if (!r.removes[grp]) continue;
                    const IvSet& st = (*sets)[grp];
                    for (int m2 = 0; m2 < st.n && c.lo <= c.hi; ++m2) {
                        const Iv& iv = st.iv[m2];
                        if (iv.hi <= c.lo || iv.lo >= c.hi) continue;
                        if (iv.lo <= c.lo && iv.hi >= c.hi) {
                            c = EmptySeg();
                            cut = true;
                            break;
                        }
                        if (std::min<double>(c.hi, iv.hi) - std::max<double>(c.lo, iv.lo) <= r.cutTol) continue;
                        if (iv.lo <= c.lo) {
                            c.lo = static_cast<float>(iv.hi), c.loTag = r.tag;
                        } else if (iv.hi >= c.hi) {
                            c.hi = static_cast<float>(iv.lo), c.hiTag = r.tag;
                        } else {
                            split = true;
                            break;
                        }
                        cut = true;
                    }
                }
                if (!split) {
                    if (cut) {
                        if (!owned) {
                            slot = std::make_shared<Tile>(*slot);
                            owned = true;
                        }
                        slot->cols[k] = c.lo < c.hi ? c : EmptySeg();
                        out.changed = true;
                    }
                    continue;
                }
            }
            slot->Read(k, buf);
            bool colChanged = false;
            // Each part meets what the parts before it left. A turning insert's
            // back edges come first: they sweep only where they lead the move,
            // what they are the first of the tool to reach. What a part before
            // it took off by no more than the cut tolerance the column keeps
            // (a tool running over its own surface leaves it as it is), but a
            // part after it does not meet it there: that part is measured
            // against the column less the whole sweep of the parts before (a
            // holder flush with the insert's edge runs where the edge cuts).
            met = buf;
            static constexpr int kInOrder[4] = {0, 1, 2, 3}, kBackEdgesFirst[4] = {1, 0, 2, 3};
            for (int grp : m.kind == PreparedMove::Turning ? kBackEdgesFirst : kInOrder) {
                const IvSet& s = (*sets)[grp];
                if (!s.n || buf.empty()) continue;
                if (s.iv[0].lo >= buf[buf.size() - 1].hi || s.iv[s.n - 1].hi <= buf[0].lo) continue;
                const bool acting = r.removes[grp] || r.reports[grp] || r.touch[grp];
                if (r.reports[grp] || r.touch[grp] || (r.rapid && acting)) {
                    // A sliver no thicker than the cut tolerance is what a feed
                    // move leaves standing, not material: a part that only removes
                    // cuts at rapid when it would remove more, and a reporting
                    // part does not meet the slivers a cut left (a tool running at
                    // a slant along its own cut leaves them in a row). A touch
                    // test looks for the few microns within which a part comes
                    // near, so it counts every piece.
                    const bool removesOnly = !r.reports[grp] && !r.touch[grp];
                    const double least = removesOnly ? std::max(r.contactTol, r.cutTol) : r.contactTol;
                    float where = 0;
                    // A part that only removes is judged by what it takes off: the
                    // slivers a feed leaves standing, each within the cut
                    // tolerance (a drill's way back along the wall it cut, the
                    // wall seen across the grid's columns), it leaves too.
                    const double ov = removesOnly ? Overlap(met.data(), met.size(), s, where, r.cutTol, true)
                                                  : Overlap(met.data(), met.size(), s, where, r.touch[grp] ? 0.0 : r.cutTol);
                    if (ov > least) {
                        out.code |= 1 << grp;
                        if (ov > out.best[grp + 1].depth)
                            out.best[grp + 1] = {static_cast<float>(ov), {static_cast<float>(x), static_cast<float>(y), where}};
                        out.columns[grp].push_back({i, j, static_cast<float>(ov), where});
                        bool mark = r.touch[grp] ? r.markTouches : r.markContacts;
                        if (mark) {
                            Recolor(buf, s, r.touch[grp] ? r.tag : kCollisionTag);
                            colChanged = true;
                            out.recolored = true;
                        }
                    }
                }
                if (r.removes[grp] && !r.touch[grp]) {
                    if (Remove(buf, s, r.tag, r.cutTol, tmp)) {
                        std::swap(buf, tmp);
                        colChanged = true;
                        out.changed = true;
                    }
                    if (Remove(met, s, r.tag, 0.0, tmp)) std::swap(met, tmp);
                }
            }
            if (colChanged) {
                if (!owned) {
                    slot = std::make_shared<Tile>(*slot);
                    owned = true;
                }
                slot->Write(k, buf.data(), buf.size());
            }
        }
    }
}

// The tool drawn in its own frame: its revolved pieces, or its contours made solid
// one millimetre either side of their plane.
std::shared_ptr<TileMesh> ToolDisplayMesh(const ToolShape& shape, double chord) {
    auto mesh = std::make_shared<TileMesh>();
    auto quad = [&](const double p[4][3]) {
        auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        double e1[3], e2[3], n[3];
        for (int a = 0; a < 3; ++a) e1[a] = p[2][a] - p[0][a], e2[a] = p[3][a] - p[1][a];
        n[0] = e1[1] * e2[2] - e1[2] * e2[1], n[1] = e1[2] * e2[0] - e1[0] * e2[2], n[2] = e1[0] * e2[1] - e1[1] * e2[0];
        double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 4; ++k) {
            VerifierUtil::mwvVertex v{};
            for (int a = 0; a < 3; ++a) v.position[a] = static_cast<float>(p[k][a]), v.normal[a] = l > 0 ? static_cast<float>(n[a] / l) : 0.0f;
            mesh->vertices.push_back(v);
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + k);
    };
    if (shape.turning) {
        for (const auto& group : shape.turningPolygons)
            for (const auto& poly : group)
                for (std::size_t i = 0; i < poly.size(); ++i) {
                    const auto& a = poly[i];
                    const auto& b = poly[(i + 1) % poly.size()];
                    double p[4][3] = {{-a[1], -1, a[0]}, {-b[1], -1, b[0]}, {-b[1], 1, b[0]}, {-a[1], 1, a[0]}};
                    quad(p);
                }
        return mesh;
    }
    for (const auto& group : shape.groups)
        for (const auto& pc : group) {
            std::vector<std::array<double, 2>> prof{{0, pc.hBase}, {pc.rBase, pc.hBase}};
            for (const auto& e : pc.elems) {
                int n = e.arc ? std::clamp(static_cast<int>(std::ceil(std::hypot(e.r1 - e.r0, e.h1 - e.h0) / std::max(chord * 4, 1e-3))), 1, 32) : 1;
                for (int k = 1; k <= n; ++k) {
                    double h = e.h0 + (e.h1 - e.h0) * k / n;
                    prof.push_back({e.arc ? e.RadiusAt(h) : e.r0 + (e.r1 - e.r0) * k / n, h});
                }
            }
            prof.push_back({0, pc.hTop});
            if (pc.mirrored)
                for (auto& p : prof) p[1] = -p[1];
            double r = std::max(pc.rMax, 1e-3);
            int sectors = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi / (2 * std::acos(std::max(-1.0, 1 - chord / r))))), 8, 64);
            for (std::size_t i = 0; i + 1 < prof.size(); ++i)
                for (int s = 0; s < sectors; ++s) {
                    double a0 = 2 * std::numbers::pi * s / sectors, a1 = 2 * std::numbers::pi * (s + 1) / sectors;
                    const auto &p0 = prof[i], &p1 = prof[i + 1];
                    double q[4][3] = {{p0[0] * std::cos(a0), p0[0] * std::sin(a0), p0[1]},
                                      {p0[0] * std::cos(a1), p0[0] * std::sin(a1), p0[1]},
                                      {p1[0] * std::cos(a1), p1[0] * std::sin(a1), p1[1]},
                                      {p1[0] * std::cos(a0), p1[0] * std::sin(a0), p1[1]}};
                    if (pc.mirrored) std::swap(q[1], q[3]);
                    quad(q);
                }
        }
    return mesh;
}

class Verifier;

class RenderVisitor : public VerifierUtil::mwvRendererVisitor {
public:
    explicit RenderVisitor(Verifier& v) : v_(v) {}
    void Visit(VerifierUtil::mwvIndexedAbstractRenderer& renderer) override;
    void Visit(VerifierUtil::mwvSimulation4d& simulation) override;

private:
    Verifier& v_;
};

class Verifier final : public mwMachSimVerifier {
public:
    // ---- set-up
    void SetModeSetting(int mode) override { mode_ = mode; }
    int GetModeSetting() const override { return mode_; }
    void SetTurningMode(bool on) override { turningMode_ = on; }
    bool IsTurningMode() const override { return turningMode_; }
    void SetTurningAxis(int axis, const mwvPoint& point) override {
        if (axis < 0 || axis > 2)
            Fail(L"Turning axis " + std::to_wstring(axis) + L" does not exist: give 0 (X), 1 (Y) or 2 (Z)");
        if (!Finite(point)) Fail(L"The turning axis point is not a finite point");
        axis_.valid = true;
        axis_.point[0] = point.x(), axis_.point[1] = point.y(), axis_.point[2] = point.z();
        for (int k = 0; k < 3; ++k) axis_.dir[k] = k == axis ? 1.0 : 0.0;
    }
    void SetPrecision(float precision) override {
        if (!(precision > 0) || !std::isfinite(precision))
            Fail(L"The verifier precision must be a positive number of millimetres");
        precision_ = precision;
    }
    float GetPrecision() const override { return precision_; }
    void SetCutTolerance(float t) override { cutTol_ = std::max(0.0f, t); }
    void SetContactTolerance(float t) override { contactTol_ = std::max(0.0f, t); }
    void SetColorKind(int kind) override {
        if (kind != colorKind_) allChanged_ = true;
        colorKind_ = kind;
    }
    int GetColorKind() const override { return colorKind_; }
    void SetLowerColorLimit(float limit, int toolId) override { limits_[toolId][0] = limit; }
    void SetUpperColorLimit(float limit, int toolId) override { limits_[toolId][1] = limit; }
    void SetStock(const std::vector<mwvMeshPtr>& meshes, float, const mwvPoint&, const mwvPoint&) override;
    void SetCheckModel(const mwvMeshPtr& mesh, bool enabled) override {
        checkMesh_ = mesh;
        checkEnabled_ = enabled && mesh;
        RasterizeCheck();
        allChanged_ = true;
    }
    void SetStockColor(std::uint32_t color) override {
        stockColor_ = color;
        allChanged_ = true;
    }
    void SetPartOption(int option) override { partOption_ = option; }
    void SetCheckModelSwitch(int on) override { checkSwitch_ = on; }
    void SetCheckModelOptions(const mwvCheckModelOptions& o) override { checkEveryPart_ = o.testEveryPart; }
    void SetCollisionColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
        collision_ = {r / 255.0f, g / 255.0f, b / 255.0f};
    }
    void SetTouchMarking(const mwvTouchMarking& m) override {
        markContacts_ = m.markContacts != 0;
        markTouches_ = m.markTouches != 0;
    }
    mwvMeshSettings GetMeshSettings() const override { return meshSettings_; }
    void SetMeshSettings(const mwvMeshSettings& s) override {
        if (s.toolChord != meshSettings_.toolChord)
            for (auto& [id, t] : tools_) t.display.reset();
        meshSettings_ = s;
    }
    mwvColorMap& GetColorMap(int kind) override { return colorMaps_[kind]; }

    // ---- tools
    void AddTool(const misc::mwAutoPointer<cadcam::mwTool>& tool, int id) override {
        if (!tool) Fail(L"A verifier tool needs a kernel tool: the tool of id " + std::to_wstring(id) + L" is empty");
        ToolEntry e;
        e.tool = tool;
        e.shape = std::make_shared<ToolShape>(BuildToolShape(*tool, 0.005));
        e.tag = TagOf(id);
        tools_[id] = std::move(e);
    }
    misc::mwAutoPointer<cadcam::mwTool> GetToolObject(int id) const override {
        auto it = tools_.find(id);
        return it == tools_.end() ? misc::mwAutoPointer<cadcam::mwTool>() : it->second.tool;
    }
    int GetCurrentTool() const override { return current_; }
    void SetCurrentTool(int id) override {
        if (!tools_.count(id))
            Fail(L"The verifier has no tool of id " + std::to_wstring(id) + L": register it with AddTool first");
        current_ = id;
    }
    mwvToolSettings GetToolSettings() const override {
        auto it = tools_.find(current_);
        return it == tools_.end() ? mwvToolSettings{} : it->second.settings;
    }
    void SetToolSettings(const mwvToolSettings& s, bool) override { Current().settings = s; }
    std::vector<std::pair<int, misc::mwAutoPointer<cadcam::mwTool>>> ReleaseTools() override {
        std::vector<std::pair<int, misc::mwAutoPointer<cadcam::mwTool>>> out;
        for (auto& [id, t] : tools_) out.emplace_back(id, t.tool);
        tools_.clear();
        current_ = -1;
        return out;
    }

    // ---- motion
    void SetRapid(bool rapid) override { rapid_ = rapid; }
    bool MoveLine(const mwvFrame& a, const mwvFrame& b) override { return Move(a, b, false, nullptr, nullptr); }
    bool MoveArc(const mwvFrame& a, const mwvFrame& b, const mwvPoint& c, const mwvPoint& n) override {
        return Move(a, b, true, &c, &n);
    }
    std::vector<bool> ApplyMoves(const std::vector<mwvMove>& moves) override;

    const mwvMoveResult& GetLastMoveResult() const override { return last_; }
    std::vector<mwvMoveResult> GetMoveResults() override {
        std::vector<mwvMoveResult> out(results_.begin(), results_.end());
        results_.clear();
        return out;
    }

    // ---- states
    mwvStateName SaveState() override {
        std::string name = "verifier-state-" + std::to_string(++stateCounter_);
        states_[name] = stock_;
        return {std::wstring(name.begin(), name.end()), name, true};
    }
    void RestoreState(const mwvStateName& name) override {
        auto it = states_.find(name.narrow);
        if (it == states_.end()) Fail(L"Cannot restore the verifier state '" + name.wide + L"': it was never saved or has been deleted");
        Adopt(it->second);
    }
    void RestoreFrame(const VerifierUtil::mwvSimulation4d& frames) override {
        VerifierUtil::mwvStockSnapshot snap;
        frames.GetSelectedSnapshot(snap);
        if (!snap.grid)
            Fail(L"Cannot take the stock of a frame: the four-axis object recorded none; render the stock into it first");
        Adopt(Stock{snap.grid, std::move(snap.tiles)});
    }
    void DeleteState(const mwvStateName& name) override {
        if (!states_.erase(name.narrow))
            Fail(L"Cannot delete the verifier state '" + name.wide + L"': it was never saved or has been deleted");
    }

    // ---- display
    void SetAllChanged() override { allChanged_ = true; }
    void Render(VerifierUtil::mwvAbstractRendererBase& renderer) override {
        RenderVisitor v(*this);
        renderer.AcceptVisitor(v);
    }
    static void CheckFrame(const mwvExportSettings& settings) {
        for (const auto& row : settings.frame)
            for (float v : row)
                if (!std::isfinite(v)) Fail(L"The export frame holds a number that is not finite");
    }
    bool ExportStockMesh(mwvMeshPtr& out, const mwvExportSettings& settings) override {
        CheckFrame(settings);
        if (!stock_.grid || !stock_.grid->Valid()) {
            out.Reset();
            return false;
        }
        auto mesh = std::make_shared<VerifierUtil::StockExportMesh>(
            ExportMesh(*stock_.grid, stock_.tiles, settings, meshSettings_.closedExport != 0));
        out = mwvMeshPtr(std::shared_ptr<cadcam::mwTMesh<float>>(mesh));
        return true;
    }
    bool ExportStockMeshBands(const mwvExportSettings& settings, VerifierUtil::StockExportBandSink& sink) override {
        CheckFrame(settings);
        if (!stock_.grid || !stock_.grid->Valid()) return false;
        ExportBands(*stock_.grid, stock_.tiles, settings, meshSettings_.closedExport != 0, kExportBandRows, sink);
        return true;
    }
    bool HasOpenRecording() const override { return false; }
    void CloseRecording() override {}

    double GetCellSize() const override { return stock_.grid ? stock_.grid->cell : precision_; }
    std::wstring GetNotice() const override { return notice_; }
    double GetStockVolume() const override {
        if (!stock_.grid) return 0;
        double sum = 0;
        for (const auto& t : stock_.tiles) {
            if (!t) continue;
            for (int k = 0; k < kTileColumns; ++k) {
                const Seg* s;
                int n = t->Segments(k, s);
                for (int m = 0; m < n; ++m) sum += double(s[m].hi) - s[m].lo;
            }
        }
        return sum * stock_.grid->cell * stock_.grid->cell;
    }
    std::vector<std::pair<float, float>> GetColumn(double x, double y) const override {
        std::vector<std::pair<float, float>> out;
        if (!stock_.grid) return out;
        const GridDesc& g = *stock_.grid;
        const double fi = std::floor((x - g.x0) / g.cell), fj = std::floor((y - g.y0) / g.cell);
        if (!(fi >= 0 && fj >= 0 && fi < g.nx && fj < g.ny)) return out;
        const int i = static_cast<int>(fi), j = static_cast<int>(fj);
        const Tile* t = stock_.tiles[(j >> kTileShift) * g.ntx + (i >> kTileShift)].get();
        if (!t) return out;
        const Seg* s;
        int n = t->Segments(((j & (kTile - 1)) << kTileShift) | (i & (kTile - 1)), s);
        for (int k = 0; k < n; ++k) out.emplace_back(s[k].lo, s[k].hi);
        return out;
    }

    void RenderMeshes(VerifierUtil::mwvIndexedAbstractRenderer& r);
    void RenderSnapshot(VerifierUtil::mwvSimulation4d& s) {
        VerifierUtil::mwvStockSnapshot snap;
        snap.grid = stock_.grid;
        snap.tiles = stock_.tiles;
        snap.colors = Colors();
        s.TakeSnapshot(snap);
    }

private:
    // Takes a saved stock as the current one; the next render resends the tiles that differ.
    void Adopt(const Stock& s) {
        const bool otherGrid = s.grid != stock_.grid;
        if (otherGrid) {
            removeAll_ = true;
            allChanged_ = true;
        } else {
            for (std::size_t t = 0; t < s.tiles.size(); ++t)
                if (s.tiles[t] != stock_.tiles[t]) dirty_[t] = 1;
        }
        stock_ = s;
        dirty_.resize(stock_.tiles.size(), 0);
        if (otherGrid) {
            stockTop_ = TopOf(stock_.tiles);
            RasterizeCheck();
        }
    }

    ToolEntry& Current() {
        auto it = tools_.find(current_);
        if (it == tools_.end()) Fail(L"The verifier has no current tool: register a tool and select it first");
        return it->second;
    }
    std::uint16_t TagOf(int id) {
        auto it = tagOfTool_.find(id);
        if (it != tagOfTool_.end()) return it->second;
        if (toolOfTag_.size() >= kCollisionTag)
            Fail(L"The verifier cannot tell more than 65533 tools apart on the stock");
        toolOfTag_.push_back(id);
        auto tag = static_cast<std::uint16_t>(toolOfTag_.size());
        tagOfTool_[id] = tag;
        return tag;
    }
    MoveRules Rules(const ToolEntry& t, bool rapid) const {
        MoveRules r;
        for (int g = 0; g < 4; ++g) {
            r.removes[g] = t.settings.groups[g][mwvToolSettings::Removes] != 0;
            r.reports[g] = t.settings.groups[g][mwvToolSettings::Reports] != 0;
            r.touch[g] = t.settings.groups[g][mwvToolSettings::TouchTest] != 0;
            bool acting = r.removes[g] || r.reports[g] || r.touch[g];
            r.checked[g] = checkEnabled_ && checkSwitch_ != 0 && acting && (checkEveryPart_ || g == 0);
        }
        r.rapid = rapid;
        r.cutTol = cutTol_, r.contactTol = contactTol_;
        r.markContacts = markContacts_, r.markTouches = markTouches_;
        r.tag = t.tag;
        r.check = checkEnabled_ && check_ ? check_.get() : nullptr;
        return r;
    }
    // A group that passes wholly above all material can meet nothing: it is left
    // out, so that a holder far above the stock does not widen the columns a move
    // sweeps. Only for an upright tool on a line or on an arc about a vertical
    // axis, whose tip is lowest at one end of the move.
    void LeaveOutGroupsAbove(const ToolShape& shape, const Pose& a, const Pose& b, bool arc, const double normal[3],
                             std::array<bool, 4>& active) const {
        auto upright = [](const Pose& p) {
            return std::abs(p.axis[0]) < 1e-7 && std::abs(p.axis[1]) < 1e-7 && p.axis[2] > 0;
        };
        if (shape.turning || !upright(a) || !upright(b)) return;
        if (arc && (std::abs(normal[0]) > 1e-9 || std::abs(normal[1]) > 1e-9)) return;
        const double tip = std::min(a.p[2], b.p[2]);
        const double top = std::max(stockTop_, checkEnabled_ ? checkTop_ : -kInf);
        for (int g = 0; g < 4; ++g) {
            if (!active[g] || shape.groups[g].empty()) continue;
            double lowest = kInf;
            for (const auto& pc : shape.groups[g]) lowest = std::min(lowest, pc.mirrored ? -pc.hTop : pc.hBase);
            if (tip + lowest > top + 1e-4) active[g] = false;
        }
    }
    // Whether the stock is a box: every column holds one segment from the box's bottom
    // to its top. Only then are its sides known exactly between the columns.
    static bool FillsBox(const GridDesc& g, const std::vector<TilePtr>& tiles, const double lo[3], const double hi[3]) {
        for (int j = 0; j < g.ny; ++j)
            for (int i = 0; i < g.nx; ++i) {
                const Tile* t = tiles[(j >> kTileShift) * g.ntx + (i >> kTileShift)].get();
                const Seg* s;
                const int n = t ? t->Segments(((j & (kTile - 1)) << kTileShift) | (i & (kTile - 1)), s) : 0;
                const bool inside = g.Cx(i) > lo[0] && g.Cx(i) < hi[0] && g.Cy(j) > lo[1] && g.Cy(j) < hi[1];
                if (!inside) {
                    if (n) return false;
                    continue;
                }
                if (n != 1 || std::abs(s[0].lo - lo[2]) > 1e-4 || std::abs(s[0].hi - hi[2]) > 1e-4) return false;
            }
        return true;
    }
    // The highest material of the tiles (-infinity without any); removal never raises it.
    static double TopOf(const std::vector<TilePtr>& tiles) {
        double top = -kInf;
        for (const auto& t : tiles) {
            if (!t) continue;
            for (int k = 0; k < kTileColumns; ++k) {
                const Seg* s;
                const int n = t->Segments(k, s);
                if (n > 0) top = std::max<double>(top, s[n - 1].hi);
            }
        }
        return top;
    }
    TurningAxis AxisFor(const ToolEntry& t) const {
        const auto& s = t.settings;
        double len = std::sqrt(double(s.axisDirection[0]) * s.axisDirection[0] + double(s.axisDirection[1]) * s.axisDirection[1] +
                               double(s.axisDirection[2]) * s.axisDirection[2]);
        if (s.turningMode == 1 && len > 1e-9) {
            TurningAxis a;
            a.valid = true;
            for (int k = 0; k < 3; ++k) a.point[k] = s.axisPoint[k], a.dir[k] = s.axisDirection[k] / len;
            return a;
        }
        return axis_;
    }
    PreparedMove Prepare(const ToolEntry& t, const MoveRules& r, const Pose& a, const Pose& b, bool arc,
                         const mwvPoint* c, const mwvPoint* n) const {
        std::array<bool, 4> active;
        for (int g = 0; g < 4; ++g) active[g] = r.removes[g] || r.reports[g] || r.touch[g] || r.checked[g];
        double cc[3] = {c ? c->x() : 0.0, c ? c->y() : 0.0, c ? c->z() : 0.0};
        double nn[3] = {n ? n->x() : 0.0, n ? n->y() : 0.0, n ? n->z() : 1.0};
        LeaveOutGroupsAbove(*t.shape, a, b, arc, nn, active);
        return PrepareMove(*t.shape, active, a, b, arc, cc, nn, AxisFor(t), GetCellSize());
    }
    void TilesOf(const PreparedMove& m, const MoveRules& r, std::vector<int>& out) const {
        out.clear();
        if (!stock_.grid || m.kind == PreparedMove::None) return;
        const GridDesc& g = *stock_.grid;
        const double margin = JudgesSides(r, g) ? g.cell : 0.0;
        int i0, i1, j0, j1;
        g.ColumnRangeX(m.xmin - margin, m.xmax + margin, i0, i1);
        g.ColumnRangeY(m.ymin - margin, m.ymax + margin, j0, j1);
        if (i0 > i1 || j0 > j1) return;
        for (int tj = j0 >> kTileShift; tj <= j1 >> kTileShift; ++tj)
            for (int ti = i0 >> kTileShift; ti <= i1 >> kTileShift; ++ti) {
                int t = tj * g.ntx + ti;
                if (stock_.tiles[t] || (check_ && (*check_)[t])) out.push_back(t);
            }
    }
    mwvMoveResult Result(const Outcome& o, bool rapid, int toolId) {
        mwvMoveResult res;
        res.moveIndex = moveCount_++;
        res.contactCode = o.code;
        res.checkModelContact = o.checkContact;
        res.rapidContact = rapid && o.code != 0;
        res.removed = o.changed;
        res.recolored = o.recolored;
        for (int g = 0; g < 5; ++g) {
            if (o.best[g].depth < 0) continue;
            res.penetration = std::max(res.penetration, o.best[g].depth);
            mwvContactItem item;
            item.group = g;
            item.depth = o.best[g].depth;
            std::copy(o.best[g].point, o.best[g].point + 3, item.point);
            res.contacts.push_back(item);
        }
        if (!res.contacts.empty()) res.toolId = toolId;
        return res;
    }
    void Record(mwvMoveResult r) {
        results_.push_back(std::move(r));
        if (results_.size() > 65536) results_.pop_front();
        last_ = results_.back();
    }
    bool Move(const mwvFrame& a, const mwvFrame& b, bool arc, const mwvPoint* c, const mwvPoint* n);
    // One prepared move over the tiles it reaches, in parallel.
    Outcome Run(const PreparedMove& m, MoveRules rules);
    void RasterizeCheck() {
        check_.reset();
        checkTop_ = -kInf;
        if (!checkMesh_ || !stock_.grid || !stock_.grid->Valid()) return;
        auto tiles = std::make_shared<std::vector<TilePtr>>();
        RasterizeMeshes(*stock_.grid, {checkMesh_.get()}, *tiles);
        checkTop_ = TopOf(*tiles);
        check_ = tiles;
    }
    std::shared_ptr<const ColorContext> Colors() const {
        auto c = std::make_shared<ColorContext>();
        c->kind = colorKind_;
        c->stock = {(stockColor_ & 0xFF) / 255.0f, ((stockColor_ >> 8) & 0xFF) / 255.0f, ((stockColor_ >> 16) & 0xFF) / 255.0f};
        c->collision = collision_;
        auto map2 = colorMaps_.find(mwMachSimVerifier::ColorByToolId);
        c->tagColors.assign(toolOfTag_.size() + 1, {0.5f, 0.5f, 0.5f});
        c->tagColors[0] = c->stock;
        for (std::size_t tag = 1; tag <= toolOfTag_.size(); ++tag) {
            float rgb[3];
            if (map2 != colorMaps_.end() && map2->second.Find(static_cast<float>(toolOfTag_[tag - 1]), rgb))
                c->tagColors[tag] = {rgb[0], rgb[1], rgb[2]};
        }
        c->check = checkEnabled_ ? check_ : nullptr;
        auto lim = limits_.find(-1);
        if (lim != limits_.end()) c->lower = lim->second[0], c->upper = lim->second[1];
        auto map11 = colorMaps_.find(mwMachSimVerifier::ColorByCheckModelDepth);
        if (map11 != colorMaps_.end()) {
            float rgb[3];
            if (map11->second.Find(-1.0f, rgb)) c->deep = {rgb[0], rgb[1], rgb[2]};
            if (map11->second.Find(0.0f, rgb)) c->between = {rgb[0], rgb[1], rgb[2]};
            if (map11->second.Find(1.0f, rgb)) c->above = {rgb[0], rgb[1], rgb[2]};
        }
        return c;
    }

    friend class RenderVisitor;

    int mode_ = 0;
    bool turningMode_ = false;
    TurningAxis axis_;
    float precision_ = 1.0f;
    float cutTol_ = 0.01f, contactTol_ = 0.0005f;
    int colorKind_ = ColorByToolId;
    std::map<int, std::array<float, 2>> limits_{{-1, {-0.01f, -0.001f}}};
    std::uint32_t stockColor_ = 0xFF808080u;
    int partOption_ = 0;
    int checkSwitch_ = 1;
    std::uint8_t checkEveryPart_ = 0;
    std::array<float, 3> collision_{1.0f, 0.0f, 0.0f};
    bool markContacts_ = false, markTouches_ = false;
    mwvMeshSettings meshSettings_;
    std::map<int, mwvColorMap> colorMaps_;

    std::map<int, ToolEntry> tools_;
    std::map<int, std::uint16_t> tagOfTool_;
    std::vector<int> toolOfTag_;
    int current_ = -1;
    bool rapid_ = false;

    Stock stock_;
    double stockTop_ = -kInf, checkTop_ = -kInf;  // highest material, see TopOf
    mwvMeshPtr checkMesh_;
    bool checkEnabled_ = false;
    std::shared_ptr<std::vector<TilePtr>> check_;
    std::wstring notice_;
    std::vector<std::uint8_t> dirty_;
    bool allChanged_ = true, removeAll_ = false;

    mwvMoveResult last_;
    std::deque<mwvMoveResult> results_;
    std::uint64_t moveCount_ = 0;
    std::map<std::string, Stock> states_;
    int stateCounter_ = 0;
};

void RenderVisitor::Visit(VerifierUtil::mwvIndexedAbstractRenderer& renderer) { v_.RenderMeshes(renderer); }
void RenderVisitor::Visit(VerifierUtil::mwvSimulation4d& simulation) { v_.RenderSnapshot(simulation); }

void Verifier::SetStock(const std::vector<mwvMeshPtr>& meshes, float, const mwvPoint&, const mwvPoint&) {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    std::vector<const cadcam::mwTMesh<float>*> list;
    for (const auto& m : meshes) {
        if (!m) continue;
        for (const auto& p : m->GetPoints()) {
            if (!Finite(p)) Fail(L"A stock mesh holds a point that is not finite");
            for (int k = 0; k < 3; ++k) lo[k] = std::min<double>(lo[k], p[k]), hi[k] = std::max<double>(hi[k], p[k]);
        }
        list.push_back(m.get());
    }
    notice_.clear();
    stock_ = Stock();
    if (lo[0] <= hi[0]) {
        bool coarsened = false;
        // The cell as the decimal number it was meant to be (0.1f is not 0.1).
        const double cell = std::round(static_cast<double>(precision_) * 1e6) / 1e6;
        auto grid = std::make_shared<GridDesc>(MakeGrid(lo[0], lo[1], hi[0], hi[1], cell, MaxColumns, coarsened));
        if (coarsened) {
            double cols = std::ceil((hi[0] - lo[0]) / precision_) * std::ceil((hi[1] - lo[1]) / precision_);
            notice_ = L"The stock of " + std::to_wstring(hi[0] - lo[0]) + L" x " + std::to_wstring(hi[1] - lo[1]) +
                      L" mm at precision " + std::to_wstring(precision_) + L" mm would need " +
                      std::to_wstring(static_cast<long long>(cols)) + L" columns; the cell was coarsened to " +
                      std::to_wstring(grid->cell) + L" mm";
        }
        RasterizeMeshes(*grid, list, stock_.tiles);
        if (FillsBox(*grid, stock_.tiles, lo, hi))
            grid->stockBox[0] = lo[0], grid->stockBox[1] = lo[1], grid->stockBox[2] = hi[0], grid->stockBox[3] = hi[1];
        stock_.grid = grid;
    }
    stockTop_ = TopOf(stock_.tiles);
    dirty_.assign(stock_.tiles.size(), 0);
    allChanged_ = true;
    removeAll_ = true;
    RasterizeCheck();
}

bool Verifier::Move(const mwvFrame& a, const mwvFrame& b, bool arc, const mwvPoint* c, const mwvPoint* n) {
    if (!Finite(a) || !Finite(b)) Fail(L"A verifier move needs finite poses: the start or end pose holds NaN, infinity or a zero rotation");
    if (arc && (!Finite(*c) || !Finite(*n))) Fail(L"A verifier arc needs a finite centre and normal");
    ToolEntry& tool = Current();
    const Pose pa = ToPose(a), pb = ToPose(b);
    const MoveRules rules = Rules(tool, rapid_);
    const PreparedMove m = Prepare(tool, rules, pa, pb, arc, c, n);
    Outcome total = Run(m, rules);
    if (stock_.grid) {
        const GridDesc& g = *stock_.grid;
        // Each part's depth normal to the surface it went in by, not along the columns.
        for (int grp = 0; grp < 4; ++grp) {
            if (total.columns[grp].empty() && total.sides[grp].depth < 0) continue;
            const ContactDepth d = DeepestContact(total.columns[grp], m, grp, g, stock_.tiles, rules.contactTol);
            Best& best = total.best[grp + 1];
            best = total.sides[grp];
            if (d.depth > best.depth) best = {d.depth, {d.point[0], d.point[1], d.point[2]}};
        }
    }
    tool.posed = true;
    tool.pose = pb;
    Record(Result(total, rapid_, current_));
    return total.changed || total.recolored;
}

Outcome Verifier::Run(const PreparedMove& m, MoveRules rules) {
    std::vector<int> list;
    TilesOf(m, rules, list);
    Outcome total;
    if (list.empty()) return total;
    const GridDesc& g = *stock_.grid;
    // A tilted rapid reads the stock around its farthest points as it was: the
    // tiles are held, so that those the move changes are copied, not written.
    std::vector<TilePtr> before;
    if (JudgesExtremes(m, rules, g)) {
        before = stock_.tiles;
        rules.before = &before;
    }
    std::vector<Outcome> outs(list.size());
    auto work = [&](std::size_t k, std::vector<std::array<IvSet, 4>>& scratch) {
        ProcessTile(m, rules, g, stock_.tiles[list[k]], list[k], outs[k], scratch);
    };
    if (list.size() == 1) {
        std::vector<std::array<IvSet, 4>> scratch;
        work(0, scratch);
    } else {
        tbb::parallel_for(std::size_t(0), list.size(), [&](std::size_t k) {
            thread_local std::vector<std::array<IvSet, 4>> scratch;
            work(k, scratch);
        });
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        total.Merge(outs[k]);
        if (outs[k].changed || outs[k].recolored) dirty_[list[k]] = 1;
    }
    return total;
}

std::vector<bool> Verifier::ApplyMoves(const std::vector<mwvMove>& moves) {
    // Everything is checked first, so that a bad move leaves the stock as it was.
    std::vector<const ToolEntry*> toolOf(moves.size());
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const auto& mv = moves[k];
        if (!Finite(mv.start) || !Finite(mv.end))
            Fail(L"A verifier move needs finite poses: the start or end pose holds NaN, infinity or a zero rotation");
        if (mv.arc && (!Finite(mv.center) || !Finite(mv.normal))) Fail(L"A verifier arc needs a finite centre and normal");
        auto it = tools_.find(mv.toolId);
        if (it == tools_.end())
            Fail(L"The verifier has no tool of id " + std::to_wstring(mv.toolId) + L": register it with AddTool first");
        toolOf[k] = &it->second;
    }
    struct Job {
        MoveRules rules;
        PreparedMove move;
    };
    std::vector<Job> jobs(moves.size());
    tbb::parallel_for(std::size_t(0), moves.size(), [&](std::size_t k) {
        const auto& mv = moves[k];
        jobs[k].rules = Rules(*toolOf[k], mv.rapid);
        jobs[k].move = Prepare(*toolOf[k], jobs[k].rules, ToPose(mv.start), ToPose(mv.end), mv.arc, &mv.center, &mv.normal);
    });
    for (const auto& mv : moves) {
        ToolEntry& t = tools_[mv.toolId];
        t.posed = true;
        t.pose = ToPose(mv.end);
    }
    if (!moves.empty()) {
        current_ = moves.back().toolId;
        rapid_ = moves.back().rapid;
    }
    // A tilted rapid against a box stock reads the columns around it (across its
    // tiles) as they were before it: such a batch runs move by move, each over
    // its tiles in parallel, with the same result.
    const bool oneByOne = stock_.grid && std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) {
                              return JudgesExtremes(j.move, j.rules, *stock_.grid);
                          });
    if (oneByOne) {
        std::vector<bool> changed(jobs.size(), false);
        for (std::size_t k = 0; k < jobs.size(); ++k) {
            const Outcome total = Run(jobs[k].move, jobs[k].rules);
            changed[k] = total.changed || total.recolored;
            Record(Result(total, moves[k].rapid, moves[k].toolId));
        }
        return changed;
    }
    // Moves by tile, in order within each tile.
    std::vector<std::vector<std::uint32_t>> byTile(stock_.tiles.size());
    std::vector<int> list;
    for (std::uint32_t k = 0; k < jobs.size(); ++k) {
        TilesOf(jobs[k].move, jobs[k].rules, list);
        for (int t : list) byTile[t].push_back(k);
    }
    struct Rec {
        std::uint32_t move;
        int tile;
        Outcome o;
    };
    std::vector<std::pair<int, std::vector<std::uint32_t>>> work;
    for (int t = 0; t < static_cast<int>(byTile.size()); ++t)
        if (!byTile[t].empty()) work.emplace_back(t, std::move(byTile[t]));
    std::vector<std::vector<Rec>> recs(work.size());
    if (stock_.grid) {
        const GridDesc& g = *stock_.grid;
        tbb::parallel_for(std::size_t(0), work.size(), [&](std::size_t w) {
            thread_local std::vector<std::array<IvSet, 4>> scratch;
            const int tile = work[w].first;
            for (std::uint32_t k : work[w].second) {
                Outcome o;
                ProcessTile(jobs[k].move, jobs[k].rules, g, stock_.tiles[tile], tile, o, scratch);
                if (o.Any()) recs[w].push_back({k, tile, o});
            }
        });
    }
    std::vector<Rec> all;
    for (auto& r : recs) all.insert(all.end(), r.begin(), r.end());
    std::sort(all.begin(), all.end(), [](const Rec& a, const Rec& b) { return a.move != b.move ? a.move < b.move : a.tile < b.tile; });
    std::vector<bool> changed(jobs.size(), false);
    std::size_t p = 0;
    for (std::uint32_t k = 0; k < jobs.size(); ++k) {
        Outcome total;
        for (; p < all.size() && all[p].move == k; ++p) {
            total.Merge(all[p].o);
            if (all[p].o.changed || all[p].o.recolored) dirty_[all[p].tile] = 1;
        }
        changed[k] = total.changed || total.recolored;
        Record(Result(total, moves[k].rapid, moves[k].toolId));
    }
    return changed;
}

void Verifier::RenderMeshes(VerifierUtil::mwvIndexedAbstractRenderer& r) {
    if (removeAll_) {
        r.RemoveAllMeshes();
        removeAll_ = false;
        allChanged_ = true;
    }
    std::vector<int> list;
    if (stock_.grid) {
        const GridDesc& g = *stock_.grid;
        std::vector<std::uint8_t> want(stock_.tiles.size(), allChanged_ ? 1 : 0);
        if (!allChanged_)
            for (int t = 0; t < static_cast<int>(dirty_.size()); ++t) {
                if (!dirty_[t]) continue;
                // The tiles to the -X and -Y side own the walls shared with this one.
                want[t] = 1;
                if (t % g.ntx > 0) want[t - 1] = 1;
                if (t / g.ntx > 0) want[t - g.ntx] = 1;
            }
        for (int t = 0; t < static_cast<int>(want.size()); ++t)
            if (want[t]) list.push_back(t);
        SendTiles(g, stock_.tiles, list, *Colors(), r);
    }
    auto it = tools_.find(current_);
    if (!meshSettings_.hideTool && it != tools_.end() && it->second.posed) {
        ToolEntry& t = it->second;
        if (!t.display) t.display = ToolDisplayMesh(*t.shape, std::max(1e-3f, meshSettings_.toolChord));
        float rgb[3] = {0.7f, 0.7f, 0.7f};
        auto map2 = colorMaps_.find(ColorByToolId);
        if (map2 != colorMaps_.end()) map2->second.Find(static_cast<float>(current_), rgb);
        std::vector<VerifierUtil::mwvVertex> v = t.display->vertices;
        const Pose& p = t.pose;
        for (auto& x : v) {
            double q[3] = {x.position[0], x.position[1], x.position[2]}, nrm[3] = {x.normal[0], x.normal[1], x.normal[2]};
            for (int a = 0; a < 3; ++a) {
                x.position[a] = static_cast<float>(p.p[a] + p.rot[a][0] * q[0] + p.rot[a][1] * q[1] + p.rot[a][2] * q[2]);
                x.normal[a] = static_cast<float>(p.rot[a][0] * nrm[0] + p.rot[a][1] * nrm[1] + p.rot[a][2] * nrm[2]);
            }
            x.color[0] = rgb[0], x.color[1] = rgb[1], x.color[2] = rgb[2], x.color[3] = 1.0f;
        }
        r.SetMesh(VerifierUtil::mwvIndexedAbstractRenderer::ToolMeshId, v.data(), static_cast<std::uint32_t>(v.size()),
                  t.display->indices.data(), static_cast<std::uint32_t>(t.display->indices.size()));
    } else {
        r.RemoveMesh(VerifierUtil::mwvIndexedAbstractRenderer::ToolMeshId);
    }
    r.RenderFinished();
    std::fill(dirty_.begin(), dirty_.end(), 0);
    allChanged_ = false;
}

}  // namespace
}  // namespace kvv

std::unique_ptr<mwMachSimVerifier> mwMachSimVerifier::Create() { return std::make_unique<kvv::Verifier>(); }
