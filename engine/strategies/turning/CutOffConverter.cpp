#include "engine/strategies/turning/CutOffConverter.h"

#include "engine/framework/NumericTolerance.h"
#include "engine/strategies/turning/CutOffConversion.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/CutOffStrategy.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "engine/strategies/turning/TurningConverters.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/TurningStartEndCompletion.h"
#include "engine/strategies/turning/TurningStockBefore.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/SectionPasses.h"
#include "engine/task/StartEndPointPasses.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/host/TurningOutlines.h"
#include "kavri/host/TurningTools.h"
#include "kavri/geometry/Algorithms.h"
#include "engine/framework/ConverterFunctionsTolerances.h"
#include "kavri/kernel/mwGeoLib.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::Turning {

namespace {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

constexpr int kCutOffPattern = 4;

// The total offset of a compound reference, or the default getter's answer
// when its number is taken from source or `fromSource` says the model gives it.
DoubleValue TotalOffset(CKvw32Doc& document, bool diameter,
                        AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& group, MCS* mcs,
                        CutOffDefaultGetter& getter, bool fromSource = false) {
    CompoundModelRefModel model(document, diameter, [&group] { return *group.Get(); });
    const auto* numeric = dynamic_cast<const CalculatedValue*>(group->Numeric.GetValueOrDefault());
    if (fromSource || (numeric && numeric->IsFromSource())) return getter(group).AsDoubleValue();
    return model.GetTotalOffset(mcs);
}

// The part's bodies but those of the excluded objects (identifiers as text).
std::shared_ptr<IEnumerable<PKBodyInfo>> KeptBodies(const Part& part, const std::vector<CString>& excluded) {
    std::vector<PKBodyInfo> kept;
    const auto all = part.GetPKBodyInfos();
    if (auto cursor = all ? all->GetEnumerator() : nullptr)
        while (cursor->MoveNext()) {
            PKBodyInfo body = cursor->Current();
            const CString id = KVObjectID(static_cast<uint32_t>(body.ownerId)).toString();
            if (std::find(excluded.begin(), excluded.end(), id) == excluded.end()) kept.push_back(std::move(body));
        }
    return std::make_shared<VectorSequence<PKBodyInfo>>(std::move(kept));
}

// The box in the system of what the bodies sweep about its Z axis; none when
// no outline can be made of them.
std::optional<PK_BOX_s> SpunOutlineBox(const std::shared_ptr<IEnumerable<PKBodyInfo>>& bodies, const LCSystem& lcs,
                                       const DoubleValue& tolerance) {
    const kvpk::UniqueEntityPtr<int> outline =
        Algorithms::WireOutlineCalculator::GetSpun(bodies, lcs, false, DoubleValue(0.0, KVUnits::Meter), tolerance);
    if (!outline) return std::nullopt;
    return Algorithms::NABoxCalculator::Get(std::vector<int>{outline.get()}, std::vector<int>{0}, lcs);
}

// A value in the kernel's unit system (a plain number as it stands).
double InUnits(const ToolPathTaskContext& context, const DoubleValue& value) {
    return value.HasUnit() ? value.GetValueAs(context.Units().GetUnit(value.GetUnitType())) : value.GetValue();
}

// The strategy finds the conversion once this unit is loaded.
[[maybe_unused]] const bool installed =
    (CutOffConversionInUse() = {{&CutOffConverter::ConvertOptions, &CutOffConverter::CompleteToolPath},
                                &CutOffConverter::ConvertCut},
     true);

}  // namespace

double CutOffBladeAngle(Tool* tool) {
    if (!tool || !dynamic_cast<const ToolLogics::GrooveTurningCutter*>(tool->GetLogic())) return 0.0;
    return ToolLogics::GrooveTurningCutter::GetParameters(*tool).PlaneAngle.GetValue().GetValueAs(KVUnits::Degree);
}

double CutOffTiltAngle(int side, int direction, double angle) {
    double s = 0.0;
    if (direction != 1) s = (direction == 3) == (side == 1) ? 1.0 : -1.0;
    return 90.0 - s * angle;
}

