#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"

namespace Kavri::Cam::MW::Milling {
template class MillingMachiningRegimesChecker<Wireframe::TwoAxisProfileStrategy>;
template class MillingAuxDefaultGetter<Wireframe::TwoAxisProfileStrategy>;
}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW {
template bool MachiningRegimesConverter::ConvertMillingRegimes<Wireframe::TwoAxisProfileStrategy>(
    ToolPathTaskContext& context, mwGeoLib& geoLib);
}  // namespace Kavri::Cam::MW
