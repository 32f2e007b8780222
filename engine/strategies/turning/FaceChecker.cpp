#include "engine/strategies/turning/FaceChecker.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/parameters/ParameterIdentity.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/FaceConversion.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/strategies/turning/FaceStrategyAux.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/UsedValue.h"

namespace Kavri::Cam::MW::Turning {
bool FaceChecker::Check(BaseParameterAccessor parameter) {
    auto root = GetFaceParameters(GetMachining());
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return IsSameParameter(parameter, candidate); };
    if (is(geometry.LimitsOffset)) return geometry.UseStock.GetValue();
    if (is(strategy.StepBetweenPasses)) return ResolvedIntValue(GetMachining(), strategy.MultiPassesNumber) > 1;
    if (is(strategy.TotalDepth)) return geometry.UseStock.GetValue();
    // The stock in use gives the outer diameter the cut starts from.
    if (IsCompoundMember(parameter, geometry.OuterDiameter))
        return !OuterDiameterFromStock(GetMachining(), geometry.UseStock.GetValue());
    if (is(geometry.HolderClearance)) return geometry.UseHolderClearance.GetValue();
    // The passes run straight across the face and its nose reaches the axis
    // exactly: nothing is cut in chords, so no tolerance takes part.
    if (is(strategy.CutTolerance)) return false;
    // Only an adaptive rough's links take the link length.
    if (is(root.AuxiliaryTransformations->Transition->AdaptiveLinkLength)) return false;
    bool inUse = true;
    if (TurningLinkPointInUse(parameter, *root.AuxiliaryTransformations->EntryAndExit.Get(), inUse)) return inUse;
    if (TurningLevelPlacementInUse(parameter, *root.AuxiliaryTransformations->MovementLevel.Get(), inUse)) return inUse;
    if (TurningLevelLinksInUse(parameter, GetMachining(), *root.AuxiliaryTransformations.Get(), {}, inUse)) return inUse;
    if (TurningLeadInUse(parameter, *root.AuxiliaryTransformations->LeadInOut.Get(), false, inUse)) return inUse;
    if (TurningNotSentInUse(parameter, *root.AuxiliaryTransformations->EntryAndExit.Get(), *strategy.TurningParams.Get(), inUse)) return inUse;
    return true;
}

std::unique_ptr<ParameterUsageChecker> FaceValidator::CreateUsageChecker() {
    return std::make_unique<FaceChecker>(*GetContext().GetMachining());
}

void FaceValidator::validateDiameters(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetFaceParameters(machining);
    auto& geometry = *root.Geometry.Get();
    ValidateTurningDiameters(checker, machining, root.Geometry, geometry.OuterDiameter, geometry.InsideDiameter,
                             geometry.UseStock.GetValue(), geometry.LimitsOffset.GetValue());
}

bool FaceValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetFaceParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& base = *strategy.TurningParams.Get();

    validateDiameters(checker);
    ValidateHolderOffStockBefore(checker, machining, FaceConversionInUse().convertOptions, root.Geometry, geometry.UseStock);
    ValidateFaceNoseForemost(checker, machining, FaceConversionInUse().convertOptions, root.Strategy,
                             strategy.TurningParams, base.TiltAngle);
    ValidateFaceOnTheStock(checker, machining, FaceConversionInUse().convertOptions, root.Geometry, geometry.Axis);
    WarnOfFaceLeftInside(checker, machining, FaceConversionInUse().convertOptions, root.Geometry, geometry.InsideDiameter);
    FaceDefaultGetter allowances(machining);
    ValidateFaceAllowanceMeetsStock(
        checker, machining, FaceConversionInUse().convertOptions, root.Geometry, geometry.Axis,
        {{root.Geometry, geometry.AxialOffset, allowances.GetValue(geometry.AxialOffset).GetValueAs(KVUnits::Millimeter)},
         {root.Strategy, strategy.AxialOffset, strategy.AxialOffset.GetValue().GetValueAs(KVUnits::Millimeter)}});
    ExpectLessOrEqual(ExpectGreater(checker, strategy.StepBetweenPasses, Millimetres(0.0), none),
                      strategy.StepBetweenPasses, Millimetres(kLongest), none);
    ExpectGreaterOrEqual(checker, strategy.MultiPassesNumber, IntValue(1), none);
    // The clearance the calculation keeps is the geometry group's.
    ExpectGreaterOrEqual(checker, FaceStrategyAux::HolderClearance(root), Millimetres(0.0), none);
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, base.TiltAngle, Degrees(-360.0), none), base.TiltAngle,
                      Degrees(360.0), none);
    // The pass keeps to a tenth of the corner radius at most whatever the held
    // tolerance: only its lower bound can fail.
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    ValidateTurningRegimes(checker, *root.MachiningRegimes.Get());
    auto& aux = *root.AuxiliaryTransformations.Get();
    ValidateTurningLeads(checker, *aux.LeadInOut.Get());
    FaceDefaultGetter defaults(machining);
    ValidateApproachRetract(checker, *aux.EntryAndExit->ApproachRetract.Get(), defaults(geometry.Axis),
                            GetCompoundModelRefValue(geometry.OuterDiameter));
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::Turning
