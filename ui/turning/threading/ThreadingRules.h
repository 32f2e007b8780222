#pragma once
// What the threading pages take from a mounted thread cutter (its values and
// the cutting direction it fixes, and the largest pitch the insert reaches,
// are the strategy's) and the rules that follow from it: which side of the
// axis the thread segment lies on, the tilt of the holder, and the thread's
// segment and the frame of the cone that shows the cutting direction.

#include "engine/strategies/turning/ThreadCutterRules.h"
#include "kavri/host/Values.h"
#include "kavri/math/LCSystem.h"

#include <optional>

namespace Kavri::Cam {
class Tool;
}

namespace Kavri::Cam::MW::Turning {

// +1 or -1: the side of the axis the thread segment is drawn on.
int CuttingSideSign(const std::optional<ThreadCutterData>& cutter, int strategyType, int threadDirection,
                    int cuttingDirection);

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
