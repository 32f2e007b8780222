#include "engine/strategies/turning/CutOffDefaultGetter.h"

#include "engine/strategies/turning/CutOffFaceValidation.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/turning/CutOffFaceDefaultQuery.h"
#include "engine/strategies/turning/CutOffStrategy.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningRegimeDefaults.h"
#include "kavri/host/UsedValue.h"

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<CutOffStrategy>;

VariantValue CutOffDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    CutOffFaceDefaultQuery query(GetMachining(), parameter, GetCutOffParameters(GetMachining()));
    auto& geometry = query.geometry;
    auto& fits = query.fits;

    if (query.Is(geometry.AxialOffset)) return query.AxialAllowance();
    if (query.Is(geometry.LimitsOffset)) return geometry.LimitsOffset.GetValue();
    // The outer diameter as the machining uses it: the model's while taken
    // from it, the stock's while the stock gives it.
    if (query.Is(fits.ProcessingDiameter)) {
        if (OuterDiameterFromStock(GetMachining(), geometry.UseStock.GetValue())) return GetDefaultValue(geometry.OuterDiameter);
        return UsedDoubleValue(&GetMachining(), geometry.OuterDiameter->Numeric);
    }
    if (query.Is(fits.RapidFeed)) return RapidFeedDefault(fits);

    return query.LimitsOrAuxiliary<CutOffStrategy>(&CutOffStrategyAux::GetTargetElements, [](const TurningTargets& t) {
        return t.Empty() ? 0.0 : t.box.coord[2];
    });
}

}  // namespace Kavri::Cam::MW::Turning
