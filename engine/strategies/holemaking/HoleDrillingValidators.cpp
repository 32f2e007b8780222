#include "engine/strategies/holemaking/HoleDrillingValidators.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "engine/strategies/holemaking/HoleValidationFrame.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Text.h"
#include "kavri/scene/PickFilters.h"

#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr int kFaceElement = 3;
constexpr int kCommonCycle = 0;


bool IsFace(SelectableObject* object) {
    const IdentifyElem* element = object->AsIdentify();
    return element && element->GetType() == kFaceElement;
}

// The two limits every hole has: a diameter above 0 and a depth not below 0
// (a depth of 0 told).
void ValidateHoleLimits(BaseValidityChecker& checker, const DrillingPointParametersAccessor& hole, int number) {
    ValidateHoleDiameterAboveZero(checker, hole.Diameter, number);
    WarnOfZeroHoleDepth(checker, hole.Depth, number);
    ExpectGreaterOrEqual(checker, hole.Depth, Millimetres(0.0), ZeroBoundText(HoleDepthHead(number), L"\u2265"));
}

// Runs `check` for every hole whose pick resolves, inside the hole's path and
// with its 1-based number (skipped entries are counted).
template <class Inputs, class Check>
void ForEachPickedHole(BaseValidityChecker& checker, Inputs& p, Check&& check) {
    auto& holes = p.root.Geometry->Holes;
    PreparationPass pass(p.context, static_cast<std::size_t>(std::max(0, holes.GetCount())), 0.0, 0.25);
    for (int i = 0; i < holes.GetCount(); ++i) {
        pass.Step();
        auto holePath = checker.PushParametersPath(holes, i);
        const auto hole = holes.GetAt(i);
        SelectableObject* object = hole ? hole->Point.GetObjectInfo(p.document).object : nullptr;
        if (object) check(*hole, object, i + 1);
    }
}

// A hole narrower than the tap's core: the tap cannot enter it.
void ValidateTapEntersHole(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter,
                           const Tools2::TapAxialToolParametersAccessor& tap, int hole) {
    const double d = diameter.GetValueAs(Mm());
    const double core = TapCoreDiameterMm(tap);
    if (!WiderBeyondMargin(core, d)) return;
    RefuseHoleDiameters(checker, L"KavriCAM:MW.HoleMaking.HoleNarrowerThanTapCore",
                        L"Hole %i: the hole's diameter %.4f %ls is smaller than the tap's core diameter %.4f %ls, so "
                        L"the tap cannot enter it; use a tap for this hole's thread",
                        hole, d, core);
}

// A tap narrower than the hole cuts its thread on no wall: the hole's
// diameter is the thread's.
void ValidateTapCutsHole(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter,
                         const Tools2::TapAxialToolParametersAccessor& tap, int hole) {
    const double d = diameter.GetValueAs(Mm());
    const double major = tap.Diameter.GetValueAs(Mm());
    if (!WiderBeyondMargin(d, major)) return;
    RefuseHoleDiameters(checker, L"KavriCAM:MW.HoleMaking.TapNarrowerThanHole",
                        L"Hole %i: the tap's diameter %.4f %ls is smaller than the hole's diameter %.4f %ls, so it "
                        L"would cut the thread undersize or not at all; use a tap for this hole's thread",
                        hole, major, d);
}

// A reamer narrower than the hole leaves its wall as it was.
void ValidateReamerFillsHole(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter,
                             double toolDiameter, int hole) {
    const double d = diameter.GetValueAs(Mm());
    if (!WiderBeyondMargin(d, toolDiameter)) return;
    RefuseHoleDiameters(checker, L"KavriCAM:MW.HoleMaking.ReamerNarrowerThanHole",
                        L"Hole %i: the tool's diameter %.4f %ls is smaller than the hole's diameter %.4f %ls, so the "
                        L"hole would not be reamed to size; use a reamer of the hole's diameter",
                        hole, toolDiameter, d);
}

