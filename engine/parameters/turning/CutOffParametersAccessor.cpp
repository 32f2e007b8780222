#include "engine/parameters/turning/CutOffParametersAccessor.h"

#include "engine/parameters/turning/TurningEnums.h"

namespace Kavri::Cam::MW::Turning {
namespace {
constexpr int kRampOnExit = 1;

std::unique_ptr<BaseValue> ZeroFromSource(kvtypes::UnitAccessor unit) {
    auto value = std::make_unique<DoubleValue>(0.0, unit.GetUnit());
    value->SetFromSource(true);
    return value;
}

GroupSpec CutOffGeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    GroupSpec spec(L"CutOffGeometry", L"F45F080A-ED50-4B96-91B4-05F9AE5779B4",
        {EnumParam(L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", L"SourceGeometry", 0,
                   LocalEnumList{L"SourceGeometry", {{0, L"Part"}, {2, L"UserDefined"}}}),
         ModelRefParam(L"8A974770-5E68-46C5-B1AB-E76A468F0AA2", L"Element"),
         StringParam(L"BCCDAD89-3E4A-409F-8232-352C23164CBC", L"ExcludedGeometries", L""),
         GroupParam(L"D3659C9A-81F7-499F-A600-16CE3B4162E0", L"Axis", &CompoundModelRefParametersAccessor::GetType),
         GroupParam(L"0E158375-3CF5-4D13-8D81-014356BE4B8D", L"OuterDiameter",
                    &CompoundModelRefParametersAccessor::GetType),
         GroupParam(L"6BCD8E4C-8E65-4446-84E1-BE1FC10516EB", L"InsideDiameter",
                    &CompoundModelRefParametersAccessor::GetType),
         DoubleParam(L"3F722006-C80B-4D53-B19E-B7776768EBC4", L"AxialOffset", 0.0, mm),
         BoolParam(L"873E3B4D-FE2D-4F97-ADF0-FF8D31051E2A", L"UseStock", true),
         DoubleParam(L"93633182-D7A3-4CA6-98C0-D3D8E3CF7B3A", L"LimitsOffset", 0.0, mm),
         BoolParam(L"E86E34EA-C708-4285-8A71-F33616A16058", L"UseHolderClearance", true),
         DoubleParam(L"88DDCF9F-38F7-48E6-B303-A5028C9B8BA3", L"HolderClearance", 0.0, mm)});
    spec.KeyPrefix(kTurningKeyPrefix);
    return OverrideTurningGeometryDefaults(spec);
}

GroupSpec CutOffStrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"CutOffStrategy", L"42974D30-D6F9-4248-A508-F9C576B7A777",
        {BoolParam(L"B38672B6-7C48-441E-B752-407F58ACE73C", L"MultipleCuts", false),
         DoubleParam(L"F2284D36-3711-4BB8-B40D-D886DEEBDAD3", L"StepPlunge", 1.0, mm),
         DoubleParam(L"6500B9CF-807F-4ED3-BC8E-ADCEA7D4F018", L"Retract", 1.0, mm),
         DoubleParam(L"1A4C557B-C762-4BE8-8488-3247893366EC", L"CutTolerance", 0.1),
         GroupParam(L"642EDF35-9C1F-42D1-AE5D-5599B7B6E713", L"TurningParams",
                    &TurningStrategyBaseParametersAccessor::GetType).NoHint()})
        .KeyPrefix(kTurningKeyPrefix)
        .Override({CString(L"TurningParams"), CString(L"TiltAngle")}, [] { return ZeroFromSource(KVUnits::Degree); });
}

GroupSpec CutOffSpec() {
    // Only the entry-and-exit ramp is overridden: the turning transition group
    // has no line-to-line transition whose ramp could be set as well.
    return CutOffParametersAccessor::Spec(L"CutOff",
                                          {.group = L"EC75516C-F05A-41B0-96A8-B169877CD800",
                                           .geometry = L"AEE2A846-C933-4E8D-A4DA-FD2627B1DEFD",
                                           .strategy = L"4980141D-DA3A-47E4-8F66-CFB5B1C5E569",
                                           .machiningRegimes = L"021B0A86-B44C-444C-AC56-0086F533907A",
                                           .auxiliaryTransformations = L"F7748C0E-FCEE-4648-8CEC-0E72108BAEB7"},
                                          kTurningKeyPrefix)
        .Override({CString(L"AuxiliaryTransformations"), CString(L"EntryAndExit"), CString(L"UseRampOnExit")},
                  [] { return std::make_unique<IntValue>(kRampOnExit); });
}
}  // namespace

GroupSpec& OverrideTurningGeometryDefaults(GroupSpec& spec) {
    for (const wchar_t* group : {L"Axis", L"OuterDiameter", L"InsideDiameter"})
        spec.Override({CString(group), CString(L"Numeric")}, [] { return ZeroFromSource(KVUnits::Millimeter); });
    return spec;
}

uint32_t CutOffGeometryParametersAccessor::GetVersion() { return 12 + 3 * CompoundModelRefParametersAccessor::GetVersion(); }
uint32_t CutOffStrategyParametersAccessor::GetVersion() { return 7 + TurningStrategyBaseParametersAccessor::GetVersion(); }
uint32_t CutOffParametersAccessor::GetVersion() { return 6 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(CutOffGeometryParametersAccessor, CutOffGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(CutOffStrategyParametersAccessor, CutOffStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(CutOffParametersAccessor, CutOffSpec)

}  // namespace Kavri::Cam::MW::Turning
