#pragma once
// The regime numbers a turning strategy works out from the model while they
// are taken from source: the diameter machined and, where the strategy feeds
// by the turn, the feed per turn. Forms, listings and the calculation read
// them through the strategy, so that they all see the getter's value.

#include "engine/framework/ValueFromSourceContext.h"
#include "engine/framework/VariantValue.h"

namespace Kavri::Cam::MW::Turning {

// Fills the requested regime number from `defaults`; false when the request
// is for none of them or the getter has no value.
template <class Root, class Getter>
bool TakeRegimeFromSource(ValueFromSourceContext& context, Root& root, Getter& defaults) {
    BaseValue* value = context.GetValue();
    if (!value || !value->AsDouble()) return false;
    auto& r = *root.MachiningRegimes.Get();
    std::vector<const DoubleParameterAccessor*> members;
    if constexpr (requires { r.ProcessingDiameter; }) members.push_back(&r.ProcessingDiameter);
    if constexpr (requires { r.TurnFeed; }) members.push_back(&r.TurnFeed);
    for (const DoubleParameterAccessor* member : members) {
        if (!context.IsForParameter(*member)) continue;
        const VariantValue answer = defaults(*member);
        if (!answer.IsValid() || !answer.HoldsDouble()) return false;
        value->AsDouble()->TakeValue(answer.AsDoubleValue());
        return true;
    }
    return false;
}

}  // namespace Kavri::Cam::MW::Turning
