#include "TypeTableCheck.h"

#include "engine/parameters/shared/GeometryBaseParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
const ExpectedParam kGougeCheck{.name = L"GougeCheck", .kind = ParamKind::Bool, .id = L"AD599D63-3D53-429F-A346-D39A1418190F",
                                .number = 0, .key = L"KavriCAM:MW.Parameters.GougeCollisionControl.GougeCheck"};
const ExpectedParam kCollisionControl{.name = L"CollisionControl", .kind = ParamKind::Bool,
                                      .id = L"F3409D03-E025-4935-9835-5F747C20B111", .number = 0,
                                      .key = L"KavriCAM:MW.Parameters.GougeCollisionControl.CollisionControl"};

const Parameters& NestedDefault(const ParametersType& type, const wchar_t* name) {
    return type.FindDescriptorByName(CString(name))->GetDefaultValue()->AsAggregate()->GetValue();
}
}  // namespace

TEST(GeometryBaseTypes, GougeCollisionControlMatchesItsTable) {
    ExpectTypeMatches(GougeCollisionControlParametersAccessor::GetType(),
        {L"C4A9DB8D-9035-4D28-BE62-D0FDFFE9FE32", 1, L"KavriCAM:MW.Parameters.GougeCollisionControl.",
         L"KavriCAM:MW.Parameters.GougeCollisionControl", {kGougeCheck, kCollisionControl}});
}

TEST(GeometryBaseTypes, GeometryBaseTakesOverTheSwitchesAndMatchesItsTable) {
    ExpectTypeMatches(GeometryBaseParametersAccessor::GetType(),
        {L"B5C7E80C-DFE1-4463-98D5-B2C255F15959", 20, L"KavriCAM:MW.Parameters.GeometryBase.",
         L"KavriCAM:MW.Parameters.GeometryBase",
         {kGougeCheck, kCollisionControl,
          {.name = L"MaxZ", .kind = ParamKind::Aggregate, .id = L"04CBD402-FF6D-41EB-87FF-2CE4D250D459",
           .nestedType = &CompoundModelRefParametersAccessor::GetType},
          {.name = L"MinZ", .kind = ParamKind::Aggregate, .id = L"15D4B982-0815-4A5F-B2D3-6BC43C004C42",
           .nestedType = &CompoundModelRefParametersAccessor::GetType},
          {.name = L"ExcludedGeometries", .kind = ParamKind::String, .id = L"D4355D88-B2FB-4195-9B01-70D5EC9C13AD", .text = L""},
          {.name = L"GeometryQuality", .kind = ParamKind::Enum, .id = L"78DAD368-4A56-463D-87F7-43988A6A9853", .number = 2,
           .enumName = L"", .enumValues = {{0, L""}, {1, L""}, {2, L""}, {3, L""}, {4, L""}}}}});
    EXPECT_EQ(GeometryBaseParametersAccessor::GetVersion(), 2 * CompoundModelRefParametersAccessor::GetVersion() + 8);

    // The taken-over rows are copies, not the base type's own descriptors.
    const auto& own = GougeCollisionControlParametersAccessor::GetType()->GetDescriptors();
    const auto& taken = GeometryBaseParametersAccessor::GetType()->GetDescriptors();
    EXPECT_NE(taken[0].get(), own[0].get());
    EXPECT_NE(taken[1].get(), own[1].get());
}

TEST(GeometryBaseTypes, GeometryQualityListHasFiveUnnamedEntries) {
    auto list = GetGeometryQualityDescriptors();
    EXPECT_EQ(list.get(), GetGeometryQualityDescriptors().get());
    EXPECT_EQ(list->GetName(), L"");
    EXPECT_EQ(list->GetDomain(), L"");
    const wchar_t* names[] = {L"VeryHigh", L"High", L"Standard", L"Low", L"VeryLow"};
    ASSERT_EQ(list->GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list->GetAt(i).GetIntValue(), i);
        EXPECT_EQ(list->GetAt(i).GetName(), L"");
        EXPECT_EQ(list->GetAt(i).GetDisplayName(), CString(L"KavriCAM:MW.GeometryQuality.") + names[i]);
    }
    EXPECT_EQ(GeometryBaseParametersAccessor::GetType()->FindDescriptorByName(CString(L"GeometryQuality"))->GetEnumValues(), list);
}

