#pragma once
// The grooving strategy as the turning templates see it.

#include "engine/parameters/turning/GrooveParametersAccessor.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class GrooveStrategy;

template <>
struct TurningStrategyTraits<GrooveStrategy> {
    using Root = GrooveParametersAccessor;
    using OwnGetter = GrooveDefaultGetter;
    static constexpr TurningFamily kFamily = TurningFamily::Groove;
    static auto* Auxiliary(Root& root) { return root.AuxiliaryTransformations.Get(); }
};

}  // namespace Kavri::Cam::MW::Turning
