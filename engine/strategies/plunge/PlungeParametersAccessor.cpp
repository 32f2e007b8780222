#include "engine/strategies/plunge/PlungeParametersAccessor.h"

#include "engine/parameters/TranslateKey.h"

namespace Kavri::Cam::MW::Plunge {
namespace {
constexpr const wchar_t* kPlungeKeyPrefix = L"KavriCAM:MW.Plunge.";

std::shared_ptr<EnumDescriptors> PlungeList(const wchar_t* name,
                                             std::initializer_list<std::pair<int, const wchar_t*>> values) {
    const CString domain(L"KavriCAM:MW.Plunge");
    std::vector<EnumDescriptor> entries;
    for (const auto& [number, value] : values)
        entries.emplace_back(CString(value), TranslateKey(domain + L"." + name + L"." + value), IntValue(number));
    return std::make_shared<EnumDescriptors>(CString(name), domain, std::move(entries));
}

GroupSpec DrillingPointSpec() {
    return GroupSpec(L"DrillingPoint", L"DFCCBC62-2CB3-4AFD-861D-E5BD2F0E86FC",
        {ModelRefParam(L"6B7EC3BD-689F-4E4B-AC27-54107AA11B9B", L"Point", {107, 23}),
         DoubleParam(L"FCF77724-7691-4CF2-ADED-8319FBDCD1F8", L"Diameter", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"03FADF15-A187-4DCB-94C3-5932B5B60426", L"Depth", 0.0, KVUnits::Millimeter)})
        .KeyPrefix(kPlungeKeyPrefix);
}

std::unique_ptr<BaseValue> SectionLevelFromSource() {
    auto value = std::make_unique<DoubleValue>(0.0, KVUnits::Millimeter);
    value->SetFromSource(true);
    return value;
}

GroupSpec GeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"PlungeGeometry", L"1F797A5D-8CED-4321-8CC7-0B125628FFCC",
        {EnumParam(L"0199582B-6243-75A5-AB3D-2C412B406ED4", L"SourceGeometry", 0,
                   LocalEnumList{L"SourceGeometry", {{0, L"Part"}, {2, L"UserDefined"}}}),
         ModelRefListParam(L"0199582B-9285-77AA-A983-52FB00E94AD9", L"Elements"),
         EnumParam(L"01995D20-FFB9-7B6A-8E35-0029868656B9", L"ContourControlMode", 0, &GetContourControlModeDescriptors),
         ListParam(L"A17B5647-1B1E-4680-96A3-CEAB53E8365E", L"AreaElements", &AreaElementParametersAccessor::GetType),
         EnumParam(L"80B36A71-FBDF-4249-9FAD-4AE6B132F072", L"CommonBorder", 1, &Enums::GetFaceToolLocationDescriptors),
         DoubleParam(L"B08FDC88-1F86-4BB2-84D8-4A126EBF6897", L"CommonBorderOffset", 0.0, mm),
         EnumParam(L"AD0CAAD9-055E-45C7-9DA7-1C45202AAE1F", L"AxisProjection", 2, &Enums::GetAxisDescriptors),
         GroupParam(L"3A1E13E0-7971-440F-9105-2DEDA1C9ADCB", L"SectionLevel", &CompoundModelRefParametersAccessor::GetType),
         ListParam(L"F5F1D1AA-B2C1-447C-B2A9-ABEA8AEB6107", L"PreliminarilyDrillingPoints",
                   &DrillingPointParametersAccessor::GetType),
         EnumParam(L"D4592345-17A9-42DE-9B2B-10ADF6B97995", L"PartAllowance", 0, &Enums::GetAllowanceTypeDescriptors)
             .FromSource(),
         DoubleParam(L"1604F195-C5C0-49BE-8222-129867E27807", L"GlobalOffset", 0.0, mm).FromSource(),
         DoubleParam(L"3B19421B-2552-4D5E-AA29-F51B0825C56F", L"AxialOffset", 0.0, mm).FromSource(),
         DoubleParam(L"417CEDF2-8A51-484F-814B-CA395D1610A3", L"RadialOffset", 0.0, mm).FromSource(),
         EnumParam(L"01997096-6A9E-75B8-8A2A-1BC31FC44C0D", L"CutSide", 0, &Enums::GetCutSideDescriptors),
         DoubleParam(L"30B9EB57-8ECB-4D67-A967-3402DC6504D1", L"MaxStepover", 0.0, mm).FromSource(),
         BoolParam(L"852A8766-115D-4051-A46B-781B503A1C66", L"UseStock", true),
         DoubleParam(L"6672E6A7-03C6-453F-B78D-B7E55095B558", L"StockAllowedExpansion", 0.0, mm),
         DoubleParam(L"80B6157F-F6F6-4418-A779-1EB9FE8F5A9B", L"SafeGap", 0.0, mm).FromSource(),
         BoolParam(L"0975529E-32D3-425B-9AE5-EA93929B2718", L"UseFixture", true)})
        .KeyPrefix(kPlungeKeyPrefix)
        .TakesOver(&GeometryBaseParametersAccessor::GetType)
        .Override({CString(L"SectionLevel"), CString(L"Numeric")}, &SectionLevelFromSource);
}

