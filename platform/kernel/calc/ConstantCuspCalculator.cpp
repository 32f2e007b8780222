// Calculation method 1, constant-cusp finishing of triangle meshes: passes
// whose contact points lie at most the max stepover apart, so that a ball
// leaves an even scallop.
//
// The tool's tip follows the drop-cutter (DropCutter.h) over the machining
// meshes, the tool grown by the allowance. The area is the meshes' outline
// seen from above (with the silhouette containment moved out or in by the
// point of the tool it holds, BoundaryShift, and by the silhouette's stock
// remain), within the 2D containment and within the contact boundaries' outline
// less the tool's radius; a tool location counts only where
// the tool touches the meshes, between the end and the start height (heights
// type 1) and, with a slope range, where the slope at the contact is inside
// (area type 0) or outside (type 1) the range of slope angles.
//
// Pattern 1, raster: lines at the parallel machining angle spaced at most the
// stepover apart. Where the contact points of two neighbouring lines lie
// farther apart than the stepover in space (steep ground), a line is added
// halfway between them along that stretch, and so on down to a sixteenth of
// the spacing. The first line is the one nearest the start corner (0 at the
// lowest x and y of the area, 1 the highest x and lowest y, 2 the highest x
// and y, 3 the lowest x and highest y); lines run one way, zig-zag, or each
// upwards (machining type 3) or downwards (4).
// Pattern 4, offsets: the distance from the area's boundary over the surface,
// summed from steps in space between neighbouring tool locations of a grid,
// is cut along its iso-lines at multiples of the stepover, outside first or
// inside first (cut order 1); machining type 2 joins them into one spiral
// where each level is a single loop.
// Pattern 6: the raster of pattern 1 where the slope is in (type 0) or
// outside (type 1) the range.
//
// Reverse cuts run every pass the other way; layers repeat the passes a depth
// step apart above the surface, from the top down; with arc fitting the runs
// of a pass that lie on a circle become arcs (ArcFitting.h).
//
// Between passes (and across gaps of one pass) the link's move handling
// decides the way: the link to another layer is a gap along the cut, to the
// next raster line or offset level a link between slices, across a gap of a
// pass or to another area of its slice a link between passes; each its small
// move up to its gap size, else its large one. The tool follows the surface
// only where that move's action says so; otherwise it leaves the pass by the
// move's lead-out, goes straight, across in the work plane, over the part at
// the rapid gap or by the clearance plane, and comes onto the next pass by its
// lead-in.

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <queue>
#include <unordered_map>

#include "calc/ArcFitting.h"
#include "calc/CalcRegistry.h"
#include "calc/DropCutter.h"
#include "calc/Geom.h"
#include "calc/LeadPaths.h"
#include "calc/MeshIndex.h"
#include "calc/MeshOutline.h"
#include "calc/Motion2D.h"
#include "calc/Poly2D.h"
#include "calc/Refusal.h"

namespace kvmw::calc {
namespace {

using poly::Area;
using poly::P2;
using poly::Polyline;

constexpr int kConstantCuspMethod = 1;
constexpr int kRaster = 1, kOffsets = 4, kSlopeBand = 6;
// Added lines of the raster: down to 1/kSplit of the spacing of the lines.
constexpr int kSplit = 16;
const wchar_t* const kConstantCuspJob = L"Constant-cusp finishing";



struct CuspJob {
    const mwGeoLib* geo = nullptr;
    const mw5axParams* mp = nullptr;
    const mwTriangleMeshBasedTpCalcParams* tm = nullptr;
    int pattern = 0;
    CutterShape tool;
    double allowance = 0, axialExtra = 0;
    double tolerance = 0.01;
    double stepover = 1;
    MeshIndex part;
    // The part and the check surfaces of collision operation 0: where the
    // part is checked the tool comes down on both, so that it never gouges
    // the faces beside those it finishes.
    MeshIndex guarded;
    std::unique_ptr<DropCutter> cutter;
    Area area;
    bool heights = false;
    double startHeight = 0, endHeight = 0;
    bool band = false, bandInside = true;
    double bandFrom = 0, bandTo = 90;
    // The gap sizes of the gaps along the cut, the link between slices and
    // the link between passes: a link no longer is the small one.
    double gapAlong = 0, gapSlices = 0, gapBetween = 0;
    double step = 1;  // samples along a pass
    // The fixtures, met by the tool grown by their allowance (the safe gap):
    // a place where they stand above the tool's tip, the tool cannot reach.
    std::optional<HeightField> fixtures;

