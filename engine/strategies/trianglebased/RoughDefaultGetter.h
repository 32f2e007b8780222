#pragma once
// The values a triangle-mesh rough machining takes from the model: height
// limits, allowances, the fixture's safe gap, cycloid sizes and stepover from
// the tool, the cut tolerance, link heights. Every other parameter goes to
// the milling auxiliary default getter; what neither knows is 0.

#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW::TriangleBased {

class RoughDefaultGetter : public DefaultValueGetter {
public:
    explicit RoughDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    RoughDefaultGetter(const RoughDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::TriangleBased
