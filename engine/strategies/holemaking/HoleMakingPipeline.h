#pragma once
// What the axial hole strategies (centering, countersink, counterbore,
// drilling, reaming, thread tapping) share around their conversion: the
// strategy information, the task, the stage passes after the calculation and
// the values their parameters take from the model.

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/holemaking/HoleCutterConversion.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleCutterStrategies.h"
#include "engine/strategies/holemaking/HoleCutterValidators.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "engine/strategies/holemaking/HoleDrillingValidators.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "engine/task/ConvertedTask.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StageEditing.h"
#include "engine/task/StartEndPointPasses.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/UsedValue.h"

#include <type_traits>
#include <vector>

namespace Kavri::Cam::MW::HoleMaking {

// The task over the strategy's conversion; none, with the reason logged, when
// the conversion refuses (no tool).
template <class Strategy>
std::shared_ptr<IToolPathTask> CreateHoleTask(ToolPathTaskContext&& context, const wchar_t* kind) {
    return CreateConvertedTask(std::move(context), &ConvertHoleCutterOptions<Strategy>, kind);
}

// The length of the tool's entry part that lengthens the lead moves: a
// reamer's entry or a tap's entrance; none for other strategies and tools.
template <class Strategy>
std::optional<DoubleValue> HoleToolEntryPart(Tool* tool) {
    if constexpr (std::is_same_v<Strategy, HoleReamingStrategy>) {
        // Only a reamer has the entry part the reaming leads allow for.
        if (auto reamer = ToolAccessorOf<Tools2::ReamerAxialToolParametersAccessor>(tool))
            return reamer->EntryLength.GetValue();
    }
    if constexpr (std::is_same_v<Strategy, HoleThreadTappingStrategy>) {
        if (tool) return ConverterFunctions::GetTapEntrancePart(tool);
    }
    return std::nullopt;
}

// The entry length of one lead: the tool's entry part when the lead asks for
// it and it is not zero.
inline std::optional<DoubleValue> LeadEntryLength(const std::optional<DoubleValue>& entry, bool useEntryPart) {
    if (!entry || !useEntryPart) return std::nullopt;
    const double v = entry->GetValue();
    if (v > -1e-8 && v < 1e-8) return std::nullopt;
    return entry;
}

// The stage passes after the calculation: leads with their spindle and feed,
// the retract point, repeated moves, pauses, a tap's spindle reversals, the
// first and last sections and the movement zone's points.
template <class Strategy>
void CompleteHolePath(StrategyContext& context) {
    Machining* machining = context.GetMachining();
    if (!machining || !machining->GetToolPath()) return;
    DirectGeometryAccessor geometries(&machining->GetGeometrySet());
    StagesBuilder builder = machining->GetToolPath()->GetStagesBuilder();
    auto root = Strategy::GetParameters(*machining);
    const MCS* mcs = geometries.GetMCS(true);
    auto& auxiliary = *root.AuxiliaryTransformation.Get();
    auto& leads = *auxiliary.LeadInOut.Get();
    auto& regimes = *root.MachiningRegimes.Get();
    auto& entryExit = *auxiliary.EntryAndExit.Get();
    auto& approach = *entryExit.ApproachRetract.Get();
    constexpr bool kCountersink = std::is_same_v<Strategy, HoleCountersinkStrategy>;
    constexpr bool kCounterbore = std::is_same_v<Strategy, HoleCounterboreStrategy>;
    constexpr bool kTapping = std::is_same_v<Strategy, HoleThreadTappingStrategy>;

    const bool leadIn = leads.LeadInUse.GetValue();
    const bool leadOut = leads.LeadOutUse.GetValue();
    const std::optional<DoubleValue> entry = HoleToolEntryPart<Strategy>(ToolOf(*machining));
    if (leadIn || leadOut) Convert::MergeFeedratesInType1Sections(context);
    std::optional<DoubleValue> allowance;
    if constexpr (kCounterbore) {
        // Only a counterbore tool has a pilot to allow for.
        if (auto tool = ToolAccessorOf<Tools2::CounterboreAxialToolParametersAccessor>(ToolOf(*machining)))
            allowance = tool->PilotLength.GetValue();
        Convert::AddSpindleStagesInType4Sections(context, regimes.SpindleDirection.GetValue(), regimes.SpindleSpeed.GetValue());
    }
    // A tap's feed rate is its advance per spindle turn: its stages carry it
    // as a length per turn, never as a feed per minute.
    const DoubleValue tapFeed(regimes.FeedRate.GetValue().GetValue(), KVUnits::Millimeter.GetUnit());
    const DoubleValue plungeFeed = UsedDoubleValue(machining, regimes.PlungeFeedRate->Total);
    const DoubleValue processFeed = UsedDoubleValue(machining, regimes.ProcessFeedRate->Total);
    if (leadIn) {
        std::optional<DoubleValue> extra = LeadEntryLength(entry, leads.LeadInUseToolEntryPart.GetValue());
        if constexpr (kCounterbore) extra = allowance ? *allowance : DoubleValue(0.0, KVUnits::Meter);
        if constexpr (kTapping) {
            // A tap's leads run at its own feed and never change the spindle.
            Convert::InsertHoleSpindleStages(context, mcs, leads.LeadInHeight.GetValue(), tapFeed, std::nullopt, extra);
        } else {
            Convert::InsertHoleSpindleStages(
                context, mcs, leads.LeadInHeight.GetValue(), kCountersink ? processFeed : plungeFeed,
                std::make_pair(regimes.SpindleDirection.GetValue(), UsedDoubleValue(machining, regimes.PlungeSpindleSpeed->Total)),
                extra);
        }
    }
    if (leadOut) {
        std::optional<DoubleValue> extra = LeadEntryLength(entry, leads.LeadOutUseToolEntryPart.GetValue());
        if (allowance && !(allowance->GetValue() < 1e-8)) extra = allowance;
        const DoubleValue feed = kTapping ? tapFeed : kCountersink ? plungeFeed : processFeed;
        Convert::RebuildHoleSections(context, mcs, feed, leads.LeadOutHeight.GetValue(), extra);
    }
    if (approach.EndPosUse.GetValue()) {
        const auto m = KVUnits::Meter.GetUnit();
        Convert::SetLastRetractPoint(context, mcs,
                                     {approach.EndPosX.GetValueAs(m), approach.EndPosY.GetValueAs(m),
                                      approach.EndPosZ.GetValueAs(m)});
    }
    Convert::CollapseHoleStages(context);
    HoleMakingConverter::AddPauseStages(context, mcs, root.Strategy->PauseTime.GetValueAs(KVUnits::Second.GetUnit()));
    if constexpr (kTapping) {
        HoleMakingConverter::AddSpindleDirectionChangeStages(
            context, mcs, static_cast<Enums::RotationDirection>(regimes.SpindleDirection.GetValue()),
            regimes.SpindleSpeed.GetValue(), regimes.FeedRate.GetValue(), std::nullopt);
    }
    if (approach.StartPosUse.GetValue()) Convert::AdjustFirstSectionStart(approach.StartMovementSequence.GetValue(), mcs, builder);
    if (approach.EndPosUse.GetValue()) Convert::AdjustLastSectionEnd(approach.EndMovementSequence.GetValue(), mcs, builder);
    Convert::ApplyMovementZonePoints(geometries.GetMovementZone(true), mcs, *entryExit.StartEndPoint.Get(), builder, false);
}

// The strategy's own numbers taken from the model, in the order they are asked.
template <class Strategy, class Root>
std::vector<const DoubleParameterAccessor*> HoleOwnNumbers(Root& root) {
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    if constexpr (std::is_same_v<Strategy, HoleCountersinkStrategy>) return {&geometry.SafeGap, &strategy.TotalHoleDepth};
    else if constexpr (std::is_same_v<Strategy, HoleCounterboreStrategy>) return {&geometry.SafeGap};
    else if constexpr (std::is_same_v<Strategy, HoleThreadTappingStrategy>)
        return {&geometry.SafeGap, &geometry.ThreadPitch, &strategy.ExitValue, &root.MachiningRegimes->FeedRate};
    else return {&geometry.SafeGap, &strategy.ExitValue};
}

// The values the model gives: the safety zone's integers, the strategy's
// numbers from its getter, a hole's start from its pick, then the regime.
template <class Strategy, class Getter>
bool HandleHoleFromSource(ValueFromSourceContext& context) {
    Machining* machining = context.GetMachining();
    if (!machining || !context.GetParameters()) return false;
    auto root = decltype(Strategy::GetParameters(*machining))(context.GetParameters());
    Getter getter(*machining);
    BaseValue* value = context.GetValue();
    auto& auxiliary = *root.AuxiliaryTransformation.Get();
    auto& level = *auxiliary.MovementLevel.Get();
    auto& points = *auxiliary.EntryAndExit->StartEndPoint.Get();
    auto& approach = *auxiliary.EntryAndExit->ApproachRetract.Get();

    for (const IntParameterAccessor* p : {&level.SafetyZoneMode, &level.SafetyZoneColor, &level.SafetyZoneSymbol}) {
        if (!context.IsForParameter(*p) || !value || !value->AsInt()) continue;
        value->AsInt()->SetValue(getter.GetDefaultValue(*p).AsIntValue().GetValue());
        return true;
    }
    std::vector<const DoubleParameterAccessor*> numbers = HoleOwnNumbers<Strategy>(root);
    for (const DoubleParameterAccessor* p : {&level.Z, &points.StartX, &points.StartY, &points.StartZ, &points.EndX,
                                             &points.EndY, &points.EndZ, &level.SafetyZoneSize,
                                             &level.SafetyZoneTransparent, &level.SafetyZoneLength,
                                             &level.SafetyZoneWidth, &approach.StartPosX, &approach.StartPosY,
                                             &approach.StartPosZ, &approach.EndPosX, &approach.EndPosY, &approach.EndPosZ})
        numbers.push_back(p);
    for (const DoubleParameterAccessor* p : numbers) {
        if (!context.IsForParameter(*p) || !value || !value->AsDouble()) continue;
        const VariantValue computed = getter(*p);
        if (!computed.IsValid()) return false;
        value->AsDouble()->TakeValue(computed.AsDoubleValue());
        return true;
    }
    if (Parameters* current = context.GetCurParameters(); current && value && value->AsDouble()) {
        DrillingPointParametersAccessor hole(current);
        const DoubleParameterAccessor* from[] = {&hole.FromX, &hole.FromY, &hole.FromZ};
        for (int axis = 0; axis < 3; ++axis) {
            if (!context.IsForParameter(*from[axis])) continue;
            CKvw32Doc* document = context.GetDocument();
            const MCS* mcs = DirectGeometryAccessor(&machining->GetGeometrySet()).GetMCS(true);
            const auto start =
                document ? HoleStartIn(hole.Point.GetObjectInfo(*document).object, ConverterFunctions::GetLcs(mcs))
                         : std::nullopt;
            if (!start) break;
            value->AsDouble()->SetValueAs((*start)[axis], KVUnits::Meter.GetUnit());
            return true;
        }
    }
    return HoleMachiningRegimesChecker<Strategy>::HandleFromSourceParameterValue(context);
}

// ------------------------------------------------ the axial strategies' base

template <class Strategy, class Root, CamCommandId::CamCommandId Command, class Validator, class Getter>
std::shared_ptr<IToolPathTask> HoleAxialStrategyT<Strategy, Root, Command, Validator, Getter>::CreateTask(
    ToolPathTaskContext&& context) const {
    return CreateHoleTask<Strategy>(std::move(context), Strategy::kTaskKind);
}

template <class Strategy, class Root, CamCommandId::CamCommandId Command, class Validator, class Getter>
std::unique_ptr<IValidator> HoleAxialStrategyT<Strategy, Root, Command, Validator, Getter>::CreateValidator(
    ToolPathTaskContext&& context) const {
    return std::make_unique<Validator>(std::move(context));
}

template <class Strategy, class Root, CamCommandId::CamCommandId Command, class Validator, class Getter>
void HoleAxialStrategyT<Strategy, Root, Command, Validator, Getter>::CompleteToolPath(StrategyContext& context) const {
    CompleteHolePath<Strategy>(context);
}

template <class Strategy, class Root, CamCommandId::CamCommandId Command, class Validator, class Getter>
bool HoleAxialStrategyT<Strategy, Root, Command, Validator, Getter>::handleFromSourceParameterValue(
    ValueFromSourceContext& context) const {
    return HandleHoleFromSource<Strategy, Getter>(context);
}

template <class Strategy, class Root, CamCommandId::CamCommandId Command, class Validator, class Getter>
bool HoleAxialStrategyT<Strategy, Root, Command, Validator, Getter>::handleDerivedValue(
    ValueFromSourceContext& context) const {
    Machining* machining = context.GetMachining();
    if (!machining || !context.GetParameters()) return BaseMwStrategy::handleDerivedValue(context);
    auto root = decltype(Strategy::GetParameters(*machining))(context.GetParameters());

    // An axial hole strategy leads in and out straight along the axis, whatever shape is held.
    constexpr int kLine = 1;
    auto& leads = *root.AuxiliaryTransformation->LeadInOut.Get();
    IntValue* type = context.GetValue() ? context.GetValue()->AsInt() : nullptr;
    if (type && (context.IsForParameter(leads.LeadInType) || context.IsForParameter(leads.LeadOutType))) {
        if (type->GetValue() == kLine) return false;
        type->SetValue(kLine);
        context.SetSource(ValueSource::Strategy);
        return true;
    }
    if constexpr (std::is_same_v<Strategy, HoleCounterboreStrategy>) {
        // A counterbore's leads always allow for its pilot.
        BoolValue* flag = context.GetValue() ? context.GetValue()->AsBool() : nullptr;
        if (flag && !flag->GetValue() &&
            (context.IsForParameter(leads.LeadInUseToolEntryPart) || context.IsForParameter(leads.LeadOutUseToolEntryPart))) {
            flag->SetValue(true);
            context.SetSource(ValueSource::Strategy);
            return true;
        }
    }
    if constexpr (HoleStrategyTraits<Strategy>::kRegimeColumn == HoleRegimeColumn::ThreadTapping) {
        if (context.IsForParameter(root.MachiningRegimes->TurnFeed) &&
            IsToolOfKind<Tools2::TapAxialToolParametersAccessor>(ToolOf(*machining)) &&
            HoleMachiningRegimesChecker<Strategy>::HandleFromSourceParameterValue(context)) {
            context.SetSource(ValueSource::Tool);
            return true;
        }
    }
    return BaseMwStrategy::handleDerivedValue(context);
}

}  // namespace Kavri::Cam::MW::HoleMaking
