// Face passes. The area is the drive curves' closed loops nested even-odd
// (face mill area 0) or their axis-parallel rectangle (1). The tool centre
// runs up to 0.6 of the diameter beyond the area, so a converter's border
// expansion of -0.1 D puts the tool's edge on the border.
//
// Passes are straight lines at the machining angle + 90 degrees, a stepover
// apart across the centre area, the last on its far edge (a single pass runs
// through the middle). The start corner mode names the corner of the centre
// area's axis-parallel box the first pass starts nearest to: bit 0 the high X
// side, bit 1 the high Y side (0 low X low Y, 1 high X low Y, 2 low X high Y,
// 3 high X high Y). The first pass runs away from that corner's end; zig-zag
// (machining type 1) reverses every other pass, one way repeats the first
// direction. With the optimal direction flag the passes run along the long
// side of the smallest rectangle enclosing the area.
//
// The passes are cut on each of the rough cuts' number of layers, the rough
// pass spacing apart, top first, the last at the drive curves' height plus the
// stock remain. A link to the next pass of a layer (the small move along the
// cut) or to the next layer (the small move between passes) rises by the
// rapid gap (above the clearance plane too), or up to the clearance plane,
// where its action says so; else
// zig-zag passes link along the area and one-way passes over it.

#include "calc/FacePasses.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "calc/Geom.h"
#include "calc/LeadPaths.h"
#include "calc/Motion2D.h"
#include "calc/Poly2D.h"
#include "calc/Refusal.h"

