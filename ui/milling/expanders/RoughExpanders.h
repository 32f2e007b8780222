#pragma once
// The auxiliary pages of the triangle-mesh rough strategy's form, each a markup on a
// tab of the form, answering from the strategy's parameters and the edited machining.

#include "ui/milling/GeneralMarkupsApproach.h"
#include "ui/milling/GeneralMarkupsLeadInOut.h"
#include "ui/milling/GeneralMarkupsMovementLevel.h"
#include "ui/milling/GeneralMarkupsStartEnd.h"
#include "ui/milling/GeneralMarkupsTransition.h"

namespace Kavri::Cam::MW::Milling {

class RoughEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<TriangleBased::RoughStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::ApproachRetractAccessor getApproachRetractAccessor() override;
    void hideUnsupportedItems() override;
};

class RoughLeadInOutExpander : public UI::Milling::GeneralLeadInOutMarkup<TriangleBased::RoughStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::LeadInOutGroup getLeadInOutAccessor() override;
    std::optional<int> getNumberOfPasses() override;
};

class RoughMovementLevelExpander : public UI::Milling::GeneralMovementLevelMarkup<TriangleBased::RoughStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::MovementLevelAccessor getMovementLevelAccessor() override;
    DoubleValue getToolDiameter() override;
    std::optional<DoubleValue> getInheritedLevel() override;
};

class RoughTransitionExpander : public UI::Milling::GeneralTransitionMarkup<TriangleBased::RoughStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    std::optional<int> getNumberOfPasses() override;
    UI::Milling::TransitionAccessor getTransitionAccessor() override;
    DoubleValue getToolDiameter() override;
};

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::TriangleBased {

class RoughStartEndExpander : public UI::Milling::GeneralStartEndMarkup<RoughStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::StartEndAccessor getStartEndAccessor() override;
};

}  // namespace Kavri::Cam::MW::TriangleBased
