#include "ui/milling/expanders/PlungeExpanders.h"

namespace Kavri::Cam::MW::Milling {

UI::AggregateAccessorList PlungeEntryExitExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->ApproachRetract};
}

UI::Milling::ApproachRetractAccessor PlungeEntryExitExpander::getApproachRetractAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->ApproachRetract;
}

void PlungeEntryExitExpander::hideUnsupportedItems() { hideAutoEntryExit(); }

UI::AggregateAccessorList PlungeLeadInOutExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->ExtLeadInOut};
}

UI::Milling::LeadInOutGroup PlungeLeadInOutExpander::getLeadInOutAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->ExtLeadInOut;
}

std::optional<int> PlungeLeadInOutExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::AggregateAccessorList PlungeMovementLevelExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->MovementLevel};
}

UI::Milling::MovementLevelAccessor PlungeMovementLevelExpander::getMovementLevelAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->MovementLevel;
}

DoubleValue PlungeMovementLevelExpander::getToolDiameter() { return toolDiameter(); }

std::optional<DoubleValue> PlungeMovementLevelExpander::getInheritedLevel() { return inheritedLevel(); }

UI::AggregateAccessorList PlungeTransitionExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->Transition};
}

std::optional<int> PlungeTransitionExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::Milling::TransitionAccessor PlungeTransitionExpander::getTransitionAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->Transition;
}

DoubleValue PlungeTransitionExpander::getToolDiameter() { return toolDiameter(); }

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::Plunge {

UI::AggregateAccessorList PlungeStartEndExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->StartEndPoint};
}

UI::Milling::StartEndAccessor PlungeStartEndExpander::getStartEndAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->StartEndPoint;
}

}  // namespace Kavri::Cam::MW::Plunge
