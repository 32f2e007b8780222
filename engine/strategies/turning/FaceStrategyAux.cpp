#include "engine/strategies/turning/FaceStrategyAux.h"

#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "kavri/host/Machining.h"

namespace Kavri::Cam::MW::Turning {

FaceParametersAccessor GetFaceParameters(Machining& machining) {
    return FaceParametersAccessor(&machining.GetParameters());
}

std::vector<CamGeometryWrap> FaceStrategyAux::GetTargetElements(Machining& machining) {
    auto root = GetFaceParameters(machining);
    auto& geometry = *root.Geometry.Get();
    return GetTurningTargetElements(machining, geometry.SourceGeometry.GetValue(), geometry.Element,
                                    geometry.ExcludedGeometries.GetValue());
}

}  // namespace Kavri::Cam::MW::Turning
