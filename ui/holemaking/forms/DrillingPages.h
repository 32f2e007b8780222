#pragma once
// The geometry and strategy tabs of the drilling form.

#include "ui/holemaking/HoleFormTraits.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleDrillingGeometryTab = UI::EmptyFormTab<HoleDrillingStrategy>;
using HoleDrillingStrategyTab = UI::EmptyFormTab<HoleDrillingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
