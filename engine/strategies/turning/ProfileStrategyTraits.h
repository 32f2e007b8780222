#pragma once
// The profile strategy as the turning templates see it: its own values taken
// from the model are the turning strategy getter's.

#include "engine/parameters/turning/ProfileParametersAccessor.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class ProfileStrategy;

template <>
struct TurningStrategyTraits<ProfileStrategy>
    : TurningTraitsOf<ProfileParametersAccessor, TurningDefaultGetter<ProfileStrategy>, TurningFamily::Profile> {};

}  // namespace Kavri::Cam::MW::Turning
