#include "engine/parameters/turning/RoughGeometryParametersAccessor.h"

#include "engine/parameters/shared/GeometryQuality.h"

namespace Kavri::Cam::MW::Turning {
namespace {
constexpr int kCounterClockwise = 1;

std::unique_ptr<BaseValue> MillimetresFromSource() {
    auto value = std::make_unique<DoubleValue>(0.0, KVUnits::Millimeter.GetUnit());
    value->SetFromSource(true);
    return value;
}

GroupSpec RoughGeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    constexpr ParametersTypeGetter compound = &CompoundModelRefParametersAccessor::GetType;
    GroupSpec spec(L"RoughGeometry", L"0F1D1075-19F6-4605-B266-06D25F50C6D1",
        {EnumParam(L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", L"SourceGeometry", 0,
                   LocalEnumList{L"SourceGeometry", {{0, L"Part"}, {2, L"UserDefined"}}}),
         ModelRefListParam(L"8A974770-5E68-46C5-B1AB-E76A468F0AA2", L"Elements"),
         EnumParam(L"78D458BB-295E-467D-86B9-0BE28144AC17", L"PartAllowance", 0, &MW::Enums::GetAllowanceTypeDescriptors),
         DoubleParam(L"4D6A40A4-6CBF-4B2E-AC7A-8C3202ED394C", L"GlobalOffset", 0.0, mm),
         DoubleParam(L"2959FD2F-993A-40C4-B061-FC09E17D14A9", L"RadialOffset", 0.0, mm),
         DoubleParam(L"138F58C7-A306-40B3-9FD6-A296903C55F8", L"AxialOffset", 0.0, mm),
         BoolParam(L"E86E34EA-C708-4285-8A71-F33616A16058", L"UseHolderClearance", false),
         DoubleParam(L"88DDCF9F-38F7-48E6-B303-A5028C9B8BA3", L"HolderClearance", 0.0, mm),
         DoubleParam(L"6AFAE7E8-A744-4853-90C4-BB02085D61D8", L"SafeGap", 0.0, mm),
         GroupParam(L"DBC04FFF-53AD-4CE8-BB6A-45095E4BDDF6", L"FirstAxialLimitation", compound),
         GroupParam(L"0C3377EE-1C7A-4E16-8BC1-9682F9693F64", L"SecondAxialLimitation", compound),
         GroupParam(L"31A028F2-E955-4A84-86D1-916E6A3425AA", L"FirstRadialLimitation", compound),
         GroupParam(L"D0A0F604-864B-453D-A9B9-B6A944C28DF3", L"SecondRadialLimitation", compound),
         EnumParam(L"7BFA87CA-A8B1-467E-B015-AD36715060D0", L"CuttingSide", 0, &GetCuttingSideTypeDescriptors),
         DoubleParam(L"0A447BB3-C3A3-4906-B240-D8E799151E8F", L"LimitsOffset", 0.0, mm),
         StringParam(L"4DF404A1-6A59-4335-9B2E-D6D332CF33CE", L"ExcludedGeometries", L""),
         EnumParam(L"78DAD368-4A56-463D-87F7-43988A6A9853", L"GeometryQuality",
                   static_cast<int>(MW::GeometryQuality::Standard), &GetGeometryQualityDescriptors),
         BoolParam(L"9F3ECF83-E7C9-4FDB-B918-E65D17AE9C72", L"UseFixture", false)});
    spec.KeyPrefix(kTurningKeyPrefix);
    // The limits follow the model until the user sets them.
    for (const wchar_t* limitation :
         {L"FirstAxialLimitation", L"SecondAxialLimitation", L"FirstRadialLimitation", L"SecondRadialLimitation"})
        spec.Override({CString(limitation), CString(L"Numeric")}, &MillimetresFromSource);
    return spec;
}

GroupSpec RoughLeadInOutSpec() {
    constexpr ParametersTypeGetter lead = &LeadInOutBaseParametersAccessor::GetType;
    return GroupSpec(L"RoughLeadInOut", L"51FBD88F-0299-4435-A132-7BB7ACC2FA3C",
                     {GroupParam(L"317D2395-5E41-43BE-A98D-0F27557D114E", L"LeadIn", lead).NoHint(),
                      GroupParam(L"1BFD996A-FE51-41D8-A0A5-B1E11461F414", L"LeadOut", lead).NoHint()})
        .KeyPrefix(kTurningKeyPrefix);
}

GroupSpec RoughMachiningFitsSpec() {
    return GroupSpec(L"RoughMachiningFits", L"521A204C-9D29-4A58-8424-DB802E1796C4",
                     {DoubleParam(L"68748891-E48E-490F-9084-79A81F887B4E", L"TransferFeedRate", 100.0,
                                  KVUnits::MillimeterPerMinute).FromSource()})
        .KeyPrefix(kTurningKeyPrefix)
        .TakesOver(&TurningMachiningFitsParametersAccessor::GetType)
        // The copied spindle direction keeps the turning regime's default.
        .Override({CString(L"SpindleDirection")}, [] { return std::make_unique<IntValue>(kCounterClockwise, true); });
}
}  // namespace

uint32_t RoughGeometryParametersAccessor::GetVersion() { return 4 * CompoundModelRefParametersAccessor::GetVersion() + 11; }
uint32_t RoughLeadInOutParametersAccessor::GetVersion() { return 2 * LeadInOutBaseParametersAccessor::GetVersion() + 1; }
uint32_t RoughMachiningFitsParametersAccessor::GetVersion() { return TurningMachiningFitsParametersAccessor::GetVersion() + 5; }

KAVRI_DEFINE_PARAMETER_GROUP(RoughGeometryParametersAccessor, RoughGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(RoughLeadInOutParametersAccessor, RoughLeadInOutSpec)
KAVRI_DEFINE_PARAMETER_GROUP(RoughMachiningFitsParametersAccessor, RoughMachiningFitsSpec)

}  // namespace Kavri::Cam::MW::Turning
