#include "ui/milling/expanders/ThreeAxisExpanders.h"

namespace Kavri::Cam::MW::Milling {

void ThreeAxisEntryExitExpander::hideUnsupportedItems() { hideAutoEntryExit(); }

}  // namespace Kavri::Cam::MW::Milling
