#include "engine/strategies/turning/ThreadCutterRules.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "kavri/host/Machining.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/Units.h"

#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW::Turning {

std::optional<ThreadCutterData> ReadThreadCutter(Tool* tool) {
    const auto cutter = ToolAccessorOf<ToolLogics::ThreadCutterParametersAccessor>(tool);
    if (!cutter) return std::nullopt;
    ThreadCutterData data;
    data.hand = cutter->Hand.GetValue();
    data.profileAngle = cutter->ProfileAngle.GetValue();
    data.depth = cutter->Depth.GetValueAs(KVUnits::Millimeter);
    data.orientation = cutter->Angle.GetValueAs(KVUnits::Degree);
    data.pitchRange = cutter->PitchRange.GetValue();
    data.minPitch = cutter->MinPitch.GetValueAs(KVUnits::Millimeter);
    data.maxPitch = cutter->MaxPitch.GetValueAs(KVUnits::Millimeter);
    data.toolSide = static_cast<int>(ConverterFunctions::GetGeometryParamTool(tool).first);
    return data;
}

std::optional<int> FixedCuttingDirection(const std::optional<ThreadCutterData>& cutter, int strategyType,
                                         int threadDirection) {
    if (!cutter || !NearValue(cutter->orientation, 90.0)) return std::nullopt;
    const bool rightHand = threadDirection == 0;
    const int hand = cutter->hand;
    const bool left = (strategyType == kThreadOutside && ((rightHand && hand == 1) || (!rightHand && hand == -1))) ||
                      (strategyType == kThreadInside && ((rightHand && hand == -1) || (!rightHand && hand == 1)));
    return left ? 0 : 1;
}

double PitchMaximum(int profileAngleDegrees, double depthMm) {
    const double t = std::round(profileAngleDegrees * std::numbers::pi / 180.0 * 100.0) / 100.0;
    return std::floor(2.0 * depthMm * std::tan(t / 2.0) * 100.0) / 100.0;
}

int UsedCuttingDirection(Machining& machining) {
    ThreadingParametersAccessor root = GetThreadingParameters(machining);
    auto& geometry = *root.Geometry.Get();
    const std::optional<int> fixed = FixedCuttingDirection(ReadThreadCutter(machining.GetTool().GetReferencedTool()),
                                                           root.Strategy->StrategyType.GetValue(),
                                                           geometry.ThreadDirection.GetValue());
    return fixed.value_or(geometry.CuttingDirection.GetValue());
}

}  // namespace Kavri::Cam::MW::Turning
