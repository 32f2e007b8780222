#include "Mesher.h"

#include "SystemBlocks.h"

#include "kavri/kernel/LargeArrays.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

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
    // Each row's columns counted, then copied into place, rows in parallel:
    // the list is the same on any number of threads.
    const auto nx = static_cast<std::size_t>(g.nx);
    f.offsets.resize(nx * g.ny + 1);
    tbb::parallel_for(0, g.ny, [&](int j) {
        for (int i = 0; i < g.nx; ++i) {
            const Seg* s;
            f.offsets[j * nx + i + 1] = static_cast<std::uint32_t>(ColumnAt(g, tiles, i, j, s));
        }
    });
    f.offsets[0] = 0;
    for (std::size_t k = 1; k < f.offsets.size(); ++k) f.offsets[k] += f.offsets[k - 1];
    f.segs.resize(f.offsets.back());
    tbb::parallel_for(0, g.ny, [&](int j) {
        for (int i = 0; i < g.nx; ++i) {
            const Seg* s;
            const int n = ColumnAt(g, tiles, i, j, s);
            auto* out = f.segs.data() + f.offsets[j * nx + i];
            for (int k = 0; k < n; ++k) out[k] = {s[k].lo, s[k].hi};
        }
    });
    return f;
}

// The groups of neighbouring columns' tops (end 1) or bottoms (end 0) that lie
// within tol of each other, grown in scan order over the whole grid; a group
// never spans more than tol. Each group of two or more unequal heights goes to
// group(members, columns, mean): its segments, their columns (j nx + i) at the
// same place, and the mean of its heights, which keeps the volume. Reads only
// the end it groups, of segments not yet in a group, so `group` may move the
// heights of its members.
template <class Group>
void SnapGroups(const FlatStock& f, int end, float tol, Group group) {
    const std::size_t n = f.segs.size();
    BlockVector<std::uint8_t> seen(n, 0);
    // Room for a group of every segment (a flat floor is one group), so that
    // the lists never grow by copying; only the pages written are taken.
    std::vector<std::uint32_t> members, queue;
    members.reserve(n);
    queue.reserve(n);
    for (int j = 0; j < f.ny; ++j)
        for (int i = 0; i < f.nx; ++i)
            for (int s = 0; s < f.Count(i, j); ++s) {
                std::uint32_t id = f.First(i, j) + s;
                if (seen[id]) continue;
                seen[id] = 1;
                float lo = f.segs[id][end], hi = lo;
                members.assign(1, id);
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
                            members.push_back(nid);
                            queue.push_back(static_cast<std::uint32_t>(nj) * f.nx + ni);
                            break;
                        }
                    }
                }
                if (members.size() < 2 || hi == lo) continue;
                double sum = 0;
                for (auto m : members) sum += f.segs[m][end];
                group(members, queue, static_cast<float>(sum / members.size()));
            }
}

// Brings the tops, then the bottoms, of neighbouring columns that lie within
// tol of each other to one height, the mean of their group; a height is never
// moved past its segment's other end, nor into the segment above or below.
// The bottoms are grouped while the tops are snapped (each grouping reads only
// its own end) and moved once the tops are done, so the outcome is that of
// snapping the tops and then the bottoms, on any number of threads.
void Snap(FlatStock& f, float tol) {
    auto tops = [&] {
        SnapGroups(f, 1, tol, [&](const std::vector<std::uint32_t>& members, const std::vector<std::uint32_t>& columns,
                                  float mean) {
            for (std::size_t g = 0; g < members.size(); ++g) {
                const auto m = members[g];
                auto& sg = f.segs[m];
                if (mean > sg[0] && (m + 1 >= f.offsets[columns[g] + 1] || mean < f.segs[m + 1][0])) sg[1] = mean;
            }
        });
    };
    // The bottoms to move: each member with whether it is its column's
    // lowest segment, and the mean of each group, the groups end to end.
    std::vector<std::uint32_t> bottoms;
    std::vector<std::pair<std::uint32_t, float>> means;  // members up to, and the mean
    // Room for every segment, so that the lists never grow by copying (only
    // the pages written are taken).
    bottoms.reserve(f.segs.size());
    means.reserve(f.segs.size() / 2);
    constexpr std::uint32_t kLowest = 1u << 31;
    auto groupBottoms = [&] {
        SnapGroups(f, 0, tol, [&](const std::vector<std::uint32_t>& members, const std::vector<std::uint32_t>& columns,
                                  float mean) {
            for (std::size_t g = 0; g < members.size(); ++g)
                bottoms.push_back(members[g] | (members[g] == f.offsets[columns[g]] ? kLowest : 0u));
            means.emplace_back(static_cast<std::uint32_t>(bottoms.size()), mean);
        });
    };
    tbb::parallel_invoke(tops, groupBottoms);
    std::size_t k = 0;
    for (const auto& [upTo, mean] : means)
        for (; k < upTo; ++k) {
            const std::uint32_t m = bottoms[k] & ~kLowest;
            auto& sg = f.segs[m];
            if (mean < sg[1] && ((bottoms[k] & kLowest) || mean > f.segs[m - 1][1])) sg[0] = mean;
        }
}

