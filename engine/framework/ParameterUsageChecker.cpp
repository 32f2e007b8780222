#include "engine/framework/ParameterUsageChecker.h"

#include "engine/parameters/milling/LeadCommonParametersAccessors.h"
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

// The held bool or int of the member `name` of `set`; nothing when it has none.
std::optional<bool> HeldBool(const Parameters& set, const std::wstring& name) {
    const BaseValue* value = HeldMember(set, name.c_str());
    if (!value || !value->AsBool()) return std::nullopt;
    return value->AsBool()->GetValue();
}
std::optional<int> HeldInt(const Parameters& set, const std::wstring& name) {
    const BaseValue* value = HeldMember(set, name.c_str());
    if (!value || !value->AsInt()) return std::nullopt;
    return value->AsInt()->GetValue();
}

// A lead situation's switch ("Is<Situation>" beside "<Situation>Type" in the
// milling lead group): the type is chosen only while the situation is on.
std::optional<bool> LeadSituationTypeUsed(const Parameters& set, const std::wstring& name) {
    if (!name.ends_with(L"Type") || !HeldInt(set, L"LeadInCommonType")) return std::nullopt;
    return HeldBool(set, L"Is" + name.substr(0, name.size() - 4));
}

// Which members of a milling lead's shape the lead takes: those its type and
// shape convert (a line's angle only when slanted, an arc's sweep and
// diameter unless it is given by width, a helix's measures, a user point's
// coordinates, the extension's own members only while it is on). `cusp`: the
// constant-cusp conversion, which also takes an arc's fillet and the height
// of every profile lead.
bool LeadShapeMemberUsed(const Parameters& lead, const std::wstring& name, int type, bool cusp) {
    using Milling::ExtensionTypes;
    using Milling::LeadInTypes;
    using Milling::LineShapes;
    const auto t = static_cast<LeadInTypes>(type);
    const bool line = t == LeadInTypes::Line, arc = t == LeadInTypes::Arc, helix = t == LeadInTypes::Helical;
    const bool profile = t == LeadInTypes::Profile, user = t == LeadInTypes::User;
    const auto held = [&](const wchar_t* member) { return HeldBool(lead, member).value_or(false); };
    const auto s = static_cast<LineShapes>(HeldInt(lead, L"Shape").value_or(-1));
    const bool tangential = s == LineShapes::Tangential, smooth = profile && s == LineShapes::Smooth;
    const bool byWidth = arc && held(L"IsArcWidth");
    const bool extension = held(L"IsExtension");
    const auto e = static_cast<ExtensionTypes>(HeldInt(lead, L"ExtensionType").value_or(-1));
    const bool extensionArc = extension && (e == ExtensionTypes::VerticalArc || e == ExtensionTypes::HorizontalArc);
    const bool extensionLine = extension && (e == ExtensionTypes::TangentialLine || e == ExtensionTypes::OrthogonalLine);
    if (name == L"Shape") return line || arc || profile;
    if (name == L"Reverse")
        return (line && (tangential || s == LineShapes::Orthogonal)) || (arc && (tangential || s == LineShapes::Vertical)) ||
               (profile && tangential);
    if (name == L"Angle") return (line && s == LineShapes::Slant) || (profile && tangential && !held(L"Reverse"));
    if (name == L"Fillet") return (line && s == LineShapes::Orthogonal) || (arc && cusp);
    if (name == L"ArcLength") return (line && !cusp) || byWidth || (profile && tangential);
    if (name == L"ArcWidth") return byWidth;
    if (name == L"IsArcWidth") return arc;
    if (name == L"ArcSweep" || name == L"ArcDiameter") return arc && !byWidth;
    if (name == L"Height") return line || arc || (profile && (tangential || smooth || cusp));
    if (name == L"IsLengthPercent" || name == L"Trim") return smooth;
    if (name == L"LengthPercent") return smooth && held(L"IsLengthPercent");
    if (name == L"LengthValue") return smooth && !held(L"IsLengthPercent");
    if (name == L"HelixHeight" || name == L"HelixPitch" || name == L"IsHelixDiameterPercent") return helix;
    if (name == L"HelixDiameterPercent") return helix && held(L"IsHelixDiameterPercent");
    if (name == L"HelixDiameterValue") return helix && !held(L"IsHelixDiameterPercent");
    if (name == L"IsAutoHeight" || name == L"Element" || name == L"X" || name == L"Y") return user;
    if (name == L"Z") return user && !held(L"IsAutoHeight");
    if (name == L"IsExtension") return true;
    if (name == L"ExtensionType") return extension;
    if (name == L"IsExtensionWidth" || name == L"ExtensionFlip") return extensionArc;
    if (name == L"ExtensionArcSweep" || name == L"ExtensionArcDiameter")
        return extensionArc && !held(L"IsExtensionWidth");
    if (name == L"ExtensionWidth") return extensionArc && held(L"IsExtensionWidth");
    if (name == L"ExtensionLength") return extensionLine || (extensionArc && held(L"IsExtensionWidth"));
    return true;
}

// A member of a lead group, for the group's lead and the set beside it that
// chooses it: the milling lead situations (a shape of their own only while
// the situation is on and not of the common type) and any other lead whose
// point counts only for a lead of the user's point ("<Group>Type" beside the
// group). Nothing for any other parameter.
std::optional<bool> LeadMemberUsed(Machining& machining, const BaseParameterAccessor& parameter, bool cusp) {
    const Parameters* set = parameter.GetParameters();
    const auto descriptor = parameter.GetParameterDescriptor();
    if (!set || !descriptor) return std::nullopt;
    const std::wstring name = descriptor->GetSystemName().str();
    if (const std::optional<bool> on = LeadSituationTypeUsed(*set, name)) return on;
    const bool millingShape =
        set->GetType() && (set->GetType()->GetUID() == Milling::LeadInCommonParametersParametersAccessor::GetType()->GetUID() ||
                           set->GetType()->GetUID() == Milling::LeadOutCommonParametersParametersAccessor::GetType()->GetUID());
    if (!millingShape && name != L"X" && name != L"Y" && name != L"Z" && name != L"Element" && name != L"IsAutoHeight")
        return std::nullopt;
    ParameterFullId path = LocateParameter(machining.GetParameters(), *set, descriptor->GetUID());
    if (path.size() < 2) return std::nullopt;
    path.pop_back();
    // The path to the group itself: its set is the group's parent.
    const ValueFromSourceRegenerateContext group(&machining.GetParameters(), path, nullptr);
    const Parameters* parent = group.GetCurParameters();
    const ParameterDescriptor* groupDescriptor = group.GetParameterDescriptor();
    if (!parent || !groupDescriptor) return std::nullopt;
    const std::wstring groupName = groupDescriptor->GetSystemName().str();
    const std::optional<int> type = HeldInt(*parent, groupName + L"Type");
    if (!type) return std::nullopt;
    if (!millingShape) return *type == static_cast<int>(Milling::LeadInTypes::User);
    if (HeldBool(*parent, L"Is" + groupName) == false) return false;
    if (*type == static_cast<int>(Milling::LeadInTypes::Common)) return false;
    return LeadShapeMemberUsed(*set, name, *type, cusp);
}

}  // namespace

bool ParameterUsageChecker::operator()(BaseParameterAccessor parameter) {
    if (const std::optional<bool> used = PositionMemberUsed(parameter); used && !*used) return false;
    if (const std::optional<bool> used = LeadMemberUsed(machining_, parameter, TakesCuspLeadShapes()); used && !*used)
        return false;
    return Check(std::move(parameter));
}

}  // namespace Kavri::Cam::MW
