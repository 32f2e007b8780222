// The hole templates instantiated for thread milling.

#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleMakingAuxDefaultGetter.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"

namespace Kavri::Cam::MW::HoleMaking {

template class HoleMachiningRegimesChecker<HoleThreadMillingStrategy>;
template class HoleMakingAuxDefaultGetter<HoleThreadMillingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
