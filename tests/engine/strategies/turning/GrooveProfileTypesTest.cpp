// The rough geometry, groove and profile parameter types: tables, versions,
// the defaults a new set reads, and what the derived groups take over.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/shared/GeometryQuality.h"
#include "engine/parameters/turning/GrooveParametersAccessor.h"
#include "engine/parameters/turning/ProfileParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {
const ValueList kSources{{0, L"Part"}, {2, L"UserDefined"}};
const ValueList kSides{{0, L"Left"}, {1, L"Right"}};

ExpectedParam Compound(const wchar_t* name, const wchar_t* id) {
    return {.name = name, .kind = kGroup, .id = id, .nestedType = &CompoundModelRefParametersAccessor::GetType};
}
ExpectedParam Group(const wchar_t* name, const wchar_t* id, ParametersTypeGetter type) {
    return {.name = name, .kind = kGroup, .id = id, .nestedType = type, .hasHint = false};
}
ExpectedParam Mm(const wchar_t* name, const wchar_t* id, double value = 0.0) {
    return {.name = name, .kind = kDouble, .id = id, .number = value, .unit = L"mm"};
}

// The rough geometry's parameters, which the groove and profile groups repeat first.
std::vector<ExpectedParam> RoughGeometryParams() {
    return {{.name = L"SourceGeometry", .kind = kEnum, .id = L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", .number = 0, .enumName = L"SourceGeometry", .enumValues = kSources},
            {.name = L"Elements", .kind = kList, .id = L"8A974770-5E68-46C5-B1AB-E76A468F0AA2"},
            {.name = L"PartAllowance", .kind = kEnum, .id = L"78D458BB-295E-467D-86B9-0BE28144AC17", .number = 0, .enumName = L"AllowanceType", .enumValues = {{0, L"Global"}, {1, L"RadialAxial"}}},
            Mm(L"GlobalOffset", L"4D6A40A4-6CBF-4B2E-AC7A-8C3202ED394C"),
            Mm(L"RadialOffset", L"2959FD2F-993A-40C4-B061-FC09E17D14A9"),
            Mm(L"AxialOffset", L"138F58C7-A306-40B3-9FD6-A296903C55F8"),
            {.name = L"UseHolderClearance", .kind = kBool, .id = L"E86E34EA-C708-4285-8A71-F33616A16058", .number = 0},
            Mm(L"HolderClearance", L"88DDCF9F-38F7-48E6-B303-A5028C9B8BA3"),
            Mm(L"SafeGap", L"6AFAE7E8-A744-4853-90C4-BB02085D61D8"),
            Compound(L"FirstAxialLimitation", L"DBC04FFF-53AD-4CE8-BB6A-45095E4BDDF6"),
            Compound(L"SecondAxialLimitation", L"0C3377EE-1C7A-4E16-8BC1-9682F9693F64"),
            Compound(L"FirstRadialLimitation", L"31A028F2-E955-4A84-86D1-916E6A3425AA"),
            Compound(L"SecondRadialLimitation", L"D0A0F604-864B-453D-A9B9-B6A944C28DF3"),
            {.name = L"CuttingSide", .kind = kEnum, .id = L"7BFA87CA-A8B1-467E-B015-AD36715060D0", .number = 0, .enumName = L"CuttingSideType", .enumValues = {{0, L"Auto"}, {1, L"Outside"}, {2, L"Inside"}, {3, L"Face"}}},
            Mm(L"LimitsOffset", L"0A447BB3-C3A3-4906-B240-D8E799151E8F"),
            {.name = L"ExcludedGeometries", .kind = ParamKind::String, .id = L"4DF404A1-6A59-4335-9B2E-D6D332CF33CE"},
            {.name = L"GeometryQuality", .kind = kEnum, .id = L"78DAD368-4A56-463D-87F7-43988A6A9853", .number = 2, .enumName = L"", .enumValues = {{0, L""}, {1, L""}, {2, L""}, {3, L""}, {4, L""}}},
            {.name = L"UseFixture", .kind = kBool, .id = L"9F3ECF83-E7C9-4FDB-B918-E65D17AE9C72", .number = 0}};
}

std::vector<ExpectedParam> ToleranceParams() {
    return {{.name = L"ArcInterpolation", .kind = kBool, .id = L"F8B54121-662D-4E14-B78E-ABBB0B5BF30A", .number = 1, .key = L"KavriCAM:MW.Parameters.ToleranceParams.ArcInterpolation"},
            {.name = L"ArcFitTolerance", .kind = kDouble, .id = L"55762828-EBD2-4B64-AF10-DB3410E12128", .number = 0.5, .key = L"KavriCAM:MW.Parameters.ToleranceParams.ArcFitTolerance"},
            {.name = L"CutTolerance", .kind = kDouble, .id = L"3EBD998C-DD84-4BD9-A6A3-88FB915701D8", .number = 0.1, .key = L"KavriCAM:MW.Parameters.ToleranceParams.CutTolerance"}};
}

std::vector<ExpectedParam> Taken(std::vector<ExpectedParam> base, const wchar_t* baseKeyPrefix,
                                 std::vector<ExpectedParam> own) {
    static std::vector<std::wstring> keys;  // the keys the copied parameters keep
    keys.reserve(64);
    for (auto& p : base) {
        if (!p.key) {
            keys.push_back(std::wstring(baseKeyPrefix) + p.name);
            p.key = keys.back().c_str();
        }
    }
    base.insert(base.end(), own.begin(), own.end());
    return base;
}
}  // namespace

