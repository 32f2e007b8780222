#pragma once
// The template instances the engine library builds once for each milling
// strategy: the regime checker, the auxiliary default getter and the regime
// conversion. A strategy's traits header declares them with `extern`, its
// traits source builds them with the first argument left empty; used at
// global scope, with the strategy named from Kavri::Cam::MW.

#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/framework/MillingMachiningRegimesChecker.h"
#include "engine/strategies/milling/MillingAuxDefaultGetter.h"

#define KAVRI_MILLING_STRATEGY_INSTANCES(EXTERN, STRATEGY)                              \
    namespace Kavri::Cam::MW::Milling {                                                 \
    EXTERN template class MillingMachiningRegimesChecker<STRATEGY>;                     \
    EXTERN template class MillingAuxDefaultGetter<STRATEGY>;                            \
    }                                                                                   \
    namespace Kavri::Cam::MW {                                                          \
    EXTERN template bool MachiningRegimesConverter::ConvertMillingRegimes<STRATEGY>(    \
        ToolPathTaskContext&, mwGeoLib&);                                               \
    }
