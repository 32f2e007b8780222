#pragma once
// The values a three-axis profile machining takes from the model: the
// part's allowances, the fixture's safe gap, the cut tolerance from the tool
// and the link heights. Every other parameter goes to the milling auxiliary
// default getter; what neither knows is 0.

#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW::Wireframe {

class ThreeAxisProfileDefaultGetter : public DefaultValueGetter {
public:
    explicit ThreeAxisProfileDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    ThreeAxisProfileDefaultGetter(const ThreeAxisProfileDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::Wireframe
