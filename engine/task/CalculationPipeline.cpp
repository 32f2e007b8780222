// The calculation pipeline the strategies' generation runs through: one
// calculation client per calculation, and the records written as the
// machining's new tool path. Installed while the engine library is loaded.

#include "engine/framework/ToolPathPipeline.h"
#include "engine/task/ConvertToStages.h"
#include "engine/framework/IToolPathTask.h"
#include "engine/task/ToolPathCalculator.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"

namespace Kavri::Cam::MW {
namespace {

class CalculationPipeline final : public IToolPathPipeline {
public:
    std::shared_ptr<Convert::ToolpathData> Calculate(IToolPathTask& task, StrategyContext& context) override {
        ToolPathCalculator calculator;
        return task.Calculate(context, calculator);
    }

    void WriteToolPath(const Convert::ToolpathData& result, Machining& machining, ToolPath::EditWatch watch) override {
        ToolPath* path = machining.ResetToolPath();
        path->SetEditWatch(std::move(watch));
        StagesBuilder builder = path->GetStagesBuilder();
        Convert::ConvertToStages(result, builder, path->GetLCSystem().GetMapToGlobal());
    }
};

CalculationPipeline pipeline;

struct PipelineInstaller {
    PipelineInstaller() { SetToolPathPipeline(&pipeline); }
    ~PipelineInstaller() {
        if (GetToolPathPipeline() == &pipeline) SetToolPathPipeline(nullptr);
    }
} installer;

}  // namespace
}  // namespace Kavri::Cam::MW
