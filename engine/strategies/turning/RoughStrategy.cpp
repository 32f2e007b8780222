#include "engine/strategies/turning/RoughStrategy.h"

#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/turning/CutOffFaceStrategies.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "engine/strategies/turning/RoughChecker.h"
#include "engine/strategies/turning/RoughConverter.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/TurningCounts.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/SpindleLimit.h"
#include "engine/framework/WrittenSteps.h"
#include "kavri/host/TurningTools.h"

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<RoughStrategy>;
template class TurningDefaultGetter<RoughStrategy>;

namespace {
const StrategyRegistration<RoughStrategy> kTurningRoughRegistration;
}  // namespace

RoughParametersAccessor GetRoughParameters(Machining& machining) {
    return RoughParametersAccessor(&machining.GetParameters());
}

std::vector<CamGeometryWrap> TurningRoughStrategyAux::GetGeometriesFromPart(Part* part, MCS* mcs) {
    return CutOffStrategyAux::GetGeometriesFromPart(part, mcs);
}

UniqueIdentifier RoughStrategy::GetUID() const { return UID; }

StrategyInfo RoughStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Turning, L"KavriCAM:MW.Turning.Rough",
                            L"KavriCAM:MW.Turning.Rough.Description", L"KavriCAM/MwTurningRoughMachining",
                            {ToolLogics::GrooveTurningCutter::UID, ToolLogics::TurningCutter::UID});
}

std::shared_ptr<IToolPathTask> RoughStrategy::CreateTask(ToolPathTaskContext&& context) const {
    return CreateExplainedTask(std::move(context), &RoughConverter::ConvertOptions, L"Rough");
}

std::unique_ptr<IValidator> RoughStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<RoughValidator>(std::move(context));
}

void RoughStrategy::CompleteToolPath(StrategyContext& context) const { RoughConverter::CompleteToolPath(context); }

WrittenValuesSettlement RoughStrategy::SettleWrittenValues(Machining& machining,
                                                        const std::vector<ParameterFullId>& written) const {
    RoughParametersAccessor root(&machining.GetParameters());
    auto& strategy = *root.Strategy.Get();
    const SteppedDepth layers{&strategy.TotalDepth, &strategy.LayersNumber, &strategy.StepBetweenLayers, true,
                              CountOfSteps, "the part and the stock"};
    return SettleWrittenSteps(machining, written, layers, RoughChecker(machining)(strategy.StepBetweenLayers));
}

bool RoughStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    RoughParametersAccessor root(context.GetParameters());
    auto& strategy = *root.Strategy.Get();
    TurningDefaultGetter<RoughStrategy> getter(*context.GetMachining());
    const auto measured = [&] { return AnswerInMm(getter, strategy.TotalDepth); };
    const auto step = [&] { return strategy.StepBetweenLayers.GetValueAs(KVUnits::Millimeter); };
    return TakeMeasuredDepthAndCount(context, strategy.TotalDepth, strategy.LayersNumber, measured, step) ||
           TakeSpindleSpeedWithinLimit(context, *root.MachiningRegimes.Get()) || BaseMwStrategy::handleDerivedValue(context);
}

bool RoughStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleContourFromSource<RoughParametersAccessor, TurningDefaultGetter<RoughStrategy>>(context, {});
}

}  // namespace Kavri::Cam::MW::Turning
