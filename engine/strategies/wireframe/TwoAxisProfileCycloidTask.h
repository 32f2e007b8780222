#pragma once
// The task of the cycloid pass form: the kernel computes one depth layer at a
// time from the converted kernel object (only its curve height changes), the
// highest layer first, and a second, link-only kernel object ties the end of
// each layer to the start of the next.

#include "engine/task/MwToolPathTask.h"
#include "engine/task/ipc/ToolpathData.h"

#include "kavri/host/StrategyContext.h"
#include "kavri/host/Values.h"
#include "kavri/win/CString.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class mwGeoLib;

namespace Kavri::Cam::MW::Wireframe {

// The depth layers between the start (upper) and end (lower) heights of the
// machining area, at most `step` apart, in millimetres to 6 decimals.
struct CycloidLayers {
    double lower = 0.0;
    double upper = 0.0;
    double step = 0.0;
    int count = 1;

    // The curve height of layer i (0 the lowest): lower + i * step, never
    // above upper.
    double Height(int i) const;
    // The heights in the order they are cut, the highest first.
    std::vector<double> Heights() const;
};

// The layers of the heights the conversion stored and the machining's depth
// step, or the reason there are none: a depth step that is not above 0 while
// the heights differ, or an end height above the start height.
struct CycloidLayerPlan {
    std::optional<CycloidLayers> layers;
    CString error;  // the message when there are no layers
};
CycloidLayerPlan PlanCycloidLayers(double startHeight, double endHeight, double depthStep);

// Rounds a length to 6 decimals, halves away from zero.
double RoundTo6Decimals(double value);

// Fills the link-only kernel object: tool, cutting regimes and the settings
// that tie two computed paths at the machining's link height. False, with
// the object unchanged, when the machining has no tool.
bool SetUpLinkPrototype(ToolPathTaskContext& context, mwGeoLib& link);
// The height (millimetres) links rise to: the clearance of the machining's
// safe-transition definition.
DoubleValue GetLinkHeight(ToolPathTaskContext& context, mwGeoLib& link);

// Splits the progress of the calculation into steps: each kernel run
// reports its own fraction, which becomes a share of the current step.
class LayerProgress : public IProgress {
public:
    explicit LayerProgress(IProgress& target) : target_(target) {}
    void Update(const std::optional<CString>& operation, const std::optional<CString>& detail,
                std::optional<double> fraction) override;
    bool IsCanceled() const override { return target_.IsCanceled(); }
    void SetGlobalCount(int count);
    void IncGlobalIndex(int steps);
    int GetGlobalCount() const { return count_; }
    int GetGlobalIndex() const { return index_; }

private:
    IProgress& target_;
    int count_ = 1;
    int index_ = 0;
};

class TwoAxisProfileCycloidTask : public MwToolPathTask {
public:
    explicit TwoAxisProfileCycloidTask(ToolPathTaskContext&& context);

    // One kernel run of a kernel object: its records, or none or an empty
    // list when it failed or was cancelled.
    using KernelRun = std::function<std::shared_ptr<Convert::ToolpathData>(mwGeoLib&)>;

    std::shared_ptr<Convert::ToolpathData> Calculate(StrategyContext& context,
                                                    ToolPathCalculator& calculator) override;
    // The layers and links computed through `run`, progress counted on
    // `progress` (two steps per layer). No path (null) when the layers cannot
    // be planned, or a layer fails or is cancelled: a path without its lower
    // layers would look complete. The reason goes to the context's log.
    std::shared_ptr<Convert::ToolpathData> CalculateLayers(StrategyContext& context, const KernelRun& run,
                                                           LayerProgress& progress);
    // A sub-folder named after the machining and the time holding the layer
    // object and the link object as kernel dumps; nothing when the folder
    // exists already.
    void WriteReport(const CString& folder) override;
};

}  // namespace Kavri::Cam::MW::Wireframe
