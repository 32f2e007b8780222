#include "engine/strategies/holemaking/HoleCutterCheckers.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleMovementLevelUse.h"
#include "engine/strategies/holemaking/HoleTransitionUse.h"
#include "engine/strategies/holemaking/HoleMakingAuxDefaultGetter.h"
#include "kavri/host/ToolLogics.h"

#include <optional>
#include <type_traits>

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr int kCommonDepth = 1;
constexpr int kExit = 1;
constexpr int kCommonCycle = 0;

// An axial tool leads in and out straight along the hole's axis: of the lead
// group only the switches and the heights are cut, and the entry part of a
// reamer or a tap where it lengthens the leads. Nothing for a parameter
// outside the lead shapes.
template <class Strategy>
std::optional<bool> AxialLeadShapeUse(const BaseParameterAccessor& parameter, AuxiliaryLeadInOutParametersAccessor& l) {
    constexpr bool kEntryPartLengthens =
        std::is_same_v<Strategy, HoleReamingStrategy> || std::is_same_v<Strategy, HoleThreadTappingStrategy>;
    if (IsAnyOfParameters(parameter, l.LeadInUseToolEntryPart, l.LeadOutUseToolEntryPart))
        return kEntryPartLengthens;
    if (IsAnyOfParameters(parameter, l.LeadInType, l.LeadInMovementParams, l.LeadInLength, l.LeadInWidth,
                                          l.LeadInArcDiameterPercent, l.LeadInArcSweep, l.LeadInTanExtParams,
                                          l.LeadInTanExtPercent, l.LeadInTanExtValue, l.LeadInFlip) ||
        IsAnyOfParameters(parameter, l.LeadOutType, l.LeadOutMovementParams, l.LeadOutLength,
                                          l.LeadOutWidth, l.LeadOutArcDiameterPercent, l.LeadOutArcSweep,
                                          l.LeadOutTanExtParams, l.LeadOutTanExtPercent, l.LeadOutTanExtValue,
                                          l.LeadOutFlip))
        return false;
    return std::nullopt;
}

}  // namespace

template <class Strategy>
bool HoleCutterChecker<Strategy>::Check(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<Strategy>(*this);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    if (Compare(parameter, geometry.SafeGap)) return geometry.UseFixture.GetValue();
    if constexpr (requires { geometry.ThreadStandard; }) {
        // The thread is the tap's: its standard and direction are what the
        // form shows and the checks take, never the machining's own values.
        if (Compare(parameter, geometry.ThreadStandard) || Compare(parameter, geometry.ThreadDirection)) return false;
    }
    if (Compare(parameter, strategy.TotalHoleDepth)) return strategy.HoleDepth.GetValue() == kCommonDepth;
    if constexpr (requires { strategy.ExitValue; }) {
        if (Compare(parameter, strategy.ExitValue)) return strategy.HoleBottom.GetValue() == kExit;
    }
    if constexpr (requires { strategy.DiveStep; }) {
        // The peck depth and the back-off belong to the pecking cycles.
        if (Compare(parameter, strategy.DiveStep) || Compare(parameter, strategy.MinimumDistance))
            return strategy.Type.GetValue() != kCommonCycle;
    }
    if (const std::optional<bool> lead = AxialLeadShapeUse<Strategy>(parameter, *root.AuxiliaryTransformation->LeadInOut.Get()))
        return *lead;
    if (const std::optional<bool> level = MovementLevelMemberUse(parameter, *root.AuxiliaryTransformation->MovementLevel.Get(),
                                                                   *root.AuxiliaryTransformation->EntryAndExit->ApproachRetract.Get(),
                                                                   *root.AuxiliaryTransformation->Transition.Get()))
        return *level;
    if (const std::optional<bool> transition = TransitionMemberUse(parameter, *root.AuxiliaryTransformation->Transition.Get()))
        return *transition;
    // The regime's members answer as the regime tab and the conversion see them.
    return HoleMachiningRegimesChecker<Strategy>(GetMachining()).Check(parameter);
}

template class HoleCutterChecker<HoleCenteringStrategy>;
template class HoleCutterChecker<HoleCountersinkStrategy>;
template class HoleCutterChecker<HoleCounterboreStrategy>;
template class HoleCutterChecker<HoleDrillingStrategy>;
template class HoleCutterChecker<HoleReamingStrategy>;
template class HoleCutterChecker<HoleThreadTappingStrategy>;

VariantValue HoleCenteringDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<HoleCenteringStrategy>(*this);
    auto& strategy = *root.Strategy.Get();
    if (Compare(parameter, strategy.ExitValue)) {
        DoubleValue exit(0.0, Mm());
        Tool* tool = ToolOf(GetMachining());
        if (IsToolOfKind<Tools2::CenteringAxialToolParametersAccessor>(tool))
            if (auto length = ConverterFunctions::GetToolWorkingLength(tool)) exit = *length;
        return InUnitOf(exit, strategy.ExitValue);
    }
    return HoleMakingAuxDefaultGetter<HoleCenteringStrategy>(GetMachining()).GetDefaultValue(parameter);
}