void SetCutOffHomePosition(mwGeoLib& geoLib, double homeRadius, double homeZ, double cornerRadius, double trackingX,
                           bool mirrored) {
    const int k = trackingX > kTol ? 0 : trackingX < -kTol ? 2 : 1;
    mwTurningLinksParams& links = geoLib.GetMachParam().GetLinkParams().GetTurningLinksParams();
    const double side = mirrored ? -1.0 : 1.0;
    links.SetHomePosition(cadcam::mwTPoint3d<double>(side * (homeRadius + k * cornerRadius), 0.0, homeZ));
    const double height = trackingX > kTol ? homeRadius : homeRadius + cornerRadius;
    links.SetFirstEntryApproachFlg(true);
    links.SetFirstEntryApproachHeightDefinition(0);
    links.SetFirstEntryApproachHeight(height);
    links.SetLastExitRetractFlg(true);
    links.SetLastExitRetractHeightDefinition(0);
    links.SetLastExitRetractHeight(height);
}

std::optional<CutOffPlacement> CutOffConverter::ConvertCut(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    TurningConverter turning(context, geoLib);
    mwTurningTpCalcParams& kernel = geoLib.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    Machining& machining = *context.GetMachining();
    MCS* mcs = context.GetMCS();
    Tool* tool = context.GetTool();
    if (!tool) return std::nullopt;
    CutOffDefaultGetter getter(machining);
    CutOffParametersAccessor root = GetCutOffParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& turningParams = *root.Strategy->TurningParams.Get();

    CutOffPlacement place;
    const auto [side, direction] = ConverterFunctions::GetGeometryParamTool(tool);
    place.tilt = DoubleValue(
        CutOffTiltAngle(static_cast<int>(side), static_cast<int>(direction), CutOffBladeAngle(tool)), KVUnits::Degree);
    place.spindle = static_cast<RotationDirection>(root.MachiningRegimes->SpindleDirection.GetValue());
    const bool fixTrace = turningParams.FixTracePoint.GetValue();
    const bool clearance = geometry.UseHolderClearance.GetValue();
    turning.SetToolReferencePoint(tool, place.spindle, place.tilt, fixTrace);
    turning.SetHolderClearanceFlg(clearance);
    if (clearance) turning.SetHolderClearance(geometry.HolderClearance.GetValue());

    CKvw32Doc& document = *context.GetDocument();
    place.zAxis = TotalOffset(document, false, geometry.Axis, mcs, getter).GetValueAs(KVUnits::Meter);
    const bool outerFromStock = OuterDiameterFromStock(machining, geometry.UseStock.GetValue());
    place.outerRadius =
        0.5 * TotalOffset(document, true, geometry.OuterDiameter, mcs, getter, outerFromStock).GetValueAs(KVUnits::Meter);
    const double inner = TotalOffset(document, true, geometry.InsideDiameter, mcs, getter).GetValueAs(KVUnits::Meter);

    place.trackingX = GetToolTrackingOffset(machining, place.spindle, place.tilt, fixTrace).x;
    place.cornerRadius = ToolLogics::GetRadiusCorner(tool).GetValueAs(KVUnits::Meter);
    const double cut = kTol > place.trackingX ? place.outerRadius + place.cornerRadius : place.outerRadius;
    // The kernel reads the tool's side from the sign of X: a mirrored tool
    // parts off, and starts from home, on the -X side of the turning plane.
    place.mirrored = DiffersFromIdentity(TurningConverter::GetMirrorTransform(turning, tool, place.spindle));
    const double toolSide = place.mirrored ? -1.0 : 1.0;
    kernel.SetCutoffPosition(cadcam::mwTPoint3d<double>(toolSide * cut * 1000.0, 0.0, place.zAxis * 1000.0));
    kernel.SetExitExtension(inner / -2.0 * 1000.0);
    return place;
}

