#include "engine/strategies/milling/MillingStartEndCompletion.h"

#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StartEndPointPasses.h"

namespace Kavri::Cam::MW::Milling {

void CompleteMillingStartAndEnd(EntryAndExitBaseParametersAccessor& entryExit, const DirectGeometryAccessor& access,
                                StagesBuilder& stages) {
    MCS* mcs = access.GetMCS(true);
    auto& approach = *entryExit.ApproachRetract.Get();
    if (approach.EndPosUse.GetValue())
        Convert::SetLastSectionMoveEnd(KVM::SSE::Vector3d(approach.EndPosX.GetValueAs(KVUnits::Meter),
                                                          approach.EndPosY.GetValueAs(KVUnits::Meter),
                                                          approach.EndPosZ.GetValueAs(KVUnits::Meter)),
                                       mcs, stages);
    if (approach.StartPosUse.GetValue())
        Convert::AdjustFirstSectionStart(approach.StartMovementSequence.GetValue(), mcs, stages);
    if (approach.EndPosUse.GetValue())
        Convert::AdjustLastSectionEnd(approach.EndMovementSequence.GetValue(), mcs, stages);
    Convert::ApplyMovementZonePoints(access.GetMovementZone(true), mcs, *entryExit.StartEndPoint.Get(), stages, false);
}

}  // namespace Kavri::Cam::MW::Milling
