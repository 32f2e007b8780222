#include "engine/strategies/plunge/PlungeStrategyTraits.h"

namespace Kavri::Cam::MW::Milling {
template class MillingMachiningRegimesChecker<Plunge::PlungeStrategy>;
template class MillingAuxDefaultGetter<Plunge::PlungeStrategy>;
}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW {
template bool MachiningRegimesConverter::ConvertMillingRegimes<Plunge::PlungeStrategy>(ToolPathTaskContext& context,
                                                                                       mwGeoLib& geoLib);
}  // namespace Kavri::Cam::MW
