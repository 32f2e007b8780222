#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"

namespace Kavri::Cam::MW::Milling {
template class MillingMachiningRegimesChecker<Wireframe::ThreeAxisProfileStrategy>;
template class MillingAuxDefaultGetter<Wireframe::ThreeAxisProfileStrategy>;
}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW {
template bool MachiningRegimesConverter::ConvertMillingRegimes<Wireframe::ThreeAxisProfileStrategy>(
    ToolPathTaskContext& context, mwGeoLib& geoLib);
}  // namespace Kavri::Cam::MW
