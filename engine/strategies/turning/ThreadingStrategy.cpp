#include "engine/strategies/turning/ThreadingStrategy.h"

#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/strategies/turning/CutOffFaceStrategies.h"
#include "engine/strategies/turning/ThreadingChecker.h"
#include "engine/strategies/turning/ThreadingConverter.h"
#include "engine/strategies/turning/ThreadCutterRules.h"
#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/TurningCounts.h"
#include "engine/strategies/turning/TurningRegimesFromSource.h"
#include "engine/strategies/turning/SpindleLimit.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/UsedValue.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW::Turning {

namespace {
const StrategyRegistration<ThreadingStrategy> kThreadingRegistration;

constexpr int kInside = static_cast<int>(ThreadingStrategyType::Inside);
constexpr int kOutside = static_cast<int>(ThreadingStrategyType::Outside);

bool MarkedFromSource(const BaseParameterAccessor& parameter) {
    const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
    return value && value->IsFromSource();
}

// The cutting direction, spindle direction and tilt that the machining's
// thread cutter calls for; each written only while it is taken from the
// model, so a value the user set stays.
void DeriveFromTool(Machining& machining, ThreadingParametersAccessor& root) {
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& fits = *root.MachiningRegimes.Get();
    auto& tilt = strategy.TurningParams->TiltAngle;
    Tool* tool = machining.GetTool().GetReferencedTool();
    const int type = strategy.StrategyType.GetValue();
    const int threadDirection = geometry.ThreadDirection.GetValue();
    int side = 0, direction = 0;
    double angle = -1.0;
    if (tool) {
        const auto [s, d] = ConverterFunctions::GetGeometryParamTool(tool);
        side = static_cast<int>(s);
        direction = static_cast<int>(d);
        ToolLogics::ThreadCutterParametersAccessor cutter(&tool->GetParameters());
        angle = cutter.Angle.GetValue().GetValueAs(KVUnits::Degree);
    }
    if (const std::optional<int> fixed = FixedCuttingDirection(ReadThreadCutter(tool), type, threadDirection))
        geometry.CuttingDirection.SetValue(*fixed);
    const int cutting = geometry.CuttingDirection.GetValue();
    int spindle = side;
    if (!tool) spindle = 1;
    else if (type != kOutside) spindle = direction == 3 ? 0 : direction == 2 ? 1 : side;
    else if (Near(angle, 90.0)) spindle = direction == 3 ? 1 : direction == 2 ? 0 : side;
    else if (Near(angle, 0.0))
        spindle = (threadDirection == 1 && cutting == 0) || (threadDirection == 0 && cutting == 1) ? 0 : 1;
    if (MarkedFromSource(fits.SpindleDirection)) fits.SpindleDirection.SetBaseValue(IntValue(spindle, true));
    int k = 0;
    if (tool && type == kOutside && Near(angle, 0.0)) {
        const bool plus = (threadDirection == 0 && ((side == 1 && cutting == 0) || (side == 2 && cutting == 1))) ||
                          (threadDirection != 0 && ((side == 1 && cutting == 1) || (side == 2 && cutting == 0)));
        k = plus ? 1 : -1;
    }
    if (MarkedFromSource(tilt)) {
        DoubleValue value(90.0 * k, KVUnits::Degree);
        value.SetFromSource(true);
        tilt.SetBaseValue(value);
    }
}

// The spindle direction the path runs at: the conversion takes it from the
// cutter's side (the stored direction places the cutter's reference point).
bool TakePathSpindleDirection(ValueFromSourceContext& context, ThreadingParametersAccessor& root) {
    IntValue* integer = context.GetValue() ? context.GetValue()->AsInt() : nullptr;
    Tool* tool = ToolOf(*context.GetMachining());
    if (!integer || !tool || !context.IsForParameter(root.MachiningRegimes->SpindleDirection)) return false;
    integer->SetValue(GetTurningSpindleDirection(tool));
    context.SetSource(ValueSource::Tool);
    return true;
}
}  // namespace

ThreadingParametersAccessor GetThreadingParameters(Machining& machining) {
    return ThreadingParametersAccessor(&machining.GetParameters());
}

