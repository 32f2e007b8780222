#pragma once
// The geometry and strategy tabs of the rough form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam::MW::Turning {

using RoughGeometryTab = UI::EmptyFormTab<RoughStrategy>;
using RoughStrategyTab = UI::EmptyFormTab<RoughStrategy>;

}  // namespace Kavri::Cam::MW::Turning