// The thread pitch the machining cuts is the tap's own: a tap cuts no other.
void ValidateThreadPitchIsTapPitch(BaseValidityChecker& checker, HoleThreadTappingParametersAccessor& root,
                                   Machining& machining, double pitchMm) {
    auto& geometry = *root.Geometry.Get();
    HoleThreadTappingDefaultGetter getter(machining);
    const double set = getter.GetValue(geometry.ThreadPitch).GetValueAs(KVUnits::Millimeter);
    if (!(std::abs(set - pitchMm) > 1e-5)) return;
    auto scope = checker.WithParametersPath({&root.Geometry, &geometry.ThreadPitch});
    const CString mm = UnitName(Mm());
    checker.ExpectTrue(false, FormatString(TranslatedFormat(L"KavriCAM:MW.HoleMaking.ThreadPitchIsNotTapPitch",
                                                            L"%ls %.4f %ls is not the tap's pitch %.4f %ls: a tap cuts "
                                                            L"its own pitch only; set %ls to %.4f or use a tap of that "
                                                            L"pitch")
                                               .GetString(),
                                           NameOf(geometry.ThreadPitch).GetString(), set, mm.GetString(), pitchMm,
                                           mm.GetString(), NameOf(geometry.ThreadPitch).GetString(), pitchMm));
}

// A tap's teeth at its pitch stand Pitch × ThreadFactor proud of its core:
// a pitch whose profile leaves no core, or stands more than twice the depth
// between the tap's diameter and the core it is given, is no pitch of this
// tap (an M8's 1.25 fits its core of 6.647; a 10 reaches past the axis).
void ValidateTapPitchFitsTap(BaseValidityChecker& checker, const Tools2::TapAxialToolParametersAccessor& tap,
                             double pitchMm) {
    const double diameter = tap.Diameter.GetValueAs(Mm());
    const double core = TapCoreDiameterMm(tap);
    const double factor = tap.ThreadFactor.GetValue().GetValue();
    const double profile = pitchMm * factor;
    if (core > 0.0 && !(profile > diameter - core + 1e-8)) return;
    const CString mm = UnitName(Mm());
    checker.ExpectTrue(false, FormatString(TranslatedFormat(L"KavriCAM:MW.HoleMaking.TapPitchMakesNoTap",
                                                            L"the tap's pitch %.4f %ls makes a profile %.4f %ls deep "
                                                            L"(Pitch \u00d7 ThreadFactor %.4f), which its diameter "
                                                            L"%.4f %ls and core diameter %.4f %ls cannot hold; give the "
                                                            L"tap its real pitch")
                                               .GetString(),
                                           pitchMm, mm.GetString(), profile, mm.GetString(), factor, diameter,
                                           mm.GetString(), core, mm.GetString()));
}

// A tap advances one pitch per turn: a feed per turn of anything else would
// strip the thread or break the tap.
void ValidateFeedIsTapPitch(BaseValidityChecker& checker, HoleThreadTappingParametersAccessor& root, double pitchMm) {
    auto& regimes = *root.MachiningRegimes.Get();
    const double feed = regimes.FeedRate.GetValue().GetValue();  // mm per turn
    if (!(std::abs(feed - pitchMm) > 1e-5)) return;
    auto scope = checker.WithParametersPath({&root.MachiningRegimes, &regimes.FeedRate});
    const CString perTurn = Kavri::I18n::Translate(L"KavriCAM:MW.HoleMakingMachiningFitsForm.MillimetersPerRevolution");
    const CString mm = UnitName(Mm());
    checker.ExpectTrue(false, FormatString(TranslatedFormat(L"KavriCAM:MW.HoleMaking.TapFeedIsNotPitch",
                                                            L"%ls %.4f %ls is not the tap's pitch %.4f %ls: a tap "
                                                            L"advances one pitch per turn; set %ls to %.4f")
                                               .GetString(),
                                           NameOf(regimes.FeedRate).GetString(), feed, perTurn.GetString(), pitchMm,
                                           mm.GetString(), NameOf(regimes.FeedRate).GetString(), pitchMm));
}

