#pragma once
// The profile machining's conversion into the calculation kernel's input (the
// turning method's profile pattern) and the completion of its computed stages.

#include "kavri/win/CString.h"

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam::MW::Turning {

class ProfileConverter {
public:
    // Fills the kernel object; false, with what to do about it in `reason`,
    // when there is no tool, no stock to bound the profile by, or the
    // geometry gives no outline or containment.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, CString& reason);
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    static void CompleteToolPath(StrategyContext& context);
};

}  // namespace Kavri::Cam::MW::Turning
