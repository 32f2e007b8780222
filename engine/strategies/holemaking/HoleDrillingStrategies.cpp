#include "engine/strategies/holemaking/HoleDrillingStrategies.h"

#include "engine/framework/StrategyData.h"
#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleDrillingValidators.h"
#include "engine/strategies/holemaking/HoleMakingAuxDefaultGetter.h"
#include "engine/strategies/holemaking/HoleMakingPipeline.h"
#include "kavri/host/Text.h"

namespace Kavri::Cam::MW::HoleMaking {

template class HoleMachiningRegimesChecker<HoleDrillingStrategy>;
template class HoleMachiningRegimesChecker<HoleReamingStrategy>;
template class HoleMachiningRegimesChecker<HoleThreadTappingStrategy>;
template class HoleMakingAuxDefaultGetter<HoleDrillingStrategy>;
template class HoleMakingAuxDefaultGetter<HoleReamingStrategy>;
template class HoleMakingAuxDefaultGetter<HoleThreadTappingStrategy>;
// The axial base's members, defined in HoleMakingPipeline.h.
template class HoleAxialStrategyT<HoleDrillingStrategy, HoleDrillingParametersAccessor, CamCommandId::CamCommandId(35),
                                  HoleDrillingValidator, HoleDrillingDefaultGetter>;
template class HoleAxialStrategyT<HoleReamingStrategy, HoleReamingParametersAccessor, CamCommandId::CamCommandId(39),
                                  HoleReamingValidator, HoleReamingDefaultGetter>;
template class HoleAxialStrategyT<HoleThreadTappingStrategy, HoleThreadTappingParametersAccessor, CamCommandId::CamCommandId(40),
                                  HoleThreadTappingValidator, HoleThreadTappingDefaultGetter>;

namespace {
const StrategyRegistration<HoleDrillingStrategy> drilling;
const StrategyRegistration<HoleReamingStrategy> reaming;
const StrategyRegistration<HoleThreadTappingStrategy> tapping;
}  // namespace

// ----------------------------------------------------------------- drilling

StrategyInfo HoleDrillingStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::HoleMaking, L"KavriCAM:MW.HoleMaking.HoleDrilling",
                            L"KavriCAM:MW.HoleMaking.HoleDrilling.Description", L"KavriCAM/MwHoleDrillingMachining",
                            {Tools2::DrillAxialToolLogic::UID, Tools2::CylinderMillLogic::UID});
}

// ------------------------------------------------------------------ reaming

StrategyInfo HoleReamingStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::HoleMaking, L"KavriCAM:MW.HoleMaking.HoleReaming",
                            L"KavriCAM:MW.HoleMaking.HoleReaming.Description", L"KavriCAM/MwHoleReamingMachining",
                            {Tools2::ReamerAxialToolLogic::UID});
}

// ----------------------------------------------------------- thread tapping

StrategyInfo HoleThreadTappingStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::HoleMaking, L"KavriCAM:MW.HoleMaking.HoleThreadTapping",
                            L"KavriCAM:MW.HoleMaking.HoleThreadTapping.Description",
                            L"KavriCAM/MwHoleThreadTappingMachining", {Tools2::TapAxialToolLogic::UID});
}

bool HoleThreadTappingStrategy::GetData(StrategyDataContext& context) const {
    if (!context.Machining) return false;
    using namespace StrategyDataFlags;
    if (!context.Asks(SpindleSpeed | FeedRate | RapidFeedRate)) return false;
    auto root = GetParameters(*context.Machining);
    auto& regimes = *root.MachiningRegimes.Get();
    context.FeedRate.emplace(ToRealParameter(regimes.FeedRate.GetValue()), CString());
    context.RapidFeedRate.emplace(ToRealParameter(regimes.RapidFeedRate.GetValue()), CString());
    context.SpindleSpeed.emplace(ToRealParameter(regimes.SpindleSpeed.GetValue()), CString());
    return true;
}

bool HoleThreadTappingStrategy::SetData(StrategyDataContext& context) const {
    if (!context.Machining) return false;
    auto root = GetParameters(*context.Machining);
    auto& regimes = *root.MachiningRegimes.Get();
    if (context.Asks(StrategyDataFlags::FeedRate) && context.FeedRate) {
        regimes.FeedRate.SetValue(ToDoubleValue(context.FeedRate->Parameter));
        return true;
    }
    if (context.Asks(StrategyDataFlags::SpindleSpeed) && context.SpindleSpeed) {
        regimes.SpindleSpeed.SetValue(ToDoubleValue(context.SpindleSpeed->Parameter));
        return true;
    }
    return false;
}


CString HoleThreadTappingStrategy::fakeFeedrateUnit() const {
    return Kavri::I18n::Translate(L"KavriCAM:MW.Turning.RoughMachiningFits.MillimetersPerRevolution");
}

CString HoleThreadTappingStrategy::GetValueUnitText(Machining& machining, const ParameterFullId& path,
                                                    const kvtypes::Unit* length) const {
    auto root = GetParameters(machining);
    auto& r = *root.MachiningRegimes.Get();
    const auto is = [&path](std::initializer_list<const BaseParameterAccessor*> steps) {
        if (path.size() != steps.size()) return false;
        size_t i = 0;
        for (const BaseParameterAccessor* step : steps)
            if (path[i++].id != step->GetParameterUID()) return false;
        return true;
    };
    // The totals taken as a percentage of the feed rate share its unit.
    const bool perTurn = is({&root.MachiningRegimes, &r.FeedRate}) || is({&root.MachiningRegimes, &r.TurnFeed}) ||
                         is({&root.MachiningRegimes, &r.PlungeFeedRate, &r.PlungeFeedRate->Total}) ||
                         is({&root.MachiningRegimes, &r.ProcessFeedRate, &r.ProcessFeedRate->Total}) ||
                         is({&root.MachiningRegimes, &r.BottomDepartureFeedRate, &r.BottomDepartureFeedRate->Total});
    return perTurn ? LengthPerRevolutionText(length) : BaseMwStrategy::GetValueUnitText(machining, path, length);
}

DoubleValue HoleThreadTappingStrategy::GetThreadStepDefValue(Machining* machining) {
    DoubleValue step(5.0);
    if (machining)
        if (Tool* tool = ToolOf(*machining))
            step.SetValue(ConverterFunctions::GetTapThreadPitch(tool).GetValueAs(KVUnits::Millimeter.GetUnit()));
    return step;
}

}  // namespace Kavri::Cam::MW::HoleMaking