// Exit, pause, tolerance (and the tolerance against the tool) of a strategy page.
template <class StrategyGroup>
void ValidateHead(BaseValidityChecker& checker, StrategyGroup& strategy) {
    const CString none;
    ExpectGreaterOrEqual(checker, strategy.ExitValue, DoubleValue(0.0, KVUnits::Meter.GetUnit()), none);
    ExpectGreaterOrEqual(checker, strategy.PauseTime, DoubleValue(0.0, KVUnits::Second.GetUnit()), none);
}
}  // namespace

// ----------------------------------------------------------------- drilling

std::unique_ptr<ParameterUsageChecker> HoleDrillingValidator::CreateUsageChecker() {
    return std::make_unique<HoleDrillingChecker>(*GetContext().GetMachining());
}

bool HoleDrillingValidator::Validate(BaseValidityChecker& checker) const {
    const ToolPathTaskContext& context = GetContext();
    if (!context.GetMachining() || !context.GetDocument()) return false;
    HoleValidationInputs<HoleDrillingStrategy> p(context);
    p.CheckFrameAndHoleList(checker);
    const Pemlo::CylinderFaceFilterWithAxisCheck cylinders(false, p.lcs, nullptr, std::nullopt);
    const Pemlo::ConeFaceFilterWithAxisCheck cones(false, p.lcs, nullptr, 1);
    {
        auto geometryPath = checker.PushParametersPath(p.root.Geometry);
        Part* part = p.geometries.GetPart(true);
        ForEachPickedHole(checker, p, [&](DrillingPointParametersAccessor& hole, SelectableObject* object, int n) {
            ValidateHoleLimits(checker, hole, n);
            const bool cone = IsFace(object) && cones.CanSelect(*object) != nullptr;
            // A conical hole has its own, stricter, check against the tool below.
            if (!cone && p.hasTool) ValidateToolFitsHole(checker, hole.Diameter, p.toolDiameter, n);
            if (!IsFace(object)) return;
            checker.ExpectTrue(cylinders.CanSelect(*object) || cone, IncorrectHolesSetText());
            if (!cone || !p.hasTool) return;
            checker.ExpectTrue(p.toolDiameter - hole.Diameter.GetValueAs(Mm()) < -1e-8,
                               HoleNumberText(L"KavriCAM:MW.HoleMaking.InvalidDrillingHoleDiameter",
                                              L"Hole %i: the tool is not narrower than the conical hole", n));
            checker.ExpectTrue(ConverterFunctions::GetDrillingParamsForConicHole(object, p.lcs, p.tool, part).has_value(),
                               HoleNumberText(L"KavriCAM:MW.HoleMaking.InvalidDrillingHoleShape",
                                              L"Hole %i: the tool's point cannot drill this conical hole", n));
        });
        ExpectGreaterOrEqual(checker, p.root.Geometry->SafeGap, DoubleValue(0.0, KVUnits::Meter.GetUnit()), CString());
    }
    auto& strategy = *p.root.Strategy.Get();
    {
        HoleDrillingChecker usage(*context.GetMachining());
        HoleDrillingDefaultGetter getter(*context.GetMachining());
        p.ValidateReach(checker, usage, getter.GetValue(strategy.ExitValue), 0.0);
    }
    const CString none;
    const DoubleValue zero(0.0, KVUnits::Meter.GetUnit());
    ValidateHead(checker, strategy);
    // A peck of 0 never reaches the bottom: pecking needs a peck above 0.
    if (strategy.Type.GetValue() != kCommonCycle)
        ExpectGreater(checker, strategy.DiveStep, zero, none);
    else
        ExpectGreaterOrEqual(checker, strategy.DiveStep, zero, none);
    ExpectGreaterOrEqual(checker, strategy.MinimumDistance, zero, none);
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    if (p.hasTool) ValidateToleranceAgainstTool(checker, strategy.CutTolerance, p.toolDiameter);
    p.ValidateRegimeAndMovements(checker, context);
    return checker.IsValid();
}

