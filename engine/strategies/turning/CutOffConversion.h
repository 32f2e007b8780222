#pragma once
// Where the cut-off strategy finds its conversion into the calculation
// kernel's input, the completion of its computed stages, and the conversion
// of the blade and the cut alone that its check before a calculation measures
// (all installed by CutOffConverter's unit).

#include "engine/parameters/EnumDescriptorSets.h"
#include "engine/strategies/ConversionHooks.h"
#include "kavri/host/Values.h"

#include <optional>

namespace Kavri::Cam::MW::Turning {

// Where the cut lies and how the blade stands, as the conversion worked them
// out (lengths in metres).
struct CutOffPlacement {
    double zAxis = 0, outerRadius = 0, cornerRadius = 0, trackingX = 0;
    bool mirrored = false;
    DoubleValue tilt;
    MW::Enums::RotationDirection spindle{};
};

struct CutOffConversion : ConversionHooks {
    // Fills the blade and the cut's radii only, writing nothing into the machining.
    std::optional<CutOffPlacement> (*convertCut)(ToolPathTaskContext& context, mwGeoLib& geoLib) = nullptr;
};

CutOffConversion& CutOffConversionInUse();

}  // namespace Kavri::Cam::MW::Turning
