#pragma once
// What the centering, counterbore and countersink pages share, and what the
// thread-tapping pages take from them.
//
// HoleCutterGeometryTab<S>: their geometry pages on the hole pages' base:
// below the hole list the gouge and collision boxes, the fixture box and the
// safe gap to the fixture, which shows only while the fixture is used.
//
// HoleCutterStrategyTab<S>: their strategy pages: how deep (a depth per hole
// or one total depth), except for countersink how the bottom is left (as
// given, or through by an exit value), the pause, the tool's contact point
// and the cut tolerance, whose maximum is a twentieth of the tool's
// diameter. Countersink's total depth is inherited from the tool and kept
// within the tool's working length; thread tapping's exit value is the tap's
// entrance part unless the user gives one.
//
// Every operation reads the machining's parameters afresh.

#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "kavri/math/LCSystem.h"
#include "ui/framework/CompensationControls.h"
#include "ui/holemaking/HoleFormTraits.h"
#include "ui/holemaking/HoleGeometryControls.h"

#include <memory>

namespace Kavri::Cam::MW::HoleMaking {

// The local system of the machining's machine coordinate system.
const LCSystem& MachineLcs(Machining& machining);

// The tool of the machining; null without one.
Tool* MachiningTool(const Machining& machining);

template <class S>
class HoleCutterGeometryTab : public HoleGeometryTab<S> {
public:
    using HoleGeometryTab<S>::HoleGeometryTab;

    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }

    kvpf::NumericInputControl* GetSafeGapInput() const { return this->input_; }

protected:
    // The boxes, then the safe gap, after the hole list, over the geometry group.
    template <class Group>
    void BuildChecks(Cam::UI::StrategyFormBuilder& builder, Group& group);
    // The list's editor, null when it has fewer.
    kvpf::BaseControl* Editor(int index) const { return this->holeList_ ? this->holeList_->GetEditor(index) : nullptr; }
    Machining& GetMachining() const { return *this->GetContext()->GetMachining(); }
};

template <class S>
class HoleCutterStrategyTab : public UI::TStrategyFormTab<S> {
public:
    using UI::TStrategyFormTab<S>::TStrategyFormTab;
    ~HoleCutterStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    kvpf::SelectControl* GetHoleDepthSelect() const { return holeDepthSelect_; }
    kvpf::NumericInputControl* GetTotalDepthInput() const { return totalDepthInput_; }
    // Null on the countersink page, which has no bottom mode.
    kvpf::SelectControl* GetHoleBottomSelect() const { return holeBottomSelect_; }
    kvpf::NumericInputControl* GetExitValueInput() const { return exitValueInput_; }
    kvpf::NumericInputControl* GetPauseInput() const { return pauseInput_; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput_; }
    const std::shared_ptr<UI::MillTrackingPointControl>& GetTrackingPointControl() const { return trackingPointControl_; }

private:
    kvpf::SelectControl* holeDepthSelect_ = nullptr;
    kvpf::NumericInputControl* totalDepthInput_ = nullptr;
    kvpf::SelectControl* holeBottomSelect_ = nullptr;
    kvpf::NumericInputControl* exitValueInput_ = nullptr;
    kvpf::NumericInputControl* pauseInput_ = nullptr;
    kvpf::NumericInputControl* cutToleranceInput_ = nullptr;
    std::shared_ptr<UI::MillTrackingPointControl> trackingPointControl_;
};

extern template class HoleCutterGeometryTab<HoleCenteringStrategy>;
extern template class HoleCutterGeometryTab<HoleCounterboreStrategy>;
extern template class HoleCutterGeometryTab<HoleCountersinkStrategy>;
extern template class HoleCutterGeometryTab<HoleThreadTappingStrategy>;
extern template class HoleCutterStrategyTab<HoleCenteringStrategy>;
extern template class HoleCutterStrategyTab<HoleCounterboreStrategy>;
extern template class HoleCutterStrategyTab<HoleCountersinkStrategy>;
extern template class HoleCutterStrategyTab<HoleThreadTappingStrategy>;

// ------------------------------------------------------------ implementation

template <class S>
template <class Group>
void HoleCutterGeometryTab<S>::BuildChecks(Cam::UI::StrategyFormBuilder& builder, Group& group) {
    this->AddGeometryChecks(builder, group);
    this->input_ = builder.AddNumericInput(group.SafeGap, [this] {
        auto p = this->GetParametersAccessor();
        return FixtureSafeGapIn(GetMachining(), p.Geometry.Get()->SafeGap.GetValue().GetUnit());
    });
    this->input_->SetAllowVariable(true);
}

}  // namespace Kavri::Cam::MW::HoleMaking
