#pragma once
// The stock a turning machining meets: the bar as the job's turning
// machinings before it (on the same stock and coordinate system) leave it,
// each of their paths computed as its own conversion hands it over.

#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW::Turning {

// Hands the kernel the stock the machinings before the context's one leave
// (RemainingStock2d); nothing when it is the job's first turning machining
// on its stock, or the machining has no stock.
void SetStockBefore(ToolPathTaskContext& context, mwGeoLib& geoLib);
// The same, and the bar's outline when it is the first: the stock as it
// stands when the machining begins, whichever machining it is.
void SetStockAsItStands(ToolPathTaskContext& context, mwGeoLib& geoLib);

}  // namespace Kavri::Cam::MW::Turning
