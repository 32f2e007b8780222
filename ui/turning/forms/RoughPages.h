#pragma once
// The geometry and strategy tabs of the rough form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/turning/TurningFormTraits.h"
#include "ui/turning/rough/RoughGeometryTab.h"

namespace Kavri::Cam::MW::Turning {

using RoughStrategyTab = UI::EmptyFormTab<RoughStrategy>;

}  // namespace Kavri::Cam::MW::Turning
