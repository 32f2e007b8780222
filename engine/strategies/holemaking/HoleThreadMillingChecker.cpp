#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleMovementLevelUse.h"
#include "engine/strategies/holemaking/HoleMakingAuxDefaultGetter.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"

#include <climits>
#include <optional>
#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr int kCommonDepth = 1;
constexpr int kExit = 1;

bool IsFromSource(const BaseParameterAccessor& parameter) {
    const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
    return value && value->IsFromSource();
}

// A point parameter of any hole: told by its identifier alone.
bool IsPointParameter(const BaseParameterAccessor& parameter, const wchar_t* name) {
    const auto descriptor = ThreadMillingPointParametersAccessor::GetType()->FindDescriptorByName(name);
    return descriptor && parameter.GetParameterUID() == descriptor->GetUID();
}
// The lead shapes the conversion sends for one side: a line's length; a
// helix's flip and its width and length or its diameter and sweep; on an
// external thread the tangential extension as a percentage or a length. The
// tool's entry part never lengthens a thread mill's leads. Nothing for a
// parameter outside the side's shapes.
constexpr int kLineLead = 1;
constexpr int kHelicalLead = 3;
constexpr int kWidthAndLength = 0;
constexpr int kExtensionPercent = 0;
std::optional<bool> LeadShapeUse(const BaseParameterAccessor& parameter, bool external, const BoolParameterAccessor& use,
                                 const IntParameterAccessor& type, const IntParameterAccessor& movementParams,
                                 const DoubleParameterAccessor& length, const DoubleParameterAccessor& width,
                                 const DoubleParameterAccessor& arcPercent, const DoubleParameterAccessor& sweep,
                                 const IntParameterAccessor& extensionParams, const DoubleParameterAccessor& extensionPercent,
                                 const DoubleParameterAccessor& extensionValue, const BoolParameterAccessor& flip,
                                 const BoolParameterAccessor& entryPart) {
    // The extension's mode shares its identifier with the movement's: told apart by name.
    const auto is = [&parameter](const BaseParameterAccessor& member) {
        const auto asked = parameter.GetParameterDescriptor(), own = member.GetParameterDescriptor();
        return IsSameParameter(parameter, member) && asked && own && asked->GetSystemName() == own->GetSystemName();
    };
    if (is(entryPart)) return false;
    const bool on = use.GetValue();
    const bool helical = on && type.GetValue() == kHelicalLead;
    const bool byWidth = helical && movementParams.GetValue() == kWidthAndLength;
    if (is(length)) return (on && type.GetValue() == kLineLead) || byWidth;
    if (is(width)) return byWidth;
    if (is(arcPercent) || is(sweep)) return helical && !byWidth;
    if (is(movementParams) || is(flip)) return helical;
    const bool extension = on && external;
    if (is(extensionParams)) return extension;
    if (is(extensionPercent)) return extension && extensionParams.GetValue() == kExtensionPercent;
    if (is(extensionValue)) return extension && extensionParams.GetValue() != kExtensionPercent;
    return std::nullopt;
}
}  // namespace

std::optional<Tools2::ThreadMillParametersAccessor> GetThreadMill(const Machining& machining) {
    return ToolAccessorOf<Tools2::ThreadMillParametersAccessor>(ToolOf(machining));
}

ThreadMillThreadKind ClassifyThreadMill(const std::optional<Tools2::ThreadMillParametersAccessor>& mill) {
    ThreadMillThreadKind kind;
    if (!mill) return kind;
    kind.multiTurn = mill->TurnKind.GetValue() == 1;
    if (kind.multiTurn) {
        kind.byPitch = mill->PitchKind.GetValue() == 0;
        kind.byTpi = mill->PitchKind.GetValue() == 1;
    } else if (mill->ThreadRange.GetValue()) {
        kind.byPitch = mill->RangeKind.GetValue() == 0;
        kind.byTpi = mill->RangeKind.GetValue() == 1;
    } else {
        kind.byPitch = true;
    }
    return kind;
}