TEST(GeometryBaseTypes, HeightLimitDefaultsAreOverriddenInThisTypeOnly) {
    auto type = GeometryBaseParametersAccessor::GetType();
    for (const wchar_t* limit : {L"MaxZ", L"MinZ"}) {
        SCOPED_TRACE(CString(limit).ToUtf8());
        const Parameters& nested = NestedDefault(*type, limit);
        const BaseValue* numeric = nested.GetValue(UniqueIdentifier::FromString(L"721FDB0D-EDEF-4E43-AAC8-2F304C6BD62C"));
        ASSERT_NE(numeric, nullptr);  // stored by the override
        EXPECT_DOUBLE_EQ(numeric->AsDouble()->GetValue(), 0.0);
        EXPECT_EQ(numeric->AsDouble()->GetUnit(), KVUnits::Millimeter.GetUnit());
        EXPECT_TRUE(numeric->AsDouble()->IsFromSource());
    }
    // The compound model reference type itself is untouched.
    Parameters plain(CompoundModelRefParametersAccessor::GetType());
    EXPECT_FALSE(CompoundModelRefParametersAccessor(&plain).Numeric.HasValue());
    for (const auto& d : CompoundModelRefParametersAccessor::GetType()->GetDescriptors())
        EXPECT_FALSE(d->GetDefaultValue()->AsAggregate());
}

TEST(GeometryBaseTypes, AccessorReadsAndWritesTheSetAndItsLimits) {
    Parameters set(GeometryBaseParametersAccessor::GetType());
    GeometryBaseParametersAccessor geometry(&set);
    EXPECT_EQ(geometry.m_parameters, &set);
    EXPECT_FALSE(geometry.GougeCheck.GetValue());
    EXPECT_EQ(geometry.ExcludedGeometries.GetValue(), L"");
    EXPECT_EQ(geometry.GeometryQuality.GetValue(), static_cast<int>(MW::GeometryQuality::Standard));
    EXPECT_FALSE(geometry.MaxZ.IsBuilt());

    CompoundModelRefParametersAccessor* maxZ = geometry.MaxZ.Get();
    EXPECT_TRUE(maxZ->IsValid());
    EXPECT_TRUE(maxZ->Numeric.GetValue().IsFromSource());
    maxZ->Numeric.SetValue(DoubleValue(40.0, KVUnits::Millimeter));
    geometry.MinZ.Get()->TotalOffset.SetValue(DoubleValue(-5.0, KVUnits::Millimeter));
    geometry.CollisionControl.SetValue(true);
    geometry.ExcludedGeometries.SetValue(CString(L"A;B"));
    geometry.GeometryQuality.SetValue(static_cast<int>(MW::GeometryQuality::VeryLow));

    GeometryBaseParametersAccessor again(&set);
    EXPECT_DOUBLE_EQ(again.MaxZ.Get()->Numeric.GetValueAs(KVUnits::Millimeter), 40.0);
    EXPECT_DOUBLE_EQ(again.MinZ.Get()->TotalOffset.GetValueAs(KVUnits::Millimeter), -5.0);
    EXPECT_DOUBLE_EQ(again.MinZ.Get()->Numeric.GetValueAs(KVUnits::Millimeter), 0.0);
    EXPECT_TRUE(again.CollisionControl.GetValue());
    EXPECT_EQ(again.ExcludedGeometries.GetValue(), L"A;B");
    EXPECT_EQ(again.GeometryQuality.GetValue(), 4);
    // The base group's own accessor sees the taken-over switches in this set.
    EXPECT_TRUE(GougeCollisionControlParametersAccessor(&set).CollisionControl.GetValue());

    // A limit written in one set leaves the type's default and other sets alone.
    Parameters other(GeometryBaseParametersAccessor::GetType());
    EXPECT_DOUBLE_EQ(GeometryBaseParametersAccessor(&other).MaxZ.Get()->Numeric.GetValueAs(KVUnits::Millimeter), 0.0);
}

}  // namespace KAVRI_UNIT_ID
