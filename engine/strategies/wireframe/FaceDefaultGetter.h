#pragma once
// The values a face milling machining takes from the model: the cut
// tolerance and stepover from the tool, the driving plane from the top of the
// faced geometry, the allowance, the fixture's safe gap, the layers between
// the material's top and the plane, the link heights. Every other parameter
// goes to the milling auxiliary default getter; what neither knows is 0.

#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW::Wireframe {

class WireframeFaceDefaultGetter : public DefaultValueGetter {
public:
    explicit WireframeFaceDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    WireframeFaceDefaultGetter(const WireframeFaceDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::Wireframe
