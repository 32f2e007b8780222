#include "engine/strategies/plunge/PlungeTieConverter.h"

#include "engine/convert/MwUnits.h"

#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW::Plunge {

bool SetTieEndpoints(ToolPathTaskContext&, mwGeoLib& link, const KVM::SSE::Vector3d& end,
                     const KVM::SSE::Vector3d& start) {
    const cadcam::mwTPoint3d<double> axis(0, 0, 1);
    mwLink2ToolpathsParams& tie = link.GetMachParam()
                                      .GetTpCalcMethodsParams()
                                      .GetExistingToolpathBasedTpCalcParams()
                                      .GetLink2ToolpathsParams();
    tie.SetFirstToolpathEndPosition(ToMwPoint(end));
    tie.SetFirstToolpathEndOrientation(axis);
    tie.SetSecondToolpathStartPosition(ToMwPoint(start));
    tie.SetSecondToolpathStartOrientation(axis);
    return true;
}

}  // namespace Kavri::Cam::MW::Plunge
