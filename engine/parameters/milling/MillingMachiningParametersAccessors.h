#pragma once
// The groups that milling machinings nest alike: the top-level group of a
// machining, its auxiliary transformation and its Links group. A family
// derives its own accessor from one of these and keeps its group name, GUIDs,
// version constant and overrides in its own unit; here are only the members,
// their binding order and the table of nested groups built from them.

#include "engine/parameters/MachiningParametersAccessorT.h"
#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "engine/parameters/milling/EntryExitParametersAccessors.h"
#include "engine/parameters/milling/LeadInOutParametersAccessors.h"
#include "engine/parameters/milling/MillingMachiningFitsParametersAccessor.h"

namespace Kavri::Cam::MW::Milling {

// A Links group: the link parameters and the family's transition types.
template <class TransitionTypesGroup>
struct LinksParametersAccessorT {
    AggregateParameterAccessorT<LinksParametersBaseParametersAccessor> LinksParameters;
    AggregateParameterAccessorT<TransitionTypesGroup> TransitionTypes;
    Parameters* m_parameters;

    struct Ids {
        const wchar_t* group;
        const wchar_t* linksParameters;
        const wchar_t* transitionTypes;
    };
    static GroupSpec Spec(const wchar_t* name, const Ids& ids, const wchar_t* keyPrefix) {
        return GroupSpec(name, ids.group,
            {GroupParam(ids.linksParameters, L"LinksParameters", &LinksParametersBaseParametersAccessor::GetType).NoHint(),
             GroupParam(ids.transitionTypes, L"TransitionTypes", &TransitionTypesGroup::GetType).NoHint()})
            .KeyPrefix(keyPrefix);
    }
    // The versions of the nested groups, for the family's GetVersion.
    static uint32_t NestedVersions() {
        return LinksParametersBaseParametersAccessor::GetVersion() + TransitionTypesGroup::GetVersion();
    }

protected:
    explicit LinksParametersAccessorT(DescriptorBinder&& b)
        : LinksParameters(b.Next<AggregateParameterAccessorT<LinksParametersBaseParametersAccessor>>(L"LinksParameters")),
          TransitionTypes(b.Next<AggregateParameterAccessorT<TransitionTypesGroup>>(L"TransitionTypes")),
          m_parameters(b.Finish()) {}
};

// An auxiliary transformation that keeps its links in a Links group.
template <class LinksGroup, class LeadInOutGroup>
struct AuxiliaryTransformationParametersAccessorT {
    AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor> EntryAndExit;
    AggregateParameterAccessorT<LinksGroup> Links;
    AggregateParameterAccessorT<LeadInOutGroup> LeadInOut;
    AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor> ExtLeadInOut;
    AggregateParameterAccessorT<AuxiliaryMovementLevelParametersAccessor> MovementLevel;
    AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor> Transition;
    Parameters* m_parameters;

    struct Ids {
        const wchar_t* group;
        const wchar_t* entryAndExit;
        const wchar_t* links;
        const wchar_t* leadInOut;
        const wchar_t* extLeadInOut;
        const wchar_t* movementLevel;
        const wchar_t* transition;
    };
    static GroupSpec Spec(const wchar_t* name, const Ids& ids, const wchar_t* keyPrefix) {
        return GroupSpec(name, ids.group,
            {GroupParam(ids.entryAndExit, L"EntryAndExit", &EntryAndExitBaseParametersAccessor::GetType).NoHint(),
             GroupParam(ids.links, L"Links", &LinksGroup::GetType).NoHint(),
             GroupParam(ids.leadInOut, L"LeadInOut", &LeadInOutGroup::GetType).NoHint(),
             GroupParam(ids.extLeadInOut, L"ExtLeadInOut", &AuxiliaryLeadInOutParametersAccessor::GetType).NoHint(),
             GroupParam(ids.movementLevel, L"MovementLevel", &AuxiliaryMovementLevelParametersAccessor::GetType).NoHint(),
             GroupParam(ids.transition, L"Transition", &AuxiliaryTransitionParametersAccessor::GetType).NoHint()})
            .KeyPrefix(keyPrefix);
    }
    static uint32_t NestedVersions() {
        return EntryAndExitBaseParametersAccessor::GetVersion() + LinksGroup::GetVersion() +
               LeadInOutGroup::GetVersion() + AuxiliaryLeadInOutParametersAccessor::GetVersion() +
               AuxiliaryMovementLevelParametersAccessor::GetVersion() + AuxiliaryTransitionParametersAccessor::GetVersion();
    }

protected:
    explicit AuxiliaryTransformationParametersAccessorT(DescriptorBinder&& b)
        : EntryAndExit(b.Next<AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor>>(L"EntryAndExit")),
          Links(b.Next<AggregateParameterAccessorT<LinksGroup>>(L"Links")),
          LeadInOut(b.Next<AggregateParameterAccessorT<LeadInOutGroup>>(L"LeadInOut")),
          ExtLeadInOut(b.Next<AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor>>(L"ExtLeadInOut")),
          MovementLevel(b.Next<AggregateParameterAccessorT<AuxiliaryMovementLevelParametersAccessor>>(L"MovementLevel")),
          Transition(b.Next<AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor>>(L"Transition")),
          m_parameters(b.Finish()) {}
};

// An auxiliary transformation that holds the link parameters and the
// transition types itself, with no Links group, and the plain leads.
struct InlineLinksAuxiliaryTransformationParameters {
    AggregateParameterAccessorT<LinksParametersBaseParametersAccessor> LinksParameters;
    AggregateParameterAccessorT<TransitionTypesParametersAccessor> TransitionTypes;
    AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor> EntryAndExit;
    AggregateParameterAccessorT<LeadInOutParametersAccessor> LeadInOut;
    AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor> ExtLeadInOut;
    AggregateParameterAccessorT<AuxiliaryMovementLevelParametersAccessor> MovementLevel;
    AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor> Transition;
    Parameters* m_parameters;

