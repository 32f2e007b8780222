#pragma once
// The user's start and end on a completed milling path (plunge, wireframe and
// triangle-based strategies): the last retract ends at the end position, the
// first and last sections follow their movement sequences, and the movement
// zone's start and end points are added.

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/parameters/milling/EntryExitParametersAccessors.h"
#include "kavri/host/Stages.h"

namespace Kavri::Cam::MW::Milling {

void CompleteMillingStartAndEnd(EntryAndExitBaseParametersAccessor& entryExit, const DirectGeometryAccessor& access,
                                StagesBuilder& stages);

}  // namespace Kavri::Cam::MW::Milling
