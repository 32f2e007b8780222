#pragma once
// A page action put off until the form has settled (a control shown and
// activated a moment after the user's choice), which must never touch the
// control once it, or its form, began to be destroyed. The pending actions
// share a flag that the control's and the form's pre-destroy events, and the
// end of this object, set; an action that comes due after that does nothing.

#include "kavri/forms/StrategyForm.h"

#include <functional>
#include <memory>

namespace Kavri::Cam::MW::UI::Milling {

class DeferredActivation {
public:
    // How long the page waits, in milliseconds.
    static constexpr int kDelay = 20;

    // `control` is the control the actions touch; both outlive their pre-destroy events.
    DeferredActivation(Cam::UI::BaseStrategyForm& form, kvpf::BaseControl& control);
    ~DeferredActivation();
    DeferredActivation(const DeferredActivation&) = delete;
    DeferredActivation& operator=(const DeferredActivation&) = delete;

    // Runs the action `delay` ms from now through the host's UI dispatcher,
    // unless the flag is set by then.
    void Post(std::function<void()> action, int delay = kDelay);
    // Posts: the control is shown and made active (an object select then takes the picks).
    void PostShowAndActivate(int delay = kDelay);
    // Whether the control or the form began to go.
    bool IsDestroyed() const { return *destroyed_; }

private:
    std::shared_ptr<bool> destroyed_ = std::make_shared<bool>(false);
    kvpf::BaseControl* control_;
};

}  // namespace Kavri::Cam::MW::UI::Milling
