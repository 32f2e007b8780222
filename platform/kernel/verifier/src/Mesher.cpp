#include "Mesher.h"

#include "SystemBlocks.h"

#include "kavri/kernel/LargeArrays.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>

namespace kvv {
namespace {

using VerifierUtil::mwvVertex;
using RGB = std::array<float, 3>;

int ColumnAt(const GridDesc& g, const std::vector<TilePtr>& tiles, int i, int j, const Seg*& out) {
    if (i < 0 || j < 0 || i >= g.nx || j >= g.ny) return 0;
    const Tile* t = tiles[(j >> kTileShift) * g.ntx + (i >> kTileShift)].get();
    if (!t) return 0;
    return t->Segments(((j & (kTile - 1)) << kTileShift) | (i & (kTile - 1)), out);
}

RGB SurfaceColor(const ColorContext& c, const GridDesc& g, std::uint16_t tag, int i, int j, float z) {
    if (tag == kCollisionTag) return c.collision;
    if (c.kind == mwMachSimVerifier::ColorByCheckModelDepth && c.check) {
        const Seg* s;
        int n = ColumnAt(g, *c.check, i, j, s);
        for (int k = 0; k < n; ++k) {
            if (z < s[k].lo - 1e-4f || z > s[k].hi + 1e-4f) continue;
            float d = z - s[k].hi;
            if (d < c.lower) return c.deep;
            if (d < c.upper) return c.between;
            return c.above;
        }
        return c.above;
    }
    if (tag == kStockTag) return c.stock;
    if (tag < c.tagColors.size()) return c.tagColors[tag];
    return {0.5f, 0.5f, 0.5f};
}

std::uint32_t Pack(const RGB& c) {
    auto q = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return q(c[0]) | q(c[1]) << 8 | q(c[2]) << 16;
}

struct QuadSink {
    TileMesh& out;
    void Quad(const float p[4][3], const float n[3], const RGB& c) {
        const auto base = out.vertices.size();
        out.vertices.resize(base + 4);
        mwvVertex* v = out.vertices.data() + base;
        for (int k = 0; k < 4; ++k) {
            v[k].color[0] = c[0], v[k].color[1] = c[1], v[k].color[2] = c[2], v[k].color[3] = 1.0f;
            for (int a = 0; a < 3; ++a) v[k].position[a] = p[k][a], v[k].normal[a] = n[a];
        }
        const auto ib = out.indices.size();
        out.indices.resize(ib + 6);
        std::uint32_t* i = out.indices.data() + ib;
        const auto b = static_cast<std::uint32_t>(base);
        i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b, i[4] = b + 2, i[5] = b + 3;
    }
};

// Symmetric difference of two columns: the walls between them. sign +1: material
// on the first column's side (face towards the second), -1 the other way.
struct Wall {
    float lo, hi;
    int sign;
    std::uint16_t tag;  // of the surface the wall belongs to
    int fullI, fullJ;   // the column holding the material
};

void Subtract(const Seg* a, int na, const Seg* b, int nb, int sign, int ai, int aj, int bi, int bj,
              std::vector<Wall>& out) {
    for (int k = 0; k < na; ++k) {
        float lo = a[k].lo, hi = a[k].hi;
        for (int m = 0; m <= nb && lo < hi; ++m) {
            float cut = m < nb ? b[m].lo : kInf;
            if (cut > lo) {
                float top = std::min(hi, cut);
                if (top > lo) {
                    // The wall faces the empty column: colour it as the floor below it
                    // there, or as the material's own top.
                    std::uint16_t tag = a[k].hiTag;
                    for (int f = nb - 1; f >= 0; --f)
                        if (b[f].hi <= lo) {
                            tag = b[f].hiTag;
                            break;
                        }
                    out.push_back({lo, top, sign, tag, ai, aj});
                }
            }
            if (m < nb) lo = std::max(lo, b[m].hi);
        }
    }
    (void)bi, (void)bj;
}

void WallsBetween(const Seg* a, int na, const Seg* b, int nb, int ai, int aj, int bi, int bj, std::vector<Wall>& out) {
    out.clear();
    if (na == 1 && nb == 1 && a->lo == b->lo && a->hi == b->hi) return;  // the common case: no wall
    Subtract(a, na, b, nb, +1, ai, aj, bi, bj, out);
    Subtract(b, nb, a, na, -1, bi, bj, ai, aj, out);
}

}  // namespace

void MeshTile(const GridDesc& g, const std::vector<TilePtr>& tiles, int tile, const ColorContext& colors,
              TileMesh& out) {
    out.Clear();
    // Colours by tag are the same everywhere: look them up once.
    const bool byDepth = colors.kind == mwMachSimVerifier::ColorByCheckModelDepth && colors.check;
    std::vector<RGB> tagRgb;
    std::vector<std::uint32_t> tagKey;
    auto color = [&](std::uint16_t tag, int i, int j, float z, std::uint32_t& key) -> RGB {
        if (byDepth || tag == kCollisionTag) {
            RGB c = SurfaceColor(colors, g, tag, i, j, z);
            key = Pack(c);
            return c;
        }
        if (tag >= tagRgb.size()) {
            std::size_t old = tagRgb.size();
            tagRgb.resize(tag + 1);
            tagKey.resize(tag + 1);
            for (std::size_t t = old; t <= tag; ++t) {
                tagRgb[t] = SurfaceColor(colors, g, static_cast<std::uint16_t>(t), i, j, z);
                tagKey[t] = Pack(tagRgb[t]);
            }
        }
        key = tagKey[tag];
        return tagRgb[tag];
    };
    QuadSink sink{out};
    const int ti = tile % g.ntx, tj = tile / g.ntx;
    const int i0 = ti * kTile, j0 = tj * kTile;
    const int ni = std::min(kTile, g.nx - i0), nj = std::min(kTile, g.ny - j0);
    const double c = g.cell;
    const Tile* t = tiles[tile].get();

    // Top and bottom faces: equal heights and colours merged into rectangles.
    if (t) {
        for (int side = 0; side < 2; ++side) {
            std::array<float, kTileColumns> z;
            std::array<std::uint32_t, kTileColumns> key;
            std::array<RGB, kTileColumns> rgb;
            std::array<std::uint8_t, kTileColumns> state{};  // 0 none, 1 open, 2 used
            for (int jj = 0; jj < nj; ++jj)
                for (int ii = 0; ii < ni; ++ii) {
                    int k = jj * kTile + ii;
                    const Seg* s;
                    int n = t->Segments(k, s);
                    for (int m = 0; m < n; ++m) {
                        float zz = side == 0 ? s[m].hi : s[m].lo;
                        std::uint32_t ck;
                        RGB col = color(side == 0 ? s[m].hiTag : s[m].loTag, i0 + ii, j0 + jj, zz, ck);
                        if (n == 1) {
                            z[k] = zz, rgb[k] = col, key[k] = ck, state[k] = 1;
                            continue;
                        }
                        float x0 = static_cast<float>(g.x0 + (i0 + ii) * c), x1 = static_cast<float>(g.x0 + (i0 + ii + 1) * c);
                        float y0 = static_cast<float>(g.y0 + (j0 + jj) * c), y1 = static_cast<float>(g.y0 + (j0 + jj + 1) * c);
                        float p[4][3] = {{x0, y0, zz}, {x1, y0, zz}, {x1, y1, zz}, {x0, y1, zz}};
                        if (side == 1) std::swap(p[1], p[3]);
                        float nrm[3] = {0, 0, side == 0 ? 1.0f : -1.0f};
                        sink.Quad(p, nrm, col);
                    }
                }
            for (int jj = 0; jj < nj; ++jj)
                for (int ii = 0; ii < ni; ++ii) {
                    int k = jj * kTile + ii;
                    if (state[k] != 1) continue;
                    auto same = [&](int q) { return state[q] == 1 && z[q] == z[k] && key[q] == key[k]; };
                    int ie = ii;
                    while (ie + 1 < ni && same(jj * kTile + ie + 1)) ++ie;
                    int je = jj;
                    for (;;) {
                        if (je + 1 >= nj) break;
                        bool row = true;
                        for (int q = ii; q <= ie && row; ++q) row = same((je + 1) * kTile + q);
                        if (!row) break;
                        ++je;
                    }
                    for (int r = jj; r <= je; ++r)
                        for (int q = ii; q <= ie; ++q) state[r * kTile + q] = 2;
                    float x0 = static_cast<float>(g.x0 + (i0 + ii) * c), x1 = static_cast<float>(g.x0 + (i0 + ie + 1) * c);
                    float y0 = static_cast<float>(g.y0 + (j0 + jj) * c), y1 = static_cast<float>(g.y0 + (j0 + je + 1) * c);
                    float zz = z[k];
                    float p[4][3] = {{x0, y0, zz}, {x1, y0, zz}, {x1, y1, zz}, {x0, y1, zz}};
                    if (side == 1) std::swap(p[1], p[3]);
                    float nrm[3] = {0, 0, side == 0 ? 1.0f : -1.0f};
                    sink.Quad(p, nrm, rgb[k]);
                }
        }
    }

    // Walls on the column boundaries this tile owns, runs of equal walls merged.
    auto column = [&](int i, int j, const Seg*& out) {
        if (i >= i0 && j >= j0 && i < i0 + ni && j < j0 + nj) {
            if (!t) return 0;
            return t->Segments((j - j0) * kTile + (i - i0), out);
        }
        return ColumnAt(g, tiles, i, j, out);
    };
    std::vector<Wall> walls;
    struct Run {
        Wall w;
        std::uint32_t key;
        RGB rgb;
        int start, end;
    };
    for (int dir = 0; dir < 2; ++dir) {
        // dir 0: lines X = const between columns (line - 1, line); runs along Y.
        const int lineFirst = dir == 0 ? (ti == 0 ? i0 : i0 + 1) : (tj == 0 ? j0 : j0 + 1);
        const int lineLast = dir == 0 ? i0 + ni : j0 + nj;
        const int runFirst = dir == 0 ? j0 : i0, runCount = dir == 0 ? nj : ni;
        for (int line = lineFirst; line <= lineLast; ++line) {
            std::vector<Run> open, next;
            auto flush = [&](const Run& r) {
                float lo = r.w.lo, hi = r.w.hi;
                float a0 = static_cast<float>((dir == 0 ? g.y0 : g.x0) + r.start * c);
                float a1 = static_cast<float>((dir == 0 ? g.y0 : g.x0) + (r.end + 1) * c);
                float L = static_cast<float>((dir == 0 ? g.x0 : g.y0) + line * c);
                float nrm[3] = {0, 0, 0};
                nrm[dir] = static_cast<float>(r.w.sign);
                float p[4][3];
                if (dir == 0) {
                    float q[4][3] = {{L, a0, lo}, {L, a1, lo}, {L, a1, hi}, {L, a0, hi}};
                    std::copy(&q[0][0], &q[0][0] + 12, &p[0][0]);
                } else {
                    float q[4][3] = {{a0, L, lo}, {a0, L, hi}, {a1, L, hi}, {a1, L, lo}};
                    std::copy(&q[0][0], &q[0][0] + 12, &p[0][0]);
                }
                if (r.w.sign < 0) std::swap(p[1], p[3]);
                sink.Quad(p, nrm, r.rgb);
            };
            for (int k = 0; k < runCount; ++k) {
                int pos = runFirst + k;
                const int ai = dir == 0 ? line - 1 : pos, aj = dir == 0 ? pos : line - 1;
                const int bi = dir == 0 ? line : pos, bj = dir == 0 ? pos : line;
                const Seg *a, *b;
                const int na = column(ai, aj, a), nb = column(bi, bj, b);
                WallsBetween(a, na, b, nb, ai, aj, bi, bj, walls);
                next.clear();
                for (const Wall& w : walls) {
                    std::uint32_t key;
                    RGB col = color(w.tag, w.fullI, w.fullJ, (w.lo + w.hi) / 2, key);
                    auto it = std::find_if(open.begin(), open.end(), [&](const Run& r) {
                        return r.w.lo == w.lo && r.w.hi == w.hi && r.w.sign == w.sign && r.key == key;
                    });
                    if (it != open.end()) {
                        Run r = *it;
                        r.end = pos;
                        open.erase(it);
                        next.push_back(r);
                    } else {
                        next.push_back({w, key, col, pos, pos});
                    }
                }
                for (const Run& r : open) flush(r);
                open.swap(next);
            }
            for (const Run& r : open) flush(r);
        }
    }
}

void SendTiles(const GridDesc& g, const std::vector<TilePtr>& tiles, const std::vector<int>& list,
               const ColorContext& colors, VerifierUtil::mwvIndexedAbstractRenderer& r) {
    constexpr std::size_t kChunk = 64;
    std::vector<TileMesh> meshes(std::min(kChunk, list.size()));
    for (std::size_t first = 0; first < list.size(); first += kChunk) {
        const std::size_t n = std::min(kChunk, list.size() - first);
        tbb::parallel_for(std::size_t(0), n, [&](std::size_t k) { MeshTile(g, tiles, list[first + k], colors, meshes[k]); });
        for (std::size_t k = 0; k < n; ++k) {
            const auto id = static_cast<std::uint32_t>(list[first + k]);
            if (meshes[k].indices.empty()) r.RemoveMesh(id);
            else r.SetMesh(id, meshes[k].vertices.data(), static_cast<std::uint32_t>(meshes[k].vertices.size()),
                           meshes[k].indices.data(), static_cast<std::uint32_t>(meshes[k].indices.size()));
        }
    }
}

// ------------------------------------------------------------------ export

namespace {

// All columns of the grid in one list: segment s of column (i, j) lies at
// segs[offsets[j nx + i] + s].
struct FlatStock {
    BlockVector<std::uint32_t> offsets;
    BlockVector<std::array<float, 2>> segs;
    int nx = 0, ny = 0;
    int Count(int i, int j) const {
        if (i < 0 || j < 0 || i >= nx || j >= ny) return 0;
        std::size_t k = static_cast<std::size_t>(j) * nx + i;
        return static_cast<int>(offsets[k + 1] - offsets[k]);
    }
    std::uint32_t First(int i, int j) const { return offsets[static_cast<std::size_t>(j) * nx + i]; }
};

FlatStock Flatten(const GridDesc& g, const std::vector<TilePtr>& tiles) {
    FlatStock f;
    f.nx = g.nx, f.ny = g.ny;
    std::size_t count = 0;
    for (const auto& t : tiles)
        if (t)
            for (int k = 0; k < kTileColumns; ++k) {
                const Seg* s;
                count += static_cast<std::size_t>(t->Segments(k, s));
            }
    f.segs.reserve(count);
    f.offsets.resize(static_cast<std::size_t>(g.nx) * g.ny + 1);
    f.offsets[0] = 0;
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i) {
            const Seg* s;
            int n = ColumnAt(g, tiles, i, j, s);
            for (int k = 0; k < n; ++k) f.segs.push_back({s[k].lo, s[k].hi});
            f.offsets[static_cast<std::size_t>(j) * g.nx + i + 1] = static_cast<std::uint32_t>(f.segs.size());
        }
    return f;
}

// Brings the tops (end 1) or bottoms (end 0) of neighbouring columns that lie within
// tol of each other to one height, the mean of the group; a group never spans
// more than tol. The mean keeps the volume.
void Snap(FlatStock& f, int end, float tol) {
    const std::size_t n = f.segs.size();
    BlockVector<std::uint8_t> seen(n, 0);
    std::vector<std::uint32_t> group, queue;
    std::vector<std::array<std::uint32_t, 2>> span;
    for (int j = 0; j < f.ny; ++j)
        for (int i = 0; i < f.nx; ++i)
            for (int s = 0; s < f.Count(i, j); ++s) {
                std::uint32_t id = f.First(i, j) + s;
                if (seen[id]) continue;
                seen[id] = 1;
                float lo = f.segs[id][end], hi = lo;
                // Members with the first and last segment of their column.
                group.assign(1, id);
                span.assign(1, {f.First(i, j), f.First(i, j) + f.Count(i, j)});
                queue.assign(1, static_cast<std::uint32_t>(j) * f.nx + i);
                for (std::size_t q = 0; q < queue.size(); ++q) {
                    int ci = static_cast<int>(queue[q] % f.nx), cj = static_cast<int>(queue[q] / f.nx);
                    const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
                    for (int d = 0; d < 4; ++d) {
                        int ni = ci + di[d], nj = cj + dj[d];
                        int cnt = f.Count(ni, nj);
                        for (int t = 0; t < cnt; ++t) {
                            std::uint32_t nid = f.First(ni, nj) + t;
                            if (seen[nid]) continue;
                            float v = f.segs[nid][end];
                            if (std::max(hi, v) - std::min(lo, v) > tol) continue;
                            seen[nid] = 1;
                            lo = std::min(lo, v), hi = std::max(hi, v);
                            group.push_back(nid);
                            span.push_back({f.First(ni, nj), f.First(ni, nj) + static_cast<std::uint32_t>(cnt)});
                            queue.push_back(static_cast<std::uint32_t>(nj) * f.nx + ni);
                            break;
                        }
                    }
                }
                if (group.size() < 2 || hi == lo) continue;
                double sum = 0;
                for (auto m : group) sum += f.segs[m][end];
                float mean = static_cast<float>(sum / group.size());
                for (std::size_t g = 0; g < group.size(); ++g) {
                    auto m = group[g];
                    auto& sg = f.segs[m];
                    // Never past the segment's other end, nor into its neighbours.
                    if (end == 1 && mean > sg[0] && (m + 1 >= span[g][1] || mean < f.segs[m + 1][0])) sg[1] = mean;
                    if (end == 0 && mean < sg[1] && (m == span[g][0] || mean > f.segs[m - 1][1])) sg[0] = mean;
                }
            }
}

// Heights closer than `delta` become one (the first of each run, so that any two
// heights left differ by delta or more); segments that vanish are dropped and
// segments that meet are joined. Keeps readers that join nearby points from
// meeting edges shorter than their tolerance.
void JoinNearHeights(FlatStock& f, float delta) {
    // Every height once, ascending (-0 taken as +0, so that the order of equal
    // heights cannot depend on the sort's threads).
    BlockVector<float> zs;
    kvmw::ReserveLarge(zs, f.segs.size() * 2);
    for (const auto& s : f.segs) zs.insert(zs.end(), {s[0] + 0.0f, s[1] + 0.0f});
    tbb::parallel_sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
    BlockVector<float> rep(zs.size());
    for (std::size_t k = 0, start = 0; k < zs.size(); ++k) {
        if (zs[k] - zs[start] >= delta) start = k;
        rep[k] = zs[start];
    }
    auto map = [&](float z) { return rep[std::lower_bound(zs.begin(), zs.end(), z + 0.0f) - zs.begin()]; };
    // Columns in fixed blocks, in parallel, each block's columns written over
    // its own stretch of the list (a column never gains segments); the
    // stretches are then moved down end to end. No second list is made.
    const std::size_t columns = f.offsets.size() - 1;
    constexpr std::size_t kColumns = 16384;
    const std::size_t blocks = (columns + kColumns - 1) / kColumns;
    std::vector<std::uint32_t> from(blocks + 1), kept(blocks);
    for (std::size_t b = 0; b <= blocks; ++b) from[b] = f.offsets[std::min(columns, b * kColumns)];
    tbb::parallel_for(std::size_t{0}, blocks, [&](std::size_t b) {
        const std::size_t last = std::min(columns, (b + 1) * kColumns);
        std::uint32_t out = from[b], begin = from[b];
        for (std::size_t c = b * kColumns; c < last; ++c) {
            // The next block rewrites where its first column starts.
            const std::uint32_t end = c + 1 == last ? from[b + 1] : f.offsets[c + 1];
            f.offsets[c] = out;
            const std::uint32_t first = out;
            // out never passes k: each segment read is written at most once, at or before its place.
            for (std::uint32_t k = begin; k < end; ++k) {
                float lo = map(f.segs[k][0]), hi = map(f.segs[k][1]);
                if (!(hi > lo)) continue;
                if (out > first && f.segs[out - 1][1] >= lo) f.segs[out - 1][1] = std::max(f.segs[out - 1][1], hi);
                else f.segs[out++] = {lo, hi};
            }
            begin = end;
        }
        kept[b] = out - from[b];
    });
    kvmw::Release(zs);
    kvmw::Release(rep);
    std::uint32_t at = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        if (at != from[b]) std::copy(f.segs.begin() + from[b], f.segs.begin() + from[b] + kept[b], f.segs.begin() + at);
        for (std::size_t c = b * kColumns; c < std::min(columns, (b + 1) * kColumns); ++c) f.offsets[c] = f.offsets[c] - from[b] + at;
        at += kept[b];
    }
    f.offsets[columns] = at;
    f.segs.resize(at);
}

