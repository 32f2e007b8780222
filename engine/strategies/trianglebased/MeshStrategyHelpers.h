#pragma once
// Small pieces the triangle-mesh strategies share: message texts of the validators, body sequences of the converters,
// and the step that turns one area wire into containment curves.

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsBodies.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/EntryExitParametersAccessors.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/Vector.h"

#include <memory>
#include <vector>

class mwCurvArray;

namespace Kavri::Cam::MW {
class NurbsConverter;
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::TriangleBased {

// The default of the parameter's descriptor.
DoubleValue DeclaredDefault(const DoubleParameterAccessor& parameter);

// The number in the unit, 4 decimals, trailing zeros removed.
CString InUnit(const DoubleValue& value, const kvtypes::Unit* unit);
// A height limit's message: the key's text with the value and its unit.
CString LimitMessage(const wchar_t* key, const wchar_t* text, const DoubleValue& value, const kvtypes::Unit* unit);

// The non-empty identifiers of a ";"-separated list.
std::vector<CString> SplitIds(const CString& text);
std::shared_ptr<IEnumerable<PKBodyInfo>> Sequence(std::vector<PKBodyInfo> bodies);
std::vector<PKBodyInfo> BodiesOf(const std::vector<PkBodyInfoAllowance>& items);
std::vector<PKBodyInfo> ToVector(const std::shared_ptr<IEnumerable<PKBodyInfo>>& sequence);

// What one area wire is turned into containment curves with.
struct ContainmentWireContext {
    double toolRadius = 0.0;          // metres
    KVM::SSE::Matrix4d toMcs;         // the MCS transform
    KVM::SSE::Vector3d mcsZ;          // the MCS Z axis, global
    bool dropVertical = false;        // planar wires standing upright bound nothing
    NurbsConverter* curves = nullptr;
    mwCurvArray* target = nullptr;
};

// Offsets the wire by its border against the common border (not when common;
// borders and offsets in metres), moves it into the MCS and appends its curves.
// The wire may be replaced by its offset; the caller deletes what it holds.
void AddContainmentWire(const ContainmentWireContext& context, kvpk::UniqueEntityPtr<int>& wire, bool isCommon,
                        int commonBorder, int border, double commonOffset, double offset);

// The outline wires of an area element's object: a profile's, or the
// outline of another identified object; none for anything else.
std::vector<kvpk::UniqueEntityPtr<int>> AreaElementWires(const GenericObjectInfo& info);

// Every area element's wires added as containment curves with its own border
// and offset; no element is common when the area is inverted.
template <class Areas>
void AddAreaContainment(const ContainmentWireContext& context, Areas& areas, CKvw32Doc& document, bool inverted,
                        int commonBorder, double commonOffset) {
    for (const auto& area : areas) {
        if (!area) continue;
        const bool isCommon = !inverted && area->IsCommon.GetValue();
        for (auto& wire : AreaElementWires(area->Element.GetObjectInfo(document)))
            AddContainmentWire(context, wire, isCommon, commonBorder, area->Border.GetValue(), commonOffset,
                               area->Offset.GetValueAs(KVUnits::Meter));
    }
}

// The links' gap: the safety zone's gap above the part and stock where the
// links take it from the zone and there is one, else the declared default;
// in the gap's unit.
DoubleValue LinkGapDefault(Milling::LinksParametersBaseParametersAccessor& links,
                           const DirectGeometryAccessor& geometries, const Part* part);
// The clearance plane: the top of the part, stock and fixture in the MCS, in
// the parameter's unit.
DoubleValue ClearancePlaneDefault(Milling::LinksParametersBaseParametersAccessor& links,
                                  const DirectGeometryAccessor& geometries, const Part* part);

// The lengths of an auxiliary-transformation group (any accessor with
// EntryAndExit, MovementLevel, ExtLeadInOut and Transition) whose values the
// model gives: start and end points, the movement level, approach and
// retract positions, lead-out height and feed, transition distances and the
// sixteen lead groups' heights and points.
template <class Auxiliary>
void AppendAuxiliaryFromSourceMembers(Auxiliary& aux, std::vector<const DoubleParameterAccessor*>& members) {
    auto& points = *aux.EntryAndExit->StartEndPoint.Get();
    for (const DoubleParameterAccessor* p : {&points.StartX, &points.StartY, &points.StartZ, &points.EndX, &points.EndY, &points.EndZ})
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
        leads.LeadInCommon.Get(),         leads.LeadOutCommon.Get(),          leads.FirstLeadIn.Get(),
        leads.LastLeadOut.Get(),          leads.WithinGroupLeadIn.Get(),      leads.WithinGroupLeadOut.Get(),
        leads.BetweenGroupsLeadIn.Get(),  leads.BetweenGroupsLeadOut.Get(),   leads.BetweenLayersLeadIn.Get(),
        leads.BetweenLayersLeadOut.Get(), leads.BetweenLayersGroupLeadIn.Get(), leads.BetweenLayersGroupLeadOut.Get(),
        leads.SmallAreaLeadIn.Get(),      leads.SmallAreaLeadOut.Get(),       leads.LargeAreaLeadIn.Get(),
        leads.LargeAreaLeadOut.Get()};
    for (const Milling::LeadCommonParameters* lead : leadGroups)
        for (const DoubleParameterAccessor* p : {&lead->Height, &lead->HelixHeight, &lead->X, &lead->Y, &lead->Z})
            members.push_back(p);
}

// The lengths a triangle-mesh strategy recomputes from their source: the
// link gap and clearance of its Links group, then the members above.
template <class Auxiliary>
void AppendAuxiliaryFromSource(Auxiliary& aux, std::vector<const DoubleParameterAccessor*>& members) {
    members.push_back(&aux.Links->LinksParameters->GapSize);
    members.push_back(&aux.Links->LinksParameters->ClearancePlaneHeight);
    AppendAuxiliaryFromSourceMembers(aux, members);
}

// Writes the default of the first member the context asks for into its
// double value; false when it asks for none of them.
template <class Getter>
bool TakeMemberDefault(ValueFromSourceContext& context, BaseValue& value,
                       const std::vector<const DoubleParameterAccessor*>& members, Getter& defaults) {
    for (const DoubleParameterAccessor* member : members) {
        if (!context.IsForParameter(*member)) continue;
        value.AsDouble()->TakeValue(defaults.GetDefaultValue(*member).AsDoubleValue());
        return true;
    }
    return false;
}

}  // namespace Kavri::Cam::MW::TriangleBased
