#include "engine/strategies/turning/ThreadingConverter.h"
#include "engine/strategies/turning/TurningStockBefore.h"

#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/ThreadCutterRules.h"
#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "engine/strategies/turning/TurningConverters.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/SectionPasses.h"
#include "engine/task/StartEndPointPasses.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/UsedValue.h"
#include "kavri/kernel/mwGeoLib.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {
namespace {

using KVM::SSE::Vector3d;

constexpr int kThreadPattern = 6;
constexpr int kInside = static_cast<int>(ThreadingStrategyType::Inside);
constexpr int kOutside = static_cast<int>(ThreadingStrategyType::Outside);
constexpr int kLeft = 0;
// The kernel takes no zero or negative clearance or overcut.
constexpr double kLeast = 1e-6;

double AtLeastLeast(double mm) { return mm > 1e-8 ? mm : kLeast; }

}  // namespace

int ThreadingConverter::GetThreadSideSign(Machining& machining) {
    auto root = GetThreadingParameters(machining);
    auto& geometry = *root.Geometry.Get();
    const int type = root.Strategy->StrategyType.GetValue();
    Tool* tool = machining.GetTool().GetReferencedTool();
    if (!tool) return 1;
    const int side = static_cast<int>(ConverterFunctions::GetGeometryParamTool(tool).first);
    ToolLogics::ThreadCutterParametersAccessor cutter(&tool->GetParameters());
    const int orientation = cutter.Hand.GetValue();
    const double angle = cutter.Angle.GetValue().GetValueAs(KVUnits::Degree);
    const bool left = UsedCuttingDirection(machining) == kLeft;
    bool mirrored = false;
    if (type == kInside) {
        mirrored = (orientation == 1 && side == 1) || (orientation == -1 && side == 2);
    } else if (std::abs(angle - 90.0) < 1e-8) {
        mirrored = (orientation == 1 && side == 2) || (orientation == -1 && side == 1);
    } else if (std::abs(angle) < 1e-8) {
        if (geometry.ThreadDirection.GetValue() != 0) mirrored = (side == 1 && left) || (side == 2 && !left);
        else mirrored = (side == 1 && !left) || (side == 2 && left);
    }
    return mirrored ? -1 : 1;
}

void ThreadingConverter::SetDriveCurve(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    Machining& machining = *context.GetMachining();
    auto root = GetThreadingParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    ThreadingDefaultGetter getter(machining);
    const double diameter = getter.GetValue(geometry.Diameter).GetValueAs(KVUnits::Meter);
    double start = getter.GetValue(geometry.Axis).GetValueAs(KVUnits::Meter);
    double length = getter.GetValue(geometry.ThreadLength).GetValueAs(KVUnits::Meter);
    const double clearance = strategy.AxialClearance.GetValue().GetValueAs(KVUnits::Meter);
    const double overcut = strategy.Overcut.GetValue().GetValueAs(KVUnits::Meter);
    const bool right = UsedCuttingDirection(machining) != kLeft;
    const double direction = right ? -1.0 : 1.0;
    // A negative clearance moves the start on in the cutting direction; a
    // negative overcut shortens the thread by as much.
    if (clearance < -1e-11) start += right ? clearance : -clearance;
    if (overcut < -1e-11) length += overcut;
    const double x = GetThreadSideSign(machining) * diameter / 2.0;
    mwCurvArray curves;
    curves.AddCurve(NurbsConverter::MakeLineCurve(Vector3d(x, 0.0, start), Vector3d(x, 0.0, start + direction * length)));
    geoLib.SetDriveCurves(curves);
}

void ThreadingConverter::SetPartOutline(ToolPathTaskContext& context, TurningConverter& turning) {
    Part* part = context.GetPart();
    MCS* mcs = context.GetMCS();
    if (!part || !mcs) return;
    // The part as the stock outline: the material the thread is cut in, so
    // that the calculation keeps its insert out of what stands beyond it.
    const DoubleValue tolerance(0.01, KVUnits::Millimeter);
    turning.SetStockContainment(part->GetPKBodyInfos(), ConverterFunctions::GetLcs(mcs), DoubleValue(0.0, KVUnits::Meter),
                                tolerance, std::nullopt);
    // What the job's turning machinings before the thread left of the stock,
    // for its check to tell what the passes meet beyond the part.
    SetStockBefore(context, turning.GetGeoLib());
}

bool ThreadingConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    CString reason;
    return ConvertOptions(context, geoLib, reason);
}

