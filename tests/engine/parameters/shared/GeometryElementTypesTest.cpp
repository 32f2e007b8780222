#include "TypeTableCheck.h"

#include "engine/parameters/shared/AreaElementParametersAccessor.h"
#include "engine/parameters/shared/BoundingElementParametersAccessor.h"
#include "engine/parameters/shared/StartPointParametersAccessor.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {

ModelReference Ref(const wchar_t* guid) { return ModelReference{UniqueIdentifier::FromString(guid)}; }
}  // namespace

TEST(GeometryElementTypes, AreaElementMatchesItsTable) {
    ExpectTypeMatches(AreaElementParametersAccessor::GetType(),
        {L"0DB4D692-DB3A-4E28-8CAC-48FD19C2F840", 1, L"KavriCAM:MW.AreaElement.", L"KavriCAM:MW.AreaElement",
         {{.name = L"Element", .kind = kModelRef, .id = L"EFFA9E16-6AD2-4771-913D-DEED7CB94367"},
          {.name = L"IsCommon", .kind = kBool, .id = L"501BD80D-B6F9-4CAF-AFE4-AD9C74B7B409", .number = 1},
          {.name = L"Border", .kind = kEnum, .id = L"D8244D06-EA9F-4245-A483-18A1E5988F70", .number = 1,
           .enumName = L"Border", .enumValues = {{0, L"Beyond"}, {1, L"Upon"}, {2, L"Inside"}}, .hasHint = false},
          {.name = L"Offset", .kind = kDouble, .id = L"9CF29E33-2E34-46F2-97EA-7C411ACD91EA", .number = 0.0, .unit = L"mm",
           .hasHint = false}}});
}

TEST(GeometryElementTypes, BoundingElementMatchesItsTable) {
    ExpectTypeMatches(BoundingElementParametersAccessor::GetType(),
        {L"A6F605EE-7500-4556-99F4-B135761801ED", 2, L"KavriCAM:MW.BoundingElement.", L"KavriCAM:MW.BoundingElement",
         {{.name = L"Element", .kind = kModelRef, .id = L"C19004DD-E0BB-4E6E-9F68-D3B7D6B16A23", .hasHint = false},
          {.name = L"WayProcessing", .kind = kEnum, .id = L"B8E7146A-DC5E-4408-BF03-57956FBB23FC", .number = 0,
           .enumName = L"WayProcessing", .enumValues = {{0, L"Processing"}, {1, L"Avoid"}}},
          {.name = L"AllowanceType", .kind = kEnum, .id = L"FC8E3D57-BC0D-4B30-8D54-631455773501", .number = 0,
           .enumName = L"AllowanceType", .enumValues = {{0, L"Global"}, {1, L"RadialAxial"}}, .hasHint = false},
          {.name = L"Common", .kind = kDouble, .id = L"A4CDB3AC-BCAD-41CE-B621-B96DE8E6E94D", .unit = L"mm", .hasHint = false},
          {.name = L"Radial", .kind = kDouble, .id = L"F43E4188-8BB7-424A-89B8-BA131F0CBB86", .unit = L"mm", .hasHint = false},
          {.name = L"Axial", .kind = kDouble, .id = L"7BDBFE03-D84F-49F6-8DE5-70646840269D", .unit = L"mm", .hasHint = false}}});
}

TEST(GeometryElementTypes, StartPointAndTargetElementMatchTheirTables) {
    ExpectTypeMatches(StartPointParametersAccessor::GetType(),
        {L"1722E728-033B-4536-B048-94DBE4AA4552", 1, L"KavriCAM:MW.StartPoint.", L"KavriCAM:MW.StartPoint",
         {{.name = L"Value", .kind = kDouble, .id = L"38D583CB-2364-4A21-A3E0-5F4C32343613", .unit = L"mm", .hasHint = false}}});
    ExpectTypeMatches(TargetElementParametersAccessor::GetType(),
        {L"E579C6C2-6BDF-4E6A-8AEE-34C581E80330", 3, L"KavriCAM:MW.TargetElement.", L"KavriCAM:MW.TargetElement",
         {{.name = L"Element", .kind = kModelRef, .id = L"BB7DBDAF-CB0A-4D80-8452-5CEE5F8B0E2B", .hasHint = false},
          {.name = L"Reverse", .kind = kBool, .id = L"BA5E4D18-72D8-42B5-9D50-39A1271A26F6", .number = 0, .hasHint = false},
          {.name = L"Joining", .kind = kBool, .id = L"9EFAE8A8-072C-4476-8DB3-CB65501CF90C", .number = 0, .hasHint = false},
          {.name = L"StartPoints", .kind = kList, .id = L"8EB2F0B2-61B8-497B-A4D8-1D14F400346A",
           .nestedType = &StartPointParametersAccessor::GetType, .hasHint = false}}});
}

