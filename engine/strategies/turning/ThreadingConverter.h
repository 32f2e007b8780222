#pragma once
// The threading machining's conversion into the calculation kernel's input
// (the turning method's thread pattern) and the completion of its computed
// stages.

#include "kavri/win/CString.h"

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam {
class Machining;
}  // namespace Kavri::Cam
namespace Kavri::Cam::MW {
class TurningConverter;
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::Turning {

class ThreadingConverter {
public:
    // Fills the kernel object; false, with what to do about it in `reason`,
    // when there is no tool.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, CString& reason);
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    static void CompleteToolPath(StrategyContext& context);
    // -1 when the thread is cut on the mirrored side of the axis, else +1:
    // from the inside or outside thread, the cutter's orientation, angle and
    // side, the thread and cutting directions.
    static int GetThreadSideSign(Machining& machining);
    // The thread's line on the major diameter as the kernel's drive curve.
    static void SetDriveCurve(ToolPathTaskContext& context, mwGeoLib& geoLib);
    // The part's outline as the kernel's stock outline (none without a part).
    static void SetPartOutline(ToolPathTaskContext& context, TurningConverter& turning);
};

}  // namespace Kavri::Cam::MW::Turning
