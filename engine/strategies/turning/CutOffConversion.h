#pragma once
// Where the cut-off strategy finds its conversion into the calculation
// kernel's input and the completion of its computed stages. The converter
// installs both when its unit is loaded:
//
//   const bool installed = (CutOffConversionInUse() = {&CutOffConverter::ConvertOptions,
//                                                      &CutOffConverter::CompleteToolPath,
//                                                      &CutOffConverter::ConvertCut}, true);
//
// Without them the strategy hands out no task.

#include "engine/parameters/EnumDescriptorSets.h"
#include "kavri/host/Values.h"

#include <optional>

class mwGeoLib;

namespace Kavri::Cam {
class StrategyContext;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {
class ToolPathTaskContext;
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::Turning {

// Where the cut lies and how the blade stands, as the conversion worked them
// out (lengths in metres).
struct CutOffPlacement {
    double zAxis = 0, outerRadius = 0, cornerRadius = 0, trackingX = 0;
    bool mirrored = false;
    DoubleValue tilt;
    MW::Enums::RotationDirection spindle{};
};

struct CutOffConversion {
    // Fills the kernel object; false when nothing calculable was written.
    bool (*convertOptions)(ToolPathTaskContext& context, mwGeoLib& geoLib) = nullptr;
    void (*completeToolPath)(StrategyContext& context) = nullptr;
    // Fills the blade and the cut's radii only, writing nothing into the machining.
    std::optional<CutOffPlacement> (*convertCut)(ToolPathTaskContext& context, mwGeoLib& geoLib) = nullptr;
};

CutOffConversion& CutOffConversionInUse();

}  // namespace Kavri::Cam::MW::Turning
