#pragma once
// The geometry and strategy tabs of the profile form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/turning/TurningFormTraits.h"
#include "ui/turning/profile/ProfileGeometryTab.h"

namespace Kavri::Cam::MW::Turning {

using ProfileStrategyTab = UI::EmptyFormTab<ProfileStrategy>;

}  // namespace Kavri::Cam::MW::Turning
