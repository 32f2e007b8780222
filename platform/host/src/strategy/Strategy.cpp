#include "kavri/host/Strategy.h"

namespace Kavri::Cam {
namespace {
std::map<UniqueIdentifier, std::shared_ptr<BaseValue>> DeepCopy(
    const std::map<UniqueIdentifier, std::shared_ptr<BaseValue>>& values) {
    std::map<UniqueIdentifier, std::shared_ptr<BaseValue>> copy;
    for (const auto& [id, value] : values) copy.emplace(id, value ? std::shared_ptr<BaseValue>(value->Copy()) : nullptr);
    return copy;
}
}  // namespace

PreferredToolInfo::PreferredToolInfo(const PreferredToolInfo& other)
    : ToolLogic(other.ToolLogic),
      InitializedParameters(DeepCopy(other.InitializedParameters)),
      ParameterIds(other.ParameterIds),
      Filter(other.Filter) {}

PreferredToolInfo& PreferredToolInfo::operator=(const PreferredToolInfo& other) {
    if (this != &other) {
        PreferredToolInfo copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void PreferredToolInfo::SetInitializedParameter(const UniqueIdentifier& parameter, const BaseValue& value) {
    InitializedParameters[parameter] = std::shared_ptr<BaseValue>(value.Copy());
}

void StrategyInfo::AddPreferredTools(const UniqueIdentifier* toolLogics, size_t count) {
    for (size_t i = 0; i < count; ++i) PreferredTools.emplace_back(toolLogics[i]);
}

CString IStrategy::GetValueUnitText(Machining&, const ParameterFullId&, const kvtypes::Unit*) const { return CString(); }

bool IStrategy::ResolveDerivedValue(Machining&, const ParameterFullId&, BaseValue&, ValueSource&) const { return false; }

WrittenValuesSettlement IStrategy::SettleWrittenValues(Machining&, const std::vector<ParameterFullId>&) const {
    return {};
}

}  // namespace Kavri::Cam
