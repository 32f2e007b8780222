#include "engine/strategies/holemaking/ThreadMillingConversion.h"

#include "engine/convert/BasicMwConverter.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/HoleMakingConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"

#include "kavri/host/UsedValue.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {

using ThreadMillTool = Tools2::ThreadMillParametersAccessor;

mwHoleMakingThreadMillingParams& ThreadParams(mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetThreadMillingParams();
}

// The conversion's converters over one context and kernel object.
class Converter : public BasicMwConverter {
public:
    Converter(ToolPathTaskContext& context, mwGeoLib& geo)
        : BasicMwConverter(context, geo),
          general(context, geo),
          holes(context, geo, MwHoleMakingStrategyType::ThreadMilling),
          regimes(context, geo),
          links(context, geo) {}

    // The default lead-in (lead-out) of the kernel from the lead group.
    void SetLeadIn(AuxiliaryLeadInOutParametersAccessor& g) {
        SetLead(GetMachParam().GetLinkParams().GetLeadInDefaultParams(), ThreadParams(GetGeoLib()).GetLeadInTangentialExtension(),
                g.LeadInUse, g.LeadInType, g.LeadInMovementParams, g.LeadInLength, g.LeadInWidth,
                g.LeadInArcDiameterPercent, g.LeadInArcSweep, g.LeadInFlip, g.LeadInTanExtParams,
                g.LeadInTanExtPercent, g.LeadInTanExtValue);
    }
    void SetLeadOut(AuxiliaryLeadInOutParametersAccessor& g) {
        SetLead(GetMachParam().GetLinkParams().GetLeadOutDefaultParams(), ThreadParams(GetGeoLib()).GetLeadOutTangentialExtension(),
                g.LeadOutUse, g.LeadOutType, g.LeadOutMovementParams, g.LeadOutLength, g.LeadOutWidth,
                g.LeadOutArcDiameterPercent, g.LeadOutArcSweep, g.LeadOutFlip, g.LeadOutTanExtParams,
                g.LeadOutTanExtPercent, g.LeadOutTanExtValue);
    }

    // Lengths in the context's unit.
    double Millimetres(const DoubleValue& value) const { return Length(value); }

    GeneralParametersConverter general;
    HoleMakingConverter holes;
    MachiningRegimesConverter regimes;
    LinkParametersConverter links;

private:
    void SetLead(mwLeadParams& lead, mwPercentOrValueParameter& extension, const BoolParameterAccessor& use,
                 const IntParameterAccessor& type, const IntParameterAccessor& movementParams,
                 const DoubleParameterAccessor& length, const DoubleParameterAccessor& width,
                 const DoubleParameterAccessor& arcPercent, const DoubleParameterAccessor& sweep,
                 const BoolParameterAccessor& flip, const IntParameterAccessor& extensionParams,
                 const DoubleParameterAccessor& extensionPercent, const DoubleParameterAccessor& extensionValue) {
        if (!use.GetValue()) {
            lead.SetType(7);
            lead.SetDefinitionMode(1);
            lead.SetUseWidthLength(true);
            lead.SetLength(0.0);
            return;
        }
        switch (type.GetValue()) {
            case 1:  // Line
                lead.SetType(7);
                lead.SetDefinitionMode(1);
                lead.SetUseWidthLength(true);
                lead.SetLength(Length(length.GetValue()));
                break;
            case 3:  // Helical
                lead.SetType(23);
                lead.SetDefinitionMode(1);
                lead.SetFlipArcFlg(flip.GetValue());
                if (movementParams.GetValue() == 0) {  // WidthAndLength
                    lead.SetUseWidthLength(true);
                    lead.SetLength(Length(length.GetValue()));
                    lead.SetWidth(Length(width.GetValue()));
                } else {
                    lead.SetUseWidthLength(false);
                    lead.SetArcDiaOverToolDia(arcPercent.GetValue().GetValue());
                    lead.SetArcSweep(Angle(sweep.GetValue()));
                }
                break;
            default:
                break;
        }
        if (ThreadParams(GetGeoLib()).GetOrientationType() == 1) {
            if (extensionParams.GetValue() == 0) extension.SetPercent(extensionPercent.GetValue().GetValue());
            else extension.SetValue(Length(extensionValue.GetValue()));
        }
    }
};

