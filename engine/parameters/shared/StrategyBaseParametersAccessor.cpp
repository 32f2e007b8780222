#include "engine/parameters/shared/StrategyBaseParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
GroupSpec StrategyBaseSpec() {
    return GroupSpec(L"StrategyBase", L"0F151937-12B1-4859-B18D-BAB3339C791C",
        {GroupParam(L"E4BEB95F-7B6E-4E9B-A573-A642B0016BDE", L"CutterRadiusCompensation",
                    &CutterRadiusCompensationParametersAccessor::GetType),
         GroupParam(L"26C73553-97F3-46EA-9E1F-888C437A7EEA", L"ToleranceParams", &ToleranceParamsParametersAccessor::GetType)
             .NoHint()})
        .TakesOver(&LayersStrategyParametersAccessor::GetType);
}
}  // namespace

// A constant: neither the nested groups nor the taken-over layers add theirs.
uint32_t StrategyBaseParametersAccessor::GetVersion() { return 11; }

KAVRI_DEFINE_PARAMETER_GROUP(StrategyBaseParametersAccessor, StrategyBaseSpec)

}  // namespace Kavri::Cam::MW
