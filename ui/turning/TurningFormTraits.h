#pragma once
// The parameter accessors the turning strategies' form tabs work with.

#include "engine/strategies/turning/CutOffStrategy.h"
#include "engine/strategies/turning/FaceStrategy.h"
#include "engine/strategies/turning/GrooveStrategy.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW::UI {

template <>
struct StrategyFormTraits<Turning::CutOffStrategy> {
    using ParametersAccessor = Turning::CutOffParametersAccessor;
};
template <>
struct StrategyFormTraits<Turning::FaceStrategy> {
    using ParametersAccessor = Turning::FaceParametersAccessor;
};
template <>
struct StrategyFormTraits<Turning::GrooveStrategy> {
    using ParametersAccessor = Turning::GrooveParametersAccessor;
};
template <>
struct StrategyFormTraits<Turning::ProfileStrategy> {
    using ParametersAccessor = Turning::ProfileParametersAccessor;
};
template <>
struct StrategyFormTraits<Turning::RoughStrategy> {
    using ParametersAccessor = Turning::RoughParametersAccessor;
};
template <>
struct StrategyFormTraits<Turning::ThreadingStrategy> {
    using ParametersAccessor = Turning::ThreadingParametersAccessor;
};

}  // namespace Kavri::Cam::MW::UI
