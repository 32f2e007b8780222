#include "engine/strategies/holemaking/HoleCutterStrategies.h"

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleCutterConversion.h"
#include "engine/strategies/holemaking/HoleCutterValidators.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "engine/strategies/turning/CutOffFaceStrategies.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StageEditing.h"
#include "engine/task/StartEndPointPasses.h"
#include "engine/task/TranslateKey.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
const StrategyRegistration<HoleCenteringStrategy> centering;
const StrategyRegistration<HoleCountersinkStrategy> countersink;
const StrategyRegistration<HoleCounterboreStrategy> counterbore;

constexpr uint32_t kHoleMakingCategory = 3;

StrategyInfo HoleInfo(StrategyInfo info, const UniqueIdentifier& uid, const wchar_t* nameKey, const wchar_t* descriptionKey,
                      const wchar_t* resource, std::initializer_list<UniqueIdentifier> tools) {
    info.Uid = uid;
    info.Category = kHoleMakingCategory;
    info.Name = TranslateKey(nameKey);
    info.Description = TranslateKey(descriptionKey);
    info.IconPath = resource;
    for (const UniqueIdentifier& tool : tools) info.PreferredTools.emplace_back(tool);
    return info;
}

template <class Strategy>
std::shared_ptr<IToolPathTask> CreateHoleTask(ToolPathTaskContext&& context, const wchar_t* kind) {
    return Turning::CreateConvertedTask(std::move(context), &ConvertHoleCutterOptions<Strategy>, kind);
}

// The stage passes after the calculation: leads with their spindle and feed,
// the retract point, repeated moves, pauses, the first and last sections and
// the movement zone's points.
template <class Strategy>
void CompleteHoleCutterPath(StrategyContext& context) {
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

    const bool leadIn = leads.LeadInUse.GetValue();
    const bool leadOut = leads.LeadOutUse.GetValue();
    if (leadIn || leadOut) Convert::MergeFeedratesInType1Sections(context);
    std::optional<DoubleValue> allowance;
    if constexpr (kCounterbore) {
        // Only a counterbore tool has a pilot to allow for.
        if (auto tool = ToolAccessorOf<Tools2::CounterboreAxialToolParametersAccessor>(ToolOf(*machining)))
            allowance = tool->PilotLength.GetValue();
        Convert::AddSpindleStagesInType4Sections(context, regimes.SpindleDirection.GetValue(), regimes.SpindleSpeed.GetValue());
    }
    const DoubleValue plungeFeed = regimes.PlungeFeedRate->Total.GetValue();
    const DoubleValue processFeed = regimes.ProcessFeedRate->Total.GetValue();
    if (leadIn) {
        std::optional<DoubleValue> extra;
        if constexpr (kCounterbore) extra = allowance ? *allowance : DoubleValue(0.0, KVUnits::Meter);
        Convert::InsertHoleSpindleStages(
            context, mcs, leads.LeadInHeight.GetValue(), kCountersink ? processFeed : plungeFeed,
            std::make_pair(regimes.SpindleDirection.GetValue(), regimes.PlungeSpindleSpeed->Total.GetValue()), extra);
    }
    if (leadOut) {
        std::optional<DoubleValue> extra;
        if (allowance && !(allowance->GetValue() < 1e-8)) extra = allowance;
        Convert::RebuildHoleSections(context, mcs, kCountersink ? plungeFeed : processFeed, leads.LeadOutHeight.GetValue(),
                                     extra);
    }
    if (approach.EndPosUse.GetValue()) {
        const auto m = KVUnits::Meter.GetUnit();
        Convert::SetLastRetractPoint(context, mcs,
                                     {approach.EndPosX.GetValueAs(m), approach.EndPosY.GetValueAs(m),
                                      approach.EndPosZ.GetValueAs(m)});
    }
    Convert::CollapseHoleStages(context);
    HoleMakingConverter::AddPauseStages(context, mcs, root.Strategy->PauseTime.GetValueAs(KVUnits::Second.GetUnit()));
    if (approach.StartPosUse.GetValue()) Convert::AdjustFirstSectionStart(approach.StartMovementSequence.GetValue(), mcs, builder);
    if (approach.EndPosUse.GetValue()) Convert::AdjustLastSectionEnd(approach.EndMovementSequence.GetValue(), mcs, builder);
    Convert::ApplyMovementZonePoints(geometries.GetMovementZone(true), mcs, *entryExit.StartEndPoint.Get(), builder, false);
}

