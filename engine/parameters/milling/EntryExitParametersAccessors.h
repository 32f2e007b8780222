#pragma once
// How a milling path begins and ends and how its passes are linked: the
// entry and exit of the whole path (EntryAndExitBase), the definition of safe
// transitions (LinksParametersBase), one kind of link (TransitionTypeBase),
// the links between layers, lines and zones with the adaptive-strategy
// transition (TransitionTypes), and the adaptive links (AdaptiveBase).

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/milling/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryStartEndPointParametersAccessor.h"

namespace Kavri::Cam::MW::Milling {

struct EntryAndExitBaseParametersAccessor {
    AggregateParameterAccessorT<AuxiliaryStartEndPointParametersAccessor> StartEndPoint;
    AggregateParameterAccessorT<AuxiliaryApproachRetractParametersAccessor> ApproachRetract;
    IntParameterAccessor StartFromHomePosition;  // HomePostion without AsStart
    IntParameterAccessor FirstEntryLink;         // MillingEntryLinkType
    IntParameterAccessor UseRampOnEntry;         // Entry
    IntParameterAccessor UseRampOnExit;          // Exit
    IntParameterAccessor LastExitLink;           // MillingExitLinkType
    IntParameterAccessor ReturnToHomePosition;   // HomePostion
    Parameters* m_parameters;

    explicit EntryAndExitBaseParametersAccessor(Parameters* p)
        : EntryAndExitBaseParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit EntryAndExitBaseParametersAccessor(DescriptorBinder&& b)
        : StartEndPoint(b.Next<AggregateParameterAccessorT<AuxiliaryStartEndPointParametersAccessor>>(L"StartEndPoint")),
          ApproachRetract(
              b.Next<AggregateParameterAccessorT<AuxiliaryApproachRetractParametersAccessor>>(L"ApproachRetract")),
          StartFromHomePosition(b.Next<IntParameterAccessor>(L"StartFromHomePosition")),
          FirstEntryLink(b.Next<IntParameterAccessor>(L"FirstEntryLink")),
          UseRampOnEntry(b.Next<IntParameterAccessor>(L"UseRampOnEntry")),
          UseRampOnExit(b.Next<IntParameterAccessor>(L"UseRampOnExit")),
          LastExitLink(b.Next<IntParameterAccessor>(L"LastExitLink")),
          ReturnToHomePosition(b.Next<IntParameterAccessor>(L"ReturnToHomePosition")),
          m_parameters(b.Finish()) {}
};

struct LinksParametersBaseParametersAccessor {
    IntParameterAccessor SafeTransitionDefinition;  // SafeTransitionType
    DoubleParameterAccessor GapSize;
    DoubleParameterAccessor ClearancePlaneHeight;
    DoubleParameterAccessor RetractPlaneIncremental;
    DoubleParameterAccessor MaxTransitionDistance;
    Parameters* m_parameters;

    explicit LinksParametersBaseParametersAccessor(Parameters* p)
        : LinksParametersBaseParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit LinksParametersBaseParametersAccessor(DescriptorBinder&& b)
        : SafeTransitionDefinition(b.Next<IntParameterAccessor>(L"SafeTransitionDefinition")),
          GapSize(b.Next<DoubleParameterAccessor>(L"GapSize")),
          ClearancePlaneHeight(b.Next<DoubleParameterAccessor>(L"ClearancePlaneHeight")),
          RetractPlaneIncremental(b.Next<DoubleParameterAccessor>(L"RetractPlaneIncremental")),
          MaxTransitionDistance(b.Next<DoubleParameterAccessor>(L"MaxTransitionDistance")),
          m_parameters(b.Finish()) {}
};

struct AdaptiveBaseParametersAccessor {
    DoubleParameterAccessor AdaptiveLinkClearance;
    DoubleParameterAccessor AdaptiveLinkLength;
    DoubleParameterAccessor AdaptiveLinksSafeDistance;
    DoubleParameterAccessor AdaptiveMaximalLinkRadius;
    Parameters* m_parameters;

