#pragma once
// The geometry page of the constant-cusp form.

#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::TriangleBased {

using ConstantCuspGeometryTab = UI::EmptyFormTab<ConstantCuspStrategy>;

}  // namespace Kavri::Cam::MW::TriangleBased
