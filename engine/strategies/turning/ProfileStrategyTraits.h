#pragma once
// The profile strategy as the turning templates see it: its own values taken
// from the model are the turning strategy getter's.

#include "engine/parameters/turning/ProfileParametersAccessor.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class ProfileStrategy;

template <>
struct TurningStrategyTraits<ProfileStrategy> {
    using Root = ProfileParametersAccessor;
    using OwnGetter = TurningDefaultGetter<ProfileStrategy>;
    static constexpr TurningFamily kFamily = TurningFamily::Profile;
    static auto* Auxiliary(Root& root) { return root.AuxiliaryTransformations.Get(); }
};

}  // namespace Kavri::Cam::MW::Turning