// ------------------------------------------------------------------ reaming

std::unique_ptr<ParameterUsageChecker> HoleReamingValidator::CreateUsageChecker() {
    return std::make_unique<HoleReamingChecker>(*GetContext().GetMachining());
}

bool HoleReamingValidator::Validate(BaseValidityChecker& checker) const {
    const ToolPathTaskContext& context = GetContext();
    if (!context.GetMachining() || !context.GetDocument()) return false;
    HoleValidationInputs<HoleReamingStrategy> p(context);
    p.CheckFrameAndHoleList(checker);
    const Pemlo::CylinderFaceFilterWithAxisCheck cylinders(false, p.lcs, nullptr, std::nullopt);
    {
        auto geometryPath = checker.PushParametersPath(p.root.Geometry);
        ForEachPickedHole(checker, p, [&](DrillingPointParametersAccessor& hole, SelectableObject* object, int n) {
            if (IsFace(object)) checker.ExpectTrue(cylinders.CanSelect(*object) != nullptr, IncorrectHolesSetText());
            ValidateHoleLimits(checker, hole, n);
            if (p.hasTool) ValidateToolFitsHole(checker, hole.Diameter, p.toolDiameter, n);
            if (p.hasTool) ValidateReamerFillsHole(checker, hole.Diameter, p.toolDiameter, n);
        });
    }
    auto& strategy = *p.root.Strategy.Get();
    {
        HoleReamingChecker usage(*context.GetMachining());
        HoleReamingDefaultGetter getter(*context.GetMachining());
        p.ValidateReach(checker, usage, getter.GetValue(strategy.ExitValue), 0.0);
    }
    const CString none;
    ValidateHead(checker, strategy);
    ExpectGreaterOrEqual(checker, strategy.Repeats, IntValue(1), none);
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    if (p.hasTool) ValidateToleranceAgainstTool(checker, strategy.CutTolerance, p.toolDiameter);
    p.ValidateRegimeAndMovements(checker, context);
    return checker.IsValid();
}

// ----------------------------------------------------------- thread tapping

std::unique_ptr<ParameterUsageChecker> HoleThreadTappingValidator::CreateUsageChecker() {
    return std::make_unique<HoleThreadTappingChecker>(*GetContext().GetMachining());
}

