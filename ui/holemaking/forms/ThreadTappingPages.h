#pragma once
// The geometry and strategy tabs of the thread-tapping form.

#include "ui/holemaking/HoleFormTraits.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleThreadTappingGeometryTab = UI::EmptyFormTab<HoleThreadTappingStrategy>;
using HoleThreadTappingStrategyTab = UI::EmptyFormTab<HoleThreadTappingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
