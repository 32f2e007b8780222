#pragma once
// The auxiliary pages of the triangle-mesh rough strategy's form, each a markup on a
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
class RoughEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<TriangleBased::RoughStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    void hideUnsupportedItems() override;
};

using RoughLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<TriangleBased::RoughStrategy>;
using RoughMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<TriangleBased::RoughStrategy>;
using RoughTransitionExpander = UI::Milling::GeneralTransitionMarkup<TriangleBased::RoughStrategy>;

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::TriangleBased {

using RoughStartEndExpander = UI::Milling::GeneralStartEndMarkup<RoughStrategy>;

}  // namespace Kavri::Cam::MW::TriangleBased
