#include "engine/strategies/wireframe/TwoAxisProfileParametersAccessor.h"

#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/parameters/TranslateKey.h"

namespace Kavri::Cam::MW::Wireframe {
namespace {
constexpr const wchar_t* kTwoAxisProfileKeyPrefix = L"KavriCAM:MW.Wireframe.";
// The host's point object types a start point may be.
const std::vector<int> kPointModelTypes{107, 23};

std::unique_ptr<BaseValue> ZeroLevelFromSource() {
    auto value = std::make_unique<DoubleValue>(0.0, KVUnits::Millimeter.GetUnit());
    value->SetFromSource(true);
    return value;
}

GroupSpec TwoAxisProfileGeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"TwoAxisProfileGeometry", L"C1C11F18-D91D-4257-8E0B-F036E7000B58",
        {EnumParam(L"042F02D7-EC1E-4646-BC88-F3777E748103", L"SourceGeometry", 0,
                   LocalEnumList{L"SourceGeometry", {{0, L"Part"}, {2, L"UserDefined"}}}),
         ModelRefListParam(L"23DF9925-0570-4923-B6EA-A2AB30219AC9", L"Elements"),
         ListParam(L"7F2B22ED-E4A5-4308-B6A4-3D86F73B36E4", L"AreaElements", &AreaElementParametersAccessor::GetType),
         EnumParam(L"63C9B26C-EF0E-4EF1-A330-525D45935C3C", L"CommonBorder", 1, &Enums::GetFaceToolLocationDescriptors),
         DoubleParam(L"D8B8FC8A-E508-49ED-B3D2-0E0A26A027D6", L"CommonBorderOffset", 0.0, mm),
         EnumParam(L"0E2429C1-ECC0-4B13-BA9F-74D7F0AC0B35", L"PathsConnection", 0, &Enums::GetPathsConnectionDescriptors),
         ModelRefListParam(L"3D64324D-B6DC-4ED3-9974-4945B4D2AC4A", L"StartPoints"),
         GroupParam(L"CA7C3F15-DA0E-416C-95B9-32276F306DC6", L"SectionLevel", &CompoundModelRefParametersAccessor::GetType),
         EnumParam(L"92A9496C-BCFA-4A11-86C3-4FF112795890", L"PartAllowance", 0, &Enums::GetAllowanceTypeDescriptors)
             .FromSource(),
         DoubleParam(L"22B07501-2E5C-4CCC-8FA8-C45F86F3BEE1", L"GlobalOffset", 0.0, mm).FromSource(),
         DoubleParam(L"CE9142F9-1298-4D2F-B8F3-DC3D55411B0B", L"AxialOffset", 0.0, mm).FromSource(),
         DoubleParam(L"86557063-787A-46EE-8264-9908B24B5827", L"RadialOffset", 0.0, mm).FromSource(),
         EnumParam(L"2606C942-3EC7-4669-9245-D01E1E6AD481", L"CutSide", 0, &Enums::GetCutSideDescriptors),
         BoolParam(L"7C5C93C8-70B0-4AD7-9905-73E0ED9C557D", L"UseStock", false),
         DoubleParam(L"3A9BE648-D1C5-41BE-A44A-3F2DD8432290", L"GoingBeyondStock", 0.0, mm),
         DoubleParam(L"0D36646E-69FC-4408-AC0D-8B035AF3A6A3", L"SafeGap", 0.0, mm),
         BoolParam(L"F613511E-A46E-49DD-9657-DE961FBBF124", L"UseFixture", true)})
        .KeyPrefix(kTwoAxisProfileKeyPrefix)
        .TakesOver(&GeometryBaseParametersAccessor::GetType)
        .Override({CString(L"SectionLevel"), CString(L"Numeric")}, &ZeroLevelFromSource);
}

