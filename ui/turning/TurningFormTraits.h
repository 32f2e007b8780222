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
struct StrategyFormTraits<MW::Turning::CutOffStrategy> {
    using ParametersAccessor = MW::Turning::CutOffParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::Turning::FaceStrategy> {
    using ParametersAccessor = MW::Turning::FaceParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::Turning::GrooveStrategy> {
    using ParametersAccessor = MW::Turning::GrooveParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::Turning::ProfileStrategy> {
    using ParametersAccessor = MW::Turning::ProfileParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::Turning::RoughStrategy> {
    using ParametersAccessor = MW::Turning::RoughParametersAccessor;
};
template <>
struct StrategyFormTraits<MW::Turning::ThreadingStrategy> {
    using ParametersAccessor = MW::Turning::ThreadingParametersAccessor;
};

}  // namespace Kavri::Cam::MW::UI