// An axis-aligned face: kind 0 top (+Z), 1 bottom (-Z), 2 wall on X line (normal
// sign), 3 wall on Y line. Extents in grid lines and heights.
struct Rect {
    int kind, sign;
    int a0, a1, b0, b1;  // kind 0/1: X lines a, Y lines b; kind 2: X line a0, Y lines b; kind 3: Y line a0, X lines b
    float z0, z1;
};

// The tops (end 1) or bottoms (end 0), with merge grown into rectangles row by row.
void EndRects(const FlatStock& f, bool merge, int end, BlockVector<Rect>& out) {
    std::vector<int> row;
    BlockVector<std::uint8_t> used(f.segs.size(), 0);
    auto find = [&](int i, int j, float z) -> int {
        int cnt = f.Count(i, j);
        for (int t = 0; t < cnt; ++t) {
            std::uint32_t id = f.First(i, j) + t;
            if (!used[id] && f.segs[id][end] == z) return static_cast<int>(id);
        }
        return -1;
    };
    for (int j = 0; j < f.ny; ++j)
        for (int i = 0; i < f.nx; ++i)
            for (int s = 0; s < f.Count(i, j); ++s) {
                std::uint32_t id = f.First(i, j) + s;
                if (used[id]) continue;
                float z = f.segs[id][end];
                used[id] = 1;
                int ie = i, je = j;
                if (merge) {
                    for (int q; ie + 1 < f.nx && (q = find(ie + 1, j, z)) >= 0; ++ie) used[q] = 1;
                    for (;;) {
                        if (je + 1 >= f.ny) break;
                        row.clear();
                        for (int c = i; c <= ie; ++c) {
                            int q = find(c, je + 1, z);
                            if (q < 0) break;
                            row.push_back(q);
                        }
                        if (static_cast<int>(row.size()) != ie - i + 1) break;
                        for (int q : row) used[q] = 1;
                        ++je;
                    }
                }
                out.push_back({end == 1 ? 0 : 1, end == 1 ? 1 : -1, i, ie + 1, j, je + 1, z, z});
            }
}

