#pragma once
// The top-level group of a turning machining: its geometry, its strategy, the
// turning regime and the auxiliary transformations. A family derives its own
// accessor from this and keeps its group name, GUIDs, version constant and
// overrides in its own unit.

#include "engine/parameters/MachiningParametersAccessorT.h"
#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {

template <class GeometryGroup, class StrategyGroup, class MachiningRegimesGroup = TurningMachiningFitsParametersAccessor,
          class AuxiliaryTransformationsGroup = AuxiliaryTransformationsParametersAccessor>
struct TurningParametersAccessorT : MachiningHeadGroupsT<GeometryGroup, StrategyGroup, MachiningRegimesGroup> {
    using Head = MachiningHeadGroupsT<GeometryGroup, StrategyGroup, MachiningRegimesGroup>;
    AggregateParameterAccessorT<AuxiliaryTransformationsGroup> AuxiliaryTransformations;
    Parameters* m_parameters;

    struct Ids {
        const wchar_t* group;
        const wchar_t* geometry;
        const wchar_t* strategy;
        const wchar_t* machiningRegimes;
        const wchar_t* auxiliaryTransformations;
    };
    static GroupSpec Spec(const wchar_t* name, const Ids& ids, const wchar_t* keyPrefix) {
        return Head::HeadSpec(name, ids.group, ids.geometry, ids.strategy, ids.machiningRegimes,
                              GroupParam(ids.auxiliaryTransformations, L"AuxiliaryTransformations",
                                         &AuxiliaryTransformationsGroup::GetType),
                              keyPrefix);
    }
    // The versions of the nested groups, for the family's GetVersion.
    static uint32_t NestedVersions() { return Head::HeadVersions() + AuxiliaryTransformationsGroup::GetVersion(); }

protected:
    explicit TurningParametersAccessorT(DescriptorBinder&& b)
        : Head(b),
          AuxiliaryTransformations(
              b.Next<AggregateParameterAccessorT<AuxiliaryTransformationsGroup>>(L"AuxiliaryTransformations")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW::Turning
