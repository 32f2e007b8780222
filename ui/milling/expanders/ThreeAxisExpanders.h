#pragma once
// The auxiliary pages of the three-axis profile strategy's form, each a markup on a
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
class ThreeAxisEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<Wireframe::ThreeAxisProfileStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    void hideUnsupportedItems() override;
};

using ThreeAxisLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<Wireframe::ThreeAxisProfileStrategy>;
using ThreeAxisMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<Wireframe::ThreeAxisProfileStrategy>;
using ThreeAxisTransitionExpander = UI::Milling::GeneralTransitionMarkup<Wireframe::ThreeAxisProfileStrategy>;

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::Wireframe {

using ThreeAxisStartEndExpander = UI::Milling::GeneralStartEndMarkup<ThreeAxisProfileStrategy>;

}  // namespace Kavri::Cam::MW::Wireframe
