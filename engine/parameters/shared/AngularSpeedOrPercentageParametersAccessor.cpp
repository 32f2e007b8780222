#include "engine/parameters/shared/AngularSpeedOrPercentageParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
GroupSpec AngularSpeedOrPercentageSpec() {
    return GroupSpec(L"AngularSpeedOrPercentage", L"503B877C-0C88-4563-AAC1-B63E3303989C",
        {DoubleParam(L"B6D75E9B-C959-499B-B63C-540D85F49E7C", L"Total", 0.0, KVUnits::RevolutionsPerMinute).FromSource().NoHint(),
         DoubleParam(L"D26328FE-B400-42C3-9C2F-5D4CED3FBD70", L"Percentage", 100.0).NoHint(),
         BoolParam(L"D4057B55-991D-45B2-BC8E-03E1143A3907", L"IsTotal", false).NoHint()});
}
}  // namespace

uint32_t AngularSpeedOrPercentageParametersAccessor::GetVersion() { return 1; }

KAVRI_DEFINE_PARAMETER_GROUP(AngularSpeedOrPercentageParametersAccessor, AngularSpeedOrPercentageSpec)

}  // namespace Kavri::Cam::MW
