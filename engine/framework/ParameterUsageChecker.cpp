#include "engine/framework/ParameterUsageChecker.h"

#include <optional>
#include <string>

namespace Kavri::Cam::MW {
namespace {

// A start or end position's coordinates and movement sequence count only while
// the position is used (its "StartPosUse" or "EndPosUse" on): otherwise the
// path starts from and ends at the clearance, whatever they hold. Nothing for
// any other parameter.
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
        if (coordinate || name == std::wstring(side) + L"MovementSequence")
            use = std::wstring(side) == L"Start" ? L"StartPosUse" : L"EndPosUse";
    }
    if (!use) return std::nullopt;
    const auto flag = set->GetType()->FindDescriptorByName(CString(use));
    if (!flag) return std::nullopt;
    const BaseValue* value = set->GetValue(*flag);
    if (!value) value = flag->GetDefaultValue();
    if (!value || !value->AsBool()) return std::nullopt;
    return value->AsBool()->GetValue();
}

}  // namespace

bool ParameterUsageChecker::operator()(BaseParameterAccessor parameter) {
    if (const std::optional<bool> used = PositionMemberUsed(parameter); used && !*used) return false;
    return Check(std::move(parameter));
}

}  // namespace Kavri::Cam::MW
