// Calculation method 1 (triangle-mesh based): layered roughing of the material
// above triangle meshes.
//
// MeshRoughLevels run from the start height down to the end height, at most the depth
// step apart with the last at the end height (depth-step mode 0), or in the
// given number of equal steps down to the lowest height where the tool finds
// material to clear, at the end height or above it (mode 1); pattern 5 (flat lands) cuts only at the
// heights of the meshes' flat facets, pattern 12 (cycloid) one level at the
// curve height.
//
// At a level z the tool centre's area is the stock seen from above z (without a
// stock definition: the meshes' box grown by the tool radius), within the 2D
// containment (or the contact boundaries' outline less the tool's radius),
// less the part kept from the tool: the outline of the meshes
// above z less the axial allowance, grown by the tool's radius at that height
// plus the radial allowance. A flat mill is a cylinder of its radius; a
// ball-nosed or bull-nosed mill is narrower near its tip, so the mesh above
// each of four heights within its corner radius is grown by the radius the
// corner has at the top of that band (never less than it has). Fixtures are
// kept the tool radius plus their allowance away. The tool's paths never come
// nearer, so nothing of the part within its allowance is cut. Above its flutes
// the tool's shank, arbor and holder are kept, each by its radius and a
// clearance, off fixtures above their bottoms; off the part, and in the
// roughing pattern off the stock the levels above leave beside them, only
// where the part's collision operation (0) checks those parts of the tool.
//
// Clearing: rough type 2 clears adaptively (AdaptiveRoughing); type 0 cuts offsets of the
// centre's area by the max stepover, from the inside out (or the outside in
// with the reverse cutting order), each offset taken from the boundary, each
// ring closed on itself with the closed-offset flag, else left just short of
// its start; machining type 2 joins the rings into a spiral;
// type 1 cuts lines at the parallel machining angle, one way or zig-zag
// (machining type 1), then the boundary. With the final contour pass these
// clear the area less the spacing, and a pass round the area's outline (on
// past its start by the overlap length) follows each level, or all levels
// from the top down after the last. Machining area mode 1 cuts each region
// of the levels' areas down through its levels before the next. Pattern 3 (constant Z) cuts the
// boundary of each area once per level. The complex patterns add the heights
// of shallow ground (facets within the shallow angle limit of level) to the
// levels: there they clear the area by offsets (13) or lines (14) and cut its
// boundary; at the other levels, on steep ground, they cut the boundary only. Pattern 12 runs trochoidal loops of
// the trochoid radius across half the trochoid width, advancing by the max
// stepover, along offsets of the area spaced by the trochoid width; an area
// too narrow for the loops gets smaller ones that still stay inside it.
//
// The tool moves on to the next cut as the link's move handling says (see
// RoughLinkHandling): in the work plane at the feed, straight, along a
// tangent arc or a tangent spline, where that way cuts no wider than a
// stepover; else up by the rapid gap (over what stands beneath where the way
// leaves the level's area), or up to the clearance plane, across and down,
// ramping (helix or zig-zag) into the area.
// An empty area at every level gives an empty path. The areas of all levels
// are computed in parallel.

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "calc/AdaptiveRoughing.h"
#include "calc/CalcRegistry.h"
#include "calc/DropCutter.h"
#include "calc/Geom.h"
#include "calc/Levels.h"
#include "calc/MeshOutline.h"
#include "calc/Motion2D.h"
#include "calc/Poly2D.h"
#include "calc/Refusal.h"
#include "calc/SpiralPasses.h"
#include "kavri/kernel/mwToolBody.h"