bool HoleThreadMillingChecker::Check(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<HoleThreadMillingStrategy>(*this);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    const ThreadMillThreadKind kind = ClassifyThreadMill(GetThreadMill(GetMachining()));

    if (Compare(parameter, geometry.ThreadPitch)) return kind.byPitch;
    if (Compare(parameter, geometry.TPI)) return kind.byTpi;
    const bool commonDepth = strategy.HoleDepth.GetValue() == kCommonDepth;
    if (Compare(parameter, strategy.CommonHoleDepth)) return commonDepth && !kind.multiTurn;
    if (Compare(parameter, strategy.HoleDepthFromToolLength)) return commonDepth && kind.multiTurn;
    if (CompareAny(parameter, strategy.AxialPasses, strategy.AxialPassesMethod, strategy.SetAxialPasses))
        return kind.multiTurn;
    if (Compare(parameter, strategy.ExitValue)) return strategy.HoleBottom.GetValue() == kExit;
    const int step = strategy.StepSelectionMethod.GetValue();
    if (CompareAny(parameter, strategy.LeftoverPartStep, strategy.MaxDistance, strategy.MinDistance))
        return step == static_cast<int>(StepSelectionMethod::LeftoverPart);
    if (Compare(parameter, strategy.DistanceStep)) return step == static_cast<int>(StepSelectionMethod::Distance);
    if (Compare(parameter, strategy.CutsStep)) return step == static_cast<int>(StepSelectionMethod::Cuts);
    if (CompareAny(parameter, strategy.MultiPassesNumber, strategy.MultiPassesSpacing))
        return strategy.MultiPasses.GetValue();
    if (const std::optional<bool> level = MovementLevelMemberUse(parameter, *root.AuxiliaryTransformation->MovementLevel.Get(),
                                                                   *root.AuxiliaryTransformation->EntryAndExit->ApproachRetract.Get(),
                                                                   *root.AuxiliaryTransformation->Transition.Get()))
        return *level;
    auto& l = *root.AuxiliaryTransformation->LeadInOut.Get();
    // One height is sent, as the task's safe point above each thread: the
    // lead-out's where the pass starts at the hole's end, the lead-in's otherwise.
    const bool fromHoleEnd = HoleThreadMillingStrategy::IsPathStartFromHoleEnd(GetMachining());
    if (Compare(parameter, l.LeadInHeight)) return !fromHoleEnd;
    if (Compare(parameter, l.LeadOutHeight)) return fromHoleEnd;
    const bool external = geometry.ThreadMillingStrategy.GetValue() == 1;
    if (const std::optional<bool> in = LeadShapeUse(parameter, external, l.LeadInUse, l.LeadInType, l.LeadInMovementParams,
                                                    l.LeadInLength, l.LeadInWidth, l.LeadInArcDiameterPercent,
                                                    l.LeadInArcSweep, l.LeadInTanExtParams, l.LeadInTanExtPercent,
                                                    l.LeadInTanExtValue, l.LeadInFlip, l.LeadInUseToolEntryPart))
        return *in;
    if (const std::optional<bool> out = LeadShapeUse(parameter, external, l.LeadOutUse, l.LeadOutType,
                                                     l.LeadOutMovementParams, l.LeadOutLength, l.LeadOutWidth,
                                                     l.LeadOutArcDiameterPercent, l.LeadOutArcSweep, l.LeadOutTanExtParams,
                                                     l.LeadOutTanExtPercent, l.LeadOutTanExtValue, l.LeadOutFlip,
                                                     l.LeadOutUseToolEntryPart))
        return *out;
    // The task runs each pass with move handlings of its own and links the
    // holes by the transition kind alone: no movement shape reaches the path.
    auto& transition = *root.AuxiliaryTransformation->Transition.Get();
    if (CompareAny(parameter, transition.HoleMovementType, transition.AreaMovementType)) return false;
    // A run is made of exact lines, arcs and helices, its links take no
    // tolerance, and no move carries a dwell nor does the completion add a
    // pause: the cut tolerance and the pause time reach no path.
    if (CompareAny(parameter, strategy.CutTolerance, strategy.PauseTime)) return false;
    // The regime's members answer as the regime tab and the conversion see them.
    return HoleMachiningRegimesChecker<HoleThreadMillingStrategy>(GetMachining()).Check(parameter);
}

