#pragma once
// The regime numbers a turning strategy works out from the model while they
// are taken from source: the diameter machined and, where the strategy feeds
// by the turn, the feed per turn. Forms, listings and the calculation read
// them through the strategy, so that they all see the getter's value. Also
// the steps the turning strategies answer any value from source with.

#include "engine/framework/ValueFromSourceContext.h"
#include "engine/framework/VariantValue.h"

#include <vector>

namespace Kavri::Cam::MW::Turning {

// The member of `members` the request is for; null for none.
template <class Accessor>
const Accessor* RequestedMember(ValueFromSourceContext& context, const std::vector<const Accessor*>& members) {
    for (const Accessor* member : members)
        if (context.IsForParameter(*member)) return member;
    return nullptr;
}

// Writes the getter's value for `member` into the request; false when the
// getter has none.
template <class Getter>
bool TakeGetterValue(BaseValue& value, const IntParameterAccessor& member, Getter& defaults) {
    const VariantValue answer = defaults(member);
    if (!answer.IsValid()) return false;
    value.AsInt()->SetValue(answer.AsIntValue().GetValue());
    return true;
}
template <class Getter>
bool TakeGetterValue(BaseValue& value, const DoubleParameterAccessor& member, Getter& defaults) {
    const VariantValue answer = defaults(member);
    if (!answer.IsValid()) return false;
    value.AsDouble()->TakeValue(answer.AsDoubleValue());
    return true;
}

// Appends the auxiliary movements' numbers the getter answers: the start and
// end points, the movement level's X and the look of its safety zone, the
// approach and retract positions and the leads.
template <class Aux>
void AppendAuxiliaryFromSource(Aux& aux, std::vector<const DoubleParameterAccessor*>& members) {
    auto& points = *aux.EntryAndExit->StartEndPoint.Get();
    auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
    auto& leads = *aux.LeadInOut.Get();
    auto& level = *aux.MovementLevel.Get();
    members.insert(members.end(),
                   {&points.StartX, &points.StartY, &points.StartZ, &points.EndX, &points.EndY, &points.EndZ,
                    &level.X, &level.SafetyZoneSize, &level.SafetyZoneTransparent, &level.SafetyZoneLength,
                    &level.SafetyZoneWidth, &approach.StartPosX, &approach.StartPosZ, &approach.EndPosX,
                    &approach.EndPosZ, &leads.DefaultLeadOutLength, &leads.DefaultLeadOutAngle,
                    &leads.FirstEntryLeadInLength, &leads.FirstEntryLeadInAngle, &leads.LastExitLeadOutLength,
                    &leads.LastExitLeadOutAngle, &leads.LeadInLength, &leads.LeadInAngle, &leads.LeadOutLength,
                    &leads.LeadOutAngle});
}

// The auxiliary movements' integers the getter answers: the mode, colour and
// symbol of the movement level's safety zone.
template <class Aux>
std::vector<const IntParameterAccessor*> AuxiliaryIntegersFromSource(Aux& aux) {
    auto& level = *aux.MovementLevel.Get();
    return {&level.SafetyZoneMode, &level.SafetyZoneColor, &level.SafetyZoneSymbol};
}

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
    const DoubleParameterAccessor* member = RequestedMember(context, members);
    if (!member) return false;
    const VariantValue answer = defaults(*member);
    if (!answer.IsValid() || !answer.HoldsDouble()) return false;
    value->AsDouble()->TakeValue(answer.AsDoubleValue());
    return true;
}

}  // namespace Kavri::Cam::MW::Turning