// The walls on grid lines first to last (dir 0: X lines, 1: Y lines), per line
// runs of equal walls merged along it.
void WallRects(const FlatStock& f, bool merge, int dir, int first, int last, BlockVector<Rect>& out) {
    const int runs = dir == 0 ? f.ny : f.nx;
    struct Open {
        float lo, hi;
        int sign, start;
    };
    std::vector<Open> open, next;
    std::vector<std::array<float, 2>> a, b;
    for (int line = first; line <= last; ++line) {
        open.clear();
        auto flush = [&](const Open& o, int end) {
            out.push_back({dir == 0 ? 2 : 3, o.sign, line, line, o.start, end, o.lo, o.hi});
        };
        for (int pos = 0; pos < runs; ++pos) {
            int ai = dir == 0 ? line - 1 : pos, aj = dir == 0 ? pos : line - 1;
            int bi = dir == 0 ? line : pos, bj = dir == 0 ? pos : line;
            a.clear(), b.clear();
            for (int t = 0; t < f.Count(ai, aj); ++t) a.push_back(f.segs[f.First(ai, aj) + t]);
            for (int t = 0; t < f.Count(bi, bj); ++t) b.push_back(f.segs[f.First(bi, bj) + t]);
            next.clear();
            auto sub = [&](const std::vector<std::array<float, 2>>& x, const std::vector<std::array<float, 2>>& y,
                           int sign) {
                for (const auto& s : x) {
                    float lo = s[0], hi = s[1];
                    for (std::size_t m = 0; m <= y.size() && lo < hi; ++m) {
                        float cut = m < y.size() ? y[m][0] : kInf;
                        float top = std::min(hi, cut);
                        if (top > lo) {
                            auto it = merge ? std::find_if(open.begin(), open.end(),
                                                           [&](const Open& o) {
                                                               return o.lo == lo && o.hi == top && o.sign == sign;
                                                           })
                                            : open.end();
                            if (it != open.end()) {
                                next.push_back(*it);
                                open.erase(it);
                            } else {
                                next.push_back({lo, top, sign, pos});
                            }
                        }
                        if (m < y.size()) lo = std::max(lo, y[m][1]);
                    }
                }
            };
            sub(a, b, +1);
            sub(b, a, -1);
            for (const Open& o : open) flush(o, pos);
            open.swap(next);
        }
        for (const Open& o : open) flush(o, runs);
    }
}

