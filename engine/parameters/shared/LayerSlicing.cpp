#include "engine/parameters/shared/LayerSlicing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kavri::Cam::MW {

double RoundTotalDepthMm(double depthMm) { return std::round(depthMm * 100.0) / 100.0; }

std::optional<double> DepthStepOfLayers(double totalDepthMm, int layers) {
    if (layers <= 0) return std::nullopt;
    const double step = totalDepthMm / layers;
    if (!(step >= 1e-6)) return std::nullopt;
    return step;
}

int LayersOfDepthStep(double totalDepthMm, double depthStepMm, double minLayers, double maxLayers) {
    // A step of no depth needs as many layers as the input allows.
    double ratio = depthStepMm > 0.0 ? totalDepthMm / depthStepMm : maxLayers;
    if (std::isnan(ratio)) ratio = minLayers;
    ratio = std::clamp(std::ceil(std::clamp(ratio, minLayers, maxLayers)), -2147483648.0, 2147483647.0);
    const int layers = static_cast<int>(ratio);
    return layers > 0 ? layers : 1;
}

bool ResolveLayerValue(ValueFromSourceContext& context, LayersStrategyParametersAccessor& layers,
                       const LayerLimits& limits) {
    BaseValue* value = context.GetValue();
    if (!value) return false;
    const bool byDepth = layers.CalculateByDepth.GetValue();
    const bool total = context.IsForParameter(layers.TotalDepth) && value->AsDouble();
    const bool count = byDepth && context.IsForParameter(layers.LayersNumber) && value->AsInt();
    const bool step = !byDepth && context.IsForParameter(layers.DepthStep) && value->AsDouble();
    // The limits take the model and stock: only a layer request pays for them.
    if (!total && !count && !step) return false;
    const auto [bottom, top] = limits();
    const double totalMm = RoundTotalDepthMm(top.GetValueAs(KVUnits::Millimeter) - bottom.GetValueAs(KVUnits::Millimeter));
    if (total) {
        value->AsDouble()->SetValueAs(totalMm, KVUnits::Millimeter.GetUnit());
        return true;
    }
    if (count) {
        value->AsInt()->SetValue(LayersOfDepthStep(totalMm, layers.DepthStep.GetValueAs(KVUnits::Millimeter), 1.0,
                                                   static_cast<double>(std::numeric_limits<int>::max())));
        return true;
    }
    const std::optional<double> depthStep = DepthStepOfLayers(totalMm, layers.LayersNumber.GetValue());
    if (!depthStep) return false;
    value->AsDouble()->SetValueAs(*depthStep, KVUnits::Millimeter.GetUnit());
    return true;
}

}  // namespace Kavri::Cam::MW
