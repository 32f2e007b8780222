// Calculation method 3 (wireframe based): two-axis passes over planar contours.
//
// The drive curves become polylines within the cut tolerance; closed ones are
// nested into areas by the even-odd rule (outer loops and islands). With the
// cutting side inside (1) the area inside the loops is machined; otherwise the
// area inside the loops is material and the tool stays outside it.
//
// Pattern 2, profile: on every level the tool centre follows the loops offset by
// the tool radius plus the radial stock remain, on the cutting side (a pass the
// check meshes cover all along at its level is left out there); open
// contours are offset to the left of their direction (cutting side 1) or to the
// right, and extended past both ends by the tool radius. With multiple cuts the
// extra passes lie the pass spacing (or the max stepover) farther out, cut from
// the outermost in, sorted by level (sort type 0) or by pass (1). Machining type
// 2 (spiral) descends along each closed loop, one lap per level, and ends with a
// flat lap at the bottom. The cutter radius compensation decides how far the
// passes lie from the contours and how the cuts are marked
// (CutterCompensation.h).
//
// Pattern 1, rough: the area to clear is inside the loops (cutting side 1; with
// a stock containment, the stock inside them), or the stock containment less
// the loops, or the loops' surroundings less the loops, limited by the 2D
// containment. Rough type 0 (2: AdaptiveRoughing)
// cuts offsets of the tool centre's area by the stepover, each offset computed
// from the boundary (in parallel), from the inside out or (reverse cutting
// order) from the outside in; with machining type 2 (spiral) the rings of a
// level are joined into continuous cuts (SpiralPasses.h). With closed offsets
// each ring (a spiral cut's last lap) closes on itself: it runs on past its
// start by the stepover, over the place it began at, before the link on. Type 1 cuts lines at
// the machining angle spaced by the stepover, zig-zag (machining type 1) or one
// way, followed by a contour pass. The profile pass flag leaves the profile pass spacing for a last pass
// along the boundary.
//
// Pattern 5, cycloid: along each contour (already the tool centre's path) the
// tool runs loops of the trochoidal radius (along the path) and half the width
// (across it), advancing by the max stepover per loop, at the curve height.
//
// WireframeLevels run from the start height down to the end height at most the depth
// step apart (or in the given number of steps), the last at the end height.
// Rapids run at the clearance plane; the tool enters along tangent arcs on the
// free side or ramps inside the area (helix or zig-zag); the cut direction is
// climb (material on the right) unless the one-way direction asks for
// conventional. At each level the passes keep off what of the part's check
// mesh stands above it: the rough clears its region less that, the profile's
// loops go round it (a part wider below its section is not cut). Where the
// operation checks the tool's shank and holder, they keep off what of the
// mesh stands above their bottoms as well. Cuts that
// would still enter the check meshes (a fixture's) go over them.

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "calc/AdaptiveRoughing.h"
#include "calc/ArcFitting.h"
#include "calc/CalcRegistry.h"
#include "calc/CurvePasses.h"
#include "calc/CutterCompensation.h"
#include "calc/DropCutter.h"
#include "calc/FacePasses.h"
#include "calc/Geom.h"
#include "calc/Levels.h"
#include "calc/MeshOutline.h"
#include "calc/LeadPaths.h"
#include "calc/Motion2D.h"
#include "calc/PlungePasses.h"
#include "calc/Poly2D.h"
#include "calc/Refusal.h"
#include "calc/SpiralPasses.h"
#include "kavri/kernel/mwToolBody.h"

