#include "ui/milling/expanders/FaceExpanders.h"

namespace Kavri::Cam::MW::Milling {

void FaceEntryExitExpander::hideUnsupportedItems() {
    // Facing starts from a point of its own: no automatic entry or exit and
    // no clearance plane. A select left on either shows the start-and-end
    // point, so that it never holds an item it does not offer.
    hideAutoEntryExit();
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitStartEndPoint);
}

}  // namespace Kavri::Cam::MW::Milling