TEST(RoughTypes, GroupsMatchTheirTables) {
    ExpectTypeMatches(RoughGeometryParametersAccessor::GetType(),
                      {L"0F1D1075-19F6-4605-B266-06D25F50C6D1", 35, L"KavriCAM:MW.Turning.RoughGeometry.",
                       L"KavriCAM:MW.Turning.RoughGeometry", RoughGeometryParams()});
    ExpectTypeMatches(RoughLeadInOutParametersAccessor::GetType(),
        {L"51FBD88F-0299-4435-A132-7BB7ACC2FA3C", 5, L"KavriCAM:MW.Turning.RoughLeadInOut.",
         L"KavriCAM:MW.Turning.RoughLeadInOut",
         {Group(L"LeadIn", L"317D2395-5E41-43BE-A98D-0F27557D114E", &LeadInOutBaseParametersAccessor::GetType),
          Group(L"LeadOut", L"1BFD996A-FE51-41D8-A0A5-B1E11461F414", &LeadInOutBaseParametersAccessor::GetType)}});
    EXPECT_EQ(RoughGeometryParametersAccessor::GetVersion(), 35u);
    EXPECT_EQ(RoughLeadInOutParametersAccessor::GetVersion(), 5u);
    EXPECT_EQ(RoughMachiningFitsParametersAccessor::GetVersion(), 17u);
    EXPECT_EQ(RoughMachiningFitsParametersAccessor::GetType()->GetVersion(), 17u);
    // The cutting sides are one list, in the turning domain, for every group.
    EXPECT_EQ(GetCuttingSideTypeDescriptors().get(), GetCuttingSideTypeDescriptors().get());
    EXPECT_EQ(GetCuttingSideTypeDescriptors()->GetDomain(), CString(L"KavriCAM:MW.Turning"));
    EXPECT_EQ(GetGrooveStrategyTypeDescriptors()->GetAt(1).GetDisplayName(),
              CString(L"KavriCAM:MW.Turning.GrooveStrategyType.Profile"));
}

