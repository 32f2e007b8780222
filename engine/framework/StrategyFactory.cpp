#include "engine/framework/StrategyFactory.h"

#include <map>
#include <mutex>
#include <vector>

namespace Kavri::Cam::MW {
namespace {
struct StrategyInfo {
    UniqueIdentifier id;
    StrategyCreateFunction create;
};

// Classes offered so far, keyed by identifier; read once to build the registry.
struct OfferedClasses {
    std::mutex mutex;
    std::map<UniqueIdentifier, StrategyCreateFunction> classes;
    bool closed = false;
};

OfferedClasses& Offered() {
    static OfferedClasses offered;
    return offered;
}

// The registry: one record per table row whose class was offered, in table order.
std::vector<StrategyInfo>& GetRegisteredStrategies() {
    static std::vector<StrategyInfo> registry = [] {
        OfferedClasses& offered = Offered();
        std::lock_guard lock(offered.mutex);
        offered.closed = true;
        std::vector<StrategyInfo> records;
        for (const StrategyTableRow& row : kStrategyTable) {
            auto it = offered.classes.find(row.id);
            if (it != offered.classes.end()) records.push_back({row.id, it->second});
        }
        return records;
    }();
    return registry;
}
}  // namespace

bool RegisterStrategyClass(const UniqueIdentifier& id, StrategyCreateFunction create) {
    if (!create || !FindStrategyRow(id)) return false;
    OfferedClasses& offered = Offered();
    std::lock_guard lock(offered.mutex);
    if (offered.closed) return false;
    return offered.classes.emplace(id, std::move(create)).second;
}

IStrategy* StrategyFactory::CreateStrategy(const UniqueIdentifier& id) {
    for (const StrategyInfo& record : GetRegisteredStrategies())
        if (record.id == id) return record.create();
    return nullptr;
}

void StrategyFactory::GetSupportedStrategies(IAddOnlyContainer<UniqueIdentifier>& out) {
    for (const StrategyInfo& record : GetRegisteredStrategies()) out.Add(record.id);
}

}  // namespace Kavri::Cam::MW