namespace kvmw::calc {
namespace {

using poly::Area;
using poly::P2;
using poly::Polyline;

constexpr int kWireframeMethod = 3;
// The toolpath output type of the triangle-mesh parameters that asks for straight moves alone.
constexpr int kLinesOnly = 4;
constexpr int kPlunge = 0, kWireRough = 1, kWireProfile = 2, kWireFace = 4, kWireCycloid = 5, kCurves = 8;



// How far the radius of a tool's part kept off the check meshes may stand
// above its own (a cone is kept off in steps).
constexpr double kBodyRadiusStep = 2.0;

// How far the chords of the check meshes may stand inside the surfaces they
// stand for (twice the chord tolerance of the converters' finest facets at
// standard quality: the facets keep it only roughly).
constexpr double kFacetChord = 0.1;

// The part's check mesh as triangles, and how far beyond the allowance the
// tool centre's area keeps off them besides the tool radius.
struct CheckSolid {
    TriangleSet triangles;
    double grow = 0;
    // The tool's parts above its flutes wider than the cutter, where the
    // operation checks them: each keeps its radius off what stands above
    // its bottom.
    std::vector<ToolBodyBand> body;
};

// What every pattern reads.
struct WireframeJob {
    const mwGeoLib* geo = nullptr;
    const mw5axParams* mp = nullptr;
    const mwWireframeBasedTpCalcParams* wf = nullptr;
    double radius = 0;
    double tolerance = 0.01;
    // Round corners of offsets stay within a quarter of the tolerance, as the
    // flattened curves do: together they keep the path within half of it.
    double arcTolerance = 0.0025;
    double remain = 0;
    bool climb = true;
    bool inside = true;
    std::vector<poly::Contour> contours;
    Motion2DSettings motion;
    HeightField check{{}, 0};
    std::vector<CheckSolid> solids;
};

bool Climb(int pattern, int oneWay) {
    if (oneWay == 3) return false;
    if (oneWay == 0 && pattern == kWireCycloid) return false;
    return true;
}

WireframeJob PrepareWireframe(const mwGeoLib& geo, int pattern) {
    WireframeJob j;
    j.geo = &geo;
    j.mp = &geo.GetMachParam();
    j.wf = &j.mp->GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    const mw5axParams& mp = *j.mp;
    const double diameter = geo.GetToolInfo() ? geo.GetToolInfo()->GetDiameter() : 0.0;
    if (!(diameter > 0) || !std::isfinite(diameter))
        Refuse(L"Two-axis passes need a milling tool with a diameter above 0 mm (the tool's diameter is {0} mm); "
               L"assign a milling tool",
               {diameter});
    j.radius = diameter / 2;
    j.tolerance = std::clamp(Positive(mp.GetCutTolerance(), 0.01), 1e-4, 1.0);
    j.arcTolerance = j.tolerance / 4;
    j.remain = mp.GetStockRemainType() == 1 ? mp.GetRadialOffset() : mp.GetStockRemain();
    if (!std::isfinite(j.remain)) j.remain = 0;
    j.climb = Climb(pattern, mp.GetMachDirForOneWay());
    j.inside = j.wf->GetCuttingSide() == 1;
    j.contours = poly::ContoursOf(geo.GetDriveCurves(), j.tolerance);
    // A rough outside the contours within a stock clears the whole stock where
    // the section of the part at the level is empty (a plunge layer whose
    // section plane only touches the part).
    const bool stockAlone = pattern == kWireRough && !j.inside && !geo.GetStock2dContainment().IsEmpty();
    if (j.contours.empty() && !stockAlone)
        Refuse(L"Two-axis passes: there are no drive curves to machine; pick contours or faces");

    const auto& heights = j.wf->GetMachiningAreaHeightsParams();
    const double top = pattern == kWireCycloid ? heights.GetCurveHeight() : heights.GetStartHeight();
    j.motion = MillingMotionSettings(geo, j.radius, j.tolerance, top, L"Two-axis passes");
    // A profile fits no arcs: the plunges a plunge profile places along its
    // passes came down at rapid onto stock beside them where it did.
    if (pattern == kWireRough) j.motion.arcFit = CutArcFit(geo, j.tolerance);

    // Check meshes of the collision operations (part and fixture).
    std::vector<const mwMeshArray*> meshes;
    std::vector<double> distances;
    double clearance = 0, checkTolerance = 0.01;
    const auto& ops = mp.GetCollisionControlOperations();
    const mwMeshArray* arrays[] = {&geo.GetCheckSurfArray1(), &geo.GetCheckSurfArray2(), &geo.GetCheckSurfArray3(),
                                   &geo.GetCheckSurfArray4()};
    for (std::size_t i = 0; i < 4; ++i) {
        if (arrays[i]->GetMeshes().empty()) continue;
        meshes.push_back(arrays[i]);
        const double distance = i < ops.size() && std::isfinite(ops[i].GetCheckSurfDistance1())
                                    ? std::max(0.0, ops[i].GetCheckSurfDistance1())
                                    : 0.0;
        distances.push_back(i == 0 ? -1.0 : distance);
        if (i < ops.size()) {
            clearance = std::max(clearance, distance);
            checkTolerance = std::max(checkTolerance, ops[i].GetCheckSurfTolerance());
        }
        // The first operation checks the part: the passes of each level keep
        // off it. Cuts that meet the others (fixtures) go over them.
        if (i != 0) continue;
        CheckSolid solid;
        solid.triangles.Add(*arrays[i]);
        solid.triangles.Sort();
        // The facets' chords stand inside curved walls by up to their chord
        // tolerance: the outlines are grown by it.
        solid.grow = distance + kFacetChord;
        if (i < ops.size() && ChecksToolBody(ops[i]) && geo.GetToolInfo())
            for (const ToolBodyBand& band : NonCuttingBands(*geo.GetToolInfo(), kBodyRadiusStep))
                if (band.radius > j.radius + 1e-9) solid.body.push_back(band);
        j.solids.push_back(std::move(solid));
    }
    if (!meshes.empty()) {
        // The check is as accurate as the operations' tolerance (at most half a
        // millimetre): a tool standing beside a faceted wall at its cut position
        // does not count as entering it.
        const double slack = std::isfinite(checkTolerance) ? std::clamp(checkTolerance, 0.01, 0.5) : 0.01;
        // A fixture's box is exact: the tool keeps its distance (the safe
        // gap) off it sideways as well as above, whatever the part's facets
        // allow.
        std::vector<std::pair<const mwMeshArray*, double>> each;
        for (std::size_t k = 0; k < meshes.size(); ++k)
            each.emplace_back(meshes[k], distances[k] < 0 ? j.radius - slack : j.radius + distances[k] - 0.01);
        j.check = HeightField(each);
        j.motion.checkClearance = std::isfinite(clearance) ? clearance : 0.0;
    }
    return j;
}

std::vector<double> WireframeLevels(const WireframeJob& j) {
    const auto& h = j.wf->GetMachiningAreaHeightsParams();
    const auto& r = j.wf->GetMachiningAreaRoughingParams();
    if (r.GetDepthStepMode() == 1) return LevelHeightsByCount(h.GetStartHeight(), h.GetEndHeight(), r.GetNumberOfSlices4DepthStep());
    return LevelHeights(h.GetStartHeight(), h.GetEndHeight(), r.GetDepthStep());
}

// How far above a face the tool's tip may stand and count as touching it.
constexpr double kTouchAbove = 1e-4;

// At each level (top down), the check meshes' material that stands above it
// seen from above, grown by each mesh's distance: the tool centre kept the
// tool radius plus the allowance off it keeps off the meshes at that level,
// however much wider they grow below the contours. Where the tool's shank or
// holder is checked, what stands above each of its parts' bottoms counts too,
// grown by as much as the part is wider than the cutter. Empty without check
// meshes.
std::vector<Area> CheckMaterial(const WireframeJob& j, const std::vector<double>& levels) {
    std::vector<Area> material(levels.size());
    if (j.solids.empty()) return material;
    const auto add = [&](const TriangleSet& triangles, double raise, double grow) {
        std::vector<double> heights;
        for (double z : levels) heights.push_back(z + raise + kTouchAbove);
        std::vector<Area> outlines = triangles.OutlinesAbove(heights);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (outlines[i].Empty()) continue;
            Area grown = std::abs(grow) > 1e-9 ? poly::Offset(outlines[i], grow, j.arcTolerance) : std::move(outlines[i]);
            material[i] = material[i].Empty() ? std::move(grown) : poly::Union(material[i], grown);
        }
    };
    const double lowest = levels.empty() ? 0.0 : *std::min_element(levels.begin(), levels.end());
    for (const CheckSolid& solid : j.solids) {
        add(solid.triangles, 0.0, solid.grow);
        double x0, y0, x1, y1, z0, z1;
        if (solid.body.empty() || !solid.triangles.Box(x0, y0, x1, y1, z0, z1)) continue;
        for (const ToolBodyBand& band : solid.body)
            if (lowest + band.bottom < z1) add(solid.triangles, band.bottom, solid.grow + band.radius - j.radius);
    }
    return material;
}

// The material less a band as wide as the facets' error and the tolerance
// round it: what of it truly stands out of a boundary it was measured against.
Area Beyond(const WireframeJob& j, const Area& material) {
    return poly::Offset(material, -(kFacetChord + j.tolerance), j.arcTolerance);
}

// Whether the material reaches into the area by more than the facets' error
// and the tolerance (the faceted outline of a straight wall does not count).
bool ReachesInto(const WireframeJob& j, const Area& material, const Area& area) {
    if (material.Empty() || area.Empty()) return false;
    return !poly::Intersection(Beyond(j, material), area).Empty();
}

std::vector<Polyline> ClosedLoops(const WireframeJob& j) {
    std::vector<Polyline> loops;
    for (const auto& c : j.contours)
        if (c.closed) loops.push_back(c.points);
    return loops;
}

// Reverses loops so that they run with the material on the right (climb) or left.
std::vector<Polyline> Directed(std::vector<Polyline> loops, bool materialInside, bool climb) {
    // Area loops run with their area on the left; the material lies outside it.
    if (materialInside == climb)
        for (auto& l : loops) std::reverse(l.begin(), l.end());
    return loops;
}

// The start of a loop: by the start-point mode, or nearest to where the tool is.
Polyline StartAt(const WireframeJob& j, const Polyline& loop, std::optional<P2> toolAt) {
    const int mode = j.wf->GetTwoAxisPatternStartFromPosition();
    const auto& users = j.geo->GetStartPoints();
    if (mode == 3) {
        std::size_t best = 0;
        double len = -1;
        for (std::size_t i = 0; i < loop.size(); ++i)
            if (double d = poly::Dist(loop[i], loop[(i + 1) % loop.size()]); d > len) len = d, best = i;
        P2 mid = (loop[best] + loop[(best + 1) % loop.size()]) * 0.5;
        return poly::StartLoopAt(loop, {best, mid});
    }
    std::optional<P2> target;
    if (mode == 2 && !users.empty()) {
        double bestD = std::numeric_limits<double>::infinity();
        for (const auto& u : users) {
            P2 q{u.x(), u.y()};
            if (double d = poly::Dist(poly::NearestOnLoop(loop, q).point, q); d < bestD) bestD = d, target = q;
        }
    } else if (mode == 1 || !toolAt) {
        // Nearest to the start of the nearest drive curve.
        double bestD = std::numeric_limits<double>::infinity();
        for (const auto& c : j.contours) {
            P2 q = c.points.front();
            if (double d = poly::Dist(poly::NearestOnLoop(loop, q).point, q); d < bestD) bestD = d, target = q;
        }
    } else {
        target = toolAt;
    }
    return target ? poly::StartLoopAt(loop, poly::NearestOnLoop(loop, *target)) : loop;
}

// ------------------------------------------------------------------ profile

struct ProfileCut {
    Polyline points;
    bool closed;
    // The side of the way the material stands on (Motion2D.h).
    int material = kMaterialOnBothSides;
};

// The side a loop turned by Directed, its material outside its area, has its material on.
int MaterialSide(bool climb) { return climb ? kMaterialOnTheRight : kMaterialOnTheLeft; }

// Where along an open polyline the point nearest to p lies (segment index plus fraction).
double PositionAlong(const Polyline& line, P2 p) {
    double best = std::numeric_limits<double>::infinity(), at = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const P2 d = line[i + 1] - line[i];
        const double len2 = poly::Dot(d, d);
        const double t = len2 > 0 ? std::clamp(poly::Dot(p - line[i], d) / len2, 0.0, 1.0) : 0.0;
        if (double dist = poly::Dist(line[i] + d * t, p); dist < best) best = dist, at = static_cast<double>(i) + t;
    }
    return at;
}

