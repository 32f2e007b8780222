#pragma once
// The strategies of the registered modules as a catalog for job documents:
// a strategy is found by its identifier or by the name its information gives.

#include "kavri/host/DocumentLoader.h"

#include <vector>

namespace Kavri::Cam {

class ModuleStrategyCatalog : public IStrategyCatalog {
public:
    // Lists the strategies of every module registered now.
    ModuleStrategyCatalog();

    // The identifier text (braces optional) or the name, letter case ignored.
    const StrategyEntry* Find(const CString& nameOrId) const override;
    std::vector<CString> GetNames() const override;
    bool IsEmpty() const { return entries_.empty(); }

private:
    std::vector<StrategyEntry> entries_;
};

}  // namespace Kavri::Cam
