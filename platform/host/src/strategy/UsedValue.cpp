#include "kavri/host/UsedValue.h"

#include "kavri/host/Machining.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/Units.h"

namespace Kavri::Cam {
namespace {
// The descriptor of `id` in the set's type, or null.
std::shared_ptr<ParameterDescriptor> DescriptorIn(const Parameters& set, const UniqueIdentifier& id) {
    return set.GetType() ? set.GetType()->FindDescriptor(id) : nullptr;
}

// One step down the path; a nested group that is not stored yet is stored
// from its default, as an accessor stores it when it reads.
Parameters* Descend(Parameters& set, const ParameterFullIdElement& element) {
    const auto descriptor = DescriptorIn(set, element.id);
    if (!descriptor) return nullptr;
    BaseValue* value = set.GetValue(*descriptor);
    if (!value && element.index < 0) {
        const BaseValue* def = descriptor->GetDefaultValue();
        if (!def || !def->AsAggregate()) return nullptr;
        set.SetValue(descriptor, *def);
        value = set.GetValue(*descriptor);
    }
    if (value && element.index >= 0) {
        CollectionValue* list = value->AsCollection();
        value = list ? list->GetAt(element.index) : nullptr;
    }
    AggregateValue* group = value ? value->AsAggregate() : nullptr;
    return group ? &group->GetValue() : nullptr;
}

bool IsFromSource(const BaseValue& value) {
    const auto* calculated = dynamic_cast<const CalculatedValue*>(&value);
    return calculated && calculated->IsFromSource();
}
// The getter's number shown in the parameter's unit, the same quantity. The
// getters work lengths out in metres: a bare number for a length parameter is
// metres; any other bare number is taken as written in the parameter's unit.
void InParameterUnit(DoubleValue& number, const kvtypes::Unit* own) {
    if (!own) return;
    if (!number.HasUnit()) number.SetUnit(own->GetType() == kvtypes::UnitType::Length ? KVUnits::Meter.GetUnit() : own);
    if (number.GetUnit()->GetType() == own->GetType()) number.ConvertToUnit(own);
}
}  // namespace

const char* ValueSourceName(ValueSource source) {
    switch (source) {
        case ValueSource::Tool: return "tool";
        case ValueSource::PartAllowance: return "part allowance";
        case ValueSource::Fixture: return "fixture";
        case ValueSource::Strategy: return "strategy";
        case ValueSource::Model: break;
    }
    return "model";
}

UsedValue ResolveUsedValue(Machining& machining, const ParameterFullId& path) {
    UsedValue used;
    if (path.empty()) return used;
    Parameters* set = &machining.GetParameters();
    for (size_t i = 0; set && i + 1 < path.size(); ++i) set = Descend(*set, path[i]);
    if (!set) return used;
    const auto descriptor = DescriptorIn(*set, path.back().id);
    if (!descriptor) return used;
    const BaseValue* stored = set->GetValue(*descriptor);
    const BaseValue* held = stored ? stored : descriptor->GetDefaultValue();
    if (!held) return used;
    used.value = held->Copy();
    used.origin = stored ? ValueOrigin::Stored : ValueOrigin::Default;
    if (!machining.GetStrategy()) return used;
    used.unitText = machining.GetStrategy()->GetValueUnitText(machining, path, KVUnits::Millimeter);
    // Asks the strategy for the value it works with; when it answers, the
    // answer is the used value in the parameter's unit, else the held value
    // stands and the reader learns why the source gave none.
    auto askStrategy = [&](auto&& answer) {
        try {
            if (answer()) {
                used.origin = ValueOrigin::Source;
                if (DoubleValue* number = used.value->AsDouble(); number && held->AsDouble())
                    InParameterUnit(*number, held->AsDouble()->GetUnit());
            }
        } catch (const std::exception& e) {
            used.value = held->Copy();
            used.failure = e.what();
        }
    };
    IStrategy& strategy = *machining.GetStrategy();
    if (!IsFromSource(*held)) {
        // A value the strategy works out from other parameters.
        askStrategy([&] { return strategy.ResolveDerivedValue(machining, path, *used.value, used.source); });
        return used;
    }

    StrategyRegenerateContext strategyContext(&machining);
    ValueFromSourceRegenerateContext valueContext(&machining.GetParameters(), path, used.value.get());
    askStrategy([&] {
        if (!strategy.RegenerateValueFromSource(strategyContext, valueContext)) return false;
        used.source = valueContext.GetSource();
        return true;
    });
    return used;
}

UsedValue ResolveUsedValue(Machining& machining, const Parameters& set, const UniqueIdentifier& id) {
    const ParameterFullId path = LocateParameter(machining.GetParameters(), set, id);
    if (path.empty()) return {};
    return ResolveUsedValue(machining, path);
}

namespace {
// The resolved value of an accessor's parameter taken from source, or null.
std::unique_ptr<BaseValue> SourceValueOf(Machining* machining, const BaseParameterAccessor& parameter) {
    const BaseValue* held = parameter.GetValueOrDefault();
    const Parameters* set = parameter.GetParameters();
    if (!machining || !set || !held || !IsFromSource(*held)) return nullptr;
    UsedValue used = ResolveUsedValue(*machining, *set, parameter.GetParameterUID());
    return used.origin == ValueOrigin::Source ? std::move(used.value) : nullptr;
}
}  // namespace

DoubleValue UsedDoubleValue(Machining* machining, const DoubleParameterAccessor& parameter) {
    const auto used = SourceValueOf(machining, parameter);
    return used && used->AsDouble() ? *used->AsDouble() : parameter.GetValue();
}

int UsedIntValue(Machining* machining, const IntParameterAccessor& parameter) {
    const auto used = SourceValueOf(machining, parameter);
    return used && used->AsInt() ? used->AsInt()->GetValue() : parameter.GetValue();
}

namespace {
// The resolver's value of the accessor's parameter, or null.
std::unique_ptr<BaseValue> ResolvedValueOf(Machining& machining, const BaseParameterAccessor& parameter) {
    const Parameters* set = parameter.GetParameters();
    return set ? ResolveUsedValue(machining, *set, parameter.GetParameterUID()).value : nullptr;
}
}  // namespace

DoubleValue ResolvedDoubleValue(Machining& machining, const DoubleParameterAccessor& parameter) {
    const auto used = ResolvedValueOf(machining, parameter);
    return used && used->AsDouble() ? *used->AsDouble() : parameter.GetValue();
}

int ResolvedIntValue(Machining& machining, const IntParameterAccessor& parameter) {
    const auto used = ResolvedValueOf(machining, parameter);
    return used && used->AsInt() ? used->AsInt()->GetValue() : parameter.GetValue();
}

}  // namespace Kavri::Cam
