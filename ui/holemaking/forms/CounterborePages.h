#pragma once
// The geometry and strategy tabs of the counterbore form.

#include "ui/holemaking/cutters/CounterboreGeometryTab.h"
#include "ui/holemaking/cutters/HoleCutterTabs.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleCounterboreStrategyTab = HoleCutterStrategyTab<HoleCounterboreStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
