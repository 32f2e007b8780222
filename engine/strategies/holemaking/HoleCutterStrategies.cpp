#include "engine/strategies/holemaking/HoleCutterStrategies.h"

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleCutterConversion.h"
#include "engine/strategies/holemaking/HoleCutterValidators.h"
#include "engine/strategies/holemaking/HoleMakingPipeline.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StageEditing.h"
#include "engine/task/StartEndPointPasses.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::HoleMaking {

// The axial base's members, defined in HoleMakingPipeline.h.
template class HoleAxialStrategyT<HoleCenteringStrategy, HoleCenteringParametersAccessor, CamCommandId::CamCommandId(41),
                                  HoleCenteringValidator, HoleCenteringDefaultGetter>;
template class HoleAxialStrategyT<HoleCountersinkStrategy, HoleCountersinkParametersAccessor, CamCommandId::CamCommandId(42),
                                  HoleCountersinkValidator, HoleCountersinkDefaultGetter>;
template class HoleAxialStrategyT<HoleCounterboreStrategy, HoleCounterboreParametersAccessor, CamCommandId::CamCommandId(43),
                                  HoleCounterboreValidator, HoleCounterboreDefaultGetter>;

namespace {
const StrategyRegistration<HoleCenteringStrategy> centering;
const StrategyRegistration<HoleCountersinkStrategy> countersink;
const StrategyRegistration<HoleCounterboreStrategy> counterbore;

}  // namespace

// ---------------------------------------------------------------- centering

StrategyInfo HoleCenteringStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::HoleMaking, L"KavriCAM:MW.HoleMaking.HoleCentering",
                            L"KavriCAM:MW.HoleMaking.HoleCentering.Description", L"KavriCAM/MwHoleCenteringMachining",
                            {Tools2::DrillAxialToolLogic::UID, Tools2::CenteringAxialToolLogic::UID});
}

// -------------------------------------------------------------- countersink

StrategyInfo HoleCountersinkStrategy::GetInfo() const {
    return DescribeStrategy(
        UID, StrategyType::HoleMaking, L"KavriCAM:MW.HoleMaking.HoleCountersink",
        L"KavriCAM:MW.HoleMaking.HoleCountersink.Description", L"KavriCAM/MwHoleCountersinkMachining",
        {Tools2::CountersinkAxialToolLogic::UID, Tools2::DrillAxialToolLogic::UID, Tools2::ChamferMillLogic::UID});
}

// -------------------------------------------------------------- counterbore

StrategyInfo HoleCounterboreStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::HoleMaking, L"KavriCAM:MW.HoleMaking.HoleCounterbore",
                            L"KavriCAM:MW.HoleMaking.HoleCounterbore.Description",
                            L"KavriCAM/MwHoleCounterboreMachining", {Tools2::CounterboreAxialToolLogic::UID});
}

}  // namespace Kavri::Cam::MW::HoleMaking
