#pragma once
// The auxiliary pages of the constant-cusp strategy's form, each a markup on a
// tab of the form, answering from the strategy's parameters and the edited machining.

#include "ui/milling/GeneralMarkupsApproach.h"
#include "ui/milling/GeneralMarkupsLeadInOut.h"
#include "ui/milling/GeneralMarkupsMovementLevel.h"
#include "ui/milling/GeneralMarkupsStartEnd.h"
#include "ui/milling/GeneralMarkupsTransition.h"

namespace Kavri::Cam::MW::Milling {

class ConstantCuspEntryExitExpander : public UI::Milling::GeneralApproachRetractMarkup<TriangleBased::ConstantCuspStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::ApproachRetractAccessor getApproachRetractAccessor() override;
    void hideUnsupportedItems() override;
};

class ConstantCuspLeadInOutExpander : public UI::Milling::GeneralLeadInOutMarkup<TriangleBased::ConstantCuspStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::LeadInOutGroup getLeadInOutAccessor() override;
    std::optional<int> getNumberOfPasses() override;
};

class ConstantCuspMovementLevelExpander : public UI::Milling::GeneralMovementLevelMarkup<TriangleBased::ConstantCuspStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::MovementLevelAccessor getMovementLevelAccessor() override;
    DoubleValue getToolDiameter() override;
    std::optional<DoubleValue> getInheritedLevel() override;
};

class ConstantCuspTransitionExpander : public UI::Milling::GeneralTransitionMarkup<TriangleBased::ConstantCuspStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    std::optional<int> getNumberOfPasses() override;
    UI::Milling::TransitionAccessor getTransitionAccessor() override;
    DoubleValue getToolDiameter() override;
};

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::TriangleBased {

class ConstantCuspStartEndExpander : public UI::Milling::GeneralStartEndMarkup<ConstantCuspStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override;
    UI::Milling::StartEndAccessor getStartEndAccessor() override;
};

}  // namespace Kavri::Cam::MW::TriangleBased