namespace kvmw::calc {
namespace {

using poly::Area;
using poly::P2;
using poly::Polyline;

constexpr int kMeshRoughMethod = 1;
constexpr int kMeshRough = 0, kConstantZ = 3, kFlatlands = 5, kMeshCycloid = 12, kComplexOffsets = 13, kComplexLines = 14;
// Bands of a rounded tool's corner whose radius is taken at their top.
constexpr int kCornerBands = 4;
// How far above a face the tool's tip may stand and count as touching it.
constexpr double kTouch = 1e-4;
// How far the tool above its flutes (shank, arbor, holder) keeps off the part.
constexpr double kShankClearance = 0.05;



struct MeshRoughJob {
    const mwGeoLib* geo = nullptr;
    const mw5axParams* mp = nullptr;
    const mwTriangleMeshBasedTpCalcParams* tm = nullptr;
    int pattern = 0;
    double radius = 0, corner = 0;
    double tolerance = 0.01, arcTolerance = 0.0025;
    double radialRemain = 0, axialRemain = 0;
    double fixtureRemain = 0;
    double stepover = 0;
    // Above the flutes the tool does not cut: its shank, arbor and holder,
    // from the flutes' top up; kept off the part and the stock left only
    // where the part's collision check asks for it.
    std::vector<ToolBodyBand> body;
    bool bodyChecked = false;
    // How far up from the tip the flutes cut.
    double fluteLength = 0;
    bool climb = true;
    // With the adaptive feed on, the least share of the feed a cut wider than
    // the stepover slows to; 1 with it off.
    double minFeedShare = 1;
    TriangleSet part, fixtures, stock;
    Area containment;
    bool contained = false;
    Motion2DSettings motion;
};

MeshRoughJob PrepareMeshRough(const mwGeoLib& geo) {
    MeshRoughJob j;
    j.geo = &geo;
    j.mp = &geo.GetMachParam();
    j.tm = &j.mp->GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    j.pattern = j.tm->GetPattern();
    const mw5axParams& mp = *j.mp;
    const double diameter = geo.GetToolInfo() ? geo.GetToolInfo()->GetDiameter() : 0.0;
    if (!(diameter > 0) || !std::isfinite(diameter))
        Refuse(L"Layered roughing needs a milling tool with a diameter above 0 mm (the tool's diameter is {0} mm); "
               L"assign a milling tool",
               {diameter});
    j.radius = diameter / 2;
    j.body = NonCuttingBands(*geo.GetToolInfo());
    j.fluteLength = j.body.empty() ? std::numeric_limits<double>::infinity() : j.body.front().bottom;
    const double corner = geo.GetToolInfo()->GetCornerRadius();
    j.corner = std::isfinite(corner) ? std::clamp(corner, 0.0, j.radius) : 0.0;
    j.tolerance = std::clamp(Positive(mp.GetCutTolerance(), 0.01), 1e-4, 1.0);
    j.arcTolerance = j.tolerance / 4;
    if (mp.GetStockRemainType() == 1) {
        j.radialRemain = mp.GetRadialOffset(), j.axialRemain = mp.GetAxialOffset();
    } else {
        j.radialRemain = j.axialRemain = mp.GetStockRemain();
    }
    if (!std::isfinite(j.radialRemain) || !std::isfinite(j.axialRemain))
        Refuse(L"Layered roughing: the allowance is not a finite number; give the part's allowance");
    j.climb = mp.GetMachDirForOneWay() != 3;
    if (mp.GetAdaptiveFeedRateFlg())
        j.minFeedShare = std::clamp(Positive(mp.GetMinFeedRateAsFeedRatePercentage(), 100.0) / 100.0, 0.01, 1.0);

    j.part.Add(geo.GetMachiningSurfaces());
    for (const auto& extra : geo.GetAdditionalMachiningSurfaces()) j.part.Add(extra);
    if (j.part.Empty()) Refuse(L"Layered roughing: there are no part meshes to rough around; pick the part or its faces");
    // With the part checked (collision operation 0), the levels keep the
    // allowance off its other faces as off those they rough.
    if (const auto& ops = mp.GetCollisionControlOperations(); !ops.empty() && ops[0].GetInUseFlg()) {
        j.part.Add(geo.GetCheckSurfArray1());
        j.bodyChecked = ChecksToolBody(ops[0]);
    }
    for (const auto& fixture : geo.GetFixtureSurfaces()) j.fixtures.Add(fixture);
    j.fixtures.Add(geo.GetPartSupportSurfaces());
    for (const auto& remain : mp.GetFixtureStockRemainParams())
        j.fixtureRemain = std::max(j.fixtureRemain, std::isfinite(remain.GetStockRemain()) ? remain.GetStockRemain() : 0.0);
    j.stock.Add(geo.GetStockDefinition());
    j.part.Sort(), j.fixtures.Sort(), j.stock.Sort();

    if (mp.Get2dContainmentFlg() && !geo.Get2dContainmentCurves().IsEmpty()) {
        std::vector<Polyline> loops;
        for (const auto& c : poly::ContoursOf(geo.Get2dContainmentCurves(), j.tolerance))
            if (c.closed) loops.push_back(c.points);
        Area limit = poly::Nest(loops);
        const auto& misc = j.tm->GetSharedMiscParams();
        const double value = misc.GetOffset2dContainmentValue();
        // 0: the centre may reach the border; 1: the tool stays inside it; 2: it may pass it.
        if (misc.GetOffset2dContainmentMethod() == 1) limit = poly::Offset(limit, -(j.radius + value), j.arcTolerance);
        if (misc.GetOffset2dContainmentMethod() == 2) limit = poly::Offset(limit, j.radius + value, j.arcTolerance);
        if (misc.GetInvertContainmentAreaFlg()) {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z0 = 0, z1 = 0;
            j.part.Box(x0, y0, x1, y1, z0, z1);
            Area box;
            box.shapes.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}});
            limit = poly::Difference(poly::BoundingRect(box, 4 * j.radius + 10), limit);
        }
        j.containment = limit;
        j.contained = true;
    }
    // Boundaries the tool touches with its diameter: its centre keeps its
    // radius inside their outline seen from above.
    if (mp.Get2dContainmentFlg() && j.tm->GetSharedMiscParams().GetContainmentBoundaryMode() == 1 &&
        !geo.GetContactBoundarySurfaces().GetMeshes().empty()) {
        j.containment = ContactBoundaryArea(geo.GetContactBoundarySurfaces(), j.radius, j.arcTolerance);
        j.contained = true;
    }
    return j;
}

// The radius of the tool at height h above its tip.
double RadiusAt(const MeshRoughJob& j, double h) {
    if (j.corner <= 0 || h >= j.corner) return j.radius;
    const double d = j.corner - std::max(0.0, h);
    return j.radius - j.corner + std::sqrt(std::max(0.0, j.corner * j.corner - d * d));
}

// The area the tool's centre may take with its tip at z; `material` gets the
// outline of what there is to cut at z.
Area CentreAreaAt(const MeshRoughJob& j, double z, Area& material) {
    if (!j.stock.Empty()) {
        material = j.stock.OutlineAbove(z);
    } else {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z0 = 0, z1 = 0;
        j.part.Box(x0, y0, x1, y1, z0, z1);
        material.shapes.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}});
        material = poly::Offset(material, j.radius, j.arcTolerance);
    }
    if (j.contained) material = poly::Intersection(material, j.containment);
    if (material.Empty()) return material;

    Area kept;
    // A face lying exactly at the allowance below the tip is touched, not cut.
    const double floor = z - j.axialRemain + kTouch;
    if (j.corner <= 0) {
        kept = poly::Offset(j.part.OutlineAbove(floor), j.radius + j.radialRemain, j.arcTolerance);
    } else {
        for (int k = 0; k < kCornerBands; ++k) {
            const double h = j.corner * k / kCornerBands;
            const double r = RadiusAt(j, j.corner * (k + 1) / kCornerBands);
            kept = poly::Union(kept, poly::Offset(j.part.OutlineAbove(floor + h), r + j.radialRemain, j.arcTolerance));
        }
    }
    // Beside a wall taller than the flutes reach the shank, arbor or holder
    // would stand against the part or the allowance left on it: where the
    // collision check asks for it the tool keeps each of them, by its radius,
    // the allowance and a clearance, off what stands above that part's bottom,
    // so that the level goes no nearer the wall than the flutes cut it and
    // what is above them clears it.
    const auto keepBodyOff = [&](const TriangleSet& mesh, double remain) {
        for (const ToolBodyBand& b : j.body)
            kept = poly::Union(kept, poly::Offset(mesh.OutlineAbove(z + b.bottom + kTouch),
                                                  b.radius + std::max(0.0, remain) + kShankClearance, j.arcTolerance));
    };
    if (j.bodyChecked) keepBodyOff(j.part, j.radialRemain);
    if (!j.fixtures.Empty()) {
        kept = poly::Union(kept, poly::Offset(j.fixtures.OutlineAbove(z), j.radius + j.fixtureRemain, j.arcTolerance));
        keepBodyOff(j.fixtures, j.fixtureRemain);
    }
    return poly::Difference(material, kept);
}