// Every face of the stock: the tops, the bottoms, the walls on X lines and on
// Y lines, in that order whatever the number of threads.
void FaceRects(const FlatStock& f, bool merge, BlockVector<Rect>& out) {
    constexpr int kLines = 64;
    const int xBlocks = (f.nx + 1 + kLines - 1) / kLines, yBlocks = (f.ny + 1 + kLines - 1) / kLines;
    std::vector<BlockVector<Rect>> parts(2 + static_cast<std::size_t>(xBlocks + yBlocks));
    tbb::parallel_for(std::size_t{0}, parts.size(), [&](std::size_t p) {
        // Room reserved for about twice the faces a part is expected to hold
        // (pages never written cost nothing), so that growing the list seldom
        // copies it into fresh pages.
        if (p < 2) {
            parts[p].reserve(f.segs.size());
            return EndRects(f, merge, p == 0 ? 1 : 0, parts[p]);
        }
        const int block = static_cast<int>(p) - 2, dir = block < xBlocks ? 0 : 1;
        const int first = (dir == 0 ? block : block - xBlocks) * kLines;
        const int lines = dir == 0 ? f.nx + 1 : f.ny + 1;
        parts[p].reserve(2 * f.segs.size() * kLines / static_cast<std::size_t>(lines) + 4096);
        WallRects(f, merge, dir, first, std::min(first + kLines - 1, dir == 0 ? f.nx : f.ny), parts[p]);
    });
    for (auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
        kvmw::Release(part);
    }
}

// A triangle of the export while it is made: its points and the number of
// its face's normal, packed (13 bytes, not 16: all of them are held while the
// faces are meshed; the mesh's own triangle record takes 36).
struct [[gnu::packed]] Piece {
    std::array<std::int32_t, 3> points;
    std::uint8_t normal;
};

// A mesh vertex: grid lines (x, y) and a height, or a free point (face centres).
// A point where two columns touch only along a corner line gets a copy per
// column (q: the quadrant of its column, 0 for shared points), moved a hair
// towards that column, so that each touching solid has edges of its own.
struct VKey {
    std::int32_t gx, gy;
    float z;
    std::int32_t q = 0;
    bool operator==(const VKey& o) const {
        return gx == o.gx && gy == o.gy && q == o.q && std::bit_cast<std::uint32_t>(z) == std::bit_cast<std::uint32_t>(o.z);
    }
};
struct VKeyHash {
    std::size_t operator()(const VKey& k) const {
        std::uint64_t h = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.gx)) << 32) ^
                          static_cast<std::uint32_t>(k.gy) * 0x9E3779B97F4A7C15ull ^
                          std::bit_cast<std::uint32_t>(k.z) * 0xC2B2AE3D27D4EB4Full ^ static_cast<std::uint64_t>(k.q) << 61;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// The corners of a face, in counter-clockwise order seen from outside.
void RectCorners(const Rect& r, VKey out[4]) {
    switch (r.kind) {
        case 0: out[0] = {r.a0, r.b0, r.z0}, out[1] = {r.a1, r.b0, r.z0}, out[2] = {r.a1, r.b1, r.z0}, out[3] = {r.a0, r.b1, r.z0}; break;
        case 1: out[0] = {r.a0, r.b0, r.z0}, out[1] = {r.a0, r.b1, r.z0}, out[2] = {r.a1, r.b1, r.z0}, out[3] = {r.a1, r.b0, r.z0}; break;
        case 2: out[0] = {r.a0, r.b0, r.z0}, out[1] = {r.a0, r.b1, r.z0}, out[2] = {r.a0, r.b1, r.z1}, out[3] = {r.a0, r.b0, r.z1}; break;
        default: out[0] = {r.b0, r.a0, r.z0}, out[1] = {r.b0, r.a0, r.z1}, out[2] = {r.b1, r.a0, r.z1}, out[3] = {r.b1, r.a0, r.z0}; break;
    }
    if (r.kind >= 2 && r.sign < 0) std::swap(out[1], out[3]);
}

// Corners lying on the lines of the grid, for splitting edges at T-junctions;
// each with the number of its point.
struct LineIndex {
    struct E {
        std::uint64_t key;
        float pos;
        std::int32_t point;
        bool operator<(const E& o) const { return key != o.key ? key < o.key : pos < o.pos; }
        bool operator==(const E& o) const { return key == o.key && pos == o.pos; }
    };
    // A sorted list of corners and, by open addressing over its keys, where
    // each key's corners start (a line's corners are found without a search
    // through the whole list).
    struct Line {
        BlockVector<E> corners;
        BlockVector<std::int32_t> starts;

        static std::size_t Hash(std::uint64_t key) {
            key *= 0x9E3779B97F4A7C15ull;
            return static_cast<std::size_t>(key ^ (key >> 31));
        }
        void Finish() {
            tbb::parallel_sort(corners.begin(), corners.end());
            corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
            // Sized by the lines, not their corners: a line holds several.
            std::size_t lines = 0;
            for (std::size_t k = 0; k < corners.size(); ++k) lines += k == 0 || corners[k - 1].key != corners[k].key;
            std::size_t size = 16;
            while (size < lines * 2) size *= 2;
            kvmw::ReserveLarge(starts, size);
            starts.assign(size, -1);
            for (std::size_t k = 0; k < corners.size(); ++k) {
                if (k > 0 && corners[k - 1].key == corners[k].key) continue;
                std::size_t at = Hash(corners[k].key) & (size - 1);
                while (starts[at] >= 0) at = (at + 1) & (size - 1);
                starts[at] = static_cast<std::int32_t>(k);
            }
        }
        // The corners strictly between a and b on the line, ascending.
        void Between(std::uint64_t key, float a, float b, std::vector<E>& out) const {
            out.clear();
            if (corners.empty()) return;
            std::size_t at = Hash(key) & (starts.size() - 1);
            for (; starts[at] >= 0; at = (at + 1) & (starts.size() - 1))
                if (corners[static_cast<std::size_t>(starts[at])].key == key) break;
            if (starts[at] < 0) return;
            const float lo = std::min(a, b), hi = std::max(a, b);
            // The first corner past lo: galloping from the line's start, as a
            // line along a large flat face can hold many.
            const E target{key, lo, 0};
            std::size_t first = static_cast<std::size_t>(starts[at]), step = 1;
            while (first + step < corners.size() && !(target < corners[first + step])) {
                first += step;
                step *= 2;
            }
            auto it = std::upper_bound(corners.begin() + static_cast<std::ptrdiff_t>(first),
                                       corners.begin() + static_cast<std::ptrdiff_t>(std::min(corners.size(), first + step)),
                                       target);
            for (; it != corners.end() && it->key == key && it->pos < hi; ++it) out.push_back(*it);
        }
    };
    static std::uint64_t K(std::uint32_t a, std::uint32_t b) { return static_cast<std::uint64_t>(a) << 32 | b; }
};

