#pragma once
// The turning tool of a rough, profile, groove or threading machining as
// its calculation places it, for the simulation to show the tool where the
// path carries it.

#include "kavri/kernel/mwAutoPointer.h"

namespace cadcam {
class mwTool;
}

namespace Kavri::Cam {
class Machining;
}

namespace Kavri::Cam::MW::Turning {

// The insert and holder of a turning rough, profile, groove or threading
// machining's tool as its passes place them (see cadcam::PlacedTurningTool);
// none for other machinings, or when the machining cannot be converted
// (generating says why).
misc::mwAutoPointer<cadcam::mwTool> PlacedTurningToolOf(Machining& machining);

}  // namespace Kavri::Cam::MW::Turning
