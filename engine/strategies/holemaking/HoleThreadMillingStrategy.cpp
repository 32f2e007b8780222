#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/parameters/milling/MillingEnums.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingValidator.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "engine/strategies/holemaking/ThreadMillingTask.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/SectionPasses.h"
#include "engine/task/StageEditing.h"
#include "engine/task/StartEndPointPasses.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/Log.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Stages.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
const StrategyRegistration<HoleThreadMillingStrategy> kHoleThreadMillingRegistration;

bool IsFromSource(const BaseParameterAccessor& parameter) {
    const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
    return value && value->IsFromSource();
}
}  // namespace

StrategyInfo HoleThreadMillingStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::HoleMaking, L"KavriCAM:MW.HoleMaking.HoleThreadMilling",
                            L"KavriCAM:MW.HoleMaking.HoleThreadMilling.Description",
                            L"KavriCAM/MwHoleThreadMillingMachining", {Tools2::ThreadMillLogic::UID});
}

std::shared_ptr<IToolPathTask> HoleThreadMillingStrategy::CreateTask(ToolPathTaskContext&& context) const {
    Machining* machining = context.GetMachining();
    if (!machining || !GetThreadMill(*machining)) {
        // Nothing to mill a thread with: say so rather than answer an empty path.
        const CString text = CString(L"Thread milling of \"") + (machining ? machining->GetName() : CString()) +
                             L"\" needs a thread mill as its tool; choose a thread mill for the machining.";
        KVLog_WriteW(LogLevel::Error, text.GetString(), text.GetLength());
        return nullptr;
    }
    return HoleThreadMillingTask::Create(std::move(context));
}

std::unique_ptr<IValidator> HoleThreadMillingStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<HoleThreadMillingValidator>(std::move(context));
}

void HoleThreadMillingStrategy::CompleteToolPath(StrategyContext& context) const {
    Machining* machining = context.GetMachining();
    if (!machining || !machining->GetToolPath()) return;
    auto root = GetParameters(*machining);
    DirectGeometryAccessor geometries(&machining->GetGeometrySet());
    const MCS* mcs = geometries.GetMCS(true);
    auto& entryExit = *root.AuxiliaryTransformation->EntryAndExit.Get();
    auto& approach = *entryExit.ApproachRetract.Get();
    StagesBuilder builder = machining->GetToolPath()->GetStagesBuilder();

    HoleMakingConverter::MergeEntryAndLead(context);
    if (approach.LastExit.GetValue() != kAsEntry && approach.EndPosUse.GetValue()) {
        const auto m = KVUnits::Meter.GetUnit();
        Convert::SetLastRetractPoint(context, mcs,
                                     {approach.EndPosX.GetValueAs(m), approach.EndPosY.GetValueAs(m),
                                      approach.EndPosZ.GetValueAs(m)});
    }
    if (approach.StartPosUse.GetValue()) Convert::AdjustFirstSectionStart(approach.StartMovementSequence.GetValue(), mcs, builder);
    if (approach.EndPosUse.GetValue()) Convert::AdjustLastSectionEnd(approach.EndMovementSequence.GetValue(), mcs, builder);
    if (root.Geometry->ThreadMillingStrategy.GetValue() == static_cast<int>(ThreadMillingStrategy::Internal)) {
        Convert::ExtendApproachSections(builder);
        Convert::ExtendRetractSections(builder);
    } else {
        // Beside an external thread the approach and retract run at rapid
        // where their switch asks it; the others keep their feed.
        auto& regimes = *root.MachiningRegimes.Get();
        Convert::MakeApproachRetractRapid(builder, regimes.IsRapidApproachFeedRate.GetValue(),
                                          regimes.IsRapidRetractFeedRate.GetValue());
    }
    Convert::ApplyMovementZonePoints(geometries.GetMovementZone(true), mcs, *entryExit.StartEndPoint.Get(), builder, false);
}

bool HoleThreadMillingStrategy::IsPathStartFromHoleEnd(Machining& machining) {
    auto root = GetParameters(machining);
    const bool external = root.Geometry->ThreadMillingStrategy.GetValue() != 0;
    const bool leftHand = root.Geometry->ThreadDirection.GetValue() != 0;
    const bool conventional = root.Strategy->CuttingDirection.GetValue() != 0;
    const int spindle = root.MachiningRegimes->SpindleDirection.GetValue();
    return (external != leftHand) != conventional ? spindle == 1 : spindle == 0;
}

