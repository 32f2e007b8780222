#include "engine/strategies/trianglebased/RoughStrategyTraits.h"

namespace Kavri::Cam::MW::Milling {
template class MillingMachiningRegimesChecker<TriangleBased::RoughStrategy>;
template class MillingAuxDefaultGetter<TriangleBased::RoughStrategy>;
}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW {
template bool MachiningRegimesConverter::ConvertMillingRegimes<TriangleBased::RoughStrategy>(ToolPathTaskContext& context,
                                                                                             mwGeoLib& geoLib);
}  // namespace Kavri::Cam::MW
