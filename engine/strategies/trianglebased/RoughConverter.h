#pragma once
// The conversion of a triangle-mesh rough machining: fills the kernel object
// of its task (or, for the cycloid pass form, hands the target bodies to the
// layered task), and rewrites the computed path's stages afterwards.

#include "engine/framework/ConverterFunctionsBodies.h"

#include "kavri/host/ObjectInfo.h"

#include <vector>

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam::MW::TriangleBased {

class RoughCycloidTask;

class RoughConverter {
public:
    // Fills the kernel object for the context's machining; false, with only
    // the output type and the calculation method written, when the machining
    // has no tool. Corrects SourceGeometry and PassForm of the machining on
    // the way. `task` is the layered task of the cycloid pass form (null for
    // any other), which receives the target bodies.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib, RoughCycloidTask* task);
    static void CompleteToolPath(StrategyContext& context);
};

// The machining's bodies, in the MCS: targets with their allowances, bodies
// for gouge and collision checks, and the bounding elements' bodies to
// machine (Processing) or to keep away from (Avoid).
struct RoughCollectedBodies {
    std::vector<PkBodyInfoAllowance> Bodies;
    std::vector<PKBodyInfo> CheckBodies;
    std::vector<PkBodyInfoAllowance> ProcessingBodies;
    std::vector<PkBodyInfoAllowance> AvoidBodies;
};

// Every placement followed by the matrix; allowances stay.
void TransformBodyInfoAllowances(std::vector<PkBodyInfoAllowance>& bodies, const KVM::SSE::Matrix4d& m);

// The first record with the same body, placements within 1e-8 in every entry
// and the same trailing field, or `last`.
std::vector<PKBodyInfo>::const_iterator FindSameBodyInfo(std::vector<PKBodyInfo>::const_iterator first,
                                                         std::vector<PKBodyInfo>::const_iterator last,
                                                         const PKBodyInfo& body);

}  // namespace Kavri::Cam::MW::TriangleBased
