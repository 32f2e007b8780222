#pragma once
// The kernel object of a thread-milling machining: the hole-making calculation
// in its thread-milling form with the tool, the thread's side, hand and
// diameter offset, depths, radial steps and finishing passes, cutting regime,
// clearance, moves between holes, first entry and last exit, safe point,
// leads and incremental clearance height. The holes themselves are handed to
// the kernel by the task, one at a time.

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/ToolPathTaskContext.h"

class mwGeoLib;

namespace Kavri::Cam::MW::HoleMaking {

// Fills the kernel object; false, with nothing written, when the machining has
// no tool. Errors of the host and the kernel reach the caller.
bool ConvertThreadMillingOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);

// Whether the helix of a thread starts at the hole's end: the side, the hand
// and the cutting direction each reverse the turn, and so does the spindle.
bool IsThreadPathStartFromHoleEnd(Machining& machining);

// What thread milling adds to its hole lines: the common depth (or the
// tool's length for a multi-turn tool) and the axial passes of a multi-turn
// tool, listed from the end the helix starts at.
HoleMakingLinesSettings GetThreadMillingLinesSettings(Machining& machining);

}  // namespace Kavri::Cam::MW::HoleMaking
