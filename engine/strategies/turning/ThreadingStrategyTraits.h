#pragma once
// The threading strategy as the turning templates see it.

#include "engine/parameters/turning/ThreadingParametersAccessor.h"
#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class ThreadingStrategy;

template <>
struct TurningStrategyTraits<ThreadingStrategy>
    : TurningTraitsOf<ThreadingParametersAccessor, ThreadingDefaultGetter, TurningFamily::Threading> {};

}  // namespace Kavri::Cam::MW::Turning
