#pragma once
// The rough strategy as the turning templates see it: its own values taken
// from the model are the turning strategy getter's.

#include "engine/parameters/turning/RoughParametersAccessor.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class RoughStrategy;

template <>
struct TurningStrategyTraits<RoughStrategy> {
    using Root = RoughParametersAccessor;
    using OwnGetter = TurningDefaultGetter<RoughStrategy>;
    static constexpr TurningFamily kFamily = TurningFamily::Rough;
    static auto* Auxiliary(Root& root) { return root.AuxiliaryTransformations.Get(); }
};

}  // namespace Kavri::Cam::MW::Turning
