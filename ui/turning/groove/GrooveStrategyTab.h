#pragma once
// The strategy page of the groove form: plunging grooves side by side or
// following the profile; for grooves the machining side, the depth (shown),
// the layers and the step between grooves (each follows the other), chip
// breaking and the exit off the wall; then the tilt and trace point that all
// turning strategies share, and the cut tolerance, held below the groove step
// whenever the user changes pages.

#include "ui/framework/StrategyForm.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam::MW::Turning {

class GrooveStrategyTab : public UI::TStrategyFormTab<GrooveStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~GrooveStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    // The strategy type stands among the form's external controls.
    void AddExternalControls(Cam::UI::ExternalControlsContext& context) override;
    // The tilt and the trace point stand among the secondary ones.
    void AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    // The layers that the effective step needs over the total depth.
    void UpdateLayersFromStep();
    // The step of the chosen number of layers, as the user's own value.
    void UpdateStepFromLayers();
    // The cut tolerance may not exceed the groove step while a tool cuts it.
    void UpdateCutToleranceLimit();
    // The step in effect: the model's while it is taken from there.
    DoubleValue GrooveStep() const;
    DoubleValue DefaultStepBetweenGrooves() const;
    DoubleValue DefaultOffsetFromWall() const;

    kvpf::SelectControl* GetStrategyTypeSelect() const { return strategyTypeSelect; }
    kvpf::NumericInputControl* GetTotalDepthInput() const { return totalDepthInput; }
    kvpf::NumericInputControl* GetLayersNumberInput() const { return layersNumberInput; }
    kvpf::NumericInputControl* GetGrooveStepInput() const { return grooveStepInput; }
    kvpf::NumericInputControl* GetWallOffsetInput() const { return wallOffsetInput; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }

private:
    void UpdateVisibility();

    kvpf::SelectControl* strategyTypeSelect = nullptr;
    kvpf::SelectControl* sideSelect = nullptr;
    kvpf::NumericInputControl* totalDepthInput = nullptr;
    kvpf::NumericInputControl* layersNumberInput = nullptr;
    kvpf::NumericInputControl* grooveStepInput = nullptr;
    kvpf::ToggleControl* chipBreakingCheck = nullptr;
    kvpf::NumericInputControl* diveStepInput = nullptr;
    kvpf::NumericInputControl* reboundInput = nullptr;
    kvpf::ToggleControl* localExitCheck = nullptr;
    kvpf::NumericInputControl* wallOffsetInput = nullptr;
    kvpf::NumericInputControl* exitAngleInput = nullptr;
    kvpf::NumericInputControl* tiltAngleInput = nullptr;
    kvpf::ToggleControl* fixTracePointCheck = nullptr;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
};

}  // namespace Kavri::Cam::MW::Turning
