#include "ui/milling/expanders/ThreeAxisExpanders.h"

namespace Kavri::Cam::MW::Milling {

UI::AggregateAccessorList ThreeAxisEntryExitExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->ApproachRetract};
}

UI::Milling::ApproachRetractAccessor ThreeAxisEntryExitExpander::getApproachRetractAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->ApproachRetract;
}

void ThreeAxisEntryExitExpander::hideUnsupportedItems() { hideAutoEntryExit(); }

UI::AggregateAccessorList ThreeAxisLeadInOutExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->ExtLeadInOut};
}

UI::Milling::LeadInOutGroup ThreeAxisLeadInOutExpander::getLeadInOutAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->ExtLeadInOut;
}

std::optional<int> ThreeAxisLeadInOutExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::AggregateAccessorList ThreeAxisMovementLevelExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->MovementLevel};
}

UI::Milling::MovementLevelAccessor ThreeAxisMovementLevelExpander::getMovementLevelAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->MovementLevel;
}

DoubleValue ThreeAxisMovementLevelExpander::getToolDiameter() { return toolDiameter(); }

std::optional<DoubleValue> ThreeAxisMovementLevelExpander::getInheritedLevel() { return inheritedLevel(); }

UI::AggregateAccessorList ThreeAxisTransitionExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->Transition};
}

std::optional<int> ThreeAxisTransitionExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::Milling::TransitionAccessor ThreeAxisTransitionExpander::getTransitionAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->Transition;
}

DoubleValue ThreeAxisTransitionExpander::getToolDiameter() { return toolDiameter(); }

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::Wireframe {

UI::AggregateAccessorList ThreeAxisStartEndExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->StartEndPoint};
}

UI::Milling::StartEndAccessor ThreeAxisStartEndExpander::getStartEndAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->StartEndPoint;
}

}  // namespace Kavri::Cam::MW::Wireframe