// Stock a level leaves standing between two heights: what its tool, and the
// flutes of the levels below that reach so high, did not take.
struct StockLeft {
    double bottom, top;
    Area left;
};

// Going down from `top`, each level's area keeps within the area of the level
// above wherever there was stock to cut there: a rapid down to the level above
// then comes through what that level cleared (the areas differ only by
// rounding there, the part and the fixtures above a level standing above the
// one below too). Beside a wall the levels above leave stock the flutes
// cannot take (the allowance, inside corners, what a wider holder kept them
// from): where the collision check keeps the shank, arbor and holder off the
// part, each level keeps them off the stock left above their bottoms as well.
void FollowTheLevelsAbove(const MeshRoughJob& j, double top, const std::vector<double>& levels,
                          const std::vector<Area>& materials, std::vector<Area>& areas) {
    std::vector<StockLeft> slabs;
    for (std::size_t li = 0; li < levels.size(); ++li) {
        const double z = levels[li];
        if (li > 0 && !areas[li].Empty())
            areas[li] = poly::Difference(areas[li], poly::Difference(materials[li - 1], areas[li - 1]));
        if (j.body.empty() || !j.bodyChecked) continue;
        Area blocked;
        for (const ToolBodyBand& b : j.body) {
            Area above;
            for (const StockLeft& s : slabs)
                if (s.top > z + b.bottom + kTouch && !s.left.Empty()) above = poly::Union(above, s.left);
            if (!above.Empty())
                blocked = poly::Union(blocked, poly::Offset(above, b.radius + kShankClearance, j.arcTolerance));
        }
        if (!blocked.Empty()) areas[li] = poly::Difference(areas[li], blocked);
        // The flutes at full width take what the level above left within their
        // reach: the area grown by the radius, and by the arc tolerance its
        // polygon stays inside the round the tool sweeps by.
        const Area reach = poly::Offset(areas[li], j.radius + j.arcTolerance, j.arcTolerance);
        for (StockLeft& s : slabs)
            if (!s.left.Empty() && s.bottom >= z + j.corner - 1e-9 && s.top <= z + j.fluteLength + 1e-9)
                s.left = poly::Difference(s.left, reach);
        const double above = li == 0 ? std::max(top, z + j.corner) : levels[li - 1];
        if (j.corner > 0)
            slabs.push_back({z, z + j.corner,
                             poly::Difference(materials[li], poly::Offset(areas[li], j.radius - j.corner + j.arcTolerance,
                                                                          j.arcTolerance))});
        slabs.push_back({z + j.corner, above, poly::Difference(materials[li], reach)});
    }
}

// The heights of the facets facing up (normal within acos(minNormalZ) of
// vertical) inside the start-end range, above the axial allowance, top down;
// heights closer than the tolerance count once.
std::vector<double> MergedLevels(std::vector<double> levels, double tolerance);

std::vector<double> FacetLevels(const MeshRoughJob& j, double minNormalZ) {
    const auto& h = j.tm->GetMachiningAreaHeightsParams();
    const double top = h.GetStartHeight(), bottom = h.GetEndHeight();
    std::vector<double> flats;
    for (const MeshTri& t : j.part.Triangles()) {
        const Point u = t.p[1] - t.p[0], v = t.p[2] - t.p[0];
        const double nx = u.y() * v.z() - u.z() * v.y(), ny = u.z() * v.x() - u.x() * v.z();
        const double nz = u.x() * v.y() - u.y() * v.x();
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len <= 0 || nz / len < minNormalZ) continue;
        const double z = t.maxZ + j.axialRemain;
        if (z <= top + 1e-8 && z >= bottom - 1e-8) flats.push_back(z);
    }
    return MergedLevels(std::move(flats), j.tolerance);
}

std::vector<double> MergedLevels(std::vector<double> levels, double tolerance) {
    std::sort(levels.begin(), levels.end(), std::greater<>());
    std::vector<double> out;
    for (double z : levels)
        if (out.empty() || out.back() - z > tolerance) out.push_back(z);
    return out;
}

bool IsComplex(int pattern) { return pattern == kComplexOffsets || pattern == kComplexLines; }

// Shallow ground of the complex patterns: facets within the shallow angle
// limit of level (degrees; 0 treats only level facets as shallow).
double ShallowNormalZ(const MeshRoughJob& j) {
    const double limit = std::clamp(j.tm->GetShallowRegionAngleLimit(), 0.0, 89.0);
    return limit > 0 ? std::cos(limit * std::numbers::pi / 180.0) : 0.9999;
}

// The lowest height down to `bottom` at which the tool finds material to
// clear; nothing when it finds none. Going down from the stock's top the area
// the tool may take shrinks (more of the part stands above its tip) until none
// is left: the heights are tried from the bottom up a sixteenth of the depth
// apart, and the first that clears is bisected down to the tolerance; then a
// flat face's level just below, where the tool stands on the face, is taken.
std::optional<double> LowestClearingHeight(const MeshRoughJob& j, double top, double bottom) {
    Area material;
    const auto clears = [&](double z) { return !CentreAreaAt(j, z, material).Empty(); };
    constexpr int kTries = 16;
    double low = bottom, high = bottom;
    bool found = false;
    for (int k = 0; k <= kTries && !found; ++k) {
        high = bottom + (top - bottom) * k / kTries;
        found = clears(high);
        if (!found) low = high;
    }
    if (!found) return std::nullopt;
    if (high == bottom) return bottom;
    while (high - low > j.tolerance) {
        const double mid = (low + high) / 2;
        (clears(mid) ? high : low) = mid;
    }
    for (double z : FacetLevels(j, 0.9999))  // top down
        if (z < high && z >= low - j.tolerance && clears(z)) return z;
    return high;
}