TEST(GeometryElementTypes, AreaAndBoundingAccessorsReadAndWriteTheirItem) {
    Parameters area(AreaElementParametersAccessor::GetType());
    AreaElementParametersAccessor a(&area);
    EXPECT_EQ(a.m_parameters, &area);
    EXPECT_TRUE(a.Element.GetValue().IsEmpty());
    EXPECT_TRUE(a.IsCommon.GetValue());
    EXPECT_EQ(a.Border.GetValue(), 1);
    EXPECT_DOUBLE_EQ(a.Offset.GetValueAs(KVUnits::Millimeter), 0.0);
    a.Element.SetValue(Ref(L"11111111-2222-3333-4444-555555555555"));
    a.Border.SetValue(2);
    a.Offset.SetValueAs(1.5, KVUnits::Millimeter);
    AreaElementParametersAccessor a2(&area);
    EXPECT_EQ(a2.Element.GetValue(), Ref(L"11111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(a2.Border.GetValue(), 2);
    EXPECT_DOUBLE_EQ(a2.Offset.GetValueAs(KVUnits::Millimeter), 1.5);

    Parameters bounding(BoundingElementParametersAccessor::GetType());
    BoundingElementParametersAccessor b(&bounding);
    EXPECT_EQ(b.m_parameters, &bounding);
    EXPECT_EQ(b.WayProcessing.GetValue(), 0);
    EXPECT_EQ(b.AllowanceType.GetValue(), 0);
    b.WayProcessing.SetValue(1);
    b.AllowanceType.SetValue(1);
    b.Radial.SetValueAs(0.2, KVUnits::Millimeter);
    b.Axial.SetValueAs(0.3, KVUnits::Millimeter);
    BoundingElementParametersAccessor b2(&bounding);
    EXPECT_EQ(b2.WayProcessing.GetValue(), 1);
    EXPECT_EQ(b2.AllowanceType.GetValue(), 1);
    EXPECT_DOUBLE_EQ(b2.Common.GetValueAs(KVUnits::Millimeter), 0.0);
    EXPECT_DOUBLE_EQ(b2.Radial.GetValueAs(KVUnits::Millimeter), 0.2);
    EXPECT_DOUBLE_EQ(b2.Axial.GetValueAs(KVUnits::Millimeter), 0.3);
}

TEST(GeometryElementTypes, TargetElementKeepsItsStartPoints) {
    Parameters target(TargetElementParametersAccessor::GetType());
    TargetElementParametersAccessor t(&target);
    EXPECT_EQ(t.m_parameters, &target);
    EXPECT_FALSE(t.Reverse.GetValue());
    EXPECT_FALSE(t.Joining.GetValue());
    EXPECT_EQ(t.StartPoints.GetCount(), 0);

    t.Joining.SetValue(true);
    ASSERT_NE(t.StartPoints.AddNew(), nullptr);
    ASSERT_NE(t.StartPoints.AddNew(), nullptr);
    auto first = t.StartPoints.GetAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->Value.GetValueAs(KVUnits::Millimeter), 0.0);  // a new start point
    t.StartPoints.GetAt(1)->Value.SetValueAs(12.5, KVUnits::Millimeter);

    TargetElementParametersAccessor again(&target);
    EXPECT_TRUE(again.Joining.GetValue());
    std::vector<double> values;
    for (const auto& point : again.StartPoints.GetCollection()) values.push_back(point->Value.GetValueAs(KVUnits::Millimeter));
    EXPECT_EQ(values, (std::vector<double>{0.0, 12.5}));
    EXPECT_EQ(again.StartPoints.GetAt(2), nullptr);
}

}  // namespace KAVRI_UNIT_ID
