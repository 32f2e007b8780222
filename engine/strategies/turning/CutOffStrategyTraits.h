#pragma once
// The cut-off strategy as the turning templates see it.

#include "engine/parameters/turning/CutOffParametersAccessor.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class CutOffStrategy;

template <>
struct TurningStrategyTraits<CutOffStrategy>
    : TurningTraitsOf<CutOffParametersAccessor, CutOffDefaultGetter, TurningFamily::CutOff> {};

}  // namespace Kavri::Cam::MW::Turning
