#include "engine/strategies/turning/GrooveChecker.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/parameters/ParameterIdentity.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/RoughGeometryLimits.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"

#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/turning/GrooveConverter.h"
#include "engine/strategies/turning/AskConverted.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTurningBore.h"
#include "kavri/host/Text.h"
#include "kavri/host/TurningTools.h"

namespace Kavri::Cam::MW::Turning {
namespace {
constexpr int kGroove = static_cast<int>(GrooveStrategyType::Groove);
constexpr int kProfile = static_cast<int>(GrooveStrategyType::Profile);
constexpr int kFace = static_cast<int>(CuttingSideType::Face);
}  // namespace

GrooveParametersAccessor GetGrooveParameters(Machining& machining) {
    return GrooveParametersAccessor(&machining.GetParameters());
}

std::vector<CamGeometryWrap> GrooveStrategyAux::GetGeometriesFromPart(Part* part, MCS*) {
    if (!part) return {};
    std::vector<CamGeometryWrap> elements = CamGeometryWrap::Create(*part);
    std::erase_if(elements, [](const CamGeometryWrap& element) { return element.GetType() != ElemTypes::Body; });
    return elements;
}

bool GrooveChecker::Check(BaseParameterAccessor parameter) {
    auto root = GetGrooveParameters(GetMachining());
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    if (is(geometry.LimitsOffset)) return geometry.UseStock.GetValue();
    // Only an adaptive rough's links take the link length.
    if (is(root.AuxiliaryTransformations->Transition->AdaptiveLinkLength)) return false;
    if (is(strategy.StepBetweenGrooves) || is(strategy.ChipBreaking) || is(strategy.LoclalExit))
        return strategy.StrategyType.GetValue() == kGroove;
    if (is(geometry.GlobalOffset)) return geometry.PartAllowance.GetValue() == 0;
    if (is(geometry.RadialOffset) || is(geometry.AxialOffset)) return geometry.PartAllowance.GetValue() == 1;
    if (is(strategy.DiveStep) || is(strategy.ReboundValue)) return strategy.ChipBreaking.GetValue();
    if (is(strategy.OffsetFromWall) || is(strategy.ExitAngle)) return strategy.LoclalExit.GetValue();
    if (is(geometry.HolderClearance)) return geometry.UseHolderClearance.GetValue();
    // The groove's conversion reads neither the arc fitting nor the cutting
    // side among the grooves (the geometry's CuttingSide places the groove),
    // nor does its form show them.
    if (is(strategy.ArcInterpolation) || is(strategy.ArcFitTolerance) || is(geometry.GrooveCuttingSide)) return false;
    bool inUse = true;
    if (TurningLinkPointInUse(parameter, *root.AuxiliaryTransformations->EntryAndExit.Get(), inUse)) return inUse;
    if (TurningLevelPlacementInUse(parameter, *root.AuxiliaryTransformations->MovementLevel.Get(), inUse)) return inUse;
    if (TurningLevelLinksInUse(parameter, GetMachining(), *root.AuxiliaryTransformations.Get(), {}, inUse)) return inUse;
    if (TurningLeadInUse(parameter, *root.AuxiliaryTransformations->LeadInOut.Get(), true, inUse)) return inUse;
    if (TurningNotSentInUse(parameter, *root.AuxiliaryTransformations->EntryAndExit.Get(), *strategy.TurningParams.Get(), inUse)) return inUse;
    return true;
}

std::unique_ptr<ParameterUsageChecker> GrooveValidator::CreateUsageChecker() {
    return std::make_unique<GrooveChecker>(*GetContext().GetMachining());
}

DoubleValue GrooveValidator::getDiveStep() const {
    Machining& machining = *GetContext().GetMachining();
    const DoubleValue step = GetGrooveParameters(machining).Strategy->DiveStep.GetValue();
    if (step.IsFromSource())
        return Millimetres(Tools::GetInsertWidth(&machining).GetValueAs(KVUnits::Millimeter) * 0.5);
    return step;
}

// The groove as the conversion hands it to the calculation, which refuses
// what it cannot cut (a blade pointing across the plunge, a tool that does
// not fit in the bore, nothing to groove between the limits) in these words.
// A groove the conversion cannot hand over at all is refused with its reason.
// What the plunges cannot reach (under a dovetail's overhanging walls) is a
// warning on the axial limits.
void GrooveValidator::validateGrooveCut(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    CString refusal;
    std::wstring left;
    std::wstring why =
        AskConverted(
            machining, [&left](const mwGeoLib& geo) { return cadcam::TurningGrooveRefusal(geo, &left); }, &refusal)
            .value_or(std::wstring());
    if (why.empty() && !refusal.IsEmpty() && machining.GetTool().GetReferencedTool())
        why = L"The groove cannot be cut: " + std::wstring(refusal.GetString());
    auto root = GetGrooveParameters(machining);
    auto path = checker.WithParametersPath({&root.Geometry});
    if (!why.empty()) {
        auto scope = checker.ForceAssertedParameter(root.Geometry->CuttingSide);
        checker.ExpectTrue(false, CString(why.c_str()));
        return;
    }
    if (left.empty()) return;
    auto scope = checker.ForceAssertedParameter(root.Geometry->FirstAxialLimitation->Numeric);
    auto warning = checker.Warning();
    checker.ExpectTrue(false, CString(left.c_str()));
}

void GrooveValidator::validateAxialLimitations(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetGrooveParameters(machining);
    auto& geometry = *root.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    const bool groove = root.Strategy->StrategyType.GetValue() == kGroove;
    const bool profile = root.Strategy->StrategyType.GetValue() == kProfile;
    const bool useStock = geometry.UseStock.GetValue();
    const bool stock = geometries.GetStock(true) != nullptr;
    LimitationRules rules;
    rules.fromStock = groove || (profile && useStock);
    rules.checkFromModel = (stock && ((groove && geometry.CuttingSide.GetValue() != kFace) || (profile && useStock))) ||
                           (geometry.Elements.GetCount() > 0 && profile);
    rules.partGeometries = GrooveStrategyAux::GetGeometriesFromPart(geometries.GetPart(true), geometries.GetMCS(true));
    ValidateLimitationPairs(checker, machining, root.Geometry, geometry, rules);
}

bool GrooveValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetGrooveParameters(machining);
    auto& geometry = *root.Geometry.Get();
    ExpectChosenRoughGeometry(checker, machining, root.Geometry, geometry);
    auto& strategy = *root.Strategy.Get();
    auto& turning = *strategy.TurningParams.Get();
    GrooveChecker usage(machining);