// The pieces of an open path that stay out of `keepOut`, in the path's direction.
std::vector<Polyline> OutsideOf(const Polyline& path, const Area& keepOut, double tolerance) {
    const Area around = poly::BoundingRect(poly::Band(path, false, 1, tolerance), 1);
    std::vector<Polyline> pieces = poly::ClipInside({path}, poly::Difference(around, keepOut));
    for (Polyline& piece : pieces)
        if (PositionAlong(path, piece.front()) > PositionAlong(path, piece.back())) std::reverse(piece.begin(), piece.end());
    std::sort(pieces.begin(), pieces.end(), [&](const Polyline& a, const Polyline& b) {
        return PositionAlong(path, a.front()) < PositionAlong(path, b.front());
    });
    return pieces;
}

// The tool centre's paths at distance d from the contours, in climb or
// conventional direction. With `material` (what stands above the level) the
// paths keep the same distance from it: a pocket's loops go round what
// reaches into it, an outside loop round the material it meets.
std::vector<ProfileCut> ProfilePaths(const WireframeJob& j, double d, const Area* material = nullptr) {
    std::vector<ProfileCut> out;
    const Area shape = poly::Nest(ClosedLoops(j));
    if (!shape.Empty()) {
        Area centre = poly::Offset(shape, j.inside ? -d : d, j.arcTolerance);
        if (material && j.inside) {
            centre = poly::Offset(poly::Difference(shape, *material), -d, j.arcTolerance);
        } else if (material) {
            // Only the material that meets the contours' own outline widens it.
            const Area grown = poly::Offset(poly::Union(shape, *material), d, j.arcTolerance);
            Area kept;
            for (const poly::Shape& piece : grown.shapes) {
                Area one;
                one.shapes.push_back(piece);
                if (!poly::Intersection(one, centre).Empty()) kept.shapes.push_back(piece);
            }
            centre = std::move(kept);
        }
        for (auto& l : Directed(centre.Loops(), !j.inside, j.climb)) out.push_back({std::move(l), true});
    }
    const Area keepOut = material ? poly::Offset(*material, d - j.tolerance, j.arcTolerance) : Area{};
    for (const auto& c : j.contours) {
        if (c.closed) continue;
        // Cutting side 1: the tool left of the curve, the material on its right.
        Polyline path = poly::OffsetOpen(c.points, j.inside ? d : -d, j.arcTolerance);
        if (path.size() < 2) continue;
        // Past both ends by the tool radius, along the ends' tangents.
        const double ext = j.radius + std::max(0.0, j.remain);
        path.front() = path.front() - poly::Unit(path[1] - path[0]) * ext;
        path.back() = path.back() + poly::Unit(path.back() - path[path.size() - 2]) * ext;
        // Travelling along the curve keeps a tool on the left climbing.
        if (j.inside != j.climb) std::reverse(path.begin(), path.end());
        if (keepOut.Empty()) {
            out.push_back({std::move(path), false});
            continue;
        }
        for (Polyline& piece : OutsideOf(path, keepOut, j.arcTolerance))
            if (piece.size() >= 2) out.push_back({std::move(piece), false});
    }
    return out;
}

// Whether the check meshes stand above the level all along the pass (a
// cavity under a dome): the tool cannot come down to it there, and riding
// over them would only follow their top.
bool Covered(const WireframeJob& j, const Polyline& pass, double z) {
    if (j.check.Empty() || pass.empty()) return false;
    for (std::size_t i = 0; i < pass.size(); ++i) {
        const P2 a = pass[i], b = pass[(i + 1) % pass.size()];
        for (const P2 p : {a, (a + b) * 0.5}) {
            const double top = j.check.TopAt(p.x, p.y);
            if (!std::isfinite(top) || top <= z + j.tolerance) return false;
        }
    }
    return true;
}

