#include "engine/strategies/turning/GrooveConverter.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/convert/turning/TurningPartOutlines.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/turning/GrooveChecker.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "engine/strategies/turning/GrooveStrategy.h"
#include "engine/strategies/turning/TurningConverters.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/TurningContourConversion.h"
#include "engine/strategies/turning/TurningStartEndCompletion.h"
#include "engine/strategies/turning/TurningStockBefore.h"
#include "engine/task/StartEndPointPasses.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/TurningTools.h"
#include "kavri/kernel/mwGeoLib.h"

#include <algorithm>

namespace Kavri::Cam::MW::Turning {

namespace {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

constexpr int kGroovePattern = 1;
constexpr int kOutside = 0, kInside = 1, kFace = 2;
constexpr int kLeft = 0;
constexpr double kWireTolerance = 1e-6;

// A limitation's position: the getter's answer while its number is taken
// from the model, marked so, else the reference's total offset.
DoubleValue Position(CKvw32Doc& document, bool radial, Compound& limitation, MCS* mcs, GrooveDefaultGetter& getter) {
    if (limitation->Numeric.GetValue().IsFromSource()) {
        DoubleValue value = getter(limitation).AsDoubleValue();
        value.SetFromSource(true);
        return value;
    }
    return CompoundModelRefModel(document, radial, [&limitation] { return *limitation.Get(); }).GetTotalOffset(mcs);
}

// The closed rectangle as the kernel's stock containment, trimming by it.
bool SetLimitsContour(TurningConverter& turning, mwGeoLib& geoLib, const RectangleCorners& corners, MCS* mcs) {
    kvpk::UniqueEntityPtr<int> wire = TurningConverter::MakeClosedPolyline(corners);
    if (!wire) return false;
    if (mcs) {
        const auto toMachine = InverseMapToGlobal(mcs->GetLCSystem());
        if (!toMachine) return false;
        TransformPkBodyByMatrix(wire.get(), &*toMachine, kWireTolerance);
    }
    std::unique_ptr<mwCurvArray> curves =
        NurbsConverter(turning.GetContext(), geoLib).ConvertWires(wire.get(), false, true);
    if (!curves || curves->IsEmpty()) return true;
    geoLib.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetStockParams().SetTrimToolpathByStockFlg(
        true);
    geoLib.SetStock2dContainment(*curves);
    return true;
}

}  // namespace

bool GrooveConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    CString reason;
    return ConvertOptions(context, geoLib, reason);
}

