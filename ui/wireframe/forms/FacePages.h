#pragma once
// The geometry and strategy tabs of the wireframe face form.

#include "ui/framework/EmptyFormTab.h"
#include "ui/milling/MillingFormTraits.h"

namespace Kavri::Cam::MW::Wireframe {

using FaceGeometryTab = UI::EmptyFormTab<FaceStrategy>;
using FaceStrategyTab = UI::EmptyFormTab<FaceStrategy>;

}  // namespace Kavri::Cam::MW::Wireframe