std::vector<double> MeshRoughLevels(const MeshRoughJob& j) {
    const auto& h = j.tm->GetMachiningAreaHeightsParams();
    if (j.pattern == kMeshCycloid) return {h.GetCurveHeight()};
    const double top = h.GetStartHeight();
    double bottom = h.GetEndHeight();
    if (j.pattern == kFlatlands) return FacetLevels(j, 0.9999);
    const auto& r = j.tm->GetMachiningAreaRoughingParams();
    // A number of layers shares out the depth of what there is to clear: below
    // its lowest point a layer would cut nothing.
    if (r.GetDepthStepMode() == 1 && bottom < top)
        if (const std::optional<double> lowest = LowestClearingHeight(j, top, bottom)) bottom = *lowest;
    std::vector<double> levels = r.GetDepthStepMode() == 1 ? LevelHeightsByCount(top, bottom, r.GetNumberOfSlices4DepthStep())
                                                           : LevelHeights(top, bottom, r.GetDepthStep());
    if (!IsComplex(j.pattern)) return levels;
    // Complex passes also stop at the heights of shallow ground, where they clear.
    for (double z : FacetLevels(j, ShallowNormalZ(j))) levels.push_back(z);
    return MergedLevels(std::move(levels), j.tolerance);
}

// Loops run with the material on the right (climb) or on the left.
std::vector<Polyline> DirectedLoops(std::vector<Polyline> loops, bool climb) {
    // Area loops run with their area on the left, which is where the material is.
    if (climb)
        for (auto& l : loops) std::reverse(l.begin(), l.end());
    return loops;
}

struct LayerCut {
    Polyline points;
    bool closed;
    // How wide the cut is where it runs into stock no pass before took; 0
    // for a cut the stepover wide.
    double width = 0;
    // A closed loop: how far short of its start (below 0: how far past it)
    // the cut ends.
    double shortOfStart = 0;
    // The final contour pass, which takes the last spacing round the area.
    bool finalContour = false;
    // A loop directed against the machining's own way (zig-zag offsets).
    bool reversed = false;
};

// How far short of its start an open offset ring may end: the sliver the tool
// leaves beside the gap stays within half the cut tolerance.
double OpenRingGap(const MeshRoughJob& j) {
    const double h = std::min(j.tolerance / 2, j.radius);
    return 2 * std::sqrt(std::max(0.0, j.radius * j.radius - (j.radius - h) * (j.radius - h)));
}

// A closed loop's points from its start round to its start again, ended
// `shortOfStart` before it (or carried on past it along the loop).
Polyline AroundTheLoop(const Polyline& loop, double shortOfStart) {
    Polyline out(loop.begin() + 1, loop.end());
    out.push_back(loop.front());
    if (shortOfStart < 0) {
        double left = -shortOfStart;
        for (std::size_t i = 1; i <= loop.size() && left > 1e-9; ++i) {
            const P2 a = loop[i - 1], b = loop[i % loop.size()];
            const double d = poly::Dist(a, b);
            out.push_back(d <= left ? b : a + (b - a) * (left / d));
            left -= d;
        }
        return out;
    }
    // Trimmed back from the end, keeping at least the loop's first move.
    double left = std::min(shortOfStart, poly::Length(loop, true) / 4);
    while (left > 1e-9 && out.size() > 1) {
        const P2 a = out[out.size() - 2], b = out.back();
        const double d = poly::Dist(a, b);
        if (d > left) {
            out.back() = b + (a - b) * (left / d);
            break;
        }
        out.pop_back();
        left -= d;
    }
    return out;
}

// The share of the feed a cut runs at: with the adaptive feed, a cut wider
// than the stepover slows to the stepover's share of its width (in whole
// percents), never below the minimum.
double FeedShare(const MeshRoughJob& j, const LayerCut& c) {
    if (j.minFeedShare >= 1 || c.width <= j.stepover + 1e-9) return 1;
    return std::max(j.minFeedShare, std::floor(j.stepover / c.width * 100) / 100);
}

// How the offsets of a level are cut.
struct OffsetForm {
    bool reverse = false;  // from the outside in
    bool zigzag = false;   // every other ring the other way round
    bool spiral = false;   // rings joined into continuous laps
    bool closed = false;   // each ring closed on itself
};

// Offsets of the area by the stepover, each from the boundary. Zig-zag
// offsets run every other ring the other way round: climb and conventional in
// turn. In the spiral form the rings are joined into laps that run on from
// one to the next (SpiralPasses.h), unless each is to be closed on itself;
// otherwise each ring is a loop of its own, which an open ring leaves just
// short of its start, so that the step to the next ring runs on from it.
std::vector<LayerCut> OffsetCuts(const MeshRoughJob& j, const Area& area, const OffsetForm& form) {
    std::vector<std::vector<Polyline>> rings;
    for (int k = 0;; ++k) {
        const Area ring = k == 0 ? area : poly::Offset(area, -k * j.stepover, j.arcTolerance);
        if (ring.Empty()) break;
        rings.push_back(ring.Loops());
    }
    if (!form.reverse) std::reverse(rings.begin(), rings.end());
    std::vector<LayerCut> cuts;
    // The first ring cuts alone: from the inside out a slot the tool's width,
    // from the outside in the tool's radius inside the area's edge.
    const double firstWidth = form.reverse ? j.radius : 2 * j.radius;
    if (form.spiral && !form.closed) {
        std::vector<std::vector<Polyline>> directed;
        for (auto& ring : rings) directed.push_back(DirectedLoops(std::move(ring), j.climb));
        bool first = true;
        for (auto& l : SpiralCuts(directed, area, std::max(2.5 * j.stepover, j.radius))) {
            cuts.push_back({std::move(l), false, first ? firstWidth : 0.0});
            first = false;
        }
        return cuts;
    }
    const double gap = form.closed ? 0.0 : OpenRingGap(j);
    bool climb = j.climb;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        for (auto& l : DirectedLoops(std::move(rings[k]), climb))
            cuts.push_back({std::move(l), true, k == 0 ? firstWidth : 0.0, gap, false, climb != j.climb});
        if (form.zigzag) climb = !climb;
    }
    return cuts;
}

