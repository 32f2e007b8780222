#pragma once
// The strategy page of the cut-off form: parting off in several plunges (the
// step and the retract between them), the blade's tilt and the fixed trace
// point, and the cut tolerance. The retract and the tolerance are kept below
// the plunge step; the tilt shown follows the blade on the machining.

#include "ui/framework/StrategyForm.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam {
class Tool;
}

namespace Kavri::Cam::MW::Turning {

// The control moved into the context, out of the page that built it.
void MoveToContext(kvpf::BaseControl* control, Cam::UI::ExternalControlsContext& context);

// The tilt the page shows for the machining's tool: 90 degrees without one,
// else 90 less the groove blade's angle signed by the tool's side and direction.
double ShownCutOffTilt(Tool* tool);

// An input's maximum back to what the builder gives such an input (none:
// descriptors carry no limits), not the one the page was built with.
void RestoreBuilderMaximum(kvpf::NumericInputControl* input, Cam::UI::BaseStrategyForm* form);

class CutOffStrategyTab : public UI::TStrategyFormTab<CutOffStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    // The tilt and the trace point also stand among the form's secondary controls.
    void AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }

    kvpf::ToggleControl* GetMultipleCutsCheck() const { return multipleCutsCheck; }
    kvpf::NumericInputControl* GetStepPlungeInput() const { return stepPlungeInput; }
    kvpf::NumericInputControl* GetRetractInput() const { return retractInput; }
    kvpf::NumericInputControl* GetTiltAngleInput() const { return tiltAngleInput; }
    kvpf::ToggleControl* GetFixTracePointCheck() const { return fixTracePointCheck; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }

private:
    void UpdateVisibility();
    void UpdateStepLimits();
    void UpdateTiltAngle();

    kvpf::ToggleControl* multipleCutsCheck = nullptr;
    kvpf::NumericInputControl* stepPlungeInput = nullptr;
    kvpf::NumericInputControl* retractInput = nullptr;
    kvpf::NumericInputControl* tiltAngleInput = nullptr;
    kvpf::ToggleControl* fixTracePointCheck = nullptr;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
};

}  // namespace Kavri::Cam::MW::Turning
