#pragma once
// Writing planar passes into a tool path: the tool comes down from the
// clearance plane (straight, by a helix or by a zig-zag ramp), enters and leaves
// the cut along tangent arcs on the free side, cuts polylines at one level (or
// descending along them), moves to the next pass on the level when the way is
// inside the cleared area, and otherwise goes up to the clearance plane, across
// and down again. Cuts that would enter a check mesh are raised over it.

#include <functional>
#include <optional>
#include <vector>

#include "calc/Geom.h"
#include "calc/Poly2D.h"
#include "kavri/kernel/mwGeoLib.h"

namespace kvmw::calc {

// A point's place in the XY plane, and a plane point lifted to height z.
inline poly::P2 Xy(const Point& p) { return {p.x(), p.y()}; }
inline Point At(poly::P2 p, double z) { return {p.x, p.y, z}; }

// The kernel's ramp types.
constexpr int kHelixRamp = 1, kZigZagRamp = 2, kLineRamp = 3, kProfileRamp = 4;
// The kernel's first entry and last exit kinds (mwFirstEntry, mwLastExit):
// the clearance area 0, the start point 1, the work plane 2 (from the highest
// point with the maximum Z flag), no entry 3 (exit 4), the clearance plane 4
// (exit 5).
constexpr int kEntryClearanceArea = 0, kEntryStartPoint = 1, kEntryWorkPlane = 2, kEntryNone = 3,
              kEntryClearancePlane = 4;
constexpr int kExitClearanceArea = 0, kExitStartPoint = 1, kExitWorkPlane = 2, kExitNone = 4, kExitClearancePlane = 5;
// Every action of a link's move handling (mwMoveHandling), by the way the transition and
// movement types map onto them: in the work plane direct, horizontal, along
// the surface, a spline, a step or an arc; the start and end point's (the
// rapid gap); the clearance area, the clearance plane and the incremental
// clearance plane.
enum LinkAction : int {
    kLinkDirect = 0, kLinkHorizontal = 1, kLinkClearanceArea = 2, kLinkSurface = 3, kLinkSpline = 4,
    kLinkStartEndPoint = 5, kLinkStep = 7, kLinkClearancePlane = 9, kLinkArc = 10, kLinkClearancePlaneUp = 11
};
// The two the two-axis passes rise by, and the direct way (the kernel's own
// default) straight on to where it leads.
constexpr int kLinkAtClearancePlane = kLinkClearanceArea, kLinkAtRapidGap = kLinkStartEndPoint,
              kLinkDirectWay = kLinkDirect;

// How a link runs by its action: up to the clearance plane (the clearance
// area 2, or the clearance plane 11 of the wireframe links), up by the rapid
// gap (5), or at the feed on the work plane: straight (0), across at one
// height (1), over what lies under it (3) or smoothly (4); any other action
// rises by the rapid gap.
enum class LinkWay { ClearancePlane, RapidGap, Direct, Horizontal, Surface, Smooth };
LinkWay LinkWayOf(int action);

// The side of a cut's way its material stands on.
constexpr int kMaterialOnTheLeft = -1, kMaterialOnBothSides = 0, kMaterialOnTheRight = 1;

struct Motion2DSettings {
    double toolRadius = 0;
    double safeHeight = 0;       // the clearance plane: every rapid across runs here
    // An inclined clearance plane through `planePoint` square to `planeNormal`
    // (which is not along Z), never below `safeFloor`; flat at safeHeight without.
    bool inclined = false;
    Point planePoint, planeNormal{0, 0, 1};
    double safeFloor = 0;
    // The clearance plane's height above (x, y).
    double SafeAt(double x, double y) const;
    double approachDistance = 0;  // rapid down to this far above where the cut starts
    double retractDistance = 0;   // feed up this far before the rapid up
    // Links between passes rise only this far (0: to the clearance plane)
    // above the layer before the current one, or above the current layer
    // itself with gapFromCurrentLayer.
    double linkGap = 0;
    bool gapFromCurrentLayer = false;
    double feed = 1, plungeFeed = 1, retractFeed = 1, rapidFeed = 1;
    // Lead arcs in and out: their percentages of the feed.
    double leadInFeed = 1, leadOutFeed = 1;
    bool rapidRetract = false;
    double tolerance = 0.01;
    // Where above 0, the runs of a cut at one height that lie on a circle
    // within this become arcs (ArcFitting.h); leads and links stay as they are.
    double arcFit = 0;
    // Where above 0, the chords of a cut at one height (between its arcs) are
    // thinned out within this (Douglas-Peucker).
    double thinning = 0;
    // Ramps into the material: the kinds tried in turn (kHelixRamp,
    // kZigZagRamp, kLineRamp, kProfileRamp; where none fits the tool comes
    // straight down), descending at the angle (degrees) or a helix by the
    // pitch a turn when that is above 0; a helix widens upwards by the cone
    // angle. Bounds: the helix's radius, the zig-zag's leg and the leg of the
    // profile ramp (along the area's outline), tried from the largest down.
    std::vector<int> rampKinds = {kHelixRamp};
    double rampAngleDeg = 5;
    double rampPitch = 0;
    double rampConeDeg = 0;
    double helixRadius = 0, minHelixRadius = 0;
    double zigZagLength = 0, minZigZagLength = 0;
    double profileWidth = 0;
    // Lead arcs: radius and sweep (degrees); a radius of 0 gives no arcs.
    double leadRadius = 0;
    double leadSweepDeg = 90;
    // Check meshes (part, fixture) the cuts must stay `clearance` above.
    const HeightField* check = nullptr;
    double checkClearance = 0;
    // How the path starts and ends (see FirstEntryHeight, LastExitHeight).
    double top = 0;  // the highest the calculation cuts or finds material
    int firstEntry = 4, lastExit = 5;
    bool startFromMaximumZ = false, returnToMaximumZ = false;
    bool startAtHome = false, endAtHome = false;
    Point home;
    double autoGap = 0;  // above the top for the automatic start and end: air gap and tool radius
};

// The first entry's height above (x, y), where the tool comes down to its
// first cut with `feedFrom` the height it feeds from: at the clearance plane
// (the clearance plane or area), at the start point's height (start and end
// point), at the feed distance above the material's top (the work plane),
// automatically above the top by the air gap and the tool radius, or with no
// approach from above at `feedFrom` itself. Never below `feedFrom`.
double FirstEntryHeight(const Motion2DSettings& s, double x, double y, double feedFrom);
// The last exit's height above (x, y) for a tool at height z after its
// retract feed, by the same kinds as the entry; with no exit it stays at z.
// Returning to the maximum height takes the highest of the clearance plane
// and the automatic height.
double LastExitHeight(const Motion2DSettings& s, double x, double y, double z);
// Starts the path at the home position where the entry says so, and brings
// the tool to `above` (over the first cut at its entry height): up from home
// first when home lies lower, else straight to it. A new contour and
// approach section are opened first.
void EnterFirst(PathBuilder& b, const Motion2DSettings& s, const Point& above);
// Ends the path from where the retract feed left the tool: up to the last
// exit's height and, where the exit says so, to the home position (across at
// the exit's height when home lies lower, else straight to it).
void LeaveLast(PathBuilder& b, const Motion2DSettings& s);
// Ends the path from the end of the last cut: up by the retract distance (no
// higher than the clearance plane) at the retract feed, then as LeaveLast.
void RetractAndLeaveLast(PathBuilder& b, const Motion2DSettings& s);
// A link across at height `h`: up from where the tool stands (the retract
// distance at the retract feed, the rest at rapid), across to above `to`, and
// down at rapid to the approach distance above `approachFrom`; the way on
// down is the caller's.
void LinkAcrossAt(PathBuilder& b, const Motion2DSettings& s, const Point& to, double h, double approachFrom);

// The settings of a milling calculation's kernel object: feeds, approach
// and retract distances, the clearance plane (at least the feed distances
// above `top`), ramps of the triangle-mesh parameters and the default lead-in.
// Raises misc::mwException (InvalidInput) for a feed rate that is not above 0
// or a clearance plane that is not a finite number; `what` names the calculation.
Motion2DSettings MillingMotionSettings(const mwGeoLib& geo, double toolRadius, double tolerance, double top,
                                       const wchar_t* what);

// The way a closed loop (starting at its first point) runs on past its
// start along itself for `length`, its points after the start; `direction`,
// when given, takes the way the tool travels where the run ends (along the
// chord it stops on, or the loop's tangent at the vertex it stops at).
poly::Polyline RunOnPastStart(const poly::Polyline& loop, double length, poly::P2* direction = nullptr);

// How closely the cuts of a milling calculation are replaced by arcs: with
// the triangle-mesh parameters' arc fitting on, within their arc fit factor
// (the cut tolerance where none is given) and never beyond half the cut
// tolerance, the passes keeping to the other half; 0 with it off.
double CutArcFit(const mwGeoLib& geo, double tolerance);

class PassWriter {
public:
    explicit PassWriter(const Motion2DSettings& s) : s_(s) {}

