#include "engine/parameters/milling/LeadInListItemParametersAccessors.h"

namespace Kavri::Cam::MW::Milling {
namespace {
constexpr const wchar_t* kDomain = L"KavriCAM:MW.Milling.Parameters";
constexpr const wchar_t* kMillingParametersKeyPrefix = L"KavriCAM:MW.Milling.Parameters.";

GroupSpec LeadInActivationSpec() {
    return GroupSpec(L"LeadInActivation", L"A67F7781-BFB8-40B5-868B-3DD928150FD2",
        {EnumParam(L"174FC1BE-574E-44EF-A2E4-C0A4F0272CAB", L"Type", 0,
                   LocalEnumList{L"LeadInActivationTypes",
                                 {{0, L"FirstEntry"}, {1, L"WithinGroup"}, {2, L"BetweenGroups"}, {3, L"BetweenLayers"},
                                  {4, L"BetweenAreas"}},
                                 kDomain}),
         BoolParam(L"B1C2E108-D3DF-4FC8-878D-512F65691E33", L"Status", true)})
        .KeyPrefix(kMillingParametersKeyPrefix);
}

GroupSpec TypePrioritySpec() {
    return GroupSpec(L"TypePriority", L"ABFFB869-3D65-4C6E-8A25-2A342A5EE99D",
        {EnumParam(L"DEC65DFE-6FE6-4239-8E34-EB5EFFCB8010", L"Type", 0,
                   LocalEnumList{L"LeadInPriorityTypes",
                                 {{0, L"Line"}, {1, L"Helical"}, {2, L"Zigzag"}, {3, L"Profile"}}, kDomain})})
        .KeyPrefix(kMillingParametersKeyPrefix);
}
}  // namespace

uint32_t LeadInActivationParametersAccessor::GetVersion() { return 2; }
uint32_t TypePriorityParametersAccessor::GetVersion() { return 2; }

KAVRI_DEFINE_PARAMETER_GROUP(LeadInActivationParametersAccessor, LeadInActivationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TypePriorityParametersAccessor, TypePrioritySpec)

}  // namespace Kavri::Cam::MW::Milling
