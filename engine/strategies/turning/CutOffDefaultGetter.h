#pragma once
// The values taken from the model of a cut-off machining's parameters: the
// axial allowance, the axis position and the outer and inside diameters, the
// processing diameter and the rapid feed; everything else is the turning
// auxiliary getter's, and a value nobody knows is a plain 0.

#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW::Turning {

class CutOffDefaultGetter : public DefaultValueGetter {
public:
    explicit CutOffDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    CutOffDefaultGetter(const CutOffDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::Turning
