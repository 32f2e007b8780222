#include "engine/framework/StrategyDescription.h"

#include "kavri/host/Text.h"

namespace Kavri::Cam::MW {

StrategyInfo DescribeStrategy(const UniqueIdentifier& uid, StrategyType category, const wchar_t* nameKey,
                              const wchar_t* descriptionKey, const wchar_t* iconPath,
                              std::initializer_list<UniqueIdentifier> preferredTools) {
    StrategyInfo info;
    info.Uid = uid;
    info.Category = static_cast<uint32_t>(category);
    info.Name = Kavri::I18n::Translate(nameKey);
    info.Description = Kavri::I18n::Translate(descriptionKey);
    info.IconPath = CString(iconPath);
    for (const UniqueIdentifier& tool : preferredTools) info.PreferredTools.emplace_back(tool);
    return info;
}

}  // namespace Kavri::Cam::MW
