#include "engine/strategies/turning/RoughChecker.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/RoughGeometryLimits.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "engine/task/FormatDouble.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/turning/RoughConverter.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTurningBore.h"

#include "engine/strategies/turning/AskConverted.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"
#include "kavri/host/TurningTools.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace Kavri::Cam::MW::Turning {
namespace {
constexpr int kParallel = static_cast<int>(PassForm::ParallelPasses);
constexpr int kEquidistant = static_cast<int>(PassForm::Equidistant);
constexpr int kAdaptive = static_cast<int>(PassForm::Adaptive);
constexpr int kRadial = static_cast<int>(RoughPathsType::Radial);

// The length of the insert's longest straight edge in millimetres (a round
// insert's radius): no layer may be deeper than the edge that cuts it. None
// without a turning tool or an insert.
std::optional<double> InsertEdgeLength(Tool* tool) {
    const auto* logic = tool ? dynamic_cast<const ToolLogics::TurningToolLogic*>(tool->GetLogic()) : nullptr;
    if (!logic) return std::nullopt;
    const ToolLogics::TurningToolGeometry geometry = logic->GetGeometry(tool->GetParameters());
    if (geometry.insert.IsEmpty()) return std::nullopt;
    double longest = 0.0;
    for (const auto& segment : geometry.insert)
        if (segment->GetKind() == Geometry2D::SegmentKind::Line)
            longest = std::max(longest, (segment->GetEnd() - segment->GetStart()).Length());
    if (longest <= 0.0) longest = 0.5 * geometry.insert.GetBoundRect().Width();
    return longest * 1000.0;
}
}  // namespace

bool RoughChecker::Check(BaseParameterAccessor parameter) {
    auto root = GetRoughParameters(GetMachining());
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    const int form = strategy.PassForm.GetValue();
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    if (is(strategy.OffsetForm)) return form == kEquidistant;
    if (is(strategy.Pattern)) return form == kParallel;
    if (is(geometry.GlobalOffset)) return geometry.PartAllowance.GetValue() == 0;
    if (is(geometry.RadialOffset) || is(geometry.AxialOffset)) return geometry.PartAllowance.GetValue() == 1;
    if (is(strategy.Zigzag)) return form != kAdaptive;
    if (is(strategy.MachiningPriority))
        return form != kAdaptive && !(form == kParallel && strategy.Pattern.GetValue() == kRadial);
    if (is(strategy.RemoveCuspsType)) return Check(strategy.Pattern) && strategy.Pattern.GetValue() == 0;
    if (is(strategy.ArcFitTolerance)) return strategy.ArcInterpolation.GetValue();
    if (is(geometry.HolderClearance)) return geometry.UseHolderClearance.GetValue();
    if (is(geometry.SafeGap)) return geometry.UseFixture.GetValue();
    bool inUse = true;
    auto& aux = *root.AuxiliaryTransformations.Get();
    if (TurningLinkPointInUse(parameter, *aux.EntryAndExit.Get(), inUse)) return inUse;
    if (TurningLevelPlacementInUse(parameter, *aux.MovementLevel.Get(), inUse)) return inUse;
    if (TurningLevelLinksInUse(parameter, GetMachining(), aux, {}, inUse)) return inUse;
    if (TurningLeadInUse(parameter, *aux.LeadInOut.Get(), false, inUse)) return inUse;
    if (TurningNotSentInUse(parameter, *aux.EntryAndExit.Get(), *strategy.TurningParams.Get(), inUse)) return inUse;
    if (is(aux.Transition->AdaptiveLinkLength) || is(root.MachiningRegimes->TransferFeedRate)) return form == kAdaptive;
    return true;
}

std::unique_ptr<ParameterUsageChecker> RoughValidator::CreateUsageChecker() {
    return std::make_unique<RoughChecker>(*GetContext().GetMachining());
}

void RoughValidator::validateAxialLimitations(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetRoughParameters(machining);
    auto& geometry = *root.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    // Limitations taken from the model stand on the stock, grown by the limits
    // offset; without a stock a pair holding one is not checked.
    LimitationRules rules;
    rules.fromStock = true;
    rules.checkFromModel = geometries.GetStock(true) != nullptr;
    rules.limitsOffset = geometry.LimitsOffset.GetValue();
    rules.secondAxialOffsetSense = -1.0;
    rules.partGeometries =
        TurningRoughStrategyAux::GetGeometriesFromPart(geometries.GetPart(true), geometries.GetMCS(true));
    ValidateLimitationPairs(checker, machining, root.Geometry, geometry, rules);
}