    validateAxialLimitations(checker);
    validateGrooveCut(checker);
    ExpectGreater(checker, strategy.DiveStep, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, strategy.ReboundValue, Millimetres(0.0), none);
    ExpectGreater(checker, strategy.ExitAngle, Degrees(0.0), none);
    ExpectLess(checker, strategy.ExitAngle, Degrees(90.0), none);
    ExpectGreaterOrEqual(checker, turning.TiltAngle, Degrees(-360.0), none);
    ExpectLessOrEqual(checker, turning.TiltAngle, Degrees(360.0), none);
    // The clearance the conversion sends: the geometry's.
    ExpectGreaterOrEqual(checker, geometry.HolderClearance, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    ExpectGreaterOrEqual(checker, strategy.LayersNumber, IntValue(1), none);
    if (usage(strategy.DiveStep)) {
        const double step = strategy.DiveStep.GetValue().GetValueAs(KVUnits::Millimeter);
        ExpectLess(checker, strategy.CutTolerance, DoubleValue(step),
                   FormatString(L"%ls < %ls", NameOf(strategy.CutTolerance).GetString(),
                                NameOf(strategy.DiveStep).GetString()));
    }
    if (!strategy.StepBetweenGrooves.GetValue().IsFromSource()) {
        ExpectGreater(checker, strategy.StepBetweenGrooves, Millimetres(0.0), none);
        ExpectLessOrEqual(checker, strategy.StepBetweenGrooves, Millimetres(100000.0), none);
    }
    if (!strategy.OffsetFromWall.GetValue().IsFromSource()) {
        ExpectGreater(checker, strategy.OffsetFromWall, Millimetres(0.0), none);
        ExpectLess(checker, strategy.OffsetFromWall, Millimetres(getDiveStep().GetValueAs(KVUnits::Millimeter)), none);
    }
    ValidateTurningRegimes(checker, *root.MachiningRegimes.Get());
    auto& aux = *root.AuxiliaryTransformations.Get();
    ValidateTurningLeads(checker, *aux.LeadInOut.Get());
    ValidateStartOutsideLimits(checker, geometry, *aux.EntryAndExit->ApproachRetract.Get());
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::Turning
