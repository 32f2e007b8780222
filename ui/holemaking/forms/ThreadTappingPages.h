#pragma once
// The pages of the thread-tapping form that differ from the other hole
// forms: its geometry page, its strategy page (the cutters' page over the
// tapping group) and its lead-in and lead-out page.

#include "ui/holemaking/cutters/HoleCutterTabs.h"
#include "ui/holemaking/threadtapping/HoleThreadTappingGeometryTab.h"
#include "ui/holemaking/threadtapping/HoleThreadTappingLeadInOutExpander.h"

namespace Kavri::Cam::MW::HoleMaking {

using HoleThreadTappingStrategyTab = HoleCutterStrategyTab<HoleThreadTappingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
