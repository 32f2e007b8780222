#include "TestGroups.h"
#include "TypeTableCheck.h"

#include "kavri/host/Text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

TEST(ParameterTypes, OneTypePerGroupWithTableData) {
    Parameters early;
    InnerParametersAccessor built(&early);  // constructing an accessor builds the type
    auto type = InnerParametersAccessor::GetType();
    EXPECT_EQ(type.get(), InnerParametersAccessor::GetType().get());
    EXPECT_EQ(type->GetUID().ToString(), L"10000000-0000-0000-0000-000000000001");
    EXPECT_EQ(type->GetVersion(), InnerParametersAccessor::GetVersion());
    EXPECT_EQ(OuterParametersAccessor::GetType()->GetVersion(), 5u);
    EXPECT_EQ(type->GetName(), L"KavriCAM:MW.Parameters.TestInner");

    ASSERT_EQ(type->GetCount(), 2);
    const auto& count = *type->GetDescriptors()[0];
    const auto& size = *type->GetDescriptors()[1];
    EXPECT_EQ(count.GetSystemName(), L"Count");
    EXPECT_EQ(count.GetName(), L"KavriCAM:MW.Parameters.TestInner.Count");
    EXPECT_EQ(count.GetDescription(), L"KavriCAM:MW.Parameters.TestInner.Count.Hint");
    EXPECT_EQ(size.GetDescription(), L"");  // no hint key for this one
    EXPECT_TRUE(size.GetDefaultValue()->AsDouble()->IsFromSource());
    EXPECT_EQ(size.GetDefaultValue()->AsDouble()->GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_FALSE(count.GetDefaultValue()->AsInt()->IsFromSource());
}

TEST(ParameterTypes, NestedDefaultsAndListPrototypesAreTypedByTheNestedGroup) {
    auto outer = OuterParametersAccessor::GetType();
    const auto* nested = outer->GetDescriptors()[0]->GetDefaultValue()->AsAggregate();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetValue().GetType(), InnerParametersAccessor::GetType());
    const auto* prototype = outer->GetDescriptors()[2]->GetCollectionItemPrototype();
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->AsAggregate()->GetValue().GetType(), InnerParametersAccessor::GetType());
    EXPECT_EQ(outer->GetDescriptors()[3]->GetCollectionItemPrototype(), nullptr);
}

TEST(ParameterTypes, TakenOverParametersComeFirstAndOverridesStayInTheirType) {
    auto derived = DerivedOuterParametersAccessor::GetType();
    auto outer = OuterParametersAccessor::GetType();
    ASSERT_EQ(derived->GetCount(), outer->GetCount() + 1);
    for (int i = 0; i < outer->GetCount(); ++i) {
        const auto& copy = derived->GetDescriptors()[static_cast<size_t>(i)];
        EXPECT_NE(copy.get(), outer->GetDescriptors()[static_cast<size_t>(i)].get());
        EXPECT_EQ(copy->GetUID(), outer->GetDescriptors()[static_cast<size_t>(i)]->GetUID());
    }
    EXPECT_EQ(derived->GetDescriptors().back()->GetSystemName(), L"Flag");

    Parameters derivedSet(derived), outerSet(outer);
    EXPECT_EQ(DerivedOuterParametersAccessor(&derivedSet).Name.GetValue(), L"derived");
    EXPECT_EQ(OuterParametersAccessor(&outerSet).Name.GetValue(), L"outer");
    EXPECT_EQ(DerivedOuterParametersAccessor(&derivedSet).Inner.Get()->Count.GetValue(), 9);
    EXPECT_EQ(OuterParametersAccessor(&outerSet).Inner.Get()->Count.GetValue(), 3);
}

TEST(ParameterTypes, MisorderedMembersAreCaught) {
    GroupSpec spec(L"Mis", L"10000000-0000-0000-0000-0000000000F0",
                   {IntParam(L"10000000-0000-0000-0000-0000000000F1", L"A", 0),
                    IntParam(L"10000000-0000-0000-0000-0000000000F2", L"B", 0)});
    ParametersTypeHolder holder = BuildParametersType(spec, 1);
    Parameters set(holder.type);
    DescriptorBinder wrongOrder(&set, holder);
    EXPECT_THROW(wrongOrder.Next<IntParameterAccessor>(L"B"), std::logic_error);
    DescriptorBinder missing(&set, holder);
    missing.Next<IntParameterAccessor>(L"A");
    EXPECT_THROW(missing.Finish(), std::logic_error);
}

TEST(ParameterTypes, LocalValueListOffersOnlyItsValues) {
    ParamSpec spec = EnumParam(L"AA4A82DD-E695-4D0C-B664-E0AF9C698647", L"FirstEntry", 3,
                               LocalEnumList{L"EntryExitType", {{3, L"StartEndPoint"}, {4, L"ClearancePlane"}}});
    auto d = BuildDescriptor(spec, CString(L"KavriCAM:MW.Parameters.G."));
    ASSERT_TRUE(d->GetEnumValues());
    EXPECT_EQ(d->GetEnumMode(), ParameterEnumMode::Restricted);
    EXPECT_EQ(d->GetEnumValues()->GetCount(), 2);
    EXPECT_EQ(d->GetEnumValues()->GetAt(0).GetDisplayName(), L"KavriCAM:MW.Enums.EntryExitType.StartEndPoint");
    EXPECT_EQ(d->GetEnumValues()->FindByValue(1), nullptr);
    EXPECT_EQ(d->GetUID(), UniqueIdentifier::FromWords(0xAA4A82DD, 0x4D0CE695, 0xAFE064B6, 0x4786699C));
}

TEST(ParameterTypes, ModelReferenceFilterPerDescriptor) {
    auto a = BuildDescriptor(ModelRefParam(L"10000000-0000-0000-0000-0000000000E1", L"Element", {107, 23, 313}),
                             CString(L"K."));
    auto b = BuildDescriptor(ModelRefParam(L"10000000-0000-0000-0000-0000000000E2", L"Other", {107, 23, 313}),
                             CString(L"K."));
    ASSERT_TRUE(a->GetModelRefDescriptor());
    EXPECT_EQ(a->GetModelRefDescriptor()->GetModelTypes(), (std::vector<int>{107, 23, 313}));
    EXPECT_NE(a->GetModelRefDescriptor().get(), b->GetModelRefDescriptor().get());
}

TEST(ParameterTypes, TableCheckAcceptsTheTestGroup) {
    ExpectTypeMatches(InnerParametersAccessor::GetType(),
                      {L"10000000-0000-0000-0000-000000000001", 2, L"KavriCAM:MW.Parameters.TestInner.",
                       L"KavriCAM:MW.Parameters.TestInner",
                       {{L"Count", ParamKind::Int, L"10000000-0000-0000-0000-0000000000A1", 3},
                        {.name = L"Size", .kind = ParamKind::Double, .id = L"10000000-0000-0000-0000-0000000000A2",
                         .number = 2.5, .unit = L"mm", .fromSource = true, .hasHint = false}}});
}

}  // namespace KAVRI_UNIT_ID
