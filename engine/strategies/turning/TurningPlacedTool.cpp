#include "engine/strategies/turning/TurningPlacedTool.h"

#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/turning/GrooveConverter.h"
#include "engine/strategies/turning/GrooveStrategy.h"
#include "engine/strategies/turning/ProfileConverter.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/strategies/turning/RoughConverter.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "engine/strategies/turning/ThreadingConverter.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"
#include "kavri/kernel/mwTurningPlacedTool.h"

#include <exception>

namespace Kavri::Cam::MW::Turning {

misc::mwAutoPointer<cadcam::mwTool> PlacedTurningToolOf(Machining& machining) {
    const IStrategy* strategy = machining.GetStrategy();
    if (!strategy) return {};
    const UniqueIdentifier uid = strategy->GetInfo().Uid;
    using Convert = bool (*)(ToolPathTaskContext&, mwGeoLib&, CString&);
    const Convert convert = uid == RoughStrategy::UID       ? Convert(&RoughConverter::ConvertOptions)
                            : uid == ProfileStrategy::UID   ? Convert(&ProfileConverter::ConvertOptions)
                            : uid == GrooveStrategy::UID    ? Convert(&GrooveConverter::ConvertOptions)
                            : uid == ThreadingStrategy::UID ? Convert(&ThreadingConverter::ConvertOptions)
                                                            : nullptr;
    if (!convert) return {};
    try {
        ToolPathTaskContext context(machining);
        mwGeoLib geo;
        CString reason;
        if (!convert(context, geo, reason)) return {};
        return cadcam::PlacedTurningTool(geo);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace Kavri::Cam::MW::Turning
