#pragma once
// The values a face milling machining takes from the model: the cut
// tolerance and stepover from the tool, the driving plane from the top of the
// faced geometry, the allowance, the fixture's safe gap, the layers between
// the material's top and the plane, the link heights. Every other parameter
// goes to the milling auxiliary default getter; what neither knows is 0.

#include "engine/framework/DefaultValueGetter.h"

#include <optional>

namespace Kavri::Cam::MW::Wireframe {

class WireframeFaceDefaultGetter : public DefaultValueGetter {
public:
    explicit WireframeFaceDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    WireframeFaceDefaultGetter(const WireframeFaceDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
    // How far the material's top (the part's, or the used stock's with its
    // expansion) stands above the machining level; none without material
    // above it.
    std::optional<DoubleValue> MaterialAbovePlane();
    // The height along the machining's Z axis the face is machined at: the
    // driving plane's total offset, or the top of the faced geometry while the
    // plane's height is left to source.
    DoubleValue DrivingPlaneLevel();
};

}  // namespace Kavri::Cam::MW::Wireframe
