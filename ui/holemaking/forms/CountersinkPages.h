#pragma once
// The geometry and strategy tabs of the countersink form.

#include "ui/holemaking/HoleFormTraits.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleCountersinkGeometryTab = UI::EmptyFormTab<HoleCountersinkStrategy>;
using HoleCountersinkStrategyTab = UI::EmptyFormTab<HoleCountersinkStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
