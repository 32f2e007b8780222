#pragma once
// The rough strategy as the turning templates see it: its own values taken
// from the model are the turning strategy getter's.

#include "engine/parameters/turning/RoughParametersAccessor.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class RoughStrategy;

template <>
struct TurningStrategyTraits<RoughStrategy>
    : TurningTraitsOf<RoughParametersAccessor, TurningDefaultGetter<RoughStrategy>, TurningFamily::Rough> {};

}  // namespace Kavri::Cam::MW::Turning