GroupSpec TwoAxisProfileStrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"TwoAxisProfileStrategy", L"D8DA6677-001F-4784-8186-B5C0C997FA5F",
        {EnumParam(L"71567A49-A1B4-41CA-95C1-815F2B2A35A3", L"StrategyType",
                   static_cast<int>(TwoAxisStrategyType::Rough), &GetStrategyDescriptors),
         EnumParam(L"26C0AF83-DDA5-49F1-9799-963A1DAE2593", L"PassForm", static_cast<int>(TwoAxisPassForm::Equidistant),
                   LocalEnumList{L"PassForm",
                                 {{0, L"ParallelPasses"}, {1, L"Equidistant"}, {2, L"Spiral"}, {4, L"Adaptive"}, {5, L"Cycloid"}}}),
         EnumParam(L"A615F9E6-7440-4641-B4FF-8C395C6056EC", L"MachiningOrder", 0, &Enums::GetMachiningOrderDescriptors),
         EnumParam(L"18F8CD59-1456-4739-A38A-E5FE11CADFC1", L"ProfileInitialMachiningPosition",
                   static_cast<int>(TwoAxisInitialMachiningPosition::Top),
                   LocalEnumList{L"InitialMachiningPosition", {{2, L"Top"}, {3, L"Bottom"}}}),
         EnumParam(L"8D6966D3-8AF2-4B2B-B74A-FEFA07017A94", L"OneWayMachiningDirection", 0,
                   &Enums::GetOneWayMachiningDirectionDescriptors),
         BoolParam(L"EF4711FF-F4B8-434C-91AC-3D46D6F2B042", L"Zigzag", false),
         BoolParam(L"69BF0E66-93EC-413F-A55E-EBA987D5966D", L"ClosedPassages", false),
         DoubleParam(L"5F773DB3-FB9D-46A7-B4A8-5344FFA4E352", L"MachiningAngle", 0.0, KVUnits::Degree),
         DoubleParam(L"F45E9512-3841-4802-AC33-11B6B42773C7", L"CycloidRadius", 0.0, mm).FromSource(),
         DoubleParam(L"125BA869-B380-49DB-A126-B04144AA8A91", L"CycloidWidth", 0.0, mm).FromSource(),
         DoubleParam(L"4D47C9E4-3621-42A2-AA5D-7B3C49086C10", L"CycloidStep", 0.0, mm).FromSource(),
         DoubleParam(L"301AA8AD-BE46-4DDE-AF23-3337DAAB80BB", L"MaxStepoverDistance", 0.0, mm).FromSource(),
         IntParam(L"2E8573EF-3954-4923-B257-01EBA037B141", L"NumOfPasses", 1),
         DoubleParam(L"6D365F96-7D49-4146-AFF8-65151D9F8482", L"ClimbStepover", 100.0),
         DoubleParam(L"EEFDCA40-50FD-4F53-8CAC-187B1F2D6FEC", L"ConventionalStepover", 100.0),
         EnumParam(L"AB367FCC-F6AF-4678-A0FF-CC4CA8383E08", L"MachiningPriority", 0, &Enums::GetMachiningPriorityDescriptors),
         BoolParam(L"116E172A-A518-4641-935F-4EECF0B1F805", L"UseAdditionalProfilePass", false),
         DoubleParam(L"432C6718-560B-49A4-92C8-CB9DE76BF822", L"AdditionalProfilePassStepOver", 1.0, mm),
         DoubleParam(L"38538A48-27A0-4DD9-B4EA-9665AA435ED2", L"ClosedPassesOverlapLength", 0.0, mm),
         EnumParam(L"6916587B-3CD2-4840-B74C-686BB1A35A72", L"MachiningPassMachiningOrder", 1,
                   &Enums::GetMachiningPassMachiningOrderDescriptors),
         EnumParam(L"832600BB-5453-4D3F-A435-3C4E49BDA57D", L"ToolPointContact", 0,
                   LocalEnumList{L"ToolPointContact", {{0, L"Auto"}}})
             .NoHint()})
        .KeyPrefix(kTwoAxisProfileKeyPrefix)
        .TakesOver(&StrategyBaseParametersAccessor::GetType);
}

GroupSpec TwoAxisAuxiliaryTransformationsSpec() {
    using namespace Milling;
    return GroupSpec(L"TwoAxisAuxiliaryTransformations", L"E491B29C-C907-4D44-BD0E-D8A9A6969DA4",
        {GroupParam(L"0E03268B-6B1C-4D89-B537-1C35B3524E7C", L"EntryAndExit", &EntryAndExitBaseParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"CDA05E1C-68C9-4468-A844-128BEDE8DA77", L"LeadInOut", &LeadInOutExParametersAccessor::GetType).NoHint(),
         GroupParam(L"E2F1D6B5-65FE-46D8-A5A3-F75C1C2B454A", L"LinksParameters",
                    &LinksParametersBaseParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"A38448B8-974E-47CC-9E44-6E05F723CFBD", L"TransitionTypes", &TransitionTypesParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"C682431D-C76D-4A54-8D3C-3B9419E6FFB9", L"ExtLeadInOut", &AuxiliaryLeadInOutParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"6DA89D4E-2811-40C2-8F94-340EAFFFC3C4", L"MovementLevel",
                    &AuxiliaryMovementLevelParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"16FABB48-0D10-4291-BE8F-D1F4B3752DAC", L"Transition", &AuxiliaryTransitionParametersAccessor::GetType)
             .NoHint()})
        .KeyPrefix(kTwoAxisProfileKeyPrefix);
}

