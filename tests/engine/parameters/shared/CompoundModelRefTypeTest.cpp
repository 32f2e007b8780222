#include "TypeTableCheck.h"

#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/parameters/shared/StartPointParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
using CompoundModelRefHolder = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

constexpr const wchar_t* kIdentity =
    L"{\"LCS\":[\"Origin\",[0.0,0.0,0.0],\"XAxis\",[1.0,0.0,0.0],\"YAxis\",[0.0,1.0,0.0],\"ZAxis\",[0.0,0.0,1.0]]}";

// A group that nests one compound model reference, as the strategy types do.
const ParametersTypeHolder& LevelGroup() {
    static const ParametersTypeHolder holder = BuildParametersType(
        GroupSpec(L"TestLevel", L"20000000-0000-0000-0000-000000000001",
                  {GroupParam(L"20000000-0000-0000-0000-0000000000A1", L"Level", &CompoundModelRefParametersAccessor::GetType)}),
        1);
    return holder;
}
}  // namespace

TEST(CompoundModelRefType, MatchesItsTable) {
    ExpectTypeMatches(CompoundModelRefParametersAccessor::GetType(),
        {L"77CF6C45-A736-45A0-AF9D-30B68F418726", 6, L"KavriCAM:MW.CompoundModelRef.", L"KavriCAM:MW.CompoundModelRef",
         {{.name = L"Geometry", .kind = ParamKind::ModelRef, .id = L"EC3A9E91-EE7C-4CD1-BC1B-06F3C6C7A5F6"},
          {.name = L"Numeric", .kind = ParamKind::Double, .id = L"721FDB0D-EDEF-4E43-AAC8-2F304C6BD62C", .number = 0.0,
           .unit = L"mm", .fromSource = true},
          {.name = L"TotalOffset", .kind = ParamKind::Double, .id = L"1A80A7F9-B97C-4756-917E-F6CA99B11638", .number = 0.0,
           .unit = L"mm", .fromSource = true},
          {.name = L"TotalOffsetMode", .kind = ParamKind::Bool, .id = L"F8ADD67C-DAC2-4DBA-A803-FC634199FDD0", .number = 1},
          {.name = L"CoordinateSystem", .kind = ParamKind::String, .id = L"53590F51-A840-46D4-A839-8D8BF618BAFB",
           .text = kIdentity}}});
    EXPECT_EQ(CompoundModelRefParametersAccessor::GetVersion(), 6u);
    EXPECT_EQ(CString(kIdentity).GetLength(), 98);
}

TEST(CompoundModelRefType, ValidOnlyOverASetOfItsTypeIdentifier) {
    Parameters own(CompoundModelRefParametersAccessor::GetType());
    Parameters copiedType(CompoundModelRefParametersAccessor::GetType()->CreateDeepCopyPtr());  // same identifier
    Parameters other(StartPointParametersAccessor::GetType());
    Parameters untyped;
    const struct {
        const char* what;
        Parameters* set;
        bool valid;
    } cases[] = {{"own type", &own, true},
                 {"copy of the type", &copiedType, true},
                 {"other type", &other, false},
                 {"untyped set", &untyped, false},
                 {"no set", nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompoundModelRefParametersAccessor reference(c.set);
        EXPECT_EQ(reference.IsValid(), c.valid);
        EXPECT_EQ(static_cast<bool>(reference), c.valid);
        EXPECT_EQ(reference.m_parameters, c.set);
    }
}

TEST(CompoundModelRefType, CopyKeepsTheFlagItWasGiven) {
    Parameters set(CompoundModelRefParametersAccessor::GetType());
    CompoundModelRefParametersAccessor reference(&set);
    set.SetType(StartPointParametersAccessor::GetType(), true);
    CompoundModelRefParametersAccessor copy(reference);
    EXPECT_TRUE(copy.IsValid());
    CompoundModelRefParametersAccessor rebuilt(&set);
    EXPECT_FALSE(rebuilt.IsValid());
}

TEST(CompoundModelRefType, AccessorReadsAndWritesTheSet) {
    Parameters set(CompoundModelRefParametersAccessor::GetType());
    CompoundModelRefParametersAccessor reference(&set);
    EXPECT_TRUE(reference.Geometry.GetValue().IsEmpty());
    EXPECT_TRUE(reference.TotalOffsetMode.GetValue());
    EXPECT_EQ(reference.CoordinateSystem.GetValue(), kIdentity);
    reference.Geometry.SetValue(ModelReference{UniqueIdentifier::FromString(L"21111111-2222-3333-4444-555555555555")});
    reference.TotalOffsetMode.SetValue(false);
    reference.CoordinateSystem.SetValue(CString(L"{}"));

    CompoundModelRefParametersAccessor again(&set);
    EXPECT_EQ(again.Geometry.GetValue().object.ToString(), L"21111111-2222-3333-4444-555555555555");
    EXPECT_FALSE(again.TotalOffsetMode.GetValue());
    EXPECT_EQ(again.CoordinateSystem.GetValue(), L"{}");
}

TEST(CompoundModelRefType, ValueFollowsTheOffsetMode) {
    Parameters outer(LevelGroup().type);
    CompoundModelRefHolder level(&outer, LevelGroup().descriptors[0]);

    const DoubleValue fresh = GetCompoundModelRefValue(level);  // TotalOffset, as a new reference
    EXPECT_DOUBLE_EQ(fresh.GetValue(), 0.0);
    EXPECT_EQ(fresh.GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_TRUE(fresh.IsFromSource());

    CompoundModelRefParametersAccessor* group = level.Get();
    EXPECT_TRUE(group->IsValid());
    group->TotalOffset.SetValue(DoubleValue(0.005, KVUnits::Meter));
    group->Numeric.SetValue(DoubleValue(3.0, KVUnits::Millimeter));
    EXPECT_DOUBLE_EQ(GetCompoundModelRefValue(level).GetValueAs(KVUnits::Millimeter), 5.0);
    EXPECT_EQ(GetCompoundModelRefValue(level).GetUnit(), KVUnits::Meter.GetUnit());  // no conversion
    group->TotalOffsetMode.SetValue(false);
    EXPECT_DOUBLE_EQ(GetCompoundModelRefValue(level).GetValueAs(KVUnits::Millimeter), 3.0);
    EXPECT_TRUE(level.IsBuilt());  // the function consumed a copy, not the member
}

TEST(CompoundModelRefType, SecondGetReturnsTheSameAccessorWithoutTouchingTheSet) {
    Parameters outer(LevelGroup().type);
    CompoundModelRefHolder level(&outer, LevelGroup().descriptors[0]);
    CompoundModelRefParametersAccessor* first = level.Get();
    EXPECT_TRUE(level.HasValue());  // the default nested set was stored by the first Get
    level.ResetValue();
    EXPECT_EQ(level.Get(), first);
    EXPECT_FALSE(level.HasValue());
}

TEST(CompoundModelRefType, HolderWithoutNestedDefaultWorksOnAnInvalidPrivateSet) {
    auto loose = BuildDescriptor(DoubleParam(L"20000000-0000-0000-0000-0000000000B1", L"Loose", 1.0), CString(L"Test."));
    Parameters untyped;
    CompoundModelRefHolder level(&untyped, loose);
    CompoundModelRefParametersAccessor* group = level.Get();
    EXPECT_TRUE(level.HasPrivateSet());
    EXPECT_FALSE(group->IsValid());
}

}  // namespace KAVRI_UNIT_ID