// The mesh's vertices by key: open addressing over the points' numbers, the
// keys kept beside the points (no node per vertex).
class VertexTable {
public:
    explicit VertexTable(std::size_t expected) {
        std::size_t size = 16;
        while (size < expected * 2) size *= 2;
        kvmw::ReserveLarge(slots_, size);
        slots_.assign(size, -1);
        kvmw::ReserveLarge(keys_, expected);
    }
    // The vertex's number and whether it is new (then numbered keys().size() - 1).
    std::pair<std::int32_t, bool> Insert(const VKey& k) {
        if ((keys_.size() + 1) * 2 > slots_.size()) Grow();
        std::size_t at = VKeyHash{}(k) & (slots_.size() - 1);
        for (;; at = (at + 1) & (slots_.size() - 1)) {
            const std::int32_t v = slots_[at];
            if (v < 0) break;
            if (keys_[static_cast<std::size_t>(v)] == k) return {v, false};
        }
        const auto v = static_cast<std::int32_t>(keys_.size());
        slots_[at] = v;
        keys_.push_back(k);
        return {v, true};
    }

    // The keys in the order they were numbered.
    BlockVector<VKey>& Keys() { return keys_; }

private:
    void Grow() {
        slots_.assign(slots_.size() * 2, -1);
        for (std::size_t v = 0; v < keys_.size(); ++v) {
            std::size_t at = VKeyHash{}(keys_[v]) & (slots_.size() - 1);
            while (slots_[at] >= 0) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = static_cast<std::int32_t>(v);
        }
    }
    BlockVector<std::int32_t> slots_;
    BlockVector<VKey> keys_;
};

// A face's outline as triangles without a point inside: its n points run
// counter-clockwise from its first corner, the corners at at[0..3] (at[0] is 0)
// and corners of other faces on its sides between them; along(k) is point k's
// place along the first and third sides (both run the same way). A fan over
// the fourth side from the point after the first corner, a fan over the second
// side from the point after the third corner and a strip between the first
// and third sides fill the face: each triangle has two points on one side and
// its third off that side's line, so none is flat, and each lists its points
// in the outline's order, so each faces as the face does.
template <class Along>
void TriangulateOutline(std::size_t n, const std::size_t at[4], Along along,
                        std::vector<std::array<std::size_t, 3>>& out) {
    auto add = [&](std::size_t a, std::size_t b, std::size_t c) {
        std::array<std::size_t, 3> t{a, b, c};
        std::sort(t.begin(), t.end());
        out.push_back(t);
    };
    const std::size_t bottom = at[0] + 1, top = at[2] + 1;
    for (std::size_t k = at[3]; k < n; ++k) add(k, (k + 1) % n, bottom);
    for (std::size_t k = at[1]; k < at[2]; ++k) add(k, k + 1, top);
    for (std::size_t i = bottom, j = at[3]; i < at[1] || j > top;) {
        if (j == top || (i < at[1] && along(i + 1) <= along(j - 1))) {
            add(i, i + 1, j);
            ++i;
        } else {
            add(i, j - 1, j);
            --j;
        }
    }
}

// The corners of other faces lying strictly inside each face's sides (where
// an edge meets another face's corner and must be split there), by face,
// then side, then place along the side's line, ascending.
struct SideCorners {
    struct Entry {
        std::uint32_t side;  // 4 face + side
        float pos;
        std::int32_t point;
    };
    BlockVector<std::uint32_t> faceStart;
    BlockVector<Entry> list;

    // Side `side` of face `face`'s corners, ascending along its line.
    void Get(std::size_t face, int side, std::vector<LineIndex::E>& out) const {
        out.clear();
        const auto want = static_cast<std::uint32_t>(4 * face + static_cast<std::size_t>(side));
        for (std::uint32_t k = faceStart[face]; k < faceStart[face + 1]; ++k)
            if (list[k].side == want) out.push_back({0, list[k].pos, list[k].point});
    }
};

// Finds every face side's inner corners a band of grid lines at a time, so
// that only one band's corners are indexed at once: first in bands of Y
// lines the sides upright at a grid point and those along X (both lie on
// one Y line), then in bands of X lines those along Y. A side one cell long
// has no grid line, hence no corner, between its ends. The result is the
// same on any number of threads: the bands, their faces and blocks run in a
// fixed order and each side's corners are sorted.
// A corner's place on the grid (its point's key less the quadrant).
struct GridPoint {
    std::int32_t gx, gy;
    float z;
};

