#include "engine/strategies/turning/FaceConverter.h"

#include "engine/framework/NumericTolerance.h"
#include "engine/strategies/turning/FaceConversion.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTolerances.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/strategies/turning/FaceStrategy.h"
#include "engine/strategies/turning/FaceStrategyAux.h"
#include "engine/strategies/turning/TurningConverters.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningStartEndCompletion.h"
#include "engine/strategies/turning/TurningStockBefore.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/SectionPasses.h"
#include "engine/task/StartEndPointPasses.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/UsedValue.h"
#include "kavri/kernel/mwGeoLib.h"

#include <variant>

namespace Kavri::Cam::MW::Turning {

namespace {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

constexpr int kFacePattern = 3;
constexpr int kMaterialRight = 1, kMaterialLeft = 2;
constexpr int kFromAxis = 1;

int KernelMaterialSide(int side) {
    if (side == kMaterialRight) return 2;
    if (side == kMaterialLeft) return 1;
    return 0;
}

// The total offset of a compound reference, or the default getter's answer
// when its number is taken from source or `fromSource` says the model gives it.
DoubleValue TotalOffset(CKvw32Doc& document, bool diameter,
                        AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& group, MCS* mcs,
                        FaceDefaultGetter& getter, bool fromSource = false) {
    CompoundModelRefModel model(document, diameter, [&group] { return *group.Get(); });
    const auto* numeric = dynamic_cast<const CalculatedValue*>(group->Numeric.GetValueOrDefault());
    if (fromSource || (numeric && numeric->IsFromSource())) return getter(group).AsDoubleValue();
    return model.GetTotalOffset(mcs);
}

// The strategy finds the conversion once this unit is loaded.
[[maybe_unused]] const bool installed =
    (FaceConversionInUse() = {&FaceConverter::ConvertOptions, &FaceConverter::CompleteToolPath}, true);

}  // namespace

void SetFaceDriveCurve(mwGeoLib& geoLib, double axis, double outerDiameter, double innerDiameter, bool mirrored) {
    const double s = mirrored ? -1.0 : 1.0;
    const Vector3d p1(s * innerDiameter * 0.5, 0.0, axis), p2(s * outerDiameter * 0.5, 0.0, axis);
    mwCurvArray curves;
    curves.AddCurve(NurbsConverter::MakeLineCurve(p1, p2));
    geoLib.SetDriveCurves(curves);
}

bool FaceConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    TurningConverters converters(context, geoLib);
    auto& [general, regimes, links, turning, mp, kernel] = converters;
    converters.StartTurning(kFacePattern);
    kernel.GetStockParams().SetStockType(0);

    Machining& machining = *context.GetMachining();
    Part* part = context.GetPart();
    MCS* mcs = context.GetMCS();
    Stock* stock = context.GetStock();
    Tool* tool = context.GetTool();
    if (!tool) return false;  // nothing to face with: no task
    FaceDefaultGetter getter(machining);
    FaceParametersAccessor root = GetFaceParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& fits = *root.MachiningRegimes.Get();
    auto& aux = *root.AuxiliaryTransformations.Get();

    if (!part && geometry.SourceGeometry.GetValue() == 0) geometry.SourceGeometry.SetValue(2);

    // One spindle direction for the tool and its mirror: a value taken from
    // source is resolved once.
    const DoubleValue tilt = getter.GetValue(strategy.TurningParams->TiltAngle);
    const auto direction = static_cast<RotationDirection>(getter.GetValue(fits.SpindleDirection).GetValue());
    turning.SetToolReferencePoint(tool, direction, tilt, strategy.TurningParams->FixTracePoint.GetValue());

    kernel.SetMaterialSide(KernelMaterialSide(geometry.MaterialSide.GetValue()));
    kernel.SetExtendToRotaryCenterFlg(false);

    LCSystem lcs = ConverterFunctions::GetLcs(mcs);
    const Matrix4d mirror = TurningConverter::GetMirrorTransform(turning, tool, direction);
    const bool mirrored = DiffersFromIdentity(mirror);

    CKvw32Doc& document = *context.GetDocument();
    const double a = TotalOffset(document, false, geometry.Axis, mcs, getter).GetValueAs(KVUnits::Meter);
    const bool outerFromStock = OuterDiameterFromStock(machining, geometry.UseStock.GetValue());
    const double D =
        TotalOffset(document, true, geometry.OuterDiameter, mcs, getter, outerFromStock).GetValueAs(KVUnits::Meter);
    const double d = TotalOffset(document, true, geometry.InsideDiameter, mcs, getter).GetValueAs(KVUnits::Meter);
    SetFaceDriveCurve(geoLib, a, D, d, mirrored);

    // The stock bounds the passes only when there is one.
    if (geometry.UseStock.GetValue() && stock) {
        lcs *= mirror;
        turning.SetStockContainment(stock->GetPKBodyInfos(), lcs, geometry.LimitsOffset.GetValue(),
                                    ConverterFunctions::GetToleranceValue(ToleranceType::Turning,
                                                                          static_cast<GeometryQuality>(3),
                                                                          ToleranceDegree::Finest),
                                    std::nullopt);
        // The stock as the machinings before this one leave it: the passes
        // start off it and the holder keeps off it.
        SetStockAsItStands(context, geoLib);
    }

    // The depth and passes the strategy works out from the stock and the step.
    const int passes = ResolvedIntValue(machining, strategy.MultiPassesNumber);
    if (passes >= 2) {
        turning.SetMultiCutsRoughFlg(true);
        turning.SetStepover(strategy.StepBetweenPasses.GetValue());
        turning.SetNumberOfRoughCuts(IntValue(passes - 1));
    } else if (passes == 1) {
        turning.SetMultiCutsRoughFlg(false);
        turning.SetStepover(geometry.UseStock.GetValue() ? ResolvedDoubleValue(machining, strategy.TotalDepth)
                                                         : DoubleValue(1.0));
    }

    // The stock left on the face: the part's axial allowance and the
    // strategy's own axial offset over it.
    mp.SetStockRemain(getter.GetValue(geometry.AxialOffset).GetValueAs(KVUnits::Millimeter) +
                      strategy.AxialOffset.GetValue().GetValueAs(KVUnits::Millimeter));
    kernel.SetCuttingDirection(strategy.Reverse.GetValue() == kFromAxis ? 0 : 1);
    turning.SetHolderClearanceFlg(FaceStrategyAux::UseHolderClearance(root).GetValue());

    // The tolerance the insert's corner allows.
    general.SetCutTolerance(DoubleValue(ResolvedDoubleValue(machining, strategy.CutTolerance).GetValue(), KVUnits::Millimeter));
    turning.SetHolderClearance(FaceStrategyAux::HolderClearance(root).GetValue());
    if (passes > 1) turning.SetRoughPassSpacing(strategy.StepBetweenPasses.GetValue());
    regimes.SetTurningRegimes(&fits, tool);

    auto* approach = aux.EntryAndExit->ApproachRetract.Get();
    auto* transition = aux.Transition.Get();
    links.SetTurningLeads(aux.LeadInOut.Get())
        .SetTurningEntryExit(approach, mirrored)
        .SetTurningLinkThreshold(transition)
        .SetTurningClearance(approach->FirstEntry.GetValue(), approach->LastExit.GetValue(),
                             transition->Type.GetValue(), false, true,
                             LevelValuesInUse(*context.GetMachining(), *aux.MovementLevel.Get()));
    return true;
}

void FaceConverter::CompleteToolPath(StrategyContext& context) { CompleteTurningToolPath<FaceStrategy>(context); }

}  // namespace Kavri::Cam::MW::Turning