    struct Ids {
        const wchar_t* group;
        const wchar_t* linksParameters;
        const wchar_t* transitionTypes;
        const wchar_t* entryAndExit;
        const wchar_t* leadInOut;
        const wchar_t* extLeadInOut;
        const wchar_t* movementLevel;
        const wchar_t* transition;
    };
    static GroupSpec Spec(const wchar_t* name, const Ids& ids, const wchar_t* keyPrefix) {
        return GroupSpec(name, ids.group,
            {GroupParam(ids.linksParameters, L"LinksParameters", &LinksParametersBaseParametersAccessor::GetType).NoHint(),
             GroupParam(ids.transitionTypes, L"TransitionTypes", &TransitionTypesParametersAccessor::GetType).NoHint(),
             GroupParam(ids.entryAndExit, L"EntryAndExit", &EntryAndExitBaseParametersAccessor::GetType).NoHint(),
             GroupParam(ids.leadInOut, L"LeadInOut", &LeadInOutParametersAccessor::GetType).NoHint(),
             GroupParam(ids.extLeadInOut, L"ExtLeadInOut", &AuxiliaryLeadInOutParametersAccessor::GetType).NoHint(),
             GroupParam(ids.movementLevel, L"MovementLevel", &AuxiliaryMovementLevelParametersAccessor::GetType).NoHint(),
             GroupParam(ids.transition, L"Transition", &AuxiliaryTransitionParametersAccessor::GetType).NoHint()})
            .KeyPrefix(keyPrefix);
    }
    static uint32_t NestedVersions() {
        return LinksParametersBaseParametersAccessor::GetVersion() + TransitionTypesParametersAccessor::GetVersion() +
               EntryAndExitBaseParametersAccessor::GetVersion() + LeadInOutParametersAccessor::GetVersion() +
               AuxiliaryLeadInOutParametersAccessor::GetVersion() + AuxiliaryMovementLevelParametersAccessor::GetVersion() +
               AuxiliaryTransitionParametersAccessor::GetVersion();
    }

protected:
    explicit InlineLinksAuxiliaryTransformationParameters(DescriptorBinder&& b)
        : LinksParameters(b.Next<AggregateParameterAccessorT<LinksParametersBaseParametersAccessor>>(L"LinksParameters")),
          TransitionTypes(b.Next<AggregateParameterAccessorT<TransitionTypesParametersAccessor>>(L"TransitionTypes")),
          EntryAndExit(b.Next<AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor>>(L"EntryAndExit")),
          LeadInOut(b.Next<AggregateParameterAccessorT<LeadInOutParametersAccessor>>(L"LeadInOut")),
          ExtLeadInOut(b.Next<AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor>>(L"ExtLeadInOut")),
          MovementLevel(b.Next<AggregateParameterAccessorT<AuxiliaryMovementLevelParametersAccessor>>(L"MovementLevel")),
          Transition(b.Next<AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor>>(L"Transition")),
          m_parameters(b.Finish()) {}
};

// The top-level group of a milling machining whose auxiliary transformation
// is named AuxiliaryTransformation.
template <class GeometryGroup, class StrategyGroup, class AuxiliaryTransformationGroup>
using MillingParametersAccessorT =
    MachiningParametersAccessorT<GeometryGroup, StrategyGroup, MillingMachiningFitsParametersAccessor,
                                 AuxiliaryTransformationGroup>;

}  // namespace Kavri::Cam::MW::Milling
