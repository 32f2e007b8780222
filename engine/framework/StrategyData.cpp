#include "engine/framework/StrategyData.h"

namespace Kavri::Cam::MW {
namespace {
template <class Visit>
const void* FirstInNestedGroups(const Parameters& parameters, Visit visit) {
    for (const auto& descriptor : parameters.GetType()->GetDescriptors()) {
        const BaseValue* value = parameters.GetValueOrDefaultSafe(*descriptor);
        const AggregateValue* group = value ? value->AsAggregate() : nullptr;
        if (!group) continue;
        if (const void* hit = visit(&group->GetValue())) return hit;
    }
    return nullptr;
}
}  // namespace

const Parameters* FindNestedParametersOfType(const Parameters* parameters, const ParametersType* type) {
    if (!parameters || !parameters->GetType() || !type) return nullptr;
    if (parameters->GetType()->GetUID() == type->GetUID()) return parameters;
    return static_cast<const Parameters*>(FirstInNestedGroups(
        *parameters, [type](const Parameters* nested) -> const void* { return FindNestedParametersOfType(nested, type); }));
}

const BaseValue* FindParameterValue(const Parameters* parameters, const UniqueIdentifier& id) {
    if (!parameters || !parameters->GetType()) return nullptr;
    if (const BaseValue* value = parameters->GetValue(id)) return value;
    return static_cast<const BaseValue*>(FirstInNestedGroups(
        *parameters, [&id](const Parameters* nested) -> const void* { return FindParameterValue(nested, id); }));
}

Parameters* FindGroupHolding(Parameters& parameters, const UniqueIdentifier& id) {
    for (const Parameters::Entry& entry : parameters.GetEntries()) {
        AggregateValue* group = entry.value ? entry.value->AsAggregate() : nullptr;
        if (group && group->GetValue().GetValue(id)) return &group->GetValue();
    }
    return nullptr;
}

kvaux::RealParameter ToRealParameter(const DoubleValue& value) {
    return kvaux::RealParameter(value.GetValue(), value.GetUnit() ? value.GetUnit()->GetId() : std::wstring());
}

DoubleValue ToDoubleValue(const kvaux::RealParameter& value) {
    return DoubleValue(value.GetValue(), kvtypes::Unit::Find(value.GetUnitId()));
}

}  // namespace Kavri::Cam::MW
