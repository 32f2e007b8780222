#pragma once
// Where the face strategy finds its conversion into the calculation
// kernel's input and the completion of its computed stages (installed by
// FaceConverter's unit).

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam::MW::Turning {

using FaceConversion = ConversionHooks;

FaceConversion& FaceConversionInUse();

}  // namespace Kavri::Cam::MW::Turning