bool GrooveConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, CString& reason) {
    if (!StartTurningConversion(context, geoLib, L"it has no tool; choose a groove cutter for it", reason)) return false;
    TurningConverters converters(context, geoLib);
    auto& [general, regimes, links, turning, mp, kernel] = converters;
    Machining& machining = *context.GetMachining();
    Part* part = context.GetPart();
    Stock* stock = context.GetStock();
    MCS* mcs = context.GetMCS();
    Tool* tool = context.GetTool();
    kernel.GetStockParams().SetStockType(0);

    GrooveChecker usage(machining);
    GrooveDefaultGetter getter(machining);
    GrooveParametersAccessor root = GetGrooveParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& fits = *root.MachiningRegimes.Get();
    auto& params = *strategy.TurningParams.Get();
    const bool profile = strategy.StrategyType.GetValue() == static_cast<int>(GrooveStrategyType::Profile);

    const auto spindle = static_cast<RotationDirection>(getter.GetValue(fits.SpindleDirection).GetValue());
    const DoubleValue tilt = params.TiltAngle.GetValue();
    // The outlines are spun in the machine frame and mirrored to the tool's
    // side by the outline steps themselves; everything else works in the
    // mirrored frame.
    const LCSystem& machineLcs = ConverterFunctions::GetLcs(mcs);
    const TurningToolFrame toolFrame =
        PlaceTurningTool(turning, tool, spindle, tilt, params.FixTracePoint.GetValue(), machineLcs);
    const Matrix4d& mirror = toolFrame.mirror;
    const bool mirrored = DiffersFromIdentity(mirror);
    const LCSystem& lcs = toolFrame.lcs;
    const Matrix4d map = lcs.GetMapToGlobal();

    CKvw32Doc& document = *context.GetDocument();
    const DoubleValue a1 = Position(document, false, geometry.FirstAxialLimitation, mcs, getter);
    const DoubleValue a2 = Position(document, false, geometry.SecondAxialLimitation, mcs, getter);
    const DoubleValue r1 = Position(document, true, geometry.FirstRadialLimitation, mcs, getter);
    const DoubleValue r2 = Position(document, true, geometry.SecondRadialLimitation, mcs, getter);

    const int side = ApplyRoughGeometryCuttingSide(turning, geoLib, geometry.CuttingSide.GetValue(), tool, spindle, tilt);
    const RectangleCorners limits =
        profile && side == kInside
            ? TurningConverter::GetSectionRectangleCorners(a1, a2, r1, r2, map)
            : TurningConverter::GetGrooveAreaCorners(turning, a1, a2, r1, r2, map, side == kOutside,
                                                     side == kOutside || (profile && side != kFace));
    const bool allFromModel = geometry.FirstAxialLimitation->Numeric.GetValue().IsFromSource() &&
                              geometry.SecondAxialLimitation->Numeric.GetValue().IsFromSource() &&
                              geometry.FirstRadialLimitation->Numeric.GetValue().IsFromSource() &&
                              geometry.SecondRadialLimitation->Numeric.GetValue().IsFromSource();
    kernel.SetExtendProfileToStockFlg(false);
    kernel.SetExtendProfileToStock(2);
    const DoubleValue tolerance = ConverterFunctions::GetToleranceValue(
        ToleranceType::Turning, static_cast<GeometryQuality>(geometry.GeometryQuality.GetValue()), ToleranceDegree(2));

    SetRoughGeometryStockRemain(general, part, geometry, usage, getter);

    const std::vector<CamGeometryWrap> targets =
        RoughGeometryTargets(machining, geometry, GrooveStrategyAux::GetGeometriesFromPart(part, mcs));
    AutoBodyArray bodies, transforms;
    const auto nothing = [&reason] {
        reason = L"its geometry gives no outline to groove; check the geometry and the limitations";
        return false;
    };
    if (!TurningConverter::GetSpunOutline(turning, targets, machineLcs, bodies, transforms, spindle)) return nothing();
    if (part && geometry.SourceGeometry.GetValue() == 0) {
        const auto elements = RoughGeometryTargets(machining, geometry, GrooveStrategyAux::GetGeometriesFromPart(part, mcs));
        if (!ApplyObjectAllowances<GrooveStrategy>(turning, elements, machineLcs, bodies, transforms, static_cast<int>(spindle)))
            return nothing();
    }
    std::optional<RectangleCorners> driveLimits;
    if ((side == kOutside || (profile && side != kFace)) && !allFromModel) driveLimits = limits;
    // Where the stock, cut off at the limits, bounds the plunges, the outline
    // reaches a blade's width beyond them along the axis, as far as the blade
    // at a limit reaches: the walls of a dovetail whose limits lie on its
    // wider bottom overhang it there, and cut off at the limits they would
    // be lost (they meet the rest of the part only beyond them).
    if (driveLimits && side == kOutside && geometry.UseStock.GetValue() && stock && !a1.IsFromSource() &&
        !a2.IsFromSource()) {
        const double reach = Tools::GetInsertWidth(&machining).GetValueAs(KVUnits::Meter) + 0.001;
        const double first = a1.GetValueAs(KVUnits::Meter), second = a2.GetValueAs(KVUnits::Meter);
        driveLimits = TurningConverter::GetGrooveAreaCorners(
            turning, DoubleValue(std::max(first, second) + reach, KVUnits::Meter),
            DoubleValue(std::min(first, second) - reach, KVUnits::Meter), r1, r2, map, true, true);
    }
    if (!turning.SetDriveCurves(bodies.Tags(), transforms.Tags(), lcs, driveLimits, side == kOutside)) return nothing();

    if (geometry.UseStock.GetValue()) {
        if (!stock) {
            reason = L"it bounds the groove by the stock, but the job has no stock; add a stock or switch UseStock off";
            return false;
        }
        const RectangleCorners rectangle =
            side == kFace ? TurningConverter::GetSectionRectangleCorners(a1, a2, r1, r2, map)
                          : TurningConverter::GetGrooveAreaCorners(turning, a1, a2, r1, r2, map, true, false);
        if (!turning.SetStockContainment(stock->GetPKBodyInfos(), lcs, geometry.LimitsOffset.GetValue(), tolerance,
                                         rectangle))
            return nothing();
        // The stock beyond the limits too, as the machinings before leave
        // it: the plunges come down to it at rapid and feed through it, and
        // an inside groove is reached through its bore.
        SetStockAsItStands(context, geoLib, tolerance);
    } else if (profile) {
        const RectangleCorners rectangle =
            TurningConverter::GetGrooveAreaCorners(turning, a1, a2, r1, r2, map, false, false);
        if (!SetLimitsContour(turning, geoLib, rectangle, mcs)) return nothing();
    }

    const DoubleValue step = getter.GetValue(strategy.StepBetweenGrooves);
    const double stepMm = step.GetValueAs(KVUnits::Millimeter);
    double cutTolerance = strategy.CutTolerance.GetValue().GetValue();
    if (usage(strategy.StepBetweenGrooves)) {
        turning.SetStepover(step);
        // Plunges closer than the tolerance would leave nothing to cut between.
        if (stepMm > kTol && cutTolerance - stepMm > kTol) cutTolerance = stepMm - 0.0001;
    } else if (profile) {
        if (side == kOutside || side == kInside) turning.SetStepover(a1 - a2);
        else if (side == kFace) turning.SetStepover(r1);
    }
    kernel.SetPattern(kGroovePattern);
    kernel.SetThresholdAngle(0.0);
    kernel.SetCuttingDirection(strategy.Reverse.GetValue() != kLeft ? 1 : 0);
    general.SetCutTolerance(DoubleValue(cutTolerance, KVUnits::Millimeter));

    if (usage(strategy.ChipBreaking)) {
        turning.SetUsePeckingFlg(strategy.ChipBreaking.GetValue());
        if (strategy.ChipBreaking.GetValue()) {
            turning.SetPeckingDepth(strategy.DiveStep.GetValue());
            turning.SetPeckingRetract(strategy.ReboundValue.GetValue());
        }
    }
    if (usage(strategy.LoclalExit)) {
        turning.SetBackupFlg(strategy.LoclalExit.GetValue());
        if (strategy.LoclalExit.GetValue()) {
            // The backup distance is the wall offset in steps between plunges.
            if (stepMm <= kTol) {
                reason = L"it backs off the wall by steps of StepBetweenGrooves, which is 0; set a step above 0";
                return false;
            }
            const double offset = getter.GetValue(strategy.OffsetFromWall).GetValueAs(KVUnits::Millimeter);
            turning.SetBackupDistance(DoubleValue(offset / stepMm, KVUnits::Millimeter));
            turning.SetBackupAngle(strategy.ExitAngle.GetValue());
        }
    }
    turning.SetHolderClearanceFlg(geometry.UseHolderClearance.GetValue());
    if (usage(geometry.HolderClearance)) turning.SetHolderClearance(geometry.HolderClearance.GetValue());
    if (profile) kernel.SetProfilePassFlg(true);
    regimes.SetTurningRegimes(&fits, tool);
    SetContourLinks(links, *root.AuxiliaryTransformations.Get(), mirrored, side == kFace, machining);
    return true;
}

void GrooveConverter::CompleteToolPath(StrategyContext& context) { CompleteTurningToolPath<GrooveStrategy>(context); }

}  // namespace Kavri::Cam::MW::Turning
