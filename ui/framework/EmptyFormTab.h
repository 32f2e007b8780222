#pragma once
// A page that shows nothing and binds nothing: it holds a header page's place
// in a form whose own page is not written.

#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW::UI {

template <class S>
class EmptyFormTab : public TStrategyFormTab<S> {
public:
    using TStrategyFormTab<S>::TStrategyFormTab;
    void BuildUI(Cam::UI::StrategyFormBuilder&&) override {}
    void UpdateDialog() override {}
    void UpdateModel() override {}
};

}  // namespace Kavri::Cam::MW::UI
