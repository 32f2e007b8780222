#pragma once
// The auxiliary pages of the milling strategies' forms, each a markup on a tab
// of the form, answering from the strategy's parameters and the edited
// machining. The chain to each page's group and the group's accessor are the
// page templates' own; the entry-and-exit page offers the strategy's entry and
// exit types, each strategy's own hideUnsupportedItems saying which.

#include "ui/milling/GeneralMarkupsApproach.h"
#include "ui/milling/GeneralMarkupsLeadInOut.h"
#include "ui/milling/GeneralMarkupsMovementLevel.h"
#include "ui/milling/GeneralMarkupsStartEnd.h"
#include "ui/milling/GeneralMarkupsTransition.h"

namespace Kavri::Cam::MW::Milling {

template <class S>
class EntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<S> {
public:
    using Base = UI::Milling::GeneralApproachRetractMarkup<S>;
    using Base::Base;
    void hideUnsupportedItems() override;
};

using ConstantCuspEntryExitExpander = EntryExitExpander<TriangleBased::ConstantCuspStrategy>;
using FaceEntryExitExpander = EntryExitExpander<Wireframe::FaceStrategy>;
using PlungeEntryExitExpander = EntryExitExpander<Plunge::PlungeStrategy>;
using RoughEntryExitExpander = EntryExitExpander<TriangleBased::RoughStrategy>;
using ThreeAxisEntryExitExpander = EntryExitExpander<Wireframe::ThreeAxisProfileStrategy>;
using TwoAxisEntryExitExpander = EntryExitExpander<Wireframe::TwoAxisProfileStrategy>;

template <>
void ConstantCuspEntryExitExpander::hideUnsupportedItems();
template <>
void FaceEntryExitExpander::hideUnsupportedItems();
template <>
void PlungeEntryExitExpander::hideUnsupportedItems();
template <>
void RoughEntryExitExpander::hideUnsupportedItems();
template <>
void ThreeAxisEntryExitExpander::hideUnsupportedItems();
template <>
void TwoAxisEntryExitExpander::hideUnsupportedItems();

using ConstantCuspLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<TriangleBased::ConstantCuspStrategy>;
using ConstantCuspMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<TriangleBased::ConstantCuspStrategy>;
using ConstantCuspTransitionExpander = UI::Milling::GeneralTransitionMarkup<TriangleBased::ConstantCuspStrategy>;
using FaceLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<Wireframe::FaceStrategy>;
using FaceMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<Wireframe::FaceStrategy>;
using FaceTransitionExpander = UI::Milling::GeneralTransitionMarkup<Wireframe::FaceStrategy>;
using PlungeLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<Plunge::PlungeStrategy>;
using PlungeMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<Plunge::PlungeStrategy>;
using PlungeTransitionExpander = UI::Milling::GeneralTransitionMarkup<Plunge::PlungeStrategy>;
using RoughLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<TriangleBased::RoughStrategy>;
using RoughMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<TriangleBased::RoughStrategy>;
using RoughTransitionExpander = UI::Milling::GeneralTransitionMarkup<TriangleBased::RoughStrategy>;
using ThreeAxisLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<Wireframe::ThreeAxisProfileStrategy>;
using ThreeAxisMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<Wireframe::ThreeAxisProfileStrategy>;
using ThreeAxisTransitionExpander = UI::Milling::GeneralTransitionMarkup<Wireframe::ThreeAxisProfileStrategy>;
using TwoAxisLeadInOutExpander = UI::Milling::GeneralLeadInOutMarkup<Wireframe::TwoAxisProfileStrategy>;
using TwoAxisMovementLevelExpander = UI::Milling::GeneralMovementLevelMarkup<Wireframe::TwoAxisProfileStrategy>;
using TwoAxisTransitionExpander = UI::Milling::GeneralTransitionMarkup<Wireframe::TwoAxisProfileStrategy>;

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::TriangleBased {
using ConstantCuspStartEndExpander = UI::Milling::GeneralStartEndMarkup<ConstantCuspStrategy>;
using RoughStartEndExpander = UI::Milling::GeneralStartEndMarkup<RoughStrategy>;
}  // namespace Kavri::Cam::MW::TriangleBased

namespace Kavri::Cam::MW::Wireframe {
using FaceStartEndExpander = UI::Milling::GeneralStartEndMarkup<FaceStrategy>;
using ThreeAxisStartEndExpander = UI::Milling::GeneralStartEndMarkup<ThreeAxisProfileStrategy>;
using TwoAxisStartEndExpander = UI::Milling::GeneralStartEndMarkup<TwoAxisProfileStrategy>;
}  // namespace Kavri::Cam::MW::Wireframe

namespace Kavri::Cam::MW::Plunge {
using PlungeStartEndExpander = UI::Milling::GeneralStartEndMarkup<PlungeStrategy>;
}  // namespace Kavri::Cam::MW::Plunge
