#pragma once
// The values taken from the model of a cut-off and of a face machining's
// parameters. Cut-off: the axial allowance, the axis position and the outer
// and inside diameters, the processing diameter and the rapid feed. Face: the
// axial allowance, the total depth, the tilt, the face position and the outer
// and inside diameters, the processing diameter, the spindle direction and
// the rapid feed. Everything else is the turning auxiliary getter's, and a
// value nobody knows is a plain 0.

#include "engine/framework/DefaultValueGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

template <TurningFamily Family>
class CutOffFaceDefaultGetter : public DefaultValueGetter {
    static_assert(Family == TurningFamily::CutOff || Family == TurningFamily::Face);

public:
    explicit CutOffFaceDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    CutOffFaceDefaultGetter(const CutOffFaceDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

using CutOffDefaultGetter = CutOffFaceDefaultGetter<TurningFamily::CutOff>;
using FaceDefaultGetter = CutOffFaceDefaultGetter<TurningFamily::Face>;

// Each family's answers, in its own unit.
template <>
VariantValue CutOffDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter);
template <>
VariantValue FaceDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter);

}  // namespace Kavri::Cam::MW::Turning
