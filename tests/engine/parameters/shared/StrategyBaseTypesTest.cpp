#include "TypeTableCheck.h"

#include "engine/parameters/shared/StrategyBaseParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
// The layer rows, with the keys of the group that builds them.
std::vector<ExpectedParam> LayerRows() {
    return {{.name = L"TotalDepth", .kind = ParamKind::Double, .id = L"7543AA69-6115-4E40-AF13-052DDC01D561", .number = 0.0,
             .unit = L"mm", .key = L"KavriCAM:MW.Parameters.LayersStrategy.TotalDepth"},
            {.name = L"LayersNumber", .kind = ParamKind::Int, .id = L"AF71B11B-2AE3-43CD-87A1-50F2A1282A73", .number = 1,
             .key = L"KavriCAM:MW.Parameters.LayersStrategy.LayersNumber"},
            {.name = L"DepthStep", .kind = ParamKind::Double, .id = L"900BC46E-5929-4D1F-8F42-7E5DB196EA44", .number = 5.0,
             .unit = L"mm", .key = L"KavriCAM:MW.Parameters.LayersStrategy.DepthStep"},
            {.name = L"CalculateByDepth", .kind = ParamKind::Bool, .id = L"5AE43575-967D-4D4C-85CC-37FD5085E0C0", .number = 1,
             .hasHint = false, .key = L"KavriCAM:MW.Parameters.LayersStrategy.CalculateByDepth"}};
}
}  // namespace

TEST(StrategyBaseTypes, ToleranceAndCompensationMatchTheirTables) {
    ExpectTypeMatches(ToleranceParamsParametersAccessor::GetType(),
        {L"12558097-5C8E-4FCD-AE01-7954C5D35E80", 1, L"KavriCAM:MW.Parameters.ToleranceParams.",
         L"KavriCAM:MW.Parameters.ToleranceParams",
         {{.name = L"ArcInterpolation", .kind = ParamKind::Bool, .id = L"F8B54121-662D-4E14-B78E-ABBB0B5BF30A", .number = 1},
          {.name = L"ArcFitTolerance", .kind = ParamKind::Double, .id = L"55762828-EBD2-4B64-AF10-DB3410E12128", .number = 0.5},
          {.name = L"CutTolerance", .kind = ParamKind::Double, .id = L"3EBD998C-DD84-4BD9-A6A3-88FB915701D8", .number = 0.1}}});
    ExpectTypeMatches(CutterRadiusCompensationParametersAccessor::GetType(),
        {L"503A0004-F43A-4B7C-9319-8A5C753B0D1A", 1, L"KavriCAM:MW.Parameters.CutterRadiusCompensation.",
         L"KavriCAM:MW.Parameters.CutterRadiusCompensation",
         {{.name = L"CutterRadiusCompensationType", .kind = ParamKind::Enum, .id = L"7E2547BE-A879-489F-8D24-F2EBE1B1CEFA",
           .number = 0, .enumName = L"CutterRadiusCompensationType",
           .enumValues = {{0, L"Default"}, {1, L"FullDiameter"}, {2, L"Wear"}, {3, L"Off"}}},
          {.name = L"OffsetSide", .kind = ParamKind::Enum, .id = L"9DBF34EE-5A74-4985-B534-6234CE434551", .number = 0,
           .enumName = L"MachiningSide", .enumValues = {{0, L"Left"}, {1, L"Right"}}},
          {.name = L"Offset", .kind = ParamKind::Double, .id = L"527DBB3C-026E-4309-BCE8-E277CB9BE7A0", .number = 0.0,
           .unit = L"mm"}}});

    // OffsetSide's list is its own: the shared MachiningSide list keeps all five sides.
    const auto& side = *CutterRadiusCompensationParametersAccessor::GetType()->GetDescriptors()[1];
    EXPECT_NE(side.GetEnumValues(), Enums::GetMachiningSideDescriptors());
    EXPECT_EQ(side.GetEnumValues()->GetDomain(), L"KavriCAM:MW.Enums");
    EXPECT_EQ(side.GetEnumValues()->GetAt(1).GetDisplayName(), L"KavriCAM:MW.Enums.MachiningSide.Right");
    EXPECT_EQ(Enums::GetMachiningSideDescriptors()->GetCount(), 5);
}

