#pragma once
// The task of the rough cycloid pass form: the kernel clears one horizontal
// layer at a time, from the top of the machining area down to its bottom,
// with the target meshes that apply at that height; a second, link-only
// kernel object ties the end of each layer to the start of the next.

#include "engine/strategies/wireframe/TwoAxisProfileCycloidTask.h"
#include "engine/task/MwToolPathTask.h"

#include "kavri/host/ObjectInfo.h"
#include "kavri/math/Vector.h"

#include <vector>

namespace Kavri::Cam::MW::TriangleBased {

// The curve heights of the layers, the highest first: by depth steps at most
// `depthStep` apart, the last at `end` (byDepth), or `layers` equal steps.
// The reason there are none: an end height above the start height, a depth
// step not above 0, or fewer than one layer.
struct RoughLayerPlan {
    std::vector<double> heights;
    CString error;
};
RoughLayerPlan PlanRoughLayers(double start, double end, bool byDepth, double depthStep, int layers);

// Fills the link-only kernel object; false, leaving it as made, when the
// machining has no part or no tool.
bool InitPathLinkerPrototype(ToolPathTaskContext& context, mwGeoLib& linker);
// The two ends of one link (metres) and its height.
bool SetPathLinkerEnds(ToolPathTaskContext& context, mwGeoLib& linker, const KVM::SSE::Vector3d& from,
                       const KVM::SSE::Vector3d& to);

class RoughCycloidTask : public MwToolPathTask {
public:
    explicit RoughCycloidTask(ToolPathTaskContext&& context) : MwToolPathTask(std::move(context)) {}

    using KernelRun = Wireframe::TwoAxisProfileCycloidTask::KernelRun;

    std::shared_ptr<Convert::ToolpathData> Calculate(StrategyContext& context, ToolPathCalculator& calculator) override;
    // The layers and links computed through `run`. A layer that gives no
    // moves ends a silent calculation (told in the log) with the layers
    // joined so far, and asks the user otherwise; a cancelled or failed layer
    // gives no path at all.
    std::shared_ptr<Convert::ToolpathData> CalculateLayers(StrategyContext& context, const KernelRun& run,
                                                           Wireframe::LayerProgress& progress);
    void WriteReport(const CString& folder) override;

    // The target bodies, in the order the conversion listed them.
    std::vector<PKBodyInfo> Bodies;

private:
    // Gives the kernel object the target meshes for the layer at z (mm).
    class LayerSurfaces;
};

}  // namespace Kavri::Cam::MW::TriangleBased
