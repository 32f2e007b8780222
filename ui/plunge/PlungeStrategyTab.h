#pragma once
// The strategy page of the plunge form: rough or profile, the passes, the
// layers with their lock pair (the locked one of layer count and depth step
// is the one the user drives), the tool contact point and the tolerance.
// Limits and warnings follow the machining's tool: the step along the
// trajectory up to half the diameter, the tolerance up to a tenth of the
// offset tool radius, and warnings beside the total depth and the depth step
// when the tool is too short for them. Roughing needs a stock; without one
// the strategy falls back to profiling.

#include "engine/strategies/plunge/PlungeStrategy.h"
#include "ui/framework/CompensationControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::Plunge {

class PlungeStrategyTab : public UI::TStrategyFormTab<PlungeStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~PlungeStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    // The strategy select stands outside the page.
    void AddExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    // Every page change refreshes the tool's limits; opening this page (1)
    // also refreshes the form.
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    void onStrategyChanged();
    void onLayersNumberChanged();
    void onDepthStepChanged();
    void setCalculateByLayers();
    void setCalculateByDepth();
    // The maximum of the cut tolerance.
    void updateChecks();
    // Roughing offered only with a stock.
    void updateStrategyItems();
    // The total depth shown and the layer value that follows the driven one.
    void updateLayers();
    void updateToolWarnings();

    kvpf::SelectControl* GetStrategySelect() const { return strategySelect; }
    kvpf::SelectControl* GetPassFormSelect() const { return passFormSelect; }
    kvpf::ToggleControl* GetZigzagToggle() const { return zigzagToggle; }
    kvpf::NumericInputControl* GetStepAlongTrajectoryInput() const { return stepAlongTrajectoryInput; }
    kvpf::NumericInputControl* GetClimbStepoverInput() const { return climbStepoverInput; }
    kvpf::NumericInputControl* GetConventionalStepoverInput() const { return conventionalStepoverInput; }
    kvpf::NumericInputControl* GetTotalDepthInput() const { return totalDepthInput; }
    kvpf::NumericInputControl* GetLayersNumberInput() const { return layersNumberInput; }
    kvpf::NumericInputControl* GetDepthStepInput() const { return depthStepInput; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }
    const std::shared_ptr<UI::MillTrackingPointControl>& GetTrackingPointControl() const { return trackingPointControl; }

private:
    kvpf::SelectControl* strategySelect = nullptr;
    kvpf::SelectControl* passFormSelect = nullptr;
    kvpf::SelectControl* machiningDirectionSelect = nullptr;
    kvpf::ToggleControl* zigzagToggle = nullptr;
    kvpf::NumericInputControl* stepAlongTrajectoryInput = nullptr;
    kvpf::NumericInputControl* climbStepoverInput = nullptr;
    kvpf::NumericInputControl* conventionalStepoverInput = nullptr;
    kvpf::NumericInputControl* totalDepthInput = nullptr;
    kvpf::NumericInputControl* layersNumberInput = nullptr;
    kvpf::NumericInputControl* depthStepInput = nullptr;
    std::shared_ptr<UI::MillTrackingPointControl> trackingPointControl;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
};

}  // namespace Kavri::Cam::MW::Plunge
