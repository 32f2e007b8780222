#include "engine/strategies/turning/CutOffStrategy.h"

#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/turning/CutOffChecker.h"
#include "engine/strategies/turning/CutOffConversion.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/CutOffFaceStrategies.h"
#include "kavri/host/TurningTools.h"

namespace Kavri::Cam::MW::Turning {
namespace {
const StrategyRegistration<CutOffStrategy> kCutOffRegistration;

// Sets stored before this version kept picked geometry as SourceGeometry 1.
constexpr uint32_t kUserDefinedSourceVersion = 68;
}  // namespace

CutOffConversion& CutOffConversionInUse() {
    static CutOffConversion conversion;
    return conversion;
}

UniqueIdentifier CutOffStrategy::GetUID() const { return UID; }

StrategyInfo CutOffStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Turning, L"KavriCAM:MW.Turning.CutOff",
                            L"KavriCAM:MW.Turning.CutOff.Description", L"KavriCAM/MwTurningCutOffMachining",
                            {Kavri::Cam::ToolLogics::GrooveTurningCutter::UID});
}

void CutOffStrategy::RegisterParameters(Parameters& parameters) const {
    RegisterTurningParameters<CutOffParametersAccessor>(*this, parameters, kUserDefinedSourceVersion);
}

std::shared_ptr<IToolPathTask> CutOffStrategy::CreateTask(ToolPathTaskContext&& context) const {
    return CreateConvertedTask(std::move(context), CutOffConversionInUse().convertOptions, L"Cut-off");
}

std::unique_ptr<IValidator> CutOffStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<CutOffValidator>(std::move(context));
}

void CutOffStrategy::CompleteToolPath(StrategyContext& context) const {
    if (auto complete = CutOffConversionInUse().completeToolPath) complete(context);
}

bool CutOffStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleTurningFromSource<CutOffParametersAccessor, CutOffDefaultGetter>(context, {});
}

}  // namespace Kavri::Cam::MW::Turning
