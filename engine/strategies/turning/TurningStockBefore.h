#pragma once
// The stock a turning machining meets: the bar as the job's turning
// machinings before it (on the same stock and coordinate system) leave it,
// each of their paths computed as its own conversion hands it over.

#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/Values.h"
#include "kavri/kernel/mwGeoLib.h"

#include <optional>

namespace Kavri::Cam::MW::Turning {

// Hands the kernel the stock the machinings before the context's one leave
// (RemainingStock2d); nothing when it is the job's first turning machining
// on its stock, or the machining has no stock.
void SetStockBefore(ToolPathTaskContext& context, mwGeoLib& geoLib);
// The same, and the bar's outline when it is the first: the stock as it
// stands when the machining begins, whichever machining it is. The bar is
// turned at the machining's own geometry tolerance where it has one (as its
// stock containment is), else at a fixed one.
void SetStockAsItStands(ToolPathTaskContext& context, mwGeoLib& geoLib,
                        const std::optional<DoubleValue>& tolerance = std::nullopt);

}  // namespace Kavri::Cam::MW::Turning
