#pragma once
// The user's start and end on a completed milling path (plunge, wireframe and
// triangle-based strategies): the last retract ends at the end position, the
// first and last sections follow their movement sequences, and the movement
// zone's start and end points are added.

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/parameters/milling/EntryExitParametersAccessors.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"

namespace Kavri::Cam::MW::Milling {

void CompleteMillingStartAndEnd(EntryAndExitBaseParametersAccessor& entryExit, const DirectGeometryAccessor& access,
                                StagesBuilder& stages);

// The same on the computed path of the context's machining, with the
// entry-and-exit group `entryExitOf` picks from the set `Strategy` types;
// false, with nothing done, without a machining or a path.
template <class Strategy, class EntryExitOf>
bool CompleteMillingStartAndEnd(StrategyContext& context, EntryExitOf entryExitOf) {
    Machining* machining = context.GetMachining();
    if (!machining) return false;
    auto parameters = Strategy::GetParameters(*machining);
    const DirectGeometryAccessor access(&machining->GetGeometrySet());
    ToolPath* path = machining->GetToolPath();
    if (!path) return false;
    StagesBuilder stages = path->GetStagesBuilder();
    CompleteMillingStartAndEnd(entryExitOf(parameters), access, stages);
    return true;
}

}  // namespace Kavri::Cam::MW::Milling
