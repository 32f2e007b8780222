#pragma once
// The face strategy as the turning templates see it.

#include "engine/parameters/turning/FaceParametersAccessor.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class FaceStrategy;

template <>
struct TurningStrategyTraits<FaceStrategy> {
    using Root = FaceParametersAccessor;
    using OwnGetter = FaceDefaultGetter;
    static constexpr TurningFamily kFamily = TurningFamily::Face;
    static auto* Auxiliary(Root& root) { return root.AuxiliaryTransformations.Get(); }
};

}  // namespace Kavri::Cam::MW::Turning