// Lines at the angle across the area, spaced by the stepover, then its boundary.
std::vector<LayerCut> LineCuts(const MeshRoughJob& j, const Area& area, bool zigzag) {
    const double a = j.mp->GetParallelMachAngleInYX() * std::numbers::pi / 180;
    const P2 u{std::cos(a), std::sin(a)}, v = poly::Left(u);
    double v0 = std::numeric_limits<double>::infinity(), v1 = -v0, u0 = v0, u1 = -v0;
    for (const auto& s : area.shapes)
        for (P2 p : s.outer) {
            v0 = std::min(v0, poly::Dot(p, v)), v1 = std::max(v1, poly::Dot(p, v));
            u0 = std::min(u0, poly::Dot(p, u)), u1 = std::max(u1, poly::Dot(p, u));
        }
    std::vector<LayerCut> cuts;
    const int n = std::max(1, static_cast<int>(std::ceil((v1 - v0) / j.stepover)));
    bool forward = true;
    // The first line cuts from the area's edge, the tool's radius beyond it, on.
    const double firstWidth = std::min(2 * j.radius, (v1 - v0) / n + j.radius);
    for (int i = 1; i < n; ++i) {
        const double t = v0 + i * (v1 - v0) / n;
        auto pieces = poly::ClipInside({{u * (u0 - 1) + v * t, u * (u1 + 1) + v * t}}, area);
        for (auto& p : pieces)
            if (poly::Dot(p.back() - p.front(), u) < 0) std::reverse(p.begin(), p.end());
        std::sort(pieces.begin(), pieces.end(),
                  [&](const Polyline& x, const Polyline& y) { return poly::Dot(x.front(), u) < poly::Dot(y.front(), u); });
        if (!forward) std::reverse(pieces.begin(), pieces.end());
        for (auto& p : pieces) {
            if (poly::Length(p, false) <= 1e-6) continue;
            if (!forward) std::reverse(p.begin(), p.end());
            cuts.push_back({std::move(p), false, i == 1 ? firstWidth : 0.0});
        }
        if (zigzag) forward = !forward;
    }
    for (auto& l : DirectedLoops(area.Loops(), j.climb)) cuts.push_back({std::move(l), true});
    return cuts;
}

// Which link joins two cuts: to the first cut of a level between slices, to
// a cut of another region of the level between passes, to the next cut of
// its region along the cut's gaps; each the small move while no longer than
// its link's gap size, or where the link has none.
const mwMoveHandling& RoughLinkHandling(const MeshRoughJob& j, bool newLevel, bool otherRegion, double length) {
    const mwLinkParams& links = j.mp->GetLinkParams();
    const mwInterlinkHandeler& link = newLevel      ? links.GetLinkBetweenSlices()
                                      : otherRegion ? links.GetLinkBetweenPasses()
                                                    : links.GetGapsAlongCut();
    const double size = link.GetGapSize().GetAbsValue(2 * j.radius);
    const bool small = !(size > 0) || length <= size + 1e-9;
    return small ? link.GetSmallMoveHandling() : link.GetLargeMoveHandling();
}

// The way in the work plane from a, leaving along `out`, to b, arriving
// along `in`, in chords within the tolerance: an arc tangent at a, a cubic
// tangent at both ends, or the straight way.
Polyline WayInThePlane(int action, P2 a, P2 out, P2 b, P2 in, double tolerance) {
    const double length = poly::Dist(a, b);
    if (length <= 1e-9) return {b};
    const double chord = std::max(4 * tolerance, length / 256);
    if (action == kLinkArc && poly::Dist(out, P2{0, 0}) > 1e-12) {
        const P2 t = poly::Unit(out), n = poly::Left(t), d = b - a;
        const double side = poly::Dot(d, n);
        if (std::fabs(side) > 1e-9 * length) {
            const double r = poly::Dot(d, d) / (2 * side);  // signed: left of the travel when above 0
            const P2 c = a + n * r;
            const double radius = std::fabs(r);
            const double turn = r > 0 ? 1.0 : -1.0;
            double sweep = std::atan2(poly::Cross(a - c, b - c), poly::Dot(a - c, b - c)) * turn;
            if (sweep < 0) sweep += 2 * std::numbers::pi;
            const int n = std::clamp(static_cast<int>(std::ceil(sweep * radius / chord)), 4, 720);
            Polyline way;
            for (int k = 1; k <= n; ++k) way.push_back(c + poly::Rotate(a - c, turn * sweep * k / n));
            way.back() = b;
            return way;
        }
    }
    if (action == kLinkSpline && poly::Dist(out, P2{0, 0}) > 1e-12 && poly::Dist(in, P2{0, 0}) > 1e-12) {
        const P2 t0 = poly::Unit(out) * length, t1 = poly::Unit(in) * length;
        const int n = std::clamp(static_cast<int>(std::ceil(2 * length / chord)), 8, 720);
        Polyline way;
        for (int k = 1; k <= n; ++k) {
            const double u = static_cast<double>(k) / n, u2 = u * u, u3 = u2 * u;
            way.push_back(a * (2 * u3 - 3 * u2 + 1) + t0 * (u3 - 2 * u2 + u) + b * (-2 * u3 + 3 * u2) + t1 * (u3 - u2));
        }
        way.back() = b;
        return way;
    }
    return {b};
}

// Whether the tool's centre may run along `way` from `from` at the feed: the
// way keeps inside `allowed`.
bool WayInside(const Area& allowed, P2 from, const Polyline& way) {
    P2 at = from;
    for (P2 q : way) {
        if (!poly::SegmentInside(allowed, at, q)) return false;
        at = q;
    }
    return true;
}

// Where the centre may run at the feed across a level: inside the level's
// area (off the part) and no farther into the material its cuts so far left
// than a stepover, so that a link cuts no wider than the passes (the next
// offset lies a stepover out, give or take the tolerance).
Area LinkRoom(const MeshRoughJob& j, const Area& swept, const Area& area) {
    if (swept.Empty()) return {};
    const double reach = j.stepover + 2 * j.tolerance;
    return poly::Intersection(poly::Offset(poly::Offset(swept, -j.radius, j.arcTolerance), reach, j.arcTolerance), area);
}

// What stands under a link over the material at a level: the part, checked
// faces and fixtures, each kept off by its allowance, and the stock as it
// stood before the roughing.
HeightField Obstacles(const MeshRoughJob& j) {
    const mwGeoLib& geo = *j.geo;
    const double part = j.radius + std::max(0.0, j.radialRemain), fixture = j.radius + j.fixtureRemain;
    std::vector<std::pair<const mwMeshArray*, double>> meshes{{&geo.GetMachiningSurfaces(), part},
                                                              {&geo.GetPartSupportSurfaces(), fixture},
                                                              {&geo.GetStockDefinition(), j.radius}};
    for (const auto& extra : geo.GetAdditionalMachiningSurfaces()) meshes.push_back({&extra, part});
    if (const auto& ops = j.mp->GetCollisionControlOperations(); !ops.empty() && ops[0].GetInUseFlg())
        meshes.push_back({&geo.GetCheckSurfArray1(), part});
    for (const auto& f : geo.GetFixtureSurfaces()) meshes.push_back({&f, fixture});
    return HeightField(meshes);
}

