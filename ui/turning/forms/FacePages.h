#pragma once
// The geometry and strategy tabs of the face form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam::MW::Turning {

using FaceGeometryTab = UI::EmptyFormTab<FaceStrategy>;
using FaceStrategyTab = UI::EmptyFormTab<FaceStrategy>;

}  // namespace Kavri::Cam::MW::Turning
