#pragma once
// Where the cut-off strategy finds its conversion into the calculation
// kernel's input and the completion of its computed stages. The converter
// installs both when its unit is loaded:
//
//   const bool installed = (CutOffConversionInUse() = {&CutOffConverter::ConvertOptions,
//                                                      &CutOffConverter::CompleteToolPath}, true);
//
// Without them the strategy hands out no task.

class mwGeoLib;

namespace Kavri::Cam {
class StrategyContext;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {
class ToolPathTaskContext;
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::Turning {

struct CutOffConversion {
    // Fills the kernel object; false when nothing calculable was written.
    bool (*convertOptions)(ToolPathTaskContext& context, mwGeoLib& geoLib) = nullptr;
    void (*completeToolPath)(StrategyContext& context) = nullptr;
};

CutOffConversion& CutOffConversionInUse();

}  // namespace Kavri::Cam::MW::Turning
