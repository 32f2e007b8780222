#pragma once
// The top-level group of a milling or hole machining: its geometry, its
// strategy, its cutting regime and its auxiliary transformation. A family
// derives its own accessor from this and keeps its group name, GUIDs, version
// constant and overrides in its own unit. (The turning groups name their last
// member AuxiliaryTransformations and have a template of their own.)

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

// The three groups every machining's top-level group opens with, bound first:
// its geometry, its strategy and its cutting regime. The family templates
// below add the auxiliary group under the name their tables give it.
template <class GeometryGroup, class StrategyGroup, class MachiningRegimesGroup>
struct MachiningHeadGroupsT {
    AggregateParameterAccessorT<GeometryGroup> Geometry;
    AggregateParameterAccessorT<StrategyGroup> Strategy;
    AggregateParameterAccessorT<MachiningRegimesGroup> MachiningRegimes;

protected:
    // The top-level table: the three groups, then `auxiliary`.
    static GroupSpec HeadSpec(const wchar_t* name, const wchar_t* group, const wchar_t* geometry,
                              const wchar_t* strategy, const wchar_t* machiningRegimes, ParamSpec auxiliary,
                              const wchar_t* keyPrefix) {
        return GroupSpec(name, group,
            {GroupParam(geometry, L"Geometry", &GeometryGroup::GetType).NoHint(),
             GroupParam(strategy, L"Strategy", &StrategyGroup::GetType).NoHint(),
             GroupParam(machiningRegimes, L"MachiningRegimes", &MachiningRegimesGroup::GetType).NoHint(),
             auxiliary.NoHint()})
            .KeyPrefix(keyPrefix);
    }
    static uint32_t HeadVersions() {
        return GeometryGroup::GetVersion() + StrategyGroup::GetVersion() + MachiningRegimesGroup::GetVersion();
    }

    explicit MachiningHeadGroupsT(DescriptorBinder& b)
        : Geometry(b.Next<AggregateParameterAccessorT<GeometryGroup>>(L"Geometry")),
          Strategy(b.Next<AggregateParameterAccessorT<StrategyGroup>>(L"Strategy")),
          MachiningRegimes(b.Next<AggregateParameterAccessorT<MachiningRegimesGroup>>(L"MachiningRegimes")) {}
};

template <class GeometryGroup, class StrategyGroup, class MachiningRegimesGroup, class AuxiliaryTransformationGroup>
struct MachiningParametersAccessorT : MachiningHeadGroupsT<GeometryGroup, StrategyGroup, MachiningRegimesGroup> {
    using Head = MachiningHeadGroupsT<GeometryGroup, StrategyGroup, MachiningRegimesGroup>;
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
        return Head::HeadSpec(name, ids.group, ids.geometry, ids.strategy, ids.machiningRegimes,
                              GroupParam(ids.auxiliaryTransformation, L"AuxiliaryTransformation",
                                         &AuxiliaryTransformationGroup::GetType),
                              keyPrefix);
    }
    // The versions of the nested groups, for the family's GetVersion.
    static uint32_t NestedVersions() { return Head::HeadVersions() + AuxiliaryTransformationGroup::GetVersion(); }

protected:
    explicit MachiningParametersAccessorT(DescriptorBinder&& b)
        : Head(b),
          AuxiliaryTransformation(
              b.Next<AggregateParameterAccessorT<AuxiliaryTransformationGroup>>(L"AuxiliaryTransformation")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW
