#pragma once
// The geometry and strategy tabs of the counterbore form.

#include "ui/holemaking/HoleFormTraits.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleCounterboreGeometryTab = UI::EmptyFormTab<HoleCounterboreStrategy>;
using HoleCounterboreStrategyTab = UI::EmptyFormTab<HoleCounterboreStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
