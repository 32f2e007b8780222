#include "engine/strategies/turning/RoughStrategy.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/turning/CutOffFaceStrategies.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "engine/strategies/turning/RoughChecker.h"
#include "engine/strategies/turning/RoughConverter.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/RoughStrategyTraits.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "kavri/host/TurningTools.h"

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<RoughStrategy>;
template class TurningDefaultGetter<RoughStrategy>;

namespace {
const StrategyRegistration<RoughStrategy> registration;
}  // namespace

RoughParametersAccessor GetRoughParameters(Machining& machining) {
    return RoughParametersAccessor(&machining.GetParameters());
}

std::vector<CamGeometryWrap> TurningRoughStrategyAux::GetGeometriesFromPart(Part* part, MCS* mcs) {
    return CutOffStrategyAux::GetGeometriesFromPart(part, mcs);
}

UniqueIdentifier RoughStrategy::GetUID() const { return UID; }

StrategyInfo RoughStrategy::GetInfo() const {
    StrategyInfo info = CreateStrategyInfo();
    info.Uid = UID;
    info.Category = static_cast<uint32_t>(StrategyType::Turning);
    info.Name = Kavri::I18n::Translate(L"KavriCAM:MW.Turning.Rough");
    info.Description = Kavri::I18n::Translate(L"KavriCAM:MW.Turning.Rough.Description");
    info.IconPath = CString(L"KavriCAM/MwTurningRoughMachining");
    const UniqueIdentifier logics[] = {ToolLogics::GrooveTurningCutter::UID, ToolLogics::TurningCutter::UID};
    info.AddPreferredTools(logics, std::size(logics));
    return info;
}

std::shared_ptr<IToolPathTask> RoughStrategy::CreateTask(ToolPathTaskContext&& context) const {
    return CreateExplainedTask(std::move(context), &RoughConverter::ConvertOptions, L"Rough");
}

std::unique_ptr<IValidator> RoughStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<RoughValidator>(std::move(context));
}

void RoughStrategy::CompleteToolPath(StrategyContext& context) const { RoughConverter::CompleteToolPath(context); }

bool RoughStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleContourFromSource<RoughParametersAccessor, TurningDefaultGetter<RoughStrategy>>(context, {});
}

}  // namespace Kavri::Cam::MW::Turning
