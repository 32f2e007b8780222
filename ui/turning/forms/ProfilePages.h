#pragma once
// The geometry and strategy tabs of the profile form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam::MW::Turning {

using ProfileGeometryTab = UI::EmptyFormTab<ProfileStrategy>;
using ProfileStrategyTab = UI::EmptyFormTab<ProfileStrategy>;

}  // namespace Kavri::Cam::MW::Turning
