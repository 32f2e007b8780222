#pragma once
// The geometry and strategy tabs of the threading form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam::MW::Turning {

using ThreadingGeometryTab = UI::EmptyFormTab<ThreadingStrategy>;
using ThreadingStrategyTab = UI::EmptyFormTab<ThreadingStrategy>;

}  // namespace Kavri::Cam::MW::Turning
