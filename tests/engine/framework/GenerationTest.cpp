// The generation entry and the validation of a parameter set, driven step by
// step through a manual runner with a calculation pipeline double.

#include "ScriptedStrategy.h"

#include "engine/framework/ValidationComparisons.h"
#include "kavri/host/LogDiagnostics.h"

#include <gtest/gtest.h>

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
class Generation : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScript();
        machining.SetDocument(SomeDocument());
        machining.SetToolReference(std::make_unique<DirectToolReference>(SomeTool()));
        TypeMachining(machining);
        previousSink = Kavri::Diagnostics::SetSink(
            [this](int, std::wstring_view text) { diagnostics.push_back(std::wstring(text)); });
    }
    void TearDown() override { Kavri::Diagnostics::SetSink(previousSink); }

    std::shared_ptr<StrategyContext> NewContext(Machining* m) { return StrategyContext::Create(m, runner, log); }

    bool DiagnosticsMention(const std::wstring& text) const {
        for (const auto& entry : diagnostics)
            if (entry.find(text) != std::wstring::npos && entry.find(L"  at ") != std::wstring::npos) return true;
        return false;
    }

    std::vector<int> LogLevels() const {
        std::vector<int> levels;
        for (const auto& e : log->Entries()) levels.push_back(e.level);
        return levels;
    }

    Machining machining;
    ManualAsyncRunner runner;
    std::shared_ptr<MemoryLog> log = std::make_shared<MemoryLog>();
    PipelineDouble pipeline;
    ScriptedStrategy strategy;
    std::vector<std::wstring> diagnostics;
    Kavri::Diagnostics::Sink previousSink;
};

TEST_F(Generation, WithoutMachiningNothingIsAskedOrStarted) {
    auto context = NewContext(nullptr);
    EXPECT_FALSE(strategy.GenerateToolPath(*context));
    EXPECT_EQ(Script().validatorsCreated, 0);
    EXPECT_EQ(Script().tasksCreated, 0);
    EXPECT_EQ(runner.PendingBackground(), 0u);
}

TEST_F(Generation, ValidatorMessagesReachTheLogAtTheirLevelsAndRefuse) {
    Script().validate = [](Auxiliary::BaseValidityChecker& checker) {
        {
            auto info = checker.Info();
            checker.ExpectTrue(false, L"note");
        }
        {
            auto warning = checker.Warning();
            checker.ExpectTrue(false, L"careful");
        }
        checker.ExpectTrue(false, L"wrong");
        return checker.IsValid();
    };
    auto context = NewContext(&machining);
    EXPECT_FALSE(strategy.GenerateToolPath(*context));
    EXPECT_EQ(log->Entries(), (std::vector<MemoryLog::Entry>{{300, L"note"}, {400, L"careful"}, {500, L"wrong"}}));
    EXPECT_EQ(Script().tasksCreated, 0);
}

TEST_F(Generation, OwnChecksRunEvenWhenTheCommonChecksFail) {
    machining.SetToolReference(nullptr);
    Script().validate = [](Auxiliary::BaseValidityChecker& checker) {
        checker.ExpectTrue(false, L"own check");
        return false;
    };
    auto context = NewContext(&machining);
    EXPECT_FALSE(strategy.GenerateToolPath(*context));
    EXPECT_EQ(log->Entries(), (std::vector<MemoryLog::Entry>{{500, L"KavriCAM:MW.IValidator.Error.InstrumentNotSet"},
                                                            {500, L"own check"}}));
}

TEST_F(Generation, MissingValidatorOrUsageCheckerRefusesGenerationButPassesValidation) {
    for (bool missingValidator : {true, false}) {
        ResetScript();
        Script().hasValidator = !missingValidator;
        Script().hasUsageChecker = missingValidator;
        auto context = NewContext(&machining);
        EXPECT_FALSE(strategy.GenerateToolPath(*context)) << missingValidator;
        ParametersValidationContext validation(machining.GetParameters(), &machining);
        EXPECT_TRUE(strategy.ValidateParameters(validation)) << missingValidator;
        EXPECT_EQ(Script().tasksCreated, 0);
    }
}

