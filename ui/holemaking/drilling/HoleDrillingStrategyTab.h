#pragma once
// The strategy pages of drilling and reaming: how deep (the hole's own depth
// or a common one), the hole bottom (as given, or through with an exit
// value), the pause, what each cycle adds, the tool's contact point and the
// cut tolerance. What is shown follows the strategy's usage checker; the
// cut tolerance is capped by the tool (a twentieth of its diameter) on every
// header page change.
//
// Drilling adds the cycle type, which the form shows outside its pages, and
// the pecking cycles' dive step and minimum distance; reaming adds the
// number of repeats (HoleReamingStrategyTab, ui/holemaking/reaming).

#include "engine/framework/ParameterUsageChecker.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "ui/framework/CompensationControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/holemaking/HoleFormTraits.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace Kavri::Cam::MW::HoleMaking {

template <class S>
class HoleCycleStrategyTab : public UI::TStrategyFormTab<S> {
public:
    using Base = UI::TStrategyFormTab<S>;
    using Base::Base;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem* item) override;

    kvpf::SelectControl* GetHoleDepthSelect() const { return holeDepthSelect_; }
    kvpf::NumericInputControl* GetTotalDepthInput() const { return totalDepthInput_; }
    kvpf::SelectControl* GetHoleBottomSelect() const { return holeBottomSelect_; }
    kvpf::NumericInputControl* GetExitValueInput() const { return exitValueInput_; }
    kvpf::NumericInputControl* GetPauseInput() const { return pauseInput_; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput_; }
    const std::shared_ptr<UI::MillTrackingPointControl>& GetToolPointContactControl() const { return toolPointContact_; }

protected:
    using Group = std::remove_reference_t<decltype(*std::declval<typename Base::ParametersAccessor&>().Strategy.Get())>;

    // Controls before the depth select, and after the pause input.
    virtual void AddLeadingControls(Cam::UI::StrategyFormBuilder&, Group&) {}
    virtual void AddCycleControls(Cam::UI::StrategyFormBuilder& builder, Group& group) = 0;
    // Shows the page's own controls by the checker.
    virtual void UpdateCycleControls(ParameterUsageChecker& checker, Group& group) = 0;
    // The value ExitValue takes from the model (the strategy's default getter).
    virtual DoubleValue ExitValueDefault() const = 0;
    // A select whose index decides what the page shows.
    void RefreshOnChange(kvpf::SelectControl* select);

private:
    kvpf::SelectControl* holeDepthSelect_ = nullptr;
    kvpf::NumericInputControl* totalDepthInput_ = nullptr;
    kvpf::SelectControl* holeBottomSelect_ = nullptr;
    kvpf::NumericInputControl* exitValueInput_ = nullptr;
    kvpf::NumericInputControl* pauseInput_ = nullptr;
    std::shared_ptr<UI::MillTrackingPointControl> toolPointContact_;
    kvpf::NumericInputControl* cutToleranceInput_ = nullptr;
};

class HoleDrillingStrategyTab final : public HoleCycleStrategyTab<HoleDrillingStrategy> {
public:
    using HoleCycleStrategyTab::HoleCycleStrategyTab;

    // The cycle type stands outside the pages.
    void AddExternalControls(Cam::UI::ExternalControlsContext& context) override;

    kvpf::SelectControl* GetTypeSelect() const { return typeSelect_; }
    kvpf::NumericInputControl* GetDiveStepInput() const { return diveStepInput_; }
    kvpf::NumericInputControl* GetMinimumDistanceInput() const { return minimumDistanceInput_; }

protected:
    void AddLeadingControls(Cam::UI::StrategyFormBuilder& builder, Group& group) override;
    void AddCycleControls(Cam::UI::StrategyFormBuilder& builder, Group& group) override;
    void UpdateCycleControls(ParameterUsageChecker& checker, Group& group) override;
    DoubleValue ExitValueDefault() const override;

private:
    kvpf::SelectControl* typeSelect_ = nullptr;
    kvpf::NumericInputControl* diveStepInput_ = nullptr;
    kvpf::NumericInputControl* minimumDistanceInput_ = nullptr;
};

extern template class HoleCycleStrategyTab<HoleDrillingStrategy>;
extern template class HoleCycleStrategyTab<HoleReamingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
