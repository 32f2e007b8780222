#include "engine/strategies/trianglebased/ConstantCuspParametersAccessor.h"

#include "engine/parameters/TranslateKey.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace {
constexpr const wchar_t* kConstantCuspKeyPrefix = L"KavriCAM:MW.TriangeBased.ConstantCusp.";

std::shared_ptr<EnumDescriptors> CuspList(const wchar_t* name, std::initializer_list<Enums::EnumValueSpec> values) {
    const CString domain(L"KavriCAM:MW.TriangeBased.ConstantCusp");
    std::vector<EnumDescriptor> entries;
    for (const auto& value : values)
        entries.emplace_back(CString(value.name), TranslateKey(domain + L"." + name + L"." + value.name),
                             IntValue(value.value));
    return std::make_shared<EnumDescriptors>(CString(name), domain, std::move(entries));
}

GroupSpec GeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    const auto deg = KVUnits::Degree;
    return GroupSpec(L"ConstantCuspGeometry", L"F8AE8E81-5D57-4011-B5C6-08DE9E457E7B",
        {EnumParam(L"4853D658-5A3F-4BEF-BACE-092EF48E91D6", L"MachiningGeometry", 0, &GetCuspMachiningGeometryDescriptors),
         EnumParam(L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", L"SourceGeometry", 0,
                   LocalEnumList{L"SourceGeometry", {{0, L"Part"}, {2, L"UserDefined"}}}),
         ListParam(L"26EA3FF4-8356-45FF-8B5E-667EAEB7BE2E", L"Elements", &TargetElementParametersAccessor::GetType),
         EnumParam(L"7D5666D9-F3CE-4DA1-9AEC-337EE635DC9D", L"ControlGeometryMode", 0,
                   &GetCuspControlGeometryModeDescriptors),
         ListParam(L"A17B5647-1B1E-4680-96A3-CEAB53E8365E", L"AreaElements", &AreaElementParametersAccessor::GetType),
         ModelRefListParam(L"65A15A95-531A-4FBA-A3A6-2EABFDC16554", L"AreaElementsUV"),
         EnumParam(L"80B36A71-FBDF-4249-9FAD-4AE6B132F072", L"CommonBorder", 1, &Enums::GetFaceToolLocationDescriptors),
         DoubleParam(L"B08FDC88-1F86-4BB2-84D8-4A126EBF6897", L"CommonBorderOffset", 0.0, mm),
         EnumParam(L"C8F60FC3-1D7D-4661-A35A-DE33B5AD8F03", L"PointContact", 0, &Enums::GetPointContactDescriptors),
         EnumParam(L"825D30F5-991B-40BD-8AAB-6550B56F5DDC", L"DirectionArea", 0,
                   LocalEnumList{L"InitialMachiningPosition", {{0, L"Inside"}, {1, L"Outside"}}}),
         EnumParam(L"D994AFAA-1C7A-466C-A671-BD63EBA9EE1A", L"AxisProjection", 2, &Enums::GetAxisDescriptors),
         BoolParam(L"E4F5AE3F-D8F4-4BB2-BCC7-293EDBA6A991", L"UseLimitAngle", false),
         DoubleParam(L"EFABF4CC-49D7-4149-8774-5CA35F7E2A78", L"FirstLimitAngle", 0.0, deg),
         DoubleParam(L"D4734C73-1C66-4E7D-A627-477DD8B26CE5", L"SecondLimitAngle", 45.0, deg),
         ListParam(L"2512D517-6FAF-4FF3-9682-5DE323999660", L"ControlGeometry", &TargetElementParametersAccessor::GetType),
         EnumParam(L"63EC46C2-B274-495E-9C24-99ABE640465D", L"MachiningBoundary", 1,
                   &Enums::GetMachiningBoundaryDescriptors),
         DoubleParam(L"3F485734-8AA6-4DDE-B1AB-A42AF69CC13C", L"BoundaryOffset", 0.0, mm),
         EnumParam(L"C36F9577-D0EF-4090-90DE-C9BAE8735FFE", L"PartAllowance", 0, &Enums::GetAllowanceTypeDescriptors)
             .FromSource(),
         DoubleParam(L"AC8E8F17-C040-4541-AD67-3A89CAD7E034", L"GlobalOffset", 0.0, mm).FromSource(),
         DoubleParam(L"C6CC701C-3D06-4B65-8CBA-FE1B0913226D", L"AxialOffset", 0.0, mm).FromSource(),
         DoubleParam(L"4C317B1B-5170-4C9E-825E-2DD5F68920B6", L"RadialOffset", 0.0, mm).FromSource(),
         BoolParam(L"59AA8734-79D2-46E4-843E-9B2476AABD29", L"UseStock", false),
         DoubleParam(L"BE6E5A5E-4276-487C-B4C4-EF2DEC46B9D6", L"StockAllowedExpansion", 0.0, mm),
         DoubleParam(L"2BFD9556-48A9-4968-8E58-FCEE2FD6D969", L"SafeGap", 0.0, mm).FromSource(),
         BoolParam(L"584E0944-47C6-4B45-995D-6A1F97B2D84C", L"UseFixture", false)})
        .KeyPrefix(kConstantCuspKeyPrefix)
        .TakesOver(&GeometryBaseParametersAccessor::GetType);
}

