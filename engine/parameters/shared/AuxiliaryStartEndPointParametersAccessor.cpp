#include "engine/parameters/shared/AuxiliaryStartEndPointParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
// Model elements a point may come from; 312 is what the movement-zone
// selection of the start-and-end page looks for.
const std::vector<int> kPointModelTypes{107, 23, 312};

constexpr int kSquare = 1;

GroupSpec AuxiliaryStartEndPointSpec() {
    return GroupSpec(L"AuxiliaryStartEndPoint", L"7C99F22F-3E38-465C-878B-5F7DCE842D20",
        {BoolParam(L"9B13F1C5-2D6D-4BD5-B1AD-91782B413344", L"StartUse", false),
         ModelRefParam(L"DCB56B8D-F208-4462-9E05-B816A26A6C50", L"StartElement", kPointModelTypes),
         BoolParam(L"F50479DE-ADC4-4325-AE2B-EC26533F99DF", L"StartMovementZoneUse", true),
         DoubleParam(L"06B994B0-E932-4049-B11F-13C6DE4F5219", L"StartX", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"38EB21C9-2C9D-4962-B6D3-E5F9256DADE5", L"StartY", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"5D1191C9-E30B-401B-A395-07742076617A", L"StartZ", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"4ED77AEF-FB37-431D-9243-387AAFE8191E", L"StartPointSize", 10.0).FromSource(),
         IntParam(L"7F8F3A4F-7DC8-42F9-B635-45DAB79D8C98", L"StartPointColor", 0x40FFFF).FromSource(),
         EnumParam(L"200EB679-0567-4488-AA80-3148A25965A4", L"StartPointSymbol", kSquare,
                   &Enums::GetPointSymbolDescriptors).FromSource(),
         BoolParam(L"3538E089-E5BA-40D5-B237-4ECEFDD3906E", L"EndUse", false),
         ModelRefParam(L"72F5951A-6D36-480D-A6F0-44A0FBF8280C", L"EndElement", kPointModelTypes),
         BoolParam(L"5071A84F-919C-46B7-885C-954ECC92E71D", L"EndMovementZoneUse", true),
         DoubleParam(L"7213FCEB-DCE9-45FD-ADD5-37D97C230A08", L"EndX", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"ED12F7E1-D1BD-4C11-B07C-322BBDAEBF15", L"EndY", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"F167C9E1-AB55-4C8F-ACAC-A488EA2E2B80", L"EndZ", 0.0, KVUnits::Millimeter).FromSource(),
         BoolParam(L"AAF81EB3-1CB1-4DF0-81A6-3755ABAF328E", L"AsStart", false),
         DoubleParam(L"C624A391-A808-40EB-984E-A700A96D9DA4", L"EndPointSize", 10.0).FromSource(),
         IntParam(L"BD76496E-75C5-47F1-88FC-6421483E6CCD", L"EndPointColor", 0x008000).FromSource(),
         EnumParam(L"F1877D6B-DCE6-4B2F-B8BD-B698753E53C6", L"EndPointSymbol", kSquare,
                   &Enums::GetPointSymbolDescriptors).FromSource()});
}
}  // namespace

uint32_t AuxiliaryStartEndPointParametersAccessor::GetVersion() { return 4; }

KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryStartEndPointParametersAccessor, AuxiliaryStartEndPointSpec)

}  // namespace Kavri::Cam::MW
