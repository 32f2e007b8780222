#include "engine/strategies/turning/RoughConverter.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/strategies/turning/RoughChecker.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "engine/strategies/turning/TurningContourConversion.h"
#include "engine/strategies/turning/TurningConverters.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningStartEndCompletion.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW::Turning {

namespace {

const ContourConversionOptions kRoughConversion{
    0, 2, &TurningRoughStrategyAux::GetGeometriesFromPart,
    L"its geometry gives no outline to rough down to; check the geometry and the limitations",
    L"the job has no stock to rough; add a stock"};

}  // namespace

int RoughConverter::RoughType(int passForm, int pattern, int kernelSide) {
    const bool radial = pattern == static_cast<int>(RoughPathsType::Radial);
    switch (static_cast<PassForm>(passForm)) {
        case PassForm::ParallelPasses: return (kernelSide == kContourFaceSide) == radial ? 0 : 2;
        case PassForm::Equidistant: return 3;
        case PassForm::Adaptive: return 1;
    }
    return 0;
}

bool RoughConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    CString reason;
    return ConvertOptions(context, geoLib, reason);
}

bool RoughConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, CString& reason) {
    RoughChecker usage(*context.GetMachining());
    ContourConversionFrame frame;
    if (!ConvertContourGeometry<RoughStrategy>(context, geoLib, usage, kRoughConversion, frame, reason)) return false;

    Tool* tool = context.GetTool();
    TurningConverters converters(context, geoLib);
    auto& [general, regimes, links, turning, mp, kernel] = converters;
    RoughParametersAccessor root = GetRoughParameters(*context.GetMachining());
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& fits = *root.MachiningRegimes.Get();

    const int form = strategy.PassForm.GetValue();
    if (form == static_cast<int>(PassForm::Adaptive)) general.SetCurrentMachiningType(0);
    kernel.SetRoughType(RoughType(form, strategy.Pattern.GetValue(), kernel.GetCuttingSide()));
    kernel.SetCuttingDirection(strategy.Reverse.GetValue() != 0 ? 1 : 0);
    turning.SetHolderClearanceFlg(geometry.UseHolderClearance.GetValue());
    if (usage(strategy.OffsetForm))
        kernel.SetOffsetGenerator(strategy.OffsetForm.GetValue() == static_cast<int>(OffsetFormType::Stock) ? 1 : 0);
    if (usage(strategy.MachiningPriority)) general.SetMachiningAreaMode(strategy.MachiningPriority.GetValue());
    if (usage(strategy.Zigzag)) mp.SetCurMachType(strategy.Zigzag.GetValue() ? 1 : 0);
    general.SetCutTolerance(DoubleValue(strategy.CutTolerance.GetValue().GetValue(), KVUnits::Millimeter));
    // The clearance the form shows while the switch keeps it.
    if (usage(geometry.HolderClearance)) turning.SetHolderClearance(geometry.HolderClearance.GetValue());
    kernel.SetDepthStep(strategy.StepBetweenLayers.GetValue().GetValueAs(KVUnits::Millimeter));
    mwMachiningAreaRoughingParams& area = kernel.GetMachiningAreaRoughingParams();
    area.SetRemoveCuspsFlg(strategy.RemoveCusps.GetValue());
    if (usage(strategy.RemoveCuspsType)) {
        const int order = strategy.RemoveCuspsType.GetValue();
        if (order == 0 || order == 1) area.SetCuspsMachiningOrder(order);
    }
    kernel.SetArcFitFlg(strategy.ArcInterpolation.GetValue());
    if (usage(strategy.ArcFitTolerance)) kernel.SetArcFitFactor(strategy.ArcFitTolerance.GetValue().GetValue());
    regimes.SetTurningRegimes(&fits, tool);
    MachiningRegimesConverter::MillingSetter(context, geoLib).SetAdaptiveLinkFeedRate(fits.TransferFeedRate.GetValue());
    SetContourLinks(links, *root.AuxiliaryTransformations.Get(), DiffersFromIdentity(frame.mirror),
                    frame.side == kContourFaceSide, *context.GetMachining());
    return true;
}

void RoughConverter::CompleteToolPath(StrategyContext& context) {
    CompleteTurningToolPath<RoughStrategy>(context);
}

}  // namespace Kavri::Cam::MW::Turning