// A float's bits as an unsigned number that orders as the float does (for
// numbers, -0 apart), and back.
std::uint32_t HeightKey(float z) {
    const auto u = std::bit_cast<std::uint32_t>(z);
    return u & 0x80000000u ? ~u : u | 0x80000000u;
}
float KeyHeight(std::uint32_t u) { return std::bit_cast<float>(u & 0x80000000u ? u & 0x7FFFFFFFu : ~u); }

// Every height of the columns' segments once, ascending (-0 taken as +0). The
// two halves of the segments are sorted at once, each by three passes of a
// radix sort over its keys (several times faster than a comparison sort of the
// millions of heights a fine grid has), and merged: the list is the same on
// any number of threads.
BlockVector<float> AscendingHeights(const FlatStock& f) {
    const std::size_t segments = f.segs.size(), half = segments / 2;
    BlockVector<std::uint32_t> keys(2 * segments), other(2 * segments);
    // Segments [from, to): their keys sorted into the start of `other`'s
    // stretch of them; how many. A height met again at the same end of the
    // next segment (a floor, the block's bottom) is listed once, and the
    // pages of the stretches not needed are not touched.
    auto sort = [&](std::size_t from, std::size_t to) {
        std::uint32_t* a = keys.data() + 2 * from;
        std::uint32_t* b = other.data() + 2 * from;
        std::size_t n = 0;
        std::uint32_t last[2] = {0, 0};
        for (std::size_t s = from; s < to; ++s)
            for (int end = 0; end < 2; ++end) {
                const std::uint32_t key = HeightKey(f.segs[s][end] + 0.0f);
                if (s == from || key != last[end]) a[n++] = last[end] = key;
            }
        std::vector<std::size_t> count;
        int shift = 0;
        for (int bits : {11, 11, 10}) {
            const std::uint32_t mask = (1u << bits) - 1;
            count.assign(std::size_t{1} << bits, 0);
            for (std::size_t k = 0; k < n; ++k) ++count[(a[k] >> shift) & mask];
            std::size_t at = 0;
            for (auto& c : count) at += std::exchange(c, at);
            for (std::size_t k = 0; k < n; ++k) b[count[(a[k] >> shift) & mask]++] = a[k];
            std::swap(a, b);
            shift += bits;
        }
        // Three passes leave the keys where b began.
        return n;
    };
    std::size_t low = 0, high = 0;
    tbb::parallel_invoke([&] { low = sort(0, half); }, [&] { high = sort(half, segments); });
    const auto end = std::merge(other.begin(), other.begin() + low, other.begin() + 2 * half,
                                other.begin() + 2 * half + high, keys.begin());
    kvmw::Release(other);
    const auto unique = std::unique(keys.begin(), end);
    BlockVector<float> zs(static_cast<std::size_t>(unique - keys.begin()));
    for (std::size_t k = 0; k < zs.size(); ++k) zs[k] = KeyHeight(keys[k]);
    return zs;
}

