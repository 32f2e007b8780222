#include "ui/milling/expanders/TwoAxisExpanders.h"

#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"

namespace Kavri::Cam::MW::Milling {

UI::AggregateAccessorList TwoAxisEntryExitExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->ApproachRetract};
}

UI::Milling::ApproachRetractAccessor TwoAxisEntryExitExpander::getApproachRetractAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->ApproachRetract;
}

void TwoAxisEntryExitExpander::hideUnsupportedItems() {
    // Only a profile may enter and leave without a movement; roughing, and
    // either kind on an automatic entry or a clearance plane, starts from the
    // start-and-end point instead.
    ParametersAccessor accessor = GetParametersAccessor();
    const bool rough = accessor.Strategy->StrategyType.GetValue() == static_cast<int>(Wireframe::TwoAxisStrategyType::Rough);
    offerEntryExitItem(kEntryExitNone, !rough, kEntryExitStartEndPoint);
    hideAutoEntryExit();
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitStartEndPoint);
}

UI::AggregateAccessorList TwoAxisLeadInOutExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->ExtLeadInOut};
}

UI::Milling::LeadInOutGroup TwoAxisLeadInOutExpander::getLeadInOutAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->ExtLeadInOut;
}

std::optional<int> TwoAxisLeadInOutExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::AggregateAccessorList TwoAxisMovementLevelExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->MovementLevel};
}

UI::Milling::MovementLevelAccessor TwoAxisMovementLevelExpander::getMovementLevelAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->MovementLevel;
}

DoubleValue TwoAxisMovementLevelExpander::getToolDiameter() { return toolDiameter(); }

std::optional<DoubleValue> TwoAxisMovementLevelExpander::getInheritedLevel() { return inheritedLevel(); }

UI::AggregateAccessorList TwoAxisTransitionExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->Transition};
}

std::optional<int> TwoAxisTransitionExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::Milling::TransitionAccessor TwoAxisTransitionExpander::getTransitionAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->Transition;
}

DoubleValue TwoAxisTransitionExpander::getToolDiameter() { return toolDiameter(); }

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::Wireframe {

UI::AggregateAccessorList TwoAxisStartEndExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->StartEndPoint};
}

UI::Milling::StartEndAccessor TwoAxisStartEndExpander::getStartEndAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->StartEndPoint;
}

}  // namespace Kavri::Cam::MW::Wireframe