// The region (shape) of the area a point of a cut lies in or on.
std::size_t RegionOf(const Area& area, P2 p) {
    std::size_t best = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < area.shapes.size(); ++k) {
        const Area one{{area.shapes[k]}};
        if (poly::Contains(one, p)) return k;
        const double d = poly::BoundaryDistance(one, p);
        if (d < nearest) nearest = d, best = k;
    }
    return best;
}

// The trochoidal loops along one path at height z.
std::vector<Point> Trochoid(const Polyline& path, bool closed, double r, double half, double step, double z,
                            double tolerance, bool climb) {
    Polyline pts = path;
    if (closed) pts.push_back(path.front());
    std::vector<double> run{0};
    for (std::size_t i = 1; i < pts.size(); ++i) run.push_back(run.back() + poly::Dist(pts[i - 1], pts[i]));
    const double length = run.back();
    const auto at = [&](double s, P2& p, P2& dir) {
        s = std::clamp(s, 0.0, length);
        std::size_t i = std::upper_bound(run.begin(), run.end(), s) - run.begin();
        i = std::clamp<std::size_t>(i, 1, pts.size() - 1);
        while (i > 1 && run[i] - run[i - 1] <= 1e-12) --i;
        const double seg = run[i] - run[i - 1];
        const double t = seg > 0 ? (s - run[i - 1]) / seg : 0;
        p = pts[i - 1] + (pts[i] - pts[i - 1]) * t;
        dir = poly::Unit(pts[i] - pts[i - 1]);
    };
    const double maxAngle = 2.0 * std::acos(std::max(-1.0, 1.0 - tolerance / std::max(r, half)));
    const int perLoop = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi / std::max(maxAngle, 1e-3))), 8, 720);
    const int loops = std::max(1, static_cast<int>(std::ceil(length / step - 1e-9)));
    const double turn = climb ? 1.0 : -1.0;
    const auto loopPoint = [&](double s, double phi) {
        P2 p, t;
        at(s, p, t);
        const P2 q = p + t * (r * std::cos(phi)) + poly::Left(t) * (half * std::sin(phi) * turn);
        return Point(q.x, q.y, z);
    };
    std::vector<Point> out{loopPoint(0, 0)};
    for (int k = 0; k < loops; ++k)
        for (int i = 1; i <= perLoop; ++i)
            out.push_back(loopPoint(std::min(length, (k + static_cast<double>(i) / perLoop) * step), 2 * std::numbers::pi * i / perLoop));
    for (int i = 1; i <= perLoop; ++i) out.push_back(loopPoint(length, 2 * std::numbers::pi * i / perLoop));
    return out;
}

// Pattern 12: each level's trochoidal loops, from the inside out.
void CutCycloids(CalcContext& ctx, const MeshRoughJob& j, const std::vector<double>& levels, const std::vector<Area>& areas,
                 double top, PassWriter& w) {
    double above = top;
    for (std::size_t li = 0; li < levels.size(); ++li) {
        const double z = levels[li];
        const Area& area = areas[li];
        if (area.Empty()) continue;
        const auto& tp = j.tm->GetTrochoidalPatternParams();
        const double width = Positive(tp.GetWidth(), 2 * j.radius);
        const double half = width / 2;
        const double r = std::min(Positive(tp.GetRadius(), half), half);
        const double step = std::min(j.stepover, 2 * r);
        std::vector<std::pair<Polyline, double>> paths;  // a path and the half-width of its loops
        for (int k = 0;; ++k) {
            const Area ring = poly::Offset(area, -(half + k * width), j.arcTolerance);
            if (ring.Empty()) break;
            for (auto& l : ring.Loops()) paths.push_back({std::move(l), half});
        }
        if (paths.empty()) {
            // Too narrow for full loops: smaller ones along the middle.
            for (double d = half / 2; d > j.tolerance && paths.empty(); d /= 2) {
                const Area ring = poly::Offset(area, -d, j.arcTolerance);
                for (auto& l : ring.Loops()) paths.push_back({std::move(l), d});
            }
        }
        std::reverse(paths.begin(), paths.end());
        for (const auto& [path, h] : paths) {
            const std::vector<Point> loops =
                Trochoid(path, true, std::min(r, h), h, std::min(step, 2 * std::min(r, h)), z, j.tolerance, j.climb);
            const Area slot = poly::Band(path, true, h, j.tolerance);
            w.MoveTo({loops.front().x(), loops.front().y()}, z, nullptr, &slot, above);
            w.Cut3(loops);
        }
        above = z;
        ctx.Progress(30 + static_cast<int>(70 * (li + 1) / levels.size()), 1, static_cast<int>(li + 1),
                     static_cast<int>(levels.size()));
    }
}

// The cuts of one level: offsets or lines across the area (with a final
// contour pass, across the area less the spacing the pass takes), or the
// waterline of the constant-Z and steep complex levels.
std::vector<LayerCut> LevelCuts(const MeshRoughJob& j, const Area& area, bool shallow, double spacing) {
    std::vector<LayerCut> cuts;
    const auto waterline = [&](const Area& a) {
        for (auto& l : DirectedLoops(a.Loops(), j.climb)) cuts.push_back({std::move(l), true});
    };
    if (j.pattern == kConstantZ || (IsComplex(j.pattern) && !shallow)) {
        waterline(area);
        return cuts;
    }
    const Area cleared = spacing > 0 ? poly::Offset(area, -spacing, j.arcTolerance) : area;
    if (j.tm->GetRoughType() == 1 || j.pattern == kComplexLines) {
        cuts = LineCuts(j, cleared, j.mp->GetCurMachType() == 1);
    } else {
        OffsetForm form;
        form.reverse = j.tm->GetReverseCuttingOrderFlg();
        form.zigzag = j.mp->GetCurMachType() == 1;
        form.spiral = j.mp->GetCurMachType() == 2;
        form.closed = j.tm->GetClosedOffsetFlg();
        cuts = OffsetCuts(j, cleared, form);
    }
    if (IsComplex(j.pattern)) waterline(cleared);
    return cuts;
}

