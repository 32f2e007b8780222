#include "engine/strategies/turning/ProfileConverter.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/strategies/turning/FaceConverter.h"
#include "engine/strategies/turning/ProfileChecker.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/TurningContourConversion.h"
#include "engine/strategies/turning/TurningConverters.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningStartEndCompletion.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/Machining.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/UsedValue.h"
#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW::Turning {

namespace {

const ContourConversionOptions kProfileConversion{
    2, 0, &ProfileStrategyAux::GetGeometriesFromPart,
    L"its geometry gives no outline to finish; check the geometry and the limitations",
    L"it bounds the profile by the stock, but the job has no stock; add a stock or switch UseStock off"};

}  // namespace

bool ProfileConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    CString reason;
    return ConvertOptions(context, geoLib, reason);
}

bool ProfileConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, CString& reason) {
    ProfileChecker usage(*context.GetMachining());
    ContourConversionFrame frame;
    if (!ConvertContourGeometry<ProfileStrategy>(context, geoLib, usage, kProfileConversion, frame, reason))
        return false;

    Tool* tool = context.GetTool();
    TurningConverters converters(context, geoLib);
    auto& [general, regimes, links, turning, mp, kernel] = converters;
    ProfileParametersAccessor root = GetProfileParameters(*context.GetMachining());
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();

    // The tolerance the insert's corner allows.
    const double cut = ResolvedDoubleValue(*context.GetMachining(), strategy.CutTolerance).GetValue();
    kernel.SetCuttingDirection(strategy.Reverse.GetValue() != 0 ? 1 : 0);
    general.SetCutTolerance(DoubleValue(cut, KVUnits::Millimeter));
    turning.SetMultiCutsRoughFlg(strategy.MultiPasses.GetValue());
    turning.SetHolderClearanceFlg(geometry.UseHolderClearance.GetValue());
    turning.SetHolderClearance(geometry.HolderClearance.GetValue());
    if (usage(strategy.StepBetweenPasses)) turning.SetRoughPassSpacing(strategy.StepBetweenPasses.GetValue());
    if (usage(strategy.MultiPassesNumber)) turning.SetNumberOfRoughCuts(IntValue(strategy.MultiPassesNumber.GetValue()));
    kernel.SetArcFitFlg(strategy.ArcInterpolation.GetValue());
    if (usage(strategy.ArcFitTolerance))
        kernel.SetArcFitFactor(strategy.ArcFitTolerance.GetValue().GetValue());
    regimes.SetTurningRegimes(root.MachiningRegimes.Get(), tool);
    SetContourLinks(links, *root.AuxiliaryTransformations.Get(), DiffersFromIdentity(frame.mirror),
                    frame.side == kContourFaceSide, *context.GetMachining());
    return true;
}

void ProfileConverter::CompleteToolPath(StrategyContext& context) {
    CompleteTurningToolPath<ProfileStrategy>(context);
}

}  // namespace Kavri::Cam::MW::Turning
