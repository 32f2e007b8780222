#pragma once
// The strategy page of the rough form: the sub-strategy (the form's top
// select), the pass forms each sub-strategy offers, the stepovers, the final
// contour pass, the layers and the tolerances.
//
// Total depth, number of layers and depth step stay consistent: the locked
// one of the pair drives, the other follows from the total depth, which the
// page measures from the machining's height range, the user's Z limits, the
// stock and the targets each time a header page is selected. Flatlands cuts
// one layer and freezes the pair. The tool limits the cut tolerance and the
// stepovers, warns beside the depths it cannot reach, and a shaped mill
// leaves only roughing.

#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "ui/framework/CompensationControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/ExtraPassFrame.h"
#include "ui/milling/LayerSlices.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::TriangleBased {

class RoughStrategyTab : public UI::TStrategyFormTab<RoughStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~RoughStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    // The sub-strategy select stands outside the page.
    void AddExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    // Any page: the total depth, the tool's limits and warnings; the strategy
    // page (1) also refreshes the form.
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    kvpf::SelectControl* GetStrategySelect() const { return strategySelect; }
    kvpf::SelectControl* GetPassFormSelect() const { return passFormSelect; }
    kvpf::NumericInputControl* GetMaxStepoverInput() const { return maxStepoverInput; }
    kvpf::NumericInputControl* GetTotalDepthInput() const { return slices.GetTotalDepthInput(); }
    kvpf::NumericInputControl* GetLayersNumberInput() const { return slices.GetLayersInput(); }
    kvpf::NumericInputControl* GetDepthStepInput() const { return slices.GetDepthStepInput(); }
    kvpf::NumericInputControl* GetSpacingInput() const { return finalContour.stepover; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }
    kvpf::FrameControl* GetFinalContourFrame() const { return finalContour.frame; }

private:
    void onStrategiesChanged();
    void onPassFormChanged();
    void toggleFinalContourPass();
    void updatePassFormItems();
    void updateVisibility();
    void updateToolDependentItems();
    void updateToolDependentRanges();
    void updateTotalMachiningDepth();
    bool isFlatlands() const;

    kvpf::SelectControl* strategySelect = nullptr;
    kvpf::SelectControl* passFormSelect = nullptr;
    kvpf::ToggleControl* reverseOrderToggle = nullptr;
    kvpf::ToggleControl* zigzagToggle = nullptr;
    kvpf::ToggleControl* closedOffsetToggle = nullptr;
    kvpf::SelectControl* startPositionSelect = nullptr;
    kvpf::SelectControl* oneWayDirectionSelect = nullptr;
    kvpf::SelectControl* prioritySelect = nullptr;
    kvpf::NumericInputControl* angleInput = nullptr;
    kvpf::NumericInputControl* cycloidRadiusInput = nullptr;
    kvpf::NumericInputControl* cycloidWidthInput = nullptr;
    kvpf::NumericInputControl* cycloidStepoverInput = nullptr;
    kvpf::NumericInputControl* maxStepoverInput = nullptr;
    kvpf::NumericInputControl* climbPercentageInput = nullptr;
    kvpf::NumericInputControl* conventionalPercentageInput = nullptr;
    kvpf::ExpanderControl* slicesExpander = nullptr;
    UI::Milling::TLayerSlices<RoughStrategy> slices;
    kvpf::ExpanderControl* extraPassExpander = nullptr;
    UI::Milling::ExtraPassFrame finalContour;
    kvpf::ToggleControl* arcInterpolationToggle = nullptr;
    kvpf::NumericInputControl* arcFitToleranceInput = nullptr;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
    std::shared_ptr<CutterCompensationControl> compensationControl;
    std::shared_ptr<UI::MillTrackingPointControl> trackingPointControl;
};

}  // namespace Kavri::Cam::MW::TriangleBased