GroupSpec StrategySpec() {
    return GroupSpec(L"PlungeStrategy", L"7F0FC366-370A-4187-82BD-4FA5413B2AE6",
        {EnumParam(L"D5E2938C-0DE1-47BE-B542-874D73B9888B", L"Strategy", 0, &GetStrategyDescriptors),
         EnumParam(L"75FFCD27-2921-4E15-B91B-4600F3151EA1", L"PassForm", 1,
                   LocalEnumList{L"PassForm", {{1, L"Equidistant"}, {2, L"Spiral"}, {4, L"Adaptive"}}}),
         EnumParam(L"D9018C6C-791B-4706-BC69-7313AD248A62", L"MachiningDirection", 0,
                   &Enums::GetOneWayMachiningDirectionDescriptors),
         BoolParam(L"DD5D1C0E-A989-476E-B2D1-286004CA0576", L"Zigzag", false),
         DoubleParam(L"9393541A-8F20-4798-BC35-07FCB5A50036", L"StepAlongTrajectory", 0.0, KVUnits::Millimeter)
             .FromSource(),
         DoubleParam(L"597908B9-A1BD-4CF8-B1DF-F94D030E9B68", L"ClimbStepoverPercentage", 100.0),
         DoubleParam(L"5659F210-B3A7-4621-A378-34015703E3F1", L"ConventionalStepoverPercentage", 100.0),
         DoubleParam(L"3F019902-CE27-43C3-A122-3D3CADAC1F22", L"CutTolerance", 0.1),
         EnumParam(L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27", L"ToolPointContact", 0,
                   LocalEnumList{L"ToolPointContact", {{0, L"Auto"}}})
             .NoHint()})
        .KeyPrefix(kPlungeKeyPrefix)
        .TakesOver(&LayersStrategyParametersAccessor::GetType);
}

std::unique_ptr<BaseValue> Direct() { return std::make_unique<IntValue>(3); }
std::unique_ptr<BaseValue> ClearanceArea() { return std::make_unique<IntValue>(0); }

GroupSpec TransitionTypesSpec() {
    using Milling::TransitionTypeBaseParametersAccessor;
    return GroupSpec(L"PlungeTransitionTypes", L"5490BE69-0FA6-40BF-9DD6-E8975BD9F34A",
        {GroupParam(L"A07F126C-7BDA-4C54-9373-BFE66F4FECF8", L"LinksBetweenLines",
                    &TransitionTypeBaseParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"13C98871-9053-4D3C-B8A4-FF7AE5C0D241", L"LinksBetweenZones",
                    &TransitionTypeBaseParametersAccessor::GetType)
             .NoHint()})
        .KeyPrefix(kPlungeKeyPrefix)
        .Override({CString(L"LinksBetweenLines"), CString(L"PassLinkType")}, &Direct)
        .Override({CString(L"LinksBetweenZones"), CString(L"PassLinkType")}, &ClearanceArea);
}

