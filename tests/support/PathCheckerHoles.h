#pragma once
// Rules of the path checker for hole paths.
//
// Thread milling: every helix turns about a hole's axis with the asked radius
// and pitch, in the asked direction and hand; no cut goes past the thread's
// end; links stay at or above the asked level; and the tool enters the part
// nowhere but in the thread it cuts.
//
// Drilling cycles (centering, countersinking, counterboring, drilling,
// reaming, tapping): each hole section plunges on its hole's axis, in the
// holes' order, down exactly to the hole's bottom; nothing goes below a hole's
// R level outside the hole sections; links stay at or above the asked level
// and clear of part and fixture; no move above a hole's R but the leads runs
// at a feed (the air between the clearance and R is crossed at rapid) unless
// the machining feeds its approach; with a pause asked, each bottom gets
// exactly one. Asked for, a hole section also keeps the pecking rules (pecks at most
// the peck depth, chip-breaking back-offs, full retracts to R and back above
// the depth reached), the repeat count of a reamer's in-out, or a tap's rules
// (one descent, never rapid, its feed per turn of the pitch, the spindle
// turned back at the bottom and set right before the section ends).
//
// The stages are taken in a frame (origin and axes, model millimetres) whose Z
// is the holes' axis direction; holes, levels and the part mesh are given in
// that frame.

#include "PathChecker.h"

#include <optional>
#include <string>
#include <vector>

namespace Kavri::Testing {

struct HoleFrame {
    P3 origin;
    P3 xAxis{1, 0, 0};
    P3 zAxis{0, 0, 1};
    // A model point in the frame.
    P3 ToLocal(const P3& p) const;
    P3 DirectionToLocal(const P3& v) const;
};

// One thread: its axis and its extent along it (the helix runs between).
struct ThreadHole {
    P2 axis;
    double top = 0.0;
    double bottom = 0.0;
};

struct ThreadCheckOptions {
    HoleFrame frame;
    std::vector<ThreadHole> holes;
    // Radii of the helices (one per radial pass); each helix has one of them.
    std::vector<double> radii;
    double pitch = 1.0;
    bool counterClockwise = true;  // about the frame's +Z
    bool rightHand = true;
    // The thread the tool cuts: internal (a hole) or external (a boss), its
    // major diameter and its radial depth; the tool's diameter.
    bool internal = true;
    double threadDiameter = 0.0;
    double threadDepth = 0.0;
    double toolDiameter = 0.0;
    // Link sections stay at or above this height in the frame.
    std::optional<double> linkLevel;
    // The part in the frame; the cut of each thread is no gouge.
    const Mesh* part = nullptr;
    double tolerance = 0.01;
    double sampleStep = 0.5;
};

struct ThreadFault {
    std::string rule;  // "axis", "radius", "pitch", "direction", "hand", "past end", "low link", "gouge"
    int stage = -1;
    P3 position;
    double amount = 0.0;
    std::string Describe() const;
};

// Every fault, one per stage and rule; also how many helices were seen.
struct ThreadCheckResult {
    std::vector<ThreadFault> faults;
    int helices = 0;
};

ThreadCheckResult CheckThreadPath(const StageList& path, const ThreadCheckOptions& options);

std::string DescribeThreadFaults(const std::vector<ThreadFault>& faults);

// One drilled hole: its axis, the lowest point the tool's tip reaches (depth
// and breakthrough) and its R level, in the frame.
struct DrilledHole {
    P2 axis;
    double bottom = 0.0;
    double r = 0.0;
    std::optional<double> top = std::nullopt;  // where pecks are counted from; R when not given
};

// Each feed descent goes at most `depth` below the deepest point reached
// before it; between pecks the tool backs off `backOff` and feeds on (chip
// breaking), or leaves to R and comes back to `backOff` above the depth
// reached (full retract).
struct PeckRules {
    double depth = 0.0;
    double backOff = 0.0;
    bool fullRetract = false;
};

// One descent per hole section, never rapid, every feed per turn (mode 1) of
// the pitch; the spindle turned against `direction` at the bottom and set
// back to it before the section ends.
struct TapRules {
    double pitch = 0.0;
    int direction = 0;  // 0 clockwise, 1 counter-clockwise
};

struct DrillCheckOptions {
    HoleFrame frame;
    std::vector<DrilledHole> holes;  // in the order they are to be machined
    std::optional<double> linkLevel;
    const Mesh* part = nullptr;
    const Mesh* fixture = nullptr;
    double toolDiameter = 0.0;
    bool pauses = false;  // one pause (a Command stage) at each bottom
    // The machining feeds its approach down to R (its rapid approach is off):
    // feed moves at or above R are no fault.
    bool feedAboveR = false;
    std::optional<PeckRules> pecks;
    std::optional<int> repeats;  // descents to the bottom in each hole section
    std::optional<TapRules> tap;
    double tolerance = 0.01;
    double sampleStep = 0.5;
};

// Faults by rule: "off axis", "order", "bottom", "missing hole", "below R",
// "feed in air", "low link", "gouge", "pause", "peck", "back-off", "full retract", "repeat",
// "rapid in hole", "tap feed", "tap descent", "spindle reversal"; and how many
// hole sections were seen.
struct DrillCheckResult {
    std::vector<ThreadFault> faults;
    int holeSections = 0;
};

DrillCheckResult CheckDrillingPath(const StageList& path, const DrillCheckOptions& options);

}  // namespace Kavri::Testing
