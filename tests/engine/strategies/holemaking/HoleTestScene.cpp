#include "HoleTestScene.h"

namespace Kavri::Cam::MW::Testing {
namespace {
constexpr const wchar_t* kKeys = L"KavriCAM:MW.Testing.";

GroupSpec TestHoleStrategySpec() {
    return GroupSpec(L"TestHoleStrategy", L"6E0B6A11-0000-4000-8000-000000000001",
                     {IntParam(L"6E0B6A11-0000-4000-8000-000000000002", L"Type", 0)})
        .KeyPrefix(kKeys)
        .TakesOver(&HoleMaking::BaseHoleDrillingStrategyParametersAccessor::GetType);
}

GroupSpec TestHoleSpec() {
    using namespace HoleMaking;
    return GroupSpec(L"TestHole", L"6E0B6A11-0000-4000-8000-000000000003",
        {GroupParam(L"6E0B6A11-0000-4000-8000-000000000004", L"Geometry", &HoleDrillingGeometryParametersAccessor::GetType),
         GroupParam(L"6E0B6A11-0000-4000-8000-000000000005", L"Strategy", &TestHoleStrategyParametersAccessor::GetType),
         GroupParam(L"6E0B6A11-0000-4000-8000-000000000006", L"MachiningRegimes",
                    &HoleMakingMachiningFitsParametersAccessor::GetType),
         GroupParam(L"6E0B6A11-0000-4000-8000-000000000007", L"AuxiliaryTransformation",
                    &HoleDrillingAuxiliaryTransformationParametersAccessor::GetType)})
        .KeyPrefix(kKeys);
}
}  // namespace

uint32_t TestHoleStrategyParametersAccessor::GetVersion() { return 1; }
uint32_t TestHoleParametersAccessor::GetVersion() { return 1; }
KAVRI_DEFINE_PARAMETER_GROUP(TestHoleStrategyParametersAccessor, TestHoleStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestHoleParametersAccessor, TestHoleSpec)

}  // namespace Kavri::Cam::MW::Testing