bool ThreadingConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, CString& reason) {
    Machining& machining = *context.GetMachining();
    Tool* tool = context.GetTool();
    if (!tool) {
        reason = L"it has no tool; choose a thread cutter for it";
        return false;
    }
    auto root = GetThreadingParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& fits = *root.MachiningRegimes.Get();
    auto& params = *strategy.TurningParams.Get();
    auto& aux = *root.AuxiliaryTransformations.Get();

    TurningConverters converters(context, geoLib);
    auto& [general, regimes, links, turning, mp, kernel] = converters;
    converters.StartTurning(kThreadPattern);
    kernel.SetTurningType(2);
    // An inside thread is cut in a bore: the tool stands in it as a boring bar does.
    kernel.SetCuttingSide(strategy.StrategyType.GetValue() == kOutside ? 0 : 1);

    ThreadingDefaultGetter getter(machining);
    turning.SetThreadingToolReferencePoint(tool, static_cast<RotationDirection>(fits.SpindleDirection.GetValue()),
                                           params.TiltAngle.GetValue(), params.FixTracePoint.GetValue());
    // The thread's numbers reach the kernel in millimetres, whatever unit
    // they are stored in.
    const double depth = InMillimetres(getter.GetValue(geometry.ThreadDepth));
    const double pitch = InMillimetres(getter.GetValue(geometry.Pitch));
    const bool equalDepth = strategy.ProcessingMethod.GetValue() == static_cast<int>(ProcessingMethodType::EqualDepth);
    mwThreadingPatternTurningParams& thread = kernel.GetThreadingPatternParams();
    thread.SetThreadOrientation(strategy.StrategyType.GetValue() == kOutside ? 1 : 0);
    thread.SetThreadDepth(depth);
    thread.SetIncludedAngle(static_cast<double>(geometry.ThreadProfileAngle.GetValue()));
    thread.SetLeadInAngle(0.0);
    thread.SetPitch(pitch);
    thread.SetType(equalDepth ? 1 : 0);
    thread.SetDepthOfFirstCut(equalDepth ? 0.001 : InMillimetres(strategy.DepthOfFirstCut.GetValue()));
    thread.SetMinCuttingDepth(equalDepth ? 0.0001 : InMillimetres(strategy.MinCuttingDepth.GetValue()));
    thread.SetNumberOfFinishingCuts(strategy.NumberOfFinishingCuts.GetValue());
    thread.SetFinishingCutAllowance(equalDepth ? 0.0001 : InMillimetres(strategy.FinishingCutAllowance.GetValue()));
    // The passes and the step between them as the strategy works the follower out.
    thread.SetEqualDepthMode(strategy.UseMultiPassesNumber.GetValue() ? 0 : 1);
    thread.SetNumberOfCuts(ResolvedIntValue(machining, strategy.MultiPassesNumber));
    thread.SetSpacing(InMillimetres(ResolvedDoubleValue(machining, strategy.MaxStepover)));
    thread.SetAxialClearance(AtLeastLeast(InMillimetres(strategy.AxialClearance.GetValue())));
    thread.SetOvercut(AtLeastLeast(InMillimetres(strategy.Overcut.GetValue())));
    thread.SetChamferingAmount(InMillimetres(strategy.ChamferingAmount.GetValue()));
    thread.SetRadialClearance(InMillimetres(aux.MovementLevel->SafetyMovementGap.GetValue()));
    kernel.SetCuttingDirection(ResolvedIntValue(machining, geometry.CuttingDirection) == kLeft ? 0 : 1);
    SetDriveCurve(context, geoLib);
    SetPartOutline(context, turning);
    const ThreadingFeeds feeds = ThreadingFeedsInUse(machining);
    const auto perMinute = [](double feed) { return DoubleValue(feed, KVUnits::MillimeterPerMinute.GetUnit()); };
    regimes.SetTurningRegimes(
        TurningRegimeValues{fits.SpindleSpeed.GetValue(), perMinute(feeds.feedRate), perMinute(feeds.plunge),
                            perMinute(feeds.process), fits.SpindleSpeedLimit.GetValue(), fits.RapidFeedRate.GetValue(),
                            fits.RapidFeedFlg.GetValue(), fits.RapidFeed.GetValue()},
        tool);
    SetContourLinks(links, aux, GetThreadSideSign(machining) == -1, false, machining);
    mp.GetLinkParams().GetTurningLinksParams().SetRetractToClearanceAreaFlg(strategy.StrategyType.GetValue() == kOutside);
    return true;
}

void ThreadingConverter::CompleteToolPath(StrategyContext& context) {
    Machining* machining = context.GetMachining();
    if (!machining || !machining->GetToolPath()) return;
    DirectGeometryAccessor access(&machining->GetGeometrySet());
    StagesBuilder stages = machining->GetToolPath()->GetStagesBuilder();
    auto root = GetThreadingParameters(*machining);
    auto& entry = *root.AuxiliaryTransformations->EntryAndExit.Get();
    auto& approach = *entry.ApproachRetract.Get();
    MCS* mcs = access.GetMCS(true);
    const double s = GetThreadSideSign(*machining);
    Convert::RetypeFirstSectionBegin(stages);
    Convert::RetypeLastSectionBegin(stages);
    // The approach and retract X on the side of the axis the thread is cut on.
    TurningAuxDefaultGetter<ThreadingStrategy> aux(*machining);
    const int first = approach.FirstEntry.GetValue();
    if (approach.StartPosUse.GetValue()) {
        const double x = aux.GetApropachRetractX(first).AsDoubleValue().GetValueAs(KVUnits::Meter) * s;
        Convert::AdjustFirstSectionStartTurning(approach.StartMovementSequence.GetValue(), x * 0.5, mcs, stages);
    }
    const int last = approach.LastExit.GetValue() == 0 ? first : approach.LastExit.GetValue();
    if (approach.EndPosUse.GetValue()) {
        const double x = aux.GetApropachRetractX(last).AsDoubleValue().GetValueAs(KVUnits::Meter) * s;
        Convert::AdjustLastSectionEndTurning(approach.EndMovementSequence.GetValue(), x * 0.5, mcs, stages);
    }
    Convert::ApplyMovementZonePointsEx(access.GetMovementZone(true), mcs, Vector3d(0, 0, 0), 1, *entry.StartEndPoint.Get(),
                                       stages, true);
}

}  // namespace Kavri::Cam::MW::Turning
