#pragma once
// The auxiliary pages of the two-axis profile strategy's form, each a markup on a
// tab of the form, answering from the strategy's parameters and the edited machining.

#include "ui/milling/GeneralMarkupsApproach.h"
#include "ui/milling/GeneralMarkupsLeadInOut.h"
#include "ui/milling/GeneralMarkupsMovementLevel.h"
#include "ui/milling/GeneralMarkupsStartEnd.h"
#include "ui/milling/GeneralMarkupsTransition.h"

namespace Kavri::Cam::MW::Milling {

class TwoAxisEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<Wireframe::TwoAxisProfileStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::ApproachRetractAccessor getApproachRetractAccessor() override;
    void hideUnsupportedItems() override;
};

class TwoAxisLeadInOutExpander : public UI::Milling::GeneralLeadInOutMarkup<Wireframe::TwoAxisProfileStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::LeadInOutGroup getLeadInOutAccessor() override;
    std::optional<int> getNumberOfPasses() override;
};

class TwoAxisMovementLevelExpander : public UI::Milling::GeneralMovementLevelMarkup<Wireframe::TwoAxisProfileStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::MovementLevelAccessor getMovementLevelAccessor() override;
    DoubleValue getToolDiameter() override;
    std::optional<DoubleValue> getInheritedLevel() override;
};

class TwoAxisTransitionExpander : public UI::Milling::GeneralTransitionMarkup<Wireframe::TwoAxisProfileStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    std::optional<int> getNumberOfPasses() override;
    UI::Milling::TransitionAccessor getTransitionAccessor() override;
    DoubleValue getToolDiameter() override;
};

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::Wireframe {

class TwoAxisStartEndExpander : public UI::Milling::GeneralStartEndMarkup<TwoAxisProfileStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::StartEndAccessor getStartEndAccessor() override;
};

}  // namespace Kavri::Cam::MW::Wireframe
