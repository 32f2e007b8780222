#pragma once
// The geometry and strategy tabs of the countersink form.

#include "ui/holemaking/cutters/CountersinkGeometryTab.h"
#include "ui/holemaking/cutters/HoleCutterTabs.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleCountersinkStrategyTab = HoleCutterStrategyTab<HoleCountersinkStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
