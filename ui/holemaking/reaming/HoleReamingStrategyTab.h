#pragma once
// The strategy page of the reaming form: the drilling page's depth, bottom,
// pause, contact point and cut tolerance, and the number of repeats (at
// least one); no cycle type, so nothing stands outside the page.

#include "ui/holemaking/drilling/HoleDrillingStrategyTab.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleReamingStrategyTab final : public HoleCycleStrategyTab<HoleReamingStrategy> {
public:
    using HoleCycleStrategyTab::HoleCycleStrategyTab;

    kvpf::NumericInputControl* GetRepeatsInput() const { return repeatsInput_; }

protected:
    void AddCycleControls(Cam::UI::StrategyFormBuilder& builder, Group& group) override;
    void UpdateCycleControls(ParameterUsageChecker& checker, Group& group) override;
    DoubleValue ExitValueDefault() const override;

private:
    kvpf::NumericInputControl* repeatsInput_ = nullptr;
};

}  // namespace Kavri::Cam::MW::HoleMaking
