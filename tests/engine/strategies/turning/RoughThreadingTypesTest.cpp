// The rough and threading parameter types: tables, versions and the defaults
// a new set reads, including those overridden inside nested groups.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/turning/RoughParametersAccessor.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/ThreadingParametersAccessor.h"

#include <gtest/gtest.h>

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {
const ValueList kSides{{0, L"Left"}, {1, L"Right"}};

ExpectedParam Group(const wchar_t* name, const wchar_t* id, ParametersTypeGetter type) {
    return {.name = name, .kind = kGroup, .id = id, .nestedType = type, .hasHint = false};
}
ExpectedParam Mm(const wchar_t* name, const wchar_t* id, double value, bool fromSource = false) {
    return {.name = name, .kind = kDouble, .id = id, .number = value, .unit = L"mm", .fromSource = fromSource};
}
ExpectedParam Enum(const wchar_t* name, const wchar_t* id, int value, const wchar_t* list, ValueList values) {
    return {.name = name, .kind = kEnum, .id = id, .number = static_cast<double>(value), .enumName = list,
            .enumValues = std::move(values)};
}

std::vector<ExpectedParam> ToleranceParams() {
    return {{.name = L"ArcInterpolation", .kind = kBool, .id = L"F8B54121-662D-4E14-B78E-ABBB0B5BF30A", .number = 1, .key = L"KavriCAM:MW.Parameters.ToleranceParams.ArcInterpolation"},
            {.name = L"ArcFitTolerance", .kind = kDouble, .id = L"55762828-EBD2-4B64-AF10-DB3410E12128", .number = 0.5, .key = L"KavriCAM:MW.Parameters.ToleranceParams.ArcFitTolerance"},
            {.name = L"CutTolerance", .kind = kDouble, .id = L"3EBD998C-DD84-4BD9-A6A3-88FB915701D8", .number = 0.1, .key = L"KavriCAM:MW.Parameters.ToleranceParams.CutTolerance"}};
}
}  // namespace

TEST(RoughTypes, StrategyAndRootMatchTheirTables) {
    std::vector<ExpectedParam> strategy = ToleranceParams();
    for (ExpectedParam p :
         {Enum(L"PassForm", L"690D938E-5DC5-412A-AD1F-6D058A224324", 0, L"PassForm",
               {{0, L"ParallelPasses"}, {1, L"Equidistant"}, {4, L"Adaptive"}}),
          Enum(L"OffsetForm", L"C9D0EBCB-5C74-47F5-817D-780E5299D969", 0, L"OffsetFormType", {{0, L"Part"}, {1, L"Stock"}}),
          Enum(L"Pattern", L"1E72D3BA-05A0-44BD-AF93-A8CB56ABC9AF", 0, L"RoughPathsType", {{0, L"Axial"}, {1, L"Radial"}}),
          Enum(L"MachiningPriority", L"103E8D4D-6D24-4203-9B01-6F0E5E0FF785", 0, L"MachiningPriority",
               {{0, L"Levels"}, {1, L"Regions"}}),
          Enum(L"Reverse", L"38A0B71D-10EA-4766-84F0-84D3C44C45DB", 1, L"MachiningSide", kSides),
          ExpectedParam{.name = L"Zigzag", .kind = kBool, .id = L"8D1D898F-8CEB-49A7-9E1C-C94FD1B897C9", .number = 0},
          Mm(L"TotalDepth", L"7543AA69-6115-4E40-AF13-052DDC01D561", 0.0),
          ExpectedParam{.name = L"LayersNumber", .kind = kInt, .id = L"AF71B11B-2AE3-43CD-87A1-50F2A1282A73", .number = 1},
          Mm(L"StepBetweenLayers", L"590EC63A-E5B9-4E83-98CB-8E439E7EEFA5", 1.0),
          ExpectedParam{.name = L"RemoveCusps", .kind = kBool, .id = L"70F90197-5224-425E-B474-8F0851A6A93F", .number = 0},
          Enum(L"RemoveCuspsType", L"BC0FDD65-A7F8-4886-B95E-5224D3B02FB3", 0, L"RemoveCuspsType",
               {{0, L"AfterEachLayer"}, {1, L"AfterAllLayers"}}),
          Group(L"TurningParams", L"F61BF183-CFBF-4E7B-BAE7-F95EDFB0D9F7", &TurningStrategyBaseParametersAccessor::GetType)})
        strategy.push_back(p);
    ExpectTypeMatches(RoughStrategyParametersAccessor::GetType(),
                      {L"27AE0F33-FFC6-43D5-978F-A579B641D814", 27, L"KavriCAM:MW.Turning.RoughStrategy.",
                       L"KavriCAM:MW.Turning.RoughStrategy", strategy});
    ExpectTypeMatches(RoughParametersAccessor::GetType(),
        {L"5DEFCCB0-224B-45B0-9D1F-D4F8C83DF05F", 110, L"KavriCAM:MW.Turning.Rough.", L"KavriCAM:MW.Turning.Rough",
         {Group(L"Geometry", L"A36EEBFA-380C-46AF-BAE8-6B105BC09C73", &RoughGeometryParametersAccessor::GetType),
          Group(L"Strategy", L"BCDF7ABC-C8D5-4A42-9CE1-095EC4C1DF49", &RoughStrategyParametersAccessor::GetType),
          Group(L"MachiningRegimes", L"14EBB434-717B-4CB6-92C3-B6581F116912", &RoughMachiningFitsParametersAccessor::GetType),
          Group(L"AuxiliaryTransformations", L"D2527065-A6DF-45CD-ACE0-DBAA6A084812",
                &AuxiliaryTransformationsParametersAccessor::GetType)}});
    EXPECT_EQ(RoughStrategyParametersAccessor::GetVersion(), 27u);
    EXPECT_EQ(RoughParametersAccessor::GetVersion(), 110u);
    EXPECT_EQ(GetRoughPathsTypeDescriptors().get(), GetRoughPathsTypeDescriptors().get());
    EXPECT_EQ(GetRemoveCuspsTypeDescriptors()->GetDomain(), CString(L"KavriCAM:MW.Turning"));
}

