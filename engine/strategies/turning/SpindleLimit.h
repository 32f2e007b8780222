#pragma once
// A turning machining's spindle turns at its speed, held to its speed limit
// (the kernel turns it at the lower of the two). The feeds that follow a turn,
// the speed the strategy answers as used and the pages show are that speed.

#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "kavri/host/ValidityChecker.h"

namespace Kavri::Cam::MW::Turning {

// The speed the spindle turns at, in revolutions per minute: the spindle
// speed, held to the limit where one above 0 is set.
double CutSpindleSpeed(const TurningMachiningFitsParametersAccessor& fits);

// Answers a request for the spindle speed that the limit lowers with the
// speed cut; false for any other request.
bool TakeSpindleSpeedWithinLimit(ValueFromSourceContext& context, const TurningMachiningFitsParametersAccessor& fits);

// A warning on the spindle speed where it lies above the limit, with both numbers.
void WarnOfSpindleLimit(Auxiliary::BaseValidityChecker& checker, TurningMachiningFitsParametersAccessor& fits);

}  // namespace Kavri::Cam::MW::Turning
