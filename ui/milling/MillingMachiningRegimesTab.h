#pragma once
// The cutting-regimes page of the milling forms: the calculation data (tool
// diameter and teeth, cutting speed, feed per tooth), the main regime
// (spindle, feeds) and the auxiliary feeds. Buttons derive the spindle speed
// from the cutting speed and the feeds from the teeth; what is shown follows
// the strategy's regime usage checker and whether the machining has a tool.
//
// One template over the milling strategy S; the instances are made in the
// source file for the strategies that have a form traits entry.

#include "engine/parameters/milling/MillingMachiningFitsParametersAccessor.h"
#include "ui/framework/RegimesPageControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/ValueMarkups.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::Milling {

template <class S>
class MillingMachiningRegimesTab : public UI::TStrategyFormTab<S> {
public:
    using UI::TStrategyFormTab<S>::TStrategyFormTab;
    ~MillingMachiningRegimesTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }

    // The calculate buttons' handlers; each writes the parameters and leaves
    // the form's refresh to NotifyRegimesChanged.
    void CalculateSpindleSpeed();
    void CalculatePlungeSpindleSpeed();
    void CalculateFeedRate();
    void CalculateClimbFeedRate();
    void CalculateConventionalFeedRate();
    // Tells the form context a page wrote parameters, then refreshes the form.
    void NotifyRegimesChanged();
    // The approach, retract and plunge percentages point to the climb feed
    // while it is in use.
    bool IsClimbFeedRateUsed();

    kvpf::ExpanderControl* GetCalculationExpander() const { return calculationExpander; }
    kvpf::NumericInputControl* GetDiameterInput() const { return calc_.diameter; }
    kvpf::NumericInputControl* GetSpindleSpeedInput() const { return main_.spindleSpeed; }
    kvpf::NumericInputControl* GetFeedRateInput() const { return main_.feedRate; }
    kvpf::NumericInputControl* GetClimbFeedRateInput() const { return climbFeedRateInput; }
    kvpf::NumericInputControl* GetConventionalFeedRateInput() const { return conventionalFeedRateInput; }
    kvpf::ButtonControl* GetPlungeSpeedCalcButton() const { return plungeSpeedCalcButton; }

private:
    using SpeedGroup = AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>;
    using AngularSpeedGroup = AggregateParameterAccessorT<AngularSpeedOrPercentageParametersAccessor>;
    using RegimesHolder = AggregateParameterAccessorT<MillingMachiningFitsParametersAccessor>;

    // The cutting-regime group of the edited machining, built afresh.
    RegimesHolder Regimes() const;
    void UpdateVisibility();
    // Adds a calculate button to the input, its handler and then the change notification on its click.
    void AddCalculateButton(kvpf::NumericInputControl* input, CString& idMember, const wchar_t* id,
                            const kvpf::Image& icon, const wchar_t* toolTipKey, void (MillingMachiningRegimesTab::*handler)());
    void CalculateFeedInto(DoubleParameterAccessor MillingMachiningFitsParametersAccessor::*member);

    kvpf::ExpanderControl* calculationExpander = nullptr;
    UI::RegimesCalculationInputs calc_;
    kvpf::ExpanderControl* mainExpander = nullptr;
    UI::MainRegimeInputs main_;
    CString spindleSpeedButtonId;
    CString feedRateButtonId;
    CString climbFeedRateButtonId;
    kvpf::NumericInputControl* climbFeedRateInput = nullptr;
    CString conventionalFeedRateButtonId;
    kvpf::NumericInputControl* conventionalFeedRateInput = nullptr;
    kvpf::ExpanderControl* auxiliaryExpander = nullptr;
    kvpf::NumericInputControl* rapidFeedRateInput = nullptr;
    kvpf::FrameControl* adaptiveParamsFrame = nullptr;
    kvpf::ToggleControl* adaptiveLinkCheckBox = nullptr;
    kvpf::NumericInputControl* minAdaptiveFeedRateInput = nullptr;
    kvpf::NumericInputControl* maxAdaptiveFeedRateInput = nullptr;
    std::shared_ptr<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>> adaptiveLinkFeedRateMarkup;
    kvpf::FrameControl* regimesOptimizationFrame = nullptr;
    kvpf::ToggleControl* minAngularFeedRateCheckBox = nullptr;
    kvpf::NumericInputControl* minAngularFeedRateInput = nullptr;
    kvpf::NumericInputControl* zPosFeedRateInput = nullptr;
    kvpf::NumericInputControl* zNegFeedRateInput = nullptr;
    kvpf::FrameControl* approachAndRetractFrame = nullptr;
    std::shared_ptr<VPMarkupWithAltHint> approachFeedRateMarkup;
    std::shared_ptr<CompoundRetractMarkup> compoundRetractMarkup;
    kvpf::FrameControl* plungeAndLeadOutFrame = nullptr;
    kvpf::ButtonControl* plungeSpeedCalcButton = nullptr;
    std::shared_ptr<ValueOrPercentageMarkup<AngularSpeedOrPercentageParametersAccessor>> plungeSpindleSpeedMarkup;
    std::shared_ptr<VPMarkupWithAltHint> plungeFeedRateMarkup;
    std::shared_ptr<VPMarkupWithAltHint> plungeAndLeadOutFeedRateMarkup;
    std::shared_ptr<MillLeadOutMarkup> leadOutMarkup;
};

extern template class MillingMachiningRegimesTab<TriangleBased::ConstantCuspStrategy>;
extern template class MillingMachiningRegimesTab<Wireframe::FaceStrategy>;
extern template class MillingMachiningRegimesTab<Plunge::PlungeStrategy>;
extern template class MillingMachiningRegimesTab<TriangleBased::RoughStrategy>;
extern template class MillingMachiningRegimesTab<Wireframe::ThreeAxisProfileStrategy>;
extern template class MillingMachiningRegimesTab<Wireframe::TwoAxisProfileStrategy>;

}  // namespace Kavri::Cam::MW::Milling