// The values the model gives: the safety zone's integers, the strategy's
// numbers from its getter, a hole's start from its pick, then the regime.
template <class Strategy, class Getter>
bool HandleHoleCutterFromSource(ValueFromSourceContext& context) {
    Machining* machining = context.GetMachining();
    if (!machining || !context.GetParameters()) return false;
    auto root = decltype(Strategy::GetParameters(*machining))(context.GetParameters());
    Getter getter(*machining);
    BaseValue* value = context.GetValue();
    auto& auxiliary = *root.AuxiliaryTransformation.Get();
    auto& level = *auxiliary.MovementLevel.Get();
    auto& points = *auxiliary.EntryAndExit->StartEndPoint.Get();
    auto& approach = *auxiliary.EntryAndExit->ApproachRetract.Get();
    auto& strategy = *root.Strategy.Get();
    auto& geometry = *root.Geometry.Get();

    for (const IntParameterAccessor* p : {&level.SafetyZoneMode, &level.SafetyZoneColor, &level.SafetyZoneSymbol}) {
        if (!context.IsForParameter(*p) || !value || !value->AsInt()) continue;
        value->AsInt()->SetValue(getter.GetDefaultValue(*p).AsIntValue().GetValue());
        return true;
    }
    std::vector<const DoubleParameterAccessor*> numbers;
    if constexpr (std::is_same_v<Strategy, HoleCenteringStrategy>) numbers = {&geometry.SafeGap, &strategy.ExitValue};
    if constexpr (std::is_same_v<Strategy, HoleCountersinkStrategy>) numbers = {&strategy.TotalHoleDepth};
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
}  // namespace

// ---------------------------------------------------------------- centering

StrategyInfo HoleCenteringStrategy::GetInfo() const {
    return HoleInfo(CreateStrategyInfo(), UID, L"KavriCAM:MW.HoleMaking.HoleCentering",
                    L"KavriCAM:MW.HoleMaking.HoleCentering.Description", L"KavriCAM/MwHoleCenteringMachining",
                    {Tools2::DrillAxialToolLogic::UID, Tools2::CenteringAxialToolLogic::UID});
}
std::shared_ptr<IToolPathTask> HoleCenteringStrategy::CreateTask(ToolPathTaskContext&& context) const {
    return CreateHoleTask<HoleCenteringStrategy>(std::move(context), L"Centering");
}
std::unique_ptr<IValidator> HoleCenteringStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<HoleCenteringValidator>(std::move(context));
}
void HoleCenteringStrategy::CompleteToolPath(StrategyContext& context) const {
    CompleteHoleCutterPath<HoleCenteringStrategy>(context);
}
bool HoleCenteringStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleHoleCutterFromSource<HoleCenteringStrategy, HoleCenteringDefaultGetter>(context);
}

// -------------------------------------------------------------- countersink

StrategyInfo HoleCountersinkStrategy::GetInfo() const {
    return HoleInfo(CreateStrategyInfo(), UID, L"KavriCAM:MW.HoleMaking.HoleCountersink",
                    L"KavriCAM:MW.HoleMaking.HoleCountersink.Description", L"KavriCAM/MwHoleCountersinkMachining",
                    {Tools2::CountersinkAxialToolLogic::UID, Tools2::DrillAxialToolLogic::UID,
                     Tools2::ChamferMillLogic::UID});
}
std::shared_ptr<IToolPathTask> HoleCountersinkStrategy::CreateTask(ToolPathTaskContext&& context) const {
    return CreateHoleTask<HoleCountersinkStrategy>(std::move(context), L"Countersink");
}
std::unique_ptr<IValidator> HoleCountersinkStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<HoleCountersinkValidator>(std::move(context));
}
void HoleCountersinkStrategy::CompleteToolPath(StrategyContext& context) const {
    CompleteHoleCutterPath<HoleCountersinkStrategy>(context);
}
bool HoleCountersinkStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleHoleCutterFromSource<HoleCountersinkStrategy, HoleCountersinkDefaultGetter>(context);
}

// -------------------------------------------------------------- counterbore

StrategyInfo HoleCounterboreStrategy::GetInfo() const {
    return HoleInfo(CreateStrategyInfo(), UID, L"KavriCAM:MW.HoleMaking.HoleCounterbore",
                    L"KavriCAM:MW.HoleMaking.HoleCounterbore.Description", L"KavriCAM/MwHoleCounterboreMachining",
                    {Tools2::CounterboreAxialToolLogic::UID});
}
std::shared_ptr<IToolPathTask> HoleCounterboreStrategy::CreateTask(ToolPathTaskContext&& context) const {
    return CreateHoleTask<HoleCounterboreStrategy>(std::move(context), L"Counterbore");
}
std::unique_ptr<IValidator> HoleCounterboreStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<HoleCounterboreValidator>(std::move(context));
}
void HoleCounterboreStrategy::CompleteToolPath(StrategyContext& context) const {
    CompleteHoleCutterPath<HoleCounterboreStrategy>(context);
}
bool HoleCounterboreStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleHoleCutterFromSource<HoleCounterboreStrategy, HoleCounterboreDefaultGetter>(context);
}

}  // namespace Kavri::Cam::MW::HoleMaking
