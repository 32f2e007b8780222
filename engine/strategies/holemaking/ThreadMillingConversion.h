#pragma once
// The kernel object of a thread-milling machining: the hole-making calculation
// in its thread-milling form with the tool, the thread's side, hand and
// diameter offset, depths, radial steps and finishing passes, cutting regime,
// clearance, moves between holes, first entry and last exit, safe point,
// leads and incremental clearance height. The holes themselves are handed to
// the kernel by the task, one at a time.

#include "engine/convert/HoleMakingConverter.h"
#include "engine/task/ToolPathTaskContext.h"

class mwGeoLib;

namespace Kavri::Cam::MW::HoleMaking {

// Fills the kernel object; false, with nothing written, when the machining has
// no tool. Errors of the host and the kernel reach the caller.
bool ConvertThreadMillingOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);

// Whether a parameter of the thread-milling strategy group is in use for the
// conversion: the rules of the depth, axial-pass, radial-step and finishing
// members by the machining's tool (a multi-turn thread mill or not).
struct ThreadMillingUsage {
    bool multiTurn = false;
    int holeDepth = 0;
    int stepSelection = 0;
    bool multiPasses = false;

    bool CommonHoleDepth() const { return holeDepth == 1 && !multiTurn; }
    bool HoleDepthFromToolLength() const { return holeDepth == 1 && multiTurn; }
    bool AxialPasses() const { return multiTurn; }
    bool LeftoverPart() const { return stepSelection == 2; }
    bool DistanceStep() const { return stepSelection == 1; }
    bool CutsStep() const { return stepSelection == 0; }
    bool FinishPasses() const { return multiPasses; }
};
ThreadMillingUsage GetThreadMillingUsage(Machining& machining);

// Whether the helix of a thread starts at the hole's end: the side, the hand
// and the cutting direction each reverse the turn, and so does the spindle.
bool IsThreadPathStartFromHoleEnd(Machining& machining);

// What thread milling adds to its hole lines: the common depth (or the
// tool's length for a multi-turn tool) and the axial passes of a multi-turn
// tool, listed from the end the helix starts at.
HoleMakingLinesSettings GetThreadMillingLinesSettings(Machining& machining);

}  // namespace Kavri::Cam::MW::HoleMaking
