#pragma once
// The layer pair of a strategy page: the number of layers and the depth step
// over one total depth. The locked input of the two is the one the user
// drives; the other follows from the total depth. A page may freeze the pair
// (no lock buttons) where the strategy cuts one layer.

#include "engine/parameters/shared/LayerSlicing.h"
#include "kavri/forms/Controls.h"
#include "kavri/host/ParameterAccessors.h"

#include <optional>

namespace Kavri::Cam::MW::UI::Milling {

class DepthLayersLock {
public:
    // The two inputs, already bound; `byDepth`: the depth step drives.
    void Attach(kvpf::NumericInputControl* layers, kvpf::NumericInputControl* depthStep, bool byDepth, bool lockable);
    // Both lock buttons shown or removed.
    void SetLockable(bool lockable);
    // Shows which input drives, without raising the lock events.
    void ShowDriver(bool byDepth);

    kvpf::NumericInputControl* GetLayersInput() const { return layers_; }
    kvpf::NumericInputControl* GetDepthStepInput() const { return depthStep_; }

private:
    kvpf::NumericInputControl* layers_ = nullptr;
    kvpf::NumericInputControl* depthStep_ = nullptr;
};

// Writes the step of the layers over the total depth into `depthStep`, in
// the unit it holds; false, with nothing written, when the layers give none.
bool WriteDepthStepOfLayers(const DoubleParameterAccessor& totalDepth, const IntParameterAccessor& layers,
                            const DoubleParameterAccessor& depthStep);
// Writes the layers the depth step needs over the total depth, kept within
// the range of the layers' input (1 to the largest int where it has none).
// The ratio is kept within that range before it is rounded: a tiny step over
// a deep range would not fit the layer count.
void WriteLayersOfDepthStep(const DoubleParameterAccessor& totalDepth, const DoubleParameterAccessor& depthStep,
                            const IntParameterAccessor& layers, const kvpf::RangeWithUnit& layersRange);

}  // namespace Kavri::Cam::MW::UI::Milling