// The kernel's move handling between holes for a transition and movement type.
void SetMoveHandling(mwMoveHandling& handling, int transition, int movement) {
    switch (transition) {
        case 2: handling.SetAction(movement == 0 ? 1 : 12); break;  // Movement: line or spline
        case 3: handling.SetAction(5); break;                        // RapidMovement
        case 4: handling.SetAction(11); break;                       // SafeMovement
        case 5: handling.SetAction(2); break;                        // SafeZone
        default: break;
    }
}

}  // namespace

bool IsThreadPathStartFromHoleEnd(Machining& machining) { return HoleThreadMillingStrategy::IsPathStartFromHoleEnd(machining); }

namespace {
// The thread length of a multi-turn tool: its pitch times its teeth.
DoubleValue ToolThreadLength(Tool* tool) {
    auto mill = ToolAccessorOf<ThreadMillTool>(tool);
    if (!mill) return DoubleValue(0.0, KVUnits::Meter);
    return DoubleValue(mill->Pitch.GetValue().GetValueAs(KVUnits::Meter) * mill->Teeth.GetValue(), KVUnits::Meter);
}
}  // namespace

HoleMakingLinesSettings GetThreadMillingLinesSettings(Machining& machining) {
    HoleThreadMillingParametersAccessor parameters(&machining.GetParameters());
    auto& strategy = *parameters.Strategy.Get();
    HoleThreadMillingChecker inUse(machining);
    HoleMakingLinesSettings settings;
    if (inUse(strategy.HoleDepthFromToolLength)) {
        const DoubleValue depth = strategy.HoleDepthFromToolLength.GetValue();
        settings.depth = depth.IsFromSource() ? ToolThreadLength(machining.GetTool().GetReferencedTool()) : depth;
    } else if (inUse(strategy.CommonHoleDepth)) {
        settings.depth = strategy.CommonHoleDepth.GetValue();
    }
    if (inUse(strategy.AxialPasses) && strategy.SetAxialPasses.GetValue()) {
        ThreadMillingPasses passes;
        passes.method = strategy.AxialPassesMethod.GetValue();
        passes.count = strategy.AxialPasses.GetValue();
        passes.exit = strategy.HoleBottom.GetValue() == 1;
        passes.exitValue = strategy.ExitValue.GetValue();
        passes.fromHoleEnd = IsThreadPathStartFromHoleEnd(machining);
        settings.passes = passes;
    }
    return settings;
}

