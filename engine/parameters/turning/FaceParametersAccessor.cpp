#include "engine/parameters/turning/FaceParametersAccessor.h"

#include "engine/parameters/turning/CutOffParametersAccessor.h"
#include "engine/parameters/turning/TurningEnums.h"
#include "engine/parameters/TranslateKey.h"

namespace Kavri::Cam::MW::Turning {
namespace {

GroupSpec FaceGeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    GroupSpec spec(L"FaceGeometry", L"8663197C-7E31-4AE6-ADCE-CB286D39D2C1",
        {EnumParam(L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", L"SourceGeometry", 0,
                   LocalEnumList{L"SourceGeometry", {{0, L"Part"}, {2, L"UserDefined"}}}),
         ModelRefParam(L"8A974770-5E68-46C5-B1AB-E76A468F0AA2", L"Element"),
         EnumParam(L"8095765E-D3E0-4885-BEE4-5B7677F85305", L"MaterialSide", static_cast<int>(MaterialSideType::Auto),
                   &GetMaterialSideTypeDescriptors),
         GroupParam(L"D3659C9A-81F7-499F-A600-16CE3B4162E0", L"Axis", &CompoundModelRefParametersAccessor::GetType),
         GroupParam(L"0E158375-3CF5-4D13-8D81-014356BE4B8D", L"OuterDiameter",
                    &CompoundModelRefParametersAccessor::GetType),
         GroupParam(L"6BCD8E4C-8E65-4446-84E1-BE1FC10516EB", L"InsideDiameter",
                    &CompoundModelRefParametersAccessor::GetType),
         DoubleParam(L"45809B01-71E7-46A8-BE2E-99EF763E32EA", L"AxialOffset", 0.0, mm),
         BoolParam(L"873E3B4D-FE2D-4F97-ADF0-FF8D31051E2A", L"UseStock", true),
         DoubleParam(L"93633182-D7A3-4CA6-98C0-D3D8E3CF7B3A", L"LimitsOffset", 0.0, mm),
         BoolParam(L"E86E34EA-C708-4285-8A71-F33616A16058", L"UseHolderClearance", true),
         DoubleParam(L"88DDCF9F-38F7-48E6-B303-A5028C9B8BA3", L"HolderClearance", 0.0, mm),
         StringParam(L"BCCDAD89-3E4A-409F-8232-352C23164CBC", L"ExcludedGeometries", L"")});
    spec.KeyPrefix(kTurningKeyPrefix);
    return OverrideTurningGeometryDefaults(spec);
}

GroupSpec FaceStrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"FaceStrategy", L"B03961B2-5A58-4E64-8BF1-82593B406B46",
        {EnumParam(L"BD32C6E3-7F31-479B-AFFE-E08CED9F3E5B", L"Reverse", 0, &MW::Enums::GetCuttingDirectionDescriptors),
         DoubleParam(L"3D005E98-0127-4505-AAD2-368DE7BB5FC3", L"AxialOffset", 0.0, mm),
         DoubleParam(L"7543AA69-6115-4E40-AF13-052DDC01D561", L"TotalDepth", 0.0, mm),
         IntParam(L"DE2F0D54-384A-4D06-B7F1-C60BB617AE32", L"MultiPassesNumber", 1),
         DoubleParam(L"A403B206-5C39-40D3-A57C-32DD3F1B8B99", L"StepBetweenPasses", 1.0, mm),
         DoubleParam(L"F1B51A6D-76F4-4C8C-91E9-0BC5EFC4388C", L"CutTolerance", 0.1),
         GroupParam(L"36BFBF33-EA70-4ED2-B60C-C6EE62149E0F", L"TurningParams",
                    &TurningStrategyBaseParametersAccessor::GetType).NoHint()})
        .KeyPrefix(kTurningKeyPrefix);
}

GroupSpec FaceSpec() {
    return FaceParametersAccessor::Spec(L"Face",
                                        {.group = L"701C618B-F84D-4CF0-8B52-85DD8893D3B2",
                                         .geometry = L"AD69A815-08EA-47CB-8A3E-394AB29DAB60",
                                         .strategy = L"D3107E7C-B7FA-4FB0-9136-D035D7050725",
                                         .machiningRegimes = L"0BE70D5A-3CCC-47E6-AE4E-B85B705BED48",
                                         .auxiliaryTransformations = L"A6DCB93A-4265-4455-86FC-D1B52F73FFEE"},
                                        kTurningKeyPrefix);
}
}  // namespace

std::shared_ptr<EnumDescriptors> GetMaterialSideTypeDescriptors() {
    static const std::shared_ptr<EnumDescriptors> set = [] {
        const CString domain(L"KavriCAM:MW.Turning");
        std::vector<EnumDescriptor> entries;
        for (const auto& [value, name] : {std::pair{0, L"Auto"}, std::pair{1, L"Right"}, std::pair{2, L"Left"}})
            entries.emplace_back(CString(name), TranslateKey(domain + L".MaterialSideType." + name), IntValue(value));
        return std::make_shared<EnumDescriptors>(CString(L"MaterialSideType"), domain, std::move(entries));
    }();
    return set;
}

uint32_t FaceGeometryParametersAccessor::GetVersion() { return 12 + 3 * CompoundModelRefParametersAccessor::GetVersion(); }
uint32_t FaceStrategyParametersAccessor::GetVersion() { return 11 + TurningStrategyBaseParametersAccessor::GetVersion(); }
uint32_t FaceParametersAccessor::GetVersion() { return 3 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(FaceGeometryParametersAccessor, FaceGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(FaceStrategyParametersAccessor, FaceStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(FaceParametersAccessor, FaceSpec)

}  // namespace Kavri::Cam::MW::Turning
