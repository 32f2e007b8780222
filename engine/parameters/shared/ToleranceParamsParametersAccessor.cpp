#include "engine/parameters/shared/ToleranceParamsParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
GroupSpec ToleranceParamsSpec() {
    return GroupSpec(L"ToleranceParams", L"12558097-5C8E-4FCD-AE01-7954C5D35E80",
        {BoolParam(L"F8B54121-662D-4E14-B78E-ABBB0B5BF30A", L"ArcInterpolation", true),
         DoubleParam(L"55762828-EBD2-4B64-AF10-DB3410E12128", L"ArcFitTolerance", 0.5),
         DoubleParam(L"3EBD998C-DD84-4BD9-A6A3-88FB915701D8", L"CutTolerance", 0.1)});
}
}  // namespace

uint32_t ToleranceParamsParametersAccessor::GetVersion() { return 1; }

KAVRI_DEFINE_PARAMETER_GROUP(ToleranceParamsParametersAccessor, ToleranceParamsSpec)

}  // namespace Kavri::Cam::MW