bool HoleThreadMillingStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    Machining* machining = context.GetMachining();
    if (!machining || !context.GetParameters()) return false;
    HoleThreadMillingParametersAccessor root(context.GetParameters());
    HoleThreadMillingDefaultGetter getter(*machining);
    BaseValue* value = context.GetValue();
    auto& auxiliary = *root.AuxiliaryTransformation.Get();
    auto& level = *auxiliary.MovementLevel.Get();
    auto& points = *auxiliary.EntryAndExit->StartEndPoint.Get();
    auto& approach = *auxiliary.EntryAndExit->ApproachRetract.Get();
    auto& strategy = *root.Strategy.Get();
    auto& geometry = *root.Geometry.Get();

    // Integers and numbers from the default getter; its lack of an answer leaves the value.
    std::optional<bool> answer;
    const auto asInt = [&](const BaseParameterAccessor& parameter) {
        if (answer || !context.IsForParameter(parameter) || !value || !value->AsInt()) return;
        const VariantValue computed = getter.GetDefaultValue(parameter);
        if (computed.IsValid()) value->AsInt()->SetValue(computed.AsIntValue().GetValue());
        answer = computed.IsValid();
    };
    const auto asNumber = [&](const BaseParameterAccessor& parameter) {
        if (answer || !context.IsForParameter(parameter) || !value || !value->AsDouble()) return;
        const VariantValue computed = getter.GetDefaultValue(parameter);
        if (computed.IsValid()) value->AsDouble()->TakeValue(computed.AsDoubleValue());
        answer = computed.IsValid();
    };
    for (const BaseParameterAccessor* p : {static_cast<const BaseParameterAccessor*>(&level.SafetyZoneMode),
                                          static_cast<const BaseParameterAccessor*>(&level.SafetyZoneColor),
                                          static_cast<const BaseParameterAccessor*>(&level.SafetyZoneSymbol)})
        asInt(*p);
    asNumber(strategy.HoleDepthFromToolLength);
    asNumber(level.Z);
    for (const DoubleParameterAccessor* p : {&points.StartX, &points.StartY, &points.StartZ, &points.EndX, &points.EndY,
                                             &points.EndZ, &level.SafetyZoneSize, &level.SafetyZoneTransparent,
                                             &level.SafetyZoneLength, &level.SafetyZoneWidth, &approach.StartPosX,
                                             &approach.StartPosY, &approach.StartPosZ, &approach.EndPosX,
                                             &approach.EndPosY, &approach.EndPosZ})
        asNumber(*p);
    asInt(strategy.AxialPasses);
    if (answer) return *answer;

    if (Parameters* current = context.GetCurParameters()) {
        ThreadMillingPointParametersAccessor hole(current);
        DoubleValue* number = value ? value->AsDouble() : nullptr;
        const auto fromGeometryOrTool = [&](const DoubleParameterAccessor& own, const DoubleParameterAccessor& shared) {
            if (!IsFromSource(shared)) number->TakeValue(shared.GetValue());
            else number->TakeValue(getter.GetDefaultValue(own).AsDoubleValue());
            return true;
        };
        if (number && context.IsForParameter(hole.Pitch)) return fromGeometryOrTool(hole.Pitch, geometry.ThreadPitch);
        if (number && context.IsForParameter(hole.TPI)) return fromGeometryOrTool(hole.TPI, geometry.TPI);
        if (number && context.IsForParameter(hole.ThreadHeight)) {
            number->TakeValue(getter.GetDefaultValue(hole.ThreadHeight).AsDoubleValue());
            return true;
        }
        const DoubleParameterAccessor* from[] = {&hole.FromX, &hole.FromY, &hole.FromZ};
        for (int axis = 0; axis < 3; ++axis) {
            if (!number || !context.IsForParameter(*from[axis])) continue;
            CKvw32Doc* document = context.GetDocument();
            const MCS* mcs = DirectGeometryAccessor(&machining->GetGeometrySet()).GetMCS(true);
            const auto start =
                document ? HoleStartIn(hole.Point.GetObjectInfo(*document).object, ConverterFunctions::GetLcs(mcs))
                         : std::nullopt;
            if (!start) break;  // no position: the regime handler may still answer
            number->SetValueAs((*start)[axis], KVUnits::Meter.GetUnit());
            return true;
        }
    }
    return HoleMachiningRegimesChecker<HoleThreadMillingStrategy>::HandleFromSourceParameterValue(context);
}

}  // namespace Kavri::Cam::MW::HoleMaking
