#pragma once
// The transitions page on a milling strategy's form: the strategy variant
// the page's rules read. The page has no manipulators and no pick filters.

#include "ui/milling/GeneralMarkups.h"
#include "ui/milling/TransitionMarkup.h"

namespace Kavri::Cam::MW::UI::Milling {

template <class S>
class GeneralTransitionMarkup : public GeneralMillingMarkup<S, TransitionMarkup> {
public:
    using Base = GeneralMillingMarkup<S, TransitionMarkup>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Base::Base;

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        auto& aux = Base::auxiliary(accessor);
        return {&aux, &aux->Transition};
    }
    TransitionAccessor getTransitionAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return Base::auxiliary(accessor)->Transition;
    }
    std::optional<int> getNumberOfPasses() override { return this->numberOfPasses(); }
    DoubleValue getToolDiameter() override { return this->toolDiameter(); }

    void UpdateManips(IManipulatorContext&) override {}
    void UpdateSelectionFilters(kvpf::ObjectSelectControl*, CFilterOrSet&) override {}

    int getStrategyKind() override { return this->strategyKind(); }
    int getStrategyScheme() override { return this->strategyScheme(); }
    std::optional<int> getPassForm() override { return this->passForm(); }
    // The items the strategy kind does not offer.
    void hideUnsupportedItems() override { this->hideUnsupportedItemsOf(this->strategyKind()); }
};

}  // namespace Kavri::Cam::MW::UI::Milling
