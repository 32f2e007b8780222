#include "engine/framework/ParameterUsageChecker.h"

#include "engine/parameters/milling/MillingEnums.h"
#include "kavri/host/StrategyContexts.h"

#include <optional>
#include <string>

namespace Kavri::Cam::MW {
namespace {

// The held value of the member `name` of `set`, or its default; null where there is none.
const BaseValue* HeldMember(const Parameters& set, const wchar_t* name) {
    const auto member = set.GetType() ? set.GetType()->FindDescriptorByName(CString(name)) : nullptr;
    if (!member) return nullptr;
    const BaseValue* value = set.GetValue(*member);
    return value ? value : member->GetDefaultValue();
}

// A start or end position's coordinates, their inheritance and movement
// sequence count only while the position is used (its "StartPosUse" or "EndPosUse" on): otherwise the
// path starts from and ends at the clearance, whatever they hold. The same for
// the start and end points' coordinates and zone use and their "StartUse" or
// "EndUse".
// Nothing for any other parameter.
std::optional<bool> PositionMemberUsed(const BaseParameterAccessor& parameter) {
    const Parameters* set = parameter.GetParameters();
    const auto descriptor = parameter.GetParameterDescriptor();
    if (!set || !set->GetType() || !descriptor) return std::nullopt;
    const std::wstring name = descriptor->GetSystemName().str();
    const wchar_t* use = nullptr;
    for (const wchar_t* side : {L"Start", L"End"}) {
        const std::wstring prefix = std::wstring(side) + L"Pos";
        const bool coordinate = name.size() == prefix.size() + 1 && name.starts_with(prefix) &&
                                std::wstring(L"XYZ").find(name.back()) != std::wstring::npos;
        // Whether a coordinate is taken from the model goes with the coordinate.
        const bool inherited = name.starts_with(L"Inherited") && name.substr(9).size() == prefix.size() + 1 &&
                               name.substr(9).starts_with(prefix) &&
                               std::wstring(L"XYZ").find(name.back()) != std::wstring::npos;
        if (coordinate || inherited || name == std::wstring(side) + L"MovementSequence")
            use = std::wstring(side) == L"Start" ? L"StartPosUse" : L"EndPosUse";
    }
    // The start and end points' coordinates, and whether the movement zone
    // gives the point instead (for the end, its begin "AsStart"): the path is
    // moved to the point only while it is used ("StartUse" or "EndUse").
    if (name == L"StartX" || name == L"StartY" || name == L"StartZ" || name == L"StartMovementZoneUse") use = L"StartUse";
    if (name == L"EndX" || name == L"EndY" || name == L"EndZ" || name == L"EndMovementZoneUse" || name == L"AsStart")
        use = L"EndUse";
    if (!use) return std::nullopt;
    const BaseValue* value = HeldMember(*set, use);
    if (!value || !value->AsBool()) return std::nullopt;
    return value->AsBool()->GetValue();
}

// A lead's point (its group's X, Y, Z, element and automatic height) places
// the lead only while the lead is of the user's point ("<Group>Type" beside
// the group): the path takes no other lead from it. Nothing for any other
// parameter or a group without such a type.
std::optional<bool> LeadPointUsed(Machining& machining, const BaseParameterAccessor& parameter) {
    const Parameters* set = parameter.GetParameters();
    const auto descriptor = parameter.GetParameterDescriptor();
    if (!set || !descriptor) return std::nullopt;
    const std::wstring name = descriptor->GetSystemName().str();
    if (name != L"X" && name != L"Y" && name != L"Z" && name != L"Element" && name != L"IsAutoHeight")
        return std::nullopt;
    ParameterFullId path = LocateParameter(machining.GetParameters(), *set, descriptor->GetUID());
    if (path.size() < 2) return std::nullopt;
    path.pop_back();
    // The path to the group itself: its set is the group's parent.
    const ValueFromSourceRegenerateContext group(&machining.GetParameters(), path, nullptr);
    const Parameters* parent = group.GetCurParameters();
    const ParameterDescriptor* groupDescriptor = group.GetParameterDescriptor();
    if (!parent || !groupDescriptor) return std::nullopt;
    const std::wstring typeName = std::wstring(groupDescriptor->GetSystemName().str()) + L"Type";
    const BaseValue* type = HeldMember(*parent, typeName.c_str());
    if (!type || !type->AsInt()) return std::nullopt;
    return type->AsInt()->GetValue() == static_cast<int>(Milling::LeadInTypes::User);
}

}  // namespace

bool ParameterUsageChecker::operator()(BaseParameterAccessor parameter) {
    if (const std::optional<bool> used = PositionMemberUsed(parameter); used && !*used) return false;
    if (const std::optional<bool> used = LeadPointUsed(machining_, parameter); used && !*used) return false;
    return Check(std::move(parameter));
}

}  // namespace Kavri::Cam::MW
