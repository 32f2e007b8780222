#pragma once
// The ends of a completed turning path: the first and last sections retyped as
// approach and retract, then the path's start and end moved out to the
// approach and retract diameters where the machining asks for them, and the
// movement zone's points added.

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/SectionPasses.h"
#include "engine/task/StartEndPointPasses.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"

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

// The computed stages of the context's machining completed: their start and
// end as above, then the movement zone's points. `Strategy` needs its
// TurningStrategyTraits in scope.
template <class Strategy>
void CompleteTurningToolPath(StrategyContext& context) {
    Machining* machining = context.GetMachining();
    if (!machining || !machining->GetToolPath()) return;
    DirectGeometryAccessor access(&machining->GetGeometrySet());
    StagesBuilder stages = machining->GetToolPath()->GetStagesBuilder();
    typename TurningStrategyTraits<Strategy>::Root root(&machining->GetParameters());
    auto& entry = *TurningStrategyTraits<Strategy>::Auxiliary(root)->EntryAndExit.Get();
    MCS* mcs = access.GetMCS(true);
    CompleteTurningStartAndEnd<Strategy>(*machining, *entry.ApproachRetract.Get(), mcs, stages);
    Convert::ApplyMovementZonePointsEx(access.GetMovementZone(true), mcs, KVM::SSE::Vector3d(0, 0, 0), 1,
                                       *entry.StartEndPoint.Get(), stages, true);
}

}  // namespace Kavri::Cam::MW::Turning
