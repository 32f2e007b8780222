#pragma once
// The parameter accessors the hole strategies' form tabs work with.

#include "engine/strategies/holemaking/HoleCutterStrategies.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"
#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW::UI {

template <>
struct StrategyFormTraits<HoleMaking::HoleCenteringStrategy> {
    using ParametersAccessor = HoleMaking::HoleCenteringParametersAccessor;
};
template <>
struct StrategyFormTraits<HoleMaking::HoleCounterboreStrategy> {
    using ParametersAccessor = HoleMaking::HoleCounterboreParametersAccessor;
};
template <>
struct StrategyFormTraits<HoleMaking::HoleCountersinkStrategy> {
    using ParametersAccessor = HoleMaking::HoleCountersinkParametersAccessor;
};
template <>
struct StrategyFormTraits<HoleMaking::HoleDrillingStrategy> {
    using ParametersAccessor = HoleMaking::HoleDrillingParametersAccessor;
};
template <>
struct StrategyFormTraits<HoleMaking::HoleReamingStrategy> {
    using ParametersAccessor = HoleMaking::HoleReamingParametersAccessor;
};
template <>
struct StrategyFormTraits<HoleMaking::HoleThreadMillingStrategy> {
    using ParametersAccessor = HoleMaking::HoleThreadMillingParametersAccessor;
};
template <>
struct StrategyFormTraits<HoleMaking::HoleThreadTappingStrategy> {
    using ParametersAccessor = HoleMaking::HoleThreadTappingParametersAccessor;
};

}  // namespace Kavri::Cam::MW::UI
