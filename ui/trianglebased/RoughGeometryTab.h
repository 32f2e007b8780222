#pragma once
// The geometry page of the rough form.

#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::TriangleBased {

using RoughGeometryTab = UI::EmptyFormTab<RoughStrategy>;

}  // namespace Kavri::Cam::MW::TriangleBased