cadcam::mwToolPath Profile(CalcContext& ctx, const WireframeJob& j) {
    const std::vector<double> levels = WireframeLevels(j);
    const double top = j.wf->GetMachiningAreaHeightsParams().GetStartHeight();
    const mwMultiCutsRoughParams& mc = j.mp->GetMultiCutsRoughParams();
    const int passes = mc.GetMultiCutsFlg() ? std::max(0, mc.GetNumberOfRoughCuts()) + 1 : 1;
    const double spacing = Positive(mc.GetRoughPassSpacing(), Positive(j.mp->GetMaxStepoverDistance(), j.radius));
    const bool byPass = passes > 1 && mc.GetSortType() == 1;
    const bool spiral = j.mp->GetCurMachType() == 2;
    const double overlap = std::max(0.0, j.wf->GetProfilePassOverlapLength());
    // Climbing keeps the tool on the left of the travel.
    const Compensation comp = CompensationOf(j.wf->GetCutterRadiusCompParams(), j.radius, j.remain, j.climb);

    // Passes from the outermost in: pass k lies k spacings beyond the last.
    using LevelPaths = std::vector<std::vector<ProfileCut>>;
    const auto pathsWith = [&](const Area* material) {
        LevelPaths paths(passes);
        for (int k = 0; k < passes; ++k) paths[k] = ProfilePaths(j, comp.distance + (passes - 1 - k) * spacing, material);
        return paths;
    };
    const LevelPaths paths = pathsWith(nullptr);
    bool any = false;
    for (const auto& p : paths) any = any || !p.empty();
    if (!any)
        Refuse(L"Two-axis profile: the tool of {0} mm diameter does not fit inside the contours; choose a smaller "
               L"tool or a smaller allowance",
               {2 * j.radius});
    // Lead arcs stay in the tool centre's area on the machined side.
    const Area shape = poly::Nest(ClosedLoops(j));
    const double d0 = comp.distance;
    const Area free = j.inside ? poly::Offset(shape, -d0 + j.tolerance, j.tolerance)
                               : poly::Difference(poly::BoundingRect(shape, 4 * j.radius + spacing * passes + 10),
                                                  poly::Offset(shape, d0 - j.tolerance, j.tolerance));

    // A level where the check meshes reach past the contours (a part wider
    // below them) gets passes of its own that keep off them.
    const std::vector<Area> material = CheckMaterial(j, levels);
    const bool open = std::any_of(j.contours.begin(), j.contours.end(), [](const poly::Contour& c) { return !c.closed; });
    struct Level {
        double z;
        const LevelPaths* paths;
        const Area* free;
    };
    std::vector<LevelPaths> ownPaths(levels.size());
    std::vector<Area> ownFree(levels.size());
    std::vector<Level> byLevel;
    bool anyOwn = false;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Area& m = material[i];
        const bool own = !m.Empty() && (open || (j.inside ? ReachesInto(j, m, shape)
                                                           : !poly::Difference(Beyond(j, m), shape).Empty()));
        if (!own) {
            byLevel.push_back({levels[i], &paths, shape.Empty() ? nullptr : &free});
            continue;
        }
        anyOwn = true;
        ownPaths[i] = pathsWith(&m);
        ownFree[i] = poly::Difference(free, poly::Offset(m, d0 - j.tolerance, j.tolerance));
        byLevel.push_back({levels[i], &ownPaths[i], shape.Empty() ? nullptr : &ownFree[i]});
    }

    PassWriter w(j.motion);
    std::optional<P2> at;
    auto cut = [&](const ProfileCut& c, double z, double above, const Area* freeArea) {
        if (Covered(j, c.points, z)) return;
        if (c.closed) {
            Polyline loop = StartAt(j, c.points, at);
            w.CutLoop(loop, z, j.climb, freeArea, overlap, above);
            at = loop.front();
        } else {
            w.CutOpen(c.points, z, j.climb, nullptr, above);
            at = c.points.back();
        }
    };
    const int total = static_cast<int>(levels.size()) * passes;
    int done = 0;
    // A spiral descends along one loop for every level: not where the loops
    // of the levels differ.
    if (spiral && !anyOwn) {
        const Area* freeArea = shape.Empty() ? nullptr : &free;
        for (int k = 0; k < passes; ++k) {
            for (const auto& c : paths[k]) {
                if (!c.closed) {
                    double above = top;
                    for (double z : levels) cut(c, z, above, freeArea), above = z;
                    continue;
                }
                Polyline loop = StartAt(j, c.points, at);
                w.CutSpiral(loop, levels, top, j.climb, freeArea);
                at = loop.front();
            }
            ++done;
            ctx.Progress(100 * done / passes, 3, done, passes);
        }
    } else {
        // The level above cleared the way down only where its passes ran as
        // this level's do; elsewhere the tool comes down from the top.
        const auto from = [&](std::size_t i, double above) {
            return i > 0 && byLevel[i].paths == byLevel[i - 1].paths ? above : top;
        };
        // The cuts in their order, so that each lead knows the link it meets.
        struct Planned {
            const ProfileCut* c;
            double z, above;
            const Area* free;
            int step;  // the progress step it ends
        };
        std::vector<Planned> planned;
        const auto plan = [&](const ProfileCut& c, double z, double above, const Area* freeArea) {
            if (!Covered(j, c.points, z)) planned.push_back({&c, z, above, freeArea, -1});
        };
        if (byPass) {
            for (int k = 0; k < passes; ++k) {
                double above = top;
                for (std::size_t i = 0; i < byLevel.size(); ++i) {
                    for (const auto& c : (*byLevel[i].paths)[k]) plan(c, byLevel[i].z, from(i, above), byLevel[i].free);
                    above = byLevel[i].z;
                    if (!planned.empty()) planned.back().step = ++done;
                }
            }
        } else {
            double above = top;
            for (std::size_t i = 0; i < byLevel.size(); ++i) {
                for (int k = 0; k < passes; ++k) {
                    for (const auto& c : (*byLevel[i].paths)[k]) plan(c, byLevel[i].z, from(i, above), byLevel[i].free);
                    if (!planned.empty()) planned.back().step = ++done;
                }
                above = byLevel[i].z;
            }
        }
        // Each lead as the link it meets gives it: the first entry's and the
        // last exit's, else the one between layers where the level changes and
        // between passes on a level, small or large by the link's length.
        const mwLinkParams& links = j.mp->GetLinkParams();
        const auto startOf = [](const ProfileCut& c, P2 near) {
            return c.closed ? poly::NearestOnLoop(c.points, near).point : c.points.front();
        };
        for (std::size_t n = 0; n < planned.size(); ++n) {
            const Planned& p = planned[n];
            const auto placeOf = [&](std::size_t a, std::size_t b) {
                return std::abs(planned[a].z - planned[b].z) > 1e-9 ? LeadPlace::BetweenSlices : LeadPlace::BetweenPasses;
            };
            w.SetLeads([&, n](const Point& atPoint, P2 tangent, bool freeLeft, bool in, const Area* freeArea)
                           -> std::optional<std::vector<Element>> {
                const mwLeadParams* lead = nullptr;
                if (in && (n == 0 || !at))
                    lead = LeadAt(links, LeadPlace::FirstEntry, true, 0, 2 * j.radius);
                else if (in)
                    lead = LeadAt(links, placeOf(n - 1, n), true, poly::Dist(*at, Xy(atPoint)), 2 * j.radius);
                else if (n + 1 == planned.size())
                    lead = LeadAt(links, LeadPlace::LastExit, false, 0, 2 * j.radius);
                else
                    lead = LeadAt(links, placeOf(n, n + 1), false,
                                  poly::Dist(Xy(atPoint), startOf(*planned[n + 1].c, Xy(atPoint))), 2 * j.radius);
                if (!lead) return std::nullopt;
                // A lead of no type of its own is the settings' arc.
                if (lead->GetType() == 0) {
                    if (const auto arc = w.LeadArc(Xy(atPoint), tangent, freeLeft, in, atPoint.z(), freeArea))
                        return std::vector<Element>{*arc};
                    return std::nullopt;
                }
                const auto clear = [&](const Point& q) {
                    if (freeArea && !poly::Contains(*freeArea, Xy(q)) && poly::BoundaryDistance(*freeArea, Xy(q)) > j.tolerance)
                        return false;
                    if (j.check.Empty()) return true;
                    const double checkTop = j.check.TopAt(q.x(), q.y());
                    return !std::isfinite(checkTop) || checkTop <= q.z() + j.tolerance;
                };
                LeadFrame frame{atPoint, tangent, freeLeft ? 1 : -1, in, j.radius, {}, {}};
                return LeadPath(*lead, frame, clear);
            });
            cut(*p.c, p.z, p.above, p.free);
            if (p.step > 0) ctx.Progress(100 * p.step / total, 3, p.step, total);
        }
        w.SetLeads({});
    }
    w.Finish();
    cadcam::mwToolPath path = w.Take();
    MarkCompensation(path, comp.marker);
    return path;
}

