#include "engine/strategies/turning/CutOffChecker.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/parameters/ParameterIdentity.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "kavri/host/Text.h"

namespace Kavri::Cam::MW::Turning {
bool CutOffChecker::Check(BaseParameterAccessor parameter) {
    auto root = GetCutOffParameters(GetMachining());
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return IsSameParameter(parameter, candidate); };
    if (is(geometry.LimitsOffset)) return geometry.UseStock.GetValue();
    if (is(strategy.StepPlunge) || is(strategy.Retract)) return strategy.MultipleCuts.GetValue();
    if (is(geometry.HolderClearance)) return geometry.UseHolderClearance.GetValue();
    bool inUse = true;
    if (TurningLinkPointInUse(parameter, *root.AuxiliaryTransformations->EntryAndExit.Get(), inUse)) return inUse;
    return true;
}

std::unique_ptr<ParameterUsageChecker> CutOffValidator::CreateUsageChecker() {
    return std::make_unique<CutOffChecker>(*GetContext().GetMachining());
}

void CutOffValidator::validateDiameter(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetCutOffParameters(machining);
    auto& geometry = *root.Geometry.Get();
    ValidateTurningDiameters(checker, machining, root.Geometry, geometry.OuterDiameter, geometry.InsideDiameter,
                             geometry.UseStock.GetValue());
}

bool CutOffValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetCutOffParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    CutOffChecker usage(machining);

    validateDiameter(checker);
    if (usage(strategy.StepPlunge)) {
        ExpectGreater(checker, strategy.StepPlunge, Millimetres(0.0), none);
        const double step = strategy.StepPlunge.GetValue().GetValueAs(KVUnits::Millimeter);
        ExpectLess(checker, strategy.CutTolerance, DoubleValue(step),
                   FormatString(L"%ls < %ls", NameOf(strategy.CutTolerance).GetString(),
                                NameOf(strategy.StepPlunge).GetString()));
        ExpectGreaterOrEqual(checker, strategy.Retract, Millimetres(0.0), none);
        ExpectLessOrEqual(checker, strategy.Retract, strategy.StepPlunge, none);
    }
    ExpectGreaterOrEqual(checker, geometry.HolderClearance, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    ValidateTurningRegimes(checker, *root.MachiningRegimes.Get());
    auto& aux = *root.AuxiliaryTransformations.Get();
    ValidateTurningLeads(checker, *aux.LeadInOut.Get());
    CutOffDefaultGetter defaults(machining);
    ValidateApproachRetract(checker, *aux.EntryAndExit->ApproachRetract.Get(), defaults(geometry.Axis),
                            GetCompoundModelRefValue(geometry.OuterDiameter));
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::Turning