GroupSpec LinksSpec() {
    return LinksParametersAccessor::Spec(L"Links",
                                         {.group = L"9BE74B40-7103-470B-ACDB-6E05B663302B",
                                          .linksParameters = L"C9BE40DF-028C-4794-9619-A4595A670C16",
                                          .transitionTypes = L"8F6A52F7-9A65-4C1B-8D28-B495F582F4C2"},
                                         kPlungeKeyPrefix);
}

GroupSpec AuxiliaryTransformationSpec() {
    return PlungeAuxiliaryTransformationParametersAccessor::Spec(
        L"PlungeAuxiliaryTransformation",
        {.group = L"D9B5D857-A02E-41F7-A396-F6886D6C1167",
         .entryAndExit = L"EACF3ACF-5708-4C53-8562-A9BB09CEDEC4",
         .links = L"DD5E357C-2191-4145-A712-04EA53F58DE9",
         .leadInOut = L"E5E32524-1F2B-4B50-A510-E2EA3E47CAC7",
         .extLeadInOut = L"6867DF83-19C0-4FB7-9B69-7A9E050ED60D",
         .movementLevel = L"DB878787-34AE-4841-8090-77A959C101FA",
         .transition = L"506488BC-CCFC-4DC5-A2BB-F1B6CC84BB11"},
        kPlungeKeyPrefix);
}

GroupSpec PlungeSpec() {
    return PlungeParametersAccessor::Spec(L"Plunge",
                                          {.group = L"D1D4B1C3-891E-490C-AE80-36F1E51E8CE3",
                                           .geometry = L"854AB973-4769-4C9C-84FC-B27A0E21D18B",
                                           .strategy = L"8C2E850F-C826-4712-85EF-59AFE400B16F",
                                           .machiningRegimes = L"2222D57D-C78B-4963-ABA5-A2CE8BB32112",
                                           .auxiliaryTransformation = L"0A6B840A-4DD1-4C7B-942B-08CBB141E92B"},
                                          kPlungeKeyPrefix);
}
}  // namespace

std::shared_ptr<EnumDescriptors> GetContourControlModeDescriptors() {
    static const std::shared_ptr<EnumDescriptors> values =
        PlungeList(L"ContourControlMode", {{0, L"FirstLayer"}, {1, L"EachLayer"}});
    return values;
}

std::shared_ptr<EnumDescriptors> GetStrategyDescriptors() {
    static const std::shared_ptr<EnumDescriptors> values = PlungeList(L"Strategy", {{0, L"Rough"}, {1, L"Profile"}});
    return values;
}

// Each version is its own constant plus the versions of the groups it takes
// over or nests, so a change to any of them makes stored sets count as old.
uint32_t DrillingPointParametersAccessor::GetVersion() { return 1; }

uint32_t PlungeGeometryParametersAccessor::GetVersion() {
    return 9 + GeometryBaseParametersAccessor::GetVersion() + CompoundModelRefParametersAccessor::GetVersion();
}

uint32_t PlungeStrategyParametersAccessor::GetVersion() { return 12 + LayersStrategyParametersAccessor::GetVersion(); }

uint32_t PlungeTransitionTypesParametersAccessor::GetVersion() {
    return 1 + 2 * Milling::TransitionTypeBaseParametersAccessor::GetVersion();
}

uint32_t LinksParametersAccessor::GetVersion() { return 2 + NestedVersions(); }

uint32_t PlungeAuxiliaryTransformationParametersAccessor::GetVersion() { return 4 + NestedVersions(); }

uint32_t PlungeParametersAccessor::GetVersion() { return 10 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(DrillingPointParametersAccessor, DrillingPointSpec)
KAVRI_DEFINE_PARAMETER_GROUP(PlungeGeometryParametersAccessor, GeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(PlungeStrategyParametersAccessor, StrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(PlungeTransitionTypesParametersAccessor, TransitionTypesSpec)
KAVRI_DEFINE_PARAMETER_GROUP(LinksParametersAccessor, LinksSpec)
KAVRI_DEFINE_PARAMETER_GROUP(PlungeAuxiliaryTransformationParametersAccessor, AuxiliaryTransformationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(PlungeParametersAccessor, PlungeSpec)

}  // namespace Kavri::Cam::MW::Plunge
