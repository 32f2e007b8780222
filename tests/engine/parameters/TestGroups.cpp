#include "TestGroups.h"

namespace Kavri::Cam::MW::Testing {
namespace {
GroupSpec InnerSpec() {
    return GroupSpec(L"TestInner", L"10000000-0000-0000-0000-000000000001",
            {IntParam(L"10000000-0000-0000-0000-0000000000A1", L"Count", 3),
             DoubleParam(L"10000000-0000-0000-0000-0000000000A2", L"Size", 2.5, KVUnits::Millimeter).FromSource().NoHint()});
}

GroupSpec OuterSpec() {
    return GroupSpec(L"TestOuter", L"10000000-0000-0000-0000-000000000002",
            {GroupParam(L"10000000-0000-0000-0000-0000000000B1", L"Inner", &InnerParametersAccessor::GetType),
             GroupParam(L"10000000-0000-0000-0000-0000000000B2", L"Second", &InnerParametersAccessor::GetType),
             ListParam(L"10000000-0000-0000-0000-0000000000B3", L"Items", &InnerParametersAccessor::GetType),
             ModelRefListParam(L"10000000-0000-0000-0000-0000000000B4", L"Refs"),
             StringParam(L"10000000-0000-0000-0000-0000000000B5", L"Name", L"outer")});
}

GroupSpec DerivedSpec() {
    return GroupSpec(L"TestDerived", L"10000000-0000-0000-0000-000000000003",
                     {BoolParam(L"10000000-0000-0000-0000-0000000000C1", L"Flag", true)})
        .TakesOver(&OuterParametersAccessor::GetType)
        .Override({CString(L"Inner"), CString(L"Count")}, [] { return std::make_unique<IntValue>(9); })
        .Override({CString(L"Name")}, [] { return std::make_unique<StringValue>(CString(L"derived")); });
}

GroupSpec OddSpec() {
    return GroupSpec(L"TestOdd", L"10000000-0000-0000-0000-000000000004",
            {DoubleParam(L"10000000-0000-0000-0000-0000000000D1", L"Loose", 1.0)});
}
}  // namespace

uint32_t InnerParametersAccessor::GetVersion() { return 2; }
uint32_t OuterParametersAccessor::GetVersion() { return InnerParametersAccessor::GetVersion() * 2 + 1; }
uint32_t DerivedOuterParametersAccessor::GetVersion() { return OuterParametersAccessor::GetVersion() + 1; }
uint32_t OddParametersAccessor::GetVersion() { return 1; }

KAVRI_DEFINE_PARAMETER_GROUP(InnerParametersAccessor, InnerSpec)
KAVRI_DEFINE_PARAMETER_GROUP(OuterParametersAccessor, OuterSpec)
KAVRI_DEFINE_PARAMETER_GROUP(DerivedOuterParametersAccessor, DerivedSpec)
KAVRI_DEFINE_PARAMETER_GROUP(OddParametersAccessor, OddSpec)

}  // namespace Kavri::Cam::MW::Testing
