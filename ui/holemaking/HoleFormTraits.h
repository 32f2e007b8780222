#pragma once
// The parameter accessors the hole strategies' form tabs work with.

#include "engine/strategies/holemaking/HoleCutterStrategies.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"
#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW::UI {

template <>
struct StrategyFormTraits<MW::HoleMaking::HoleCenteringStrategy> {
    using ParametersAccessor = MW::HoleMaking::HoleCenteringParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::HoleMaking::HoleCounterboreStrategy> {
    using ParametersAccessor = MW::HoleMaking::HoleCounterboreParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::HoleMaking::HoleCountersinkStrategy> {
    using ParametersAccessor = MW::HoleMaking::HoleCountersinkParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::HoleMaking::HoleDrillingStrategy> {
    using ParametersAccessor = MW::HoleMaking::HoleDrillingParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::HoleMaking::HoleReamingStrategy> {
    using ParametersAccessor = MW::HoleMaking::HoleReamingParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::HoleMaking::HoleThreadMillingStrategy> {
    using ParametersAccessor = MW::HoleMaking::HoleThreadMillingParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::HoleMaking::HoleThreadTappingStrategy> {
    using ParametersAccessor = MW::HoleMaking::HoleThreadTappingParametersAccessor;
};

}  // namespace Kavri::Cam::MW::UI
