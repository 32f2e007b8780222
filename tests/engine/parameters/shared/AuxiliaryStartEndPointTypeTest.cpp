#include "AuxiliaryValueLists.h"
#include "TypeTableCheck.h"

#include "engine/parameters/shared/AuxiliaryStartEndPointParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

TEST(AuxiliaryStartEndPointType, MatchesItsTable) {
    ExpectTypeMatches(AuxiliaryStartEndPointParametersAccessor::GetType(),
        {L"7C99F22F-3E38-465C-878B-5F7DCE842D20", 4, L"KavriCAM:MW.Parameters.AuxiliaryStartEndPoint.",
         L"KavriCAM:MW.Parameters.AuxiliaryStartEndPoint",
         {{.name = L"StartUse", .kind = kBool, .id = L"9B13F1C5-2D6D-4BD5-B1AD-91782B413344", .number = 0},
          {.name = L"StartElement", .kind = kModelRef, .id = L"DCB56B8D-F208-4462-9E05-B816A26A6C50",
           .modelTypes = {107, 23, 312}},
          {.name = L"StartMovementZoneUse", .kind = kBool, .id = L"F50479DE-ADC4-4325-AE2B-EC26533F99DF", .number = 1},
          {.name = L"StartX", .kind = kDouble, .id = L"06B994B0-E932-4049-B11F-13C6DE4F5219", .unit = L"mm", .fromSource = true},
          {.name = L"StartY", .kind = kDouble, .id = L"38EB21C9-2C9D-4962-B6D3-E5F9256DADE5", .unit = L"mm", .fromSource = true},
          {.name = L"StartZ", .kind = kDouble, .id = L"5D1191C9-E30B-401B-A395-07742076617A", .unit = L"mm", .fromSource = true},
          {.name = L"StartPointSize", .kind = kDouble, .id = L"4ED77AEF-FB37-431D-9243-387AAFE8191E", .number = 10.0,
           .fromSource = true},
          {.name = L"StartPointColor", .kind = kInt, .id = L"7F8F3A4F-7DC8-42F9-B635-45DAB79D8C98", .number = 4259839,
           .fromSource = true},
          {.name = L"StartPointSymbol", .kind = kEnum, .id = L"200EB679-0567-4488-AA80-3148A25965A4", .number = 1,
           .fromSource = true, .enumName = L"PointSymbol", .enumValues = kPointSymbols},
          {.name = L"EndUse", .kind = kBool, .id = L"3538E089-E5BA-40D5-B237-4ECEFDD3906E", .number = 0},
          {.name = L"EndElement", .kind = kModelRef, .id = L"72F5951A-6D36-480D-A6F0-44A0FBF8280C",
           .modelTypes = {107, 23, 312}},
          {.name = L"EndMovementZoneUse", .kind = kBool, .id = L"5071A84F-919C-46B7-885C-954ECC92E71D", .number = 1},
          {.name = L"EndX", .kind = kDouble, .id = L"7213FCEB-DCE9-45FD-ADD5-37D97C230A08", .unit = L"mm", .fromSource = true},
          {.name = L"EndY", .kind = kDouble, .id = L"ED12F7E1-D1BD-4C11-B07C-322BBDAEBF15", .unit = L"mm", .fromSource = true},
          {.name = L"EndZ", .kind = kDouble, .id = L"F167C9E1-AB55-4C8F-ACAC-A488EA2E2B80", .unit = L"mm", .fromSource = true},
          {.name = L"AsStart", .kind = kBool, .id = L"AAF81EB3-1CB1-4DF0-81A6-3755ABAF328E", .number = 0},
          {.name = L"EndPointSize", .kind = kDouble, .id = L"C624A391-A808-40EB-984E-A700A96D9DA4", .number = 10.0,
           .fromSource = true},
          {.name = L"EndPointColor", .kind = kInt, .id = L"BD76496E-75C5-47F1-88FC-6421483E6CCD", .number = 32768,
           .fromSource = true},
          {.name = L"EndPointSymbol", .kind = kEnum, .id = L"F1877D6B-DCE6-4B2F-B8BD-B698753E53C6", .number = 1,
           .fromSource = true, .enumName = L"PointSymbol", .enumValues = kPointSymbols}}});
    EXPECT_EQ(AuxiliaryStartEndPointParametersAccessor::GetVersion(), 4u);
}

TEST(AuxiliaryStartEndPointType, AccessorReadsAndWritesTheSet) {
    Parameters set(AuxiliaryStartEndPointParametersAccessor::GetType());
    AuxiliaryStartEndPointParametersAccessor points(&set);
    EXPECT_EQ(points.m_parameters, &set);
    EXPECT_FALSE(points.StartUse.GetValue());
    EXPECT_TRUE(points.StartMovementZoneUse.GetValue());
    EXPECT_EQ(points.StartPointColor.GetValue(), 0x40FFFF);
    EXPECT_EQ(points.EndPointColor.GetValue(), 0x008000);
    const DoubleValue startX = points.StartX.GetValue();
    EXPECT_TRUE(startX.IsFromSource());
    EXPECT_DOUBLE_EQ(startX.GetValueAs(KVUnits::Millimeter), 0.0);

    // A user point, given in millimetres and read back in metres as its users do.
    points.StartUse.SetValue(true);
    points.StartX.SetValueAs(15.0, KVUnits::Millimeter);
    points.StartY.SetValueAs(-20.0, KVUnits::Millimeter);
    points.StartZ.SetValueAs(50.0, KVUnits::Millimeter);
    points.AsStart.SetValue(true);
    points.EndPointSymbol.SetValue(6);  // Cube

    AuxiliaryStartEndPointParametersAccessor again(&set);
    EXPECT_TRUE(again.StartUse.GetValue());
    EXPECT_NEAR(again.StartX.GetValueAs(KVUnits::Meter), 0.015, 1e-12);
    EXPECT_NEAR(again.StartY.GetValueAs(KVUnits::Meter), -0.020, 1e-12);
    EXPECT_NEAR(again.StartZ.GetValueAs(KVUnits::Meter), 0.050, 1e-12);
    EXPECT_TRUE(again.AsStart.GetValue());
    EXPECT_EQ(again.EndPointSymbol.GetValue(), 6);
    EXPECT_FALSE(again.EndUse.GetValue());  // the end point is untouched
    EXPECT_EQ(again.StartPointSymbol.GetValue(), 1);
}

}  // namespace KAVRI_UNIT_ID
