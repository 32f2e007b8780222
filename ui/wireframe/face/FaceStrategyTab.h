#pragma once
// The strategy page of the face form: passes (stepover, orientation, angle,
// zig-zag, direction, single pass), the slices (total depth, number of layers
// and depth step) and the cut tolerance.
//
// The number of layers and the depth step stay consistent: the locked one of
// the pair drives, the other is what the strategy works out from the material
// above the driving plane; the total depth only shows the strategy's figure.
// The tool caps the stepover at its diameter and the cut tolerance at a
// twentieth of it, and warns beside a depth step deeper than it cuts.

#include "ui/framework/CompensationControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/DepthLayersLock.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::Wireframe {

class FaceStrategyTab : public UI::TStrategyFormTab<FaceStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~FaceStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    // Any page but none: the tool's cap on the cut tolerance.
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    kvpf::SelectControl* machiningDirectionSelect = nullptr;
    kvpf::ToggleControl* zigZagCheck = nullptr;
    kvpf::ToggleControl* automaticOrientationCheck = nullptr;
    kvpf::ToggleControl* singlePassCheck = nullptr;
    kvpf::NumericInputControl* machiningAngleInput = nullptr;
    kvpf::NumericInputControl* maxStepoverInput = nullptr;
    kvpf::NumericInputControl* totalDepthInput = nullptr;
    kvpf::NumericInputControl* layersNumberInput = nullptr;
    kvpf::NumericInputControl* depthStepInput = nullptr;
    std::shared_ptr<UI::MillTrackingPointControl> toolPointContactControl;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;

private:
    void updateDepthStepFromLayers();
    void updateLayersFromDepthStep();
    // A lock toggled on either input picks its own mode, whichever way the
    // lock went: the layers input calculation by layers, the depth step by depth.
    void setCalculateByDepth(bool byDepth);
    void updateToolWarnings();

    UI::Milling::DepthLayersLock layerPair;
};

}  // namespace Kavri::Cam::MW::Wireframe
