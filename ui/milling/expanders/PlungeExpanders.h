#pragma once
// The auxiliary pages of the plunge strategy's form, each a markup on a
// tab of the form, answering from the strategy's parameters and the edited machining.

#include "ui/milling/GeneralMarkupsApproach.h"
#include "ui/milling/GeneralMarkupsLeadInOut.h"
#include "ui/milling/GeneralMarkupsMovementLevel.h"
#include "ui/milling/GeneralMarkupsStartEnd.h"
#include "ui/milling/GeneralMarkupsTransition.h"

namespace Kavri::Cam::MW::Milling {

// The chain to each page's group and the group's accessor are the page
// templates' own; the entry-and-exit page offers the strategy's entry and
// exit types.
class PlungeEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<Plunge::PlungeStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    void hideUnsupportedItems() override;
};

using PlungeLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<Plunge::PlungeStrategy>;
using PlungeMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<Plunge::PlungeStrategy>;
using PlungeTransitionExpander = UI::Milling::GeneralTransitionMarkup<Plunge::PlungeStrategy>;

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::Plunge {

using PlungeStartEndExpander = UI::Milling::GeneralStartEndMarkup<PlungeStrategy>;

}  // namespace Kavri::Cam::MW::Plunge