// ------------------------------------------------------------------ rough

// The area the tool clears (material boundaries included) at every level.
Area RoughRegion(const WireframeJob& j) {
    const Area loops = poly::Nest(ClosedLoops(j));
    const auto stockContours = poly::ContoursOf(j.geo->GetStock2dContainment(), j.tolerance);
    Area region;
    if (!stockContours.empty()) {
        std::vector<Polyline> stock;
        for (const auto& c : stockContours)
            if (c.closed) stock.push_back(c.points);
        // The tool may go beyond the stock by its expansion (stock offset
        // mode 1): past an edge where the pocket runs out of the stock.
        const mwCollCtrlOpStockParams& expansion = j.mp->GetCollCtrlOpStockParams();
        const double beyond = expansion.GetStockOffsetMode() == 1 && std::isfinite(expansion.GetStockDefTolerance())
                                  ? std::max(0.0, expansion.GetStockDefTolerance())
                                  : 0.0;
        Area material = poly::Nest(stock);
        if (beyond > 1e-9) material = poly::Offset(material, beyond, j.arcTolerance);
        // Inside: the loops bound the pocket, and only the stock in it is cleared.
        region = j.inside ? poly::Intersection(material, loops) : poly::Difference(material, loops);
    } else if (j.inside) {
        region = loops;
    } else {
        region = poly::Difference(poly::BoundingRect(loops, 2 * j.radius + std::max(0.0, j.remain)), loops);
    }
    // Outside contours that cover the whole stock (a plunge layer at the
    // part's bottom face) leave nothing to clear: no passes there.
    if (region.Empty() && (stockContours.empty() || j.inside))
        Refuse(L"Two-axis rough: the contours enclose no area to clear; pick closed contours (or a stock around them)");
    return region;
}

// The tool centre's area: the region shrunk by the tool radius plus the
// remain (and by `extra`), limited by the 2D containment.
Area CentreArea(const WireframeJob& j, const Area& region, double extra) {
    Area centre = poly::Offset(region, -(j.radius + j.remain + extra), j.arcTolerance);
    if (j.mp->Get2dContainmentFlg() && !j.geo->Get2dContainmentCurves().IsEmpty()) {
        std::vector<Polyline> loops;
        for (const auto& c : poly::ContoursOf(j.geo->Get2dContainmentCurves(), j.tolerance))
            if (c.closed) loops.push_back(c.points);
        Area limit = poly::Nest(loops);
        const auto& misc = j.wf->GetSharedMiscParams();
        const double value = misc.GetOffset2dContainmentValue();
        // 0: the centre may reach the border; 1: the tool stays inside it; 2: it may pass it.
        if (misc.GetOffset2dContainmentMethod() == 1) limit = poly::Offset(limit, -(j.radius + value), j.arcTolerance);
        if (misc.GetOffset2dContainmentMethod() == 2) limit = poly::Offset(limit, j.radius + value, j.arcTolerance);
        centre = poly::Intersection(centre, limit);
    }
    // Fixture curves of a plunge layer: the tool keeps its radius and the
    // fixture offset away from them.
    if (const Area fixture = FixtureKeepOut(*j.geo, j.radius, j.tolerance); !fixture.Empty())
        centre = poly::Difference(centre, fixture);
    return centre;
}

// Offsets of the centre area by the stepover, each from the boundary.
std::vector<std::vector<Polyline>> OffsetRings(const WireframeJob& j, const Area& region, double extra, double stepover) {
    const Area outer = CentreArea(j, region, extra);
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const auto& s : outer.shapes)
        for (P2 p : s.outer) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    if (outer.Empty()) return {};
    const int count = static_cast<int>(std::ceil(std::min(x1 - x0, y1 - y0) / 2 / stepover)) + 1;
    std::vector<std::vector<Polyline>> rings(count);
    tbb::parallel_for(0, count, [&](int k) {
        Area a = k == 0 ? outer : poly::Intersection(CentreArea(j, region, extra + k * stepover), outer);
        rings[k] = a.Loops();
    });
    while (!rings.empty() && rings.back().empty()) rings.pop_back();
    return rings;
}

