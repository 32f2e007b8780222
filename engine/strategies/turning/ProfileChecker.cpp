#include "engine/strategies/turning/ProfileChecker.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/strategies/turning/RoughGeometryLimits.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"

#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/turning/ProfileConverter.h"
#include "engine/strategies/turning/AskConverted.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTurningBore.h"
#include "kavri/host/TurningTools.h"

namespace Kavri::Cam::MW::Turning {
bool ProfileChecker::Check(BaseParameterAccessor parameter) {
    auto root = GetProfileParameters(GetMachining());
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    // The offset grows the stock that bounds the passes and the limitations
    // taken from the model. Those bound the passes where another limitation
    // is typed (the passes are held in the limitations' range) and the
    // fixture's area where the passes keep off a fixture, with or without the stock.
    if (is(geometry.LimitsOffset)) {
        const auto fromModel = [](auto& limitation) { return limitation->Numeric.GetValue().IsFromSource(); };
        const int modelled = fromModel(geometry.FirstAxialLimitation) + fromModel(geometry.SecondAxialLimitation) +
                             fromModel(geometry.FirstRadialLimitation) + fromModel(geometry.SecondRadialLimitation);
        return geometry.UseStock.GetValue() || (modelled > 0 && (modelled < 4 || geometry.UseFixture.GetValue()));
    }
    if (is(geometry.GlobalOffset)) return geometry.PartAllowance.GetValue() == 0;
    if (is(geometry.RadialOffset) || is(geometry.AxialOffset)) return geometry.PartAllowance.GetValue() == 1;
    if (is(strategy.StepBetweenPasses) || is(strategy.MultiPassesNumber)) return strategy.MultiPasses.GetValue();
    if (is(strategy.ArcFitTolerance)) return strategy.ArcInterpolation.GetValue();
    if (is(geometry.HolderClearance)) return geometry.UseHolderClearance.GetValue();
    if (is(geometry.SafeGap)) return geometry.UseFixture.GetValue();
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

std::unique_ptr<ParameterUsageChecker> ProfileValidator::CreateUsageChecker() {
    return std::make_unique<ProfileChecker>(*GetContext().GetMachining());
}

void ProfileValidator::validateAxialLimitations(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetProfileParameters(machining);
    auto& geometry = *root.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    const bool useStock = geometry.UseStock.GetValue();
    LimitationRules rules;
    rules.fromStock = useStock;
    rules.checkFromModel = (geometries.GetStock(true) && useStock) || geometry.Elements.GetCount() > 0;
    rules.limitsOffset = geometry.LimitsOffset.GetValue();
    rules.partGeometries = CutOffStrategyAux::GetGeometriesFromPart(geometries.GetPart(true), geometries.GetMCS(true));
    ValidateLimitationPairs(checker, machining, root.Geometry, geometry, rules);
}

bool ProfileValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetProfileParameters(machining);
    auto& geometry = *root.Geometry.Get();
    ExpectChosenRoughGeometry(checker, machining, root.Geometry, geometry);
    auto& strategy = *root.Strategy.Get();
    auto& turning = *strategy.TurningParams.Get();

    validateAxialLimitations(checker);
    ExpectGreater(checker, strategy.StepBetweenPasses, Millimetres(0.0), none);
    ExpectLessOrEqual(checker, strategy.StepBetweenPasses, Millimetres(100000.0), none);
    ExpectGreaterOrEqual(checker, strategy.MultiPassesNumber, IntValue(1), none);
    ExpectGreaterOrEqual(checker, geometry.HolderClearance, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, strategy.ArcFitTolerance, DoubleValue(0.1), none);
    ExpectLessOrEqual(checker, strategy.ArcFitTolerance, DoubleValue(2.0), none);
    ExpectGreaterOrEqual(checker, turning.TiltAngle, Degrees(-360.0), none);
    ExpectLessOrEqual(checker, turning.TiltAngle, Degrees(360.0), none);
    // The pass keeps to a tenth of the corner radius at most whatever the held
    // tolerance: only its lower bound can fail.
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    ValidateTurningRegimes(checker, *root.MachiningRegimes.Get());
    auto& aux = *root.AuxiliaryTransformations.Get();
    ValidateTurningLeads(checker, *aux.LeadInOut.Get());
    ValidateStartOutsideLimits(checker, geometry, *aux.EntryAndExit->ApproachRetract.Get());
    refuseBoreItCannotWorkIn(checker);
    // The calculation it asks works with the values: only once they hold.
    if (checker.IsValid()) warnOfStockLeft(checker);
    return checker.IsValid();
}

// A finish set to cut inside a part with no bore, or with a tool that cannot
// work in the bore: refused as generating refuses it, on the cutting side.
void ProfileValidator::refuseBoreItCannotWorkIn(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    const std::wstring why = AskConverted(machining, [](const mwGeoLib& geo) {
                                 std::wstring why = cadcam::TurningInsideWithoutBore(geo, L"Turning profile");
                                 return why.empty() ? cadcam::TurningToolInBore(geo, L"Turning profile") : why;
                             }).value_or(std::wstring());
    if (why.empty()) return;
    auto root = GetProfileParameters(machining);
    auto path = checker.WithParametersPath({&root.Geometry});
    auto scope = checker.ForceAssertedParameter(root.Geometry->CuttingSide);
    checker.ExpectTrue(false, CString(why.c_str()));
}

// Where the finish leaves stock beyond its allowance, as the calculation
// reports it on generating: the profile as the conversion hands it over.
void ProfileValidator::warnOfStockLeft(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    const std::vector<cadcam::mwTurningStockLeft> lines =
        AskConverted(machining, [](const mwGeoLib& geo) { return cadcam::TurningProfileStockLeft(geo); })
            .value_or(std::vector<cadcam::mwTurningStockLeft>());
    ReportTurningStockLeft(checker, lines);
}

}  // namespace Kavri::Cam::MW::Turning
