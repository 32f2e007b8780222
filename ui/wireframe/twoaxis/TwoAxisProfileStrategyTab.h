#pragma once
// The strategy page of the two-axis profile form: rough or profile (the
// form's top select; roughing needs a stock, without one the page falls back
// to profiling), the pass forms each type offers, the cycloid sizes with
// their check, the extra profile pass, the layers and the tolerances.
//
// Total depth, number of layers and depth step stay consistent: the locked
// one of the pair drives, the other follows from the total depth, which the
// page measures from the machining's height range, the user's Z limits and,
// for profiling, the stock. The tool limits the stepovers and the cut
// tolerance and warns beside the depths it cannot reach.

#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"
#include "ui/framework/CompensationControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/ExtraPassFrame.h"
#include "ui/milling/LayerSlices.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::Wireframe {

class TwoAxisProfileStrategyTab : public UI::TStrategyFormTab<TwoAxisProfileStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~TwoAxisProfileStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    // The strategy type select stands outside the page.
    void AddExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    // Any page: a machining without stock is profiled, and the tool limits
    // the stepovers and the cut tolerance; then the form is refreshed.
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    kvpf::SelectControl* GetStrategyTypeSelect() const { return strategyTypeSelect; }
    kvpf::SelectControl* GetPassFormSelect() const { return passFormSelect; }
    kvpf::SelectControl* GetMachiningPrioritySelect() const { return machiningPrioritySelect; }
    kvpf::NumericInputControl* GetMaxStepoverInput() const { return maxStepoverInput; }
    kvpf::NumericInputControl* GetCycloidRadiusInput() const { return cycloidRadiusInput; }
    kvpf::NumericInputControl* GetCycloidWidthInput() const { return cycloidWidthInput; }
    kvpf::NumericInputControl* GetExtraPassStepoverInput() const { return extraPass.stepover; }
    kvpf::NumericInputControl* GetTotalDepthInput() const { return slices.GetTotalDepthInput(); }
    kvpf::NumericInputControl* GetLayersNumberInput() const { return slices.GetLayersInput(); }
    kvpf::NumericInputControl* GetDepthStepInput() const { return slices.GetDepthStepInput(); }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }
    kvpf::FrameControl* GetExtraPassFrame() const { return extraPass.frame; }
    const std::shared_ptr<CutterCompensationControl>& GetCompensationFrame() const { return compensationFrame; }
    const std::shared_ptr<CutterCompensationControl>& GetCompensationExpander() const { return compensationExpander; }

private:
    void onStrategyTypeChanged();
    void onPassFormChanged();
    void toggleUseAdditionalProfilePass();
    void updateVisibility();
    void updateCycloidErrors();
    void updateToolDependentRanges();
    void updateTotalMachiningDepth();

    kvpf::SelectControl* strategyTypeSelect = nullptr;
    kvpf::SelectControl* passFormSelect = nullptr;
    kvpf::NumericInputControl* maxStepoverInput = nullptr;
    kvpf::NumericInputControl* numOfPassesInput = nullptr;
    kvpf::NumericInputControl* machiningAngleInput = nullptr;
    kvpf::NumericInputControl* cycloidStepInput = nullptr;
    kvpf::NumericInputControl* cycloidRadiusInput = nullptr;
    kvpf::NumericInputControl* cycloidWidthInput = nullptr;
    kvpf::NumericInputControl* climbStepoverInput = nullptr;
    kvpf::NumericInputControl* conventionalStepoverInput = nullptr;
    kvpf::ToggleControl* zigzagToggle = nullptr;
    kvpf::SelectControl* oneWayDirectionSelect = nullptr;
    kvpf::SelectControl* initialPositionSelect = nullptr;
    kvpf::SelectControl* machiningPrioritySelect = nullptr;
    kvpf::SelectControl* machiningOrderSelect = nullptr;
    kvpf::ToggleControl* closedPassagesToggle = nullptr;
    kvpf::ExpanderControl* extraPassExpander = nullptr;
    UI::Milling::ExtraPassFrame extraPass;
    std::shared_ptr<CutterCompensationControl> compensationFrame;
    std::shared_ptr<CutterCompensationControl> compensationExpander;
    UI::Milling::TLayerSlices<TwoAxisProfileStrategy> slices;
    std::shared_ptr<UI::MillTrackingPointControl> trackingPointControl;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
    kvpf::ToggleControl* arcInterpolationToggle = nullptr;
    kvpf::NumericInputControl* arcFitToleranceInput = nullptr;
};

}  // namespace Kavri::Cam::MW::Wireframe