// Lines at the machining angle across the centre area, spaced by the stepover.
std::vector<Polyline> ParallelLines(const Area& centre, double angleDeg, double stepover) {
    const double a = angleDeg * std::numbers::pi / 180;
    const P2 u{std::cos(a), std::sin(a)}, v = poly::Left(u);
    double v0 = std::numeric_limits<double>::infinity(), v1 = -v0, u0 = v0, u1 = -v0;
    for (const auto& s : centre.shapes)
        for (P2 p : s.outer) {
            v0 = std::min(v0, poly::Dot(p, v)), v1 = std::max(v1, poly::Dot(p, v));
            u0 = std::min(u0, poly::Dot(p, u)), u1 = std::max(u1, poly::Dot(p, u));
        }
    const int n = std::max(1, static_cast<int>(std::ceil((v1 - v0) / stepover)));
    const double step = (v1 - v0) / n;
    std::vector<Polyline> lines;
    for (int i = 1; i < n; ++i) {
        const double t = v0 + i * step;
        lines.push_back({u * (u0 - 1) + v * t, u * (u1 + 1) + v * t});
    }
    if (n == 1) lines.push_back({u * (u0 - 1) + v * ((v0 + v1) / 2), u * (u1 + 1) + v * ((v0 + v1) / 2)});
    // Clip one at a time so that each line's pieces stay together, in order along it.
    std::vector<Polyline> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto pieces = poly::ClipInside({lines[i]}, centre);
        for (auto& p : pieces)
            if (poly::Dot(p.back() - p.front(), u) < 0) std::reverse(p.begin(), p.end());
        std::sort(pieces.begin(), pieces.end(),
                  [&](const Polyline& x, const Polyline& y) { return poly::Dot(x.front(), u) < poly::Dot(y.front(), u); });
        for (auto& p : pieces)
            if (poly::Length(p, false) > 1e-6) out.push_back(std::move(p));
    }
    return out;
}

// Rough type 2: adaptive clearing of the region's material at every level
// (each level's own region where the check meshes reach into it). The tool
// may travel out of the material where its side is open: beyond a stock by
// the distance the machining allows, around the loops without a stock.
cadcam::mwToolPath AdaptiveRough(CalcContext& ctx, const WireframeJob& j, const std::vector<double>& levels,
                                 const std::vector<const Area*>& regions, const std::vector<Area>& material,
                                 double spacing) {
    AdaptiveRoughingJob a;
    a.motion = j.motion;
    ReadAdaptiveSettings(*j.geo, j.radius, j.tolerance, j.climb, L"Two-axis rough", a);
    a.top = j.wf->GetMachiningAreaHeightsParams().GetStartHeight();
    std::vector<Polyline> stock;
    for (const auto& c : poly::ContoursOf(j.geo->GetStock2dContainment(), j.tolerance))
        if (c.closed) stock.push_back(c.points);
    const double beyond = j.mp->GetCollCtrlOpStockParams().GetStockDefTolerance();
    std::vector<const Area*> planned;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Area& region = *regions[i];
        const auto found = std::find(planned.begin(), planned.end(), &region);
        if (found != planned.end()) {
            a.levels.push_back({levels[i], static_cast<std::size_t>(found - planned.begin())});
            continue;
        }
        if (region.Empty()) continue;
        Area open = region;
        // Beyond the stock: within the loops of a pocket (open where they run
        // out past the stock's edge), round those of a boss.
        if (!stock.empty() && beyond > 0 && std::isfinite(beyond)) {
            const Area widened = poly::Offset(poly::Nest(stock), beyond, j.arcTolerance);
            open = j.inside ? poly::Intersection(widened, poly::Nest(ClosedLoops(j)))
                            : poly::Difference(widened, poly::Nest(ClosedLoops(j)));
        } else if (stock.empty() && !j.inside)
            open = poly::Difference(poly::BoundingRect(region, 4 * j.radius + spacing), poly::Nest(ClosedLoops(j)));
        // What the check meshes hold at this level beyond the region is no way
        // out. Within it they count only through the region itself (its own at
        // a level they reach into): grown by the facet chord, they overlap the
        // walls and islands, and taking that overlap off would hold the tool
        // the chord off every wall.
        if (!material[i].Empty()) open = poly::Difference(open, poly::Difference(material[i], region));
        a.areas.push_back({CentreArea(j, open, spacing), CentreArea(j, open, 0), region, spacing > 0});
        planned.push_back(&region);
        a.levels.push_back({levels[i], a.areas.size() - 1});
    }
    a.operation = 3;
    return AdaptiveRoughing(ctx, a);
}

// The passes of one level of offsets or lines, in cutting order, each a loop
// or an open line, over the region's tool centre area.
std::vector<ProfileCut> RoughCuts(const WireframeJob& j, const Area& region, const Area& centre, double profileSpacing) {
    const double stepover = j.mp->GetMaxStepoverDistance();
    std::vector<ProfileCut> cuts;
    if (j.wf->GetRoughType() == 1) {
        const Area inner = profileSpacing > 0 ? CentreArea(j, region, profileSpacing) : centre;
        auto lines = ParallelLines(inner, j.mp->GetParallelMachAngleInYX(), stepover);
        const bool zigzag = j.mp->GetCurMachType() != 0;
        // Line i of a zig-zag runs back along every other line position.
        double lastV = std::numeric_limits<double>::quiet_NaN();
        bool forward = true;
        const double a = j.mp->GetParallelMachAngleInYX() * std::numbers::pi / 180;
        const P2 v = poly::Left({std::cos(a), std::sin(a)});
        for (auto& l : lines) {
            const double lv = poly::Dot(l.front(), v);
            if (std::isnan(lastV) || std::abs(lv - lastV) > 1e-6) {
                if (!std::isnan(lastV)) forward = zigzag ? !forward : true;
                lastV = lv;
            }
            if (!forward) std::reverse(l.begin(), l.end());
            cuts.push_back({std::move(l), false});
        }
        for (auto& l : Directed(centre.Loops(), false, j.climb)) cuts.push_back({std::move(l), true, MaterialSide(j.climb)});
        return cuts;
    }
    // Type 0: offsets, each from the boundary.
    auto rings = OffsetRings(j, region, profileSpacing, stepover);
    if (!j.wf->GetReverseCuttingOrderFlg()) std::reverse(rings.begin(), rings.end());
    if (j.mp->GetCurMachType() == 2) {
        // Spiral: the rings of a level joined into continuous cuts.
        std::vector<std::vector<Polyline>> directed;
        for (auto& ring : rings) directed.push_back(Directed(std::move(ring), false, j.climb));
        if (!directed.empty() && !directed.front().empty())
            directed.front().front() = StartAt(j, directed.front().front(), DrilledEntry(*j.geo));
        const double closeBy = j.wf->GetClosedOffsetFlg() ? stepover : 0.0;
        for (auto& l : SpiralCuts(directed, centre, std::max(2.5 * stepover, j.radius), closeBy))
            cuts.push_back({std::move(l), false});
        rings.clear();
    }
    // Zig-zag offsets run every other ring the other way round: climb and
    // conventional in turn.
    const bool zigzag = j.mp->GetCurMachType() == 1;
    bool climb = j.climb;
    for (auto& ring : rings) {
        for (auto& l : Directed(std::move(ring), false, climb)) cuts.push_back({std::move(l), true, MaterialSide(climb)});
        if (zigzag) climb = !climb;
    }
    if (profileSpacing > 0)
        for (auto& l : Directed(centre.Loops(), false, j.climb)) cuts.push_back({std::move(l), true, MaterialSide(j.climb)});
    return cuts;
}

