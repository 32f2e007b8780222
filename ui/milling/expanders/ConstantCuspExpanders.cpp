#include "ui/milling/expanders/ConstantCuspExpanders.h"

namespace Kavri::Cam::MW::Milling {

void ConstantCuspEntryExitExpander::hideUnsupportedItems() {
    // The strategy always starts from a point of its own: no automatic entry
    // or exit, and no clearance plane.
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitStartEndPoint);
    offerEntryExitItem(kEntryExitAuto, false, kEntryExitStartEndPoint);
}

}  // namespace Kavri::Cam::MW::Milling
