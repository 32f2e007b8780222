#include "ui/framework/StrategyUISource.h"

namespace Kavri::Cam::MW {

::Kavri::Cam::UI::IStrategyUI* StrategyUISource::GetStrategyUI(const UniqueIdentifier& strategy) {
    for (const StrategyUIRow& row : kStrategyUIRows)
        if (row.strategy == strategy) return row.getUI ? row.getUI() : nullptr;
    return nullptr;
}

}  // namespace Kavri::Cam::MW
