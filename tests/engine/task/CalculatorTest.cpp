// The calculation client with the real worker program: records come back as
// the kernel computes them and become stages; kernel errors, a missing or
// dying worker and cancellation end the calculation promptly and are logged.
#include "../../platform/kernel/NestedContours.h"
#include "ChannelTestSupport.h"
#include "TaskTestSupport.h"
#include "engine/task/ConvertToStages.h"
#include "engine/task/ToolPathCalculator.h"
#include "engine/task/WorkerProcess.h"
#include "engine/task/ipc/Connection.h"
#include "engine/task/ipc/MemoryStream.h"
#include "engine/task/ipc/Process.h"
#include "engine/task/ipc/SharedMemoryQueue.h"
#include "kavri/host/Stages.h"
#include "worker/ToolPathRecords.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <thread>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::vector<std::uint8_t> Bytes(const Convert::StageDataList& records) {
    kvio::MemoryStream stream;
    Convert::WriteToolpathData(records, stream);
    return {stream.GetBuffer(), stream.GetBuffer() + stream.GetSize()};
}

// The records the kernel's path gives when computed here, in this process.
std::vector<std::uint8_t> ExpectedRecords(const mwGeoLib& geo) {
    mwGeoLib copy(geo);
    mwGeoLib::mwCollisionsReport report(0);
    return Bytes(Convert::BuildRecords(copy.CalcToolPath(report, false)));
}

// Waits up to the time for the process to end.
bool Ends(pid_t pid, std::chrono::milliseconds within) {
    const auto end = Clock::now() + within;
    while (Ipc::IsProcessRunning(static_cast<std::uint32_t>(pid)))
        if (Clock::now() > end) return false;
        else std::this_thread::sleep_for(2ms);
    return true;
}

TEST(Calculator, TheWorkerAnswersWithTheKernelsRecordsAndProgress) {
    KavriTest::ContextFixture f;
    auto progress = std::make_shared<KavriTest::RecordingProgress>();
    const mwGeoLib geo = KavriTest::LineAndCircle();
    ToolPathCalculator calculator;
    calculator.SetProgress(progress);
    ASSERT_GT(calculator.GetWorkerProcessId(), 0);
    EXPECT_EQ(calculator.GetConnectionName().rfind("calcPathProcess_" + std::to_string(::getpid()) + "_", 0), 0u);
    const auto result = calculator.Calculate(*f.context, geo);
    ASSERT_TRUE(result) << (f.log->Entries().empty() ? "" : f.log->Entries().back().text.ToUtf8());
    EXPECT_EQ(Bytes(result->Records), ExpectedRecords(geo));
    const auto updates = progress->Updates();
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().fraction, std::optional<double>(1.0));
}

TEST(Calculator, RecordsFromTheWorkerBecomeTheStagesOfTheMachining) {
    KavriTest::ContextFixture f;
    const auto result = ToolPathCalculator().Calculate(*f.context, KavriTest::LineAndCircle());
    ASSERT_TRUE(result);
    ToolPath path;
    StagesBuilder builder = path.GetStagesBuilder();
    Convert::ConvertToStages(*result, builder, KVM::SSE::Matrix4d::IDENTITY);

    std::vector<const Arc3DStage*> arcs;
    std::vector<StageSectionType> sections;
    for (const auto& stage : path.GetStages()) {
        if (auto* arc = dynamic_cast<const Arc3DStage*>(stage.get())) arcs.push_back(arc);
        if (auto* section = dynamic_cast<const SectionBeginStage*>(stage.get()))
            sections.push_back(section->GetSectionType());
    }
    EXPECT_EQ(path.GetStages()[0]->GetStageType(), StageType::ToolAxis);
    EXPECT_EQ(path.GetStages()[1]->GetStageType(), StageType::MoveFrom3D);
    // The circle about (20, 0) at depth 2, from (10, 0): to the far side, then back.
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_TRUE(arcs[0]->GetEndAs(KVUnits::Meter).IsEqual({0.03, 0, -0.002}, 1e-9));
    EXPECT_TRUE(arcs[1]->GetEndAs(KVUnits::Meter).IsEqual({0.01, 0, -0.002}, 1e-9));
    for (const auto* arc : arcs) {
        EXPECT_TRUE(arc->GetCenterAs(KVUnits::Meter).IsEqual({0.02, 0, -0.002}, 1e-9));
        EXPECT_NEAR(arc->GetRadiusAs(KVUnits::Millimeter), 10, 1e-9);
    }
    // Approach, working, retract.
    EXPECT_EQ(sections, (std::vector<StageSectionType>{1, 4, 6}));
}

