#pragma once
// The auxiliary pages of the constant-cusp strategy's form, each a markup on a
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
class ConstantCuspEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<TriangleBased::ConstantCuspStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    void hideUnsupportedItems() override;
};

using ConstantCuspLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<TriangleBased::ConstantCuspStrategy>;
using ConstantCuspMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<TriangleBased::ConstantCuspStrategy>;
using ConstantCuspTransitionExpander = UI::Milling::GeneralTransitionMarkup<TriangleBased::ConstantCuspStrategy>;

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::TriangleBased {

using ConstantCuspStartEndExpander = UI::Milling::GeneralStartEndMarkup<ConstantCuspStrategy>;

}  // namespace Kavri::Cam::MW::TriangleBased
