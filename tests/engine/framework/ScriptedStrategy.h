#pragma once
// A test strategy whose validator, usage checker, task and completion step do
// what the running test's script says, and a calculation pipeline double.
// Strategies hold no data, so the script is one process-wide object that each
// test resets.

#include "FrameworkTestGroups.h"

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/IValidator.h"
#include "engine/framework/StrategyTable.h"
#include "engine/framework/ToolPathPipeline.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/task/ipc/ToolpathData.h"
#include "kavri/host/Text.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Kavri::Cam::MW::Testing {

enum class TaskCreation { Make, None, ThrowKernelError, ThrowOther };

struct StrategyScript {
    bool hasValidator = true;
    bool hasUsageChecker = true;
    std::function<bool(Auxiliary::BaseValidityChecker&)> validate = [](Auxiliary::BaseValidityChecker&) { return true; };
    std::function<bool(const BaseParameterAccessor&)> isUsed = [](const BaseParameterAccessor&) { return true; };
    TaskCreation taskCreation = TaskCreation::Make;
    std::function<void()> whileCreatingTask = [] {};
    std::function<void(StrategyContext&)> completeToolPath = [](StrategyContext&) {};
    std::function<bool(ValueFromSourceContext&)> handleFromSource = [](ValueFromSourceContext&) { return false; };

    int validatorsCreated = 0;
    int tasksCreated = 0;
    int taskCompletions = 0;
    int strategyCompletions = 0;
    int handlerCalls = 0;
    std::shared_ptr<IToolPathTask> lastTask;
};

StrategyScript& Script();
void ResetScript();

class ScriptedTask : public IToolPathTask {
public:
    // The pipeline double calculates in place of a calculation client.
    std::shared_ptr<Convert::ToolpathData> Calculate(StrategyContext&, ToolPathCalculator&) override { return nullptr; }
    void WriteReport(const CString&) override {}
    void CompleteToolPath(StrategyContext& context, const IStrategy& strategy) override;
};

class ScriptedUsageChecker : public ParameterUsageChecker {
public:
    using ParameterUsageChecker::ParameterUsageChecker;
    bool Check(BaseParameterAccessor parameter) override { return Script().isUsed(parameter); }
};

class ScriptedValidator : public IValidator {
public:
    using IValidator::IValidator;
    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override { return Script().validate(checker); }
};

// Category and tool logics of the test strategies' information record.
inline constexpr UniqueIdentifier kTestToolLogicA = Uid(L"{30000000-0000-0000-0000-0000000000A1}");
inline constexpr UniqueIdentifier kTestToolLogicB = Uid(L"{30000000-0000-0000-0000-0000000000A2}");

template <UniqueIdentifier Id, int Command, class Base = BaseMwStrategyT<MachiningAccessor, CamCommandId::CamCommandId(Command)>>
class ScriptedStrategyT : public Base {
public:
    static constexpr UniqueIdentifier UID = Id;

    UniqueIdentifier GetUID() const override { return UID; }

    StrategyInfo GetInfo() const override {
        StrategyInfo info = BaseMwStrategy::CreateStrategyInfo();
        info.Uid = UID;
        info.Category = 1;
        info.Name = Kavri::I18n::Translate(L"KavriCAM:MW.Testing.Scripted");
        info.Description = Kavri::I18n::Translate(L"KavriCAM:MW.Testing.Scripted.Description");
        info.IconPath = L"KavriCAM/MwScriptedMachining";
        const UniqueIdentifier logics[] = {kTestToolLogicA, kTestToolLogicB};
        info.AddPreferredTools(logics, 2);
        return info;
    }

    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&&) const override {
        StrategyScript& script = Script();
        switch (script.taskCreation) {
            case TaskCreation::None: return nullptr;
            case TaskCreation::ThrowKernelError: ThrowKernelError();
            case TaskCreation::ThrowOther: throw std::runtime_error("task creation failed");
            case TaskCreation::Make: break;
        }
        script.whileCreatingTask();
        ++script.tasksCreated;
        script.lastTask = std::make_shared<ScriptedTask>();
        return script.lastTask;
    }

    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const override {
        if (!Script().hasValidator) return nullptr;
        ++Script().validatorsCreated;
        return std::make_unique<ScriptedValidator>(std::move(context));
    }

    void CompleteToolPath(StrategyContext& context) const override {
        ++Script().strategyCompletions;
        Script().completeToolPath(context);
    }

protected:
    bool handleFromSourceParameterValue(ValueFromSourceContext& context) const override {
        ++Script().handlerCalls;
        return Script().handleFromSource(context);
    }

private:
    [[noreturn]] static void ThrowKernelError();
};

[[noreturn]] void ThrowTestKernelError();

template <UniqueIdentifier Id, int Command, class Base>
void ScriptedStrategyT<Id, Command, Base>::ThrowKernelError() {
    ThrowTestKernelError();
}

using ScriptedStrategy = ScriptedStrategyT<StrategyIds::HoleDrilling, 35>;

// Stands in for the calculation pipeline: answers a prepared result and
// records what it was asked to do.
class PipelineDouble : public IToolPathPipeline {
public:
    PipelineDouble() { previous_ = SetToolPathPipeline(this); }
    ~PipelineDouble() override { SetToolPathPipeline(previous_); }

    std::shared_ptr<Convert::ToolpathData> Calculate(IToolPathTask& task, StrategyContext& context) override;
    // Makes the machining's tool path one line stage a record, as the real
    // pipeline does, under the watch.
    void WriteToolPath(const Convert::ToolpathData& result, Machining& machining, ToolPath::EditWatch watch) override;

    // What Calculate answers; `cancelDuringCalculation` cancels the context first,
    // `duringCalculation` runs inside the calculation.
    std::shared_ptr<Convert::ToolpathData> result;
    bool cancelDuringCalculation = false;
    std::function<void(StrategyContext&)> duringCalculation;
    bool throwWhileWriting = false;

    std::vector<IToolPathTask*> calculatedTasks;
    int writes = 0;
    std::thread::id calculatedOn;
    std::thread::id writtenOn;

private:
    IToolPathPipeline* previous_;
};

// A computed path of `count` line records.
std::shared_ptr<Convert::ToolpathData> PathOf(int count);

// Non-null stand-ins for a document and a tool: the framework only tests them for null.
CKvw32Doc* SomeDocument();
Tool* SomeTool();

}  // namespace Kavri::Cam::MW::Testing
