#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"

#include "kavri/host/Parameters.h"

namespace Kavri::Cam::MW {
namespace {
// The identity local coordinate system in its stored JSON form.
constexpr const wchar_t* kIdentityCoordinateSystem =
    LR"({"LCS":["Origin",[0.0,0.0,0.0],"XAxis",[1.0,0.0,0.0],"YAxis",[0.0,1.0,0.0],"ZAxis",[0.0,0.0,1.0]]})";

// The keys sit directly under "KavriCAM:MW.CompoundModelRef.".
GroupSpec CompoundModelRefSpec() {
    return GroupSpec(L"CompoundModelRef", L"77CF6C45-A736-45A0-AF9D-30B68F418726",
        {ModelRefParam(L"EC3A9E91-EE7C-4CD1-BC1B-06F3C6C7A5F6", L"Geometry"),
         DoubleParam(L"721FDB0D-EDEF-4E43-AAC8-2F304C6BD62C", L"Numeric", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"1A80A7F9-B97C-4756-917E-F6CA99B11638", L"TotalOffset", 0.0, KVUnits::Millimeter).FromSource(),
         BoolParam(L"F8ADD67C-DAC2-4DBA-A803-FC634199FDD0", L"TotalOffsetMode", true),
         StringParam(L"53590F51-A840-46D4-A839-8D8BF618BAFB", L"CoordinateSystem", kIdentityCoordinateSystem)})
        .KeyPrefix(L"KavriCAM:MW.");
}
}  // namespace

uint32_t CompoundModelRefParametersAccessor::GetVersion() { return 6; }

KAVRI_DEFINE_PARAMETER_GROUP(CompoundModelRefParametersAccessor, CompoundModelRefSpec)

bool CompoundModelRefParametersAccessor::HasThisType(const Parameters* parameters) {
    // An untyped set (a nested holder's private set) has no type and is not valid.
    if (!parameters || !parameters->GetType()) return false;
    return parameters->GetType()->GetUID() == GetType()->GetUID();
}

DoubleValue GetCompoundModelRefValue(AggregateParameterAccessorT<CompoundModelRefParametersAccessor> reference) {
    CompoundModelRefParametersAccessor* group = reference.Get();
    return group->TotalOffsetMode.GetValue() ? group->TotalOffset.GetValue() : group->Numeric.GetValue();
}

}  // namespace Kavri::Cam::MW