    explicit AdaptiveBaseParametersAccessor(Parameters* p) : AdaptiveBaseParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AdaptiveBaseParametersAccessor(DescriptorBinder&& b)
        : AdaptiveLinkClearance(b.Next<DoubleParameterAccessor>(L"AdaptiveLinkClearance")),
          AdaptiveLinkLength(b.Next<DoubleParameterAccessor>(L"AdaptiveLinkLength")),
          AdaptiveLinksSafeDistance(b.Next<DoubleParameterAccessor>(L"AdaptiveLinksSafeDistance")),
          AdaptiveMaximalLinkRadius(b.Next<DoubleParameterAccessor>(L"AdaptiveMaximalLinkRadius")),
          m_parameters(b.Finish()) {}
};

struct TransitionTypeBaseParametersAccessor {
    IntParameterAccessor PassLinkType;  // PassLinkType
    IntParameterAccessor Entry;         // Entry
    IntParameterAccessor Exit;          // Exit
    Parameters* m_parameters;

    explicit TransitionTypeBaseParametersAccessor(Parameters* p)
        : TransitionTypeBaseParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TransitionTypeBaseParametersAccessor(DescriptorBinder&& b)
        : PassLinkType(b.Next<IntParameterAccessor>(L"PassLinkType")),
          Entry(b.Next<IntParameterAccessor>(L"Entry")),
          Exit(b.Next<IntParameterAccessor>(L"Exit")),
          m_parameters(b.Finish()) {}
};

// The three link kinds share one nested type; each gets defaults of its own here.
struct TransitionTypesParametersAccessor {
    AggregateParameterAccessorT<TransitionTypeBaseParametersAccessor> LinksBetweenLayers;
    AggregateParameterAccessorT<TransitionTypeBaseParametersAccessor> LinksBetweenLines;
    AggregateParameterAccessorT<TransitionTypeBaseParametersAccessor> LinksBetweenZones;
    AggregateParameterAccessorT<AdaptiveBaseParametersAccessor> AdaptiveStratagyTransition;
    Parameters* m_parameters;

    explicit TransitionTypesParametersAccessor(Parameters* p)
        : TransitionTypesParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TransitionTypesParametersAccessor(DescriptorBinder&& b)
        : LinksBetweenLayers(b.Next<AggregateParameterAccessorT<TransitionTypeBaseParametersAccessor>>(L"LinksBetweenLayers")),
          LinksBetweenLines(b.Next<AggregateParameterAccessorT<TransitionTypeBaseParametersAccessor>>(L"LinksBetweenLines")),
          LinksBetweenZones(b.Next<AggregateParameterAccessorT<TransitionTypeBaseParametersAccessor>>(L"LinksBetweenZones")),
          AdaptiveStratagyTransition(
              b.Next<AggregateParameterAccessorT<AdaptiveBaseParametersAccessor>>(L"AdaptiveStratagyTransition")),
          m_parameters(b.Finish()) {}
};

// Whether `parameter` belongs to the group or to one of its link kinds.
inline bool HoldsMember(TransitionTypesParametersAccessor& types, const BaseParameterAccessor& parameter) {
    const Parameters* set = parameter.GetParameters();
    return set && (set == types.m_parameters || set == types.LinksBetweenLayers->m_parameters ||
                   set == types.LinksBetweenLines->m_parameters || set == types.LinksBetweenZones->m_parameters ||
                   set == types.AdaptiveStratagyTransition->m_parameters);
}

// Whether `parameter` is a member of the entry-and-exit group that no milling
// conversion sends and no milling form shows: the home positions to start
// from and return to, the first entry's and last exit's links, and whether
// they ramp (a ramp enters as the lead group's ramp activations say).
inline bool IsUnsentEntryExitMember(EntryAndExitBaseParametersAccessor& g, const BaseParameterAccessor& parameter) {
    return IsAnyOfParameters(parameter, g.StartFromHomePosition, g.FirstEntryLink, g.LastExitLink, g.ReturnToHomePosition,
                             g.UseRampOnEntry, g.UseRampOnExit);
}

}  // namespace Kavri::Cam::MW::Milling
