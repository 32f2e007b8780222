#pragma once
// The cutting-regimes page of the hole forms: the calculation data (tool
// diameter and teeth, cutting speed, feeds per tooth and per revolution), the
// main regime (spindle, feed) and the auxiliary feeds (rapid, plunge spindle
// speed and feed, process and bottom-departure feeds as value or percentage,
// approach and retract each possibly rapid). Buttons derive the spindle
// speeds and feeds; what is shown follows the strategy's regime usage
// checker and whether the machining has a tool.
//
// One template over the hole strategy S; the seven instances are made in the
// source file.

#include "engine/parameters/shared/HoleMakingMachiningFitsParametersAccessor.h"
#include "ui/framework/RegimesPageControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/ValueMarkups.h"
#include "ui/holemaking/HoleFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::HoleMaking {

template <class S>
class HoleMachiningRegimesTab : public UI::TStrategyFormTab<S> {
public:
    using UI::TStrategyFormTab<S>::TStrategyFormTab;
    ~HoleMachiningRegimesTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }

    // The calculate buttons' handlers; the form's refresh is OnValuesChanged's.
    void CalculateSpindleSpeed();
    void CalculateFeedRate();
    void CalculatePlungeSpindleSpeed();
    void CalculatePlungeFeedRate();
    // Tells the form context a page wrote parameters, then refreshes the form.
    void OnValuesChanged();

    kvpf::ExpanderControl* GetCalculationExpander() const { return calcExpander; }
    kvpf::NumericInputControl* GetTeethNumInput() const { return calc_.teethNum; }
    kvpf::NumericInputControl* GetTeethFeedRateInput() const { return calc_.teethFeedRate; }
    kvpf::NumericInputControl* GetTurnFeedInput() const { return turnFeedInput; }
    kvpf::NumericInputControl* GetSpindleSpeedInput() const { return main_.spindleSpeed; }
    kvpf::NumericInputControl* GetFeedRateInput() const { return main_.feedRate; }
    kvpf::ButtonControl* GetPlungeSpeedButton() const { return plungeSpeedButton; }
    kvpf::ButtonControl* GetPlungeFeedRateButton() const { return plungeFeedRateButton; }
    ValueOrPercentageMarkup<AngularSpeedOrPercentageParametersAccessor>& GetPlungeSpindleSpeedMarkup() const {
        return *plungeSpindleSpeedMarkup;
    }
    ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>& GetPlungeFeedRateMarkup() const { return *plungeFeedRateMarkup; }
    ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>& GetProcessFeedRateMarkup() const {
        return *processFeedRateMarkup;
    }
    ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>& GetBottomDepartureFeedRateMarkup() const {
        return *bottomDepartureFeedRateMarkup;
    }
    RapidOrFeedRateMarkup& GetApproachFeedRateMarkup() const { return *approachFeedRateMarkup; }
    RapidOrFeedRateMarkup& GetRetractFeedRateMarkup() const { return *retractFeedRateMarkup; }

private:
    using RegimesHolder = AggregateParameterAccessorT<HoleMakingMachiningFitsParametersAccessor>;
    using SpeedGroup = AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>;
    using AngularSpeedGroup = AggregateParameterAccessorT<AngularSpeedOrPercentageParametersAccessor>;

    // The cutting-regime group of the edited machining, built afresh.
    RegimesHolder Regimes() const;
    // A calculate button in a new last column of the pair's grid.
    kvpf::ButtonControl* AddGridButton(Cam::UI::StrategyFormBuilder& builder, kvpf::GridControl* grid, const wchar_t* id,
                                       const kvpf::Image& icon, const wchar_t* hintKey,
                                       void (HoleMachiningRegimesTab::*handler)());
    void AddCalculateButton(kvpf::NumericInputControl* input, CString& idMember, const wchar_t* id, const kvpf::Image& icon,
                            const wchar_t* toolTipKey, void (HoleMachiningRegimesTab::*handler)());

    kvpf::ExpanderControl* calcExpander = nullptr;
    UI::RegimesCalculationInputs calc_;
    kvpf::NumericInputControl* turnFeedInput = nullptr;
    kvpf::ExpanderControl* mainExpander = nullptr;
    UI::MainRegimeInputs main_;
    CString spindleSpeedButtonId;
    CString feedRateButtonId;
    kvpf::ExpanderControl* auxExpander = nullptr;
    kvpf::NumericInputControl* rapidFeedRateInput = nullptr;
    kvpf::ButtonControl* plungeSpeedButton = nullptr;
    std::shared_ptr<ValueOrPercentageMarkup<AngularSpeedOrPercentageParametersAccessor>> plungeSpindleSpeedMarkup;
    kvpf::ButtonControl* plungeFeedRateButton = nullptr;
    std::shared_ptr<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>> plungeFeedRateMarkup;
    std::shared_ptr<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>> processFeedRateMarkup;
    std::shared_ptr<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>> bottomDepartureFeedRateMarkup;
    std::shared_ptr<RapidOrFeedRateMarkup> approachFeedRateMarkup;
    std::shared_ptr<RapidOrFeedRateMarkup> retractFeedRateMarkup;
};

extern template class HoleMachiningRegimesTab<HoleCenteringStrategy>;
extern template class HoleMachiningRegimesTab<HoleCounterboreStrategy>;
extern template class HoleMachiningRegimesTab<HoleCountersinkStrategy>;
extern template class HoleMachiningRegimesTab<HoleDrillingStrategy>;
extern template class HoleMachiningRegimesTab<HoleReamingStrategy>;
extern template class HoleMachiningRegimesTab<HoleThreadMillingStrategy>;
extern template class HoleMachiningRegimesTab<HoleThreadTappingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
