#include "engine/strategies/turning/ThreadingChecker.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/strategies/turning/AskConverted.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/ThreadCutterRules.h"
#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/ThreadingStrategy.h"

#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"
#include "kavri/host/UsedValue.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTurningBore.h"
#include "kavri/kernel/mwTurningThread.h"

#include <cmath>
#include <exception>

namespace Kavri::Cam::MW::Turning {
bool ThreadingChecker::Check(BaseParameterAccessor parameter) {
    auto root = GetThreadingParameters(GetMachining());
    auto& geometry = *root.Geometry.Get();
    // The form sets the conical switch from the picked face; the thread is cut
    // straight along the axis whatever the switch, which only tells whether
    // the cone's side counts (it picks the cone's end the diameter is taken at).
    if (Compare(parameter, geometry.UseConicalThread)) return false;
    if (Compare(parameter, geometry.ConicalThread)) return geometry.UseConicalThread.GetValue();
    // Only an adaptive rough's links take the link length.
    if (Compare(parameter, root.AuxiliaryTransformations->Transition->AdaptiveLinkLength)) return false;
    if (bool inUse = true; TurningLevelPlacementInUse(parameter, *root.AuxiliaryTransformations->MovementLevel.Get(), inUse)) return inUse;
    // The safety gap is the thread's radial clearance whatever the links.
    if (bool inUse = true; TurningLevelLinksInUse(parameter, GetMachining(), *root.AuxiliaryTransformations.Get(),
                                                  {.safetyGapAlways = true}, inUse))
        return inUse;
    if (bool inUse = true; TurningNotSentInUse(parameter, *root.AuxiliaryTransformations->EntryAndExit.Get(),
                                               *root.Strategy->TurningParams.Get(), inUse))
        return inUse;
    if (bool inUse = true; TurningLeadInUse(parameter, *root.AuxiliaryTransformations->LeadInOut.Get(), false, inUse))
        return inUse;
    // The passes of equal depth and their step count for that method alone;
    // the first cut, the least cut and the finishing allowance for equal area.
    auto& strategy = *root.Strategy.Get();
    const bool equalDepth = strategy.ProcessingMethod.GetValue() == static_cast<int>(ProcessingMethodType::EqualDepth);
    for (const BaseParameterAccessor* pair : std::initializer_list<const BaseParameterAccessor*>{
             &strategy.UseMultiPassesNumber, &strategy.MultiPassesNumber, &strategy.UseMaxStepover, &strategy.MaxStepover})
        if (Compare(parameter, *pair)) return equalDepth;
    for (const BaseParameterAccessor* area : std::initializer_list<const BaseParameterAccessor*>{
             &strategy.DepthOfFirstCut, &strategy.MinCuttingDepth, &strategy.FinishingCutAllowance})
        if (Compare(parameter, *area)) return !equalDepth;
    return true;
}

std::unique_ptr<ParameterUsageChecker> ThreadingValidator::CreateUsageChecker() {
    return std::make_unique<ThreadingChecker>(*GetContext().GetMachining());
}

bool ThreadingValidator::Validate(BaseValidityChecker& checker) const {
    auto root = GetThreadingParameters(*GetContext().GetMachining());
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    // The diameter and depth the calculation gets: taken from the model and
    // the pitch while they are marked from source, whatever number is stored.
    ThreadingDefaultGetter inUse(*GetContext().GetMachining());
    const double depth = inUse.GetValue(g.ThreadDepth).GetValueAs(KVUnits::Millimeter);
    ExpectGreater(checker, g.Diameter, inUse.GetValue(g.Diameter), Millimetres(2.0 * depth), none);
    ExpectLess(checker, g.Diameter, Millimetres(1000.0), none);
    ExpectGreater(checker, g.ThreadLength, Millimetres(0.0), none);
    ExpectLess(checker, g.ThreadLength, Millimetres(1000.0), none);
    ExpectGreaterOrEqual(checker, g.Pitch, Millimetres(0.01), none);
    ExpectLessOrEqual(checker, g.Pitch, Millimetres(30.0), none);
    ExpectGreaterOrEqual(checker, g.ThreadDepth, Millimetres(0.01), none);

    ExpectGreater(checker, s.DepthOfFirstCut, Millimetres(0.0), none);
    ExpectLessOrEqual(checker, s.DepthOfFirstCut, Millimetres(5.0), none);
    ExpectGreater(checker, s.DepthOfFirstCut,
                  Millimetres(InMillimetres(s.MinCuttingDepth) + InMillimetres(s.FinishingCutAllowance)), none);
    ExpectLess(checker, s.DepthOfFirstCut, Millimetres(depth), none);
    ExpectGreater(checker, s.MinCuttingDepth, Millimetres(0.0), none);
    ExpectLessOrEqual(checker, s.MinCuttingDepth, Millimetres(5.0), none);
    ExpectLess(checker, s.MinCuttingDepth,
               DoubleValue(InMillimetres(s.DepthOfFirstCut) - InMillimetres(s.FinishingCutAllowance)), none);
    ExpectGreaterOrEqual(checker, s.NumberOfFinishingCuts, IntValue(1), none);
    ExpectLessOrEqual(checker, s.NumberOfFinishingCuts, DoubleValue(20.0), none);
    ExpectGreater(checker, s.FinishingCutAllowance, Millimetres(0.0), none);
    ExpectLessOrEqual(checker, s.FinishingCutAllowance, Millimetres(5.0), none);
    ExpectLess(checker, s.FinishingCutAllowance,
               DoubleValue(InMillimetres(s.DepthOfFirstCut) - InMillimetres(s.MinCuttingDepth)), none);
    ExpectGreaterOrEqual(checker, s.MultiPassesNumber, IntValue(1), none);
    ExpectGreater(checker, s.MaxStepover, Millimetres(0.0), none);
    ExpectLessOrEqual(checker, s.AxialClearance, Millimetres(500.0), none);
    ExpectGreaterOrEqual(checker, s.AxialClearance, Millimetres(-500.0), none);
    ExpectLessOrEqual(checker, s.Overcut, Millimetres(500.0), none);
    ExpectGreaterOrEqual(checker, s.Overcut, Millimetres(-500.0), none);
    ExpectGreater(checker, s.ChamferingAmount, Millimetres(0.0), none);
    ExpectLess(checker, s.ChamferingAmount, Millimetres(InMillimetres(g.ThreadLength)), none);
    auto& turning = *s.TurningParams.Get();
    ExpectGreaterOrEqual(checker, turning.TiltAngle, Degrees(-360.0), none);
    ExpectLessOrEqual(checker, turning.TiltAngle, Degrees(360.0), none);

    ValidateTurningRegimes(checker, *root.MachiningRegimes.Get());
    validateInsertCutsThread(checker);
    {
        // The thread is cut the feed per turn each turn: typed other than the
        // pitch, it is the lead of a thread of several starts, or a mistake.
        auto& fits = *root.MachiningRegimes.Get();
        const double perTurn = UsedDoubleValue(GetContext().GetMachining(), fits.TurnFeed).GetValue();
        const double pitch = InMillimetres(inUse.GetValue(g.Pitch));
        if (std::abs(perTurn - pitch) > 1e-6) {
            auto scope = checker.ForceAssertedParameter(fits.TurnFeed);
            auto warning = checker.Warning();
            checker.ExpectTrue(false, FormatString(L"TurnFeed %g mm/rev differs from the Pitch %g mm: the thread is cut "
                                                   L"%g mm per turn, the lead of a thread of several starts; clear "
                                                   L"TurnFeed to cut one start a pitch per turn",
                                                   perTurn, pitch, perTurn));
        }
    }
    validateInsertClearOfPart(checker);
    warnOfConicalFace(checker);
    warnOfStockBefore(checker);
    return checker.IsValid();
}

// The insert cuts the thread's profile at its own angle, only as deep as its Depth, and only
// the pitches it is made for: those of its range where it has one, else
// those its V reaches at that depth (the largest the threading page offers).
void ThreadingValidator::validateInsertCutsThread(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    const std::optional<ThreadCutterData> cutter = ReadThreadCutter(machining.GetTool().GetReferencedTool());
    if (!cutter) return;
    auto root = GetThreadingParameters(machining);
    auto& geometry = *root.Geometry.Get();
    ThreadingDefaultGetter inUse(machining);
    const double depth = inUse.GetValue(geometry.ThreadDepth).GetValueAs(KVUnits::Millimeter);
    const double pitch = inUse.GetValue(geometry.Pitch).GetValueAs(KVUnits::Millimeter);
    auto path = checker.WithParametersPath({&root.Geometry});
    // The passes feed straight in: the thread takes the insert's V, whatever
    // angle the machining names.
    const int angle = geometry.ThreadProfileAngle.GetValue();
    if (angle != cutter->profileAngle) {
        auto scope = checker.ForceAssertedParameter(geometry.ThreadProfileAngle);
        checker.ExpectTrue(false, FormatString(L"The thread's profile angle is %i\u00b0, its insert's %i\u00b0: the insert "
                                               L"cuts its own profile; give the thread the insert's %i\u00b0, or use a "
                                               L"thread insert of %i\u00b0",
                                               angle, cutter->profileAngle, cutter->profileAngle, angle));
    }
    if (depth - cutter->depth > kThreadingEps) {
        auto scope = checker.ForceAssertedParameter(geometry.ThreadDepth);
        checker.ExpectTrue(false, FormatString(L"The thread is %.3f mm deep, deeper than its insert cuts (the insert's "
                                               L"Depth %.3f mm); use a thread insert of Depth %.3f mm or more",
                                               depth, cutter->depth, depth));
    }
    if (!(pitch > 0)) return;  // the pitch's own bound tells
    auto scope = checker.ForceAssertedParameter(geometry.Pitch);
    if (cutter->pitchRange) {
        checker.ExpectTrue(pitch - cutter->minPitch > -kThreadingEps && pitch - cutter->maxPitch < kThreadingEps,
                           FormatString(L"The thread's pitch %.3f mm is not one its insert is made for: MinPitch %.3f "
                                        L"to MaxPitch %.3f mm; use an insert made for a %.3f mm pitch",
                                        pitch, cutter->minPitch, cutter->maxPitch, pitch));
        return;
    }
    const double largest = PitchMaximum(cutter->profileAngle, cutter->depth);
    checker.ExpectTrue(pitch - largest < kThreadingEps,
                       FormatString(L"The thread's pitch %.3f mm is above the %.2f mm its insert reaches: a %i\u00b0 "
                                    L"profile at the insert's Depth %.3f mm is no wider; use a deeper insert, or one "
                                    L"made for a %.3f mm pitch (PitchRange)",
                                    pitch, largest, cutter->profileAngle, cutter->depth, pitch));
}

// Stock the machinings before the thread left beyond the part (where a
// finish's holder could not reach) is cut by the thread's passes.
void ThreadingValidator::warnOfStockBefore(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    const std::optional<cadcam::mwTurningStockMet> met =
        AskConverted(machining, [](const mwGeoLib& geo) { return cadcam::TurningStockMetBeyondPart(geo); });
    if (!met || met->area <= 0) return;
    auto warning = checker.Warning();
    checker.ExpectTrue(false, FormatString(L"The thread's passes cut %.1f mm\u00b2 of stock the machinings before it "
                                           L"left beyond the part, out to \u00d8%.3f mm between Z %.3f and %.3f mm; "
                                           L"finish the thread's face before threading it",
                                           met->area, 2.0 * met->outerRadius, met->zFrom, met->zTo));
}

// The passes run parallel to the axis: on a conical face the thread comes out
// cylindrical, its depth varying by the cone's rise over its length.
void ThreadingValidator::warnOfConicalFace(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    std::optional<std::pair<double, double>> ends;
    try {
        ends = ThreadingDefaultGetter::ConeEndDiameters(machining);
    } catch (const std::exception&) {
        return;
    }
    if (!ends) return;
    auto root = GetThreadingParameters(machining);
    auto path = checker.WithParametersPath({&root.Geometry});
    auto scope = checker.ForceAssertedParameter(root.Geometry->Element);
    auto warning = checker.Warning();
    const double smaller = ends->first * 1000.0, larger = ends->second * 1000.0;
    checker.ExpectTrue(false, FormatString(L"The thread is cut cylindrical, its passes parallel to the axis, on a "
                                           L"conical face \u00d8%.3f to \u00d8%.3f mm: its depth varies by %.3f mm "
                                           L"along it, as this machining cuts straight threads only",
                                           smaller, larger, (larger - smaller) / 2.0));
}

// The insert keeps out of the part beyond the thread's ends: the thread as
// the conversion hands it to the calculation, which refuses the same thread
// with the same words.
void ThreadingValidator::validateInsertClearOfPart(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    // What the conversion or the calculation cannot take, generating reports.
    const std::optional<cadcam::mwThreadInsertInPart> found =
        AskConverted(machining, [](const mwGeoLib& geo) { return cadcam::ThreadInsertInPart(geo); });
    if (!found || found->text.empty()) return;
    const cadcam::mwThreadInsertInPart& room = *found;
    auto root = GetThreadingParameters(machining);
    auto& strategy = *root.Strategy.Get();
    auto path = checker.WithParametersPath({&root.Strategy});
    const BaseParameterAccessor& setting = room.tool    ? static_cast<const BaseParameterAccessor&>(strategy.StrategyType)
                                           : room.atEnd ? strategy.Overcut
                                                        : strategy.AxialClearance;
    auto scope = checker.ForceAssertedParameter(setting);
    checker.ExpectTrue(false, CString(room.text.c_str()));
}

}  // namespace Kavri::Cam::MW::Turning
