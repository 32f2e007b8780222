#include "engine/parameters/shared/SpeedOrPercentageParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
GroupSpec SpeedOrPercentageSpec() {
    return GroupSpec(L"SpeedOrPercentage", L"25127B6B-E420-414D-80C6-12CDF6AD0ADE",
        {DoubleParam(L"69DF0770-66E7-46A1-82AB-89C0D995A0DF", L"Total", 0.0, KVUnits::MillimeterPerMinute).FromSource().NoHint(),
         DoubleParam(L"1D63D8F5-26E0-4F8D-BDCB-3025DB2C1A69", L"Percentage", 100.0).NoHint(),
         BoolParam(L"DBEBAE6A-9599-48CF-B45D-78516A3CFA2D", L"IsTotal", false).NoHint()});
}
}  // namespace

uint32_t SpeedOrPercentageParametersAccessor::GetVersion() { return 1; }

KAVRI_DEFINE_PARAMETER_GROUP(SpeedOrPercentageParametersAccessor, SpeedOrPercentageSpec)

}  // namespace Kavri::Cam::MW
