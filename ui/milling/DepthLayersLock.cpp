#include "ui/milling/DepthLayersLock.h"

#include "kavri/host/Units.h"
#include "ui/framework/FormConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kavri::Cam::MW::UI::Milling {

void DepthLayersLock::Attach(kvpf::NumericInputControl* layers, kvpf::NumericInputControl* depthStep, bool byDepth,
                             bool lockable) {
    layers_ = layers;
    depthStep_ = depthStep;
    for (kvpf::NumericInputControl* input : {layers_, depthStep_}) {
        input->SetLockAppearance(kLockAppearance);
        input->SetLockBehavior(kLockEnables);
    }
    SetLockable(lockable);
    ShowDriver(byDepth);
}

void DepthLayersLock::SetLockable(bool lockable) {
    layers_->SetLockable(lockable);
    depthStep_->SetLockable(lockable);
}

void DepthLayersLock::ShowDriver(bool byDepth) {
    const kvpf::SuppressUserEventsScope layers(layers_);
    const kvpf::SuppressUserEventsScope step(depthStep_);
    layers_->SetLocked(!byDepth);
    depthStep_->SetLocked(byDepth);
}

bool WriteDepthStepOfLayers(const DoubleParameterAccessor& totalDepth, const IntParameterAccessor& layers,
                            const DoubleParameterAccessor& depthStep) {
    const auto step = DepthStepOfLayers(totalDepth.GetValueAs(KVUnits::Millimeter), layers.GetValue());
    if (!step) return false;
    DoubleValue value(*step, KVUnits::Millimeter);
    const DoubleValue current = depthStep.GetValue();
    if (current.HasUnit()) value.ConvertToUnit(current.GetUnit());
    depthStep.SetValue(value);
    return true;
}

void WriteLayersOfDepthStep(const DoubleParameterAccessor& totalDepth, const DoubleParameterAccessor& depthStep,
                            const IntParameterAccessor& layers, const kvpf::RangeWithUnit& layersRange) {
    layers.SetValue(LayersOfDepthStep(totalDepth.GetValueAs(KVUnits::Millimeter), depthStep.GetValueAs(KVUnits::Millimeter),
                                      layersRange.min.value_or(1.0),
                                      layersRange.max.value_or(static_cast<double>(std::numeric_limits<int>::max()))));
}

}  // namespace Kavri::Cam::MW::UI::Milling
