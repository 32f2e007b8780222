#pragma once
// The face machining's conversion into the calculation kernel's input (the
// turning method's face pattern) and the completion of its computed stages.

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam::MW::Turning {

class FaceConverter {
public:
    // Fills the kernel object; false (nothing calculable) without a tool.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    // Retypes the first and last sections as approach and retract, adds the
    // approach and retract positions and the user's start and end points.
    static void CompleteToolPath(StrategyContext& context);
};

// The drive line across the face at axial position `axis` from the inside to
// the outside radius (the arguments are the axis and the two diameters, in
// metres), on the -X side when mirrored; the kernel receives millimetres.
void SetFaceDriveCurve(mwGeoLib& geoLib, double axis, double outerDiameter, double innerDiameter, bool mirrored);

}  // namespace Kavri::Cam::MW::Turning
