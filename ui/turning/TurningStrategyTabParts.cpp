#include "ui/turning/TurningStrategyTabParts.h"

#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/ShownValues.h"
#include "ui/framework/StrategyForm.h"

#include <climits>
#include <cmath>

namespace Kavri::Cam::MW::Turning {

double RoundToHundredths(double value) { return std::round(value * 100.0) / 100.0; }

std::optional<int> StepsThrough(double total, double step) {
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(total)) return std::nullopt;
    const double count = std::ceil(total / step - 1e-9);
    if (!std::isfinite(count) || count >= static_cast<double>(INT_MAX)) return INT_MAX;
    return count < 1.0 ? 1 : static_cast<int>(count);
}

std::optional<double> StepFor(double total, int count) {
    if (count < 1) return std::nullopt;
    return total / count;
}

void ShowRoundedMm(kvpf::NumericInputControl* input, const DoubleParameterAccessor& parameter) {
    UI::ShowWithoutWriting(input, parameter, DoubleValue(RoundToHundredths(parameter.GetValueAs(UI::Millimetre())), UI::Millimetre()));
}

void LimitMaximum(kvpf::NumericInputControl* input, double limitMm) {
    input->SetMax(DoubleValue(limitMm, UI::Millimetre()));
    if (input->GetAuxParameter().GetValueAs(UI::Millimetre()) - limitMm > UI::kEps) input->SetValue(DoubleValue(limitMm, UI::Millimetre()));
}

void TurningBaseControls::Build(Cam::UI::StrategyFormBuilder& builder,
                                AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor>& group,
                                UI::IStrategyFormTab& tab) {
    Cam::UI::StrategyFormBuilder inGroup = builder.CreateSubBuilder({&group});
    {
        const auto regenerate = inGroup.WithRegenerateAfterChangesOn(true);
        const auto update = inGroup.WithUpdateDialogAfterChangesOn(true);
        tilt = inGroup.AddNumericInput(group->TiltAngle);
    }
    tilt->SetAllowVariable(true);
    kvpf::RangeWithUnit range;
    range.min = -360.0;
    range.max = 360.0;
    range.unit = KVUnits::Degree;
    tilt->SetRange(range);
    fixTracePoint = inGroup.AddCheckBox(group->FixTracePoint);
    UI::SubscribeEvent(fixTracePoint->OnCheckedChanged(), [&tab](bool) { tab.UpdateDialogOrModel(true); });
}

void TurningBaseControls::MoveTo(Cam::UI::ExternalControlsContext& context) {
    for (kvpf::BaseControl* control : {static_cast<kvpf::BaseControl*>(tilt), static_cast<kvpf::BaseControl*>(fixTracePoint)})
        if (control && control->GetParent()) context.Add(control->GetParent()->Take(control));
}

}  // namespace Kavri::Cam::MW::Turning
