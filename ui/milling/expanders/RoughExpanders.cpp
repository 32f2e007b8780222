#include "ui/milling/expanders/RoughExpanders.h"

namespace Kavri::Cam::MW::Milling {

void RoughEntryExitExpander::hideUnsupportedItems() {
    // Only the layered strategies may enter and leave without a movement.
    ParametersAccessor accessor = GetParametersAccessor();
    const int strategies = accessor.Strategy->Strategies.GetValue();
    const bool none = strategies == static_cast<int>(TriangleBased::RoughStrategies::ConstantZ) ||
                      strategies == static_cast<int>(TriangleBased::RoughStrategies::Complex);
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitAuto);
    offerEntryExitItem(kEntryExitNone, none, kEntryExitAuto);
}

}  // namespace Kavri::Cam::MW::Milling
