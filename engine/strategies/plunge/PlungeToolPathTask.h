#pragma once
// The plunge task: per layer from the top down, the kernel fills the layer
// with passes (a copy of the fill-layer prototype), plunges along them (a copy
// of the plunge prototype, the task's own kernel object) and ties the layer to
// the path above (a copy of the tie prototype).

#include "engine/strategies/plunge/PlungeLayerFiller.h"
#include "engine/task/MwToolPathTask.h"

#include "kavri/host/MultiProgress.h"
#include "kavri/kernel/mwDefs.h"

#include <functional>
#include <vector>

namespace Kavri::Cam::MW::Plunge {

class PlungeToolPathTask : public MwToolPathTask {
public:
    // Takes what the layers need from the machining now: the calculation
    // thread never reads the document.
    explicit PlungeToolPathTask(ToolPathTaskContext&& context);

    // One kernel run: the path, a path without moves when nothing was made,
    // or none when the run failed.
    using KernelRun = std::function<std::shared_ptr<Convert::ToolpathData>(mwGeoLib&)>;

    std::shared_ptr<Convert::ToolpathData> Calculate(StrategyContext& context, ToolPathCalculator& calculator) override;
    // The layers through `run`, with `progress` advanced by 3 per layer. A
    // layer whose passes give nothing is skipped; a failed run fails the
    // whole calculation (none) with the reason in the log.
    std::shared_ptr<Convert::ToolpathData> CalculateLayers(StrategyContext& context, const KernelRun& run,
                                                           MultiProgress* progress);
    // "!plunge_prototype", "!tie_prototype" and one "fill_layer_<L>" per layer
    // into a new folder named after the machining and the time.
    void WriteReport(const CString& folder) override;

    mwGeoLib& GetFillLayerPrototype() { return *fillLayer_; }
    mwGeoLib& GetTiePrototype() { return *tie_; }
    PlungeLayerFillerContext& GetLayerInput() { return *layers_; }

    // Per-layer values read when the task is made.
    struct LayerSettings {
        int transitionType = 0;   // LayerTransitionType
        double rapidGap = 0.0;    // mm
        double safetyGap = 0.0;   // mm
        double levelZ = 0.0;      // mm, the movement level's Z
        double allowance = 0.0;   // metres: axial, or global, resolved
        int entryType = -1, exitType = -1;  // the kernel's, none when -1
    };
    const LayerSettings& GetLayerSettings() const { return settings_; }

private:
    // The plunge run of layer L over the layer's passes; h is the link height
    // (mm). `plunged` are the bottoms of the plunges of the layers above: the
    // kernel takes the stock as they left it.
    std::shared_ptr<Convert::ToolpathData> PlungeLayer(const KernelRun& run, const Convert::ToolpathData& passes,
                                                       uint64_t layer, const std::vector<cadcam::mwTPoint3d<double>>& plunged,
                                                       double& h);

    std::unique_ptr<mwGeoLib> fillLayer_;
    std::unique_ptr<mwGeoLib> tie_;
    std::unique_ptr<PlungeLayerFillerContext> layers_;
    LayerSettings settings_;
};

}  // namespace Kavri::Cam::MW::Plunge
