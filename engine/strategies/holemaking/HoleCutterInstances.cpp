// The hole templates instantiated for centering, countersink and counterbore.

#include "engine/strategies/holemaking/HoleCutterStrategies.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleMakingAuxDefaultGetter.h"

namespace Kavri::Cam::MW::HoleMaking {

template class HoleMachiningRegimesChecker<HoleCenteringStrategy>;
template class HoleMachiningRegimesChecker<HoleCountersinkStrategy>;
template class HoleMachiningRegimesChecker<HoleCounterboreStrategy>;
template class HoleMakingAuxDefaultGetter<HoleCenteringStrategy>;
template class HoleMakingAuxDefaultGetter<HoleCountersinkStrategy>;
template class HoleMakingAuxDefaultGetter<HoleCounterboreStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
