#pragma once
// Rules of the path checker for turning passes, judged in the XZ plane of the
// machine frame (X radial, Z along the spindle):
//
//  - "plane": every point lies in the XZ plane (Y = 0);
//  - "side": every point lies on the tool's side of the spindle axis (or past
//    it by at most the overtravel: a facing pass's nose crossing the axis);
//  - "gouge": the insert, placed at each point of the feed moves, stays out of
//    the part's half-section by the allowance less the tolerance; the amount is
//    how far it reaches into that;
//  - "rapid": the insert placed along the rapids stays out of the stock, but
//    for what the insert has cut away along the feed moves before;
//  - "fixture": the insert placed along every move, feed or rapid, stays out
//    of the fixture's half-section (when one is given);
//  - "feed in air" (when a reach is given): the insert placed along the feed
//    moves stays within the reach of the stock (of the part without a stock);
//  - face: "face step", passes (feed moves across X at one Z) at most the step
//    apart; "face last", the last pass on the face plus the allowance; "face
//    axis" (to the axis), a pass whose insert, at its innermost, leaves the
//    face uncut at the axis: the points of the insert that cut the face stay
//    off the axis;
//  - cut-off: "cut-off depth", the plunge reaches the inside radius and not
//    beyond it; "peck", no plunge goes deeper than the step past the deepest
//    point reached before;
//  - profile: "profile passes", the count; "profile spacing", each pass's
//    closest approach to the part the spacing beyond the next one's;
//    "profile allowance", the last pass touches the part grown by the
//    allowance, and, across from the part, stands off it by no more than the
//    tolerance along its moves but the lead moves and those across the
//    turning axis (shoulders, where the insert may bridge an undercut; along
//    it on a face);
//  - groove: "groove step", plunge positions at most the step apart;
//    "groove width", the first and last at the limits; "groove bottom", each
//    plunge ends with the insert on the grown part; "peck" as for cut-off,
//    per plunge;
//  - rough: "rough step", the levels of the cuts (working moves across `up`)
//    at most the step apart; "rough left", stock within the range along the
//    cuts that no feed move has cut and that stands farther than `within`
//    off the part (but where the part lies on both sides within `bridge`
//    along the cuts, an undercut, or within `cornerSlack` of a part corner);
//  - thread: "thread start", every pass starts at one Z; "thread feed", the
//    moves along Z at pitch × spindle speed; "thread depth", the passes'
//    depths below the major radius by the rule; "thread reach", no point
//    deeper than the thread or beyond its ends by the clearance and overcut.

#include <optional>
#include <string>
#include <vector>

#include "PathChecker.h"
#include "PathCheckerHoles.h"

namespace Kavri::Testing {

// The insert in the tool contour frame: u along the turning axis, v negative
// away from the axis (a point (u, v) lies at tip + u·Z − v·X for a tool on the
// +X side), tip at the origin.
struct TurningInsert {
    std::vector<P2> contour;
    // The point the path carries, in the same frame.
    P2 reference;
    // The insert turned about the reference point, counter-clockwise in (u, v).
    double tiltDeg = 0.0;
};

struct TurningFaceRule {
    double faceZ = 0.0;
    double step = 1.0;
    double allowance = 0.0;
    // The face reaches the axis; the part lies this way along Z from it.
    bool toAxis = false;
    double partSide = -1.0;
};

struct TurningCutOffRule {
    double insideRadius = 0.0;
    std::optional<double> step;  // pecks at most this deep
};

// A profile: `passes` passes (working sections), each `spacing` farther out
// than the next, the last leaving the allowance where the insert reaches.
struct TurningProfileRule {
    int passes = 1;
    double spacing = 0.0;
    // The cutting side is the face: shoulders run along Z, not along X.
    bool face = false;
};

// A groove: plunges along `into` (radial frame: {-1, 0} on a diameter, {0, -1}
// on a face) at most `step` apart, covering the positions `from` to `to`
// across (Z on a diameter, the radius on a face), each down to the grown part.
struct TurningGrooveRule {
    P2 into{-1, 0};
    double step = 1.0;
    double from = 0.0, to = 0.0;
    std::optional<double> peck;  // pecks at most this deep
};

// A rough: levels climbing along `up` (radial frame), cuts across it.
struct TurningRoughRule {
    P2 up{1, 0};
    double step = 1.0;
    double within = 0.0;
    double bridge = 0.0;
    double cornerSlack = 0.0;
    // The range along the cuts the stock left is judged in (Z on a diameter).
    double from = 0.0, to = 0.0;
    double sampleStep = 0.25;
};

// A thread on the major radius from `startZ` along `direction` (+1 or -1)
// over `length`: passes `first`, each deeper by at least `least` and at least
// first·√k, up to `rough`, then `finishing` passes at `depth`.
struct TurningThreadRule {
    double majorRadius = 0.0;
    double startZ = 0.0;
    double direction = -1.0;
    double length = 0.0;
    double clearance = 0.0, overcut = 0.0;
    double first = 0.0, least = 0.0, rough = 0.0, depth = 0.0;
    int finishing = 1;
    double feed = 0.0;  // pitch × spindle speed
    bool outside = true;
};

struct TurningCheckOptions {
    // The machine frame the plane is taken in (its origin, X and Z axes).
    HoleFrame mcs;
    // +1: the tool works at X >= 0; -1: at X <= 0 (mirrored).
    double side = 1.0;
    double axisOvertravel = 0.0;
    TurningInsert insert;
    // Half-sections in the radial frame: x the radius (>= 0), y the Z.
    Region part;
    Region stock;
    Region fixture;
    double allowance = 0.0;
    double tolerance = 0.01;
    double sampleStep = 0.25;
    // Feed moves keep the insert at most this far off the stock (the part).
    std::optional<double> feedReach;
    std::optional<TurningFaceRule> face;
    std::optional<TurningCutOffRule> cutOff;
    std::optional<TurningProfileRule> profile;
    std::optional<TurningGrooveRule> groove;
    std::optional<TurningRoughRule> rough;
    std::optional<TurningThreadRule> thread;
};

struct TurningFault {
    std::string rule;
    int stage = -1;
    P3 position;  // in the machine frame
    double amount = 0.0;
    std::string Describe() const;
};

// One fault per stage and rule (its worst place).
std::vector<TurningFault> CheckTurningPath(const StageList& path, const TurningCheckOptions& options);

std::string DescribeTurningFaults(const std::vector<TurningFault>& faults);

}  // namespace Kavri::Testing