// The cuts of every level, each region down through its levels in turn
// where the machining area mode asks for it and the levels' areas fall apart
// into regions, else level by level; a final contour pass round each level's
// area after the level or after the last level.
void CutLevels(CalcContext& ctx, const MeshRoughJob& j, const std::vector<double>& levels,
               const std::vector<Area>& areas, double top, PassWriter& w) {
    // The complex patterns clear only at the heights of shallow ground.
    const std::vector<double> shallow = IsComplex(j.pattern) ? FacetLevels(j, ShallowNormalZ(j)) : std::vector<double>{};
    const auto isShallowLevel = [&](double z) {
        return std::any_of(shallow.begin(), shallow.end(), [&](double s) { return std::fabs(s - z) <= j.tolerance; });
    };
    // The final contour pass takes the last `spacing` round the area: at most
    // the tool's diameter, and none where the level is only its waterline.
    const bool contour = j.tm->GetFinalContourPassFlg() && j.pattern != kConstantZ;
    const double spacing = contour ? std::clamp(Positive(j.tm->GetSpacing(), 0.0), 0.0, 2 * j.radius) : 0.0;
    const bool contourLast = contour && j.tm->GetProfilePassMachiningOrder() == 1;
    const double overlap = std::max(0.0, std::isfinite(j.tm->GetProfilePassOverlapLength()) ? j.tm->GetProfilePassOverlapLength() : 0.0);
    std::vector<std::vector<LayerCut>> cuts(levels.size()), contours(levels.size());
    // Where the passes before the final contour pass link at the feed: the
    // area they clear, short of the spacing the pass takes.
    std::vector<std::optional<Area>> cleared(levels.size());
    for (std::size_t li = 0; li < levels.size(); ++li) {
        if (areas[li].Empty()) continue;
        const bool clears = !IsComplex(j.pattern) || isShallowLevel(levels[li]);
        cuts[li] = LevelCuts(j, areas[li], clears, contour && clears ? spacing : 0.0);
        if (!contour || !clears) continue;
        cleared[li] = poly::Offset(areas[li], -spacing, j.arcTolerance);
        for (auto& l : DirectedLoops(areas[li].Loops(), j.climb))
            contours[li].push_back({std::move(l), true, 0.0, -overlap, true});
        if (!contourLast) cuts[li].insert(cuts[li].end(), contours[li].begin(), contours[li].end());
    }

    Area all;
    for (const Area& a : areas) all = poly::Union(all, a);
    const bool byRegion = j.mp->GetMachiningAreaMode() == 1 && all.shapes.size() > 1;
    const std::size_t regionCount = byRegion ? all.shapes.size() : 1;
    const auto inRegion = [&](const LayerCut& c, std::size_t k) {
        return !byRegion || poly::Contains(Area{{all.shapes[k]}}, c.points.front());
    };
    std::optional<P2> at;
    P2 leaving{1, 0};        // the way the last cut ended
    std::size_t region = 0;  // the shape of the level's area the last cut ran in
    // The room a link has across the level cut before: none to the first
    // level of a region, nor back up to the final contour passes.
    Area roomAbove;
    std::optional<HeightField> obstacles;  // made the first time a link crosses between shapes
    // Each cut of the list joined to the one before as its link's move
    // handling says (RoughLinkHandling).
    const auto cut = [&](const std::vector<LayerCut>& list, std::size_t k, std::size_t li, double above) {
        const double z = levels[li];
        const Area& area = areas[li];
        bool first = true;
        Area swept;  // what the level's cuts so far took
        for (const LayerCut& c : list) {
            if (!inRegion(c, k)) continue;
            Polyline pts = c.points;
            if (c.closed && at) pts = poly::StartLoopAt(pts, poly::NearestOnLoop(pts, *at));
            const Polyline rest = c.closed ? AroundTheLoop(pts, c.shortOfStart) : Polyline(pts.begin() + 1, pts.end());
            // The passes before a final contour pass link within what they clear.
            const Area& linked = cleared[li] && !c.finalContour ? *cleared[li] : area;
            const std::size_t to = RegionOf(area, pts.front());
            if (!at) {
                w.MoveTo(pts.front(), z, nullptr, &area, above);
            } else {
                const double length = poly::Dist(*at, pts.front());
                const int action = RoughLinkHandling(j, first, !first && to != region, length).GetAction();
                if (action == kLinkClearanceArea || action == kLinkClearancePlane || action == kLinkClearancePlaneUp) {
                    w.Retract();
                    w.MoveTo(pts.front(), z, nullptr, &area, above);
                } else if (action == kLinkStartEndPoint) {
                    // Up by the rapid gap: where the straight way stays in the
                    // level's area, over what the level before cleared; where
                    // it leaves the area (to another shape of it, or across
                    // the part down to the next level), over what stands
                    // between the two, the rapid gap above it (and above the
                    // level before), where that stays below the clearance plane.
                    bool over = false;
                    const double gap = j.motion.linkGap;
                    if (gap > 0 && !poly::SegmentInside(area, *at, pts.front())) {
                        if (!obstacles) obstacles.emplace(Obstacles(j));
                        const P2 p = pts.front();
                        const double under = obstacles->TopAlong(At(*at, z), At(p, z), j.radius / 4);
                        const double h = std::max({(j.motion.gapFromCurrentLayer ? z : above) + gap,
                                                   under + std::max(0.0, j.axialRemain) + gap, w.Height()});
                        over = std::isfinite(h) &&
                               h < std::min(j.motion.SafeAt(at->x, at->y), j.motion.SafeAt(p.x, p.y)) - 1e-9;
                        if (over) {
                            w.LinkOver(p, z, h, above, &area);
                            w.OpenSection(-1);
                        }
                    }
                    if (!over) w.MoveTo(pts.front(), z, nullptr, &area, above);
                } else {
                    // In the work plane (a tangent arc, a tangent spline, else
                    // straight: direct, horizontal, along the floor, a step):
                    // across the level before to the first cut of a level,
                    // then down; else across this one. Where the way would
                    // cut wider than the passes or meet the part, over it at
                    // the rapid gap or by the clearance plane.
                    const P2 arriving = rest.empty() ? P2{1, 0} : rest.front() - pts.front();
                    const Polyline way = WayInThePlane(action, *at, leaving, pts.front(), arriving, j.tolerance);
                    const Area room = first ? roomAbove : LinkRoom(j, swept, linked);
                    if (!room.Empty() && WayInside(room, *at, way))
                        w.LinkAlong(way, z, &area);
                    else
                        w.MoveTo(pts.front(), z, nullptr, &area, above);
                }
            }
            first = false;
            region = to;
            const double share = FeedShare(j, c);
            // Loops run with their material on the right when they climb.
            const bool climbs = j.climb != c.reversed;
            const int material = !c.closed ? kMaterialOnBothSides : climbs ? kMaterialOnTheRight : kMaterialOnTheLeft;
            w.Cut(rest, z, share < 1 ? j.motion.feed * share : 0, material);
            swept = poly::Union(swept, poly::Band(pts, c.closed, j.radius, j.arcTolerance));
            const P2 end = rest.empty() ? pts.front() : rest.back();
            const P2 before = rest.size() >= 2 ? rest[rest.size() - 2] : pts.front();
            if (poly::Dist(before, end) > 1e-12) leaving = end - before;
            at = end;
        }
        if (!first) roomAbove = LinkRoom(j, swept, area);
        return !first;
    };
    std::size_t done = 0;
    for (std::size_t k = 0; k < regionCount; ++k) {
        double above = top;
        roomAbove = {};
        for (std::size_t li = 0; li < levels.size(); ++li) {
            if (cut(cuts[li], k, li, above)) above = levels[li];
            ++done;
            ctx.Progress(30 + static_cast<int>(70 * done / (levels.size() * regionCount)), 1, static_cast<int>(li + 1),
                         static_cast<int>(levels.size()));
        }
        // After the last level the contour passes, from the top down.
        if (!contourLast) continue;
        above = top;
        for (std::size_t li = 0; li < levels.size(); ++li) {
            roomAbove = {};
            if (cut(contours[li], k, li, above)) above = levels[li];
        }
    }
}

