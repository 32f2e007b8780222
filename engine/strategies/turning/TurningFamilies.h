#pragma once
// The six turning strategies as the turning templates see them: each one's
// top-level group, own default getter and family. The contour strategies
// (profile, rough) take their own values from the model through the turning
// strategy getter.

#include "engine/parameters/turning/CutOffParametersAccessor.h"
#include "engine/parameters/turning/FaceParametersAccessor.h"
#include "engine/parameters/turning/GrooveParametersAccessor.h"
#include "engine/parameters/turning/ProfileParametersAccessor.h"
#include "engine/parameters/turning/RoughParametersAccessor.h"
#include "engine/parameters/turning/ThreadingParametersAccessor.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Turning {

class CutOffStrategy;
class FaceStrategy;
class GrooveStrategy;
class ProfileStrategy;
class RoughStrategy;
class ThreadingStrategy;

#define KAVRI_TURNING_TRAITS(Strategy, Root, Getter, Family) \
    template <>                                              \
    struct TurningStrategyTraits<Strategy> : TurningTraitsOf<Root, Getter, TurningFamily::Family> {}

KAVRI_TURNING_TRAITS(CutOffStrategy, CutOffParametersAccessor, CutOffDefaultGetter, CutOff);
KAVRI_TURNING_TRAITS(FaceStrategy, FaceParametersAccessor, FaceDefaultGetter, Face);
KAVRI_TURNING_TRAITS(GrooveStrategy, GrooveParametersAccessor, GrooveDefaultGetter, Groove);
KAVRI_TURNING_TRAITS(ProfileStrategy, ProfileParametersAccessor, TurningDefaultGetter<ProfileStrategy>, Profile);
KAVRI_TURNING_TRAITS(RoughStrategy, RoughParametersAccessor, TurningDefaultGetter<RoughStrategy>, Rough);
KAVRI_TURNING_TRAITS(ThreadingStrategy, ThreadingParametersAccessor, ThreadingDefaultGetter, Threading);

#undef KAVRI_TURNING_TRAITS

}  // namespace Kavri::Cam::MW::Turning
