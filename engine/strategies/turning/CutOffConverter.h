#pragma once
// The cut-off machining's conversion into the calculation kernel's input (the
// turning method's cut-off pattern) and the completion of its computed stages.

#include "engine/strategies/turning/CutOffConversion.h"

#include <optional>

namespace Kavri::Cam {
class Tool;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Turning {

class CutOffConverter {
public:
    // Fills the kernel object; false without a tool.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    // Fills only the blade (the tool, its reference point and holder
    // clearance) and the cut's radii, writing nothing into the machining:
    // what a check before the calculation needs. None without a tool.
    static std::optional<CutOffPlacement> ConvertCut(ToolPathTaskContext& context, mwGeoLib& geoLib);
    // Retypes the first and last sections as approach and retract, adds the
    // approach and retract positions and the user's start and end points
    // shifted by the tool's tracking offset.
    static void CompleteToolPath(StrategyContext& context);
};

// A groove cutter's blade angle in degrees; any other tool (or none) has 0.
double CutOffBladeAngle(Tool* tool);

// The blade's tilt: 90 degrees less the signed angle of a groove cutter by its
// geometry side and direction codes (1 right; direction 1 straight, 3 one way).
double CutOffTiltAngle(int side, int direction, double angle);

// The turning links' home point and approach and retract heights (mm) from the
// home radius and Z, the corner radius and the tracking point's X; on the -X
// side for a mirrored tool (the heights stay radii).
void SetCutOffHomePosition(mwGeoLib& geoLib, double homeRadius, double homeZ, double cornerRadius, double trackingX,
                           bool mirrored = false);

}  // namespace Kavri::Cam::MW::Turning