GroupSpec StrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"ConstantCuspStrategy", L"E21779B5-E630-456C-B718-9A904C8B5F43",
        {EnumParam(L"742098D6-ADD8-4A6A-B435-46A9A0167791", L"PassForm", 1,
                   LocalEnumList{L"PassForm", {{0, L"ParallelPasses"}, {1, L"Equidistant"}, {2, L"Spiral"}}}),
         EnumParam(L"6C35F427-E0D6-4848-BDEB-521F9AF2B8CA", L"InitialMachiningPosition", 4,
                   &Enums::GetInitialMachiningPositionDescriptors),
         BoolParam(L"98D20E5F-11EF-4446-99C7-2EF3326F4460", L"Reverse", false),
         EnumParam(L"A684861B-727B-4EAC-AFE6-877C99065324", L"OneWayMachiningDirection", 0,
                   &Enums::GetOneWayMachiningDirectionDescriptors),
         EnumParam(L"992BD450-4B77-459B-A12A-2D58CE5D7B16", L"DirectionPasses", 0, &GetCuspDirectionPassesDescriptors),
         BoolParam(L"D305DA11-2AA8-4852-A977-92694ACA7F6A", L"ZigZag", false),
         DoubleParam(L"7E3C6520-096F-42C2-90FB-6C7D70FFB2C6", L"MaxStepover", 1.0, mm),
         IntParam(L"B3CDF65C-8FD8-493F-BAA6-A6645DED6525", L"MultiPassesNumber", 1),
         DoubleParam(L"AC99B0E8-491E-46DD-AE46-2DE44F69453C", L"MachiningAngleInYX", 0.0, KVUnits::Degree),
         BoolParam(L"F5C60A95-7760-482D-8947-988EC38A20DC", L"MultiPassesOnFullWidthCut", false),
         BoolParam(L"27E117FA-3D98-400D-A888-E80FD7EC3F3F", L"ProcessSteepRegion", false),
         EnumParam(L"B2FFBBC9-0ACE-4595-8112-133EBD887270", L"StrategyImprove", 1,
                   LocalEnumList{L"StrategyImprove", {{1, L"Perpendicular"}, {2, L"Adaptive"}, {3, L"AdaptiveCut"}}}),
         EnumParam(L"30075E7D-643E-4CF8-84F4-668C153EA873", L"OrderPasses", 0, &GetCuspOrderPassesDescriptors),
         DoubleParam(L"CB9BE726-4619-418A-8138-864BD049546F", L"MinStep", 0.0),
         DoubleParam(L"413978C9-5459-4503-A248-236D9A61850A", L"DetectionThresholdDistance", 1.0, mm),
         DoubleParam(L"06F39D76-E122-4977-AAD5-6B48FB001C44", L"PassExtension", 0.0, mm),
         GroupParam(L"56FF8AF7-C5CE-4768-97D7-48CFA7846DB9", L"Layers", &LayersStrategyParametersAccessor::GetType).NoHint(),
         EnumParam(L"A9372AF8-3E4D-4E1F-88FF-1BE55B03BA90", L"OrderSlices", 0,
                   LocalEnumList{L"MachiningPriority", {{0, L"Levels"}, {1, L"Regions"}}}),
         DoubleParam(L"EFD3AEAB-45C1-4A6C-B4B7-EF548962146E", L"DepthStep", 5.0, mm),
         EnumParam(L"8E30B586-375D-4E44-9D42-30D69081E92C", L"CutSide", 0, &GetCuspCutSideDescriptors),
         EnumParam(L"DBADC070-A5B0-4464-9A6D-AAA68C34B1AC", L"PassesNumberMode", 0, &GetCuspPassesNumberModeDescriptors),
         IntParam(L"25D93A97-FD1D-42FF-9E92-E587C95A6799", L"PassesNumberOutside", 1),
         IntParam(L"8175620F-7442-4105-84AB-A0FE868E55A7", L"PassesNumberInside", 1),
         ModelRefListParam(L"B32C1709-4297-40AF-8AC7-EA315D22A577", L"GroupingSurfaces"),
         EnumParam(L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27", L"ToolPointContact", 0, &Enums::GetToolPointContactDescriptors)
             .NoHint()})
        .KeyPrefix(kConstantCuspKeyPrefix)
        .TakesOver(&ToleranceParamsParametersAccessor::GetType);
}

