#pragma once
// The layers of a layered strategy over the depth it cuts: the total depth
// (to 0.01 mm), and of the layer count and the depth step the one that
// follows from the other. The page shows and the calculation gets these
// numbers alike.

#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/shared/LayersStrategyParametersAccessor.h"

#include <optional>

namespace Kavri::Cam::MW {

// A depth range in millimetres, to 0.01 mm.
double RoundTotalDepthMm(double depthMm);
// The step of `layers` layers over the total depth; nothing when it would be
// below 1e-6 mm (or there is no layer).
std::optional<double> DepthStepOfLayers(double totalDepthMm, int layers);
// The layers a depth step needs over the total depth, rounded up and kept
// within [minLayers, maxLayers]; at least 1.
int LayersOfDepthStep(double totalDepthMm, double depthStepMm, double minLayers, double maxLayers);

// Fills the request's value when it is for the total depth, or for the member
// of the layer pair that follows the other: the total depth is the range from
// `bottom` to `top`. False for any other request.
bool ResolveLayerValue(ValueFromSourceContext& context, LayersStrategyParametersAccessor& layers, const DoubleValue& bottom,
                       const DoubleValue& top);

}  // namespace Kavri::Cam::MW
