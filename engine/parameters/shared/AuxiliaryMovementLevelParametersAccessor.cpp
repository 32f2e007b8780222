#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
constexpr int kPlane = 0;
constexpr int kDirect = 0;
constexpr int kSquare = 1;

GroupSpec AuxiliaryMovementLevelSpec() {
    return GroupSpec(L"AuxiliaryMovementLevel", L"F745D1BF-A168-4168-8C1F-66BE3FA9F0F1",
        {ModelRefParam(L"8D3644D7-5EC5-4E2E-AB65-401F5ACE855F", L"Element", {107, 23, 24, 25, 166, 27, 313}),
         BoolParam(L"4A1D7DC7-6903-46F2-997B-01F86E48CBA3", L"SafetyZoneUse", true),
         GroupParam(L"9E5F1FF4-17EB-4C5D-9B59-6CD1BCC861FE", L"Orientation", &AuxiliaryOrientationParametersAccessor::GetType),
         EnumParam(L"04AB1E08-D2DE-4CC5-BA99-8B92AED8BA6F", L"SafetyZoneMode", kPlane,
                   &Enums::GetAuxiliarySafetyZoneModeDescriptors).FromSource(),
         DoubleParam(L"B2A267DC-9CF2-48DD-B8ED-68F8353BD22F", L"X", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"8D8157D7-7B7C-44EA-8320-0FA1C4EDA42F", L"Y", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"33F93121-CDA0-4D7A-B11B-4494121DE61B", L"Z", 0.0, KVUnits::Millimeter).FromSource(),
         BoolParam(L"D72AA348-FA7F-4684-88CA-66771A8C7A0A", L"InheritedZ", true),
         DoubleParam(L"C9646B77-8027-4339-9300-37BFE84BF33D", L"RapidMovementGap", 20.0, KVUnits::Millimeter),
         DoubleParam(L"FE63207F-6F53-4B5E-8A73-434F96CF0490", L"SafetyMovementGap", 150.0, KVUnits::Millimeter),
         EnumParam(L"DCA11B65-27C1-4BC7-B39F-0F7D0AC8AD6D", L"SafetyMovementType", kDirect,
                   &Enums::GetAuxiliarySafetyMovementTypeDescriptors),
         DoubleParam(L"64946583-6F05-44A7-8355-DCEF73ECE7AA", L"SafetyZoneSize", 10.0).FromSource(),
         IntParam(L"00D2F046-8B6B-4A75-8AC2-0613CAFBFAEE", L"SafetyZoneColor", 0x40FFFF).FromSource(),
         EnumParam(L"EE317E5E-3595-4814-A7A4-4BC37B846186", L"SafetyZoneSymbol", kSquare,
                   &Enums::GetPointSymbolDescriptors).FromSource(),
         DoubleParam(L"D987212E-65F4-4831-AD05-EFA3A818912F", L"SafetyZoneTransparent", 0.9).FromSource(),
         DoubleParam(L"5E7D6CA0-7205-49E3-9E40-667919B3A2B9", L"SafetyZoneLength", 50.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"C98ECC6F-56A0-4DE9-A222-E780F6A45E31", L"SafetyZoneWidth", 50.0, KVUnits::Millimeter).FromSource()});
}
}  // namespace

uint32_t AuxiliaryMovementLevelParametersAccessor::GetVersion() {
    return AuxiliaryOrientationParametersAccessor::GetVersion() + 8;
}

KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryMovementLevelParametersAccessor, AuxiliaryMovementLevelSpec)

}  // namespace Kavri::Cam::MW
