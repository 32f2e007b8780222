#include "ui/holemaking/threadtapping/TapEntry.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::HoleMaking {

TapEntry GetTapEntry(Tool* tool) {
    const auto tap = ToolAccessorOf<Tools2::TapAxialToolParametersAccessor>(tool);
    if (!tap) return {DoubleValue(0.0, KVUnits::Meter), DoubleValue(0.0, KVUnits::Meter)};
    return {DoubleValue(tap->EntryLength.GetValueAs(KVUnits::Meter), KVUnits::Meter),
            DoubleValue(tap->ChamferLength.GetValueAs(KVUnits::Meter), KVUnits::Meter)};
}

}  // namespace Kavri::Cam::MW::HoleMaking
