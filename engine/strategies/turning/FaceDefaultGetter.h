#pragma once
// The values taken from the model of a face machining's parameters: the
// axial allowance, the total depth, the tilt, the face position and the outer
// and inside diameters, the processing diameter, the spindle direction and
// the rapid feed; everything else is the turning auxiliary getter's, and a
// value nobody knows is a plain 0.

#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW::Turning {

class FaceDefaultGetter : public DefaultValueGetter {
public:
    explicit FaceDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    FaceDefaultGetter(const FaceDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::Turning
