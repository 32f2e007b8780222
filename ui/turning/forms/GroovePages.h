#pragma once
// The geometry and strategy tabs of the groove form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam::MW::Turning {

using GrooveGeometryTab = UI::EmptyFormTab<GrooveStrategy>;
using GrooveStrategyTab = UI::EmptyFormTab<GrooveStrategy>;

}  // namespace Kavri::Cam::MW::Turning