TEST(Calculator, KernelErrorsReachTheStrategyLog) {
    KavriTest::ContextFixture f;
    KavriTest::CapturedDiagnostics diagnostics;
    mwGeoLib geo = KavriTest::LineAndCircle();
    geo.GetMachParam().GetTpCalcMethodsParams().SetMethod(99);
    EXPECT_EQ(ToolPathCalculator().Calculate(*f.context, geo), nullptr);
    EXPECT_TRUE(f.LogMentions(500, L"99"));
    EXPECT_TRUE(diagnostics.Mention(L"Type=MW"));
}

TEST(Calculator, AWorkerThatCannotStartOrEndsAtOnceIsLoggedWithoutResult) {
    struct Case {
        const char* program;
        const wchar_t* logged;
    } cases[] = {{"/nonexistent/KavriCAM.DIZeri", L"could not be started"},
                 {"relative/KavriCAM.DIZeri", L"could not be started"},
                 {"/bin/true", L"ended without a result"}};
    for (const auto& c : cases) {
        KavriTest::ContextFixture f;
        const auto start = Clock::now();
        EXPECT_EQ(ToolPathCalculator(c.program).Calculate(*f.context, KavriTest::LineAndCircle()), nullptr);
        EXPECT_LT(Clock::now() - start, 1s) << c.program;
        EXPECT_TRUE(f.LogMentions(500, c.logged)) << c.program;
    }
}

TEST(Calculator, KillingTheWorkerMidCalculationEndsTheWaitWithinASecond) {
    KavriTest::ContextFixture f;
    auto progress = std::make_shared<KavriTest::RecordingProgress>();
    ToolPathCalculator calculator;
    calculator.SetProgress(progress);
    const pid_t worker = calculator.GetWorkerProcessId();
    std::atomic<bool> killed{false};
    Clock::time_point killedAt;
    progress->onUpdate = [&] {
        if (killed.exchange(true)) return;
        killedAt = Clock::now();
        ::kill(worker, SIGKILL);
    };
    const auto result = calculator.Calculate(*f.context, KavriTest::ManyCurves(20000));
    ASSERT_TRUE(killed.load());
    EXPECT_LT(Clock::now() - killedAt, 1s);
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(f.LogMentions(500, L"ended without a result"));
}

TEST(Calculator, AWorkerHeldStoppedHasStoppedAnsweringWithinASecond) {
    KavriTest::ContextFixture f;
    auto progress = std::make_shared<KavriTest::RecordingProgress>();
    pid_t worker = -1;
    {
        ToolPathCalculator calculator;
        calculator.SetProgress(progress);
        worker = calculator.GetWorkerProcessId();
        std::atomic<bool> stopped{false};
        Clock::time_point stoppedAt;
        progress->onUpdate = [&] {
            if (stopped.exchange(true)) return;
            stoppedAt = Clock::now();
            ::kill(worker, SIGSTOP);
        };
        const auto result = calculator.Calculate(*f.context, KavriTest::ManyCurves(20000));
        ASSERT_TRUE(stopped.load());
        EXPECT_LT(Clock::now() - stoppedAt, 1s);
        EXPECT_EQ(result, nullptr);
        EXPECT_TRUE(f.LogMentions(500, L"stopped answering"));
    }
    EXPECT_TRUE(Ends(worker, 0ms));
}

