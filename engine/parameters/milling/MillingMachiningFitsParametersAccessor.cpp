#include "engine/parameters/milling/MillingMachiningFitsParametersAccessor.h"

namespace Kavri::Cam::MW::Milling {
namespace {
constexpr const wchar_t* kMillingKeyPrefix = L"KavriCAM:MW.Milling.";

std::function<std::unique_ptr<BaseValue>()> Feed(double mmPerMinute, bool fromSource) {
    return [=] {
        auto value = std::make_unique<DoubleValue>(mmPerMinute, KVUnits::MillimeterPerMinute.GetUnit());
        value->SetFromSource(fromSource);
        return value;
    };
}

GroupSpec RetractFeedRateWrapperSpec() {
    return GroupSpec(L"RetractFeedRateWrapper", L"32CD3F3B-916E-4CDC-8E32-717D08813061",
        {BoolParam(L"C4027957-27E7-4382-AEEC-CB2F434983AA", L"IsRapidRetractFeedRate", false),
         // Shares its identifier with the regime's "LeadOutFeedRate".
         BoolParam(L"D309165A-9DC3-4CA4-BCD3-B88CD95C518A", L"UseLeadOutFeedRate", false),
         GroupParam(L"FBAFB370-2F6A-4DB2-91D5-753E236A50F5", L"RetractFeedRate", &SpeedOrPercentageParametersAccessor::GetType)})
        .KeyPrefix(kMillingKeyPrefix)
        .Override({CString(L"RetractFeedRate"), CString(L"Total")}, Feed(500.0, true));
}

GroupSpec MillingMachiningFitsSpec() {
    constexpr ParametersTypeGetter speed = &SpeedOrPercentageParametersAccessor::GetType;
    const auto feed = KVUnits::MillimeterPerMinute;
    return GroupSpec(L"MillingMachiningFits", L"EF04322C-EED8-49FC-9FDC-2153E7C13966",
        {DoubleParam(L"9C653B38-2E98-4862-B550-CD80ECB4F1EC", L"Diameter", 10.0, KVUnits::Millimeter).FromSource(),
         IntParam(L"8773A208-E9A8-4FB0-A8F7-EE64CB393C95", L"TeethNum", 2).FromSource(),
         DoubleParam(L"A29493B4-8C5B-4DAB-97D0-7FB8F1CAF01E", L"TeethFeedRate", 0.05),
         DoubleParam(L"5D86377C-5E80-4A43-AF85-B073172AC040", L"ClimbFeedRate", 500.0, feed),
         DoubleParam(L"6C02E599-1C4B-4639-B234-CBD685FB272C", L"ConventionalFeedRate", 500.0, feed),
         BoolParam(L"4CE28548-96EE-42DD-B3A4-1A9B4AD83133", L"IsAdaptiveLinkFeedRate", false),
         DoubleParam(L"5D595BD9-BCFF-4052-8F44-32DB834F627D", L"MinAdaptiveFeedRate", 10.0),
         DoubleParam(L"2CF22534-3518-4907-8A73-FE1E0ADE8B80", L"MaxAdaptiveFeedRate", 100.0),
         GroupParam(L"B7A93CDB-9158-46F0-BC91-56387D6092F1", L"AdaptiveLinkFeedRate", speed),
         BoolParam(L"9EFE8A11-7B6C-4778-8D6F-010ADFDE667A", L"UseMinAngularFeedRate", false),
         DoubleParam(L"FFB5E708-51A9-48C7-91ED-68F9BB729BAD", L"MinAngularFeedRate", 10.0),
         DoubleParam(L"065B525A-7F5B-4FA6-A13C-C55985B2C62C", L"ZPosFeedRate", 100.0),
         DoubleParam(L"5A1C7135-956E-4A53-A28D-0B7A9FCBD90A", L"ZNegFeedRate", 100.0),
         BoolParam(L"FAC3E812-9EFA-4A52-B229-BAB4EBAFDC18", L"IsRapidApproachFeedRate", false),
         GroupParam(L"B1A7D4A9-B9B5-4029-ABFF-6784212789D9", L"ApproachFeedRate", speed),
         GroupParam(L"AE0D9580-2839-4154-8A82-28E23434E410", L"CompoundRetractFeedRate",
                    &RetractFeedRateWrapperParametersAccessor::GetType),
         GroupParam(L"ADD78DB8-F4DF-413D-A7C1-B6013CD8E5E3", L"PlungeSpindleSpeed",
                    &AngularSpeedOrPercentageParametersAccessor::GetType),
         GroupParam(L"BCA66620-6026-4220-9095-46F9500F4688", L"PlungeFeedRate", speed),
         GroupParam(L"3D9A70AA-40DA-4AF0-B4CC-220864A34653", L"PlungeAndLeadOutFeedRate", speed),
         BoolParam(L"87A51515-1260-4BFF-9BC0-0014FA503B11", L"IsRapidLeadOutFeedRate", false),
         GroupParam(L"D309165A-9DC3-4CA4-BCD3-B88CD95C518A", L"LeadOutFeedRate", speed)})
        .KeyPrefix(kMillingKeyPrefix)
        .TakesOver(&MachiningFitsBaseParametersAccessor::GetType)
        .Override({CString(L"FeedRate")}, Feed(500.0, false))
        .Override({CString(L"AdaptiveLinkFeedRate"), CString(L"Percentage")},
                  [] { return std::make_unique<DoubleValue>(500.0); })
        .Override({CString(L"AdaptiveLinkFeedRate"), CString(L"Total")}, Feed(2500.0, true))
        .Override({CString(L"ApproachFeedRate"), CString(L"Total")}, Feed(500.0, true))
        .Override({CString(L"PlungeFeedRate"), CString(L"Total")}, Feed(500.0, true))
        .Override({CString(L"PlungeAndLeadOutFeedRate"), CString(L"Total")}, Feed(500.0, true))
        .Override({CString(L"LeadOutFeedRate"), CString(L"Total")}, Feed(500.0, true));
}
}  // namespace

uint32_t RetractFeedRateWrapperParametersAccessor::GetVersion() { return 1 + SpeedOrPercentageParametersAccessor::GetVersion(); }

uint32_t MillingMachiningFitsParametersAccessor::GetVersion() {
    return 7 + MachiningFitsBaseParametersAccessor::GetVersion() + 5 * SpeedOrPercentageParametersAccessor::GetVersion() +
           AngularSpeedOrPercentageParametersAccessor::GetVersion() + RetractFeedRateWrapperParametersAccessor::GetVersion();
}

KAVRI_DEFINE_PARAMETER_GROUP(RetractFeedRateWrapperParametersAccessor, RetractFeedRateWrapperSpec)
KAVRI_DEFINE_PARAMETER_GROUP(MillingMachiningFitsParametersAccessor, MillingMachiningFitsSpec)

}  // namespace Kavri::Cam::MW::Milling