VariantValue HoleThreadMillingDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<HoleThreadMillingStrategy>(*this);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();

    if (Compare(parameter, strategy.HoleDepthFromToolLength)) {
        const auto mill = GetThreadMill(GetMachining());
        if (!mill) return DoubleValue(0.0, Mm());
        DoubleValue length = mill->Pitch.GetValue() * static_cast<double>(mill->Teeth.GetValue());
        length.ConvertToUnit(strategy.HoleDepthFromToolLength.GetValue().GetUnit());
        return length;
    }
    if (Compare(parameter, strategy.AxialPasses)) return AxialPasses(root, parameter);
    if (Compare(parameter, geometry.ThreadPitch) || IsPointParameter(parameter, L"Pitch")) return ThreadPitch(root);
    if (Compare(parameter, geometry.TPI) || IsPointParameter(parameter, L"TPI")) return ThreadsPerInch();
    if (IsPointParameter(parameter, L"ThreadHeight")) return ThreadHeight(root, parameter);

    HoleMakingAuxDefaultGetter<HoleThreadMillingStrategy> auxiliary(GetMachining());
    VariantValue answer = auxiliary(parameter);
    return answer.IsValid() ? answer : VariantValue();
}

VariantValue HoleThreadMillingDefaultGetter::AxialPasses(HoleThreadMillingParametersAccessor& root,
                                                         const BaseParameterAccessor& parameter) {
    const BaseValue* descriptorDefault = parameter.GetParameterDescriptor()->GetDefaultValue();
    const IntValue fallback = descriptorDefault && descriptorDefault->AsInt() ? *descriptorDefault->AsInt() : IntValue(1);
    const auto mill = GetThreadMill(GetMachining());
    if (!mill) return fallback;
    auto& strategy = *root.Strategy.Get();

    double depth = 0.0;  // metres
    if (strategy.HoleDepth.GetValue() == kCommonDepth) {
        depth = strategy.HoleDepthFromToolLength.GetValue().GetValueAs(KVUnits::Meter.GetUnit());
    } else {
        auto& holes = root.Geometry->ThreadMillingHoles;
        if (holes.GetCount() < 1) return fallback;
        DoubleValue deepest(0.0, KVUnits::Meter.GetUnit());
        for (int i = 0; i < holes.GetCount(); ++i)
            if (auto hole = holes.GetAt(i); hole && hole->Depth.GetValue().IsValueGreater(deepest))
                deepest = hole->Depth.GetValue();
        depth = deepest.GetValueAs(KVUnits::Meter.GetUnit());
    }
    const double pitch = mill->Pitch.GetValue().GetValueAs(KVUnits::Meter.GetUnit());
    const int teeth = mill->Teeth.GetValue();
    // A tool of no pitch or no teeth covers no length: nothing to divide by.
    if (!(pitch > 0.0) || teeth < 1 || !std::isfinite(depth)) return fallback;

    const double length = teeth * pitch;
    const double reach = depth + 0.5 * pitch;
    const double threads = std::floor(reach / pitch + kTol) * pitch;
    double passes = std::ceil(threads / length - kTol);
    if (!(passes >= 1.0)) return fallback;
    const double ratio = threads / (passes * pitch);
    double step = std::floor(ratio + kTol) * pitch;
    if (-kTol < step && step < kTol) step = pitch;
    if (reach - ((passes - 1.0) * step + length + pitch) > kTol)
        passes = std::ceil(threads / (std::ceil(ratio - kTol) * pitch) - kTol);
    if (!(passes >= 1.0) || passes > static_cast<double>(INT_MAX)) return fallback;
    IntValue answer = fallback;
    answer.SetValue(static_cast<int>(passes));
    return answer;
}

DoubleValue HoleThreadMillingDefaultGetter::HoleValue(const DoubleParameterAccessor& own,
                                                      const DoubleParameterAccessor* shared) {
    if (!IsFromSource(own)) return own.GetValue();
    if (shared && !IsFromSource(*shared)) return shared->GetValue();
    return GetDefaultValue(own).AsDoubleValue();
}

