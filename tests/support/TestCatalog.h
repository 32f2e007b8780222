#pragma once
// Catalogues and kernel-object readers the strategy tests share.

#include "kavri/host/DocumentLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kavri::Testing {

// A catalogue of one strategy, so that a loaded document types only that
// strategy's machinings: found by its name or by its identifier's text in any
// case.
class SingleStrategyCatalog : public Kavri::Cam::IStrategyCatalog {
public:
    SingleStrategyCatalog(const Kavri::Cam::UniqueIdentifier& uid, const wchar_t* name,
                          std::shared_ptr<const Kavri::Cam::ParametersType> type) {
        entry_.uid = uid;
        entry_.name = name;
        entry_.parametersType = std::move(type);
    }
    const Kavri::Cam::StrategyEntry* Find(const CString& name) const override {
        CString id(entry_.uid.ToString());
        return name == entry_.name || name.CompareNoCase(id) == 0 ? &entry_ : nullptr;
    }
    std::vector<CString> GetNames() const override { return {entry_.name}; }

private:
    Kavri::Cam::StrategyEntry entry_;
};

// The loaded document's machining with the identifier `id`; throws when it
// has none.
inline Kavri::Cam::Machining& MachiningWithId(const Kavri::Cam::LoadedDocument& loaded, const std::string& id) {
    for (const auto& m : loaded.document->GetMachinings())
        if (loaded.IdOf(m.get()) == id) return *m;
    throw std::logic_error("no machining " + id);
}

// The member of a JSON object at a dotted path ("MachParam.ToolParams.Diameter");
// throws when a step is missing.
inline const nlohmann::json& At(const nlohmann::json& j, const std::string& path) {
    const nlohmann::json* node = &j;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('.', from), path.size());
        node = &node->at(path.substr(from, to - from));
        from = to + 1;
    }
    return *node;
}

}  // namespace Kavri::Testing