TEST_F(Generation, CancelledBeforeTheHandOverCreatesNoTask) {
    auto context = NewContext(&machining);
    context->Cancel();
    EXPECT_FALSE(strategy.GenerateToolPath(*context));
    EXPECT_EQ(Script().validatorsCreated, 1);
    EXPECT_EQ(Script().tasksCreated, 0);
    EXPECT_EQ(runner.PendingBackground(), 0u);
}

TEST_F(Generation, FailedTaskCreationIsReportedAndRefused) {
    struct Row {
        TaskCreation creation;
        std::vector<int> logLevels;
        bool stackTrace;
    };
    for (const Row& row : {Row{TaskCreation::None, {}, false}, Row{TaskCreation::ThrowKernelError, {500}, false},
                           Row{TaskCreation::ThrowOther, {}, true}}) {
        Script().taskCreation = row.creation;
        log = std::make_shared<MemoryLog>();
        diagnostics.clear();
        auto context = NewContext(&machining);
        EXPECT_FALSE(strategy.GenerateToolPath(*context));
        EXPECT_EQ(LogLevels(), row.logLevels);
        EXPECT_EQ(DiagnosticsMention(L"BaseMwStrategy::createTask catch(...)"), row.stackTrace);
        EXPECT_EQ(runner.PendingBackground(), 0u);
    }
    Script().taskCreation = TaskCreation::ThrowKernelError;
    log = std::make_shared<MemoryLog>();
    auto context = NewContext(&machining);
    strategy.GenerateToolPath(*context);
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].text, CString(L"kernel refused the task"));
}

TEST_F(Generation, CalculationOutcomesDecideWhatIsReportedAndWritten) {
    struct Row {
        const char* name;
        std::shared_ptr<Convert::ToolpathData> result;
        bool cancelDuringCalculation;
        bool emptyToolPath;
        bool resultSet;
        int writes;
    };
    const Row rows[] = {
        {"no result", nullptr, false, false, false, 0},
        {"no record", PathOf(0), false, true, false, 0},
        {"cancelled after the calculation", PathOf(3), true, false, false, 0},
        {"records", PathOf(3), false, false, true, 1},
    };
    for (const Row& row : rows) {
        ResetScript();
        pipeline.result = row.result;
        pipeline.cancelDuringCalculation = row.cancelDuringCalculation;
        pipeline.writes = 0;
        pipeline.calculatedTasks.clear();
        auto context = NewContext(&machining);
        ASSERT_TRUE(strategy.GenerateToolPath(*context)) << row.name;
        ASSERT_EQ(runner.PendingBackground(), 1u) << row.name;
        EXPECT_EQ(pipeline.calculatedTasks.size(), 0u) << "nothing runs before the runner runs it";

        runner.RunNextBackground();
        ASSERT_EQ(pipeline.calculatedTasks.size(), 1u) << row.name;
        EXPECT_EQ(pipeline.calculatedTasks[0], Script().lastTask.get()) << row.name;
        EXPECT_EQ(context->GetEmptyToolPath(), std::optional<bool>(row.emptyToolPath)) << row.name;
        EXPECT_EQ(context->GetResult(), row.resultSet) << row.name;
        EXPECT_EQ(runner.PendingMain(), row.writes ? 1u : 0u) << row.name;

        std::weak_ptr<StrategyContext> alive = context;
        context.reset();  // the pending step keeps the context alive
        runner.RunAll();
        EXPECT_EQ(pipeline.writes, row.writes) << row.name;
        EXPECT_EQ(Script().taskCompletions, row.writes) << row.name;
        EXPECT_EQ(Script().strategyCompletions, row.writes) << row.name;
        EXPECT_TRUE(alive.expired()) << row.name;
    }
}