// A worker whose main thread has ended shows as a zombie before the system can
// reap it: it has ended, not stopped answering.
TEST(Calculator, AWorkerSeenEndingHasEndedAndNotStoppedAnswering) {
    KavriTest::ContextFixture f;
    ToolPathCalculator calculator(KAVRI_TEST_MAIN_THREAD_ENDS_WORKER);
    ASSERT_GT(calculator.GetWorkerProcessId(), 0);
    EXPECT_EQ(calculator.Calculate(*f.context, KavriTest::LineAndCircle()), nullptr);
    EXPECT_TRUE(f.LogMentions(500, L"ended without a result")) << f.log->Entries().back().text.ToUtf8();
    EXPECT_TRUE(f.LogMentions(500, L"exit code 3"));
    EXPECT_FALSE(f.LogMentions(500, L"stopped answering"));
}

TEST(Calculator, CancellationEndsTheWaitAndTheWorker) {
    KavriTest::ContextFixture f;
    auto progress = std::make_shared<KavriTest::RecordingProgress>();
    pid_t worker = -1;
    Clock::time_point canceledAt;
    {
        ToolPathCalculator calculator;
        calculator.SetProgress(progress);
        worker = calculator.GetWorkerProcessId();
        progress->onUpdate = [&] {
            if (progress->canceled.exchange(true)) return;
            canceledAt = Clock::now();
        };
        const auto result = calculator.Calculate(*f.context, KavriTest::ManyCurves(20000));
        EXPECT_LT(Clock::now() - canceledAt, 1s);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->Records.empty());
    }
    EXPECT_TRUE(Ends(worker, 0ms));
    EXPECT_TRUE(f.log->Entries().empty() || f.log->Entries().back().level != 500);
}

TEST(Calculator, TwoCalculationsAtOnceUseTheirOwnChannels) {
    const mwGeoLib first = KavriTest::LineAndCircle();
    const mwGeoLib second = KavriTest::ManyCurves(50);
    std::string names[2];
    std::shared_ptr<Convert::ToolpathData> results[2];
    auto run = [&](int i, const mwGeoLib& geo) {
        KavriTest::ContextFixture f;
        ToolPathCalculator calculator;
        names[i] = calculator.GetConnectionName();
        results[i] = calculator.Calculate(*f.context, geo);
    };
    std::thread a(run, 0, std::cref(first));
    std::thread b(run, 1, std::cref(second));
    a.join();
    b.join();
    EXPECT_NE(names[0], names[1]);
    ASSERT_TRUE(results[0] && results[1]);
    EXPECT_EQ(Bytes(results[0]->Records), ExpectedRecords(first));
    EXPECT_EQ(Bytes(results[1]->Records), ExpectedRecords(second));
}

TEST(Calculator, TheWorkerEndsWhenTheEngineProcessHasGone) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t engine = KavriTest::Fork([&] {
        ToolPathCalculator* calculator = new ToolPathCalculator();  // left behind on purpose
        const pid_t worker = calculator->GetWorkerProcessId();
        const std::string name = calculator->GetConnectionName();
        (void)!::write(pipeFds[1], &worker, sizeof worker);
        (void)!::write(pipeFds[1], name.c_str(), name.size() + 1);
        return 0;
    });
    pid_t worker = -1;
    ASSERT_EQ(::read(pipeFds[0], &worker, sizeof worker), static_cast<ssize_t>(sizeof worker));
    char name[256] = {};
    ASSERT_GT(::read(pipeFds[0], name, sizeof name - 1), 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_EQ(KavriTest::WaitExit(engine), 0);
    EXPECT_TRUE(Ends(worker, 2000ms));
    for (bool engineEnd : {true, false}) Ipc::SharedMemoryQueue::Remove(Ipc::Connection::InboundQueueName(name, engineEnd));
}

