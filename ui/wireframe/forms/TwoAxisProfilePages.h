#pragma once
// The geometry and strategy tabs of the two-axis profile form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/milling/MillingFormTraits.h"

namespace Kavri::Cam::MW::Wireframe {

using TwoAxisProfileGeometryTab = UI::EmptyFormTab<TwoAxisProfileStrategy>;
using TwoAxisProfileStrategyTab = UI::EmptyFormTab<TwoAxisProfileStrategy>;

}  // namespace Kavri::Cam::MW::Wireframe
