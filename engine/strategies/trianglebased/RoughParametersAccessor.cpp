#include "engine/strategies/trianglebased/RoughParametersAccessor.h"

#include "engine/parameters/TranslateKey.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace {
constexpr const wchar_t* kMeshRoughKeyPrefix = L"KavriCAM:MW.TriangeBased.Rough.";

GroupSpec RoughGeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"RoughGeometry", L"7664A722-99BD-4838-B12B-D0FADC2925E3",
        {EnumParam(L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", L"SourceGeometry", 0,
                   LocalEnumList{L"SourceGeometry", {{0, L"Part"}, {2, L"UserDefined"}}}),
         ModelRefListParam(L"8A974770-5E68-46C5-B1AB-E76A468F0AA2", L"Elements"),
         EnumParam(L"35004283-3C3D-4040-86C4-F529C926A405", L"FilterWalls", 0, &Enums::GetTypeWallsDescriptors).FromSource(),
         ListParam(L"A17B5647-1B1E-4680-96A3-CEAB53E8365E", L"AreaElements", &AreaElementParametersAccessor::GetType),
         EnumParam(L"80B36A71-FBDF-4249-9FAD-4AE6B132F072", L"CommonBorder", 1, &Enums::GetFaceToolLocationDescriptors),
         DoubleParam(L"B08FDC88-1F86-4BB2-84D8-4A126EBF6897", L"CommonBorderOffset", 0.0, mm),
         EnumParam(L"C8F60FC3-1D7D-4661-A35A-DE33B5AD8F03", L"PointContact", 0, &Enums::GetPointContactDescriptors),
         EnumParam(L"825D30F5-991B-40BD-8AAB-6550B56F5DDC", L"DirectionArea", 0,
                   LocalEnumList{L"InitialMachiningPosition", {{0, L"Inside"}, {1, L"Outside"}}}),
         BoolParam(L"D30EAE25-8BE3-4881-863D-1F008581808B", L"UseStock", true),
         DoubleParam(L"1D4EB4BF-C678-4687-BFB8-5B789A743173", L"StockAllowedExpansion", 0.0, mm),
         EnumParam(L"05652133-3C9C-45FD-9604-555CC71B7B16", L"PartAllowance", 0, &Enums::GetAllowanceTypeDescriptors)
             .FromSource(),
         DoubleParam(L"8D216D81-F39F-48A0-81CB-1D4A8E5F8EC3", L"GlobalOffset", 0.0, mm).FromSource(),
         DoubleParam(L"2E9122FC-940C-44F6-AF06-E131F6036F2B", L"AxialOffset", 0.0, mm).FromSource(),
         DoubleParam(L"A3C2C39C-530E-40A7-8080-41F507D4BD1C", L"RadialOffset", 0.0, mm).FromSource(),
         ListParam(L"94223575-62A9-4649-804C-9D384268D811", L"BoundingElements",
                   &BoundingElementParametersAccessor::GetType),
         DoubleParam(L"6AFAE7E8-A744-4853-90C4-BB02085D61D8", L"SafeGap", 0.0, mm).FromSource(),
         BoolParam(L"9F3ECF83-E7C9-4FDB-B918-E65D17AE9C72", L"UseFixture", true)})
        .KeyPrefix(kMeshRoughKeyPrefix)
        .TakesOver(&GeometryBaseParametersAccessor::GetType);
}

GroupSpec RoughStrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"RoughStrategy", L"6C42DEA7-1189-4ED0-94DD-2174F2440561",
        {EnumParam(L"E47A665F-E317-45B2-93EF-D4C444D1F298", L"Strategies", 0, &GetRoughStrategiesDescriptors),
         EnumParam(L"51EFB565-1A3F-43D9-BA75-DC43DA38E161", L"PassForm", 1,
                   LocalEnumList{L"PassForm",
                                 {{0, L"ParallelPasses"}, {1, L"Equidistant"}, {2, L"Spiral"}, {4, L"Adaptive"}, {5, L"Cycloid"}}}),
         BoolParam(L"AC7573F3-BD6F-434C-BC8E-69D2FE73FD5D", L"ReverseCuttingOrder", false),
         EnumParam(L"85730ABC-021E-4CEE-92B1-E6EDCF9525F5", L"InitialMachiningPositionZ", 2,
                   LocalEnumList{L"InitialMachiningPosition", {{2, L"Top"}, {3, L"Bottom"}}}),
         EnumParam(L"9DF08C1D-40FC-4C55-89E1-B83016F8F756", L"OneWayMachiningDirection", 0,
                   &Enums::GetOneWayMachiningDirectionDescriptors),
         BoolParam(L"3B573448-EC7B-4271-BFF4-A39E29A8E84F", L"ZigZag", false),
         BoolParam(L"C1B204BB-75F4-4D09-9E26-5786F21E7DA5", L"ClosedOffset", false),
         DoubleParam(L"EFF2A977-4A7F-4A21-82FA-3BF4FFE1A94B", L"MachiningAngleInYX", 0.0, KVUnits::Degree),
         DoubleParam(L"11D13447-298C-4636-9E94-FE2655A73F49", L"RadiusCycloid", 0.0, mm).FromSource(),
         DoubleParam(L"02AE1318-C410-471C-A411-D2B47FC56774", L"WidthCycloid", 0.0, mm).FromSource(),
         DoubleParam(L"DDB77BCB-2AD7-4513-A251-DA4DDC034723", L"MaxStepoverCycloid", 0.0, mm).FromSource(),
         DoubleParam(L"57752D46-95E7-4B76-A3DA-2E3906E2A74C", L"MaxStepover", 0.0, mm).FromSource(),
         DoubleParam(L"D861D91A-56D5-475C-A3E3-BB0865870257", L"ClimbStepoverPercentage", 100.0),
         DoubleParam(L"309E6651-8DCC-47A6-BFF1-9559A5F58C40", L"ConventionalStepoverPercentage", 100.0),
         EnumParam(L"103E8D4D-6D24-4203-9B01-6F0E5E0FF785", L"MachiningPriority", 0,
                   LocalEnumList{L"MachiningPriority", {{0, L"Levels"}, {1, L"Regions"}}}),
         BoolParam(L"C826F256-F819-4606-A7B6-E41C6C8371A0", L"FinalContourPass", false),
         DoubleParam(L"055C5C83-29A3-4005-891C-471944E7480C", L"Spacing", 1.0, mm),
         DoubleParam(L"224F658C-AF9E-42FE-8E7A-40602D3A5C5F", L"ProfilePassOverlapLength", 0.0, mm),
         EnumParam(L"15F53B8F-906C-431A-94CC-9FB2808C458F", L"MachiningPassMachiningOrder", 1,
                   &Enums::GetMachiningPassMachiningOrderDescriptors),
         EnumParam(L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27", L"ToolPointContact", 0,
                   LocalEnumList{L"ToolPointContact", {{0, L"Auto"}}})
             .NoHint()})
        .KeyPrefix(kMeshRoughKeyPrefix)
        .TakesOver(&StrategyBaseParametersAccessor::GetType);
}

