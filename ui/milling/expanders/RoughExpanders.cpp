#include "ui/milling/expanders/RoughExpanders.h"

namespace Kavri::Cam::MW::Milling {

UI::AggregateAccessorList RoughEntryExitExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->ApproachRetract};
}

UI::Milling::ApproachRetractAccessor RoughEntryExitExpander::getApproachRetractAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->ApproachRetract;
}

void RoughEntryExitExpander::hideUnsupportedItems() {
    // Only the layered strategies may enter and leave without a movement.
    ParametersAccessor accessor = GetParametersAccessor();
    const int strategies = accessor.Strategy->Strategies.GetValue();
    const bool none = strategies == static_cast<int>(TriangleBased::RoughStrategies::ConstantZ) ||
                      strategies == static_cast<int>(TriangleBased::RoughStrategies::Complex);
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitAuto);
    offerEntryExitItem(kEntryExitNone, none, kEntryExitAuto);
}

UI::AggregateAccessorList RoughLeadInOutExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->ExtLeadInOut};
}

UI::Milling::LeadInOutGroup RoughLeadInOutExpander::getLeadInOutAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->ExtLeadInOut;
}

std::optional<int> RoughLeadInOutExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::AggregateAccessorList RoughMovementLevelExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->MovementLevel};
}

UI::Milling::MovementLevelAccessor RoughMovementLevelExpander::getMovementLevelAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->MovementLevel;
}

DoubleValue RoughMovementLevelExpander::getToolDiameter() { return toolDiameter(); }

std::optional<DoubleValue> RoughMovementLevelExpander::getInheritedLevel() { return inheritedLevel(); }

UI::AggregateAccessorList RoughTransitionExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    return {&aux, &aux->Transition};
}

std::optional<int> RoughTransitionExpander::getNumberOfPasses() { return numberOfPasses(); }

UI::Milling::TransitionAccessor RoughTransitionExpander::getTransitionAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->Transition;
}

DoubleValue RoughTransitionExpander::getToolDiameter() { return toolDiameter(); }

}  // namespace Kavri::Cam::MW::Milling

namespace Kavri::Cam::MW::TriangleBased {

UI::AggregateAccessorList RoughStartEndExpander::GetAggregateAccessors(ParametersAccessor& accessor) {
    auto& aux = auxiliary(accessor);
    auto& entryAndExit = aux->EntryAndExit;
    return {&aux, &entryAndExit, &entryAndExit->StartEndPoint};
}

UI::Milling::StartEndAccessor RoughStartEndExpander::getStartEndAccessor() {
    ParametersAccessor accessor = GetParametersAccessor();
    return auxiliary(accessor)->EntryAndExit->StartEndPoint;
}

}  // namespace Kavri::Cam::MW::TriangleBased