bool RoughValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = GetRoughParameters(machining);
    auto& geometry = *root.Geometry.Get();
    ExpectChosenRoughGeometry(checker, machining, root.Geometry, geometry);
    auto& strategy = *root.Strategy.Get();
    auto& turning = *strategy.TurningParams.Get();
    RoughChecker usage(machining);

    validateAxialLimitations(checker);
    ExpectGreaterOrEqual(checker, geometry.SafeGap, Millimetres(0.0), none);
    ExpectGreater(checker, strategy.StepBetweenLayers, Millimetres(0.0), none);
    ExpectLessOrEqual(checker, strategy.StepBetweenLayers, Millimetres(100000.0), none);
    if (const auto edge = InsertEdgeLength(machining.GetTool().GetReferencedTool())) {
        const CString message = FormatString(L"%ls \u2264 %ls mm, the length of the insert's cutting edge; give a "
                                             L"smaller step or a larger insert",
                                             NameOf(strategy.StepBetweenLayers).GetString(),
                                             FormatDouble(*edge, 3, true).GetString());
        ExpectLessOrEqual(checker, strategy.StepBetweenLayers, Millimetres(*edge), message);
    }
    ExpectGreaterOrEqual(checker, strategy.ArcFitTolerance, DoubleValue(0.1), none);
    ExpectLessOrEqual(checker, strategy.ArcFitTolerance, DoubleValue(2.0), none);
    // The conversion sends the geometry's holder clearance, so that one is checked.
    ExpectGreaterOrEqual(checker, geometry.HolderClearance, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, turning.TiltAngle, Degrees(-360.0), none);
    ExpectLessOrEqual(checker, turning.TiltAngle, Degrees(360.0), none);
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    ExpectGreaterOrEqual(checker, strategy.LayersNumber, IntValue(1), none);
    if (usage(strategy.StepBetweenLayers)) {
        const CString message =
            FormatString(L"%ls < %ls", NameOf(strategy.CutTolerance).GetString(), NameOf(strategy.StepBetweenLayers).GetString());
        ExpectLess(checker, strategy.CutTolerance,
                   DoubleValue(strategy.StepBetweenLayers.GetValue().GetValueAs(KVUnits::Millimeter)), message);
    }
    ValidateTurningRegimes(checker, *root.MachiningRegimes.Get());
    validateToolInBore(checker);
    auto& aux = *root.AuxiliaryTransformations.Get();
    ValidateTurningLeads(checker, *aux.LeadInOut.Get());
    ValidateStartOutsideLimits(checker, geometry, *aux.EntryAndExit->ApproachRetract.Get());
    if (usage(aux.Transition->AdaptiveLinkLength))
        ExpectGreater(checker, aux.Transition->AdaptiveLinkLength, DoubleValue(0.0), none);
    // The calculation it asks works with the values: only once they hold.
    if (checker.IsValid()) warnOfStockLeft(checker);
    return checker.IsValid();
}

// Inside a bore the tool must enter it and reach its wall: the tool as the
// conversion hands it to the calculation, which refuses the same tool with
// the same words.
void RoughValidator::validateToolInBore(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    const std::wstring why =
        AskConverted(machining, [](const mwGeoLib& geo) { return cadcam::TurningToolInBore(geo); })
            .value_or(std::wstring());
    if (why.empty()) return;
    auto root = GetRoughParameters(machining);
    auto path = checker.WithParametersPath({&root.Geometry});
    auto scope = checker.ForceAssertedParameter(root.Geometry->CuttingSide);
    checker.ExpectTrue(false, CString(why.c_str()));
}

// Where the bar cannot reach in the bore, the passes the calculation cuts
// short and the stock it leaves beyond the allowance, in the words
// generating reports them, or why it refuses the rough: the rough as the
// conversion hands it over, run once for all of them.
void RoughValidator::warnOfStockLeft(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    CString unconverted;
    const cadcam::mwTurningRoughReports reports =
        AskConverted(machining, [](const mwGeoLib& geo) { return cadcam::TurningRoughReports(geo); },
                                     &unconverted)
            .value_or(cadcam::mwTurningRoughReports());
    // Why the conversion cannot hand the rough over (limits that leave no
    // outline, no stock), as generating refuses it.
    if (!unconverted.IsEmpty()) {
        auto root = GetRoughParameters(machining);
        auto scope = checker.ForceAssertedParameter(root.Geometry);
        checker.ExpectTrue(false, unconverted);
        return;
    }
    // What leaves the rough nothing to cut (an allowance beyond the stock,
    // limits round no stock) refuses it here as on generating.
    if (!reports.refused.empty()) {
        checker.ExpectTrue(false, CString(reports.refused.c_str()));
        return;
    }
    if (!reports.barLeft.empty()) {
        auto warning = checker.Warning();
        checker.ExpectTrue(false, CString(reports.barLeft.c_str()));
    }
    ReportTurningStockLeft(checker, reports.stockLeft);
    warnOfStockBeyondLimits(checker, reports.beyondLimits);
}

// Limitations inside the stock: the levels cut the stock over the area within
// them on their way down to it, and the part under that stock is left.
void RoughValidator::warnOfStockBeyondLimits(BaseValidityChecker& checker,
                                            const cadcam::mwTurningBeyondLimits& beyond) const {
    if (beyond.levels <= 0) return;
    auto root = GetRoughParameters(*GetContext().GetMachining());
    auto path = checker.WithParametersPath({&root.Geometry});
    auto scope = checker.ForceAssertedParameter(root.Geometry->FirstRadialLimitation->Numeric);
    auto warning = checker.Warning();
    const auto mm = [](double v) { return FormatDouble(v, 3, true); };
    checker.ExpectTrue(false, FormatString(L"The rough cuts %d levels of the stock beyond its limitations, \u00d8%ls to "
                                           L"\u00d8%ls mm over Z %ls to %ls mm, on its way down to the area within them: "
                                           L"the limitations bound what is roughed to the part, not the stock over it, "
                                           L"and the rough leaves the part under that stock as it stands; set the "
                                           L"limitations around that stock to rough the part there too",
                                           beyond.levels, mm(2.0 * beyond.xFrom).GetString(),
                                           mm(2.0 * beyond.xTo).GetString(), mm(beyond.zFrom).GetString(),
                                           mm(beyond.zTo).GetString()));
}

}  // namespace Kavri::Cam::MW::Turning
