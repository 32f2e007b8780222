#pragma once
// The top-level group of a milling or hole machining: its geometry, its
// strategy, its cutting regime and its auxiliary transformation. A family
// derives its own accessor from this and keeps its group name, GUIDs, version
// constant and overrides in its own unit. (The turning groups name their last
// member AuxiliaryTransformations and have a template of their own.)

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

template <class GeometryGroup, class StrategyGroup, class MachiningRegimesGroup, class AuxiliaryTransformationGroup>
struct MachiningParametersAccessorT {
    AggregateParameterAccessorT<GeometryGroup> Geometry;
    AggregateParameterAccessorT<StrategyGroup> Strategy;
    AggregateParameterAccessorT<MachiningRegimesGroup> MachiningRegimes;
    AggregateParameterAccessorT<AuxiliaryTransformationGroup> AuxiliaryTransformation;
    Parameters* m_parameters;

    struct Ids {
        const wchar_t* group;
        const wchar_t* geometry;
        const wchar_t* strategy;
        const wchar_t* machiningRegimes;
        const wchar_t* auxiliaryTransformation;
    };
    static GroupSpec Spec(const wchar_t* name, const Ids& ids, const wchar_t* keyPrefix) {
        return GroupSpec(name, ids.group,
            {GroupParam(ids.geometry, L"Geometry", &GeometryGroup::GetType).NoHint(),
             GroupParam(ids.strategy, L"Strategy", &StrategyGroup::GetType).NoHint(),
             GroupParam(ids.machiningRegimes, L"MachiningRegimes", &MachiningRegimesGroup::GetType).NoHint(),
             GroupParam(ids.auxiliaryTransformation, L"AuxiliaryTransformation", &AuxiliaryTransformationGroup::GetType)
                 .NoHint()})
            .KeyPrefix(keyPrefix);
    }
    // The versions of the nested groups, for the family's GetVersion.
    static uint32_t NestedVersions() {
        return GeometryGroup::GetVersion() + StrategyGroup::GetVersion() + MachiningRegimesGroup::GetVersion() +
               AuxiliaryTransformationGroup::GetVersion();
    }

protected:
    explicit MachiningParametersAccessorT(DescriptorBinder&& b)
        : Geometry(b.Next<AggregateParameterAccessorT<GeometryGroup>>(L"Geometry")),
          Strategy(b.Next<AggregateParameterAccessorT<StrategyGroup>>(L"Strategy")),
          MachiningRegimes(b.Next<AggregateParameterAccessorT<MachiningRegimesGroup>>(L"MachiningRegimes")),
          AuxiliaryTransformation(
              b.Next<AggregateParameterAccessorT<AuxiliaryTransformationGroup>>(L"AuxiliaryTransformation")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW
