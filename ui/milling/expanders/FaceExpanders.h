#pragma once
// The auxiliary pages of the wireframe face strategy's form, each a markup on a
// tab of the form, answering from the strategy's parameters and the edited machining.

#include "ui/milling/GeneralMarkupsApproach.h"
#include "ui/milling/GeneralMarkupsLeadInOut.h"
#include "ui/milling/GeneralMarkupsMovementLevel.h"
#include "ui/milling/GeneralMarkupsStartEnd.h"
#include "ui/milling/GeneralMarkupsTransition.h"

namespace Kavri::Cam::MW::Milling {

class FaceEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<Wireframe::FaceStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::ApproachRetractAccessor getApproachRetractAccessor() override;
    void hideUnsupportedItems() override;
};

class FaceLeadInOutExpander : public UI::Milling::GeneralLeadInOutMarkup<Wireframe::FaceStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::LeadInOutGroup getLeadInOutAccessor() override;
    std::optional<int> getNumberOfPasses() override;
};

class FaceMovementLevelExpander : public UI::Milling::GeneralMovementLevelMarkup<Wireframe::FaceStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::MovementLevelAccessor getMovementLevelAccessor() override;
    DoubleValue getToolDiameter() override;
    std::optional<DoubleValue> getInheritedLevel() override;
};

class FaceTransitionExpander : public UI::Milling::GeneralTransitionMarkup<Wireframe::FaceStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    std::optional<int> getNumberOfPasses() override;
    UI::Milling::TransitionAccessor getTransitionAccessor() override;
    DoubleValue getToolDiameter() override;
};

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::Wireframe {

class FaceStartEndExpander : public UI::Milling::GeneralStartEndMarkup<FaceStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::StartEndAccessor getStartEndAccessor() override;
};

}  // namespace Kavri::Cam::MW::Wireframe