VariantValue HoleCountersinkDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<HoleCountersinkStrategy>(*this);
    auto& strategy = *root.Strategy.Get();
    if (Compare(parameter, strategy.TotalHoleDepth)) {
        const kvtypes::Unit* unit = strategy.TotalHoleDepth.GetValue().HasUnit() ? strategy.TotalHoleDepth.GetValue().GetUnit() : Mm();
        const double one = DoubleValue(1.0, Mm()).GetValueAs(unit);
        double depth = one;
        if (auto length = ConverterFunctions::GetToolWorkingLength(ToolOf(GetMachining()))) {
            const double w = length->GetValueAs(unit);
            if (w - one < -1e-8) depth = w;
        }
        return DoubleValue(depth, unit);
    }
    return HoleMakingAuxDefaultGetter<HoleCountersinkStrategy>(GetMachining()).GetDefaultValue(parameter);
}

VariantValue HoleCounterboreDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<HoleCounterboreStrategy>(*this);
    auto& regimes = *root.MachiningRegimes.Get();
    auto& process = *regimes.ProcessFeedRate.Get();
    auto& plungeSpeed = *regimes.PlungeSpindleSpeed.Get();
    if (Compare(parameter, process.Total)) return InUnitOf(regimes.FeedRate.GetValue(), process.Total);
    if (Compare(parameter, plungeSpeed.Total)) {
        // The percentage of the spindle speed in the total's own unit: the
        // speed is converted, never taken as a bare number.
        const DoubleValue current = plungeSpeed.Total.GetValue();
        const DoubleValue spindle = regimes.SpindleSpeed.GetValue();
        const double percent = plungeSpeed.Percentage.GetValue().GetValue();
        if (!current.HasUnit() || !spindle.HasUnit()) return DoubleValue(percent * spindle.GetValue() / 100.0, current.GetUnit());
        return DoubleValue(percent * spindle.GetValueAs(current.GetUnit()) / 100.0, current.GetUnit());
    }
    return HoleMakingAuxDefaultGetter<HoleCounterboreStrategy>(GetMachining()).GetDefaultValue(parameter);
}

VariantValue HoleDrillingDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<HoleDrillingStrategy>(*this);
    auto& strategy = *root.Strategy.Get();
    if (Compare(parameter, strategy.ExitValue)) {
        DoubleValue exit(0.0, Mm());
        Tool* tool = ToolOf(GetMachining());
        if (IsToolOfKind<Tools2::DrillAxialToolParametersAccessor>(tool)) exit = Tools2::GetDrillingAxialToolConicPartHeight(*tool);
        return InUnitOf(exit, strategy.ExitValue);
    }
    return HoleMakingAuxDefaultGetter<HoleDrillingStrategy>(GetMachining()).GetDefaultValue(parameter);
}

VariantValue HoleReamingDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<HoleReamingStrategy>(*this);
    auto& strategy = *root.Strategy.Get();
    if (Compare(parameter, strategy.ExitValue)) {
        DoubleValue exit(0.0, Mm());
        if (auto reamer = ToolAccessorOf<Tools2::ReamerAxialToolParametersAccessor>(ToolOf(GetMachining())))
            exit = reamer->EntryLength.GetValue();
        return InUnitOf(exit, strategy.ExitValue);
    }
    auto& regimes = *root.MachiningRegimes.Get();
    auto& process = *regimes.ProcessFeedRate.Get();
    if (Compare(parameter, process.Total)) return InUnitOf(regimes.FeedRate.GetValue(), process.Total);
    return HoleMakingAuxDefaultGetter<HoleReamingStrategy>(GetMachining()).GetDefaultValue(parameter);
}

VariantValue HoleThreadTappingDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<HoleThreadTappingStrategy>(*this);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& regimes = *root.MachiningRegimes.Get();
    Tool* tool = ToolOf(GetMachining());
    if (Compare(parameter, geometry.ThreadPitch)) return InUnitOf(ConverterFunctions::GetTapThreadPitch(tool), geometry.ThreadPitch);
    if (Compare(parameter, strategy.ExitValue)) {
        DoubleValue exit(0.0, Mm());
        if (IsToolOfKind<Tools2::TapAxialToolParametersAccessor>(tool)) exit = ConverterFunctions::GetTapEntrancePart(tool);
        return InUnitOf(exit, strategy.ExitValue);
    }
    if (Compare(parameter, regimes.PlungeFeedRate->Total) || Compare(parameter, regimes.FeedRate))
        return HoleThreadTappingStrategy::GetThreadStepDefValue(&GetMachining());
    return HoleMakingAuxDefaultGetter<HoleThreadTappingStrategy>(GetMachining()).GetDefaultValue(parameter);
}

}  // namespace Kavri::Cam::MW::HoleMaking
