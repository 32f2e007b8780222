#include "engine/strategies/turning/GrooveStrategy.h"

#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/turning/CutOffFaceStrategies.h"
#include "engine/strategies/turning/GrooveChecker.h"
#include "engine/strategies/turning/GrooveConverter.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/TurningCounts.h"
#include "engine/strategies/turning/SpindleLimit.h"
#include "engine/framework/WrittenSteps.h"
#include "kavri/host/TurningTools.h"

#include <optional>

namespace Kavri::Cam::MW::Turning {
namespace {
const StrategyRegistration<GrooveStrategy> kGrooveRegistration;
}  // namespace

UniqueIdentifier GrooveStrategy::GetUID() const { return UID; }

StrategyInfo GrooveStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Turning, L"KavriCAM:MW.Turning.Groove",
                            L"KavriCAM:MW.Turning.Groove.Description", L"KavriCAM/MwTurningGrooveMachining",
                            {ToolLogics::GrooveTurningCutter::UID, ToolLogics::TurningCutter::UID});
}

std::shared_ptr<IToolPathTask> GrooveStrategy::CreateTask(ToolPathTaskContext&& context) const {
    return CreateExplainedTask(std::move(context), &GrooveConverter::ConvertOptions, L"Groove");
}

std::unique_ptr<IValidator> GrooveStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<GrooveValidator>(std::move(context));
}

void GrooveStrategy::CompleteToolPath(StrategyContext& context) const { GrooveConverter::CompleteToolPath(context); }

WrittenValuesSettlement GrooveStrategy::SettleWrittenValues(Machining& machining,
                                                         const std::vector<ParameterFullId>& written) const {
    GrooveParametersAccessor root(&machining.GetParameters());
    auto& strategy = *root.Strategy.Get();
    const SteppedDepth layers{&strategy.TotalDepth, &strategy.LayersNumber, &strategy.StepBetweenGrooves, true,
                              CountOfSteps, "the groove's limits"};
    return SettleWrittenSteps(machining, written, layers, GrooveChecker(machining)(strategy.StepBetweenGrooves));
}

bool GrooveStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    GrooveParametersAccessor root(context.GetParameters());
    auto& strategy = *root.Strategy.Get();
    GrooveDefaultGetter getter(*context.GetMachining());
    const auto measured = [&] { return AnswerInMm(getter, strategy.TotalDepth); };
    const auto step = [&] { return getter.GetValue(strategy.StepBetweenGrooves).GetValueAs(KVUnits::Millimeter); };
    return TakeMeasuredDepthAndCount(context, strategy.TotalDepth, strategy.LayersNumber, measured, step) ||
           TakeSpindleSpeedWithinLimit(context, *root.MachiningRegimes.Get()) || BaseMwStrategy::handleDerivedValue(context);
}

bool GrooveStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    GrooveParametersAccessor root(context.GetParameters());
    auto& strategy = *root.Strategy.Get();
    return HandleContourFromSource<GrooveParametersAccessor, GrooveDefaultGetter>(
        context, {&strategy.StepBetweenGrooves, &strategy.OffsetFromWall});
}

}  // namespace Kavri::Cam::MW::Turning