cadcam::mwToolPath Rough(CalcContext& ctx, const WireframeJob& j) {
    const std::vector<double> levels = WireframeLevels(j);
    const double top = j.wf->GetMachiningAreaHeightsParams().GetStartHeight();
    const double stepover = j.mp->GetMaxStepoverDistance();
    if (!(stepover > 0) || !std::isfinite(stepover))
        Refuse(L"Two-axis rough: the stepover is {0} mm; give a stepover above 0 mm", {stepover});
    const Area region = RoughRegion(j);
    const double profileSpacing = j.wf->GetProfilePassFlg() ? std::max(0.0, j.wf->GetProfilePassSpacing()) : 0.0;
    const Area centre = CentreArea(j, region, 0);
    // So does a sliver of stock round them narrower than the tool.
    if (centre.Empty() && !j.inside && !j.geo->GetStock2dContainment().IsEmpty()) return {};
    if (centre.Empty())
        Refuse(L"Two-axis rough: the tool of {0} mm diameter does not fit into the area to clear; choose a smaller "
               L"tool or a smaller allowance",
               {2 * j.radius});

    // A level where the check meshes reach into the region (a part wider
    // below its contours) clears its own region, less what they hold there.
    // Only what the tool can sweep counts: a faceted corner tighter than the
    // tool reaches into the region where no tool goes.
    const std::vector<Area> material = CheckMaterial(j, levels);
    const Area swept = poly::Offset(centre, j.radius, j.arcTolerance);
    std::vector<Area> ownRegion(levels.size());
    std::vector<const Area*> regions;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!ReachesInto(j, material[i], swept)) {
            regions.push_back(&region);
            continue;
        }
        ownRegion[i] = poly::Difference(region, material[i]);
        regions.push_back(&ownRegion[i]);
    }
    if (j.wf->GetRoughType() == 2) return AdaptiveRough(ctx, j, levels, regions, material, profileSpacing);

    const std::vector<ProfileCut> cuts = RoughCuts(j, region, centre, profileSpacing);
    PassWriter w(j.motion);
    std::optional<P2> at;
    // A link down to the next level takes the action of the small move
    // between slices, one to a cut away from the last that of the small move
    // between passes: up by the rapid gap or up to the clearance plane where
    // they say so; else the way runs at the feed through the level above,
    // which is cleared: across it and down by a ramp, or (direct) down along
    // the way at the ramp's angle. A way that leaves the cleared area rises
    // by the rapid gap.
    const mwLinkParams& links = j.mp->GetLinkParams();
    const int layerAction = links.GetLinkBetweenSlices().GetSmallMoveHandling().GetAction();
    const int passAction = links.GetLinkBetweenPasses().GetSmallMoveHandling().GetAction();
    // Feed links stay short: across one or two stepovers of material at most.
    const double linkLimit = std::max(2.5 * stepover, j.radius);
    // A pre-drilled point is where the tool first enters each level.
    const std::optional<P2> drilled = DrilledEntry(*j.geo);
    // Feed links keep off the walls by a margin the chords of their arcs stay within.
    const double linkMargin = std::max(0.1, 10 * j.tolerance);
    // Each level's cuts, those of a level that clears its own region apart.
    std::vector<Area> ownCentres(levels.size());
    std::vector<std::vector<ProfileCut>> ownCuts(levels.size());
    for (std::size_t li = 0; li < levels.size(); ++li) {
        if (regions[li] == &region) continue;
        ownCentres[li] = CentreArea(j, *regions[li], 0);
        if (!ownCentres[li].Empty()) ownCuts[li] = RoughCuts(j, *regions[li], ownCentres[li], profileSpacing);
    }
    // Where the area falls apart into regions apart and the machining area
    // mode asks for it, each region is cleared down through every level
    // before the next; else level by level across all regions.
    const bool byRegion = j.mp->GetMachiningAreaMode() == 1 && centre.shapes.size() > 1;
    const auto regionOf = [&](P2 p) {
        for (std::size_t k = 0; k < centre.shapes.size(); ++k)
            if (poly::Contains(Area{{centre.shapes[k]}}, p)) return k;
        return std::size_t{0};
    };
    const std::size_t regionCount = byRegion ? centre.shapes.size() : 1;
    const bool closedOffsets = j.wf->GetClosedOffsetFlg();
    std::size_t done = 0;
    for (std::size_t k = 0; k < regionCount; ++k) {
        double above = top;
        const Area* aboveCentre = nullptr;  // where the tool cleared the level above, none over the top
        for (std::size_t li = 0; li < levels.size(); ++li) {
            const double z = levels[li];
            const Area& levelCentre = regions[li] == &region ? centre : ownCentres[li];
            bool first = true;
            for (const auto& c : regions[li] == &region ? cuts : ownCuts[li]) {
                if (byRegion && regionOf(c.points.front()) != k) continue;
                Polyline pts = c.closed ? StartAt(j, c.points, first && drilled ? drilled : at) : c.points;
                const bool near = at && poly::Dist(*at, pts.front()) <= linkLimit;
                // A region's first level is entered from above its own uncut material.
                const bool newRegion = first && li == 0 && k > 0;
                const int action = !at ? -1 : newRegion ? passAction : first ? layerAction : near ? -1 : passAction;
                if (action == kLinkAtClearancePlane) w.Retract();
                // Over the top level nothing is known cleared: its links rise.
                const bool atTheFeed = at && aboveCentre && !newRegion && action >= 0 &&
                                       action != kLinkAtClearancePlane && action != kLinkAtRapidGap;
                const bool direct = action == kLinkDirectWay;
                // A horizontal way down to the next level is MoveTo's own.
                const bool linked = atTheFeed && (!first || direct) &&
                                    w.LinkThroughLevelAbove(pts.front(), z, above, levelCentre, aboveCentre,
                                                            &levelCentre, direct, linkMargin);
                if (!linked) {
                    // The first cut of a level comes down through the level above, which is cleared.
                    const bool throughAbove = !newRegion && ((first && action != kLinkAtRapidGap) || near);
                    // Across the level above, where it cleared that level: its walls may stand
                    // further out than this level's.
                    const Area* across = first && aboveCentre ? aboveCentre : &levelCentre;
                    w.MoveTo(pts.front(), z, throughAbove ? across : nullptr, &levelCentre, above);
                }
                first = false;
                poly::Polyline rest(pts.begin() + 1, pts.end());
                if (c.closed) {
                    rest.push_back(pts.front());
                    if (closedOffsets) {
                        const poly::Polyline runOn = RunOnPastStart(pts, stepover);
                        rest.insert(rest.end(), runOn.begin(), runOn.end());
                    }
                }
                w.Cut(rest, z, 0, c.material);
                at = rest.empty() ? pts.front() : rest.back();
            }
            above = z;
            aboveCentre = &levelCentre;
            ++done;
            ctx.Progress(static_cast<int>(100 * done / (levels.size() * regionCount)), 3, static_cast<int>(li + 1),
                         static_cast<int>(levels.size()));
        }
    }
    w.Finish();
    return w.Take();
}

