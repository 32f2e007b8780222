#pragma once
// What a mounted thread cutter tells a threading machining: the cutter's
// values, and the cutting direction a cutter set across its shank fixes.
// The strategy works the direction used out from here, and the threading
// pages show it.
//
// Only a thread cutter has these values: any other tool reads as no tool.

#include <optional>

namespace Kavri::Cam {
class Machining;
class Tool;
}  // namespace Kavri::Cam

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

// The cutting direction (0 Left, 1 Right) that a cutter set across the
// shank (orientation 90) dictates; nothing when the cutter leaves the choice.
std::optional<int> FixedCuttingDirection(const std::optional<ThreadCutterData>& cutter, int strategyType,
                                         int threadDirection);

// floor(2·d·tan(t/2)·100)/100 mm, t the profile angle in radians rounded to
// hundredths, d the cutter's depth in millimetres: the largest pitch a V of
// that profile reaches at that depth, for a cutter made for no pitch range.
double PitchMaximum(int profileAngleDegrees, double depthMm);

// The cutting direction the machining's thread is cut in: the one its cutter
// fixes, else the one it holds.
int UsedCuttingDirection(Machining& machining);

}  // namespace Kavri::Cam::MW::Turning
