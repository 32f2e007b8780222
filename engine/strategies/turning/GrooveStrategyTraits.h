#pragma once
// The grooving strategy as the turning templates see it.

#include "engine/parameters/turning/GrooveParametersAccessor.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class GrooveStrategy;

template <>
struct TurningStrategyTraits<GrooveStrategy>
    : TurningTraitsOf<GrooveParametersAccessor, GrooveDefaultGetter, TurningFamily::Groove> {};

}  // namespace Kavri::Cam::MW::Turning