// Heights closer than `delta` become one (the first of each run, so that any two
// heights left differ by delta or more); segments that vanish are dropped and
// segments that meet are joined. Keeps readers that join nearby points from
// meeting edges shorter than their tolerance.
void JoinNearHeights(FlatStock& f, float delta) {
    BlockVector<float> zs = AscendingHeights(f);
    BlockVector<float> rep(zs.size());
    for (std::size_t k = 0, start = 0; k < zs.size(); ++k) {
        if (zs[k] - zs[start] >= delta) start = k;
        rep[k] = zs[start];
    }
    // Where each stretch of heights begins among them (stretches of equal
    // length between the lowest and highest, about two heights to one), so
    // that a height is found by a short search in its own stretch rather
    // than through all of them. A stretch's number only grows with the height.
    const double low = zs.empty() ? 0.0 : zs.front();
    const std::size_t stretches = zs.size() / 2 + 1;
    const double scale = zs.size() < 2 || zs.back() == zs.front() ? 0.0 : (stretches - 1) / (zs.back() - low);
    auto stretchOf = [&](float z) {
        return std::min(stretches - 1, static_cast<std::size_t>(std::max(0.0, (z - low) * scale)));
    };
    BlockVector<std::uint32_t> stretch(stretches + 1);
    std::size_t b = 0;
    for (std::size_t k = 0; k < zs.size(); ++k)
        for (const std::size_t own = stretchOf(zs[k]); b <= own;) stretch[b++] = static_cast<std::uint32_t>(k);
    while (b < stretch.size()) stretch[b++] = static_cast<std::uint32_t>(zs.size());
    auto map = [&](float z) {
        z += 0.0f;
        const std::size_t b = stretchOf(z);
        return rep[std::lower_bound(zs.begin() + stretch[b], zs.begin() + stretch[b + 1], z) - zs.begin()];
    };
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
        // Neighbouring columns mostly share their heights (a floor, the
        // block's bottom): the last height met at each end and what it became.
        struct Last {
            std::uint32_t bits = 0;
            float rep = 0;
            bool set = false;
        } lows, highs;
        auto mapped = [&](Last& last, float z) {
            const auto bits = std::bit_cast<std::uint32_t>(z);
            if (!last.set || last.bits != bits) last = {bits, map(z), true};
            return last.rep;
        };
        for (std::size_t c = b * kColumns; c < last; ++c) {
            // The next block rewrites where its first column starts.
            const std::uint32_t end = c + 1 == last ? from[b + 1] : f.offsets[c + 1];
            f.offsets[c] = out;
            const std::uint32_t first = out;
            // out never passes k: each segment read is written at most once, at or before its place.
            for (std::uint32_t k = begin; k < end; ++k) {
                float lo = mapped(lows, f.segs[k][0]), hi = mapped(highs, f.segs[k][1]);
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
    kvmw::Release(stretch);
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

// The tops (end 1) or bottoms (end 0) of the rows [r0, r1), with merge grown
// into rectangles row by row.
void EndRects(const FlatStock& f, bool merge, int end, int r0, int r1, BlockVector<Rect>& out) {
    std::vector<int> row;
    // Which of the rows' segments (they lie together in the list) are taken.
    const std::uint32_t base = f.First(0, r0);
    BlockVector<std::uint8_t> used(f.offsets[static_cast<std::size_t>(r1) * f.nx] - base, 0);
    auto taken = [&](std::uint32_t id) -> std::uint8_t& { return used[id - base]; };
    // Column (i, j) of the rows, which lie in the grid.
    auto column = [&](int i, int j) { return f.offsets.data() + static_cast<std::size_t>(j) * f.nx + i; };
    auto find = [&](int i, int j, float z) -> int {
        const std::uint32_t* c = column(i, j);
        for (std::uint32_t id = c[0]; id < c[1]; ++id)
            if (!taken(id) && f.segs[id][end] == z) return static_cast<int>(id);
        return -1;
    };
    for (int j = r0; j < r1; ++j)
        for (int i = 0; i < f.nx; ++i)
            for (std::uint32_t id = column(i, j)[0], last = column(i, j)[1]; id < last; ++id) {
                if (taken(id)) continue;
                float z = f.segs[id][end];
                taken(id) = 1;
                int ie = i, je = j;
                if (merge) {
                    for (int q; ie + 1 < f.nx && (q = find(ie + 1, j, z)) >= 0; ++ie) taken(static_cast<std::uint32_t>(q)) = 1;
                    for (;;) {
                        if (je + 1 >= r1) break;
                        row.clear();
                        for (int c = i; c <= ie; ++c) {
                            int q = find(c, je + 1, z);
                            if (q < 0) break;
                            row.push_back(q);
                        }
                        if (static_cast<int>(row.size()) != ie - i + 1) break;
                        for (int q : row) taken(static_cast<std::uint32_t>(q)) = 1;
                        ++je;
                    }
                }
                out.push_back({end == 1 ? 0 : 1, end == 1 ? 1 : -1, i, ie + 1, j, je + 1, z, z});
            }
}

// The walls on grid lines first to last (dir 0: X lines, 1: Y lines) along
// the columns [from, to) of each, per line runs of equal walls merged along it.
void WallRects(const FlatStock& f, bool merge, int dir, int first, int last, int from, int to, BlockVector<Rect>& out) {
    struct Open {
        float lo, hi;
        int sign, start;
    };
    std::vector<Open> open, next;
    using Segs = std::array<float, 2>;
    for (int line = first; line <= last; ++line) {
        open.clear();
        auto flush = [&](const Open& o, int end) {
            out.push_back({dir == 0 ? 2 : 3, o.sign, line, line, o.start, end, o.lo, o.hi});
        };
        for (int pos = from; pos < to; ++pos) {
            int ai = dir == 0 ? line - 1 : pos, aj = dir == 0 ? pos : line - 1;
            int bi = dir == 0 ? line : pos, bj = dir == 0 ? pos : line;
            const int na = f.Count(ai, aj), nb = f.Count(bi, bj);
            const Segs* a = na > 0 ? f.segs.data() + f.First(ai, aj) : nullptr;
            const Segs* b = nb > 0 ? f.segs.data() + f.First(bi, bj) : nullptr;
            if (na == nb && std::equal(a, a + na, b)) {
                // The common case: no wall between the columns.
                for (const Open& o : open) flush(o, pos);
                open.clear();
                continue;
            }
            next.clear();
            auto sub = [&](const Segs* x, int nx, const Segs* y, int ny, int sign) {
                for (int k = 0; k < nx; ++k) {
                    float lo = x[k][0], hi = x[k][1];
                    for (int m = 0; m <= ny && lo < hi; ++m) {
                        float cut = m < ny ? y[m][0] : kInf;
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
                        if (m < ny) lo = std::max(lo, y[m][1]);
                    }
                }
            };
            sub(a, na, b, nb, +1);
            sub(b, nb, a, na, -1);
            for (const Open& o : open) flush(o, pos);
            open.swap(next);
        }
        for (const Open& o : open) flush(o, to);
    }
}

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
        float pos;
        std::int32_t point;
    };
    // A corner as Build takes it: the line it lies on and its place there.
    struct Keyed {
        std::uint64_t key;
        E e;
    };
    // What gathering the corners by line works in, needed only while a
    // line's index is built: one for all lines.
    struct Gathering {
        // A line and where its corners lie in `corners`: [begin, end).
        struct Group {
            std::uint64_t key;
            std::uint32_t begin, end;
        };
        BlockVector<std::int32_t> starts;    // slots: a group's number, or -1
        BlockVector<Group> groups;
        BlockVector<std::uint32_t> groupOf;  // per corner as made, its group
    };
    // The corners grouped by line, each line's in ascending place, and where
    // each point's corner lies among them: the corners between two points on
    // one line are those between theirs, found without a look-up by key. The
    // lines are gathered by counting rather than by sorting every corner.
    struct Line {
        using Group = Gathering::Group;
        BlockVector<E> corners;
        BlockVector<std::uint32_t> at;  // per point, where its corner lies

        static std::size_t Hash(std::uint64_t key) {
            key *= 0x9E3779B97F4A7C15ull;
            return static_cast<std::size_t>(key ^ (key >> 31));
        }
        // The corners of points 0 to n - 1, corner(p) the one of point p.
        template <class Corner>
        void Build(std::size_t n, Corner corner, Gathering& work) {
            auto& starts = work.starts;
            auto& groups = work.groups;
            auto& groupOf = work.groupOf;
            // Open addressing over the groups' keys, in a table grown with the
            // groups rather than sized for a group a corner: a line has a few
            // corners, and a smaller table is looked into with fewer misses of
            // the cache.
            std::size_t size = 16;
            while (size < n / 2) size *= 2;
            kvmw::ReserveLarge(starts, size);
            starts.assign(size, -1);
            std::size_t mask = size - 1;
            groups.clear();
            Room(groupOf, n);
            groupOf.resize(n);
            // Each corner's group, and how many corners each group has (in end).
            for (std::size_t k = 0; k < n; ++k) {
                const std::uint64_t key = corner(k).key;
                std::size_t s = Hash(key) & mask;
                while (starts[s] >= 0 && groups[static_cast<std::size_t>(starts[s])].key != key) s = (s + 1) & mask;
                if (starts[s] < 0) {
                    if ((groups.size() + 1) * 2 > starts.size()) {
                        starts.assign(starts.size() * 2, -1);
                        mask = starts.size() - 1;
                        for (std::size_t g = 0; g < groups.size(); ++g) {
                            std::size_t t = Hash(groups[g].key) & mask;
                            while (starts[t] >= 0) t = (t + 1) & mask;
                            starts[t] = static_cast<std::int32_t>(g);
                        }
                        for (s = Hash(key) & mask; starts[s] >= 0;) s = (s + 1) & mask;
                    }
                    starts[s] = static_cast<std::int32_t>(groups.size());
                    groups.push_back({key, 0, 0});
                }
                const auto g = static_cast<std::uint32_t>(starts[s]);
                groupOf[k] = g;
                ++groups[g].end;
            }
            std::uint32_t next = 0;
            for (Group& g : groups) {
                g.begin = next;
                next += std::exchange(g.end, next);
            }
            Room(corners, n);
            corners.resize(n);
            for (std::size_t k = 0; k < n; ++k) corners[groups[groupOf[k]].end++] = corner(k).e;
            // Each line's corners by place, a corner met twice kept once (its
            // points share the place kept).
            Room(at, n);
            at.resize(n);
            std::uint32_t kept = 0;
            for (const Group& g : groups) {
                E* first = corners.data() + g.begin;
                E* last = corners.data() + g.end;
                if (last - first > 16) {
                    std::sort(first, last, [](const E& a, const E& b) { return a.pos < b.pos; });
                } else {
                    for (E* i = first + 1; i < last; ++i)
                        for (E* j = i; j > first && j->pos < (j - 1)->pos; --j) std::swap(*j, *(j - 1));
                }
                // kept never passes first: the corners move down, if at all.
                const std::uint32_t lineBegin = kept;
                for (E* i = first; i < last; ++i) {
                    const E e = *i;
                    if (kept == lineBegin || e.pos != corners[kept - 1].pos) corners[kept++] = e;
                    at[static_cast<std::size_t>(e.point)] = kept - 1;
                }
            }
            corners.resize(kept);
        }
        // The corners strictly between those of points p and q, which lie on
        // one line, in order from p's to q's: left where they lie.
        struct Run {
            const E* first = nullptr;
            std::ptrdiff_t step = 1;
            std::size_t count = 0;
            const E& operator[](std::size_t k) const { return first[static_cast<std::ptrdiff_t>(k) * step]; }
            std::size_t size() const { return count; }
        };
        Run Between(std::int32_t p, std::int32_t q) const {
            const std::uint32_t a = at[static_cast<std::size_t>(p)], b = at[static_cast<std::size_t>(q)];
            if (a <= b) return {corners.data() + a + 1, 1, b > a ? b - a - 1 : 0};
            return {corners.data() + a - 1, -1, a - b - 1};
        }
    };
    static std::uint64_t K(std::uint32_t a, std::uint32_t b) { return static_cast<std::uint64_t>(a) << 32 | b; }
};

// The mesh's vertices by key: open addressing over the points' numbers, the
// keys kept beside the points (no node per vertex).
class VertexTable {
public:
    explicit VertexTable(std::size_t expected) { Reset(expected); }
    // Empty again, with room for `expected` keys; the blocks it has are kept.
    void Reset(std::size_t expected) {
        std::size_t size = 16;
        while (size < expected * 2) size *= 2;
        kvmw::ReserveLarge(slots_, size);
        slots_.assign(size, -1);
        keys_.clear();
        Room(keys_, expected);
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

    // The vertex's number, or -1 where it has none.
    std::int32_t Find(const VKey& k) const {
        for (std::size_t at = VKeyHash{}(k) & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const std::int32_t v = slots_[at];
            if (v < 0 || keys_[static_cast<std::size_t>(v)] == k) return v;
        }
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


// The faces of the rows [r0, r1): the tops, the bottoms, the walls on X lines
// along those rows and the walls on the Y lines r0 to r1 - 1 (to r1 for the
// grid's last row), in that order. No face reaches past the rows: one
// crossing into the next band is two faces there.
void BandFaces(const FlatStock& f, bool merge, int r0, int r1, BlockVector<Rect>& out) {
    EndRects(f, merge, 1, r0, r1, out);
    EndRects(f, merge, 0, r0, r1, out);
    WallRects(f, merge, 0, 0, f.nx, r0, r1, out);
    WallRects(f, merge, 1, r0, r1 == f.ny ? r1 : r1 - 1, 0, f.nx, out);
}

// A band's faces and their corners on its first and last grid line (the
// corners its neighbours' sides on those lines may have to be split at).
struct BandFaceList {
    BlockVector<Rect> rects;
    std::vector<VKey> first, last;
};

void ListBandFaces(const FlatStock& f, bool merge, int r0, int r1, BandFaceList& out) {
    out.rects.clear();
    out.first.clear();
    out.last.clear();
    BandFaces(f, merge, r0, r1, out.rects);
    for (const Rect& r : out.rects) {
        // The grid lines across Y the face's corners lie on.
        const int y0 = r.kind == 3 ? r.a0 : r.b0, y1 = r.kind == 3 ? r.a0 : r.b1;
        if (y0 != r0 && y1 != r0 && y0 != r1 && y1 != r1) continue;
        VKey c[4];
        RectCorners(r, c);
        for (const VKey& k : c) {
            if (k.gy == r0) out.first.push_back(k);
            if (k.gy == r1) out.last.push_back(k);
        }
    }
    for (auto* list : {&out.first, &out.last}) {
        // A list's corners all lie on one line across Y.
        auto less = [](const VKey& a, const VKey& b) { return a.gx != b.gx ? a.gx < b.gx : a.z < b.z; };
        std::sort(list->begin(), list->end(), less);
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
}

// Grid coordinates to the export's frame, in millimetres.
struct Placer {
    const GridDesc& g;
    const float (&F)[3][4];
    // dx, dy: millimetres off the grid place.
    cadcam::mwTPoint3d<float> operator()(double gx, double gy, double z, double dx = 0, double dy = 0) const {
        const double x = g.x0 + gx * g.cell + dx, y = g.y0 + gy * g.cell + dy;
        return cadcam::mwTPoint3d<float>(static_cast<float>(F[0][0] * x + F[0][1] * y + F[0][2] * z + F[0][3]),
                                         static_cast<float>(F[1][0] * x + F[1][1] * y + F[1][2] * z + F[1][3]),
                                         static_cast<float>(F[2][0] * x + F[2][1] * y + F[2][2] * z + F[2][3]));
    }
};

// What meshing a band works in, kept by each of the bands meshed at once from
// band to band: a band fills blocks an earlier one has already touched rather
// than fresh ones (a fault and a clearing per fresh page), and blocks taken
// from the system (SystemBlocks.h) do not leave the heap larger band by band.
// Its outcome: the band's points with their keys (q -1 for a face centre,
// which has none), the points its triangles use in the order they first use
// them, and its triangles, on the points' places in that order, with their
// normals' numbers (in the lists a band is handed over in, so that they are
// handed over without a copy).
struct BandScratch {
    VertexTable table{16}, movedTable{16};
    BlockVector<std::array<std::int32_t, 4>> cornerPoints;
    LineIndex::Line lines[3];
    LineIndex::Gathering gathering;
    BlockVector<std::int32_t> movedPoints;
    BlockVector<cadcam::mwTPoint3d<float>> points;
    BlockVector<VKey> keys;
    BlockVector<std::int32_t> used, usedAt;  // usedAt: per point, its place in used, or -1
    std::vector<std::array<std::int32_t, 3>> triangles;
    std::vector<std::uint8_t> normals;
};

// Meshes one band's faces: every edge split where a corner of another face
// lies on it, the band's own or one of `below` and `above` (the neighbouring
// bands' corners on the band's first and last line).
void MeshBand(const FlatStock& f, const GridDesc& g, const Placer& place, bool closed, const BandFaceList& faces,
              const std::vector<VKey>* below, const std::vector<VKey>* above, BandScratch& scratch) {
    const auto& rects = faces.rects;
    auto& table = scratch.table;
    table.Reset(rects.size() * 2 + 16);
    auto& cornerPoints = scratch.cornerPoints;
    Room(cornerPoints, rects.size());
    cornerPoints.resize(rects.size());
    for (std::size_t r = 0; r < rects.size(); ++r) {
        VKey c[4];
        RectCorners(rects[r], c);
        for (std::size_t k = 0; k < 4; ++k) cornerPoints[r][k] = table.Insert(c[k]).first;
    }
    for (const auto* list : {below, above})
        if (list)
            for (const VKey& k : *list) table.Insert(k);
    auto& points = scratch.points;
    auto& keys = scratch.keys;
    keys.clear();
    keys.swap(table.Keys());
    points.clear();
    Room(points, keys.size() + keys.size() / 8);
    for (const VKey& k : keys) points.push_back(place(k.gx, k.gy, k.z));

    // The corners by the grid lines they lie on: upright lines (gx, gy) by
    // height, lines along X (gy, z) by gx and lines along Y (gx, z) by gy.
    auto& lines = scratch.lines;
    if (closed) {
        auto corner = [&](std::size_t p, std::size_t line) -> LineIndex::Keyed {
            const VKey& c = keys[p];
            const auto z = std::bit_cast<std::uint32_t>(c.z);
            const auto point = static_cast<std::int32_t>(p);
            if (line == 0) return {LineIndex::K(c.gx, c.gy), {c.z, point}};
            if (line == 1) return {LineIndex::K(c.gy, z), {static_cast<float>(c.gx), point}};
            return {LineIndex::K(c.gx, z), {static_cast<float>(c.gy), point}};
        };
        for (std::size_t line = 0; line < 3; ++line)
            lines[line].Build(keys.size(), [&](std::size_t p) { return corner(p, line); }, scratch.gathering);
    }

    // Points moved a hair off a corner line, made as the faces that use them
    // are meshed; far enough apart for readers that join points closer than a
    // tenth of a micron.
    const double hair = std::min(0.002, g.cell * 0.05);
    auto& movedTable = scratch.movedTable;
    movedTable.Reset(64);
    auto& movedPoints = scratch.movedPoints;
    movedPoints.clear();
    auto moved = [&](const VKey& k) {
        const auto [v, fresh] = movedTable.Insert(k);
        if (fresh) {
            const double dx = (k.q == 1 || k.q == 4) ? hair : -hair;
            const double dy = (k.q == 1 || k.q == 2) ? hair : -hair;
            movedPoints.push_back(static_cast<std::int32_t>(points.size()));
            points.push_back(place(k.gx, k.gy, k.z, dx, dy));
            keys.push_back(k);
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
    // Columns touch only along it where two side by side differ and each is
    // as the one diagonally across from it. Of a wall's own two columns at
    // a height strictly between its ends, the one on its material's side is
    // filled and the other empty; so only the pair across the corner from
    // them is looked at, each as the own column diagonally across from it.
    auto diagonal = [&](const Rect& wall, int gx, int gy, float z) {
        static constexpr int di[4] = {0, -1, -1, 0}, dj[4] = {0, 0, -1, -1};
        auto at = [&](int q) { return filled(gx + di[q % 4], gy + dj[q % 4], z); };
        // Counted from 0 here: the pair looked at is quadrants first and
        // first + 1, the wall's own first + 2 and first + 3; full: whether
        // first + 2 is filled.
        int first;
        bool full;
        if (wall.kind == 2) {
            first = gy == wall.b0 ? 2 : 0;
            full = (gy == wall.b0) == (wall.sign < 0);
        } else {
            first = gx == wall.b0 ? 1 : 3;
            full = (gx == wall.b0) == (wall.sign > 0);
        }
        return at(first) == full && at(first + 1) != full;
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
    auto normalOf = [](const Rect& r) {
        return static_cast<std::uint8_t>((r.kind <= 1 ? 0 : r.kind == 2 ? 2 : 4) + (r.sign > 0 ? 0 : 1));
    };
    auto& triangles = scratch.triangles;
    auto& normals = scratch.normals;
    triangles.clear();
    normals.clear();
    Room(triangles, rects.size() * 3);
    Room(normals, rects.size() * 3);
    auto& used = scratch.used;
    auto& usedAt = scratch.usedAt;
    used.clear();
    usedAt.clear();
    auto use = [&](std::int32_t p) {
        const auto at = static_cast<std::size_t>(p);
        if (at >= usedAt.size()) {
            Room(usedAt, points.size());
            usedAt.resize(points.size(), -1);
        }
        if (usedAt[at] < 0) {
            usedAt[at] = static_cast<std::int32_t>(used.size());
            used.push_back(p);
        }
        return usedAt[at];
    };
    auto tri = [&](std::int32_t a, std::int32_t b, std::int32_t c, std::uint8_t n) {
        triangles.push_back({use(a), use(b), use(c)});
        normals.push_back(n);
    };

    // A face's outline: its corners and the corners of other faces on its
    // sides, counter-clockwise from outside, each with its point (-1 for a
    // point moved off a corner line, not made yet). at: where the corners are.
    struct Outline {
        std::vector<VKey> keys;
        std::vector<std::int32_t> points;
        std::size_t at[4];
        bool moved = false;
    } o;
    auto outline = [&](std::size_t ri) {
        const Rect& r = rects[ri];
        VKey c[4];
        RectCorners(r, c);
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
            const bool upright = p.gx == q.gx && p.gy == q.gy;
            const std::int32_t from = cornerPoints[ri][static_cast<std::size_t>(e)];
            const std::int32_t to = cornerPoints[ri][static_cast<std::size_t>((e + 1) % 4)];
            LineIndex::Line::Run between;
            if (upright) between = lines[0].Between(from, to);
            // A side one cell long has no grid line, hence no corner, between its ends.
            else if (std::abs(q.gx - p.gx) + std::abs(q.gy - p.gy) > 1) between = lines[p.gy == q.gy ? 1 : 2].Between(from, to);
            if (upright) {
                float za = p.z;
                for (std::size_t b = 0; b <= between.size(); ++b) {
                    float zb = b < between.size() ? between[b].pos : q.z;
                    float zm = za + (zb - za) / 2;
                    if (zm != za && zm != zb && diagonal(r, p.gx, p.gy, zm)) {
                        add({p.gx, p.gy, zm, wallQuadrant(r, p.gx, p.gy)}, -1);
                        o.moved = true;
                    }
                    if (b < between.size()) add({p.gx, p.gy, zb}, between[b].point);
                    za = zb;
                }
            } else if (p.gy == q.gy) {
                for (std::size_t b = 0; b < between.size(); ++b)
                    add({static_cast<std::int32_t>(between[b].pos), p.gy, p.z}, between[b].point);
            } else {
                for (std::size_t b = 0; b < between.size(); ++b)
                    add({p.gx, static_cast<std::int32_t>(between[b].pos), p.z}, between[b].point);
            }
        }
    };
    std::vector<std::array<std::size_t, 3>> pieces;
    for (std::size_t ri = 0; ri < rects.size(); ++ri) {
        outline(ri);
        const Rect& r = rects[ri];
        const auto n = normalOf(r);
        auto& v = o.points;
        if (o.moved) {
            // Where two columns touch only along a corner line: a fan about the
            // face's centre, as a moved point can leave the face's plane.
            for (std::size_t k = 0; k < o.keys.size(); ++k)
                if (v[k] < 0) v[k] = moved(o.keys[k]);
            VKey c[4];
            RectCorners(r, c);
            double cx = 0, cy = 0, cz = 0;
            for (int k = 0; k < 4; ++k) cx += c[k].gx / 4.0, cy += c[k].gy / 4.0, cz += c[k].z / 4.0;
            const auto centre = static_cast<std::int32_t>(points.size());
            points.push_back(place(cx, cy, cz));
            keys.push_back({0, 0, 0.0f, -1});
            for (std::size_t k = 0; k < v.size(); ++k) tri(centre, v[k], v[(k + 1) % v.size()], n);
        } else if (v.size() == 4) {
            tri(v[0], v[1], v[2], n);
            tri(v[0], v[2], v[3], n);
        } else {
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
            for (const auto& t : pieces) tri(v[t[0]], v[t[1]], v[t[2]], n);
        }
    }
}

}  // namespace

void ExportBands(const GridDesc& g, const std::vector<TilePtr>& tiles, const mwvExportSettings& st, bool closed,
                 int rows, VerifierUtil::StockExportBandSink& sink) {
    FlatStock f = Flatten(g, tiles);
    const bool merge = st.mergeFaces != 0;
    if (merge && st.tolerance > 0) {
        Snap(f, st.tolerance);
    }
    if (closed) JoinNearHeights(f, 1e-3f);
    const Placer place{g, st.frame};
    VerifierUtil::StockExportBand band;
    {
        const auto& F = st.frame;
        std::size_t n = 0;
        for (int axis : {2, 0, 1})
            for (double sign : {1.0, -1.0})
                band.axes[n++] = cadcam::mwTPoint3d<float>(static_cast<float>(F[0][axis] * sign),
                                                           static_cast<float>(F[1][axis] * sign),
                                                           static_cast<float>(F[2][axis] * sign));
    }
    if (rows <= 0 || rows > g.ny) rows = g.ny;
    const int bands = (g.ny + rows - 1) / rows;
    auto first = [&](int b) { return b * rows; };
    auto last = [&](int b) { return std::min(g.ny, (b + 1) * rows); };
    // Bands are listed in order, meshed in parallel, each on its own, and
    // numbered and handed over in order, a few in flight at once (one more
    // than the threads, so that handing one over and meshing the next
    // overlap): the mesh is the same on any number of threads, and only the
    // bands in flight, and the faces of the next, are held.
    struct InFlight {
        int band = 0;
        BandFaceList faces;
        // Of the bands before and after only their corners on the band's
        // first and last line.
        std::vector<VKey> before, after;
        BandScratch scratch;
    };
    const auto tokens = static_cast<std::size_t>(std::max(2, tbb::this_task_arena::max_concurrency()));
    std::vector<InFlight> slots(tokens);
    int listed = 0;
    std::vector<VKey> lastLine;  // the band listed last: its corners on its last line
    // The faces of the band to be listed next, listed one band ahead for
    // the corners on its first line.
    BandFaceList ahead;
    // The points on the line between the band handed over last and the next,
    // by key, with their numbers in the whole mesh.
    // (By open addressing: the seam's points, and their numbers at the same place.)
    VertexTable seam{1024}, nextSeam{1024};
    std::vector<std::int32_t> seamNumbers, nextSeamNumbers;
    std::int32_t numbered = 0;
    auto list = [&](tbb::flow_control& control) -> InFlight* {
        if (listed == bands) {
            control.stop();
            return nullptr;
        }
        // A slot comes back only once the band that had it is handed over.
        InFlight& s = slots[static_cast<std::size_t>(listed) % tokens];
        s.band = listed;
        if (listed == 0) ListBandFaces(f, merge, first(0), last(0), ahead);
        std::swap(s.faces, ahead);
        s.before.swap(lastLine);
        lastLine.swap(s.faces.last);
        if (listed + 1 < bands) {
            ListBandFaces(f, merge, first(listed + 1), last(listed + 1), ahead);
            s.after.swap(ahead.first);
        }
        ++listed;
        return &s;
    };
    auto mesh = [&](InFlight* s) {
        const int b = s->band;
        MeshBand(f, g, place, closed, s->faces, b > 0 ? &s->before : nullptr, b + 1 < bands ? &s->after : nullptr,
                 s->scratch);
        return s;
    };
    auto handOver = [&](InFlight* s) {
        const int b = s->band;
        BandScratch& m = s->scratch;
        const int r0 = first(b), r1 = last(b);
        band.lines = {r0, r1};
        // The points the triangles use, in the order they first use them
        // (a neighbour's corner on none of the band's sides is left out),
        // each numbered in the whole mesh: a point on the line shared with
        // the band before keeps the number it got there.
        band.points.clear();
        band.numbers.clear();
        band.shared.clear();
        nextSeam.Reset(1024);
        nextSeamNumbers.clear();
        for (const std::int32_t p : m.used) {
            const VKey& key = m.keys[static_cast<std::size_t>(p)];
            const bool low = key.q >= 0 && b > 0 && key.gy == r0;
            const bool high = key.q >= 0 && b + 1 < bands && key.gy == r1;
            std::int32_t number = -1;
            if (low)
                if (const std::int32_t at = seam.Find(key); at >= 0) number = seamNumbers[static_cast<std::size_t>(at)];
            if (number < 0) number = numbered++;
            if (high && nextSeam.Insert(key).second) nextSeamNumbers.push_back(number);
            band.points.push_back(m.points[static_cast<std::size_t>(p)]);
            band.numbers.push_back(number);
            band.shared.push_back(low || high);
        }
        std::swap(seam, nextSeam);
        seamNumbers.swap(nextSeamNumbers);
        // The band's triangles and normals change places with the lists of
        // one handed over before, which the band's slot fills next.
        band.triangles.swap(m.triangles);
        band.normals.swap(m.normals);
        sink.Band(band);
    };
    tbb::parallel_pipeline(tokens, tbb::make_filter<void, InFlight*>(tbb::filter_mode::serial_in_order, list) &
                                       tbb::make_filter<InFlight*, InFlight*>(tbb::filter_mode::parallel, mesh) &
                                       tbb::make_filter<InFlight*, void>(tbb::filter_mode::serial_in_order, handOver));
}

cadcam::mwTMesh<float> ExportMesh(const GridDesc& g, const std::vector<TilePtr>& tiles, const mwvExportSettings& st,
                                  bool closed) {
    // The whole grid as one band: no face is split.
    struct Gather : VerifierUtil::StockExportBandSink {
        std::vector<cadcam::mwTPoint3d<float>> points, normals;
        std::vector<cadcam::mwTriangle<float>> triangles;
        void Band(const VerifierUtil::StockExportBand& band) override {
            normals.assign(band.axes.begin(), band.axes.end());
            for (std::size_t p = 0; p < band.points.size(); ++p)
                if (static_cast<std::size_t>(band.numbers[p]) == points.size()) points.push_back(band.points[p]);
            triangles.reserve(triangles.size() + band.triangles.size());
            for (std::size_t t = 0; t < band.triangles.size(); ++t) {
                cadcam::mwTriangle<float> m;
                for (std::size_t k = 0; k < 3; ++k)
                    m.points[k] = band.numbers[static_cast<std::size_t>(band.triangles[t][k])];
                const std::int32_t n = band.normals[t];
                m.normals = {n, n, n};
                m.facetNormal = band.axes[band.normals[t]];
                triangles.push_back(m);
            }
        }
    } gather;
    ExportBands(g, tiles, st, closed, 0, gather);
    return cadcam::mwTMesh<float>(std::move(gather.points), std::move(gather.normals), std::move(gather.triangles), 1);
}

}  // namespace kvv
