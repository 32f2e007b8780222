#pragma once
// The strategy page of the constant-cusp form.

#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "ui/framework/EmptyFormTab.h"

namespace Kavri::Cam::MW::TriangleBased {

using ConstantCuspStrategyTab = UI::EmptyFormTab<ConstantCuspStrategy>;

}  // namespace Kavri::Cam::MW::TriangleBased
