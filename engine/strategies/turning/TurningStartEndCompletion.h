#pragma once
// The ends of a completed turning path: the first and last sections retyped as
// approach and retract, then the path's start and end moved out to the
// approach and retract diameters where the machining asks for them.

#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/SectionPasses.h"
#include "engine/task/StartEndPointPasses.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"

namespace Kavri::Cam::MW::Turning {

template <class Strategy, class ApproachRetract>
void CompleteTurningStartAndEnd(Machining& machining, ApproachRetract& approach, MCS* mcs, StagesBuilder& stages) {
    Convert::RetypeFirstSectionBegin(stages);
    Convert::RetypeLastSectionBegin(stages);

    TurningAuxDefaultGetter<Strategy> aux(machining);
    const int first = approach.FirstEntry.GetValue();
    if (approach.StartPosUse.GetValue()) {
        const DoubleValue x = aux.GetApropachRetractX(first).AsDoubleValue();
        Convert::AdjustFirstSectionStartTurning(approach.StartMovementSequence.GetValue(),
                                                x.GetValueAs(KVUnits::Meter) * 0.5, mcs, stages);
    }
    const int last = approach.LastExit.GetValue() == 0 ? first : approach.LastExit.GetValue();
    if (approach.EndPosUse.GetValue()) {
        const DoubleValue x = aux.GetApropachRetractX(last).AsDoubleValue();
        Convert::AdjustLastSectionEndTurning(approach.EndMovementSequence.GetValue(),
                                             x.GetValueAs(KVUnits::Meter) * 0.5, mcs, stages);
    }
}

}  // namespace Kavri::Cam::MW::Turning
