#pragma once
// The lead-in and lead-out page on a milling strategy's form: the strategy
// variant the page's rules read and the lowest lead height it permits.

#include "ui/milling/GeneralMarkups.h"
#include "ui/milling/RoughLeadInOutMarkup.h"

namespace Kavri::Cam::MW::UI::Milling {

template <class S>
class GeneralLeadInOutMarkup : public GeneralMillingMarkup<S, RoughLeadInOutMarkup> {
public:
    using Base = GeneralMillingMarkup<S, RoughLeadInOutMarkup>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Base::Base;

    // The form's model change refreshes the page through the tab's dialog refresh.
    void UpdateModel() override { this->UpdateDialog(); }
    void UpdateManips(IManipulatorContext& context) override { this->updateManips(context); }
    // The markup side: only the tab's model refresh.
    void updateMarkupModel() override { this->UpdateModel(); }

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        auto& aux = Base::auxiliary(accessor);
        return {&aux, &aux->ExtLeadInOut};
    }
    LeadInOutGroup getLeadInOutAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return Base::auxiliary(accessor)->ExtLeadInOut;
    }
    std::optional<int> getNumberOfPasses() override { return this->numberOfPasses(); }

    MCS* getMCS() override { return this->geometry().GetMCS(true); }
    CKvw32Doc* getDocument() override { return this->document(); }
    WireDrawStyleSettingsAccessor getToolPathStyle() override { return this->machining().GetToolPathStyle(); }
    TransitionGroup getTransitionAccessor() override {
        ParametersAccessor p = this->GetParametersAccessor();
        return Base::auxiliary(p)->Transition;
    }
    DoubleValue getToolDiameter() override { return this->toolDiameter(); }
    std::optional<DoubleValue> getLeadInOutMinZ() override {
        return MW::Milling::MillingAuxDefaultGetter<S>::GetLeadInOutMinZ(this->machining());
    }
    int getStrategyKind() override { return this->strategyKind(); }
    int getStrategyScheme() override { return this->strategyScheme(); }
    std::optional<int> getPassForm() override { return this->passForm(); }
};

}  // namespace Kavri::Cam::MW::UI::Milling
