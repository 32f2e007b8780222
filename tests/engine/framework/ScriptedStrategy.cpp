#include "ScriptedStrategy.h"

#include "kavri/kernel/mwException.h"

namespace Kavri::Cam::MW::Testing {

StrategyScript& Script() {
    static StrategyScript script;
    return script;
}

void ResetScript() { Script() = StrategyScript(); }

void ScriptedTask::CompleteToolPath(StrategyContext& context, const IStrategy& strategy) {
    ++Script().taskCompletions;
    static_cast<const BaseMwStrategy&>(strategy).CompleteToolPath(context);
}

std::unique_ptr<ParameterUsageChecker> ScriptedValidator::CreateUsageChecker() {
    if (!Script().hasUsageChecker || !GetContext().GetMachining()) return nullptr;
    return std::make_unique<ScriptedUsageChecker>(*GetContext().GetMachining());
}

void ThrowTestKernelError() { throw misc::mwException(42, L"kernel refused the task"); }

std::shared_ptr<Convert::ToolpathData> PipelineDouble::Calculate(IToolPathTask& task, StrategyContext& context) {
    calculatedTasks.push_back(&task);
    calculatedOn = std::this_thread::get_id();
    if (duringCalculation) duringCalculation(context);
    if (cancelDuringCalculation) context.Cancel();
    return result;
}

void PipelineDouble::WriteToolPath(const Convert::ToolpathData& result, Machining& machining, ToolPath::EditWatch watch) {
    writtenOn = std::this_thread::get_id();
    if (throwWhileWriting) throw std::runtime_error("stage builder failed");
    ToolPath* path = machining.ResetToolPath();
    path->SetEditWatch(std::move(watch));
    StagesBuilder builder = path->GetStagesBuilder();
    for (std::size_t i = 0; i < result.Records.size(); ++i) builder.AddStage<Line3DStage>();
    ++writes;
}

std::shared_ptr<Convert::ToolpathData> PathOf(int count) {
    auto path = std::make_shared<Convert::ToolpathData>();
    for (int i = 0; i < count; ++i) path->Records.push_back(Convert::CreateStageData(1));
    return path;
}

namespace {
// Storage the stand-in pointers point at; never used as a document or a tool.
alignas(std::max_align_t) unsigned char standInStorage[2];
}  // namespace

CKvw32Doc* SomeDocument() { return reinterpret_cast<CKvw32Doc*>(&standInStorage[0]); }
Tool* SomeTool() { return reinterpret_cast<Tool*>(&standInStorage[1]); }

}  // namespace Kavri::Cam::MW::Testing