TEST_F(Generation, AFailureWhileWritingOrCompletingIsLoggedAndNothingIsUndone) {
    pipeline.result = PathOf(2);
    for (bool failInPipeline : {true, false}) {
        ResetScript();
        diagnostics.clear();
        pipeline.writes = 0;
        pipeline.throwWhileWriting = failInPipeline;
        if (!failInPipeline) Script().completeToolPath = [](StrategyContext&) { throw std::runtime_error("boom"); };
        auto context = NewContext(&machining);
        ASSERT_TRUE(strategy.GenerateToolPath(*context));
        runner.RunAll();
        EXPECT_TRUE(DiagnosticsMention(L"BaseMwStrategy::GenerateToolPath=>RunAsync=>RunAsyncInMainThread catch(...)"));
        EXPECT_TRUE(context->GetResult());
        EXPECT_EQ(pipeline.writes, failInPipeline ? 0 : 1);
        EXPECT_EQ(Script().taskCompletions, failInPipeline ? 0 : 1);
    }
}

TEST_F(Generation, WithoutCalculationPipelineTheRequestEndsWithAnError) {
    IToolPathPipeline* installed = SetToolPathPipeline(nullptr);
    auto context = NewContext(&machining);
    EXPECT_TRUE(strategy.GenerateToolPath(*context));
    runner.RunAll();
    SetToolPathPipeline(installed);
    EXPECT_EQ(LogLevels(), std::vector<int>{500});
    EXPECT_EQ(context->GetEmptyToolPath(), std::optional<bool>(false));
    EXPECT_FALSE(context->GetResult());
}

TEST_F(Generation, ParameterSetValidationTurnsErrorsIntoParameterErrors) {
    ParametersValidationContext noOwner(machining.GetParameters(), nullptr);
    EXPECT_FALSE(strategy.ValidateParameters(noOwner));
    EXPECT_EQ(Script().validatorsCreated, 0);

    Script().validate = [this](Auxiliary::BaseValidityChecker& checker) {
        MachiningAccessor parameters(&machining.GetParameters());
        {
            auto info = checker.Info();
            checker.ExpectTrue(false, L"note");
        }
        {
            auto warning = checker.Warning();
            checker.ExpectTrue(false, L"careful");
        }
        checker.ExpectTrue(false, L"no parameter");
        ExpectGreater(checker, parameters.Depth, DoubleValue(5.0, KVUnits::Millimeter), L"too shallow");
        return checker.IsValid();
    };
    ParametersValidationContext validation(machining.GetParameters(), &machining);
    EXPECT_FALSE(strategy.ValidateParameters(validation));
    const auto& errors = validation.GetErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Message, CString(L"no parameter"));
    EXPECT_EQ(errors[0].ParameterId, UniqueIdentifier::Null);
    EXPECT_EQ(errors[1].Message, CString(L"too shallow"));
    EXPECT_EQ(errors[1].ParameterId, MachiningAccessor(nullptr).Depth.GetParameterUID());
}

TEST_F(Generation, ChecksOfParametersNotInUseDoNotCount) {
    Script().validate = [this](Auxiliary::BaseValidityChecker& checker) {
        MachiningAccessor parameters(&machining.GetParameters());
        ExpectGreater(checker, parameters.Depth, DoubleValue(5.0, KVUnits::Millimeter), L"");
        return checker.IsValid();
    };
    Script().isUsed = [](const BaseParameterAccessor& p) {
        return p.GetParameterUID() != MachiningAccessor(nullptr).Depth.GetParameterUID();
    };
    ParametersValidationContext validation(machining.GetParameters(), &machining);
    EXPECT_TRUE(strategy.ValidateParameters(validation));
    auto context = NewContext(&machining);
    EXPECT_TRUE(strategy.GenerateToolPath(*context));
    EXPECT_TRUE(log->Entries().empty());
}
}  // namespace
