#pragma once
// The strategy page of the face form: the depth to face off (shown, not
// typed), the number of passes and the step between them (each follows the
// other), the cutting direction, the tilt and the fixed trace point, and the
// cut tolerance, which the tool's corner radius limits.

#include "ui/framework/StrategyForm.h"
#include "ui/turning/TurningFormTraits.h"

#include <optional>

namespace Kavri::Cam::MW::Turning {

class FaceStrategyTab : public UI::TStrategyFormTab<FaceStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    // The tilt and the trace point also stand among the form's secondary controls.
    void AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }

    // The handlers of the passes and the step inputs.
    void UpdateStepFromPasses();
    void UpdatePassesFromStep();
    DoubleValue DefaultTiltAngle() const;

    kvpf::SelectControl* GetCuttingDirectionSelect() const { return cuttingDirectionSelect; }
    kvpf::NumericInputControl* GetTotalDepthInput() const { return totalDepthInput; }
    kvpf::NumericInputControl* GetPassesNumberInput() const { return passesNumberInput; }
    kvpf::NumericInputControl* GetStepBetweenPassesInput() const { return stepBetweenPassesInput; }
    kvpf::NumericInputControl* GetTiltAngleInput() const { return tiltAngleInput; }
    kvpf::ToggleControl* GetFixTracePointCheck() const { return fixTracePointCheck; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }

private:
    void UpdateVisibility();
    void UpdateCutToleranceLimit();
    void UpdateTotalDepth();

    kvpf::SelectControl* cuttingDirectionSelect = nullptr;
    kvpf::NumericInputControl* totalDepthInput = nullptr;
    kvpf::NumericInputControl* passesNumberInput = nullptr;
    kvpf::NumericInputControl* stepBetweenPassesInput = nullptr;
    kvpf::NumericInputControl* tiltAngleInput = nullptr;
    kvpf::ToggleControl* fixTracePointCheck = nullptr;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
};

}  // namespace Kavri::Cam::MW::Turning
