#pragma once
// Which members of a milling machining's links group (the safe transition,
// its gap and clearance height, the retract increment and the maximum
// transition distance) and of its transition types its conversion sends.

#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/milling/EntryExitParametersAccessors.h"

#include <optional>

namespace Kavri::Cam::MW::Milling {

// The milling conversions hand the clearance conversion a definition of the
// geometry alone, and the movement level's clearance then sets the plane's
// height, axis and increments: the links group reaches no path. Only the
// layer links of a cycloid two-axis profile rise to the height its safe
// transition gives (`cycloidLinkHeight`): by its kind, the gap (but on a plane
// of the user's) and the clearance height. Nothing for a parameter of another
// group.
inline std::optional<bool> LinksMemberUsed(LinksParametersBaseParametersAccessor& links,
                                           const BaseParameterAccessor& parameter, bool cycloidLinkHeight) {
    if (!links.m_parameters || parameter.GetParameters() != links.m_parameters) return std::nullopt;
    if (!cycloidLinkHeight) return false;
    constexpr int kUserDefinedPlane = 1;
    if (IsAnyOfParameters(parameter, links.SafeTransitionDefinition, links.ClearancePlaneHeight)) return true;
    if (IsSameParameter(parameter, links.GapSize)) return links.SafeTransitionDefinition.GetValue() != kUserDefinedPlane;
    return false;
}

// A links group that nests the links parameters beside its transition types
// (the rough's, constant cusp's and plunge milling's): the transition types
// are read by no conversion (the links come from the transition group), the
// links parameters as above.
template <class LinksGroup>
std::optional<bool> LinksGroupMemberUsed(LinksGroup& group, const BaseParameterAccessor& parameter) {
    if (HoldsMember(*group.TransitionTypes.Get(), parameter)) return false;
    return LinksMemberUsed(*group.LinksParameters.Get(), parameter, false);
}

}  // namespace Kavri::Cam::MW::Milling