GroupSpec LinksSpec() {
    return LinksParametersAccessor::Spec(L"Links",
                                         {.group = L"4D725050-9B7A-4126-BC57-FE4783EBCBAE",
                                          .linksParameters = L"429EE404-F292-4475-BF28-A8FB3E0951BE",
                                          .transitionTypes = L"96658F75-D38C-4651-B6E6-5D26B1B2B997"},
                                         kConstantCuspKeyPrefix);
}

GroupSpec AuxiliaryTransformationSpec() {
    return ConstantCuspAuxiliaryTransformationParametersAccessor::Spec(
        L"ConstantCuspAuxiliaryTransformation",
        {.group = L"D9B5D857-A02E-41F7-A396-F6886D6C1167",
         .entryAndExit = L"2BA38F2C-CA17-45A8-AD5E-43832021E733",
         .links = L"C7E990C6-14A3-4BC3-98E7-7C82EA0DFBB4",
         .leadInOut = L"09ADF070-B200-4ACB-B0AE-B2914FF89E80",
         .extLeadInOut = L"7601C8F2-69BF-40D4-A010-1A4F1892EF12",
         .movementLevel = L"18528F21-6B4B-42A8-8ECE-3EED8FDA51DB",
         .transition = L"7808D3D9-FE41-400E-A3B3-443565AC804A"},
        kConstantCuspKeyPrefix);
}

GroupSpec ConstantCuspSpec() {
    return ConstantCuspParametersAccessor::Spec(L"ConstantCusp",
                                                {.group = L"AFBA7714-F5E3-47F2-8072-23322E2A5C40",
                                                 .geometry = L"D8F13038-494A-40EE-A624-556ECBD94E9A",
                                                 .strategy = L"E2E524E3-8790-4885-8155-454EF83B5992",
                                                 .machiningRegimes = L"127D1B7D-BFB4-408F-B4FD-875BB6927A06",
                                                 .auxiliaryTransformation = L"1BCB3342-B205-43D2-9E80-6A721CA4EE28"},
                                                kConstantCuspKeyPrefix);
}
}  // namespace

std::shared_ptr<EnumDescriptors> GetCuspMachiningGeometryDescriptors() {
    static const auto values = CuspList(L"MachiningGeometry", {{0, L"Mesh"}, {1, L"UVCurves"}, {2, L"Angles"}});
    return values;
}

std::shared_ptr<EnumDescriptors> GetCuspControlGeometryModeDescriptors() {
    static const auto values =
        CuspList(L"ControlGeometryMode", {{0, L"Auto"}, {1, L"PerpendicularCurve"}, {2, L"ParallelCurve"},
                                          {3, L"ParallelSurface"}, {4, L"BetweenCurves"}, {5, L"BetweenSurfaces"}});
    return values;
}

std::shared_ptr<EnumDescriptors> GetCuspDirectionPassesDescriptors() {
    static const auto values = CuspList(L"DirectionPasses", {{0, L"OneWay"}, {1, L"Zigzag"}, {2, L"Up"}, {3, L"Down"}});
    return values;
}

std::shared_ptr<EnumDescriptors> GetCuspOrderPassesDescriptors() {
    static const auto values = CuspList(L"OrderPasses", {{0, L"Step"}, {1, L"Region"}});
    return values;
}

std::shared_ptr<EnumDescriptors> GetCuspCutSideDescriptors() {
    static const auto values = CuspList(L"CutSide", {{0, L"Inside"}, {1, L"Outside"}, {2, L"Both"}});
    return values;
}

std::shared_ptr<EnumDescriptors> GetCuspPassesNumberModeDescriptors() {
    static const auto values = CuspList(L"PassesNumberMode", {{0, L"Auto"}, {1, L"User"}});
    return values;
}

// Each version is its own constant plus the versions of the types it takes
// over or nests, so a change to any of them makes stored sets count as old.
uint32_t ConstantCuspGeometryParametersAccessor::GetVersion() { return 16 + GeometryBaseParametersAccessor::GetVersion(); }

uint32_t ConstantCuspStrategyParametersAccessor::GetVersion() {
    return 24 + ToleranceParamsParametersAccessor::GetVersion() + LayersStrategyParametersAccessor::GetVersion();
}

uint32_t LinksParametersAccessor::GetVersion() { return 4 + NestedVersions(); }

uint32_t ConstantCuspAuxiliaryTransformationParametersAccessor::GetVersion() { return 6 + NestedVersions(); }

uint32_t ConstantCuspParametersAccessor::GetVersion() { return 13 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(ConstantCuspGeometryParametersAccessor, GeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(ConstantCuspStrategyParametersAccessor, StrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(LinksParametersAccessor, LinksSpec)
KAVRI_DEFINE_PARAMETER_GROUP(ConstantCuspAuxiliaryTransformationParametersAccessor, AuxiliaryTransformationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(ConstantCuspParametersAccessor, ConstantCuspSpec)

}  // namespace Kavri::Cam::MW::TriangleBased
