#pragma once
// What a strategy's conversion into the calculation kernel's input is written
// against, declared once for every converter, and the pair of functions a
// strategy that finds its conversion at run time calls. Such a converter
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

struct ConversionHooks {
    // Fills the kernel object; false when nothing calculable was written.
    bool (*convertOptions)(ToolPathTaskContext& context, mwGeoLib& geoLib) = nullptr;
    void (*completeToolPath)(StrategyContext& context) = nullptr;
};

}  // namespace Kavri::Cam::MW
