#pragma once
// The values a triangle-mesh constant-cusp machining takes from the model:
// height limits, allowances, the fixture's safe gap, the cut tolerance from
// the tool, link heights. Every other parameter goes to the milling
// auxiliary default getter; what neither knows is 0.

#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW::TriangleBased {

class ConstantCuspDefaultGetter : public DefaultValueGetter {
public:
    explicit ConstantCuspDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    ConstantCuspDefaultGetter(const ConstantCuspDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::TriangleBased