    bool Usable(const Drop& d) const {
        if (!d.hit) return false;
        const double z = d.location.z() + axialExtra;
        if (fixtures && fixtures->TopAt(d.location.x(), d.location.y()) > z + tolerance) return false;
        if (heights && (z < endHeight - tolerance || z > startHeight + tolerance)) return false;
        if (band) {
            const double s = d.SlopeDeg();
            const bool inside = s >= bandFrom - 1e-9 && s <= bandTo + 1e-9;
            if (inside != bandInside) return false;
        }
        return true;
    }
    Point Location(const Drop& d) const { return d.location + Point(0, 0, axialExtra); }
};

// How far beyond the part's silhouette the tool's centre may go, by which
// point of the tool the boundary holds: its centre (2), its contact point
// (4: anywhere the tool touches the part), the edge of its bottom (1: the flat
// bottom still over the part), its bottom face (3: the flat bottom within the
// silhouette) or its top edge (0: the whole tool within it).
double BoundaryShift(const CutterShape& tool, int creationType) {
    const double flat = std::max(0.0, tool.radius - tool.corner);
    switch (creationType) {
    case 0: return -tool.radius;
    case 1: return flat;
    case 3: return -flat;
    case 4: return tool.radius;
    default: return 0.0;
    }
}

// The outline of the meshes seen from above.
Area Silhouette(const MeshIndex& mesh) {
    std::vector<Polyline> polygons;
    polygons.reserve(mesh.Size());
    for (const auto& t : mesh.Triangles()) {
        const double area2 = (t.b.x() - t.a.x()) * (t.c.y() - t.a.y()) - (t.b.y() - t.a.y()) * (t.c.x() - t.a.x());
        if (std::abs(area2) < 1e-10) continue;
        polygons.push_back({Xy(t.a), Xy(t.b), Xy(t.c)});
    }
    return poly::UnionOfPolygons(polygons);
}

CuspJob PrepareCuspJob(const mwGeoLib& geo) {
    CuspJob j;
    j.geo = &geo;
    j.mp = &geo.GetMachParam();
    const mw5axParams& mp = *j.mp;
    j.tm = &mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    const auto& tm = *j.tm;
    j.pattern = tm.GetPattern();
    j.tool = CutterShapeOf(geo.GetToolInfo().get(), kConstantCuspJob);
    const double cut = mp.GetCutTolerance();
    j.tolerance = cut > 0 && std::isfinite(cut) ? std::clamp(cut, 1e-4, 1.0) : 0.01;
    j.stepover = mp.GetMaxStepoverDistance();
    if (!(j.stepover > 0) || !std::isfinite(j.stepover))
        RefuseJob(kConstantCuspJob, L": the max stepover is {0} mm; give a stepover above 0 mm", {j.stepover});
    if (mp.GetStockRemainType() == 1) {
        // The tool is grown by the radial allowance; floors get the axial one.
        j.allowance = mp.GetRadialOffset();
        j.axialExtra = mp.GetAxialOffset() - mp.GetRadialOffset();
    } else {
        j.allowance = mp.GetStockRemain();
    }
    if (!std::isfinite(j.allowance) || !std::isfinite(j.axialExtra))
        RefuseJob(kConstantCuspJob, L": the allowance is not a finite number; give the part's allowance");
    if (j.allowance <= -j.tool.radius)
        RefuseJob(kConstantCuspJob, L": the allowance {0} mm takes away the whole tool; give an allowance above {1} mm",
               {j.allowance, -j.tool.radius});

    j.part.Add(geo.GetMachiningSurfaces());
    for (const auto& extra : geo.GetAdditionalMachiningSurfaces()) j.part.Add(extra);
    if (j.part.Empty()) RefuseJob(kConstantCuspJob, L": there are no part meshes to finish; pick the part or its faces");
    j.part.Build();
    if (const auto& ops = mp.GetCollisionControlOperations();
        !ops.empty() && ops[0].GetInUseFlg() && !geo.GetCheckSurfArray1().GetMeshes().empty()) {
        j.guarded.Add(geo.GetMachiningSurfaces());
        for (const auto& extra : geo.GetAdditionalMachiningSurfaces()) j.guarded.Add(extra);
        j.guarded.Add(geo.GetCheckSurfArray1());
        j.guarded.Build();
        j.cutter = std::make_unique<DropCutter>(j.guarded, j.tool, j.allowance);
    } else {
        j.cutter = std::make_unique<DropCutter>(j.part, j.tool, j.allowance);
    }

    const double arcTolerance = j.tolerance / 4;
    Area area = Silhouette(j.part);
    const double remain = tm.GetSilhouetteContainmentFlg() ? tm.GetSilhouetteStockRemain() : 0.0;
    if (!std::isfinite(remain)) RefuseJob(kConstantCuspJob, L": the silhouette's offset is not a finite number; give the boundary offset");
    const double grow = remain + (tm.GetSilhouetteContainmentFlg() ? BoundaryShift(j.tool, tm.GetSilhouetteContainmentCreationType()) : 0.0);
    if (std::abs(grow) > 1e-9) area = poly::Offset(area, grow, arcTolerance);
    // Boundaries the tool touches with its diameter bound the area as well.
    if (mp.Get2dContainmentFlg() && tm.GetSharedMiscParams().GetContainmentBoundaryMode() == 1 &&
        !geo.GetContactBoundarySurfaces().GetMeshes().empty())
        area = poly::Intersection(area, ContactBoundaryArea(geo.GetContactBoundarySurfaces(), j.tool.radius, arcTolerance));
    if (mp.Get2dContainmentFlg() && !geo.Get2dContainmentCurves().IsEmpty()) {
        std::vector<Polyline> loops;
        for (const auto& c : poly::ContoursOf(geo.Get2dContainmentCurves(), j.tolerance))
            if (c.closed) loops.push_back(c.points);
        Area limit = poly::Nest(loops);
        const auto& misc = tm.GetSharedMiscParams();
        const double value = misc.GetOffset2dContainmentValue();
        // 0: the centre may reach the border; 1: the tool stays inside it; 2: it may pass it.
        if (misc.GetOffset2dContainmentMethod() == 1) limit = poly::Offset(limit, -(j.tool.radius + value), arcTolerance);
        if (misc.GetOffset2dContainmentMethod() == 2) limit = poly::Offset(limit, j.tool.radius + value, arcTolerance);
        area = misc.GetInvertContainmentAreaFlg() ? poly::Difference(area, limit) : poly::Intersection(area, limit);
    }
    j.area = std::move(area);

    const auto& h = tm.GetMachiningAreaHeightsParams();
    j.heights = h.GetHeightsType() == 1;
    j.startHeight = h.GetStartHeight(), j.endHeight = h.GetEndHeight();
    if (j.heights && !(std::isfinite(j.startHeight) && std::isfinite(j.endHeight)))
        RefuseJob(kConstantCuspJob, L": the start or end height is not a finite number; give both heights");
    if (j.heights && j.endHeight > j.startHeight + 1e-9)
        RefuseJob(kConstantCuspJob, L": the end height {0} mm lies above the start height {1} mm; give an end height at or below the start",
               {j.endHeight, j.startHeight});

    const auto& slopes = tm.GetShallowAndSteepAreaParams();
    j.band = j.pattern == kSlopeBand || slopes.GetShallowAndSteepAreaFlg();
    j.bandInside = slopes.GetMachiningAreaType() != 1;
    j.bandFrom = std::min(slopes.GetSlopeAngleFrom(), slopes.GetSlopeAngleTo());
    j.bandTo = std::max(slopes.GetSlopeAngleFrom(), slopes.GetSlopeAngleTo());
    if (j.band && !(std::isfinite(j.bandFrom) && std::isfinite(j.bandTo)))
        RefuseJob(kConstantCuspJob, L": the slope angles are not finite numbers; give the limit angles");

    const auto& link = mp.GetLinkParams();
    j.gapAlong = link.GetGapsAlongCut().GetGapSize().GetAbsValue(2 * j.tool.radius);
    j.gapSlices = link.GetLinkBetweenSlices().GetGapSize().GetAbsValue(2 * j.tool.radius);
    j.gapBetween = link.GetLinkBetweenPasses().GetGapSize().GetAbsValue(2 * j.tool.radius);
    if (!std::isfinite(j.gapAlong) || !std::isfinite(j.gapSlices) || !std::isfinite(j.gapBetween))
        RefuseJob(kConstantCuspJob, L": the gap size is not a finite number; give the links' gap size");
    j.step = std::clamp(std::min(j.stepover, j.tool.radius) / 2, 4 * j.tolerance, 5.0);

    std::vector<const mwMeshArray*> fixtures;
    for (const auto& fixture : geo.GetFixtureSurfaces())
        if (!fixture.GetMeshes().empty()) fixtures.push_back(&fixture);
    if (!fixtures.empty()) {
        double remain = 0;
        for (const auto& r : mp.GetFixtureStockRemainParams())
            remain = std::max(remain, std::isfinite(r.GetStockRemain()) ? r.GetStockRemain() : 0.0);
        j.fixtures.emplace(fixtures, j.tool.radius + remain);
    }
    return j;
}

// A pass: tool locations cut in order; `joined` when it continues the pass
// before it across a gap. `slice`: the raster line or the offset level it
// lies on; passes of one slice not joined lie in areas of their own.
struct Pass {
    std::vector<Point> points;
    bool joined = false;
    int layer = 0;  // the layer above the surface it is cut on (0 on the surface)
    int slice = 0;
};

// The usable stretches of tool locations along a polyline, refined.
std::vector<Pass> UsableRuns(const CuspJob& j, const Polyline& line, bool closed) {
    const std::vector<Drop> drops = j.cutter->Along(line, closed, j.step, j.tolerance);
    std::vector<Pass> runs;
    bool open = false;
    for (const Drop& d : drops) {
        if (!j.Usable(d)) {
            open = false;
            continue;
        }
        if (!open) runs.push_back({{}, !runs.empty()});
        open = true;
        runs.back().points.push_back(j.Location(d));
    }
    // A closed loop broken somewhere starts after the break.
    if (closed && runs.size() >= 2 && j.Usable(drops.front()) && j.Usable(drops.back())) {
        auto first = std::move(runs.front().points);
        runs.erase(runs.begin());
        runs.back().points.insert(runs.back().points.end(), first.begin() + 1, first.end());
        runs.front().joined = false;
    }
    std::erase_if(runs, [](const Pass& p) { return p.points.size() < 2; });
    if (!runs.empty()) runs.front().joined = false;
    return runs;
}

// ------------------------------------------------------------------ raster

std::vector<Pass> RasterPasses(const CuspJob& j, CalcContext& ctx) {
    std::vector<Pass> passes;
    if (j.area.Empty()) return passes;
    const double a = j.mp->GetParallelMachAngleInYX() * std::numbers::pi / 180;
    if (!std::isfinite(a)) RefuseJob(kConstantCuspJob, L": the machining angle is not a finite number; give the angle");
    const P2 u{std::cos(a), std::sin(a)}, v = poly::Left(u);
    double u0 = kInf, u1 = -kInf, v0 = kInf, v1 = -kInf;
    double x0 = kInf, x1 = -kInf, y0 = kInf, y1 = -kInf;
    for (const auto& s : j.area.shapes)
        for (P2 p : s.outer) {
            u0 = std::min(u0, poly::Dot(p, u)), u1 = std::max(u1, poly::Dot(p, u));
            v0 = std::min(v0, poly::Dot(p, v)), v1 = std::max(v1, poly::Dot(p, v));
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    const double s = j.stepover;
    const int base = std::max(1, static_cast<int>(std::ceil((v1 - v0) / s - 1e-9)));
    const int rows = base * kSplit;
    const double fine = (v1 - v0) / rows;
    const double edge = std::min(1e-4, fine / 4);
    const auto rowV = [&](int r) { return std::clamp(v0 + r * fine, v0 + edge, v1 - edge); };
    double du = j.step;
    du = std::max(du, (u1 - u0) / 20000);
    const int nu = std::max(1, static_cast<int>(std::ceil((u1 - u0) / du)));
    du = (u1 - u0) / nu;
    const auto at = [&](int r, int i) { return u * (u0 + i * du) + v * rowV(r); };

    // Per row: the lattice places inside the area, their drops and what is cut.
    struct Row {
        std::vector<char> inside, cut;
        std::vector<Drop> drops;
        bool made = false;
    };
    std::vector<Row> grid(rows + 1);
    const auto make = [&](int r) {
        Row& row = grid[r];
        if (row.made) return;
        row.made = true;
        row.inside.assign(nu + 1, 0), row.cut.assign(nu + 1, 0), row.drops.resize(nu + 1);
        const auto pieces = poly::ClipInside({{at(r, 0) - u, at(r, nu) + u}}, j.area);
        for (const auto& piece : pieces) {
            double a0 = poly::Dot(piece.front(), u), a1 = poly::Dot(piece.back(), u);
            if (a0 > a1) std::swap(a0, a1);
            const int i0 = std::max(0, static_cast<int>(std::ceil((a0 - u0) / du - 1e-9)));
            const int i1 = std::min(nu, static_cast<int>(std::floor((a1 - u0) / du + 1e-9)));
            for (int i = i0; i <= i1; ++i) row.inside[i] = 1;
        }
    };
    const auto drop = [&](int r, const std::vector<int>& which) {
        Row& row = grid[r];
        std::vector<P2> pts;
        std::vector<int> idx;
        for (int i : which)
            if (row.inside[i]) pts.push_back(at(r, i)), idx.push_back(i);
        const auto drops = j.cutter->At(pts);
        for (std::size_t k = 0; k < idx.size(); ++k) {
            row.drops[idx[k]] = drops[k];
            row.cut[idx[k]] = j.Usable(drops[k]) ? 1 : 0;
        }
    };
    std::vector<int> all(nu + 1);
    for (int i = 0; i <= nu; ++i) all[i] = i;
    for (int b = 0; b <= base; ++b) {
        make(b * kSplit);
        drop(b * kSplit, all);
        ctx.Progress(5 + 40 * b / (base + 1), 1);
    }
    // Lines halfway between two lines whose contacts lie too far apart.
    const auto split = [&](auto&& self, int ra, int rb, const std::vector<int>& where) -> void {
        if (rb - ra < 2 || where.empty()) return;
        std::vector<char> need(nu + 1, 0);
        bool any = false;
        for (int i : where) {
            if (!grid[ra].cut[i] || !grid[rb].cut[i]) continue;
            if ((grid[ra].drops[i].contact - grid[rb].drops[i].contact).Length() > s * (1 + 1e-9)) {
                for (int k = std::max(0, i - 1); k <= std::min(nu, i + 1); ++k) need[k] = 1;
                any = true;
            }
        }
        if (!any) return;
        const int m = (ra + rb) / 2;
        make(m);
        std::vector<int> todo;
        for (int i = 0; i <= nu; ++i)
            if (need[i] && !grid[m].cut[i]) todo.push_back(i);
        drop(m, todo);
        std::vector<int> cutHere;
        for (int i = 0; i <= nu; ++i)
            if (need[i] && grid[m].cut[i]) cutHere.push_back(i);
        self(self, ra, m, cutHere);
        self(self, m, rb, cutHere);
    };
    for (int b = 0; b < base; ++b) split(split, b * kSplit, (b + 1) * kSplit, all);
    ctx.Progress(50, 1);

    // Start corner and directions.
    const int corner = j.tm->GetParallelCutsStartCorner();
    const P2 c{corner == 1 || corner == 2 ? x1 : x0, corner >= 2 ? y1 : y0};
    const bool fromLowV = std::abs(poly::Dot(c, v) - v0) <= std::abs(poly::Dot(c, v) - v1);
    bool forward = std::abs(poly::Dot(c, u) - u0) <= std::abs(poly::Dot(c, u) - u1);
    const int type = j.mp->GetCurMachType();
    for (int k = 0; k <= rows; ++k) {
        const int r = fromLowV ? k : rows - k;
        const Row& row = grid[r];
        if (!row.made) continue;
        // Stretches of the row that are cut, each resampled and refined.
        std::vector<Pass> line;
        for (int i = 0; i <= nu;) {
            if (!row.cut[i]) {
                ++i;
                continue;
            }
            int e = i;
            while (e < nu && row.cut[e + 1]) ++e;
            if (e > i) {
                auto runs = UsableRuns(j, {at(r, i), at(r, e)}, false);
                for (auto& run : runs) line.push_back(std::move(run));
            }
            i = e + 1;
        }
        if (line.empty()) continue;
        if (!forward) {
            std::reverse(line.begin(), line.end());
            for (auto& p : line) std::reverse(p.points.begin(), p.points.end());
        }
        for (std::size_t q = 0; q < line.size(); ++q) {
            line[q].joined = q > 0;
            line[q].slice = k;
            // Upwards (3) or downwards (4): each stretch on its own.
            const double rise = line[q].points.back().z() - line[q].points.front().z();
            if ((type == 3 && rise < 0) || (type == 4 && rise > 0))
                std::reverse(line[q].points.begin(), line[q].points.end());
            passes.push_back(std::move(line[q]));
        }
        if (type == 1) forward = !forward;
    }
    return passes;
}

// ------------------------------------------------------------------ offsets

// Iso-lines of a field on a grid (marching squares), as closed loops that run
// with the higher values on their left.
std::vector<Polyline> IsoLoops(const std::vector<double>& f, int nx, int ny, P2 origin, double h, double level) {
    const auto id = [nx](int i, int k) { return k * nx + i; };
    // A crossing on the edge from node p to node q (q = p + 1 along x, or + nx along y).
    const auto edgeKey = [](int p, int q) { return (static_cast<long long>(std::min(p, q)) << 1) | (std::abs(q - p) == 1 ? 0 : 1); };
    const auto cross = [&](int p, int q) {
        const double a = f[p], b = f[q];
        const double t = std::clamp((level - a) / (b - a), 0.0, 1.0);
        const P2 pa{origin.x + (p % nx) * h, origin.y + (p / nx) * h};
        const P2 pb{origin.x + (q % nx) * h, origin.y + (q / nx) * h};
        return pa + (pb - pa) * t;
    };
    std::unordered_map<long long, std::pair<long long, P2>> next;  // from edge -> to edge and its point
    std::unordered_map<long long, P2> pointOf;
    for (int k = 0; k + 1 < ny; ++k)
        for (int i = 0; i + 1 < nx; ++i) {
            // Corners counter-clockwise: 0 (i,k), 1 (i+1,k), 2 (i+1,k+1), 3 (i,k+1).
            const int n[4] = {id(i, k), id(i + 1, k), id(i + 1, k + 1), id(i, k + 1)};
            bool above[4];
            int mask = 0;
            for (int c = 0; c < 4; ++c) above[c] = f[n[c]] > level, mask |= above[c] << c;
            if (mask == 0 || mask == 15) continue;
            // Walking the cell's sides counter-clockwise, a segment leaves where
            // the values go from above to below and enters where they rise; it
            // runs from a rising side to a falling side with the high corner on its left.
            std::vector<int> rising, falling;  // side c from corner c to c+1
            for (int c = 0; c < 4; ++c) {
                const int d = (c + 1) % 4;
                if (!above[c] && above[d]) rising.push_back(c);
                if (above[c] && !above[d]) falling.push_back(c);
            }
            std::vector<std::pair<int, int>> segs;  // (from side, to side)
            if (rising.size() == 1) {
                segs.push_back({falling[0], rising[0]});
            } else {
                // Saddle: the centre decides which corners are joined.
                const double centre = (f[n[0]] + f[n[1]] + f[n[2]] + f[n[3]]) / 4;
                const bool high = centre > level;
                for (int fs : falling) {
                    // The high corner before side fs is fs; walk on: with a high centre the
                    // segment turns to the rising side right after (keeping both highs joined).
                    int best = -1;
                    for (int rs : rising) {
                        const int after = (rs - fs + 4) % 4;
                        if ((high && after == 1) || (!high && after == 3)) best = rs;
                    }
                    if (best < 0) best = rising[0];
                    segs.push_back({fs, best});
                }
            }
            for (auto [from, to] : segs) {
                const auto key = [&](int side) { return edgeKey(n[side], n[(side + 1) % 4]); };
                const long long a = key(from), b = key(to);
                if (!pointOf.count(a)) pointOf[a] = cross(n[from], n[(from + 1) % 4]);
                if (!pointOf.count(b)) pointOf[b] = cross(n[to], n[(to + 1) % 4]);
                next[a] = {b, pointOf[b]};
            }
        }
    std::vector<Polyline> loops;
    while (!next.empty()) {
        const long long start = next.begin()->first;
        Polyline loop{pointOf[start]};
        long long at = start;
        for (;;) {
            const auto it = next.find(at);
            if (it == next.end()) break;
            const long long to = it->second.first;
            next.erase(it);
            if (to == start) break;
            loop.push_back(pointOf[to]);
            at = to;
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

struct Field {
    std::vector<double> value;
    int nx = 0, ny = 0;
    P2 origin;
    double h = 1;
    double top = 0;
};

// Distances over the surface from the area's boundary, on a grid of tool locations.
Field SurfaceDistance(const CuspJob& j, CalcContext& ctx) {
    Field f;
    double x0 = kInf, x1 = -kInf, y0 = kInf, y1 = -kInf;
    for (const auto& s : j.area.shapes)
        for (P2 p : s.outer) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    double h = std::clamp(j.stepover / 6, j.tolerance, j.tool.radius / 2);
    h = std::max(h, std::sqrt((x1 - x0) * (y1 - y0) / 400000.0));
    f.h = h;
    f.origin = {x0 - 2 * h, y0 - 2 * h};
    f.nx = static_cast<int>(std::ceil((x1 - x0) / h)) + 5;
    f.ny = static_cast<int>(std::ceil((y1 - y0) / h)) + 5;
    const int nx = f.nx, ny = f.ny;
    std::vector<char> inside(static_cast<std::size_t>(nx) * ny, 0);
    tbb::parallel_for(0, ny, [&](int k) {
        const double y = f.origin.y + k * h;
        for (const auto& piece : poly::ClipInside({{{f.origin.x - 1, y}, {f.origin.x + nx * h + 1, y}}}, j.area)) {
            double a0 = std::min(piece.front().x, piece.back().x), a1 = std::max(piece.front().x, piece.back().x);
            const int i0 = std::max(0, static_cast<int>(std::ceil((a0 - f.origin.x) / h - 1e-9)));
            const int i1 = std::min(nx - 1, static_cast<int>(std::floor((a1 - f.origin.x) / h + 1e-9)));
            for (int i = i0; i <= i1; ++i) inside[static_cast<std::size_t>(k) * nx + i] = 1;
        }
    });
    std::vector<P2> pts;
    std::vector<int> idx;
    for (int n = 0; n < nx * ny; ++n)
        if (inside[n]) pts.push_back({f.origin.x + (n % nx) * h, f.origin.y + (n / nx) * h}), idx.push_back(n);
    const auto drops = j.cutter->At(pts);
    ctx.Progress(40, 1);
    std::vector<Point> loc(static_cast<std::size_t>(nx) * ny), contact(loc.size());
    std::vector<char> usable(static_cast<std::size_t>(nx) * ny, 0);
    for (std::size_t k = 0; k < idx.size(); ++k)
        if (j.Usable(drops[k])) usable[idx[k]] = 1, loc[idx[k]] = j.Location(drops[k]), contact[idx[k]] = drops[k].contact;
    // A step counts what the contact points move, which on hollow ground is
    // more than the tool moves; where the contact jumps (into a corner the
    // tool cannot reach) at most a few times the tool's own step.
    const auto stepLength = [&](int a, int b) {
        const double moved = (loc[a] - loc[b]).Length();
        return std::max(moved, std::min((contact[a] - contact[b]).Length(), 4 * moved));
    };
    // Dijkstra from the usable places next to unusable ones, over eight neighbours.
    f.value.assign(static_cast<std::size_t>(nx) * ny, kInf);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    const int di[8] = {1, -1, 0, 0, 1, 1, -1, -1}, dk[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    for (int n = 0; n < nx * ny; ++n) {
        if (!usable[n]) continue;
        const int i = n % nx, k = n / nx;
        bool edge = false;
        for (int d = 0; d < 8 && !edge; ++d) {
            const int a = i + di[d], b = k + dk[d];
            edge = a < 0 || b < 0 || a >= nx || b >= ny || !usable[b * nx + a];
        }
        if (edge) f.value[n] = 0, queue.push({0, n});
    }
    while (!queue.empty()) {
        const auto [d, n] = queue.top();
        queue.pop();
        if (d > f.value[n]) continue;
        const int i = n % nx, k = n / nx;
        for (int e = 0; e < 8; ++e) {
            const int a = i + di[e], b = k + dk[e];
            if (a < 0 || b < 0 || a >= nx || b >= ny) continue;
            const int m = b * nx + a;
            if (!usable[m]) continue;
            const double nd = d + stepLength(m, n);
            if (nd < f.value[m]) f.value[m] = nd, queue.push({nd, m});
        }
    }
    f.top = 0;
    for (int n = 0; n < nx * ny; ++n) {
        if (!usable[n]) f.value[n] = -h;
        else f.top = std::max(f.top, f.value[n]);
    }
    return f;
}

// A loop starting at its point nearest to p.
Polyline StartNear(const Polyline& loop, P2 p) { return poly::StartLoopAt(loop, poly::NearestOnLoop(loop, p)); }

std::vector<Pass> OffsetPasses(const CuspJob& j, CalcContext& ctx) {
    std::vector<Pass> passes;
    if (j.area.Empty()) return passes;
    const Field f = SurfaceDistance(j, ctx);
    // The iso-lines cut the corners of the field by up to a fraction of a grid
    // step; the levels lie closer by that much. A spiral's laps move over to
    // the next level unevenly around corners: closer still.
    const bool spiralWanted = j.mp->GetCurMachType() == 2;
    const double s = (spiralWanted ? 0.9 : 1.0) * (j.stepover - 0.75 * f.h);
    const double first = std::min(f.h * 1e-3, s / 100);
    std::vector<std::vector<Polyline>> levels;
    // Levels a stepover apart, and one more half a stepover below the top so
    // that no ridge of more than a stepover stays between the innermost loop's sides.
    std::vector<double> heights;
    for (int k = 0; first + k * s < f.top; ++k) heights.push_back(first + k * s);
    if (!heights.empty() && f.top - heights.back() > s / 2) heights.push_back(std::max(heights.back() + s / 4, f.top - s / 2));
    for (double level : heights) {
        auto loops = IsoLoops(f.value, f.nx, f.ny, f.origin, f.h, level);
        for (auto& l : loops) l = poly::Simplify(l, j.tolerance / 4, true);
        std::erase_if(loops, [](const Polyline& l) { return l.size() < 3; });
        if (!loops.empty()) levels.push_back(std::move(loops));
    }
    if (f.top <= first) {
        // A strip narrower than a step: its middle once.
        auto loops = IsoLoops(f.value, f.nx, f.ny, f.origin, f.h, f.top / 2);
        if (!loops.empty()) levels.push_back(std::move(loops));
    }
    ctx.Progress(60, 1);
    const bool insideFirst = j.mp->GetCurCutOrder() == 1;
    if (insideFirst) std::reverse(levels.begin(), levels.end());
    // Loops run with the higher distances (the inside) on their left; climb
    // cutting reverses them. Zig-zag offsets turn every other level the other
    // way round: climb and conventional in turn.
    bool climb = j.mp->GetMachDirForOneWay() != 3;
    const bool zigzag = j.mp->GetCurMachType() == 1;
    for (auto& level : levels) {
        for (auto& l : level)
            if (climb) std::reverse(l.begin(), l.end());
        if (zigzag) climb = !climb;
    }

    P2 at = levels.empty() || levels.front().empty() ? P2{} : levels.front().front().front();
    const bool spiral = spiralWanted && levels.size() >= 2 &&
                        std::all_of(levels.begin(), levels.end(), [](const auto& l) { return l.size() == 1; });
    if (spiral) {
        // One lap per level, moving over to the next level along the lap.
        Polyline path;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const Polyline lap = StartNear(levels[k].front(), at);
            if (k + 1 == levels.size()) {
                path.insert(path.end(), lap.begin(), lap.end());
                path.push_back(lap.front());
                break;
            }
            const Polyline& nextLoop = levels[k + 1].front();
            const double total = poly::Length(lap, true);
            double run = 0;
            for (std::size_t i = 0; i <= lap.size(); ++i) {
                const P2 p = lap[i % lap.size()];
                if (i > 0) run += poly::Dist(lap[i - 1], p);
                const P2 q = poly::NearestOnLoop(nextLoop, p).point;
                path.push_back(p + (q - p) * (total > 0 ? run / total : 1.0));
            }
            at = path.back();
        }
        auto runs = UsableRuns(j, path, false);
        for (auto& r : runs) passes.push_back(std::move(r));
        return passes;
    }
    for (std::size_t k = 0; k < levels.size(); ++k) {
        auto& level = levels[k];
        // The nearest loop of the level next.
        while (!level.empty()) {
            std::size_t best = 0;
            double bestDistance = kInf;
            for (std::size_t i = 0; i < level.size(); ++i) {
                const double d = poly::Dist(poly::NearestOnLoop(level[i], at).point, at);
                if (d < bestDistance) bestDistance = d, best = i;
            }
            const Polyline loop = StartNear(level[best], at);
            level.erase(level.begin() + static_cast<std::ptrdiff_t>(best));
            auto runs = UsableRuns(j, loop, true);
            for (auto& r : runs) {
                at = Xy(r.points.back());
                r.slice = static_cast<int>(k);
                passes.push_back(std::move(r));
            }
        }
    }
    return passes;
}

// ------------------------------------------------------------------ the path

// The feed of each cutting move: the up or down percentage of the feed where
// the move climbs or falls steeper than kSlopeFeedDeg, and, with the corner
// reduction on, less into a corner: the full feed up to a turn of
// kCornerFromDeg, the corner minimum from kCornerFullDeg on, whole percents
// between.
class CutFeeds {
public:
    CutFeeds(const mw5axParams& mp, double feed) : feed_(feed) {
        const auto percent = [](double v) { return v > 0 && std::isfinite(v) ? v / 100.0 : 1.0; };
        up_ = percent(mp.GetUpFeedRatePercentage());
        down_ = percent(mp.GetDownFeedRatePercentage());
        if (mp.GetCornerFeedRateReductionFlg()) corner_ = std::min(1.0, percent(mp.GetCornerMinFeedRatePercentage()));
    }
    // The move from `from` to `to`, after one along `before` (zero for none).
    double Of(const Point& before, const Point& from, const Point& to) const {
        const Point d = to - from;
        const double run = std::hypot(d.x(), d.y());
        const double slope = std::atan2(std::abs(d.z()), run) * 180.0 / std::numbers::pi;
        double factor = slope > kSlopeFeedDeg ? (d.z() > 0 ? up_ : down_) : 1.0;
        const double turnBefore = std::hypot(before.x(), before.y());
        if (corner_ < 1.0 && turnBefore > 1e-9 && run > 1e-9) {
            const double cosTurn = (before.x() * d.x() + before.y() * d.y()) / (turnBefore * run);
            const double turn = std::acos(std::clamp(cosTurn, -1.0, 1.0)) * 180.0 / std::numbers::pi;
            const double share = std::clamp((turn - kCornerFromDeg) / (kCornerFullDeg - kCornerFromDeg), 0.0, 1.0);
            factor *= std::round((1.0 - share * (1.0 - corner_)) * 100.0) / 100.0;
        }
        return feed_ * factor;
    }

private:
    static constexpr double kSlopeFeedDeg = 2.0;
    static constexpr double kCornerFromDeg = 30.0;
    static constexpr double kCornerFullDeg = 90.0;
    double feed_ = 1, up_ = 1, down_ = 1, corner_ = 1;
};

// A finishing link (see LinkAction) runs straight to the next pass (direct,
// spline), across in the work plane at the higher end (horizontal, step),
// along the surface, over the part at the rapid gap (the start and end
// point's), or up to the clearance plane (clearance area, clearance plane).

// Which link joins two passes: one to another layer runs along the cut's
// gaps; one to the next raster line or offset level between slices; one
// across a gap of a pass, or to another pass of its slice (another area),
// between passes, or along the cut's gaps for the slope band's raster cut
// once. Each the small move while no longer than its link's gap size.
struct CuspLink {
    LeadPlace place;
    bool small;
    int action;
};

CuspLink LinkBetween(const CuspJob& j, const Pass& from, const Pass& to, double gap) {
    const mwLinkParams& links = j.mp->GetLinkParams();
    const bool areasAlongCut = j.pattern == kSlopeBand && !j.tm->GetMultiPencilFlg();
    LeadPlace place = LeadPlace::BetweenPasses;
    if (from.layer != to.layer)
        place = LeadPlace::GapsAlongCut;
    else if (!to.joined && to.slice != from.slice)
        place = LeadPlace::BetweenSlices;
    else if (areasAlongCut)
        place = LeadPlace::GapsAlongCut;
    const mwInterlinkHandeler& link = place == LeadPlace::GapsAlongCut    ? links.GetGapsAlongCut()
                                      : place == LeadPlace::BetweenSlices ? links.GetLinkBetweenSlices()
                                                                          : links.GetLinkBetweenPasses();
    const double size = place == LeadPlace::GapsAlongCut    ? j.gapAlong
                        : place == LeadPlace::BetweenSlices ? j.gapSlices
                                                            : j.gapBetween;
    const bool small = gap <= size + 1e-9;
    return {place, small, (small ? link.GetSmallMoveHandling() : link.GetLargeMoveHandling()).GetAction()};
}

cadcam::mwToolPath Write(const CuspJob& j, const std::vector<Pass>& passes) {
    double top = -kInf;
    for (const auto& p : passes)
        for (const Point& q : p.points) top = std::max(top, q.z());
    if (!std::isfinite(top)) return {};
    const Motion2DSettings m = MillingMotionSettings(*j.geo, j.tool.radius, j.tolerance, top, kConstantCuspJob);
    PathBuilder b;
    const CutFeeds feeds(*j.mp, m.feed);
    bool started = false;
    const auto approach = [&](const Point& p) {
        double safe = m.SafeAt(p.x(), p.y());
        const double feedFrom = std::min(safe, p.z() + m.approachDistance);
        if (started) {
            b.NewSection(Section::RAPID_LINK);
            b.Line(Point(p.x(), p.y(), safe), m.rapidFeed, true);
            b.NewContour();
            b.NewSection(Section::APPROACH);
        } else {
            // The first entry: from where the path starts, at the entry's height.
            safe = FirstEntryHeight(m, p.x(), p.y(), feedFrom);
            EnterFirst(b, m, Point(p.x(), p.y(), safe));
        }
        if ((b.Current() - Point(p.x(), p.y(), safe)).Length() > 1e-9) b.Line(Point(p.x(), p.y(), safe), m.rapidFeed, true);
        if (feedFrom < safe - 1e-9) b.Line(Point(p.x(), p.y(), feedFrom), m.rapidFeed, true);
        b.Line(p, m.plungeFeed, false);
        started = true;
    };
    const auto retract = [&]() {
        const Point cur = b.Current();
        b.NewSection(Section::RETRACT);
        const double safe = m.SafeAt(cur.x(), cur.y());
        const double up = std::min(safe, cur.z() + m.retractDistance);
        if (up > cur.z() + 1e-9) b.Line(Point(cur.x(), cur.y(), up), m.retractFeed, m.rapidRetract);
        if (safe > b.Current().z() + 1e-9) b.Line(Point(cur.x(), cur.y(), safe), m.rapidFeed, true);
    };
    // The tool's tip heights under the straight way from where the tool
    // stands to `to`, seen from above.
    const auto under = [&](const Point& to) { return j.cutter->Along({Xy(b.Current()), Xy(to)}, false, j.step, j.tolerance); };
    // A link over the part rises only by the rapid gap above the higher of
    // its ends, and higher where the part under its way asks, while that
    // stays below the clearance plane.
    const auto overAtRapidGap = [&](const Point& to) {
        if (!(m.linkGap > 0)) return false;
        const Point from = b.Current();
        double h = std::max(from.z(), to.z()) + m.linkGap;
        for (const Drop& d : under(to))
            if (d.hit) h = std::max(h, j.Location(d).z() + m.linkGap);
        if (h >= std::min(m.SafeAt(from.x(), from.y()), m.SafeAt(to.x(), to.y())) - 1e-9) return false;
        LinkAcrossAt(b, m, to, h, to.z());
        b.Line(to, m.plungeFeed, false);
        return true;
    };
    // Straight to `to` at the feed, where the tool keeps off the part all the way.
    const auto straight = [&](const Point& to) {
        const Point from = b.Current();
        const double run = std::hypot(to.x() - from.x(), to.y() - from.y());
        for (const Drop& d : under(to)) {
            if (!d.hit) continue;
            const double t = run > 1e-12 ? std::hypot(d.location.x() - from.x(), d.location.y() - from.y()) / run : 0.0;
            if (from.z() + (to.z() - from.z()) * std::clamp(t, 0.0, 1.0) < j.Location(d).z() - 1e-6) return false;
        }
        b.NewSection(Section::LINK);
        b.Line(to, m.feed, false);
        return true;
    };
    // Up to the higher end, and higher where the part under the way asks,
    // across in the work plane at the feed, and down onto `to`.
    const auto acrossInThePlane = [&](const Point& to) {
        const Point from = b.Current();
        double h = std::max(from.z(), to.z());
        for (const Drop& d : under(to))
            if (d.hit) h = std::max(h, j.Location(d).z() + j.tolerance);
        b.NewSection(Section::LINK);
        if (h > from.z() + 1e-9) b.Line(Point(from.x(), from.y(), h), m.feed, false);
        b.Line(Point(to.x(), to.y(), h), m.feed, false);
        if (h > to.z() + 1e-9) b.Line(to, m.plungeFeed, false);
    };
    // Down along the surface, if the tool touches it all the way.
    const auto alongTheSurface = [&](const Point& to) {
        const Point cur = b.Current();
        const auto drops = under(to);
        if (!std::all_of(drops.begin(), drops.end(), [](const Drop& d) { return d.hit; })) return false;
        b.NewSection(Section::LINK);
        for (std::size_t i = 1; i + 1 < drops.size(); ++i)
            b.Line(Point(drops[i].location.x(), drops[i].location.y(),
                         std::max(drops[i].location.z() + std::max(0.0, j.axialExtra), std::min(cur.z(), to.z()))),
                   m.feed, false);
        b.Line(to, m.feed, false);
        return true;
    };
    // The leads the links give a pass's ends where the tool leaves the
    // surface (the first entry, the last exit, every link but one along the
    // surface), on whichever side they keep off the part.
    const mwLinkParams& links = j.mp->GetLinkParams();
    const auto clear = [&](const Point& p) {
        const Drop d = j.cutter->At(p.x(), p.y());
        return !d.hit || p.z() >= j.Location(d).z() - j.tolerance;
    };
    const auto lead = [&](LeadPlace place, bool in, const Pass& pass, bool small) -> std::optional<std::vector<Element>> {
        const auto& pts = pass.points;
        if (pts.size() < 2) return std::nullopt;
        const mwLeadParams* params = LeadAt(links, place, in, small);
        if (!params) return std::nullopt;
        const Point at = in ? pts.front() : pts.back();
        const Point along = in ? pts[1] - pts[0] : pts.back() - pts[pts.size() - 2];
        for (int side : {1, -1})
            if (auto way = LeadPath(*params, LeadFrame{at, {along.x(), along.y()}, side, in, j.tool.radius, {}, {}}, clear))
                return way;
        return std::nullopt;
    };
    const auto follow = [&](const std::optional<std::vector<Element>>& way, int section, double feed) {
        if (!way) return;
        b.NewSection(section);
        for (const Element& e : *way) b.Follow(e, feed);
    };
    const Pass* previous = nullptr;
    for (const Pass& pass : passes) {
        const Point& first = pass.points.front();
        if (!started) {
            const auto in = lead(LeadPlace::FirstEntry, true, pass, true);
            approach(in ? in->front().start : first);
            follow(in, Section::LEAD_IN, m.leadInFeed);
        } else {
            const Point cur = b.Current();
            const CuspLink link = LinkBetween(j, *previous, pass, std::hypot(first.x() - cur.x(), first.y() - cur.y()));
            if (link.action != kLinkSurface || !alongTheSurface(first)) {
                follow(lead(link.place, false, *previous, link.small), Section::LEAD_OUT, m.leadOutFeed);
                const auto in = lead(link.place, true, pass, link.small);
                const Point entry = in ? in->front().start : first;
                switch (link.action) {
                    case kLinkDirect: case kLinkSpline:
                        if (!straight(entry)) acrossInThePlane(entry);
                        break;
                    case kLinkHorizontal: case kLinkStep:
                        acrossInThePlane(entry);
                        break;
                    case kLinkClearanceArea: case kLinkClearancePlane: case kLinkClearancePlaneUp:
                        retract();
                        approach(entry);
                        break;
                    default:
                        if (!overAtRapidGap(entry)) {
                            retract();
                            approach(entry);
                        }
                }
                follow(in, Section::LEAD_IN, m.leadInFeed);
            }
        }
        previous = &pass;
        b.NewSection(-1);
        for (std::size_t i = 1; i < pass.points.size(); ++i)
            b.Line(pass.points[i],
                   feeds.Of(i > 1 ? pass.points[i - 1] - pass.points[i - 2] : Point(0, 0, 0), pass.points[i - 1],
                            pass.points[i]),
                   false);
    }
    if (started) {
        follow(previous ? lead(LeadPlace::LastExit, false, *previous, true) : std::nullopt, Section::LEAD_OUT, m.leadOutFeed);
        RetractAndLeaveLast(b, m);
    }
    return b.Take();
}

// Reverse cuts: each pass the other way round; a closed pass keeps its start,
// so that the links to it stay as they were.
void ReverseCuts(std::vector<Pass>& passes) {
    for (Pass& pass : passes) {
        auto& pts = pass.points;
        if (pts.size() >= 3 && (pts.front() - pts.back()).Length() <= 1e-9)
            std::reverse(pts.begin() + 1, pts.end() - 1);
        else
            std::reverse(pts.begin(), pts.end());
    }
}

// Layers: the passes repeated above the surface a depth step apart, the
// highest first; layer by layer (sort type 1) or each pass down through its
// layers before the next (0).
std::vector<Pass> Layered(const mw5axParams& mp, std::vector<Pass> passes) {
    const auto& layers = mp.GetMultiCutsRoughParams();
    if (!layers.GetMultiCutsFlg() || layers.GetNumberOfRoughCuts() < 1) return passes;
    const double step = layers.GetRoughPassSpacing();
    if (!(step > 0) || !std::isfinite(step))
        RefuseJob(kConstantCuspJob, L": the depth step between layers is {0} mm; give a depth step above 0 mm", {step});
    const int extra = layers.GetNumberOfRoughCuts();
    const auto raised = [&](Pass p, int layer) {
        for (Point& q : p.points) q.z(q.z() + layer * step);
        p.layer = layer;
        return p;
    };
    std::vector<Pass> out;
    if (layers.GetSortType() == 1) {
        for (int layer = extra; layer >= 0; --layer)
            for (const Pass& p : passes) out.push_back(raised(p, layer));
    } else {
        for (const Pass& p : passes)
            for (int layer = extra; layer >= 0; --layer) {
                out.push_back(raised(p, layer));
                out.back().joined = false;
            }
    }
    return out;
}

cadcam::mwToolPath CalculateCusp(CalcContext& ctx) {
    const CuspJob j = PrepareCuspJob(ctx.Geo());
    ctx.Progress(5, 1);
    std::vector<Pass> passes = j.pattern == kOffsets ? OffsetPasses(j, ctx) : RasterPasses(j, ctx);
    if (j.mp->GetReverseCutsFlg()) ReverseCuts(passes);
    passes = Layered(*j.mp, std::move(passes));
    ctx.Progress(90, 1);
    cadcam::mwToolPath path = Write(j, passes);
    if (j.tm->GetArcFitFactorFlg()) {
        // Arcs keep within the arc fit tolerance of the passes, and within the
        // cut tolerance, which the passes' own chords keep to.
        // An arc through the locations of a curved stretch may pass below
        // them, into the surface: arcs keep above the drop-cutter's heights.
        const double fit = j.tm->GetArcFitFactor();
        const TipFloor floor = [&j](double x, double y) {
            const Drop d = j.cutter->At(x, y);
            return d.hit ? j.Location(d).z() : -kInf;
        };
        FitArcs(path, fit > 0 && std::isfinite(fit) ? std::min(fit, j.tolerance) : j.tolerance, floor,
                DropCutter::kChordRise);
    }
    return path;
}

// Method 1 serves the layered roughing and the constant-cusp finishing: the
// pattern tells them apart.
class TriangleMeshCalculator final : public ICalculator {
public:
    explicit TriangleMeshCalculator(std::unique_ptr<ICalculator> rough) : rough_(std::move(rough)) {}
    int Method() const override { return kConstantCuspMethod; }
    int Pattern(const mwGeoLib& geo) const override {
        return geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetPattern();
    }
    cadcam::mwToolPath Calculate(CalcContext& ctx) const override {
        const int pattern = Pattern(ctx.Geo());
        if (pattern == kRaster || pattern == kOffsets || pattern == kSlopeBand) return CalculateCusp(ctx);
        if (!rough_) ThrowPatternNotAvailable(kConstantCuspMethod, pattern);
        return rough_->Calculate(ctx);
    }

private:
    std::unique_ptr<ICalculator> rough_;
};

}  // namespace

void RegisterConstantCuspCalculator(CalcRegistry& registry) {
    registry.Register(std::make_unique<TriangleMeshCalculator>(registry.Take(kConstantCuspMethod)));
}

}  // namespace kvmw::calc
