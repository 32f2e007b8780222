#pragma once
// The groove machining's conversion into the calculation kernel's input (the
// turning method's groove pattern) and the completion of its computed stages.

#include "kavri/win/CString.h"

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam::MW::Turning {

class GrooveConverter {
public:
    // Fills the kernel object; false, with what to do about it in `reason`,
    // when there is no tool, no stock to bound the groove by, no step to back
    // off by, or the geometry gives no outline or containment.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, CString& reason);
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    // Retypes the first and last sections as approach and retract, moves the
    // path's ends out to the approach and retract diameters, and adds the
    // user's start and end points.
    static void CompleteToolPath(StrategyContext& context);
};

}  // namespace Kavri::Cam::MW::Turning