cadcam::mwToolPath Calculate(CalcContext& ctx, const MeshRoughJob& job) {
    MeshRoughJob j = job;
    const std::vector<double> levels = MeshRoughLevels(j);
    const auto& heights = j.tm->GetMachiningAreaHeightsParams();
    const double top = j.pattern == kMeshCycloid ? heights.GetCurveHeight() : std::max(heights.GetStartHeight(), levels.empty() ? 0.0 : levels.front());
    j.motion = MillingMotionSettings(*j.geo, j.radius, j.tolerance, top, L"Layered roughing");
    j.motion.arcFit = CutArcFit(*j.geo, j.tolerance);
    // The outlines follow every facet of the meshes: their chords are thinned
    // out within a tenth of the cut tolerance, as the two-axis passes' drive
    // curves are.
    j.motion.thinning = j.tolerance / 10;
    j.stepover = j.mp->GetMaxStepoverDistance();
    if (!(j.stepover > 0) || !std::isfinite(j.stepover))
        Refuse(L"Layered roughing: the max stepover is {0} mm; give a stepover above 0 mm", {j.stepover});
    j.stepover = std::min(j.stepover, 2 * j.radius);

    std::vector<Area> areas(levels.size()), materials(levels.size());
    tbb::parallel_for(std::size_t(0), levels.size(),
                      [&](std::size_t i) { areas[i] = CentreAreaAt(j, levels[i], materials[i]); });
    // The offsets and lines clear the whole area of each level, so the stock
    // the levels above leave is known.
    if (j.pattern == kMeshRough) FollowTheLevelsAbove(j, top, levels, materials, areas);
    ctx.Progress(30, 1);

    // Rough type 2 of the roughing and flat-land patterns: adaptive clearing of
    // every level, all the tool reaches there taken as material.
    if (j.tm->GetRoughType() == 2 && (j.pattern == kMeshRough || j.pattern == kFlatlands)) {
        AdaptiveRoughingJob a;
        a.motion = j.motion;
        ReadAdaptiveSettings(*j.geo, j.radius, j.tolerance, j.climb, L"Layered roughing", a);
        a.top = top;
        a.highest = top;
        for (const TriangleSet* standing : {&j.part, &j.fixtures, &j.stock}) {
            double x0, y0, x1, y1, z0, z1;
            if (standing->Box(x0, y0, x1, y1, z0, z1)) a.highest = std::max(a.highest, z1);
        }
        a.operation = 1;
        for (std::size_t li = 0; li < levels.size(); ++li) {
            if (areas[li].Empty()) continue;
            a.areas.push_back({areas[li], areas[li], poly::Offset(areas[li], j.radius, j.arcTolerance)});
            a.levels.push_back({levels[li], a.areas.size() - 1});
        }
        return AdaptiveRoughing(ctx, a);
    }

    PassWriter w(j.motion);
    if (j.pattern == kMeshCycloid) {
        CutCycloids(ctx, j, levels, areas, top, w);
    } else {
        CutLevels(ctx, j, levels, areas, top, w);
    }
    w.Finish();
    return w.Take();
}

class MeshRoughCalculator final : public ICalculator {
public:
    int Method() const override { return kMeshRoughMethod; }
    int Pattern(const mwGeoLib& geo) const override {
        return geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetPattern();
    }
    cadcam::mwToolPath Calculate(CalcContext& ctx) const override {
        const int pattern = Pattern(ctx.Geo());
        if (pattern != kMeshRough && pattern != kConstantZ && pattern != kFlatlands && pattern != kMeshCycloid &&
            pattern != kComplexOffsets && pattern != kComplexLines)
            ThrowPatternNotAvailable(kMeshRoughMethod, pattern);
        const MeshRoughJob job = PrepareMeshRough(ctx.Geo());
        ctx.Progress(5, 1);
        return kvmw::calc::Calculate(ctx, job);
    }
};

}  // namespace

void RegisterMeshRoughCalculator(CalcRegistry& registry) { registry.Register(std::make_unique<MeshRoughCalculator>()); }

}  // namespace kvmw::calc