    // A closed loop cut at height z starting at its first point, with lead arcs
    // on the left (freeLeft) or right of the travel direction, kept inside `free`
    // when given. overlap: how far the cut goes on past the start.
    // `enteredFrom` is the height the tool comes down from (the level above).
    void CutLoop(const poly::Polyline& loop, double z, bool freeLeft, const poly::Area* free, double overlap,
                 double enteredFrom);
    // An open polyline at height z with the same leads.
    void CutOpen(const poly::Polyline& line, double z, bool freeLeft, const poly::Area* free, double enteredFrom);
    // A closed loop descending from zFrom to zTo over each lap, then one lap at zTo.
    void CutSpiral(const poly::Polyline& loop, const std::vector<double>& levels, double zTop, bool freeLeft,
                   const poly::Area* free);
    // Moves to p at height z: along a feed link when the tool is already at z
    // and the straight way lies inside `cleared`; else up, across and down
    // (ramping inside `rampArea` when given). Opens a working section when thenCut.
    void MoveTo(poly::P2 p, double z, const poly::Area* cleared, const poly::Area* rampArea, double enteredFrom,
                bool thenCut = true);
    // Moves at the feed from the end of a cut to p at height z through the
    // level above, which is cleared: up to `zAbove` where the tool stands
    // lower, straight across inside `cleared` (and `clearedAbove`, where the
    // tool cleared the level above, when given), `wallMargin` off their edges
    // but near the ends, then down into the level by a ramp at p; `descend`
    // goes down along the way first, at the ramp's angle (from where the rest
    // of the way lies inside `cleared`, across `clearedAbove` to there), and
    // ramps at p only for what is left, the check meshes judged at the heights
    // it passes. False, with nothing written, where the straight way leaves
    // the areas or meets the check meshes.
    bool LinkThroughLevelAbove(poly::P2 p, double z, double zAbove, const poly::Area& cleared,
                               const poly::Area* clearedAbove, const poly::Area* rampArea, bool descend,
                               double wallMargin);
    // A feed link at the tool's height along `way` (its last point where the
    // next cut starts), then down onto z by a ramp inside `rampArea` where the
    // next cut lies lower. The way is the caller's to have checked. Opens a
    // working section when thenCut.
    void LinkAlong(const poly::Polyline& way, double z, const poly::Area* rampArea, bool thenCut = true);
    // A link across at height h, which the caller found clear of everything
    // under the way and below the clearance plane, then down onto p at z as
    // the way down from the level above (`enteredFrom`) goes, ramping towards
    // `towards` (the middle of `rampArea` when not given).
    void LinkOver(poly::P2 p, double z, double h, double enteredFrom, const poly::Area* rampArea,
                  std::optional<poly::P2> towards = std::nullopt);
    // Cuts along the points at height z (in the current working section), at
    // `feed` when given (above 0), else at the cutting feed. `material` says
    // on which side of the way the material stands (kMaterialOnBothSides
    // where either may): a fitted arc keeps to the points' side of it.
    void Cut(const poly::Polyline& points, double z, double feed = 0, int material = kMaterialOnBothSides);
    // Cuts along 3D points (used by cycloids and spirals).
    void Cut3(const std::vector<Point>& points, double feed = 0);
    // Leaves the material: up by the retract distance, then up to the clearance plane.
    void Retract();
    // The path's end: up by the retract distance, then as the last exit says.
    void Finish();
    // The leads a calculator gives its cuts in place of the lead arcs: onto
    // the cut's start (in) or off its end at height z along the tangent, on
    // the free side, kept inside `free`; the elements in travel order, or
    // none for no lead.
    using LeadSource = std::function<std::optional<std::vector<Element>>(
        const Point& at, poly::P2 tangent, bool freeLeft, bool in, const poly::Area* free)>;
    void SetLeads(LeadSource source) { leads_ = std::move(source); }
    // The lead arc of the settings (shrunk to fit inside `free`), in or out at p.
    std::optional<Element> LeadArc(poly::P2 at, poly::P2 tangent, bool freeLeft, bool in, double z,
                                   const poly::Area* free) const;
    bool InCut() const { return inCut_; }
    // Whether a link at the rapid gap rises by it where that lies at or above
    // the clearance plane too (a start-and-end point link names its own
    // height), in place of going up to the plane.
    void SetGapAboveThePlane(bool on) { gapAboveThePlane_ = on; }
    // Pieces for calculators that plan their own moves: a new section (-1 a
    // working one, else a mwTPLinkSection type), and an element (a helix turn)
    // at the feed, after which the tool counts as down in the material.
    void OpenSection(int type) { b_.NewSection(type); }
    void Follow(const Element& e, double feed) {
        b_.Follow(e, feed);
        inCut_ = true;
    }
    // Whether the tool at height z keeps off the check meshes along a to b.
    bool FreeOfChecks(poly::P2 a, poly::P2 b, double z) const;
    poly::P2 Where() const { return {b_.Current().x(), b_.Current().y()}; }
    double Height() const { return b_.Current().z(); }
    cadcam::mwToolPath Take() { return b_.Take(); }

private:
    void ComeDown(poly::P2 p, double z, double enteredFrom, const poly::Area* rampArea, poly::P2 towards);
    bool LinkAtGap(poly::P2 p, double z, double enteredFrom, const poly::Area* rampArea, poly::P2 towards);
    static poly::P2 TowardsMiddle(poly::P2 p, const poly::Area* area);
    bool Ramp(poly::P2 p, double z, double zFrom, const poly::Area* rampArea, poly::P2 towards);
    bool HelixRamp(poly::P2 p, double z, double zFrom, const poly::Area& area, poly::P2 towards);
    void Helix(poly::P2 at, poly::P2 centre, double radius, double z, double zFrom);
    bool AlongProfile(poly::P2 p, double z, double zFrom, const poly::Area& area);
    bool BackAndForth(poly::P2 p, double z, double zFrom, const poly::Area& area, poly::P2 towards, double longest,
                      double shortest);
    // The lead the source gives, else the lead arc.
    std::optional<std::vector<Element>> Lead(poly::P2 at, poly::P2 tangent, bool freeLeft, bool in, double z,
                                             const poly::Area* free) const;
    void FollowLead(const std::vector<Element>& lead, int section, double feed);
    void Line3(const Point& p, double feed);
    double Lift(double x, double y, double z) const;
    // Whether the tool at height z keeps off the check meshes round the
    // circle about c of radius r (a ramp's way down).
    bool CircleFreeOfChecks(poly::P2 c, double r, double z) const;

    Motion2DSettings s_;
    LeadSource leads_;
    bool gapAboveThePlane_ = false;
    PathBuilder b_;
    bool inCut_ = false;  // the tool is down in the material
    bool started_ = false;
};

}  // namespace kvmw::calc
