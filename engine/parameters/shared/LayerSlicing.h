#pragma once
// The layers of a layered strategy over the depth it cuts: the total depth
// (to 0.01 mm), and of the layer count and the depth step the one that
// follows from the other. The page shows and the calculation gets these
// numbers alike.

#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/shared/LayersStrategyParametersAccessor.h"

#include <functional>
#include <optional>
#include <utility>

namespace Kavri::Cam::MW {

// A depth range in millimetres, to 0.01 mm.
double RoundTotalDepthMm(double depthMm);
// The step of `layers` layers over the total depth; nothing when it would be
// below 1e-6 mm (or there is no layer).
std::optional<double> DepthStepOfLayers(double totalDepthMm, int layers);
// The layers a depth step needs over the total depth, rounded up and kept
// within [minLayers, maxLayers]; at least 1.
int LayersOfDepthStep(double totalDepthMm, double depthStepMm, double minLayers, double maxLayers);

// The depth range the layers span, bottom then top.
using LayerLimits = std::function<std::pair<DoubleValue, DoubleValue>()>;

// Fills the request's value when it is for the total depth, or for the member
// of the layer pair that follows the other: the total depth is the range
// `limits` gives, worked out only for such a request. False for any other.
bool ResolveLayerValue(ValueFromSourceContext& context, LayersStrategyParametersAccessor& layers,
                       const LayerLimits& limits);

// The same for a strategy whose default getter works the three out: the
// total depth always, the follower of the pair while the pair is in use.
template <class Getter>
bool TakeLayerValue(ValueFromSourceContext& context, LayersStrategyParametersAccessor& layers, Getter& defaults,
                    bool pairInUse = true) {
    BaseValue* value = context.GetValue();
    if (!value) return false;
    const bool byDepth = layers.CalculateByDepth.GetValue();
    const bool step = pairInUse && !byDepth && context.IsForParameter(layers.DepthStep);
    if (value->AsDouble() && (step || context.IsForParameter(layers.TotalDepth))) {
        value->AsDouble()->TakeValue(defaults.GetDefaultValue(step ? layers.DepthStep : layers.TotalDepth).AsDoubleValue());
        return true;
    }
    if (pairInUse && byDepth && value->AsInt() && context.IsForParameter(layers.LayersNumber)) {
        value->AsInt()->SetValue(defaults.GetDefaultValue(layers.LayersNumber).AsIntValue().GetValue());
        return true;
    }
    return false;
}

}  // namespace Kavri::Cam::MW
