#pragma once
// What the cut-off and face strategies share: the migration of old sets and
// the values recomputed from the model. Templates over the strategy's
// top-level group accessor Root.

#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/strategies/turning/TurningRegimesFromSource.h"
#include "engine/task/ConvertedTask.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"

#include <memory>
#include <vector>

namespace Kavri::Cam::MW::Turning {

// Types the set; a set of this type stored before `bound` that holds
// SourceGeometry 1 (the picked geometry then) holds 2 afterwards.
template <class Root>
void RegisterTurningParameters(const BaseMwStrategy& strategy, Parameters& parameters, uint32_t bound) {
    const auto& stored = parameters.GetType();
    const auto& current = Root::GetType();
    bool becomesUserDefined = false;
    if (stored && stored->GetUID() == current->GetUID() && stored->GetVersion() < bound)
        becomesUserDefined = Root(&parameters).Geometry->SourceGeometry.GetValue() == 1;
    strategy.BaseMwStrategy::RegisterParameters(parameters);
    if (becomesUserDefined) Root(&parameters).Geometry->SourceGeometry.SetValue(2);
}

// Answers a value marked as taken from the model from the strategy's getter:
// the listed integers, then the numbers of the geometry and the auxiliary
// movements. The stored axis and diameters follow the coordinate system first.
template <class Root, class Getter>
bool HandleTurningFromSource(ValueFromSourceContext& context, std::vector<const IntParameterAccessor*> integers) {
    Machining& machining = *context.GetMachining();
    Root root(context.GetParameters());
    Getter defaults(machining);
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    auto* geometry = root.Geometry.Get();
    if (FollowCoordsAndRegenerateTotals(context, mcs, {&geometry->Axis}, {&geometry->InsideDiameter, &geometry->OuterDiameter}))
        return true;

    BaseValue* value = context.GetValue();
    if (!value) return false;
    auto& aux = *root.AuxiliaryTransformations.Get();
    const auto zone = AuxiliaryIntegersFromSource(aux);
    integers.insert(integers.begin(), zone.begin(), zone.end());
    if (value->AsInt()) {
        const IntParameterAccessor* member = RequestedMember(context, integers);
        return member && TakeGetterValue(*value, *member, defaults);
    }
    if (!value->AsDouble()) return false;
    auto& g = *geometry;
    std::vector<const DoubleParameterAccessor*> members = {
        &g.Axis->Numeric, &g.OuterDiameter->Numeric, &g.InsideDiameter->Numeric, &g.Axis->TotalOffset,
        &g.OuterDiameter->TotalOffset, &g.InsideDiameter->TotalOffset, &g.AxialOffset, &g.LimitsOffset,
        &g.HolderClearance};
    AppendAuxiliaryFromSource(aux, members);
    if (const DoubleParameterAccessor* member = RequestedMember(context, members))
        return TakeGetterValue(*value, *member, defaults);
    return TakeRegimeFromSource(context, root, defaults);
}

}  // namespace Kavri::Cam::MW::Turning
