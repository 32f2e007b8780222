#include "engine/parameters/shared/HoleMakingMachiningFitsParametersAccessor.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr double kHoleCuttingSpeed = 20.0;  // m/min

GroupSpec HoleMakingMachiningFitsSpec() {
    return GroupSpec(L"HoleMakingMachiningFits", L"42F590AB-A2D9-4BA9-8515-676722BC89FA",
        {DoubleParam(L"3ADA47EC-CAB6-4645-BCC9-CABF0D9E8266", L"Diameter", 10.0, KVUnits::Millimeter).FromSource(),
         IntParam(L"61F8624B-366E-4ACF-AA0A-A653CDD5519E", L"TeethNum", 2).FromSource(),
         DoubleParam(L"E369877F-45C3-4ED1-B07D-F656DF7CFCF0", L"TurnFeed", 0.1),
         DoubleParam(L"6168FD4B-1530-41B7-876F-6F5D42FE7EAE", L"TeethFeedRate", 0.05),
         GroupParam(L"7408BB51-8E7D-4418-B145-86C6E42020E1", L"PlungeSpindleSpeed",
                    &AngularSpeedOrPercentageParametersAccessor::GetType),
         GroupParam(L"5D7AD897-E30B-41BA-9394-E96EE3191289", L"PlungeFeedRate", &SpeedOrPercentageParametersAccessor::GetType),
         GroupParam(L"E4FECEA8-2CC7-4313-9C73-A0E2A6D81C15", L"ProcessFeedRate", &SpeedOrPercentageParametersAccessor::GetType),
         GroupParam(L"E5A05278-EFE1-4FC8-AAC1-21AFBAB3B386", L"BottomDepartureFeedRate",
                    &SpeedOrPercentageParametersAccessor::GetType),
         BoolParam(L"C7A17641-D0CE-4703-856B-E501999735D1", L"IsRapidApproachFeedRate", true),
         DoubleParam(L"D23D1E84-5E0B-4D7B-8E39-AACC5A3E588E", L"ApproachFeedRate", 500.0, KVUnits::MillimeterPerMinute)
             .FromSource(),
         BoolParam(L"D4152F05-3B0F-4F69-ACAB-E586C4675923", L"IsRapidRetractFeedRate", true),
         DoubleParam(L"0F6E3E1B-7026-40DD-92B8-B55FBFC9BDC1", L"RetractFeedRate", 500.0, KVUnits::MillimeterPerMinute)
             .FromSource()})
        .KeyPrefix(L"KavriCAM:MW.HoleMaking.")
        .TakesOver(&MachiningFitsBaseParametersAccessor::GetType)
        .Override({CString(L"CuttingSpeed")},
                  [] { return std::make_unique<DoubleValue>(kHoleCuttingSpeed, KVUnits::MeterPerMinute.GetUnit()); });
}
}  // namespace

uint32_t HoleMakingMachiningFitsParametersAccessor::GetVersion() {
    return 8 + MachiningFitsBaseParametersAccessor::GetVersion() + AngularSpeedOrPercentageParametersAccessor::GetVersion() +
           3 * SpeedOrPercentageParametersAccessor::GetVersion();
}

KAVRI_DEFINE_PARAMETER_GROUP(HoleMakingMachiningFitsParametersAccessor, HoleMakingMachiningFitsSpec)

}  // namespace Kavri::Cam::MW::HoleMaking
