// The worker's command line and exit codes, and its progress relay: six
// progress items per report, and the stop query once the engine has gone.
#include "../engine/task/ChannelTestSupport.h"
#include "engine/task/ipc/Connection.h"
#include "engine/task/ipc/Process.h"
#include "worker/ConnectionUpdateHandler.h"
#include "worker/Serve.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwMemoryIOStream.h"
#include "kavri/kernel/mwTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::Worker;
using namespace std::chrono_literals;

TEST(Serve, ExitCodesOfTheCommandLine) {
    std::ostringstream errors;
    EXPECT_EQ(Serve(ConnectionNameFromArguments(1, std::vector<const char*>{"KavriCAM.DIZeri"}.data()), errors), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(Serve(KavriTest::UniqueName("absent") + "_1_2", errors), 1);
    EXPECT_NE(errors.str().find("cannot open the calculation channel"), std::string::npos);
    const char* argv[] = {"KavriCAM.DIZeri", "a", "b"};
    EXPECT_EQ(ConnectionNameFromArguments(3, argv), "a b");
}

// Many short lines followed at depth: a calculation that reports progress often.
mwGeoLib ManyLines(int count) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(4);
    mp.GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().SetPattern(0);
    mp.SetFeedRate(1000);
    mwCurvArray curves;
    for (int i = 0; i < count; ++i)
        curves.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create({i * 3.0, 0, 0}, {i * 3.0, 1, 0})));
    geo.SetDriveCurves(curves);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new cadcam::mwEndMill(6, {}, 20, 60, {}, 1)));
    return geo;
}

// An engine that runs but sends no request, or does not read what the worker
// sends, does not hold the worker: a wait without progress ends it.
TEST(Serve, AnEngineThatNeitherSendsNorReadsLetsTheWorkerEnd) {
    misc::mwMemoryIOStream request;
    ManyLines(5000).Serialize(request, true, true);
    misc::mwDataIntegrityUtils::AddChecksum(request);
    for (bool sendRequest : {false, true}) {
        Ipc::Connection engine(KavriTest::UniqueName("stall"), 4096);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t worker = KavriTest::Fork([&] {
            std::ostringstream errors;
            const int code = Serve(engine.GetName(), errors, 200ms);
            const std::string text = errors.str();
            (void)!::write(fds[1], text.c_str(), text.size() + 1);
            return code;
        });
        if (sendRequest) {
            Ipc::CInterProcessDataContainer message;
            message.SetByteArray(L"InitialData", const_cast<std::uint8_t*>(request.GetBuffer()), request.GetDataLength(),
                                 true, true);
            // Asked without reaping the worker, whose exit code is looked at below.
            engine.SetKeepWaiting([&] { return Ipc::IsProcessRunning(static_cast<std::uint32_t>(worker)); });
            // On a loaded machine the worker may give up while the request is
            // still being written; that ends the send, and the worker's exit
            // below is what this test is about.
            try {
                engine.Send(message, true);
            } catch (const std::exception&) {
            }
        }
        const int code = KavriTest::WaitExit(worker, 10s);
        if (code == -1) KavriTest::KillAndReap(worker);
        EXPECT_EQ(code, 1) << "sent a request: " << sendRequest;
        char text[512] = {};
        EXPECT_GT(::read(fds[0], text, sizeof text - 1), 0);
        EXPECT_NE(std::string(text).find("no progress for 200 ms"), std::string::npos) << text;
        ::close(fds[0]);
        ::close(fds[1]);
    }
}

TEST(ConnectionUpdateHandler, EachReportIsOneMessageOfSixItems) {
    Ipc::Connection engine(KavriTest::UniqueName("relay"), 65536);
    Ipc::Connection worker(engine.GetName());
    ConnectionUpdateHandler handler(worker);
    mwProgressInfo info;
    info.operationId = 12;
    info.operationPercentage = 55;
    handler.ReportProgress(info, 37);
    Ipc::CInterProcessDataContainer message;
    ASSERT_TRUE(engine.Receive(message, false));
    EXPECT_EQ(message.GetCount(), 6u);
    std::int32_t percent = 0, object = -1, operation = 0, operationPercentage = 0;
    std::uint32_t total = 9, current = 9;
    EXPECT_TRUE(message.GetLong(L"ProgressPercent", percent));
    EXPECT_TRUE(message.GetInt(L"ProgressObjectId", object));
    EXPECT_TRUE(message.GetInt(L"ProgressOperationId", operation));
    EXPECT_TRUE(message.GetInt(L"ProgressOperationPercentage", operationPercentage));
    EXPECT_TRUE(message.GetUInt(L"ProgressTotalObjectCount", total));
    EXPECT_TRUE(message.GetUInt(L"ProgressCurrentObjectNumber", current));
    EXPECT_EQ(std::vector<long long>({percent, object, operation, operationPercentage, total, current}),
              std::vector<long long>({37, 0, 12, 55, 0, 0}));
    EXPECT_FALSE(handler.IsAborted());
}

TEST(ConnectionUpdateHandler, TheCalculationIsAskedToStopOnceTheEngineHasGone) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const std::string base = KavriTest::UniqueName("gone");
    const pid_t engine = KavriTest::Fork([&] {
        Ipc::Connection connection(base, 4096);
        const std::string name = connection.GetName();
        (void)!::write(pipeFds[1], name.c_str(), name.size() + 1);
        ::pause();
        return 0;
    });
    char name[256] = {};
    ASSERT_GT(::read(pipeFds[0], name, sizeof name - 1), 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    {
        Ipc::Connection worker(name);
        // A handler that has gone must not be called when the connection closes.
        std::make_unique<ConnectionUpdateHandler>(worker).reset();
        ConnectionUpdateHandler handler(worker);
        EXPECT_FALSE(handler.IsAborted());
        KavriTest::KillAndReap(engine);
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (!handler.IsAborted() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
        EXPECT_TRUE(handler.IsAborted());
        // A handler made after the close knows it at once.
        EXPECT_TRUE(ConnectionUpdateHandler(worker).IsAborted());
    }
    for (bool engineEnd : {true, false})
        Ipc::SharedMemoryQueue::Remove(Ipc::Connection::InboundQueueName(name, engineEnd));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