DoubleValue HoleThreadMillingDefaultGetter::ThreadPitch(HoleThreadMillingParametersAccessor& root) {
    DoubleValue pitch(0.0, Mm());
    if (const auto mill = GetThreadMill(GetMachining())) {
        const int kind = mill->TurnKind.GetValue();
        if (kind == 1) {
            if (mill->PitchKind.GetValue() == 0) pitch = mill->Pitch.GetValue();
        } else if (kind == 0) {
            if (mill->ThreadRange.GetValue()) {
                pitch = mill->MinPitch.GetValue();
            } else {
                // The pitch a profile of that angle and depth has, to 0.01 in the tool's unit.
                const DoubleValue diameter = mill->Diameter.GetValue();
                const double depth = diameter.GetValue() - mill->CoreDiameter.GetValueAs(diameter.GetUnit());
                const double half = mill->ProfileAngle.GetValueAs(KVUnits::Radian.GetUnit()) * 0.5;
                pitch = DoubleValue(std::round(depth * std::tan(half) * 100.0) / 100.0, diameter.GetUnit());
            }
        }
    }
    pitch.ConvertToUnit(root.Geometry->ThreadPitch.GetValue().GetUnit());
    return pitch;
}

DoubleValue HoleThreadMillingDefaultGetter::ThreadsPerInch() {
    const auto mill = GetThreadMill(GetMachining());
    if (!mill) return DoubleValue(0.0);
    const int kind = mill->TurnKind.GetValue();
    if (kind == 1 && mill->PitchKind.GetValue() == 1) return DoubleValue(mill->TPI.GetValue().GetValue());
    if (kind == 0 && mill->ThreadRange.GetValue() && mill->RangeKind.GetValue() == 1)
        return DoubleValue(mill->MinTPI.GetValue().GetValue());
    return DoubleValue(0.0);
}

DoubleValue HoleThreadMillingDefaultGetter::ThreadHeight(HoleThreadMillingParametersAccessor& root,
                                                         const BaseParameterAccessor& parameter) {
    const auto mill = GetThreadMill(GetMachining());
    if (!mill) return DoubleValue(0.0, Mm());
    ThreadMillingPointParametersAccessor point(parameter.GetParameters());
    auto& geometry = *root.Geometry.Get();
    const int kind = mill->TurnKind.GetValue();
    const bool multi = kind == 1;
    const bool single = kind == 0;
    DoubleValue pitch(0.0, Mm());
    if ((multi && mill->PitchKind.GetValue() == 1) || (single && mill->RangeKind.GetValue() == 1)) {
        double tpi = 0.0;
        if (!IsFromSource(point.TPI)) tpi = point.TPI.GetValue().GetValue();
        else if (!IsFromSource(geometry.TPI)) tpi = geometry.TPI.GetValue().GetValue();
        else tpi = GetDefaultValue(geometry.TPI).AsDoubleValue().GetValue();
        // No threads per inch: no thread, and no height.
        if (tpi > 0.0) pitch = DoubleValue(1.0 / tpi, KVUnits::Inch.GetUnit());
    } else if ((multi && mill->PitchKind.GetValue() == 0) || (single && mill->RangeKind.GetValue() == 0)) {
        if (!IsFromSource(point.Pitch)) pitch = point.Pitch.GetValue();
        else if (!IsFromSource(geometry.ThreadPitch)) pitch = geometry.ThreadPitch.GetValue();
        else pitch = GetDefaultValue(geometry.ThreadPitch).AsDoubleValue();
    }
    return DoubleValue(GetGOSTThreadHeight(mill->ProfileAngle.GetValue(), pitch), Mm());
}

double HoleThreadMillingDefaultGetter::GetGOSTThreadHeight(const DoubleValue& angle, const DoubleValue& pitch) {
    const double p = pitch.GetValueAs(Mm());
    const double a = angle.GetValueAs(KVUnits::Degree.GetUnit());
    const auto equals = [a](double x) { return -1e-6 < a - x && a - x < 1e-6; };
    if (equals(60)) return p * 0.541265877;
    if (equals(55)) return p * 0.640327;
    if (equals(30)) {
        double clearance = 0.0;
        if (kTol < p && p < 1.5 + kTol) clearance = 0.15;
        else if (1.5 + kTol < p && p < 5 + kTol) clearance = 0.25;
        else if (5 + kTol < p && p < 12 + kTol) clearance = 0.5;
        else if (p > 12 + kTol) clearance = 1.0;
        return 0.5 * p + clearance;
    }
    return 0.0;
}

}  // namespace Kavri::Cam::MW::HoleMaking
