#include "engine/strategies/trianglebased/ConstantCuspStrategyTraits.h"

namespace Kavri::Cam::MW::Milling {
template class MillingMachiningRegimesChecker<TriangleBased::ConstantCuspStrategy>;
template class MillingAuxDefaultGetter<TriangleBased::ConstantCuspStrategy>;
}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW {
template bool MachiningRegimesConverter::ConvertMillingRegimes<TriangleBased::ConstantCuspStrategy>(
    ToolPathTaskContext& context, mwGeoLib& geoLib);
}  // namespace Kavri::Cam::MW
