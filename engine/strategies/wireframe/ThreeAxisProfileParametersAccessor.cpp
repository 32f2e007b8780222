#include "engine/strategies/wireframe/ThreeAxisProfileParametersAccessor.h"

#include "engine/parameters/TranslateKey.h"

namespace Kavri::Cam::MW::Wireframe {
namespace {
constexpr const wchar_t* kThreeAxisProfileKeyPrefix = L"KavriCAM:MW.Wireframe.";

// Levels and Regions only: this strategy has no third order.
LocalEnumList MachiningPriorityList() { return LocalEnumList{L"MachiningPriority", {{0, L"Levels"}, {1, L"Regions"}}}; }

GroupSpec ThreeAxisProfileGeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"ThreeAxisProfileGeometry", L"EFBEEB6B-3C5F-4050-BB0C-3467D808A4CF",
        {EnumParam(L"35C7E13F-E0AC-4F1E-A001-0FAF3ABB2315", L"SourceGeometry", 0,
                   LocalEnumList{L"SourceGeometry", {{0, L"Part"}, {2, L"UserDefined"}}}),
         ListParam(L"62398EC7-D807-4DEE-B3C4-DF016D825536", L"Elements", &TargetElementParametersAccessor::GetType),
         StringParam(L"0EAE33F7-52E8-45B5-80A6-C19B57D081B0", L"ExcludedGeometries", L""),
         ModelRefListParam(L"418F40D1-2D19-4474-A3FA-FE1AFBCC5825", L"AreaElements"),
         EnumParam(L"5F8E736B-135E-4D5D-B0DC-759077485882", L"AxisProjection", 2, &Enums::GetAxisDescriptors),
         EnumParam(L"AB209D64-1F01-4F7A-B23E-28FFCE025CEA", L"MachiningSide", 0, &Enums::GetMachiningSideDescriptors),
         EnumParam(L"91181A9D-CD77-4B08-910A-13A4D20EA487", L"ProcessingDirection", 0,
                   &Enums::GetRotationDirectionDescriptors),
         EnumParam(L"5A7FB996-825F-4D52-9C74-3BEC0E029F4B", L"PartAllowance", 0, &Enums::GetAllowanceTypeDescriptors)
             .FromSource(),
         DoubleParam(L"772D45C1-4528-4005-91C2-9582ED8A2FC4", L"GlobalOffset", 0.0, mm).FromSource(),
         DoubleParam(L"98C449E9-6B67-4351-A17E-52BF05874E5E", L"AxialOffset", 0.0, mm).FromSource(),
         DoubleParam(L"D368D6D0-C949-4560-8960-718C151C0B12", L"RadialOffset", 0.0, mm).FromSource(),
         DoubleParam(L"17A659B0-0741-478D-BE54-40A2623105EC", L"SafeGap", 0.0, mm),
         BoolParam(L"F23D1777-6F6B-4CA9-BD72-44453BEC0297", L"UseFixture", true)})
        .KeyPrefix(kThreeAxisProfileKeyPrefix)
        .TakesOver(&GougeCollisionControlParametersAccessor::GetType);
}

GroupSpec ThreeAxisProfileStrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"ThreeAxisProfileStrategy", L"D8DF9111-BC42-43B5-BA18-12556DAC80AA",
        {DoubleParam(L"53DC7152-4514-4158-9A26-5533780C121E", L"MaxStepover", 1.0, mm),
         IntParam(L"EA4449F3-F6B1-4197-8A28-2252065678E4", L"MultiPassesNumber", 1),
         EnumParam(L"32A5CA51-7C86-44FD-A036-B9C7ADA58793", L"OrderPasses", 0, MachiningPriorityList()),
         IntParam(L"BD485AE2-D160-4E94-B075-26DDFE78C3E2", L"LayersNumber", 1),
         DoubleParam(L"155E6070-406B-4474-B667-AA75010C87A2", L"DepthStep", 1.0, mm),
         EnumParam(L"83EF2A84-C240-4A01-94A7-C8830ABEC5AB", L"OrderSlices", 0, MachiningPriorityList()),
         EnumParam(L"8E3841A4-B8E8-4250-A2B1-7207541354D1", L"SortingOptions", 0, &GetSortingOptionsDescriptors),
         EnumParam(L"F808C919-A3C1-48AE-ABB4-E42301C45B7B", L"ToolPointContact", 0,
                   LocalEnumList{L"ToolPointContact", {{0, L"Auto"}, {4, L"User"}}})
             .NoHint()})
        .KeyPrefix(kThreeAxisProfileKeyPrefix)
        .TakesOver(&ToleranceParamsParametersAccessor::GetType);
}

