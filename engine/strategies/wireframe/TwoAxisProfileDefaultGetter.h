#pragma once
// The values a two-axis profile machining takes from the model: height
// limits and section level, allowances, cycloid sizes from the tool, the
// maximal stepover, the cut tolerance, link heights. Every other parameter
// goes to the milling auxiliary default getter; what neither knows is 0.

#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW::Wireframe {

class TwoAxisProfileDefaultGetter : public DefaultValueGetter {
public:
    explicit TwoAxisProfileDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    TwoAxisProfileDefaultGetter(const TwoAxisProfileDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::Wireframe
