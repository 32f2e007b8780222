#include "engine/strategies/turning/ProfileStrategy.h"

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/turning/CornerTolerance.h"
#include "engine/strategies/turning/CutOffFaceStrategies.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "engine/strategies/turning/ProfileChecker.h"
#include "engine/strategies/turning/ProfileConverter.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/SpindleLimit.h"
#include "kavri/host/TurningTools.h"

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<ProfileStrategy>;
template class TurningDefaultGetter<ProfileStrategy>;

namespace {
const StrategyRegistration<ProfileStrategy> kProfileRegistration;
}  // namespace

ProfileParametersAccessor GetProfileParameters(Machining& machining) {
    return ProfileParametersAccessor(&machining.GetParameters());
}

std::vector<CamGeometryWrap> ProfileStrategyAux::GetGeometriesFromPart(Part* part, MCS* mcs) {
    return CutOffStrategyAux::GetGeometriesFromPart(part, mcs);
}

std::vector<CamGeometryWrap> ProfileStrategyAux::GetTargetElements(Machining& machining) {
    auto root = GetProfileParameters(machining);
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    return RoughGeometryTargets(machining, *root.Geometry.Get(),
                                GetGeometriesFromPart(geometries.GetPart(true), geometries.GetMCS(true)));
}

UniqueIdentifier ProfileStrategy::GetUID() const { return UID; }

StrategyInfo ProfileStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Turning, L"KavriCAM:MW.Turning.Profile",
                            L"KavriCAM:MW.Turning.Profile.Description", L"KavriCAM/MwTurningProfileMachining",
                            {ToolLogics::GrooveTurningCutter::UID, ToolLogics::TurningCutter::UID});
}

std::shared_ptr<IToolPathTask> ProfileStrategy::CreateTask(ToolPathTaskContext&& context) const {
    return CreateExplainedTask(std::move(context), &ProfileConverter::ConvertOptions, L"Profile");
}

std::unique_ptr<IValidator> ProfileStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<ProfileValidator>(std::move(context));
}

void ProfileStrategy::CompleteToolPath(StrategyContext& context) const { ProfileConverter::CompleteToolPath(context); }

bool ProfileStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    ProfileParametersAccessor root(context.GetParameters());
    return TakeCornerBoundedTolerance(context, root.Strategy->CutTolerance) ||
           TakeSpindleSpeedWithinLimit(context, *root.MachiningRegimes.Get()) || BaseMwStrategy::handleDerivedValue(context);
}

bool ProfileStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return HandleContourFromSource<ProfileParametersAccessor, TurningDefaultGetter<ProfileStrategy>>(context, {});
}

}  // namespace Kavri::Cam::MW::Turning