UniqueIdentifier ThreadingStrategy::GetUID() const { return UID; }

StrategyInfo ThreadingStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Turning, L"KavriCAM:MW.Turning.Threading",
                            L"KavriCAM:MW.Turning.Threading.Description", L"KavriCAM/MwTurningThreadingMachining",
                            {ToolLogics::ThreadTurningCutter::UID});
}

StrategyInfo ThreadingStrategy::GetInfoForMachining(const Machining& machining) const {
    StrategyInfo info = GetInfo();
    auto root = GetThreadingParameters(const_cast<Machining&>(machining));
    if (root.Strategy->StrategyType.GetValue() != kInside) return info;
    info.PreferredTools.clear();
    const UniqueIdentifier angle = ToolLogics::ThreadCutterParametersAccessor(nullptr).Angle.GetParameterUID();
    const DoubleValue right(90.0, KVUnits::Degree);
    PreferredToolInfo cutter(ToolLogics::ThreadTurningCutter::UID);
    cutter.SetInitializedParameter(angle, right);
    cutter.ParameterIds.insert(angle);
    cutter.Filter = [right](const Tool* tool) {
        if (!tool) return false;
        ToolLogics::ThreadCutterParametersAccessor parameters(const_cast<Parameters*>(&tool->GetParameters()));
        return parameters.Angle.GetValue().IsValueEqual(right);
    };
    info.PreferredTools.push_back(std::move(cutter));
    return info;
}

std::shared_ptr<IToolPathTask> ThreadingStrategy::CreateTask(ToolPathTaskContext&& context) const {
    return CreateExplainedTask(std::move(context), &ThreadingConverter::ConvertOptions, L"Threading");
}

std::unique_ptr<IValidator> ThreadingStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<ThreadingValidator>(std::move(context));
}

void ThreadingStrategy::CompleteToolPath(StrategyContext& context) const { ThreadingConverter::CompleteToolPath(context); }

namespace {
// A plunge or process feed's mode: given as a percentage of the feed rate.
constexpr int kPercentMode = 1;
}  // namespace

ThreadingFeeds ThreadingFeedsInUse(Machining& machining) {
    auto root = GetThreadingParameters(machining);
    auto& fits = *root.MachiningRegimes.Get();
    ThreadingFeeds feeds;
    // The thread is cut a feed per revolution per turn (the pitch while it is
    // taken from the thread; the lead of a thread of several starts when
    // typed) times the speed the spindle turns at, held to its limit.
    const double perTurn = UsedDoubleValue(&machining, fits.TurnFeed).GetValue();
    feeds.feedRate = std::round(perTurn * CutSpindleSpeed(fits) * 100.0) / 100.0;
    const auto follower = [&](const IntParameterAccessor& mode, const DoubleParameterAccessor& value,
                              const DoubleParameterAccessor& percent) {
        return mode.GetValue() == kPercentMode
                   ? feeds.feedRate * percent.GetValue().GetValue() / 100.0
                   : value.GetValue().GetValueAs(KVUnits::MillimeterPerMinute);
    };
    feeds.plunge = follower(fits.PlungeFeedRatePar, fits.PlungeFeedRate, fits.PlungeFeedRatePercent);
    feeds.process = follower(fits.ProcessFeedRatePar, fits.ProcessFeedRate, fits.ProcessFeedRatePercent);
    return feeds;
}

