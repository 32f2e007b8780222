#pragma once
// What the contour turning strategies (groove, profile, and rough later)
// share around their rough geometry group: the values recomputed from the
// model, the target elements, the stock remain and the cutting side handed
// to the kernel, and the turning links. Templates over the strategy's
// top-level group accessor Root.

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/turning/RoughGeometryParametersAccessor.h"
#include "engine/strategies/turning/TurningRegimesFromSource.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Text.h"
#include "kavri/host/UsedValue.h"
#include "kavri/host/ValidityChecker.h"
#include "kavri/kernel/mwGeoLib.h"

#include <vector>

namespace Kavri::Cam::MW::Turning {

// Answers a value marked as taken from the model from the strategy's getter:
// the safety zone mode and the spindle direction, then the numbers of the
// limitations, the offsets, the strategy's own (`own`) and the auxiliary
// movements. The limitations follow the coordinate system first.
template <class Root, class Getter>
bool HandleContourFromSource(ValueFromSourceContext& context, std::vector<const DoubleParameterAccessor*> own) {
    Machining& machining = *context.GetMachining();
    Root root(context.GetParameters());
    Getter defaults(machining);
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    auto& g = *root.Geometry.Get();
    CompoundModelRefGroup* limitations[] = {&g.FirstAxialLimitation, &g.SecondAxialLimitation, &g.FirstRadialLimitation,
                               &g.SecondRadialLimitation};
    if (FollowCoordsAndRegenerateTotals(context, mcs, {limitations[0], limitations[1]}, {limitations[2], limitations[3]}))
        return true;

    BaseValue* value = context.GetValue();
    if (!value) return false;
    auto& aux = *root.AuxiliaryTransformations.Get();
    if (value->AsInt()) {
        std::vector<const IntParameterAccessor*> integers = AuxiliaryIntegersFromSource(aux);
        integers.push_back(&root.MachiningRegimes->SpindleDirection);
        const IntParameterAccessor* member = RequestedMember(context, integers);
        return member && TakeGetterValue(*value, *member, defaults);
    }
    if (!value->AsDouble()) return false;
    std::vector<const DoubleParameterAccessor*> members;
    for (CompoundModelRefGroup* limitation : limitations) members.push_back(&(*limitation)->Numeric);
    for (CompoundModelRefGroup* limitation : limitations) members.push_back(&(*limitation)->TotalOffset);
    members.insert(members.end(), {&g.GlobalOffset, &g.RadialOffset, &g.AxialOffset});
    members.insert(members.end(), own.begin(), own.end());
    AppendAuxiliaryFromSource(aux, members);
    const DoubleParameterAccessor* member = RequestedMember(context, members);
    if (!member) return TakeRegimeFromSource(context, root, defaults);
    if (!TakeGetterValue(*value, *member, defaults)) return false;
    // The offsets are the part's allowances.
    if (member == &g.GlobalOffset || member == &g.RadialOffset || member == &g.AxialOffset)
        context.SetSource(ValueSource::PartAllowance);
    return true;
}

// The elements a contour machining works on: the given part geometries less
// the excluded ones (source Part), else the picked elements.
std::vector<CamGeometryWrap> RoughGeometryTargets(Machining& machining, RoughGeometryParametersAccessor& geometry,
                                                  std::vector<CamGeometryWrap> partGeometries);

// Refuses, on the geometry's source, a contour machining that takes picked
// elements with none picked: it would have no outline to turn.
void ExpectChosenRoughGeometry(Auxiliary::BaseValidityChecker& checker, Machining& machining,
                               const BaseParameterAccessor& geometryGroup, RoughGeometryParametersAccessor& geometry);

// The stock remain: the global offset, or the radial and axial ones, as the
// part allowance selects (the effective values). When the part's objects end
// with other allowances than the global one, the outlines carry those and the
// remain is 0; that holds only for the part as the source, whose objects'
// allowances reach the outlines.
void SetRoughGeometryStockRemain(GeneralParametersConverter& general, Part* part,
                                 RoughGeometryParametersAccessor& geometry, ParameterUsageChecker& usage,
                                 DefaultValueGetter& getter);

// The kernel's cutting side for CuttingSide (Auto: the tool's); the face also
// extends the profile to the stock. Answers the side set: 0 outside, 1
// inside, 2 face.
int ApplyRoughGeometryCuttingSide(TurningConverter& turning, mwGeoLib& geoLib, int cuttingSide, Tool* tool,
                                  RotationDirection spindle, const DoubleValue& tilt);

// The movement level's values as the links take them: its diameter the one
// in use (worked out from the safety zone, the part or the stock while it is
// taken from them), the gaps and their kinds as held.
template <class Level>
TurningLevelValues LevelValuesInUse(Machining& machining, Level& level) {
    return {ResolvedDoubleValue(machining, level.X), level.RapidMovementGap.GetValue(), level.SafetyMovementGap.GetValue(),
            level.RapidMovementType.GetValue(), level.SafetyMovementType.GetValue()};
}

// The turning leads, approach and retract, link threshold and clearance.
template <class Aux>
void SetContourLinks(LinkParametersConverter& links, Aux& aux, bool mirrored, bool face, Machining& machining) {
    auto* approach = aux.EntryAndExit->ApproachRetract.Get();
    auto* transition = aux.Transition.Get();
    links.SetTurningLeads(aux.LeadInOut.Get())
        .SetTurningEntryExit(approach, mirrored)
        .SetTurningLinkThreshold(transition)
        .SetTurningClearance(approach->FirstEntry.GetValue(), approach->LastExit.GetValue(),
                             transition->Type.GetValue(), mirrored, face,
                             LevelValuesInUse(machining, *aux.MovementLevel.Get()));
}

// Whether the matrix differs from the identity by more than 1e-8 anywhere.
bool DiffersFromIdentity(const KVM::SSE::Matrix4d& m);

}  // namespace Kavri::Cam::MW::Turning
