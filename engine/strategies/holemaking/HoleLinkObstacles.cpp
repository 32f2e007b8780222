#include "engine/strategies/holemaking/HoleLinkObstacles.h"

#include "engine/convert/MeshConverter.h"
#include "engine/framework/ConverterFunctionsBodies.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/FacetParams.h"
#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW::HoleMaking {

void SetPartAsLinkObstacle(ToolPathTaskContext& context, mwGeoLib& geo) {
    Part* part = context.GetPart();
    if (!part) return;
    const auto fromGlobal = MapFromGlobal(ConverterFunctions::GetLcs(context.GetMCS()));
    if (!fromGlobal) return;
    const auto bodies = ConverterFunctions::TransformPKBodyInfos(part->GetPKBodyInfos(), *fromGlobal);
    geo.SetCheckSurfacesForLink2Toolpaths(
        MeshConverter::ToMeshArray(bodies, FacetParams(100.0, 15, 100.0, 15, FacetParamType_Default)));
}

}  // namespace Kavri::Cam::MW::HoleMaking
