#include "engine/strategies/turning/TurningPlacedTool.h"

#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/turning/RoughConverter.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"
#include "kavri/kernel/mwTurningPlacedTool.h"

#include <exception>

namespace Kavri::Cam::MW::Turning {

misc::mwAutoPointer<cadcam::mwTool> PlacedTurningToolOf(Machining& machining) {
    const IStrategy* strategy = machining.GetStrategy();
    if (!strategy || strategy->GetInfo().Uid != RoughStrategy::UID) return {};
    try {
        ToolPathTaskContext context(machining);
        mwGeoLib geo;
        CString reason;
        if (!RoughConverter::ConvertOptions(context, geo, reason)) return {};
        return cadcam::PlacedTurningTool(geo);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace Kavri::Cam::MW::Turning