void FindSideCorners(const BlockVector<Rect>& rects, const BlockVector<GridPoint>& cornerKeys, int nx, int ny,
                     SideCorners& out) {
    constexpr int kBandLines = 128;
    constexpr std::size_t kBlock = 16384;
    using E = LineIndex::E;
    // Kept from band to band, so that each band fills blocks already mapped
    // rather than fresh ones: the line index of the band's corners and the
    // corners each block of its faces finds.
    LineIndex::Line lines[2];
    std::vector<BlockVector<SideCorners::Entry>> scratch;
    // Room for a corner per face, about what is found (pages not written cost
    // nothing), so that the list seldom grows into a copy of itself.
    BlockVector<SideCorners::Entry> found;
    kvmw::ReserveLarge(found, rects.size());
    for (int sweep = 0; sweep < 2; ++sweep) {
        // The line a corner lies on across the sweep's bands.
        auto across = [sweep](const VKey& c) { return sweep == 0 ? c.gy : c.gx; };
        const int bands = ((sweep == 0 ? ny : nx) + 1 + kBandLines - 1) / kBandLines;
        // The faces with a corner in each band, in the faces' order (a face's
        // corners lie on two lines across the sweep at the most, so it is
        // listed in two bands at the most).
        auto bandsOf = [&](const Rect& r, int b[2]) {
            VKey c[4];
            RectCorners(r, c);
            int lo = across(c[0]), hi = lo;
            for (const VKey& k : c) lo = std::min(lo, across(k)), hi = std::max(hi, across(k));
            b[0] = lo / kBandLines, b[1] = hi / kBandLines;
            return b[0] == b[1] ? 1 : 2;
        };
        std::vector<std::uint32_t> start(static_cast<std::size_t>(bands) + 1, 0);
        BlockVector<std::uint32_t> members;
        for (const Rect& r : rects) {
            int b[2];
            for (int k = 0, n = bandsOf(r, b); k < n; ++k) ++start[static_cast<std::size_t>(b[k]) + 1];
        }
        for (int b = 0; b < bands; ++b) start[static_cast<std::size_t>(b) + 1] += start[static_cast<std::size_t>(b)];
        kvmw::ReserveLarge(members, start.back());
        members.resize(start.back());
        {
            std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
            for (std::size_t ri = 0; ri < rects.size(); ++ri) {
                int b[2];
                for (int k = 0, n = bandsOf(rects[ri], b); k < n; ++k)
                    members[at[static_cast<std::size_t>(b[k])]++] = static_cast<std::uint32_t>(ri);
            }
        }
        // The corners by band, each once, in the order of their numbers.
        std::vector<std::uint32_t> cornerStart(static_cast<std::size_t>(bands) + 1, 0);
        BlockVector<std::uint32_t> cornerOrder;
        auto bandOf = [&](const GridPoint& c) { return static_cast<std::size_t>((sweep == 0 ? c.gy : c.gx) / kBandLines); };
        for (const GridPoint& c : cornerKeys) ++cornerStart[bandOf(c) + 1];
        for (int b = 0; b < bands; ++b) cornerStart[static_cast<std::size_t>(b) + 1] += cornerStart[static_cast<std::size_t>(b)];
        kvmw::ReserveLarge(cornerOrder, cornerKeys.size());
        cornerOrder.resize(cornerKeys.size());
        {
            std::vector<std::uint32_t> at(cornerStart.begin(), cornerStart.end() - 1);
            for (std::size_t p = 0; p < cornerKeys.size(); ++p) cornerOrder[at[bandOf(cornerKeys[p])]++] = static_cast<std::uint32_t>(p);
        }
        for (int band = 0; band < bands; ++band) {
            const std::uint32_t* ids = members.data() + start[static_cast<std::size_t>(band)];
            const std::size_t count = start[static_cast<std::size_t>(band) + 1] - start[static_cast<std::size_t>(band)];
            const std::size_t blocks = (count + kBlock - 1) / kBlock;
            auto inBand = [&](const VKey& c) { return across(c) / kBandLines == band; };
            // The band's corners on its lines: sweep 0 upright lines (gx, gy)
            // and lines along X (gy, z); sweep 1 lines along Y (gx, z).
            if (sweep == 1) kvmw::Release(lines[1].corners);
            const std::uint32_t from = cornerStart[static_cast<std::size_t>(band)];
            const std::size_t corners = cornerStart[static_cast<std::size_t>(band) + 1] - from;
            for (int l = 0; l < (sweep == 0 ? 2 : 1); ++l) lines[l].corners.resize(corners);
            tbb::parallel_for(std::size_t{0}, (corners + kBlock - 1) / kBlock, [&](std::size_t blk) {
                for (std::size_t m = blk * kBlock; m < std::min(corners, (blk + 1) * kBlock); ++m) {
                    const auto point = static_cast<std::int32_t>(cornerOrder[from + m]);
                    const GridPoint& c = cornerKeys[static_cast<std::size_t>(point)];
                    const auto z = std::bit_cast<std::uint32_t>(c.z);
                    if (sweep == 0) {
                        lines[0].corners[m] = {LineIndex::K(c.gx, c.gy), c.z, point};
                        lines[1].corners[m] = {LineIndex::K(c.gy, z), static_cast<float>(c.gx), point};
                    } else {
                        lines[0].corners[m] = {LineIndex::K(c.gx, z), static_cast<float>(c.gy), point};
                    }
                }
            });
            tbb::parallel_invoke([&] { lines[0].Finish(); }, [&] { lines[1].Finish(); });
            // The band's sides of the sweep's kinds and their corners.
            if (scratch.size() < blocks) scratch.resize(blocks);
            tbb::parallel_for(std::size_t{0}, blocks, [&](std::size_t blk) {
                std::vector<E> between;
                auto& into = scratch[blk];
                into.clear();
                into.reserve(kBlock);
                for (std::size_t m = blk * kBlock; m < std::min(count, (blk + 1) * kBlock); ++m) {
                    VKey c[4];
                    RectCorners(rects[ids[m]], c);
                    for (int e = 0; e < 4; ++e) {
                        const VKey& p = c[e];
                        const VKey& q = c[(e + 1) % 4];
                        if (!inBand(p)) continue;
                        const bool upright = p.gx == q.gx && p.gy == q.gy;
                        if (!upright && std::abs(q.gx - p.gx) + std::abs(q.gy - p.gy) == 1) continue;
                        const auto z = std::bit_cast<std::uint32_t>(p.z);
                        if (sweep == 0 && upright) lines[0].Between(LineIndex::K(p.gx, p.gy), p.z, q.z, between);
                        else if (sweep == 0 && !upright && p.gy == q.gy)
                            lines[1].Between(LineIndex::K(p.gy, z), static_cast<float>(p.gx), static_cast<float>(q.gx), between);
                        else if (sweep == 1 && !upright && p.gy != q.gy)
                            lines[0].Between(LineIndex::K(p.gx, z), static_cast<float>(p.gy), static_cast<float>(q.gy), between);
                        else continue;
                        const auto side = static_cast<std::uint32_t>(4 * ids[m] + static_cast<std::uint32_t>(e));
                        for (const E& x : between) into.push_back({side, x.pos, x.point});
                    }
                }
            });
            for (std::size_t blk = 0; blk < blocks; ++blk) found.insert(found.end(), scratch[blk].begin(), scratch[blk].end());
        }
    }
    for (auto& line : lines) {
        kvmw::Release(line.corners);
        kvmw::Release(line.starts);
    }
    kvmw::Release(scratch);
    // Laid out by face, then side, then place along the side, sorted where
    // they lie (no second list): a side's corners are each found once, so no
    // two are equal and the order is the same on any number of threads.
    tbb::parallel_sort(found.begin(), found.end(), [](const SideCorners::Entry& a, const SideCorners::Entry& b) {
        return a.side != b.side ? a.side < b.side : a.pos < b.pos;
    });
    out.faceStart.assign(rects.size() + 1, 0);
    for (const auto& x : found) ++out.faceStart[x.side / 4 + 1];
    for (std::size_t r = 0; r < rects.size(); ++r) out.faceStart[r + 1] += out.faceStart[r];
    out.list.swap(found);
}

}  // namespace