TEST(GrooveTypes, GroupsMatchTheirTables) {
    ExpectTypeMatches(GrooveGeometryParametersAccessor::GetType(),
        {L"6738C38B-44E5-4297-82DD-8E3B0E169BCE", 42, L"KavriCAM:MW.Turning.GrooveGeometry.",
         L"KavriCAM:MW.Turning.GrooveGeometry",
         Taken(RoughGeometryParams(), L"KavriCAM:MW.Turning.RoughGeometry.",
               {{.name = L"UseStock", .kind = kBool, .id = L"B66159E0-630C-4218-BD98-5CCBF01259EC", .number = 1},
                {.name = L"GrooveCuttingSide", .kind = kEnum, .id = L"0911C0C2-D3A0-4C0C-9225-FD88AD9D7CCB", .number = 0, .enumName = L"GrooveCuttingSide", .enumValues = {{0, L"Diameter"}, {1, L"Face"}}}})});
    ExpectTypeMatches(GrooveStrategyParametersAccessor::GetType(),
        {L"426C83F8-469A-449A-B495-4A7A33F85A96", 23, L"KavriCAM:MW.Turning.GrooveStrategy.",
         L"KavriCAM:MW.Turning.GrooveStrategy",
         Taken(ToleranceParams(), L"",
               {{.name = L"StrategyType", .kind = kEnum, .id = L"FD590638-5FF7-4995-AD54-163F48F0618A", .number = 0, .enumName = L"GrooveStrategyType", .enumValues = {{0, L"Groove"}, {1, L"Profile"}}},
                {.name = L"Reverse", .kind = kEnum, .id = L"E666C9A9-C0B3-450D-AF2D-DA7C1213BD2B", .number = 1, .enumName = L"MachiningSide", .enumValues = kSides},
                {.name = L"TotalDepth", .kind = kDouble, .id = L"5D12D954-0446-4072-B704-BA8A0E6129A2", .number = 0, .unit = L"mm", .key = L"KavriCAM:MW.Turning.RoughStrategy.TotalDepth"},
                {.name = L"LayersNumber", .kind = kInt, .id = L"C0EA2068-BB0D-45EF-B9CA-D94B5436ED83", .number = 1, .key = L"KavriCAM:MW.Turning.RoughStrategy.LayersNumber"},
                {.name = L"StepBetweenGrooves", .kind = kDouble, .id = L"26E1C1A9-859A-4A88-A604-22C338D64B30", .number = 0, .unit = L"mm", .fromSource = true},
                {.name = L"ChipBreaking", .kind = kBool, .id = L"124B17AF-12E6-4702-AA34-4AD99D1E1CFE", .number = 0},
                Mm(L"DiveStep", L"569F33A9-FD8C-4C93-8535-84FF3DB93654", 5.0),
                Mm(L"ReboundValue", L"5E5B79B5-CC7E-4F67-8C1D-43E791670B2A"),
                {.name = L"LoclalExit", .kind = kBool, .id = L"D2C2B1BB-30CE-4A9C-AAF2-DF8C2DAE54D1", .number = 0},
                {.name = L"OffsetFromWall", .kind = kDouble, .id = L"FD555098-AB71-410C-9B84-9146475F100F", .number = 0, .unit = L"mm", .fromSource = true},
                {.name = L"ExitAngle", .kind = kDouble, .id = L"77EC5AA4-926E-4699-8DD1-8D97B8CE4629", .number = 45, .unit = L"deg"},
                Group(L"TurningParams", L"767153D4-BB5A-460D-9D3B-9C994BDBB54B", &TurningStrategyBaseParametersAccessor::GetType)})});
    ExpectTypeMatches(GrooveParametersAccessor::GetType(),
        {L"BB8AED06-DF87-4D8B-B43F-D10AA2E49C56", 114, L"KavriCAM:MW.Turning.Groove.", L"KavriCAM:MW.Turning.Groove",
         {Group(L"Geometry", L"2D83C670-FA50-4D43-AFE6-4CE9DE139079", &GrooveGeometryParametersAccessor::GetType),
          Group(L"Strategy", L"55D8B65B-F17D-439C-955D-F9955EE072D4", &GrooveStrategyParametersAccessor::GetType),
          Group(L"MachiningRegimes", L"8BF95F3F-A53F-46E7-A9C6-6F7B25B5B824", &TurningMachiningFitsParametersAccessor::GetType),
          Group(L"AuxiliaryTransformations", L"0A4E26BD-747F-4AB5-A820-A4E495A40612",
                &AuxiliaryTransformationsParametersAccessor::GetType)}});
    EXPECT_EQ(GrooveGeometryParametersAccessor::GetVersion(), 42u);
    EXPECT_EQ(GrooveStrategyParametersAccessor::GetVersion(), 23u);
    EXPECT_EQ(GrooveParametersAccessor::GetVersion(), 114u);
}