TEST(RoughTypes, NewMachiningTiltIsAPlainZero) {
    Parameters set(RoughParametersAccessor::GetType());
    RoughParametersAccessor root(&set);
    const DoubleValue tilt = root.Strategy->TurningParams->TiltAngle.GetValue();
    EXPECT_DOUBLE_EQ(tilt.GetValueAs(KVUnits::Degree), 0.0);
    EXPECT_FALSE(tilt.IsFromSource());
    EXPECT_TRUE(root.Geometry->FirstAxialLimitation->Numeric.GetValue().IsFromSource());
    EXPECT_TRUE(root.MachiningRegimes->TransferFeedRate.GetValue().IsFromSource());
}

TEST(ThreadingTypes, GroupsMatchTheirTables) {
    ExpectTypeMatches(ThreadingGeometryParametersAccessor::GetType(),
        {L"B91C25F5-5ABF-42E8-AD78-14A0E1E6511E", 1, L"KavriCAM:MW.Turning.ThreadingGeometry.",
         L"KavriCAM:MW.Turning.ThreadingGeometry",
         {{.name = L"ThreadDirection", .kind = kEnum, .id = L"2D128E97-02D0-4ADE-8F46-872C3B000A8E", .number = 0},
          {.name = L"ThreadProfileAngle", .kind = kInt, .id = L"CDB523AE-E370-4385-BE6B-174294EC9551", .number = 60},
          Mm(L"Pitch", L"998858F0-1889-45E5-9774-D2F879390ED5", 1.5),
          {.name = L"Element", .kind = kModelRef, .id = L"7608C4B3-C6F7-4D03-9BA5-19D2C38998B4"},
          Enum(L"CuttingDirection", L"CDC054EB-563E-4E8B-B5A1-AC0CBECB607D", 1, L"MachiningSide", kSides),
          Mm(L"Diameter", L"F51CC3AA-FA6B-438F-8F6C-C5B80B07707D", 10, true),
          Mm(L"Axis", L"C7F614ED-2E02-44AC-8055-1645ECED2D6D", 0, true),
          Mm(L"ThreadLength", L"556C9BD2-2666-43FA-95C4-105700205E49", 20, true),
          Mm(L"ThreadDepth", L"C9835D39-7D6A-42C3-BE8A-E428F7A28FE8", 0.811899, true),
          {.name = L"UseConicalThread", .kind = kBool, .id = L"E9DF91E3-D240-4DC8-A251-BC0C63999A85", .number = 0},
          Enum(L"ConicalThread", L"BE62721A-A965-464B-B6A4-AB2EBF252CF4", 1, L"ConicalThreadType", kSides)}});
    ExpectTypeMatches(ThreadingStrategyParametersAccessor::GetType(),
        {L"7D684EFB-03FE-4361-BBD4-576CBDA546AE", 6, L"KavriCAM:MW.Turning.ThreadingStrategy.",
         L"KavriCAM:MW.Turning.ThreadingStrategy",
         {Enum(L"StrategyType", L"EFF505E5-E588-4427-9023-E7D943EBF666", 1, L"ThreadingStrategyType",
               {{0, L"Inside"}, {1, L"Outside"}}),
          Enum(L"ProcessingMethod", L"BFFD0038-C93F-4EC3-9128-1CD34A717892", 1, L"ProcessingMethodType",
               {{0, L"EqualDepth"}, {1, L"EqualArea"}}),
          Mm(L"DepthOfFirstCut", L"8658C6DB-A361-4947-9803-D04F5E42D00F", 0.25),
          Mm(L"MinCuttingDepth", L"13CE0A5E-58F8-466E-95DA-B406E746076F", 0.05),
          {.name = L"NumberOfFinishingCuts", .kind = kInt, .id = L"19CA961C-5D30-4279-BD31-0A93C2FB5F7E", .number = 1},
          Mm(L"FinishingCutAllowance", L"7D595E7C-9672-4F0E-AFC9-A1992127A6A2", 0.05),
          {.name = L"UseMultiPassesNumber", .kind = kBool, .id = L"6A9419F9-7698-41BD-8D8A-07C69D80E822", .number = 1},
          {.name = L"MultiPassesNumber", .kind = kInt, .id = L"A26F2A4B-33FC-4817-ABED-33120A6893E4", .number = 4},
          {.name = L"UseMaxStepover", .kind = kBool, .id = L"424C54CD-89E9-477F-9F6D-F4403F12BF15", .number = 0},
          Mm(L"MaxStepover", L"5A51928E-B1B5-4C9C-A50A-EB649AD47EF4", 0.2),
          Mm(L"AxialClearance", L"ACF98CD1-4F91-425E-BD13-2AA7AA27F755", 0),
          Mm(L"Overcut", L"51BE8989-653C-4EEC-8772-1952F3FA92EA", 0),
          Mm(L"ChamferingAmount", L"4994D8F2-94E4-47DA-9C46-F989083609D9", 1),
          Group(L"TurningParams", L"CC433828-B6BF-4E5C-ABA5-73C92E26A609", &TurningStrategyBaseParametersAccessor::GetType)}});
    ExpectTypeMatches(ThreadingAuxiliaryTransformationParametersAccessor::GetType(),
        {L"0CCB3A22-E372-4D42-B801-2D2A9BAAAC2C", 26, L"KavriCAM:MW.Turning.ThreadingAuxiliaryTransformation.",
         L"KavriCAM:MW.Turning.ThreadingAuxiliaryTransformation",
         {Group(L"EntryAndExit", L"3B765756-B58E-4DED-AADF-FA74AD8D6100", &EntryAndExitBaseParametersAccessor::GetType),
          Group(L"Transition", L"AFBB5740-A7E5-46C0-8C4F-84611F2C64D8", &AuxiliaryTransitionParametersAccessor::GetType),
          Group(L"LeadInOut", L"5CE847DD-762B-467E-B605-54FB1557A47C", &Turning::AuxiliaryLeadInOutParametersAccessor::GetType),
          Group(L"MovementLevel", L"178654F5-DD89-4C8E-905B-49619D111199",
                &ThreadingAuxiliaryMovementLevelParametersAccessor::GetType)}});
    ExpectTypeMatches(ThreadingParametersAccessor::GetType(),
        {L"65378544-50B0-4890-BEFC-E27329EAB2CF", 48, L"KavriCAM:MW.Turning.Threading.", L"KavriCAM:MW.Turning.Threading",
         {Group(L"Geometry", L"CA448C5D-146E-442A-8B1E-28AA78586C01", &ThreadingGeometryParametersAccessor::GetType),
          Group(L"Strategy", L"2208FBAA-0C69-4585-AE3D-B529E7738496", &ThreadingStrategyParametersAccessor::GetType),
          Group(L"MachiningRegimes", L"9E576264-F4F7-4B3B-96AE-8A7F927110FD", &TurningMachiningFitsParametersAccessor::GetType),
          Group(L"AuxiliaryTransformations", L"D77F9F04-C375-46DD-8674-93B49C518855",
                &ThreadingAuxiliaryTransformationParametersAccessor::GetType)}});
    EXPECT_EQ(ThreadingAuxiliaryMovementLevelParametersAccessor::GetVersion(), 6u);
    EXPECT_EQ(ThreadingParametersAccessor::GetVersion(), 48u);
}

