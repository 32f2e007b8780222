#include "engine/strategies/holemaking/ThreadMillingLinking.h"

#include "engine/convert/BasicMwConverter.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/MwUnits.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"
#include "engine/strategies/holemaking/HoleLinkObstacles.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/UsedValue.h"
#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {

const cadcam::mwTPoint3d<double> kAlongZ(0, 0, 1);

mwLink2ToolpathsParams& LinkSettings(mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams();
}

}  // namespace

bool ConfigureThreadMillingLinker(ToolPathTaskContext& context, mwGeoLib& prototype) {
    Machining* machining = context.GetMachining();
    Tool* tool = context.GetTool();
    if (!machining || !tool) return false;
    HoleThreadMillingParametersAccessor parameters(&machining->GetParameters());

    // The part, in the machine coordinate system, is what links must not cut.
    SetPartAsLinkObstacle(context, prototype);

    prototype.GetMachParam().GetTpCalcMethodsParams().SetMethod(mwTpCalcMethodsParams::EXISTING_TOOLPATH_BASED);
    auto& existing = prototype.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams();
    existing.SetPattern(mwExistingToolpathBasedTpCalcParams::LINK_2_TOOLPATHS);
    mwLink2ToolpathsParams& link = existing.GetLink2ToolpathsParams();
    link.SetClearanceDistance(0.0);
    link.SetLinkMode(1);
    link.SetLinkTypes(0);
    link.SetLinkDimensions(1);
    link.SetSmoothArcRadius(0.0);
    link.SetOrientation(kAlongZ);

    GeneralParametersConverter general(context, prototype);
    std::optional<DoubleValue> noDiameter;
    general.SetTool(tool, false, false, noDiameter);

    auto& regimes = *parameters.MachiningRegimes.Get();
    MachiningRegimesConverter converter(context, prototype);
    converter.SetSpindleSpeed(regimes.SpindleSpeed.GetValue());
    converter.SetSpindleDirection(regimes.SpindleDirection.GetValue());
    converter.SetRapidFeedRate(regimes.RapidFeedRate.GetValue());
    MachiningRegimesConverter::MillingSetter milling(context, prototype);
    milling.SetFeedRate(regimes.FeedRate.GetValue());
    milling.SetPlungeFeedRate(UsedDoubleValue(context.GetMachining(), regimes.PlungeFeedRate->Total));
    return true;
}

bool SetThreadMillingLinkEnds(ToolPathTaskContext& context, mwGeoLib& link, const KVM::SSE::Vector3d& from,
                              const KVM::SSE::Vector3d& to, int kind) {
    mwLink2ToolpathsParams& settings = LinkSettings(link);
    settings.SetFirstToolpathEndPosition(ToMwPoint(from));
    settings.SetFirstToolpathEndOrientation(kAlongZ);
    settings.SetSecondToolpathStartPosition(ToMwPoint(to));
    settings.SetSecondToolpathStartOrientation(kAlongZ);

    const double fromHeight = DoubleValue(from.z, KVUnits::Meter).GetValueAs(context.LinearUnits());
    switch (kind) {
        case 2:  // Movement
            settings.SetLinkTypes(3);
            break;
        case 3:  // RapidMovement
            settings.SetLinkTypes(0);
            settings.SetHeight(fromHeight);
            break;
        case 4: {  // SafeMovement
            Machining* machining = context.GetMachining();
            int safety = 0;
            if (machining) {
                HoleThreadMillingParametersAccessor parameters(&machining->GetParameters());
                safety = parameters.AuxiliaryTransformation->MovementLevel->SafetyMovementType.GetValue();
            }
            settings.SetLinkTypes(safety != 0 ? 0 : 3);
            settings.SetHeight(fromHeight);
            break;
        }
        case 5: {  // SafeZone
            settings.SetLinkTypes(0);
            if (Machining* machining = context.GetMachining()) {
                HoleThreadMillingParametersAccessor parameters(&machining->GetParameters());
                settings.SetHeight(UsedDoubleValue(machining, parameters.AuxiliaryTransformation->MovementLevel->Z)
                                       .GetValueAs(context.LinearUnits()));
            }
            break;
        }
        default:
            break;
    }
    return true;
}

}  // namespace Kavri::Cam::MW::HoleMaking
