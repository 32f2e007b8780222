#pragma once
// Where the cut-off strategy finds its conversion into the calculation
// kernel's input and the completion of its computed stages (installed by
// CutOffConverter's unit).

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam::MW::Turning {

using CutOffConversion = ConversionHooks;

CutOffConversion& CutOffConversionInUse();

}  // namespace Kavri::Cam::MW::Turning
