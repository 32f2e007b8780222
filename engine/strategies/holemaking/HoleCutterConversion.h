#pragma once
// The kernel object of a centering, countersink or counterbore machining: the
// hole-making calculation in its drilling form with the tool, the hole lines,
// the part and fixture checks, the cycle (bottom, dwell, depth, breakthrough),
// the cutting regime, the clearance and links between holes, the first entry
// and last exit, the safe point and the incremental clearance height.

#include "engine/strategies/holemaking/HoleCutterStrategies.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/Tool.h"

#include <utility>

class mwGeoLib;
class mwMoveHandling;

namespace Kavri::Cam::MW::HoleMaking {

// Fills the kernel object; false, with nothing written, when the machining has
// no tool. Throws SingularSystemError for a machine frame that cannot be
// inverted; errors of the host and the kernel reach the caller.
template <class Strategy>
bool ConvertHoleCutterOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);

// The widest and narrowest diameter (mm) a countersinking tool cuts: a
// countersink's diameter and tip, a drill's diameter and 0, a chamfer mill's
// diameter and the diameter where its cone begins after the tip's corner; 0
// and 0 for any other tool.
std::pair<double, double> CountersinkToolDiameters(Tool* tool);

// The kernel's handling of a move between holes for a transition type
// (Movement 2: `lineAction` for a line, 12 for a spline; RapidMovement 3: 5;
// SafeMovement 4: 11; SafeZone 5: 2); any other type leaves it.
void SetHoleMoveHandling(mwMoveHandling& handling, int transition, int movement, int lineAction);

}  // namespace Kavri::Cam::MW::HoleMaking