namespace {
// The threading feeds that follow the feed per revolution: the feed rate, and
// the plunge and process feeds as their modes make them.
bool TakeThreadingFeed(ValueFromSourceContext& context, ThreadingParametersAccessor& root) {
    DoubleValue* number = context.GetValue() ? context.GetValue()->AsDouble() : nullptr;
    if (!number) return false;
    auto& fits = *root.MachiningRegimes.Get();
    const ThreadingFeeds feeds = ThreadingFeedsInUse(*context.GetMachining());
    const auto take = [&](double millimetresPerMinute) {
        number->SetValueAs(millimetresPerMinute, KVUnits::MillimeterPerMinute.GetUnit());
        return true;
    };
    if (context.IsForParameter(fits.FeedRate)) return take(feeds.feedRate);
    if (context.IsForParameter(fits.PlungeFeedRate)) return take(feeds.plunge);
    if (context.IsForParameter(fits.ProcessFeedRate)) return take(feeds.process);
    const auto percentOf = [&](const IntParameterAccessor& mode, double feed) {
        if (mode.GetValue() == kPercentMode || feeds.feedRate <= 0.0) return false;
        number->SetValue(feed * 100.0 / feeds.feedRate);
        return true;
    };
    if (context.IsForParameter(fits.PlungeFeedRatePercent)) return percentOf(fits.PlungeFeedRatePar, feeds.plunge);
    if (context.IsForParameter(fits.ProcessFeedRatePercent)) return percentOf(fits.ProcessFeedRatePar, feeds.process);
    return false;
}
}  // namespace

bool ThreadingStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    BaseValue* value = context.GetValue();
    IntValue* integer = value ? value->AsInt() : nullptr;
    Machining& machining = *context.GetMachining();
    ThreadingParametersAccessor root(context.GetParameters());
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    if (TakePathSpindleDirection(context, root)) return true;
    if (TakeThreadingFeed(context, root)) return true;
    if (TakeSpindleSpeedWithinLimit(context, *root.MachiningRegimes.Get())) return true;
    // A cutter set across its shank fixes the direction, also where the set
    // already holds the same: the tool gives it, as the form shows.
    if (integer && context.IsForParameter(geometry.CuttingDirection)) {
        const std::optional<int> fixed = FixedCuttingDirection(ReadThreadCutter(machining.GetTool().GetReferencedTool()),
                                                               strategy.StrategyType.GetValue(),
                                                               geometry.ThreadDirection.GetValue());
        if (!fixed) return false;
        integer->SetValue(*fixed);
        context.SetSource(ValueSource::Tool);
        return true;
    }
    // Of the passes and the step between them, the one that follows the other
    // over the thread's depth.
    const auto depthMm = [&] { return ThreadingDefaultGetter(machining).GetValue(geometry.ThreadDepth).GetValueAs(KVUnits::Millimeter); };
    const bool countFollows = strategy.UseMultiPassesNumber.GetValue();
    if (integer && countFollows && context.IsForParameter(strategy.MultiPassesNumber)) {
        const std::optional<int> passes = CountOfSteps(depthMm(), strategy.MaxStepover.GetValueAs(KVUnits::Millimeter));
        if (!passes) return false;
        integer->SetValue(*passes);
        return true;
    }
    if (value && value->AsDouble() && !countFollows && context.IsForParameter(strategy.MaxStepover)) {
        const std::optional<double> step = StepOfCount(depthMm(), strategy.MultiPassesNumber.GetValue());
        if (!step) return false;
        value->AsDouble()->SetValueAs(*step, KVUnits::Millimeter.GetUnit());
        return true;
    }
    return BaseMwStrategy::handleDerivedValue(context);
}

bool ThreadingStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    Machining& machining = *context.GetMachining();
    ThreadingParametersAccessor root(context.GetParameters());
    ThreadingDefaultGetter defaults(machining);
    BaseValue* value = context.GetValue();
    auto& aux = *root.AuxiliaryTransformations.Get();
    if (TakePathSpindleDirection(context, root)) return true;
    if (value && value->AsInt()) {
        const IntParameterAccessor* member = RequestedMember(context, AuxiliaryIntegersFromSource(aux));
        if (member) return TakeGetterValue(*value, *member, defaults);
    }
    if (value && value->AsDouble()) {
        auto& g = *root.Geometry.Get();
        std::vector<const DoubleParameterAccessor*> members = {&g.Diameter, &g.Axis, &g.Pitch, &g.ThreadLength,
                                                               &g.ThreadDepth};
        AppendAuxiliaryFromSource(aux, members);
        if (const DoubleParameterAccessor* member = RequestedMember(context, members))
            return TakeGetterValue(*value, *member, defaults);
    }
    if (TakeRegimeFromSource(context, root, defaults)) return true;
    DeriveFromTool(machining, root);
    return false;
}

}  // namespace Kavri::Cam::MW::Turning