TEST(StrategyBaseTypes, LayersAndStrategyBaseMatchTheirTables) {
    ExpectTypeMatches(LayersStrategyParametersAccessor::GetType(),
        {L"03428373-C61C-4012-943A-FC17ECE9028E", 2, L"KavriCAM:MW.Parameters.LayersStrategy.",
         L"KavriCAM:MW.Parameters.LayersStrategy", LayerRows()});

    std::vector<ExpectedParam> strategyBase = LayerRows();
    strategyBase.push_back({.name = L"CutterRadiusCompensation", .kind = ParamKind::Aggregate,
                            .id = L"E4BEB95F-7B6E-4E9B-A573-A642B0016BDE",
                            .nestedType = &CutterRadiusCompensationParametersAccessor::GetType});
    strategyBase.push_back({.name = L"ToleranceParams", .kind = ParamKind::Aggregate,
                            .id = L"26C73553-97F3-46EA-9E1F-888C437A7EEA",
                            .nestedType = &ToleranceParamsParametersAccessor::GetType, .hasHint = false});
    ExpectTypeMatches(StrategyBaseParametersAccessor::GetType(),
        {L"0F151937-12B1-4859-B18D-BAB3339C791C", 11, L"KavriCAM:MW.Parameters.StrategyBase.",
         L"KavriCAM:MW.Parameters.StrategyBase", strategyBase});
    EXPECT_EQ(StrategyBaseParametersAccessor::GetVersion(), 11u);

    // The layer rows are copies, not the LayersStrategy type's own descriptors.
    const auto& layers = LayersStrategyParametersAccessor::GetType()->GetDescriptors();
    const auto& taken = StrategyBaseParametersAccessor::GetType()->GetDescriptors();
    for (size_t i = 0; i < layers.size(); ++i) EXPECT_NE(taken[i].get(), layers[i].get());
}

TEST(StrategyBaseTypes, AccessorReadsAndWritesLayersAndNestedGroups) {
    Parameters set(StrategyBaseParametersAccessor::GetType());
    StrategyBaseParametersAccessor strategy(&set);
    EXPECT_EQ(strategy.m_parameters, &set);
    EXPECT_EQ(strategy.LayersNumber.GetValue(), 1);
    EXPECT_TRUE(strategy.CalculateByDepth.GetValue());
    EXPECT_DOUBLE_EQ(strategy.DepthStep.GetValueAs(KVUnits::Millimeter), 5.0);
    EXPECT_FALSE(strategy.CutterRadiusCompensation.IsBuilt());
    EXPECT_FALSE(strategy.ToleranceParams.IsBuilt());

    CutterRadiusCompensationParametersAccessor* compensation = strategy.CutterRadiusCompensation.Get();
    EXPECT_EQ(compensation->CutterRadiusCompensationType.GetValue(), 0);
    EXPECT_EQ(compensation->OffsetSide.GetValue(), 0);
    ToleranceParamsParametersAccessor* tolerance = strategy.ToleranceParams.Get();
    EXPECT_TRUE(tolerance->ArcInterpolation.GetValue());
    EXPECT_DOUBLE_EQ(tolerance->CutTolerance.GetValue().GetValue(), 0.1);
    EXPECT_FALSE(tolerance->CutTolerance.GetValue().HasUnit());

    strategy.DepthStep.SetValueAs(2.5, KVUnits::Millimeter);
    strategy.CalculateByDepth.SetValue(false);
    compensation->CutterRadiusCompensationType.SetValue(2);
    compensation->OffsetSide.SetValue(1);
    compensation->Offset.SetValueAs(0.05, KVUnits::Millimeter);
    tolerance->CutTolerance.SetValue(0.01);

    StrategyBaseParametersAccessor again(&set);
    EXPECT_DOUBLE_EQ(again.DepthStep.GetValueAs(KVUnits::Millimeter), 2.5);
    EXPECT_FALSE(again.CalculateByDepth.GetValue());
    EXPECT_EQ(again.CutterRadiusCompensation.Get()->CutterRadiusCompensationType.GetValue(), 2);
    EXPECT_EQ(again.CutterRadiusCompensation.Get()->OffsetSide.GetValue(), 1);
    EXPECT_DOUBLE_EQ(again.CutterRadiusCompensation.Get()->Offset.GetValueAs(KVUnits::Millimeter), 0.05);
    EXPECT_DOUBLE_EQ(again.ToleranceParams.Get()->CutTolerance.GetValue().GetValue(), 0.01);

    // The layers group's own accessor reads and writes the same values in this set.
    LayersStrategyParametersAccessor layers(&set);
    EXPECT_DOUBLE_EQ(layers.DepthStep.GetValueAs(KVUnits::Millimeter), 2.5);
    layers.LayersNumber.SetValue(4);
    EXPECT_EQ(again.LayersNumber.GetValue(), 4);
}

}  // namespace KAVRI_UNIT_ID
