#pragma once
// The cut-off strategy as the turning templates see it.

#include "engine/parameters/turning/CutOffParametersAccessor.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class CutOffStrategy;

template <>
struct TurningStrategyTraits<CutOffStrategy> {
    using Root = CutOffParametersAccessor;
    using OwnGetter = CutOffDefaultGetter;
    static constexpr TurningFamily kFamily = TurningFamily::CutOff;
    static auto* Auxiliary(Root& root) { return root.AuxiliaryTransformations.Get(); }
};

}  // namespace Kavri::Cam::MW::Turning
