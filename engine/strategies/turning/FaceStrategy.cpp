#include "engine/strategies/turning/FaceStrategy.h"

#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/turning/CornerTolerance.h"
#include "engine/strategies/turning/CutOffFaceStrategies.h"
#include "engine/strategies/turning/FaceChecker.h"
#include "engine/strategies/turning/FaceConversion.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/strategies/turning/TurningCounts.h"
#include "engine/strategies/turning/SpindleLimit.h"
#include "engine/framework/WrittenSteps.h"
#include "kavri/host/TurningTools.h"

#include <optional>

namespace Kavri::Cam::MW::Turning {
namespace {
const StrategyRegistration<FaceStrategy> kTurningFaceRegistration;

// Sets stored before this version kept picked geometry as SourceGeometry 1.
constexpr uint32_t kUserDefinedSourceVersion = 67;
}  // namespace

FaceConversion& FaceConversionInUse() {
    static FaceConversion conversion;
    return conversion;
}

UniqueIdentifier FaceStrategy::GetUID() const { return UID; }

StrategyInfo FaceStrategy::GetInfo() const {
    return DescribeStrategy(
        UID, StrategyType::Turning, L"KavriCAM:MW.Turning.Face", L"KavriCAM:MW.Turning.Face.Description",
        L"KavriCAM/MwTurningFaceMachining",
        {Kavri::Cam::ToolLogics::GrooveTurningCutter::UID, Kavri::Cam::ToolLogics::TurningCutter::UID});
}

void FaceStrategy::RegisterParameters(Parameters& parameters) const {
    RegisterTurningParameters<FaceParametersAccessor>(*this, parameters, kUserDefinedSourceVersion);
}

std::shared_ptr<IToolPathTask> FaceStrategy::CreateTask(ToolPathTaskContext&& context) const {
    // Without a tool nothing can be calculated: no task.
    return CreateConvertedTask(std::move(context), FaceConversionInUse().convertOptions, L"Face");
}

std::unique_ptr<IValidator> FaceStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<FaceValidator>(std::move(context));
}

void FaceStrategy::CompleteToolPath(StrategyContext& context) const {
    if (auto complete = FaceConversionInUse().completeToolPath) complete(context);
}

WrittenValuesSettlement FaceStrategy::SettleWrittenValues(Machining& machining,
                                                       const std::vector<ParameterFullId>& written) const {
    FaceParametersAccessor root(&machining.GetParameters());
    auto& strategy = *root.Strategy.Get();
    const SteppedDepth passes{&strategy.TotalDepth, &strategy.MultiPassesNumber, &strategy.StepBetweenPasses, true,
                              CountOfSteps, "the stock's end and the face's position (Geometry/Axis)"};
    return SettleWrittenSteps(machining, written, passes, FaceChecker(machining)(strategy.TotalDepth));
}

bool FaceStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    FaceParametersAccessor root(context.GetParameters());
    auto& strategy = *root.Strategy.Get();
    // The depth the getter measures from the stock's end to the face (none without stock).
    FaceDefaultGetter getter(*context.GetMachining());
    return TakeMeasuredDepthAndCount(
               context, strategy.TotalDepth, strategy.MultiPassesNumber,
               [&] { return AnswerInMm(getter, strategy.TotalDepth); },
               [&] { return strategy.StepBetweenPasses.GetValueAs(KVUnits::Millimeter); }) ||
           TakeCornerBoundedTolerance(context, strategy.CutTolerance) ||
           TakeSpindleSpeedWithinLimit(context, *root.MachiningRegimes.Get()) || BaseMwStrategy::handleDerivedValue(context);
}

bool FaceStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    FaceParametersAccessor root(context.GetParameters());
    return HandleTurningFromSource<FaceParametersAccessor, FaceDefaultGetter>(context,
                                                                              {&root.MachiningRegimes->SpindleDirection});
}

}  // namespace Kavri::Cam::MW::Turning
