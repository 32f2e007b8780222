#pragma once
// The geometry and strategy tabs of the cut-off form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam::MW::Turning {

using CutOffGeometryTab = UI::EmptyFormTab<CutOffStrategy>;
using CutOffStrategyTab = UI::EmptyFormTab<CutOffStrategy>;

}  // namespace Kavri::Cam::MW::Turning
