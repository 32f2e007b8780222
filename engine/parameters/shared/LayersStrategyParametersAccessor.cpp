#include "engine/parameters/shared/LayersStrategyParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
GroupSpec LayersStrategySpec() {
    return GroupSpec(L"LayersStrategy", L"03428373-C61C-4012-943A-FC17ECE9028E",
        {DoubleParam(L"7543AA69-6115-4E40-AF13-052DDC01D561", L"TotalDepth", 0.0, KVUnits::Millimeter),
         IntParam(L"AF71B11B-2AE3-43CD-87A1-50F2A1282A73", L"LayersNumber", 1),
         DoubleParam(L"900BC46E-5929-4D1F-8F42-7E5DB196EA44", L"DepthStep", 5.0, KVUnits::Millimeter),
         BoolParam(L"5AE43575-967D-4D4C-85CC-37FD5085E0C0", L"CalculateByDepth", true).NoHint()});
}
}  // namespace

uint32_t LayersStrategyParametersAccessor::GetVersion() { return 2; }

KAVRI_DEFINE_PARAMETER_GROUP(LayersStrategyParametersAccessor, LayersStrategySpec)

}  // namespace Kavri::Cam::MW
