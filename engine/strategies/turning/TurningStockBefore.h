#pragma once
// The stock a turning machining meets: the bar as the job's turning
// machinings before it (on the same stock and coordinate system) leave it,
// each of their paths computed as its own conversion hands it over.

#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/Values.h"
#include "kavri/kernel/mwGeoLib.h"

#include <memory>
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

// A turning machining as its conversion hands it to the calculation, or the
// conversion's refusal (its reason where it gives one).
struct CheckedConversion {
    bool converted = false;
    CString reason;
    mwGeoLib geo;
};
// The machining's conversion on a context of its own, as its checks and the
// stock after it ask for it: worked out once while the machining and those
// before it stand as they are. Throws what the conversion throws.
std::shared_ptr<const CheckedConversion> ConvertForChecks(Machining& machining);

}  // namespace Kavri::Cam::MW::Turning
