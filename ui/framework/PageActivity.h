#pragma once
// Tells a markup whether its page is the one shown. A markup lies on a page
// of the form's header and possibly on a page of a tab control inside it;
// it is active while both pages are shown.

#include "kavri/forms/Controls.h"
#include "kavri/forms/StrategyForm.h"

#include <functional>

namespace Kavri::Cam::MW::UI {

// Subscribes `setActive` to the header's page changes and, when `control`
// lies on a page of a tab control, to that tab control's page changes:
// active while the header shows `headerPage()` and the tab control the page
// holding `control`. Without a form nothing is subscribed.
void FollowPageActivity(Cam::UI::BaseStrategyForm* form, kvpf::BaseControl* control, std::function<int()> headerPage,
                        std::function<void(bool)> setActive);

}  // namespace Kavri::Cam::MW::UI