bool CutOffConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    TurningConverters converters(context, geoLib);
    auto& [general, regimes, links, turning, mp, kernel] = converters;
    converters.StartTurning(kCutOffPattern);

    Machining& machining = *context.GetMachining();
    Part* part = context.GetPart();
    MCS* mcs = context.GetMCS();
    Stock* stock = context.GetStock();
    Tool* tool = context.GetTool();
    if (!tool) return false;
    CutOffDefaultGetter getter(machining);
    CutOffParametersAccessor root = GetCutOffParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& fits = *root.MachiningRegimes.Get();
    auto& aux = *root.AuxiliaryTransformations.Get();

    if (!part && geometry.SourceGeometry.GetValue() == 0) geometry.SourceGeometry.SetValue(2);
    const std::optional<CutOffPlacement> place = ConvertCut(context, geoLib);
    if (!place) return false;
    // Shown on the form: the tilt the blade is converted with.
    strategy.TurningParams->TiltAngle.SetValue(place->tilt);
    double homeRadius = place->outerRadius, homeZ = place->zAxis;

    // The stock allowance signed by the side of the cut: towards the part's end.
    const PK_BOX_s target = ConverterFunctions::GetBoundBox(CutOffStrategyAux::GetTargetElements(machining), mcs);
    const double allowance = getter.GetValue(geometry.AxialOffset).GetValueAs(KVUnits::Millimeter);
    mp.SetStockRemain(place->zAxis - target.coord[5] < -kTol ? allowance : -allowance);

    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    const DoubleValue tolerance =
        ConverterFunctions::GetToleranceValue(ToleranceType::Turning, static_cast<GeometryQuality>(3),
                                              ToleranceDegree::Finest);
    if (geometry.SourceGeometry.GetValue() == 0 && part) {
        const auto excluded = SplitString(geometry.ExcludedGeometries.GetValue(), CString(L";"));
        if (const auto box = SpunOutlineBox(KeptBodies(*part, excluded), lcs, tolerance)) {
            homeRadius = box->coord[3];
            homeZ = box->coord[5];
        }
    }
    // Without a stock the part's (or the references') values stay.
    if (geometry.UseStock.GetValue() && stock) {
        if (const auto box = SpunOutlineBox(stock->GetPKBodyInfos(), lcs, tolerance)) {
            const double offset = geometry.LimitsOffset.GetValue().GetValueAs(KVUnits::Meter);
            homeRadius = offset + box->coord[3];
            homeZ = offset + box->coord[5];
        }
        // The stock as the machinings before this one leave it: the plunge
        // starts on it and the holder keeps off it.
        SetStockAsItStands(context, geoLib);
    }
    SetCutOffHomePosition(geoLib, homeRadius * 1000.0, homeZ * 1000.0, place->cornerRadius * 1000.0,
                          place->trackingX * 1000.0, place->mirrored);

    const bool pecks = strategy.MultipleCuts.GetValue();
    kernel.SetMultipleCutsFlg(pecks);
    general.SetCutTolerance(DoubleValue(strategy.CutTolerance.GetValue().GetValue(), KVUnits::Millimeter));
    if (pecks) {
        kernel.SetDepthStep(InUnits(context, strategy.StepPlunge.GetValue()));
        kernel.SetDepthStepMode(0);
        kernel.SetBackUpRetract(InUnits(context, strategy.Retract.GetValue()));
    }
    regimes.SetTurningRegimes(&fits, tool);

    SetContourLinks(links, aux, place->mirrored, false, machining);
    return true;
}

void CutOffConverter::CompleteToolPath(StrategyContext& context) {
    Machining* machining = context.GetMachining();
    if (!machining || !machining->GetToolPath()) return;
    DirectGeometryAccessor access(&machining->GetGeometrySet());
    StagesBuilder stages = machining->GetToolPath()->GetStagesBuilder();
    CutOffParametersAccessor root = GetCutOffParameters(*machining);
    auto& entry = *root.AuxiliaryTransformations->EntryAndExit.Get();
    auto& points = *entry.StartEndPoint.Get();
    auto& approach = *entry.ApproachRetract.Get();
    MovementZone* zone = access.GetMovementZone(true);
    MCS* mcs = access.GetMCS(true);

    CompleteTurningStartAndEnd<CutOffStrategy>(*machining, approach, mcs, stages);
    auto& params = *root.Strategy->TurningParams.Get();
    const Vector3d p = GetToolTrackingOffset(*machining, static_cast<RotationDirection>(
                                                              root.MachiningRegimes->SpindleDirection.GetValue()),
                                             params.TiltAngle.GetValue(), params.FixTracePoint.GetValue());
    LCSystem rotation = ConverterFunctions::GetLcs(mcs);
    rotation.origin = Vector3d(0, 0, 0);
    const Vector3d offset = rotation.GetMapToGlobal().TransformPoint(Vector3d(-p.x, 0, 0));
    Convert::ApplyMovementZonePointsEx(zone, mcs, offset, 1, points, stages, true);
}

}  // namespace Kavri::Cam::MW::Turning
