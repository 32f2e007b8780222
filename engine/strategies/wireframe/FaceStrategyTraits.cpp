#include "engine/strategies/wireframe/FaceStrategyTraits.h"

namespace Kavri::Cam::MW::Milling {
template class MillingMachiningRegimesChecker<Wireframe::FaceStrategy>;
template class MillingAuxDefaultGetter<Wireframe::FaceStrategy>;
}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW {
template bool MachiningRegimesConverter::ConvertMillingRegimes<Wireframe::FaceStrategy>(
    ToolPathTaskContext& context, mwGeoLib& geoLib);
}  // namespace Kavri::Cam::MW
