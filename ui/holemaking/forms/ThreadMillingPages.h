#pragma once
// The geometry and strategy tabs of the thread-milling form.

#include "ui/holemaking/HoleFormTraits.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleThreadMillingGeometryTab = UI::EmptyFormTab<HoleThreadMillingStrategy>;
using HoleThreadMillingStrategyTab = UI::EmptyFormTab<HoleThreadMillingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
