#pragma once
// The auxiliary pages of the wireframe face strategy's form, each a markup on a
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
class FaceEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<Wireframe::FaceStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    void hideUnsupportedItems() override;
};

using FaceLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<Wireframe::FaceStrategy>;
using FaceMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<Wireframe::FaceStrategy>;
using FaceTransitionExpander = UI::Milling::GeneralTransitionMarkup<Wireframe::FaceStrategy>;

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::Wireframe {

using FaceStartEndExpander = UI::Milling::GeneralStartEndMarkup<FaceStrategy>;

}  // namespace Kavri::Cam::MW::Wireframe