TEST(WorkerProcess, TerminationEndsTheWorkerWithExitCodeOne) {
    Ipc::Connection engine(KavriTest::UniqueName("term"), 4096);
    WorkerProcess worker(ToolPathCalculator::GetDefaultWorkerProgram(), engine.GetName());
    ASSERT_TRUE(worker.WasStarted()) << worker.GetStartError();
    engine.SetKeepWaiting([&] { return worker.IsRunning(); });
    ASSERT_TRUE(engine.GetOutbound().WaitForPeer(5000ms));
    worker.Terminate();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.DescribeEnd(), "exit code 1");
}

// One request to a worker, answered (the reply, or an empty message when the
// worker left).
std::unique_ptr<Ipc::CInterProcessDataContainer> Ask(Ipc::Connection& engine, const std::vector<std::uint8_t>& bytes) {
    auto message = std::make_unique<Ipc::CInterProcessDataContainer>();
    message->SetByteArray(L"InitialData", const_cast<std::uint8_t*>(bytes.data()), bytes.size(), true, true);
    EXPECT_TRUE(engine.Send(*message, true));
    for (;;) {
        if (!engine.Receive(*message, true)) return message;
        bool error = false;
        if (message->GetBool(L"Error", error) && (error || message->FindData(L"Result"))) return message;
    }
}

TEST(Worker, BadRequestsGetErrorRepliesAndTheWorkerServesOn) {
    Ipc::Connection engine(KavriTest::UniqueName("flip"), Ipc::Connection::kDefaultCapacity);
    WorkerProcess worker(ToolPathCalculator::GetDefaultWorkerProgram(), engine.GetName());
    ASSERT_TRUE(worker.WasStarted()) << worker.GetStartError();
    engine.SetKeepWaiting([&] { return worker.IsRunning(); });

    const mwGeoLib geo = KavriTest::LineAndCircle();
    misc::mwMemoryIOStream stream;
    geo.Serialize(stream, true, true);
    misc::mwDataIntegrityUtils::AddChecksum(stream);
    std::vector<std::uint8_t> bytes = stream.GetBytes();
    bytes[bytes.size() / 2] ^= 0x01;

    // A flipped byte, and contours nested far deeper than any kernel object.
    const struct {
        std::vector<std::uint8_t> request;
        int code;
    } kernelRefusals[] = {{bytes, misc::mwErrorCodes::Checksum},
                          {KavriTest::NestedContoursRequest(50000), misc::mwErrorCodes::BadData}};
    CString type;
    for (const auto& c : kernelRefusals) {
        const auto refused = Ask(engine, c.request);
        ASSERT_TRUE(refused->GetString(L"ErrorType", type));
        EXPECT_EQ(type, L"MW");
        const std::uint8_t* stack = nullptr;
        std::uint64_t size = 0;
        ASSERT_TRUE(refused->GetByteArray(L"ErrorStack", stack, size));
        EXPECT_EQ(misc::DecodeExceptionStack(stack, size).front().code, c.code);
    }

    // A message whose content cannot be read at all.
    const std::uint8_t garbage[] = {0xff, 0xff, 0xff, 0xff, 0x7f};
    ASSERT_TRUE(engine.GetOutbound().WriteMessage(garbage, sizeof garbage));
    Ipc::CInterProcessDataContainer unreadable;
    ASSERT_TRUE(engine.Receive(unreadable, true));
    ASSERT_TRUE(unreadable.GetString(L"ErrorType", type));
    EXPECT_EQ(type, L"System");

    const auto answered = Ask(engine, stream.GetBytes());
    bool error = true;
    EXPECT_TRUE(answered->GetBool(L"Error", error));
    EXPECT_FALSE(error);
    auto result = std::make_shared<Convert::ToolpathData>();
    ASSERT_TRUE(Convert::ReadToolpathData(*answered, L"Result", result));
    EXPECT_EQ(Bytes(result->Records), ExpectedRecords(geo));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
