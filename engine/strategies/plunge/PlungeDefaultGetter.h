#pragma once
// The values a plunge machining takes from the model: height limits and the
// section level, allowances, the fixture's safe gap, stepover, layer depth,
// step and count, the step along the trajectory, the cut tolerance, link
// heights and the diameter of pre-drilled points. Every other parameter goes
// to the milling auxiliary default getter; what neither knows is 0.

#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW::Plunge {

class PlungeDefaultGetter : public DefaultValueGetter {
public:
    explicit PlungeDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    PlungeDefaultGetter(const PlungeDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

// The depth of the machining range in millimetres, to a hundredth: the
// model's range, narrowed by typed limits and clamped to the used stock.
double PlungeTotalDepthMm(Machining& machining);

}  // namespace Kavri::Cam::MW::Plunge
