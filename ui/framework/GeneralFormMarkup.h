#pragma once
// A form tab that is at once a markup: the tab part is what the form builds,
// refreshes and asks for manipulators and pick filters; the markup part M
// draws the page and asks its pure getters, which the concrete page (an
// expander) answers from the strategy S's parameters and the edited machining.

#include "ui/framework/StrategyForm.h"

#include <utility>

namespace Kavri::Cam::MW::UI {

// The tab operations forward to M. Each concrete page says where M's group
// lies in the strategy's parameters (GetAggregateAccessors, outermost first);
// it is asked twice while building and must answer the same both times.
//
// A refresh that M asks for through its own interface (updateMarkupDialog,
// updateMarkupModel) runs M's refresh and then the tab's, so the page is
// refreshed twice; the form's UpdateDialog refreshes it once.
template <class S, class M>
class TGeneralFormMarkup : public TStrategyFormTab<S>, public M {
public:
    using ParametersAccessor = typename TStrategyFormTab<S>::ParametersAccessor;
    using Markup = M;

    template <class... A>
    TGeneralFormMarkup(StrategyForm* form, CString tabId, IStrategyFormContext* context, A&&... markupArguments)
        : TStrategyFormTab<S>(form, std::move(tabId), context), M(std::forward<A>(markupArguments)...) {}

    // The chain of aggregate accessors from S's top-level accessor down to
    // M's group. The entries point into `accessor` and live as long as it.
    virtual AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) = 0;

    // Builds M's page under a sub-builder bound to the chain.
    void BuildUI(StrategyFormBuilder&& builder) override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        AggregateAccessorList chain = GetAggregateAccessors(accessor);
        StrategyFormBuilder sub = builder.CreateSubBuilder(chain);
        AggregateAccessorList again = GetAggregateAccessors(accessor);
        M::BuildUI(std::move(sub), std::move(again));
    }
    void UpdateDialog() override { M::updateMarkupDialog(); }
    void UpdateModel() override { M::updateMarkupModel(); }
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override {
        M::updateSelectionFilters(active, filters);
    }

    // Markup side: M's own refresh, then the tab's (virtual) one.
    void updateMarkupDialog() override {
        M::updateMarkupDialog();
        this->UpdateDialog();
    }
    void updateMarkupModel() override {
        M::updateMarkupModel();
        this->UpdateModel();
    }
};

}  // namespace Kavri::Cam::MW::UI
