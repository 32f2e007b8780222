#pragma once
// The auxiliary pages of the two-axis profile strategy's form, each a markup on a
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
class TwoAxisEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<Wireframe::TwoAxisProfileStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    void hideUnsupportedItems() override;
};

using TwoAxisLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<Wireframe::TwoAxisProfileStrategy>;
using TwoAxisMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<Wireframe::TwoAxisProfileStrategy>;
using TwoAxisTransitionExpander = UI::Milling::GeneralTransitionMarkup<Wireframe::TwoAxisProfileStrategy>;

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::Wireframe {

using TwoAxisStartEndExpander = UI::Milling::GeneralStartEndMarkup<TwoAxisProfileStrategy>;

}  // namespace Kavri::Cam::MW::Wireframe
