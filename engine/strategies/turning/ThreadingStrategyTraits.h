#pragma once
// The threading strategy as the turning templates see it.

#include "engine/parameters/turning/ThreadingParametersAccessor.h"
#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class ThreadingStrategy;

template <>
struct TurningStrategyTraits<ThreadingStrategy> {
    using Root = ThreadingParametersAccessor;
    using OwnGetter = ThreadingDefaultGetter;
    static constexpr TurningFamily kFamily = TurningFamily::Threading;
    static auto* Auxiliary(Root& root) { return root.AuxiliaryTransformations.Get(); }
};

}  // namespace Kavri::Cam::MW::Turning
