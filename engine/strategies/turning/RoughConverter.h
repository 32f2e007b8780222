#pragma once
// The rough machining's conversion into the calculation kernel's input (the
// turning method's rough pattern) and the completion of its computed stages.

#include "kavri/win/CString.h"

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam::MW::Turning {

class RoughConverter {
public:
    // Fills the kernel object; false, with what to do about it in `reason`,
    // when there is no tool or no stock, or the geometry gives no outline or
    // containment.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, CString& reason);
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    static void CompleteToolPath(StrategyContext& context);
    // The kernel's rough type for the pass form and pattern on the kernel's
    // cutting side (2 the face): 0 levels along X, 2 along Z, 3 offsets of
    // the part, 1 adaptive.
    static int RoughType(int passForm, int pattern, int kernelSide);
};

}  // namespace Kavri::Cam::MW::Turning