bool HoleThreadTappingValidator::Validate(BaseValidityChecker& checker) const {
    const ToolPathTaskContext& context = GetContext();
    if (!context.GetMachining() || !context.GetDocument()) return false;
    HoleValidationInputs<HoleThreadTappingStrategy> p(context);
    p.CheckFrameAndHoleList(checker);
    // The filters know the tap: a cylinder it can enter, a cone it can enter.
    const Pemlo::CylinderFaceFilterWithAxisCheck cylinders(false, p.lcs, p.tool, std::nullopt);
    const Pemlo::ConeFaceFilterWithAxisCheck cones(false, p.lcs, p.tool, 19);
    const CString mm = UnitName(Mm());
    auto tapTool = ToolAccessorOf<Tools2::TapAxialToolParametersAccessor>(p.tool);
    {
        auto geometryPath = checker.PushParametersPath(p.root.Geometry);
        Part* part = p.geometries.GetPart(true);
        ForEachPickedHole(checker, p, [&](DrillingPointParametersAccessor& hole, SelectableObject* object, int n) {
            ValidateHoleLimits(checker, hole, n);
            // A conical hole has its own check against the tap's entry below.
            const bool conical = IsFace(object) && !cylinders.CanSelect(*object) && cones.CanSelect(*object);
            if (tapTool && !conical) ValidateTapEntersHole(checker, hole.Diameter, *tapTool, n);
            if (tapTool) ValidateTapCutsHole(checker, hole.Diameter, *tapTool, n);
            if (!IsFace(object)) return;
            const bool cylinder = cylinders.CanSelect(*object) != nullptr;
            const bool cone = !cylinder && cones.CanSelect(*object) != nullptr;
            checker.ExpectTrue(cylinder || cone, IncorrectHolesSetText());
            if (cylinder) {
                // A blind hole must be at least as deep as the thread.
                const auto end = ConverterFunctions::IsHoleDeadEnd(part, object, p.lcs);
                if (p.tool && end)
                    checker.ExpectTrue(end->GetValueAs(KVUnits::Meter.GetUnit()) -
                                               hole.Depth.GetValueAs(KVUnits::Meter.GetUnit()) >
                                           -1e-8,
                                       IncorrectHolesSetText());
                return;
            }
            auto tap = cone ? ToolAccessorOf<Tools2::TapAxialToolParametersAccessor>(p.tool) : std::nullopt;
            if (!tap) return;
            const double a = tap->EntryAngle.GetValueAs(KVUnits::Degree.GetUnit());
            if (!(a > 1e-8 && a - 90.0 < -1e-8)) return;
            // The narrowest hole the tap's entry taper still enters.
            const kvtypes::Unit* unit = tap->Diameter.GetValue().HasUnit() ? tap->Diameter.GetValue().GetUnit() : Mm();
            const double m = tap->Diameter.GetValueAs(unit) -
                             2.0 * tap->Pitch.GetValueAs(unit) * tap->ThreadFactor.GetValue().GetValue() -
                             2.0 * tap->EntryLength.GetValueAs(unit) * std::tan(a * std::numbers::pi / 180.0);
            {
                auto information = checker.Info();
                ExpectGreaterOrEqual(checker, hole.Diameter, DoubleValue(m, unit),
                                     FormatString(L"%ls \u2265 %.4f ", HoleDiameterHead(n).GetString(), m) +
                                         CString(unit->GetSymbol().c_str()));
            }
            if (const auto end = ConverterFunctions::IsHoleDeadEnd(part, object, p.lcs)) {
                auto information = checker.Info();
                ExpectLessOrEqual(checker, hole.Depth, *end,
                                  FormatString(L"%ls \u2264 %.4f ", HoleDepthHead(n).GetString(), end->GetValueAs(Mm())) +
                                      mm);
            }
        });
    }
    if (p.tool) {
        // The tap feeds one pitch per turn: the calculation refuses a tap without one, in these words.
        const double pitch = ConverterFunctions::GetTapThreadPitch(p.tool).GetValueAs(Mm());
        checker.ExpectTrue(pitch > 0 && std::isfinite(pitch),
                           TranslatedFormat(L"KavriCAM:MW.HoleMaking.TapWithoutPitch",
                                             L"the tap has no thread pitch above 0; use a tap with its pitch set"));
        if (pitch > 0 && std::isfinite(pitch)) {
            if (tapTool) ValidateTapPitchFitsTap(checker, *tapTool, pitch);
            ValidateThreadPitchIsTapPitch(checker, p.root, *context.GetMachining(), pitch);
            ValidateFeedIsTapPitch(checker, p.root, pitch);
        }
    }
    auto& strategy = *p.root.Strategy.Get();
    {
        HoleThreadTappingChecker usage(*context.GetMachining());
        HoleThreadTappingDefaultGetter getter(*context.GetMachining());
        p.ValidateReach(checker, usage, getter.GetValue(strategy.ExitValue), 0.0);
    }
    ValidateHead(checker, strategy);
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), CString());
    if (p.hasTool) ValidateToleranceAgainstTool(checker, strategy.CutTolerance, p.toolDiameter);
    p.ValidateRegimeAndMovements(checker, context);
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::HoleMaking