namespace kvmw::calc {
namespace {

using poly::Area;
using poly::P2;
using poly::Polyline;

constexpr double kBeyond = 0.6;  // of the diameter


// The direction of the long side of the smallest rectangle around the points
// (rotating calipers on the convex hull), in radians.
double LongSideAngle(std::vector<P2> points) {
    std::sort(points.begin(), points.end(), [](P2 a, P2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    Polyline hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t base = hull.size();
        for (P2 p : points) {
            while (hull.size() >= base + 2 && poly::Cross(hull.back() - hull[hull.size() - 2], p - hull.back()) <= 0)
                hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back();
        std::reverse(points.begin(), points.end());
    }
    double bestArea = std::numeric_limits<double>::infinity(), best = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const P2 edge = hull[(i + 1) % hull.size()] - hull[i];
        if (poly::Norm(edge) < 1e-12) continue;
        const P2 u = poly::Unit(edge), v = poly::Left(u);
        double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
        for (P2 p : hull) {
            u0 = std::min(u0, poly::Dot(p, u)), u1 = std::max(u1, poly::Dot(p, u));
            v0 = std::min(v0, poly::Dot(p, v)), v1 = std::max(v1, poly::Dot(p, v));
        }
        const double area = (u1 - u0) * (v1 - v0);
        if (area < bestArea - 1e-9) {
            bestArea = area;
            best = u1 - u0 >= v1 - v0 ? std::atan2(u.y, u.x) : std::atan2(v.y, v.x);
        }
    }
    return best;
}

// The pieces of a pass along which the tool, grown by the gap `keepOff`
// was built with, stays clear of the check meshes standing above the level
// `z`: a fixture in the pass's way ends the pass before it and takes it up
// again beyond.
std::vector<Polyline> ClearPieces(const Polyline& pass, const HeightField& keepOff, double z, double step,
                                  double tolerance) {
    const auto blocked = [&](P2 p) {
        const double top = keepOff.TopAt(p.x, p.y);
        return std::isfinite(top) && top > z + tolerance;
    };
    std::vector<Polyline> pieces;
    Polyline current;
    bool wasBlocked = pass.empty() || blocked(pass.front());
    if (!wasBlocked) current.push_back(pass.front());
    for (std::size_t i = 0; i + 1 < pass.size(); ++i) {
        const P2 a = pass[i], b = pass[i + 1];
        const int n = std::max(1, static_cast<int>(std::ceil(poly::Dist(a, b) / step)));
        P2 previous = a;
        for (int k = 1; k <= n; ++k) {
            const P2 p = a + (b - a) * (static_cast<double>(k) / n);
            const bool isBlocked = blocked(p);
            if (isBlocked != wasBlocked) {
                // Where the tool meets the meshes, to within the tolerance.
                P2 lo = previous, hi = p;
                for (int it = 0; it < 40 && poly::Dist(lo, hi) > tolerance / 4; ++it) {
                    const P2 mid = (lo + hi) * 0.5;
                    (blocked(mid) == wasBlocked ? lo : hi) = mid;
                }
                if (wasBlocked) {
                    current = {hi};
                } else {
                    current.push_back(lo);
                    pieces.push_back(std::move(current));
                    current.clear();
                }
                wasBlocked = isBlocked;
            }
            if (!isBlocked && k == n) current.push_back(p);
            previous = p;
        }
    }
    if (!wasBlocked) pieces.push_back(std::move(current));
    std::erase_if(pieces, [](const Polyline& piece) { return piece.size() < 2 || poly::Length(piece, false) < 1e-6; });
    return pieces;
}

}  // namespace

cadcam::mwToolPath FacePasses(CalcContext& ctx) {
    const mwGeoLib& geo = ctx.Geo();
    const mw5axParams& mp = geo.GetMachParam();
    const auto& wf = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    const auto& cuts = mp.GetMultiCutsRoughParams();
    const double diameter = geo.GetToolInfo() ? geo.GetToolInfo()->GetDiameter() : 0.0;
    if (!(diameter > 0) || !std::isfinite(diameter))
        Refuse(L"Face passes need a milling tool with a diameter above 0 mm (the tool's diameter is {0} mm); assign a "
               L"milling tool",
               {diameter});
    const int layers = cuts.GetNumberOfRoughCuts();
    const double depthStep = cuts.GetRoughPassSpacing();
    if (layers < 1) Refuse(L"Face passes: the number of layers is {0}; give at least 1 layer", {layers});
    if (!(depthStep > 0) || !std::isfinite(depthStep))
        Refuse(L"Face passes: the depth step is {0} mm; give a depth step above 0 mm", {depthStep});
    const double stepover = mp.GetMaxStepoverDistance();
    if (!(stepover > 0) || !std::isfinite(stepover))
        Refuse(L"Face passes: the stepover is {0} mm; give a stepover above 0 mm", {stepover});
    const double tolerance = std::clamp(mp.GetCutTolerance() > 0 ? mp.GetCutTolerance() : 0.01, 1e-4, 1.0);

    const auto contours = poly::ContoursOf(geo.GetDriveCurves(), tolerance);
    std::vector<Polyline> loops;
    double plane = 0;
    for (const auto& c : contours)
        if (c.closed && c.points.size() >= 3) loops.push_back(c.points), plane = c.z;
    if (loops.empty()) Refuse(L"Face passes: there is no closed outline to face; pick the stock, the part or faces");
    Area area = poly::Nest(loops);
    if (wf.GetMachiningAreaRoughingParams().GetFaceMillArea() == 1) area = poly::BoundingRect(area, 0);
    const double radius = diameter / 2;
    const Area centre = poly::Offset(area, kBeyond * diameter, tolerance / 4);

    // The pass frame: u along the passes, v across them.
    double angle = (wf.GetMachiningAngle() + 90.0) * std::numbers::pi / 180;
    std::vector<P2> points;
    for (const auto& s : centre.shapes) points.insert(points.end(), s.outer.begin(), s.outer.end());
    if (wf.GetOptimalMachiningDirectionFlg()) angle = LongSideAngle(points);
    const P2 u{std::cos(angle), std::sin(angle)}, v = poly::Left(u);
    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300, x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (P2 p : points) {
        u0 = std::min(u0, poly::Dot(p, u)), u1 = std::max(u1, poly::Dot(p, u));
        v0 = std::min(v0, poly::Dot(p, v)), v1 = std::max(v1, poly::Dot(p, v));
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const int mode = wf.GetStartCornerMode();
    const P2 corner{(mode & 1) ? x1 : x0, (mode & 2) ? y1 : y0};
    const bool fromLowV = poly::Dot(corner, v) - v0 <= v1 - poly::Dot(corner, v);
    const bool forwardFirst = poly::Dot(corner, u) - u0 <= u1 - poly::Dot(corner, u);

    // Pass positions across, from the start side; the edges just inside so
    // that clipping keeps them.
    constexpr double kInside = 1e-3;
    std::vector<double> across;
    if (wf.GetSingleCutFlg()) {
        across.push_back((v0 + v1) / 2);
    } else {
        const double width = std::max(0.0, v1 - v0 - 2 * kInside);
        const int n = static_cast<int>(std::ceil(width / stepover - 1e-9));
        for (int i = 0; i <= n; ++i) {
            const double d = std::min(width, i * stepover) + kInside;
            across.push_back(fromLowV ? v0 + d : v1 - d);
        }
    }
    const bool zigzag = mp.GetCurMachType() == 1;
    std::vector<Polyline> passes;
    bool forward = forwardFirst;
    for (double t : across) {
        auto pieces = poly::ClipInside({{u * (u0 - 1) + v * t, u * (u1 + 1) + v * t}}, centre);
        for (auto& p : pieces)
            if ((poly::Dot(p.back() - p.front(), u) < 0) == forward) std::reverse(p.begin(), p.end());
        std::sort(pieces.begin(), pieces.end(), [&](const Polyline& a, const Polyline& b) {
            return (poly::Dot(a.front(), u) < poly::Dot(b.front(), u)) == forward;
        });
        for (auto& p : pieces)
            if (poly::Length(p, false) > 1e-9) passes.push_back(std::move(p));
        if (zigzag) forward = !forward;
    }

    const double bottom = plane + (std::isfinite(mp.GetStockRemain()) ? mp.GetStockRemain() : 0.0);
    const double top = bottom + (layers - 1) * depthStep;
    Motion2DSettings motion = MillingMotionSettings(geo, radius, tolerance, top + depthStep, L"Face passes");
    // The check meshes of the part and fixture operations; the passes keep
    // off them by the operations' distance (a fixture's safe gap).
    std::vector<const mwMeshArray*> meshes;
    double gap = 0;
    const auto& ops = mp.GetCollisionControlOperations();
    const mwMeshArray* arrays[] = {&geo.GetCheckSurfArray1(), &geo.GetCheckSurfArray2()};
    for (std::size_t i = 0; i < 2; ++i) {
        if (arrays[i]->GetMeshes().empty()) continue;
        meshes.push_back(arrays[i]);
        if (i < ops.size() && std::isfinite(ops[i].GetCheckSurfDistance1()))
            gap = std::max(gap, ops[i].GetCheckSurfDistance1());
    }
    // Passes, leads and links keep the tool that far off sideways, and pass
    // over the meshes that far above.
    const HeightField check(meshes, std::max(0.0, radius + gap - 0.01));
    if (!meshes.empty()) {
        motion.check = &check;
        motion.checkClearance = gap;
        std::vector<Polyline> clear;
        for (const Polyline& pass : passes)
            for (Polyline& piece : ClearPieces(pass, check, bottom, std::max(0.25, radius / 4), tolerance))
                clear.push_back(std::move(piece));
        passes = std::move(clear);
    }

    // A pass leads in along itself up to where the tool first touches the
    // area, and out from where it last does: those runs at the lead-in and
    // lead-out feeds.
    const Area touched = poly::Offset(area, radius, tolerance / 4);
    struct Runs {
        Polyline in, cut, out;
    };
    std::vector<Runs> runs;
    for (const auto& pass : passes) {
        Runs r;
        const auto inside = poly::ClipInside({pass}, touched);
        if (inside.empty() || pass.size() != 2) {
            r.cut.assign(pass.begin() + 1, pass.end());
        } else {
            // The first and last touch along the pass, whichever way the pieces run.
            const P2 along = pass.back() - pass.front();
            P2 entry = inside.front().front(), exit = entry;
            for (const auto& piece : inside)
                for (P2 p : piece) {
                    if (poly::Dot(p - entry, along) < 0) entry = p;
                    if (poly::Dot(p - exit, along) > 0) exit = p;
                }
            if (poly::Dist(pass.front(), entry) > 1e-9) r.in.push_back(entry);
            if (poly::Dist(entry, exit) > 1e-9) r.cut.push_back(exit);
            if (poly::Dist(exit, pass.back()) > 1e-9) r.out.push_back(pass.back());
        }
        runs.push_back(std::move(r));
    }

    // The leads the links give each place: the first entry, a link to the
    // next pass of the layer (the small move along the cut: its neighbour), to
    // the next layer (the small move between passes: the same area again),
    // the last exit. They stay off the area's material and above the
    // check meshes, on whichever side of the pass they fit; a pass's lead-out
    // waits for what follows it to know its place.
    const mwLinkParams& links = mp.GetLinkParams();
    const auto clear = [&](const Point& p) {
        if (poly::Contains(touched, Xy(p)) && poly::BoundaryDistance(touched, Xy(p)) > tolerance) return false;
        if (!motion.check) return true;
        const double top = motion.check->TopAt(p.x(), p.y());
        return !std::isfinite(top) || top + motion.checkClearance <= p.z() + tolerance;
    };
    const auto lead = [&](LeadPlace place, bool in, const Point& at, P2 tangent) {
        std::optional<std::vector<Element>> way;
        if (const mwLeadParams* params = LeadAt(links, place, in, true))
            for (int side : {1, -1})
                if (!way) way = LeadPath(*params, LeadFrame{at, tangent, side, in, radius, {}, {}}, clear);
        return way;
    };
    struct Ending {
        Point at;
        P2 tangent;
        int layer;
    };
    std::optional<Ending> ending;
    PassWriter w(motion);
    const auto leadOut = [&](LeadPlace place) {
        if (!ending) return;
        if (const auto way = lead(place, false, ending->at, ending->tangent)) {
            w.OpenSection(Section::LEAD_OUT);
            for (const Element& e : *way) w.Follow(e, motion.leadOutFeed);
        }
        ending.reset();
    };
    // A link to the next pass of the layer takes the action of the small move
    // along the cut, to the next layer that of the small move between passes.
    const int alongAction = links.GetGapsAlongCut().GetSmallMoveHandling().GetAction();
    const int layerAction = links.GetLinkBetweenPasses().GetSmallMoveHandling().GetAction();
    double above = top + depthStep;
    for (int layer = 0; layer < layers; ++layer) {
        const double z = top - layer * depthStep;
        for (std::size_t i = 0; i < passes.size(); ++i) {
            const P2 start = passes[i].front(), along = passes[i].back() - passes[i].front();
            LeadPlace place = LeadPlace::FirstEntry;
            int action = -1;
            if (ending) {
                place = ending->layer == layer ? LeadPlace::GapsAlongCut : LeadPlace::BetweenPasses;
                action = ending->layer == layer ? alongAction : layerAction;
                leadOut(place);
            }
            const auto in = lead(place, true, At(start, z), along);
            // Zig-zag passes link along the area, one-way passes and links at
            // the rapid gap over it; a link at the clearance plane leaves for it.
            if (action == kLinkAtClearancePlane) w.Retract();
            const bool alongTheArea = zigzag && action != kLinkAtRapidGap;
            // The start-and-end point's link rises by the rapid gap wherever
            // that lies, above the clearance plane too: it is not the plane's.
            w.SetGapAboveThePlane(action == kLinkAtRapidGap);
            w.MoveTo(in ? Xy(in->front().start) : start, in ? in->front().start.z() : z, alongTheArea ? &centre : nullptr,
                     &centre, above, !in);
            if (in) {
                w.OpenSection(Section::LEAD_IN);
                for (const Element& e : *in) w.Follow(e, motion.leadInFeed);
                w.OpenSection(-1);
            }
            w.Cut(runs[i].in, z, motion.leadInFeed);
            w.Cut(runs[i].cut, z);
            w.Cut(runs[i].out, z, motion.leadOutFeed);
            ending = Ending{At(passes[i].back(), z), along, layer};
        }
        above = z;
        ctx.Progress(100 * (layer + 1) / layers, 3, layer + 1, layers);
    }
    leadOut(LeadPlace::LastExit);
    w.Finish();
    return w.Take();
}

}  // namespace kvmw::calc
