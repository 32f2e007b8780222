#pragma once
// The face strategy as the turning templates see it.

#include "engine/parameters/turning/FaceParametersAccessor.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class FaceStrategy;

template <>
struct TurningStrategyTraits<FaceStrategy>
    : TurningTraitsOf<FaceParametersAccessor, FaceDefaultGetter, TurningFamily::Face> {};

}  // namespace Kavri::Cam::MW::Turning
