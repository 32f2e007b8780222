#include "engine/strategies/turning/CutOffChecker.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/parameters/ParameterIdentity.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/CutOffConversion.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "engine/task/FormatDouble.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTurningBlade.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {
bool CutOffChecker::Check(BaseParameterAccessor parameter) {
    auto root = GetCutOffParameters(GetMachining());
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return IsSameParameter(parameter, candidate); };
    if (is(geometry.LimitsOffset)) return geometry.UseStock.GetValue();
    if (is(strategy.StepPlunge) || is(strategy.Retract)) return strategy.MultipleCuts.GetValue();
    // The stock in use gives the outer diameter the cut starts from.
    if (IsCompoundMember(parameter, geometry.OuterDiameter))
        return !OuterDiameterFromStock(GetMachining(), geometry.UseStock.GetValue());
    if (is(geometry.HolderClearance)) return geometry.UseHolderClearance.GetValue();
    // The blade plunges straight in along one line: nothing is cut in chords,
    // so no tolerance takes part.
    if (is(strategy.CutTolerance)) return false;
    // Only an adaptive rough's links take the link length.
    if (is(root.AuxiliaryTransformations->Transition->AdaptiveLinkLength)) return false;
    bool inUse = true;
    if (TurningLinkPointInUse(parameter, *root.AuxiliaryTransformations->EntryAndExit.Get(), inUse)) return inUse;
    if (TurningLevelPlacementInUse(parameter, *root.AuxiliaryTransformations->MovementLevel.Get(), inUse)) return inUse;
    // The blade plunges once: links between passes only between its pecks.
    if (TurningLevelLinksInUse(parameter, GetMachining(), *root.AuxiliaryTransformations.Get(),
                               {.passLinks = strategy.MultipleCuts.GetValue()}, inUse))
        return inUse;
    if (TurningLeadInUse(parameter, *root.AuxiliaryTransformations->LeadInOut.Get(), false, inUse)) return inUse;
    if (TurningNotSentInUse(parameter, *root.AuxiliaryTransformations->EntryAndExit.Get(), *strategy.TurningParams.Get(), inUse)) return inUse;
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
                             geometry.UseStock.GetValue(), geometry.LimitsOffset.GetValue());
}

// The blade must reach from the outer radius to the inside one before its
// holder meets the bar. The cut's radii and the mounted blade are those the
// conversion hands the calculation, which refuses the same cut.
void CutOffValidator::validateBladeReach(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    const auto convert = CutOffConversionInUse().convertCut;
    if (!convert) return;
    mwGeoLib geo;
    try {
        ToolPathTaskContext context(machining);
        if (!convert(context, geo)) return;
    } catch (const std::exception&) {
        return;  // what the conversion cannot take, generating reports
    }
    const auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    const double start = std::abs(t.GetCutoffPosition().x()), end = std::abs(t.GetExitExtension());
    const double reach = cadcam::GetMountedBlade(geo).reach;
    const double depth = start - end;
    if (!(depth > reach + 1e-6)) return;
    auto root = GetCutOffParameters(machining);
    auto& inside = root.Geometry->InsideDiameter;
    const auto mm = [](double v) { return FormatDouble(v, 4, true); };
    const CString text = FormatString(
        L"The blade reaches %ls mm beyond its holder (less the holder clearance), but the cut goes %ls mm deep, "
        L"from radius %ls mm to %ls mm, so the holder would run into the bar; use a blade that reaches at least "
        L"%ls mm, or an inside diameter of at least %ls mm",
        mm(reach).GetString(), mm(depth).GetString(), mm(start).GetString(), mm(end).GetString(),
        mm(depth).GetString(), mm(2.0 * (start - reach)).GetString());
    auto path = checker.WithParametersPath({&root.Geometry, &inside});
    auto scope = checker.ForceAssertedParameter(inside->TotalOffset);
    ExpectGreaterOrEqual(checker, Millimetres(2.0 * end), Millimetres(2.0 * (start - reach)), text);
}

bool CutOffValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetCutOffParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    CutOffChecker usage(machining);

    validateDiameter(checker);
    {
        // The conversion shows the blade's tilt on the form: checking leaves it as it was.
        auto& tilt = strategy.TurningParams->TiltAngle;
        const DoubleValue shown = tilt.GetValue();
        ValidateHolderOffStockBefore(checker, machining, CutOffConversionInUse().convertOptions, root.Geometry,
                                     geometry.UseStock);
        tilt.SetValue(shown);
    }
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
    // Only a cut whose diameters hold together is measured against the blade.
    if (checker.IsValid()) validateBladeReach(checker);
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::Turning
