#include "engine/strategies/holemaking/HoleCutterStrategies.h"

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleCutterConversion.h"
#include "engine/strategies/holemaking/HoleCutterValidators.h"
#include "engine/strategies/holemaking/HoleMakingPipeline.h"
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
    CompleteHolePath<HoleCenteringStrategy>(context);
}
bool HoleCenteringStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleHoleFromSource<HoleCenteringStrategy, HoleCenteringDefaultGetter>(context);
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
    CompleteHolePath<HoleCountersinkStrategy>(context);
}
bool HoleCountersinkStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleHoleFromSource<HoleCountersinkStrategy, HoleCountersinkDefaultGetter>(context);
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
    CompleteHolePath<HoleCounterboreStrategy>(context);
}
bool HoleCounterboreStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleHoleFromSource<HoleCounterboreStrategy, HoleCounterboreDefaultGetter>(context);
}

}  // namespace Kavri::Cam::MW::HoleMaking
