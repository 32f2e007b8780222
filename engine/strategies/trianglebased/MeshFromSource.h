#pragma once
// The values the triangle-mesh and plunge strategies take from the model: the
// height limits follow the coordinate system first; then the limits' numbers
// and offsets, the part allowance, the geometry's offsets and safe gap, the
// strategy's own numbers and the auxiliary group's lengths come from the
// strategy's default getter.

#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"

#include <vector>

namespace Kavri::Cam::MW::TriangleBased {

using HeightLimit = CompoundModelRefGroup;

// True when the value was answered; false leaves it to the caller. `limits`
// are the geometry's height limits, `own` the strategy's numbers besides the
// geometry's offsets and safe gap and the auxiliary group's lengths.
template <class Root, class Getter>
bool HandleMeshFromSource(ValueFromSourceContext& context, Root& root, Getter& defaults, MCS* mcs,
                          const std::vector<HeightLimit*>& limits,
                          const std::vector<const DoubleParameterAccessor*>& own) {
    auto& g = *root.Geometry.Get();
    if (FollowCoordsAndRegenerateTotals(context, mcs, limits)) return true;

    BaseValue* value = context.GetValue();
    if (value && value->AsDouble())
        for (HeightLimit* limit : limits)
            for (const DoubleParameterAccessor* p : {&(*limit)->Numeric, &(*limit)->TotalOffset})
                if (context.IsForParameter(*p)) {
                    value->AsDouble()->TakeValue(defaults.GetDefaultValue(*p).AsDoubleValue());
                    return true;
                }
    if (context.IsForParameter(g.PartAllowance) && value && value->AsInt()) {
        value->AsInt()->SetValue(defaults.GetDefaultValue(g.PartAllowance).AsIntValue().GetValue());
        return true;
    }
    if (value && value->AsDouble()) {
        std::vector<const DoubleParameterAccessor*> members = {&g.GlobalOffset, &g.RadialOffset, &g.AxialOffset,
                                                               &g.SafeGap};
        members.insert(members.end(), own.begin(), own.end());
        AppendAuxiliaryFromSource(*root.AuxiliaryTransformation.Get(), members);
        if (TakeMemberDefault(context, *value, members, defaults)) return true;
    }
    return false;
}

}  // namespace Kavri::Cam::MW::TriangleBased
