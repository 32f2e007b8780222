#include "engine/strategies/plunge/PlungeChecker.h"

#include "engine/strategies/milling/MillingLinksUse.h"
#include "engine/strategies/milling/MillingMovementLevelUse.h"
#include "engine/strategies/milling/MillingLeadSituations.h"
#include "engine/strategies/milling/MillingTransitionUse.h"
#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "kavri/host/Text.h"

namespace Kavri::Cam::MW::Plunge {
namespace CF = ConverterFunctions;

namespace {
constexpr int kPart = 0, kUserDefined = 2;
constexpr int kEachLayer = 1, kRough = 0, kProfile = 1, kSpiral = 2, kAdaptive = 4;
constexpr int kGlobal = 0, kRadialAxial = 1, kUponLWA = 1;

// Whether the source geometry, less the excluded identifiers, offers a body,
// face or surface (kinds 0 to 3) to take contours from.
bool OffersContours(Machining& machining, PlungeGeometryParametersAccessor& g) {
    std::vector<CString> ids = SplitString(g.ExcludedGeometries.GetValue(), CString(L";"));
    std::map<ElemTypes, std::vector<CamGeometryWrap>> kinds;
    if (g.SourceGeometry.GetValue() == kPart) {
        const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
        std::vector<CamGeometryWrap> elements =
            PlungeStrategyAux::GetGeometriesFromPart(geometries.GetPart(true), geometries.GetMCS(true));
        CF::ExcludeGeometryByID(elements, ids);
        kinds = CF::GetCountTypes(elements);
    } else {
        std::vector<GenericObjectInfo> infos = CF::ConvertModelRefValues(g.Elements, DocumentOf(machining));
        CF::ExcludeGeometryByID(infos, ids);
        std::vector<CamGeometryWrap> elements = CamGeometryWrap::Create(infos);
        kinds = CF::GetCountTypes(elements);
    }
    for (int kind = 0; kind <= 3; ++kind)
        if (auto it = kinds.find(static_cast<ElemTypes>(kind)); it != kinds.end() && !it->second.empty()) return true;
    return false;
}
}  // namespace

// The rules in the order they are tried; the first that names the parameter decides.
bool PlungeChecker::Check(BaseParameterAccessor parameter) {
    // A regime member counts as the regime's conversion counts it.
    if (!Milling::MillingMachiningRegimesChecker<PlungeStrategy>(GetMachining()).Check(parameter)) return false;
    auto root = PlungeStrategy::GetParameters(GetMachining());
    auto& g = *root.Geometry.Get();
    const auto is = [&parameter](const auto&... candidates) { return CompareAny(parameter, candidates...); };
    const int source = g.SourceGeometry.GetValue();
    // No milling conversion sends these members of the entry and exit.
    if (Milling::IsUnsentEntryExitMember(*root.AuxiliaryTransformation->EntryAndExit.Get(), parameter)) return false;
    // Of the lead pair the completion reads the two lengths, which split the
    // plunges' approaches and retracts into lead sections.
    if (const auto used = Milling::LeadInOutMemberUsed(*root.AuxiliaryTransformation->LeadInOut.Get(), parameter, true))
        return *used;
    // Nor the links group and its transition types: the links come from the transition group.
    if (const auto used = Milling::LinksGroupMemberUsed(*root.AuxiliaryTransformation->Links.Get(), parameter))
        return *used;
    // The movement level as the clearance conversion reads it; the working gap
    // with the layer passes of a plunge rough.
    if (const auto used = Milling::MovementLevelMemberUsed(*root.AuxiliaryTransformation->MovementLevel.Get(), parameter,
                                                           GetMachining(), root.Strategy->Strategy.GetValue() == 0))
        return *used;
    // The task takes the layer transition for the links between its layers:
    // their entry, exit and height.
    if (is(root.AuxiliaryTransformation->Transition->LayerTransitionType)) return true;
    // The plunges' links: between plunges along a pass (within and out of a
    // group, by the gap) and between passes (small and large areas).
    if (const auto used = Milling::TransitionMemberUsed(*root.AuxiliaryTransformation->Transition.Get(), parameter,
                                                        {.inGroup = true, .outGroup = true, .areaSmall = true,
                                                         .areaLarge = true, .outGroupGap = true, .areaLargeExtGap = true}))
        return *used;
    // Plunges take no lead of the lead slots: only the feed heights.
    if (const auto used = Milling::LeadSituationUsed(*root.AuxiliaryTransformation->ExtLeadInOut.Get(), parameter, {}))
        return *used;
    // Nor a ramp: the plunges come down from the feed heights.
    if (const auto used =
            Milling::RampMemberUsed(*root.AuxiliaryTransformation->ExtLeadInOut.Get(), parameter, {.feedPlanes = true}))
        return *used;

    // A limit's typed total counts only while its mode picks it; otherwise
    // the number above the limit's geometry does, as it does when the total
    // is the one worked out from the model.
    for (auto* limit : {&g.MaxZ, &g.MinZ, &g.SectionLevel})
        if (const auto used = CompoundOffsetUsed(*limit, parameter)) return *used;
    if (is(g.Elements, g.GeometryQuality)) return source == kUserDefined;
    // The one section plane of every layer but where each layer takes its own
    // section of the contours, whatever the source.
    if (is(g.SectionLevel)) return !(Check(g.ContourControlMode) && g.ContourControlMode.GetValue() == kEachLayer);
    auto& s = *root.Strategy.Get();
    const int strategy = s.Strategy.GetValue();
    if (is(g.PreliminarilyDrillingPoints, g.MaxStepover)) return strategy == kRough;
    if (is(g.StockAllowedExpansion)) return g.UseStock.GetValue();
    if (is(g.SafeGap)) return g.UseFixture.GetValue();
    if (is(g.CommonBorderOffset)) return g.CommonBorder.GetValue() != kUponLWA;
    // The plunges run along the tool axis: nothing projects along another, and
    // the form shows no such choice.
    if (is(g.AxisProjection)) return false;
    if (is(s.PassForm)) return strategy != kProfile;
    if (is(g.CutSide)) return strategy == kProfile;
    if (is(s.Zigzag)) return s.PassForm.GetValue() != kSpiral && strategy != kProfile;
    if (is(g.PartAllowance)) return source == kPart;
    if (is(g.GlobalOffset)) return source == kPart && g.PartAllowance.GetValue() == kGlobal;
    if (is(g.RadialOffset)) return source != kPart || g.PartAllowance.GetValue() == kRadialAxial;
    if (is(g.AxialOffset)) return source == kPart && g.PartAllowance.GetValue() == kRadialAxial;
    if (is(s.ClimbStepoverPercentage, s.ConventionalStepoverPercentage))
        return s.PassForm.GetValue() == kAdaptive && Check(s.Zigzag) && s.Zigzag.GetValue();
    if (is(g.ContourControlMode)) return OffersContours(GetMachining(), g);
    return true;
}

}  // namespace Kavri::Cam::MW::Plunge
