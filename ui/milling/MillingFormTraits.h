#pragma once
// The parameter accessors the milling strategies' form tabs work with.

#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyTraits.h"
#include "engine/strategies/trianglebased/RoughStrategyTraits.h"
#include "engine/strategies/wireframe/FaceStrategyTraits.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"
#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW::UI {

template <>
struct StrategyFormTraits<TriangleBased::ConstantCuspStrategy> {
    using ParametersAccessor = TriangleBased::ConstantCuspParametersAccessor;
};
template <>
struct StrategyFormTraits<Wireframe::FaceStrategy> {
    using ParametersAccessor = Wireframe::FaceParametersAccessor;
};
template <>
struct StrategyFormTraits<Plunge::PlungeStrategy> {
    using ParametersAccessor = Plunge::PlungeParametersAccessor;
};
template <>
struct StrategyFormTraits<TriangleBased::RoughStrategy> {
    using ParametersAccessor = TriangleBased::RoughParametersAccessor;
};
template <>
struct StrategyFormTraits<Wireframe::ThreeAxisProfileStrategy> {
    using ParametersAccessor = Wireframe::ThreeAxisProfileParametersAccessor;
};
template <>
struct StrategyFormTraits<Wireframe::TwoAxisProfileStrategy> {
    using ParametersAccessor = Wireframe::TwoAxisProfileParametersAccessor;
};

}  // namespace Kavri::Cam::MW::UI
