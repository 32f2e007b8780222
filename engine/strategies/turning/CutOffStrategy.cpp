#include "engine/strategies/turning/CutOffStrategy.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/StrategyDescription.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/turning/CutOffChecker.h"
#include "engine/strategies/turning/CutOffConversion.h"
#include "engine/strategies/turning/CutOffConverter.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/CutOffFaceStrategies.h"
#include "engine/strategies/turning/SpindleLimit.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "kavri/host/TurningTools.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {
namespace {
const StrategyRegistration<CutOffStrategy> kCutOffRegistration;

// Sets stored before this version kept picked geometry as SourceGeometry 1.
constexpr uint32_t kUserDefinedSourceVersion = 68;

// The tilt the blade is converted with, whatever the set holds; false for
// any other parameter or without a tool.
bool TakeBladeTilt(ValueFromSourceContext& context) {
    CutOffParametersAccessor root(context.GetParameters());
    DoubleValue* tilt = context.GetValue() ? context.GetValue()->AsDouble() : nullptr;
    Tool* tool = context.GetMachining() ? context.GetMachining()->GetTool().GetReferencedTool() : nullptr;
    if (!tilt || !tool || !context.IsForParameter(root.Strategy->TurningParams->TiltAngle)) return false;
    const auto [side, direction] = ConverterFunctions::GetGeometryParamTool(tool);
    const double degrees = CutOffTiltAngle(static_cast<int>(side), static_cast<int>(direction), CutOffBladeAngle(tool));
    if (!tilt->IsFromSource() && std::abs(tilt->GetValueAs(KVUnits::Degree) - degrees) < 1e-9) return false;
    tilt->SetValueAs(degrees, KVUnits::Degree.GetUnit());
    context.SetSource(ValueSource::Tool);
    return true;
}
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

bool CutOffStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    CutOffParametersAccessor root(context.GetParameters());
    return TakeBladeTilt(context) || TakeSpindleSpeedWithinLimit(context, *root.MachiningRegimes.Get()) ||
           BaseMwStrategy::handleDerivedValue(context);
}

bool CutOffStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    return TakeBladeTilt(context) || HandleTurningFromSource<CutOffParametersAccessor, CutOffDefaultGetter>(context, {});
}

}  // namespace Kavri::Cam::MW::Turning