// The threading movement level is the turning one under its own type with a
// 20 mm safety gap; the turn feed follows the pitch in threading only.
TEST(ThreadingTypes, OverriddenDefaultsStayInTheirTypes) {
    const auto own = ThreadingAuxiliaryMovementLevelParametersAccessor::GetType();
    const auto turning = AuxiliaryMovementLevelParametersAccessor::GetType();
    EXPECT_EQ(own->GetUID(), Uid(L"{9DBF5FB6-288E-4760-878A-DCD41FBF0FA8}"));
    ASSERT_EQ(own->GetCount(), turning->GetCount());
    for (int i = 0; i < own->GetCount(); ++i)
        EXPECT_EQ(own->GetDescriptors()[i]->GetUID(), turning->GetDescriptors()[i]->GetUID()) << i;

    Parameters set(ThreadingParametersAccessor::GetType());
    ThreadingParametersAccessor root(&set);
    EXPECT_DOUBLE_EQ(root.AuxiliaryTransformations->MovementLevel->SafetyMovementGap.GetValue().GetValueAs(KVUnits::Millimeter),
                     20.0);
    const DoubleValue feed = root.MachiningRegimes->TurnFeed.GetValue();
    EXPECT_DOUBLE_EQ(feed.GetValue(), 0.1);
    EXPECT_TRUE(feed.IsFromSource());
    EXPECT_FALSE(root.Geometry->Pitch.GetValue().IsFromSource());

    Parameters level(AuxiliaryMovementLevelParametersAccessor::GetType());
    EXPECT_DOUBLE_EQ(AuxiliaryMovementLevelParametersAccessor(&level).SafetyMovementGap.GetValue().GetValueAs(KVUnits::Millimeter),
                     150.0);
    Parameters fits(TurningMachiningFitsParametersAccessor::GetType());
    EXPECT_FALSE(TurningMachiningFitsParametersAccessor(&fits).TurnFeed.GetValue().IsFromSource());
}

#include "engine/strategies/turning/RoughConverter.h"

// The kernel's rough type from the pass form, the pattern and the kernel's
// cutting side (2 the face).
namespace KAVRI_UNIT_ID {

TEST(RoughConversion, RoughTypeByPassFormPatternAndSide) {
    struct Case {
        int form, pattern, side, type;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 2, 0}, {0, 0, 2, 2}, {0, 1, 0, 2}, {0, 0, 1, 0}, {1, 0, 0, 3},
                                           {1, 1, 2, 3}, {4, 0, 0, 1}, {2, 0, 0, 0}})
        EXPECT_EQ(RoughConverter::RoughType(c.form, c.pattern, c.side), c.type)
            << c.form << " " << c.pattern << " " << c.side;
}

}  // namespace KAVRI_UNIT_ID
