#pragma once
// The geometry and strategy tabs of the centering form.

#include "ui/holemaking/cutters/CenteringGeometryTab.h"
#include "ui/holemaking/cutters/HoleCutterTabs.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleCenteringStrategyTab = HoleCutterStrategyTab<HoleCenteringStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
