#pragma once
// The double members of a wireframe strategy's auxiliary transformations
// whose values the model gives: start and end points, the movement level,
// approach and retract positions, the lead-out height and feed, transition
// distances and the heights and points of the sixteen lead groups.

#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"

#include <vector>

namespace Kavri::Cam::MW::Wireframe {

// Appends the members of the group (any auxiliary-transformation accessor
// with EntryAndExit, MovementLevel, ExtLeadInOut and Transition), in the
// order the strategies compare them.
template <class Auxiliary>
void AppendAuxiliaryFromSourceMembers(Auxiliary& aux, std::vector<const DoubleParameterAccessor*>& members) {
    auto& points = *aux.EntryAndExit->StartEndPoint.Get();
    for (const DoubleParameterAccessor* p :
         {&points.StartX, &points.StartY, &points.StartZ, &points.EndX, &points.EndY, &points.EndZ})
        members.push_back(p);
    members.push_back(&aux.MovementLevel->Z);
    auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
    for (const DoubleParameterAccessor* p : {&approach.StartPosX, &approach.StartPosY, &approach.StartPosZ,
                                             &approach.EndPosX, &approach.EndPosY, &approach.EndPosZ})
        members.push_back(p);
    auto& leads = *aux.ExtLeadInOut.Get();
    members.push_back(&leads.LeadOutHeight);
    members.push_back(&leads.LeadOutFeed);
    auto& transition = *aux.Transition.Get();
    for (const DoubleParameterAccessor* p : {&transition.AreaLargeMinDistanceValue, &transition.OutGroupExtMinDistanceValue,
                                             &transition.LayerOutGroupExtMinDistanceValue})
        members.push_back(p);
    const Milling::LeadCommonParameters* leadGroups[] = {
        leads.LeadInCommon.Get(),         leads.LeadOutCommon.Get(),        leads.FirstLeadIn.Get(),
        leads.LastLeadOut.Get(),          leads.WithinGroupLeadIn.Get(),    leads.WithinGroupLeadOut.Get(),
        leads.BetweenGroupsLeadIn.Get(),  leads.BetweenGroupsLeadOut.Get(), leads.BetweenLayersLeadIn.Get(),
        leads.BetweenLayersLeadOut.Get(), leads.BetweenLayersGroupLeadIn.Get(),
        leads.BetweenLayersGroupLeadOut.Get(), leads.SmallAreaLeadIn.Get(), leads.SmallAreaLeadOut.Get(),
        leads.LargeAreaLeadIn.Get(),      leads.LargeAreaLeadOut.Get()};
    for (const Milling::LeadCommonParameters* lead : leadGroups)
        for (const DoubleParameterAccessor* p : {&lead->Height, &lead->HelixHeight, &lead->X, &lead->Y, &lead->Z})
            members.push_back(p);
}

}  // namespace Kavri::Cam::MW::Wireframe
