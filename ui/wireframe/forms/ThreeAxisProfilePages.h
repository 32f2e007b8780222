#pragma once
// The geometry and strategy tabs of the three-axis profile form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/milling/MillingFormTraits.h"

namespace Kavri::Cam::MW::Wireframe {

using ThreeAxisProfileGeometryTab = UI::EmptyFormTab<ThreeAxisProfileStrategy>;
using ThreeAxisProfileStrategyTab = UI::EmptyFormTab<ThreeAxisProfileStrategy>;

}  // namespace Kavri::Cam::MW::Wireframe