GroupSpec ProfileAuxiliaryTransformationSpec() {
    return ProfileAuxiliaryTransformationParametersAccessor::Spec(
        L"ProfileAuxiliaryTransformation",
        {.group = L"8BC27E17-AC9F-429D-A0E0-158BE2CBBC5E",
         .linksParameters = L"449BAE4F-7679-49B2-BAA2-D804EDD58C25",
         .transitionTypes = L"8D82ABCB-38A6-4582-9BEB-FE8BFD634A49",
         .entryAndExit = L"5C487070-75D1-4784-A3F6-6FE71D16E94C",
         .leadInOut = L"3954E323-24B9-4F60-8AD2-F701DE5CC918",
         .extLeadInOut = L"87433654-53DF-4C63-9B8B-FE64E0246C64",
         .movementLevel = L"F9E8BB00-063D-47D2-A9BB-F0C350FE2EFA",
         .transition = L"701595EF-48AA-4B72-84A7-790F47DBB129"},
        kThreeAxisProfileKeyPrefix);
}

GroupSpec ThreeAxisProfileSpec() {
    return GroupSpec(L"ThreeAxisProfile", L"B2383D46-3886-484D-B6C8-6481A11461BB",
        {GroupParam(L"B7EFBCEB-3F59-40E2-B5BC-30CF4253064F", L"Geometry",
                    &ThreeAxisProfileGeometryParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"BBE37C7C-117C-4BD4-BBF9-F2E68F6ACE85", L"Strategy",
                    &ThreeAxisProfileStrategyParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"C5367016-DF15-4F96-BF31-EC1F6027242E", L"MachiningRegimes",
                    &Milling::MillingMachiningFitsParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"4280D096-B321-4C9F-B2A1-F43468BB4CB2", L"ProfileAuxiliaryTransformation",
                    &ProfileAuxiliaryTransformationParametersAccessor::GetType)
             .NoHint()})
        .KeyPrefix(kThreeAxisProfileKeyPrefix);
}
}  // namespace

std::shared_ptr<EnumDescriptors> GetSortingOptionsDescriptors() {
    static const std::shared_ptr<EnumDescriptors> values = [] {
        const CString domain(L"KavriCAM:MW.Wireframe");
        std::vector<EnumDescriptor> entries;
        for (const auto& [number, name] : {std::pair{0, L"FromTop"}, std::pair{1, L"FromBottom"}})
            entries.emplace_back(CString(name), TranslateKey(domain + L".SortingOptions." + name), IntValue(number));
        return std::make_shared<EnumDescriptors>(CString(L"SortingOptions"), domain, std::move(entries));
    }();
    return values;
}

// Each version is its own constant plus the versions of the types it takes
// over or nests (not the item type of Elements), so a change to any of them
// makes stored sets count as old.
uint32_t ThreeAxisProfileGeometryParametersAccessor::GetVersion() {
    return 17 + GougeCollisionControlParametersAccessor::GetVersion();
}

uint32_t ThreeAxisProfileStrategyParametersAccessor::GetVersion() {
    return 14 + ToleranceParamsParametersAccessor::GetVersion();
}

uint32_t ProfileAuxiliaryTransformationParametersAccessor::GetVersion() { return 7 + NestedVersions(); }

uint32_t ThreeAxisProfileParametersAccessor::GetVersion() {
    return 10 + ThreeAxisProfileGeometryParametersAccessor::GetVersion() +
           ThreeAxisProfileStrategyParametersAccessor::GetVersion() +
           ProfileAuxiliaryTransformationParametersAccessor::GetVersion() +
           Milling::MillingMachiningFitsParametersAccessor::GetVersion();
}

KAVRI_DEFINE_PARAMETER_GROUP(ThreeAxisProfileGeometryParametersAccessor, ThreeAxisProfileGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(ThreeAxisProfileStrategyParametersAccessor, ThreeAxisProfileStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(ProfileAuxiliaryTransformationParametersAccessor, ProfileAuxiliaryTransformationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(ThreeAxisProfileParametersAccessor, ThreeAxisProfileSpec)

}  // namespace Kavri::Cam::MW::Wireframe