cadcam::mwTMesh<float> ExportMesh(const GridDesc& g, const std::vector<TilePtr>& tiles, const mwvExportSettings& st,
                                  bool closed) {
    FlatStock f = Flatten(g, tiles);
    const bool merge = st.mergeFaces != 0;
    if (merge && st.tolerance > 0) {
        Snap(f, 1, st.tolerance);
        Snap(f, 0, st.tolerance);
    }
    if (closed) JoinNearHeights(f, 1e-3f);
    BlockVector<Rect> rects;
    kvmw::ReserveLarge(rects, f.segs.size() * 4);
    FaceRects(f, merge, rects);

    const auto corners = RectCorners;
    std::vector<cadcam::mwTPoint3d<float>> points;
    std::vector<cadcam::mwTriangle<float>> triangles;
    const auto& F = st.frame;
    auto place = [&](double x, double y, double z) {
        return cadcam::mwTPoint3d<float>(static_cast<float>(F[0][0] * x + F[0][1] * y + F[0][2] * z + F[0][3]),
                                         static_cast<float>(F[1][0] * x + F[1][1] * y + F[1][2] * z + F[1][3]),
                                         static_cast<float>(F[2][0] * x + F[2][1] * y + F[2][2] * z + F[2][3]));
    };

    // Every face's corners are made points first and go into the line index
    // once; the faces then only read them. The corners are numbered in
    // buckets by their key, the buckets in parallel, each in the faces' order,
    // so that the points are the same on any number of threads.
    constexpr std::size_t kBuckets = 64, kFaceBlock = 65536;
    auto bucketOf = [](const VKey& k) {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(VKeyHash{}(k)) * 0x9E3779B97F4A7C15ull) >> 58);
    };
    const std::size_t faceBlocks = (rects.size() + kFaceBlock - 1) / kFaceBlock;
    BlockVector<std::uint8_t> bucket(rects.size() * 4);
    std::vector<std::array<std::uint32_t, kBuckets>> counts(faceBlocks);
    tbb::parallel_for(std::size_t{0}, faceBlocks, [&](std::size_t blk) {
        counts[blk].fill(0);
        for (std::size_t r = blk * kFaceBlock; r < std::min(rects.size(), (blk + 1) * kFaceBlock); ++r) {
            VKey c[4];
            corners(rects[r], c);
            for (std::size_t k = 0; k < 4; ++k) {
                const std::size_t b = bucketOf(c[k]);
                bucket[4 * r + k] = static_cast<std::uint8_t>(b);
                ++counts[blk][b];
            }
        }
    });
    // The corners of each bucket in the faces' order.
    std::vector<std::uint32_t> bucketStart(kBuckets + 1, 0);
    std::vector<std::array<std::uint32_t, kBuckets>> starts(faceBlocks);
    for (std::size_t b = 0, at = 0; b < kBuckets; ++b) {
        bucketStart[b] = static_cast<std::uint32_t>(at);
        for (std::size_t blk = 0; blk < faceBlocks; ++blk) {
            starts[blk][b] = static_cast<std::uint32_t>(at);
            at += counts[blk][b];
        }
        bucketStart[b + 1] = static_cast<std::uint32_t>(at);
    }
    // Each corner's number within its bucket, and each bucket's keys. The
    // corners are gathered with their keys a group of buckets at a time (a
    // list of every corner's key would be the export's largest), in the faces'
    // order: each bucket's table then reads its corners one after the other
    // rather than faces all over.
    struct Slot {
        VKey key;
        std::uint32_t slot;
    };
    constexpr std::size_t kGroup = 8;
    BlockVector<std::int32_t> local;
    kvmw::ReserveLarge(local, rects.size() * 4);
    local.resize(rects.size() * 4);
    std::vector<BlockVector<VKey>> keys(kBuckets);
    static_assert(kBuckets % kGroup == 0);
    BlockVector<Slot> order;
    std::size_t most = 0;
    for (std::size_t group = 0; group < kBuckets; group += kGroup)
        most = std::max<std::size_t>(most, bucketStart[group + kGroup] - bucketStart[group]);
    kvmw::ReserveLarge(order, most);
    for (std::size_t group = 0; group < kBuckets; group += kGroup) {
        const std::uint32_t from = bucketStart[group];
        order.resize(bucketStart[group + kGroup] - from);
        tbb::parallel_for(std::size_t{0}, faceBlocks, [&](std::size_t blk) {
            auto at = starts[blk];
            for (std::size_t r = blk * kFaceBlock; r < std::min(rects.size(), (blk + 1) * kFaceBlock); ++r) {
                VKey c[4];
                bool any = false;
                for (std::size_t k = 0; k < 4; ++k) any = any || bucket[4 * r + k] / kGroup == group / kGroup;
                if (!any) continue;
                corners(rects[r], c);
                for (std::size_t k = 0; k < 4; ++k) {
                    const std::size_t b = bucket[4 * r + k];
                    if (b / kGroup == group / kGroup) order[at[b]++ - from] = {c[k], static_cast<std::uint32_t>(4 * r + k)};
                }
            }
        });
        tbb::parallel_for(group, group + kGroup, [&](std::size_t b) {
            VertexTable table((bucketStart[b + 1] - bucketStart[b]) / 2 + 16);
            for (std::uint32_t i = bucketStart[b] - from; i < bucketStart[b + 1] - from; ++i)
                local[order[i].slot] = table.Insert(order[i].key).first;
            keys[b] = std::move(table.Keys());
        });
    }
    kvmw::Release(order);
    std::vector<std::int32_t> base(kBuckets + 1, 0);
    for (std::size_t b = 0; b < kBuckets; ++b) base[b + 1] = base[b] + static_cast<std::int32_t>(keys[b].size());
    const auto cornerCount = static_cast<std::size_t>(base[kBuckets]);
    kvmw::ReserveLarge(points, cornerCount + cornerCount / 2);
    points.resize(cornerCount);
    BlockVector<GridPoint> cornerKeys;  // by point, for the sides' corners
    if (closed) {
        kvmw::ReserveLarge(cornerKeys, cornerCount);
        cornerKeys.resize(cornerCount);
    }
    tbb::parallel_for(std::size_t{0}, kBuckets, [&](std::size_t b) {
        for (std::size_t l = 0; l < keys[b].size(); ++l) {
            const VKey& k = keys[b][l];
            const std::int32_t point = base[b] + static_cast<std::int32_t>(l);
            points[static_cast<std::size_t>(point)] = place(g.x0 + k.gx * g.cell, g.y0 + k.gy * g.cell, k.z);
            if (closed) cornerKeys[static_cast<std::size_t>(point)] = {k.gx, k.gy, k.z};
        }
        kvmw::Release(keys[b]);
    });
    BlockVector<std::array<std::int32_t, 4>> cornerPoints;
    kvmw::ReserveLarge(cornerPoints, rects.size());
    cornerPoints.resize(rects.size());
    tbb::parallel_for(std::size_t{0}, faceBlocks, [&](std::size_t blk) {
        for (std::size_t r = blk * kFaceBlock; r < std::min(rects.size(), (blk + 1) * kFaceBlock); ++r)
            for (std::size_t k = 0; k < 4; ++k) cornerPoints[r][k] = base[bucket[4 * r + k]] + local[4 * r + k];
    });
    kvmw::Release(bucket);
    kvmw::Release(local);
    SideCorners sides;
    if (closed) FindSideCorners(rects, cornerKeys, g.nx, g.ny, sides);
    kvmw::Release(cornerKeys);
    // Points moved a hair off a corner line, made as the faces that use them
    // are meshed (after the corners); far enough apart for readers that join
    // points closer than a tenth of a micron.
    const double hair = std::min(0.002, g.cell * 0.05);
    VertexTable movedTable(64);
    std::vector<std::int32_t> movedPoints;
    auto moved = [&](const VKey& k) {
        const auto [v, fresh] = movedTable.Insert(k);
        if (fresh) {
            const double dx = (k.q == 1 || k.q == 4) ? hair : -hair;
            const double dy = (k.q == 1 || k.q == 2) ? hair : -hair;
            movedPoints.push_back(static_cast<std::int32_t>(points.size()));
            points.push_back(place(g.x0 + k.gx * g.cell + dx, g.y0 + k.gy * g.cell + dy, k.z));
        }
        return movedPoints[static_cast<std::size_t>(v)];
    };

    // Material of column (i, j) at height z.
    auto filled = [&](int i, int j, float z) {
        int cnt = f.Count(i, j);
        for (int t = 0; t < cnt; ++t) {
            const auto& sg = f.segs[f.First(i, j) + t];
            if (sg[0] < z && z < sg[1]) return true;
        }
        return false;
    };
    // Quadrants 1 (+X +Y), 2 (-X +Y), 3 (-X -Y), 4 (+X -Y) about a corner line.
    auto diagonal = [&](int gx, int gy, float z) {
        bool ne = filled(gx, gy, z), nw = filled(gx - 1, gy, z), sw = filled(gx - 1, gy - 1, z), se = filled(gx, gy - 1, z);
        return (ne && sw && !nw && !se) || (nw && se && !ne && !sw);
    };
    auto wallQuadrant = [](const Rect& r, int gx, int gy) {
        int dx, dy;
        if (r.kind == 2) {
            dx = r.sign > 0 ? -1 : 1;
            dy = gy == r.b0 ? 1 : -1;
        } else {
            dy = r.sign > 0 ? -1 : 1;
            dx = gx == r.b0 ? 1 : -1;
        }
        return dx > 0 ? (dy > 0 ? 1 : 4) : (dy > 0 ? 2 : 3);
    };
    // Every face faces along an axis: its normal is one of six, numbered
    // +Z, -Z, +X, -X, +Y, -Y.
    std::vector<cadcam::mwTPoint3d<float>> normals;
    for (int axis : {2, 0, 1})
        for (double sign : {1.0, -1.0})
            normals.emplace_back(static_cast<float>(F[0][axis] * sign), static_cast<float>(F[1][axis] * sign),
                                 static_cast<float>(F[2][axis] * sign));
    auto normalOf = [](const Rect& r) {
        return static_cast<std::uint8_t>((r.kind <= 1 ? 0 : r.kind == 2 ? 2 : 4) + (r.sign > 0 ? 0 : 1));
    };
    auto tri = [](BlockVector<Piece>& out, std::int32_t a, std::int32_t b, std::int32_t c, std::uint8_t n) {
        out.push_back({{a, b, c}, n});
    };
    // A face's outline: its corners and the corners of other faces on its
    // sides, counter-clockwise from outside, each with its point (-1 for a
    // point moved off a corner line, not made yet). at: where the corners are.
    struct Outline {
        std::vector<VKey> keys;
        std::vector<std::int32_t> points;
        std::size_t at[4];
        std::vector<LineIndex::E> between;
        bool moved = false;
    };
    auto outline = [&](std::size_t ri, Outline& o) {
        const Rect& r = rects[ri];
        VKey c[4];
        corners(r, c);
        o.keys.clear();
        o.points.clear();
        o.moved = false;
        auto add = [&](const VKey& k, std::int32_t point) {
            o.keys.push_back(k);
            o.points.push_back(point);
        };
        for (int e = 0; e < 4; ++e) {
            const VKey& p = c[e];
            const VKey& q = c[(e + 1) % 4];
            o.at[e] = o.keys.size();
            add(p, cornerPoints[ri][static_cast<std::size_t>(e)]);
            if (!closed) continue;
            auto& between = o.between;
            sides.Get(ri, e, between);
            if (p.gx == q.gx && p.gy == q.gy) {
                if (q.z < p.z) std::reverse(between.begin(), between.end());
                float za = p.z;
                for (std::size_t b = 0; b <= between.size(); ++b) {
                    float zb = b < between.size() ? between[b].pos : q.z;
                    float zm = za + (zb - za) / 2;
                    if (zm != za && zm != zb && diagonal(p.gx, p.gy, zm)) {
                        add({p.gx, p.gy, zm, wallQuadrant(r, p.gx, p.gy)}, -1);
                        o.moved = true;
                    }
                    if (b < between.size()) add({p.gx, p.gy, zb}, between[b].point);
                    za = zb;
                }
            } else if (p.gy == q.gy) {
                if (q.gx < p.gx) std::reverse(between.begin(), between.end());
                for (const auto& x : between) add({static_cast<std::int32_t>(x.pos), p.gy, p.z}, x.point);
            } else {
                if (q.gy < p.gy) std::reverse(between.begin(), between.end());
                for (const auto& y : between) add({p.gx, static_cast<std::int32_t>(y.pos), p.z}, y.point);
            }
        }
    };
    // A face without moved points, as triangles of its outline's points.
    auto triangulate = [&](const Rect& r, const Outline& o, std::vector<std::array<std::size_t, 3>>& pieces,
                           BlockVector<Piece>& out) {
        const auto n = normalOf(r);
        const auto& v = o.points;
        if (v.size() == 4) {
            tri(out, v[0], v[1], v[2], n);
            tri(out, v[0], v[2], v[3], n);
            return;
        }
        // The first and third sides run along one of the key's coordinates.
        const VKey& c0 = o.keys[0];
        const VKey& c1 = o.keys[o.at[1]];
        auto along = [&](std::size_t k) -> double {
            const VKey& p = o.keys[k];
            if (c0.gx != c1.gx) return (c1.gx > c0.gx ? 1.0 : -1.0) * p.gx;
            if (c0.gy != c1.gy) return (c1.gy > c0.gy ? 1.0 : -1.0) * p.gy;
            return (c1.z > c0.z ? 1.0 : -1.0) * p.z;
        };
        pieces.clear();
        TriangulateOutline(v.size(), o.at, along, pieces);
        for (const auto& t : pieces) tri(out, v[t[0]], v[t[1]], v[t[2]], n);
    };

    // Faces in fixed blocks, so that the mesh is the same on any number of
    // threads; a face with moved points is left to the serial pass below,
    // which makes those points.
    constexpr std::size_t kBlock = 65536;
    const std::size_t blocks = (rects.size() + kBlock - 1) / kBlock;
    std::vector<BlockVector<Piece>> made(blocks);
    std::vector<std::vector<std::uint32_t>> deferred(blocks);
    tbb::parallel_for(std::size_t{0}, blocks, [&](std::size_t b) {
        Outline o;
        std::vector<std::array<std::size_t, 3>> pieces;
        auto& out = made[b];
        kvmw::ReserveLarge(out, std::min(kBlock, rects.size() - b * kBlock) * 3);
        for (std::size_t r = b * kBlock; r < std::min(rects.size(), (b + 1) * kBlock); ++r) {
            outline(r, o);
            if (o.moved) deferred[b].push_back(static_cast<std::uint32_t>(r));
            else triangulate(rects[r], o, pieces, out);
        }
    });
    // Where two columns touch only along a corner line: a fan about the face's
    // centre, as a moved point can leave the face's plane.
    BlockVector<Piece> fans;
    Outline o;
    for (const auto& list : deferred)
        for (std::uint32_t ri : list) {
            outline(ri, o);
            for (std::size_t k = 0; k < o.keys.size(); ++k)
                if (o.points[k] < 0) o.points[k] = moved(o.keys[k]);
            VKey c[4];
            corners(rects[ri], c);
            double cx = 0, cy = 0, cz = 0;
            for (int k = 0; k < 4; ++k) cx += c[k].gx / 4.0, cy += c[k].gy / 4.0, cz += c[k].z / 4.0;
            auto centre = static_cast<std::int32_t>(points.size());
            points.push_back(place(g.x0 + cx * g.cell, g.y0 + cy * g.cell, cz));
            const auto n = normalOf(rects[ri]);
            const auto& ids = o.points;
            for (std::size_t k = 0; k < ids.size(); ++k) tri(fans, centre, ids[k], ids[(k + 1) % ids.size()], n);
        }
    // What the faces were made from is let go before their triangles are
    // gathered, so that both are not held at once.
    kvmw::Release(sides.faceStart);
    kvmw::Release(sides.list);
    kvmw::Release(cornerPoints);
    kvmw::Release(rects);
    f = {};
    // The blocks' triangles, then the fans, written into place in parallel
    // two blocks at a time, each block let go once copied: the list of the
    // mesh's records is not sized whole beforehand, so that it and the blocks
    // are never both held whole.
    made.push_back(std::move(fans));
    std::size_t total = 0;
    for (const auto& block : made) total += block.size();
    kvmw::ReserveLarge(triangles, total);
    constexpr std::size_t kGather = 2;
    for (std::size_t from = 0; from < made.size(); from += kGather) {
        const std::size_t to = std::min(made.size(), from + kGather);
        std::vector<std::size_t> at(to - from + 1, triangles.size());
        for (std::size_t b = from; b < to; ++b) at[b - from + 1] = at[b - from] + made[b].size();
        triangles.resize(at.back());
        tbb::parallel_for(from, to, [&](std::size_t b) {
            auto* t = triangles.data() + at[b - from];
            for (const Piece& p : made[b]) {
                t->points = p.points;
                t->normals = {p.normal, p.normal, p.normal};
                t->facetNormal = normals[p.normal];
                ++t;
            }
            kvmw::Release(made[b]);
        });
    }
    return cadcam::mwTMesh<float>(std::move(points), std::move(normals), std::move(triangles), 1);
}

}  // namespace kvv
