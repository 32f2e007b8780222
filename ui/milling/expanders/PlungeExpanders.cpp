#include "ui/milling/expanders/PlungeExpanders.h"

namespace Kavri::Cam::MW::Milling {

void PlungeEntryExitExpander::hideUnsupportedItems() { hideAutoEntryExit(); }

}  // namespace Kavri::Cam::MW::Milling