TEST(ProfileTypes, GroupsMatchTheirTables) {
    ExpectTypeMatches(ProfileGeometryParametersAccessor::GetType(),
        {L"93C048B0-2D01-467B-83F1-F4E52A760B72", 37, L"KavriCAM:MW.Turning.ProfileGeometry.",
         L"KavriCAM:MW.Turning.ProfileGeometry",
         Taken(RoughGeometryParams(), L"KavriCAM:MW.Turning.RoughGeometry.",
               {{.name = L"UseStock", .kind = kBool, .id = L"F87A5789-73E3-4526-8696-E4713498DAF6", .number = 0}})});
    ExpectTypeMatches(ProfileStrategyParametersAccessor::GetType(),
        {L"E7E1C2C1-B641-49DF-8CD3-003F4DA9D947", 22, L"KavriCAM:MW.Turning.ProfileStrategy.",
         L"KavriCAM:MW.Turning.ProfileStrategy",
         Taken(ToleranceParams(), L"",
               {{.name = L"Reverse", .kind = kEnum, .id = L"CE3E7D9A-79A3-41CC-BFFD-22D178A7FF5D", .number = 1, .enumName = L"MachiningSide", .enumValues = kSides},
                {.name = L"MultiPasses", .kind = kBool, .id = L"CFA3945C-C5DE-49A6-8A63-8E9212BFADDB", .number = 0},
                Mm(L"StepBetweenPasses", L"F549DDE1-84E2-41FF-97A7-A95B8C5A8AC9", 1.5),
                {.name = L"MultiPassesNumber", .kind = kInt, .id = L"EBAFAC79-C41D-4F86-9DB7-68137927086A", .number = 1},
                Group(L"TurningParams", L"B206EBA1-14DF-48CB-B45C-2E2D81622248", &TurningStrategyBaseParametersAccessor::GetType)})});
    ExpectTypeMatches(ProfileParametersAccessor::GetType(),
        {L"CB4ABD88-7216-4A2D-B28C-C7CAB2F61043", 108, L"KavriCAM:MW.Turning.Profile.", L"KavriCAM:MW.Turning.Profile",
         {Group(L"Geometry", L"529F7ECA-FB78-43B2-9B1E-A166F440841D", &ProfileGeometryParametersAccessor::GetType),
          Group(L"Strategy", L"D6691C73-8C6F-4259-96CE-7FE1D5B8D441", &ProfileStrategyParametersAccessor::GetType),
          Group(L"MachiningRegimes", L"3DE6B735-1FBC-44D2-9D71-726AE05ECEB2", &TurningMachiningFitsParametersAccessor::GetType),
          Group(L"AuxiliaryTransformations", L"D1A61AB6-2EC1-4A4A-BBE5-957AF1060AD5",
                &AuxiliaryTransformationsParametersAccessor::GetType)}});
    EXPECT_EQ(ProfileParametersAccessor::GetVersion(), 108u);
}

// A new set reads the overridden nested defaults through the derived groups
// too; the nested types keep their own.
TEST(GrooveProfileTypes, NewSetsReadTheOverriddenNestedDefaults) {
    Parameters groove(GrooveParametersAccessor::GetType());
    GrooveParametersAccessor g(&groove);
    for (auto* limitation : {&g.Geometry->FirstAxialLimitation, &g.Geometry->SecondAxialLimitation,
                             &g.Geometry->FirstRadialLimitation, &g.Geometry->SecondRadialLimitation}) {
        EXPECT_DOUBLE_EQ((*limitation)->Numeric.GetValue().GetValueAs(KVUnits::Millimeter), 0.0);
        EXPECT_TRUE((*limitation)->Numeric.GetValue().IsFromSource());
    }
    const DoubleValue tilt = g.Strategy->TurningParams->TiltAngle.GetValue();
    EXPECT_DOUBLE_EQ(tilt.GetValueAs(KVUnits::Degree), 0.0);
    EXPECT_FALSE(tilt.IsFromSource());
    EXPECT_TRUE(g.Strategy->StepBetweenGrooves.GetValue().IsFromSource());
    EXPECT_EQ(g.Strategy->Reverse.GetValue(), 1);

    Parameters profile(ProfileParametersAccessor::GetType());
    ProfileParametersAccessor p(&profile);
    EXPECT_FALSE(p.Strategy->TurningParams->TiltAngle.GetValue().IsFromSource());
    EXPECT_FALSE(p.Geometry->UseStock.GetValue());
    EXPECT_TRUE(p.Geometry->SecondRadialLimitation->Numeric.GetValue().IsFromSource());

    Parameters base(TurningStrategyBaseParametersAccessor::GetType());
    EXPECT_TRUE(TurningStrategyBaseParametersAccessor(&base).TiltAngle.GetValue().IsFromSource());

    Parameters fits(RoughMachiningFitsParametersAccessor::GetType());
    RoughMachiningFitsParametersAccessor rough(&fits);
    EXPECT_TRUE(rough.TransferFeedRate.GetValue().IsFromSource());
    EXPECT_DOUBLE_EQ(rough.TransferFeedRate.GetValue().GetValueAs(KVUnits::MillimeterPerMinute), 100.0);
}

}  // namespace KAVRI_UNIT_ID
