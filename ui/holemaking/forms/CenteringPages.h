#pragma once
// The geometry and strategy tabs of the centering form.

#include "ui/holemaking/HoleFormTraits.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleCenteringGeometryTab = UI::EmptyFormTab<HoleCenteringStrategy>;
using HoleCenteringStrategyTab = UI::EmptyFormTab<HoleCenteringStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