std::unique_ptr<BaseValue> AutomaticPlane() { return std::make_unique<IntValue>(0); }

GroupSpec RoughLinksSpec() {
    return RoughLinksParametersAccessor::Spec(L"RoughLinks",
                                              {.group = L"50D767A1-B5FA-44B4-B4A6-49FAADEEE6FC",
                                               .linksParameters = L"B716565B-D4A6-430E-B3EA-B712D2142883",
                                               .transitionTypes = L"8D7D7CD6-EAB7-4990-A776-AE047C5ACAB8"},
                                              kMeshRoughKeyPrefix)
        .Override({CString(L"LinksParameters"), CString(L"SafeTransitionDefinition")}, &AutomaticPlane);
}

GroupSpec RoughAuxiliaryTransformationSpec() {
    return RoughAuxiliaryTransformationParametersAccessor::Spec(
        L"RoughAuxiliaryTransformation",
        {.group = L"14C15254-105A-4F14-8FDD-587C07CDDDC4",
         .entryAndExit = L"DF04520F-B148-468B-8723-2D597D528F86",
         .links = L"52A96A71-70BF-47D1-87D6-CE787F494BA0",
         .leadInOut = L"8CE6DD60-BD62-4268-A0CB-92D29104CE7D",
         .extLeadInOut = L"D1BFA2E1-1352-4FF5-9649-1E64A8F24ED7",
         .movementLevel = L"846D50E2-3E03-44CE-92D5-8B03768E3FE1",
         .transition = L"5E79766A-12E3-4D55-839B-691BFDC996A4"},
        kMeshRoughKeyPrefix);
}

GroupSpec RoughSpec() {
    return RoughParametersAccessor::Spec(L"Rough",
                                         {.group = L"821EC33A-EE34-4335-AAF0-0CC365F1BC6B",
                                          .geometry = L"BCDF7ABC-C8D5-4A42-9CE1-095EC4C1DF49",
                                          .strategy = L"3DE9B77B-D31C-45BE-A563-07F19E572317",
                                          .machiningRegimes = L"D1F5B1BF-E6B1-4376-9A94-708E86B8A7BD",
                                          .auxiliaryTransformation = L"FB66B2D3-E942-4953-AECE-7BECB9F9D0FA"},
                                         kMeshRoughKeyPrefix);
}
}  // namespace

std::shared_ptr<EnumDescriptors> GetRoughStrategiesDescriptors() {
    static const std::shared_ptr<EnumDescriptors> values = [] {
        const CString domain(L"KavriCAM:MW.TriangeBased.Rough");
        std::vector<EnumDescriptor> entries;
        for (const auto& [number, name] : {std::pair{0, L"Rough"}, std::pair{1, L"ConstantZ"},
                                           std::pair{2, L"Flatlands"}, std::pair{3, L"Complex"}})
            entries.emplace_back(CString(name), TranslateKey(domain + L".Strategies." + name), IntValue(number));
        return std::make_shared<EnumDescriptors>(CString(L"Strategies"), domain, std::move(entries));
    }();
    return values;
}

// Each version is its own constant plus the versions of the types it takes
// over or nests, so a change to any of them makes stored sets count as old.
uint32_t RoughGeometryParametersAccessor::GetVersion() { return 16 + GeometryBaseParametersAccessor::GetVersion(); }

uint32_t RoughStrategyParametersAccessor::GetVersion() { return 12 + StrategyBaseParametersAccessor::GetVersion(); }

uint32_t RoughLinksParametersAccessor::GetVersion() { return 6 + NestedVersions(); }

uint32_t RoughAuxiliaryTransformationParametersAccessor::GetVersion() { return 7 + NestedVersions(); }

uint32_t RoughParametersAccessor::GetVersion() { return 10 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(RoughGeometryParametersAccessor, RoughGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(RoughStrategyParametersAccessor, RoughStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(RoughLinksParametersAccessor, RoughLinksSpec)
KAVRI_DEFINE_PARAMETER_GROUP(RoughAuxiliaryTransformationParametersAccessor, RoughAuxiliaryTransformationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(RoughParametersAccessor, RoughSpec)

}  // namespace Kavri::Cam::MW::TriangleBased
