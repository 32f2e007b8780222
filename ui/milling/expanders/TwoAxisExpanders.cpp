#include "ui/milling/expanders/TwoAxisExpanders.h"

#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"

namespace Kavri::Cam::MW::Milling {

void TwoAxisEntryExitExpander::hideUnsupportedItems() {
    // Only a profile may enter and leave without a movement; roughing, and
    // either kind on an automatic entry or a clearance plane, starts from the
    // start-and-end point instead.
    ParametersAccessor accessor = GetParametersAccessor();
    const bool rough = accessor.Strategy->StrategyType.GetValue() == static_cast<int>(Wireframe::TwoAxisStrategyType::Rough);
    offerEntryExitItem(kEntryExitNone, !rough, kEntryExitStartEndPoint);
    hideAutoEntryExit();
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitStartEndPoint);
}

}  // namespace Kavri::Cam::MW::Milling
