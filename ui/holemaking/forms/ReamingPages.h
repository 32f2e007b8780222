#pragma once
// The geometry and strategy tabs of the reaming form.

#include "ui/holemaking/HoleFormTraits.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleReamingGeometryTab = UI::EmptyFormTab<HoleReamingStrategy>;
using HoleReamingStrategyTab = UI::EmptyFormTab<HoleReamingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
