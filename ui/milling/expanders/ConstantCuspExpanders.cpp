#include "ui/milling/expanders/ConstantCuspExpanders.h"

namespace Kavri::Cam::MW::Milling {

UI::AggregateAccessorList ConstantCuspEntryExitExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->ApproachRetract};
}

UI::Milling::ApproachRetractAccessor ConstantCuspEntryExitExpander::getApproachRetractAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->ApproachRetract;
}

void ConstantCuspEntryExitExpander::hideUnsupportedItems() {
    // The strategy always starts from a point of its own: no automatic entry
    // or exit, and no clearance plane.
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitStartEndPoint);
    offerEntryExitItem(kEntryExitAuto, false, kEntryExitStartEndPoint);
}

UI::AggregateAccessorList ConstantCuspLeadInOutExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->ExtLeadInOut};
}

UI::Milling::LeadInOutGroup ConstantCuspLeadInOutExpander::getLeadInOutAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->ExtLeadInOut;
}

std::optional<int> ConstantCuspLeadInOutExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::AggregateAccessorList ConstantCuspMovementLevelExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->MovementLevel};
}

UI::Milling::MovementLevelAccessor ConstantCuspMovementLevelExpander::getMovementLevelAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->MovementLevel;
}

DoubleValue ConstantCuspMovementLevelExpander::getToolDiameter() { return toolDiameter(); }

std::optional<DoubleValue> ConstantCuspMovementLevelExpander::getInheritedLevel() { return inheritedLevel(); }

UI::AggregateAccessorList ConstantCuspTransitionExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->Transition};
}

std::optional<int> ConstantCuspTransitionExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::Milling::TransitionAccessor ConstantCuspTransitionExpander::getTransitionAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->Transition;
}

DoubleValue ConstantCuspTransitionExpander::getToolDiameter() { return toolDiameter(); }

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::TriangleBased {

UI::AggregateAccessorList ConstantCuspStartEndExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->StartEndPoint};
}

UI::Milling::StartEndAccessor ConstantCuspStartEndExpander::getStartEndAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->StartEndPoint;
}

}  // namespace Kavri::Cam::MW::TriangleBased