bool ConvertThreadMillingOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    Machining* machining = context.GetMachining();
    Tool* tool = context.GetTool();
    if (!machining || !tool) return false;
    HoleThreadMillingParametersAccessor parameters(&machining->GetParameters());
    auto& geometry = *parameters.Geometry.Get();
    auto& strategy = *parameters.Strategy.Get();
    auto& aux = *parameters.AuxiliaryTransformation.Get();
    const MCS* mcs = context.GetMCS();

    Converter c(context, geoLib);
    mwHoleMakingThreadMillingParams& tm = ThreadParams(geoLib);
    geoLib.GetMachParam().GetTpCalcMethodsParams().SetMethod(mwTpCalcMethodsParams::HOLE_MAKING);
    geoLib.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().SetMainStrategy(3);
    tm.SetPattern(2);
    tm.SetFinishCutsFlg(false);
    c.links.SetAirMoveSafetyDistance(DoubleValue(0.0, KVUnits::Meter));

    HoleThreadMillingChecker inUse(*machining);
    std::optional<DoubleValue> noDiameter;
    c.general.SetTool(tool, false, false, noDiameter);

    // The side, hand and radial offset of the thread.
    const int side = geometry.ThreadMillingStrategy.GetValue();
    DoubleValue offset = geometry.Offset.GetValue();
    if (side == 0) offset = DoubleValue(-offset.GetValueAs(KVUnits::Meter), KVUnits::Meter);
    tm.SetOrientationType(side != 0);
    tm.SetHandednessType(geometry.ThreadDirection.GetValue() != 0);
    tm.SetDiameterOffset(2 * c.Millimetres(offset));

    c.general.SetCutTolerance(strategy.CutTolerance.GetValue());

    // Axial passes of a multi-turn tool replace the depth settings.
    const bool axialSet = inUse(strategy.AxialPasses) && strategy.SetAxialPasses.GetValue();
    if (!(axialSet && strategy.AxialPasses.GetValue() != 1)) {
        if (inUse(strategy.CommonHoleDepth)) c.holes.SetHoleDepth(strategy.CommonHoleDepth.GetValue());
        if (inUse(strategy.HoleDepthFromToolLength)) {
            const DoubleValue depth = strategy.HoleDepthFromToolLength.GetValue();
            c.holes.SetHoleDepth(depth.IsFromSource() ? ToolThreadLength(tool) : depth);
        }
        c.holes.SetExitValue(strategy.ExitValue.GetValue());
    }
    c.holes.SetHoleBottom(strategy.HoleBottom.GetValue());
    c.holes.SetPauseTime(strategy.PauseTime.GetValue());

    tm.SetCuttingDirection(strategy.CuttingDirection.GetValue() != 0);
    const int method = strategy.StepSelectionMethod.GetValue();
    tm.SetRadialStepoverType(method == 0 ? 0 : method == 1 ? 1 : 2);
    if (inUse(strategy.LeftoverPartStep)) {
        tm.SetLeftoverPercentageForRadialStepover(strategy.LeftoverPartStep.GetValue().GetValue());
        tm.SetMinDistanceOfRadialCut(c.Millimetres(strategy.MinDistance.GetValue()));
        tm.SetMaxDistanceOfRadialCut(c.Millimetres(strategy.MaxDistance.GetValue()));
    } else if (inUse(strategy.CutsStep)) {
        // The tool kind is read only from a thread mill; another tool counts
        // as a single-turn one.
        int kind = 0;
        if (auto mill = ToolAccessorOf<ThreadMillTool>(tool)) kind = mill->TurnKind.GetValue();
        if (!(axialSet && strategy.AxialPasses.GetValue() != 1 && kind != 0))
            tm.SetNumberOfCutsForRadialStepover(strategy.CutsStep.GetValue());
    } else if (inUse(strategy.DistanceStep) && (!axialSet || strategy.AxialPasses.GetValue() == 1)) {
        tm.SetDistanceForRadialStepover(c.Millimetres(strategy.DistanceStep.GetValue()));
    }
    if (inUse(strategy.MultiPassesNumber)) {
        tm.SetFinishCutsFlg(true);
        tm.SetNumberOfFinishCuts(strategy.MultiPassesNumber.GetValue());
        tm.SetRadialAllowanceForFinishCuts(c.Millimetres(strategy.MultiPassesSpacing.GetValue()));
    }

    HoleMachiningRegimesChecker<HoleThreadMillingStrategy>::ConvertMachiningRegimes(c.GetContext(), c.GetGeoLib());

    auto& level = *aux.MovementLevel.Get();
    auto& transition = *aux.Transition.Get();
    c.links.SetHoleMakingClearance(&level);

    mwInterlinkHandeler& gaps = geoLib.GetMachParam().GetLinkParams().GetGapsAlongCut();
    if (transition.AreaMinDistanceParams.GetValue() == 1)
        gaps.GetGapSize().SetValue(c.Millimetres(transition.AreaMinDistanceValue.GetValue()));
    else
        gaps.GetGapSize().SetPercent(transition.AreaMinDistancePercent.GetAbsValue().GetValue());
    SetMoveHandling(gaps.GetSmallMoveHandling(), transition.HoleTransitionType.GetValue(),
                    transition.HoleMovementType.GetValue());
    SetMoveHandling(gaps.GetLargeMoveHandling(), transition.AreaTransitionType.GetValue(),
                    transition.AreaMovementType.GetValue());

    c.links.SetHoleMakingEntryExit(aux.EntryAndExit->ApproachRetract.Get());

    // The safe point: the lead height of the side the tool leaves the hole at.
    auto& leads = *aux.LeadInOut.Get();
    c.holes.SetSafePoint(IsThreadPathStartFromHoleEnd(*machining) ? leads.LeadOutHeight.GetValue()
                                                                   : leads.LeadInHeight.GetValue());
    c.SetLeadIn(leads);
    c.SetLeadOut(leads);

    c.holes.SetPlaneIncremental(level.RapidMovementGap.GetValue());
    std::optional<DoubleValue> start;
    if (CKvw32Doc* document = context.GetDocument())
        start = GetHoleStartHeight(geometry.ThreadMillingHoles, 0, *document, ConverterFunctions::GetLcs(mcs));
    c.holes.SetIncrementalHeight(level.SafetyMovementGap.GetValue(), level.RapidMovementGap.GetValue(),
                                 UsedDoubleValue(machining, level.Z), start);
    return true;
}

}  // namespace Kavri::Cam::MW::HoleMaking
