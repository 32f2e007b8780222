#include "ui/holemaking/reaming/HoleReamingStrategyTab.h"

#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "ui/holemaking/HoleGeometryControls.h"

namespace Kavri::Cam::MW::HoleMaking {

void HoleReamingStrategyTab::AddCycleControls(Cam::UI::StrategyFormBuilder& builder, Group& group) {
    repeatsInput_ = builder.AddNumericInput(group.Repeats);
    repeatsInput_->SetMin(1.0, false);
    repeatsInput_->SetAllowVariable(true);
}

void HoleReamingStrategyTab::UpdateCycleControls(ParameterUsageChecker& checker, Group& group) {
    repeatsInput_->SetVisible(checker(group.Repeats));
}

DoubleValue HoleReamingStrategyTab::ExitValueDefault() const {
    HoleReamingDefaultGetter getter(*GetContext()->GetMachining());
    auto p = GetParametersAccessor();
    return DefaultLength(getter, p.Strategy->ExitValue);
}

}  // namespace Kavri::Cam::MW::HoleMaking
