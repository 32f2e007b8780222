// The generation entry and the validation of a parameter set, driven step by
// step through a manual runner with a calculation pipeline double.

#include "ScriptedStrategy.h"

#include "engine/framework/ValidationComparisons.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/kernel/mwException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>

namespace KAVRI_UNIT_ID {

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

TEST_F(Generation, CancelledWhileTheTaskIsMadeStartsNoCalculation) {
    auto context = NewContext(&machining);
    Script().whileCreatingTask = [&] { context->Cancel(); };
    EXPECT_FALSE(strategy.GenerateToolPath(*context));
    EXPECT_EQ(Script().tasksCreated, 1);
    EXPECT_EQ(runner.PendingBackground(), 0u);
    runner.RunAll();
    EXPECT_TRUE(pipeline.calculatedTasks.empty());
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

// A long path's completion tells its progress, and a cancel stops it: the
// machining keeps the path it had, and the request has no result.
TEST_F(Generation, TheCompletionOfALongPathTellsItsProgressAndStopsOnCancel) {
    const int records = static_cast<int>(4 * ToolPath::kStagesPerLook);
    pipeline.result = PathOf(records);
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "completed");
        ResetScript();
        diagnostics.clear();
        machining.ResetToolPath()->GetStagesBuilder().AddStage<RapidStage>();
        // A completion of two passes through the stages; the user cancels
        // during the first.
        Script().completeToolPath = [cancel](StrategyContext& c) {
            StagesBuilder builder = c.GetMachining()->GetToolPath()->GetStagesBuilder();
            for (int pass = 0; pass < 2; ++pass)
                for (int i = 0; i < builder.GetCount(); ++i) {
                    if (cancel && pass == 0 && i == 100) c.Cancel();
                    builder.GetAt(i);
                }
        };
        auto context = NewContext(&machining);
        std::vector<int> percents;
        std::vector<CString> names;
        context->SetProgressListener([&](const auto& name, const auto&, auto fraction) {
            if (name) names.push_back(*name);
            if (fraction) percents.push_back(static_cast<int>(std::lround(*fraction * 100)));
        });
        ASSERT_TRUE(strategy.GenerateToolPath(*context));
        runner.RunAll();
        EXPECT_TRUE(diagnostics.empty());
        EXPECT_EQ(context->GetResult(), !cancel);
        ASSERT_NE(machining.GetToolPath(), nullptr);
        EXPECT_EQ(machining.GetToolPath()->GetStages().size(), cancel ? 1u : static_cast<size_t>(records));
        EXPECT_EQ(names, std::vector<CString>{TranslateKey(L"KavriCAM:Progress.Completion")});
        ASSERT_FALSE(percents.empty());
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        // Writing the records is the first half; the completion's passes go on from there.
        EXPECT_EQ(percents.back(), cancel ? 50 : 100);
        if (!cancel) {
            EXPECT_GT(percents.size(), 4u);
        }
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

// Computes every value from the document, as the strategies' getters do.
class DocumentGetter : public DefaultValueGetter {
public:
    using DefaultValueGetter::DefaultValueGetter;
    VariantValue GetDefaultValue(BaseParameterAccessor) override {
        GetDocument();
        return VariantValue(DoubleValue(1.0, KVUnits::Millimeter));
    }
};

// Whatever a check throws fails that check with a message at level 500; the
// exception never reaches the host.
TEST_F(Generation, ChecksThatThrowFailWithAMessage) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::wstring reason;  // part of the message
    };
    const Row rows[] = {
        {"usage checker without document",
         [this] {
             Script().isUsed = [this](const BaseParameterAccessor&) { return &DocumentOf(machining) != nullptr; };
             Script().validate = [this](Auxiliary::BaseValidityChecker& checker) {
                 ExpectGreater(checker, MachiningAccessor(&machining.GetParameters()).Depth,
                               DoubleValue(5.0, KVUnits::Millimeter), L"too shallow");
                 return checker.IsValid();
             };
         },
         L"belongs to no document"},
        {"default getter without document",
         [this] {
             DoubleValue fromSource(3.0, KVUnits::Millimeter);
             fromSource.SetFromSource(true);
             MachiningAccessor(&machining.GetParameters()).Depth.SetValue(fromSource);
             Script().validate = [this](Auxiliary::BaseValidityChecker&) {
                 DocumentGetter getter(machining);
                 return getter.GetValue(MachiningAccessor(&machining.GetParameters()).Depth).GetValue() > 0.0;
             };
         },
         L"belongs to no document"},
        {"validator, kernel error",
         [] { Script().validate = [](Auxiliary::BaseValidityChecker&) -> bool { ThrowTestKernelError(); }; },
         L"kernel refused the task"},
        {"validator, no exception class",
         [] { Script().validate = [](Auxiliary::BaseValidityChecker&) -> bool { throw 7; }; },
         Kavri::I18n::Translate(L"KavriCAM:MW.BaseMwStrategy.Error.UnknownFailure").str()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetScript();
        machining.SetDocument(nullptr);
        row.arrange();
        log = std::make_shared<MemoryLog>();
        diagnostics.clear();

        auto context = NewContext(&machining);
        bool generated = true;
        EXPECT_NO_THROW(generated = strategy.GenerateToolPath(*context));
        EXPECT_FALSE(generated);
        ASSERT_FALSE(log->Entries().empty());
        const MemoryLog::Entry last = log->Entries().back();
        EXPECT_EQ(last.level, 500);
        EXPECT_EQ(last.text.str().find(Kavri::I18n::Translate(L"KavriCAM:MW.BaseMwStrategy.Error.CheckFailed").str()), 0u);
        EXPECT_NE(last.text.str().find(row.reason), std::wstring::npos) << last.text.ToUtf8();
        EXPECT_EQ(Script().tasksCreated, 0);
        EXPECT_EQ(runner.PendingBackground(), 0u);

        ParametersValidationContext validation(machining.GetParameters(), &machining);
        bool valid = true;
        EXPECT_NO_THROW(valid = strategy.ValidateParameters(validation));
        EXPECT_FALSE(valid);
        ASSERT_FALSE(validation.GetErrors().empty());
        EXPECT_NE(validation.GetErrors().back().Message.str().find(row.reason), std::wstring::npos);
        EXPECT_TRUE(DiagnosticsMention(L"BaseMwStrategy::ValidateParameters failed"));
        EXPECT_TRUE(DiagnosticsMention(L"BaseMwStrategy::CheckGenerationValidity failed"));
    }
}

// The whole request on the host's real threads: the calculation on a pool
// thread reports progress, the user cancels from the main thread while it
// runs, or lets it finish and the path is written on the main thread.
TEST_F(Generation, RunsOnThePoolAndWritesOnTheMainThread) {
    constexpr auto kLimit = std::chrono::seconds(5);
    const std::thread::id mainThread = std::this_thread::get_id();
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled while calculating" : "calculated");
        ResetScript();
        pipeline.result = PathOf(3);
        pipeline.writes = 0;
        MainThreadQueue mainQueue;
        ThreadPoolRunner pool(mainQueue, 2);
        auto context = StrategyContext::Create(&machining, pool, log);

        // The listener hands each report to the main thread and waits until
        // the main thread has taken it; there the user may cancel, and the
        // listener is replaced.
        std::atomic<int> reports{0};
        std::atomic<bool> acknowledged{false};
        std::atomic<bool> listenerGaveUp{false};
        std::weak_ptr<StrategyContext> weak = context;
        context->SetProgressListener([&, weak](const auto&, const auto&, std::optional<double>) {
            ++reports;
            EXPECT_NE(std::this_thread::get_id(), mainThread);
            auto taken = std::make_shared<std::promise<void>>();
            mainQueue.Post([&, weak, taken] {
                if (auto c = weak.lock()) {
                    if (cancel) c->Cancel();
                    c->SetProgressListener(nullptr);
                }
                acknowledged = true;
                taken->set_value();
            });
            if (taken->get_future().wait_for(kLimit) != std::future_status::ready) listenerGaveUp = true;
        });
        std::atomic<bool> sawCancel{false};
        pipeline.duringCalculation = [&](StrategyContext& c) {
            c.GetProgress().Update(CString(L"calculating"), std::nullopt, 0.5);
            c.GetProgress().Update(CString(L"calculating"), std::nullopt, 0.9);  // nobody listens any more
            sawCancel = c.IsCanceled();
        };

        ASSERT_TRUE(strategy.GenerateToolPath(*context));
        const auto deadline = std::chrono::steady_clock::now() + 2 * kLimit;
        while (!acknowledged && std::chrono::steady_clock::now() < deadline)
            mainQueue.WaitAndRunOne(std::chrono::milliseconds(50));
        ASSERT_TRUE(acknowledged);
        pool.WaitIdle();
        mainQueue.RunPending();

        EXPECT_FALSE(listenerGaveUp) << "the main thread could not take the progress report in time";
        EXPECT_EQ(reports.load(), 1);
        EXPECT_EQ(sawCancel.load(), cancel);
        EXPECT_NE(pipeline.calculatedOn, mainThread);
        EXPECT_EQ(context->GetResult(), !cancel);
        EXPECT_EQ(pipeline.writes, cancel ? 0 : 1);
        EXPECT_EQ(Script().taskCompletions, cancel ? 0 : 1);
        if (!cancel) {
            EXPECT_EQ(pipeline.writtenOn, mainThread);
        }
    }
}
}  // namespace

}  // namespace KAVRI_UNIT_ID