GroupSpec TwoAxisProfileSpec() {
    return GroupSpec(L"TwoAxisProfile", L"83EDFD97-161F-4A88-B929-550DDD2C34D1",
        {GroupParam(L"27A9C38B-DA36-4CAE-9994-7CAF016386D1", L"Geometry", &TwoAxisProfileGeometryParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"F6C58E8E-8F53-4E1C-B205-2881D42149E8", L"Strategy", &TwoAxisProfileStrategyParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"E84A6768-49D0-4D3A-BE75-01FC0F15C3AF", L"MachiningRegimes",
                    &Milling::MillingMachiningFitsParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"6BE739AF-46B3-4B99-8B51-C4DCA37130BB", L"AuxiliaryTransformations",
                    &TwoAxisAuxiliaryTransformationsParametersAccessor::GetType)
             .NoHint()})
        .KeyPrefix(kTwoAxisProfileKeyPrefix);
}
}  // namespace

std::shared_ptr<EnumDescriptors> GetStrategyDescriptors() {
    static const std::shared_ptr<EnumDescriptors> values = [] {
        const CString domain(L"KavriCAM:MW.Wireframe");
        std::vector<EnumDescriptor> entries;
        for (const auto& [number, name] : {std::pair{0, L"Rough"}, std::pair{1, L"Profile"}})
            entries.emplace_back(CString(name), TranslateKey(domain + L".Strategy." + name), IntValue(number));
        return std::make_shared<EnumDescriptors>(CString(L"Strategy"), domain, std::move(entries));
    }();
    return values;
}

// Each version is its own constant plus the versions of the types it takes
// over or nests, so a change to any of them makes stored sets count as old.
uint32_t TwoAxisProfileGeometryParametersAccessor::GetVersion() {
    return 15 + GeometryBaseParametersAccessor::GetVersion() + CompoundModelRefParametersAccessor::GetVersion();
}

uint32_t TwoAxisProfileStrategyParametersAccessor::GetVersion() { return 19 + StrategyBaseParametersAccessor::GetVersion(); }

uint32_t TwoAxisAuxiliaryTransformationsParametersAccessor::GetVersion() {
    using namespace Milling;
    return 6 + EntryAndExitBaseParametersAccessor::GetVersion() + LeadInOutExParametersAccessor::GetVersion() +
           LinksParametersBaseParametersAccessor::GetVersion() + TransitionTypesParametersAccessor::GetVersion() +
           AuxiliaryLeadInOutParametersAccessor::GetVersion() + AuxiliaryMovementLevelParametersAccessor::GetVersion() +
           AuxiliaryTransitionParametersAccessor::GetVersion();
}

uint32_t TwoAxisProfileParametersAccessor::GetVersion() {
    return 10 + TwoAxisProfileGeometryParametersAccessor::GetVersion() + TwoAxisProfileStrategyParametersAccessor::GetVersion() +
           TwoAxisAuxiliaryTransformationsParametersAccessor::GetVersion() +
           Milling::MillingMachiningFitsParametersAccessor::GetVersion();
}

// The start points accept only points: the builder filters single model
// references, so the list's filter is attached here.
const ParametersTypeHolder& TwoAxisProfileGeometryParametersAccessor::Holder() {
    static const ParametersTypeHolder holder = [] {
        ParametersTypeHolder built = BuildParametersType(TwoAxisProfileGeometrySpec(), GetVersion());
        for (const auto& descriptor : built.descriptors) {
            if (descriptor->GetSystemName() != L"StartPoints") continue;
            auto filter = std::make_shared<ParameterModelRefDescriptor>();
            filter->SetModelTypes(kPointModelTypes);
            SetDescriptorModelRef(descriptor, std::move(filter));
        }
        return built;
    }();
    return holder;
}

std::shared_ptr<const ParametersType> TwoAxisProfileGeometryParametersAccessor::GetType() { return Holder().type; }

KAVRI_DEFINE_PARAMETER_GROUP(TwoAxisProfileStrategyParametersAccessor, TwoAxisProfileStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(TwoAxisAuxiliaryTransformationsParametersAccessor, TwoAxisAuxiliaryTransformationsSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TwoAxisProfileParametersAccessor, TwoAxisProfileSpec)

}  // namespace Kavri::Cam::MW::Wireframe
