#pragma once
// What the threading pages take from a mounted thread cutter and the rules
// that follow from it: the largest pitch the insert reaches, which side of
// the axis the thread segment lies on, the cutting direction a cutter set
// at right angles fixes, the tilt of the holder, and the thread's segment and
// the frame of the cone that shows the cutting direction.
//
// Only a thread cutter has these values: any other tool reads as no tool.

#include "kavri/host/Values.h"
#include "kavri/math/LCSystem.h"

#include <optional>

namespace Kavri::Cam {
class Tool;
}

namespace Kavri::Cam::MW::Turning {

inline constexpr double kThreadingEps = 1e-8;
inline bool NearValue(double a, double b) { return a - b < kThreadingEps && b - a < kThreadingEps; }

// `StrategyType` of the threading strategy group.
inline constexpr int kThreadInside = 0;
inline constexpr int kThreadOutside = 1;

struct ThreadCutterData {
    int hand = 1;             // 1 right-hand, -1 left-hand
    int profileAngle = 0;     // whole degrees
    double depth = 0.0;       // millimetres
    double orientation = 0.0; // degrees: 0 the V along the shank, 90 across it
    bool pitchRange = false;
    double minPitch = 0.0;    // millimetres
    double maxPitch = 0.0;
    int toolSide = 0;         // the tool's geometry side (1 or 2 matter)
};

// The cutter's values, or nothing without a tool or for a tool that is no
// thread cutter.
std::optional<ThreadCutterData> ReadThreadCutter(Tool* tool);

// floor(2·d·tan(t/2)·100)/100 mm, t the profile angle in radians rounded to
// hundredths, d the cutter's depth in millimetres.
double PitchMaximum(int profileAngleDegrees, double depthMm);

// +1 or -1: the side of the axis the thread segment is drawn on.
int CuttingSideSign(const std::optional<ThreadCutterData>& cutter, int strategyType, int threadDirection,
                    int cuttingDirection);

// The cutting direction (0 Left, 1 Right) that a cutter set across the
// shank (orientation 90) dictates; nothing when the cutter leaves the choice.
std::optional<int> FixedCuttingDirection(const std::optional<ThreadCutterData>& cutter, int strategyType,
                                         int threadDirection);

// -1, 0 or +1: the tilt of an outside thread cutter set along its shank,
// times 90 degrees; 0 in every other case.
int TiltSign(const std::optional<ThreadCutterData>& cutter, int strategyType, int threadDirection, int cuttingDirection);

// The thread as a segment in model coordinates (millimetres).
struct ThreadSegmentEnds {
    KVM::SSE::Vector3d start;
    KVM::SSE::Vector3d end;
};
// From (r, 0, axis) to (r, 0, axis ∓ length) in the coordinate system, r =
// sign·diameter/2; towards -Z for cutting direction 1 (Right).
ThreadSegmentEnds ThreadSegment(const LCSystem& lcs, double diameterMm, double axisMm, double lengthMm, int sign,
                                int cuttingDirection);

// The cone's frame at the segment's midpoint (metres, as the scene takes
// it): the coordinate system's axes turned about the segment's direction by
// the segment's angle to the system's Z axis. A segment of no length turns
// nothing.
LCSystem ConeFrame(const ThreadSegmentEnds& segment, const LCSystem& lcs);

// The conical select's item a cone angle (degrees) dictates: 0 at 1.79, 1 at
// 178.21, nothing otherwise.
std::optional<int> ConicalItemForAngle(double degrees);

}  // namespace Kavri::Cam::MW::Turning