// ------------------------------------------------------------------ cycloid

// A polyline walked by length: the point and direction at any distance along it.
class Walk {
public:
    Walk(const Polyline& pts, bool closed) : pts_(pts) {
        if (closed) pts_.push_back(pts.front());
        run_.push_back(0);
        for (std::size_t i = 1; i < pts_.size(); ++i) run_.push_back(run_.back() + poly::Dist(pts_[i - 1], pts_[i]));
    }
    double Length() const { return run_.back(); }
    void At(double s, P2& p, P2& dir) const {
        s = std::clamp(s, 0.0, Length());
        std::size_t i = std::upper_bound(run_.begin(), run_.end(), s) - run_.begin();
        i = std::clamp<std::size_t>(i, 1, pts_.size() - 1);
        while (i > 1 && run_[i] - run_[i - 1] <= 1e-12) --i;
        const double len = run_[i] - run_[i - 1];
        const double t = len > 0 ? (s - run_[i - 1]) / len : 0;
        p = pts_[i - 1] + (pts_[i] - pts_[i - 1]) * t;
        dir = poly::Unit(pts_[i] - pts_[i - 1]);
    }

private:
    Polyline pts_;
    std::vector<double> run_;
};

cadcam::mwToolPath Cycloid(CalcContext& ctx, const WireframeJob& j) {
    const auto& tp = j.wf->GetTrochoidalPatternParams();
    const double r = tp.GetRadius();
    const double width = Positive(tp.GetWidth(), 2 * r);
    const double step = j.mp->GetMaxStepoverDistance();
    if (!(r > 0) || !std::isfinite(r))
        Refuse(L"Cycloid passes: the cycloid radius is {0} mm; give a radius above 0 mm", {r});
    if (!(step > 0) || !std::isfinite(step) || step > 2 * r)
        Refuse(L"Cycloid passes: the cycloid step is {0} mm; give a step above 0 mm and at most twice the radius "
               L"({1} mm)",
               {step, 2 * r});
    const double z = j.wf->GetMachiningAreaHeightsParams().GetCurveHeight();
    const double half = width / 2;
    const double maxAngle = 2.0 * std::acos(std::max(-1.0, 1.0 - j.tolerance / std::max(r, half)));
    const int perLoop = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi / std::max(maxAngle, 1e-3))), 8, 720);
    const double turn = j.climb ? 1.0 : -1.0;

    PassWriter w(j.motion);
    int done = 0;
    for (const auto& c : j.contours) {
        const Walk walk(c.points, c.closed);
        const int loops = std::max(1, static_cast<int>(std::ceil(walk.Length() / step - 1e-9)));
        std::vector<Point> pts;
        auto loopPoint = [&](double s, double phi) {
            P2 p, t;
            walk.At(s, p, t);
            const P2 q = p + t * (r * std::cos(phi)) + poly::Left(t) * (half * std::sin(phi) * turn);
            return Point(q.x, q.y, z);
        };
        // One loop in place at the start, loops advancing along the path, one loop in place at its end.
        for (int i = 1; i <= perLoop; ++i) pts.push_back(loopPoint(0, 2 * std::numbers::pi * i / perLoop));
        for (int k = 0; k < loops; ++k)
            for (int i = 1; i <= perLoop; ++i)
                pts.push_back(loopPoint(std::min(walk.Length(), (k + static_cast<double>(i) / perLoop) * step),
                                        2 * std::numbers::pi * i / perLoop));
        for (int i = 1; i <= perLoop; ++i) pts.push_back(loopPoint(walk.Length(), 2 * std::numbers::pi * i / perLoop));
        const Point first = loopPoint(0, 0);
        // Ramps stay in the slot the loops sweep.
        const Area slot = poly::Band(c.points, c.closed, std::min(r, half), j.tolerance);
        w.MoveTo({first.x(), first.y()}, z, nullptr, &slot, j.wf->GetMachiningAreaHeightsParams().GetStartHeight());
        w.Cut3(pts);
        ++done;
        ctx.Progress(100 * done / static_cast<int>(j.contours.size()), 3, done, static_cast<int>(j.contours.size()));
    }
    w.Finish();
    return w.Take();
}

class WireframeCalculator final : public ICalculator {
public:
    int Method() const override { return kWireframeMethod; }
    int Pattern(const mwGeoLib& geo) const override {
        return geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().GetPattern();
    }
    cadcam::mwToolPath Calculate(CalcContext& ctx) const override {
        const int pattern = Pattern(ctx.Geo());
        if (pattern == kPlunge) return PlungePasses(ctx);
        if (pattern == kWireFace) return FacePasses(ctx);
        if (pattern == kCurves) return CurvePasses(ctx);
        if (pattern != kWireRough && pattern != kWireProfile && pattern != kWireCycloid) ThrowPatternNotAvailable(kWireframeMethod, pattern);
        WireframeJob job = PrepareWireframe(ctx.Geo(), pattern);
        job.motion.check = job.check.Empty() ? nullptr : &job.check;
        ctx.Progress(5, 3);
        switch (pattern) {
            case kWireRough: {
                // Output type 4: lines alone, the arcs and the ramps' helices in chords.
                cadcam::mwToolPath path = Rough(ctx, job);
                const auto& tm = ctx.Geo().GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
                if (tm.GetToolpathOutputType() == kLinesOnly) ArcsToChords(path, job.tolerance);
                return path;
            }
            case kWireProfile: return Profile(ctx, job);
            default: return Cycloid(ctx, job);
        }
    }
};

}  // namespace

void RegisterWireframeCalculator(CalcRegistry& registry) {
    registry.Register(std::make_unique<WireframeCalculator>());
}

}  // namespace kvmw::calc
