#include "engine/task/ipc/Connection.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <boost/interprocess/sync/named_mutex.hpp>

#include <cstring>
#include <filesystem>
#include <thread>

#include "ChannelTestSupport.h"
#include "kavri/win/MfcExceptions.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::Ipc;
namespace bip = boost::interprocess;
using namespace std::chrono_literals;

namespace {

constexpr std::uint64_t kMiB = 1048576;

bool SegmentExists(const std::string& queue) {
    try {
        bip::shared_memory_object s(bip::open_only, (queue + "_sm").c_str(), bip::read_only);
        return true;
    } catch (const bip::interprocess_exception&) {
        return false;
    }
}

std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t x = seed;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

std::uint64_t CounterOf(const std::string& name) { return std::stoull(name.substr(name.rfind('_') + 1)); }

}  // namespace

TEST(Connection, NamesCarryTheProcessIdAndACounter) {
    const std::string first = Connection::MakeName("calcPathProcess");
    const std::string second = Connection::MakeName("calcPathProcess");
    const std::string prefix = "calcPathProcess_" + std::to_string(::getpid()) + "_";
    ASSERT_EQ(first.rfind(prefix, 0), 0u);
    EXPECT_EQ(CounterOf(second), CounterOf(first) + 1);
    EXPECT_EQ(Connection::GetHostProcessId(first), static_cast<std::uint32_t>(::getpid()));
}

TEST(Connection, HostProcessIdFromTheName) {
    EXPECT_EQ(Connection::GetHostProcessId("calcPathProcess_4242_0"), 4242u);
    EXPECT_EQ(Connection::GetHostProcessId("x_12ab_3"), 12u);
    EXPECT_EQ(Connection::GetHostProcessId("x_4294967295_3"), 4294967295u);
    for (const char* name : {"abc", "a_b", "x__7", "x_99999999999_0", "x_4294967296_0", "_1", "x_a1_2", ""})
        EXPECT_EQ(Connection::GetHostProcessId(name), 0u) << name;
}

TEST(Connection, EngineEndCreatesBothQueuesAndRemovesThem) {
    std::string name;
    {
        Connection engine("kvtestConn", kMiB);
        name = engine.GetName();
        EXPECT_EQ(Connection::GetHostProcessId(name), static_cast<std::uint32_t>(::getpid()));
        EXPECT_TRUE(SegmentExists(name + "_incomming"));
        EXPECT_TRUE(SegmentExists(name + "_outgoing"));
        EXPECT_TRUE(std::filesystem::exists("/dev/shm/sem." + name + "_incomming_m"));
        EXPECT_EQ(engine.GetInbound().GetCapacity(), kMiB);
        Connection second("kvtestConn", kMiB);  // two calculations at once
        EXPECT_NE(second.GetName(), name);
    }
    EXPECT_FALSE(SegmentExists(name + "_incomming"));
    EXPECT_FALSE(SegmentExists(name + "_outgoing"));
    EXPECT_FALSE(std::filesystem::exists("/dev/shm/sem." + name + "_incomming_m"));
    EXPECT_THROW(Connection{name}, bip::interprocess_exception);  // nothing left to open
}

TEST(Connection, NamesInUseAreSkippedAndLeftoversOfEndedProcessesReused) {
    const std::string base = "kvtestStale";
    // The next name is held by a live queue (as a second copy of the library would hold it).
    const std::uint64_t n = CounterOf(Connection::MakeName(base));
    const std::string held = base + "_" + std::to_string(::getpid()) + "_" + std::to_string(n + 1);
    auto holder = SharedMemoryQueue::Create(held + "_incomming", 1024);
    {
        Connection engine(base, 4096);
        EXPECT_EQ(CounterOf(engine.GetName()), n + 2);
    }
    holder.reset();
    // Leftovers of an ended process under the next name: cleaned and reused.
    const std::uint64_t m = CounterOf(Connection::MakeName(base));
    const std::string left = base + "_" + std::to_string(::getpid()) + "_" + std::to_string(m + 1);
    const pid_t dead = KavriTest::Fork([&] {
        auto q = SharedMemoryQueue::Create(left + "_outgoing", 1024);
        ::_exit(0);  // ends without closing: the names stay behind
        return 0;
    });
    ASSERT_EQ(KavriTest::WaitExit(dead), 0);
    ASSERT_TRUE(SegmentExists(left + "_outgoing"));
    Connection engine(base, 4096);
    EXPECT_EQ(engine.GetName(), left);
}

// What engines left in the system's shared memory when they ended without
// closing their channels goes at start; live channels stay.
TEST(Connection, LeftoversOfEndedEnginesAreRemoved) {
    const std::string base = KavriTest::UniqueName("left");
    const std::string otherBase = KavriTest::UniqueName("other");
    const auto files = [](const std::string& name) {
        std::vector<std::string> found;
        for (bool engineEnd : {true, false}) {
            const std::string queue = Connection::InboundQueueName(name, engineEnd);
            for (const std::string& file : {queue + "_sm", "sem." + queue + "_m"})
                if (std::filesystem::exists("/dev/shm/" + file)) found.push_back(file);
        }
        return found;
    };
    // Engines that ended with their channels open.
    const auto leftBehind = [](const std::string& b) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t engine = KavriTest::Fork([&] {
            Connection connection(b, 4096);
            const std::string name = connection.GetName();
            (void)!::write(fds[1], name.c_str(), name.size() + 1);
            ::_exit(0);  // no destructors: the names stay behind
            return 0;
        });
        char name[256] = {};
        EXPECT_GT(::read(fds[0], name, sizeof name - 1), 0);
        ::close(fds[0]);
        ::close(fds[1]);
        EXPECT_EQ(KavriTest::WaitExit(engine), 0);
        return std::string(name);
    };
    const std::string ended = leftBehind(base);
    const std::string ofAnotherBase = leftBehind(otherBase);
    // A channel whose process id now belongs to a process started after it was made.
    const pid_t later = KavriTest::Fork([] {
        ::pause();
        return 0;
    });
    const std::string reused = base + "_" + std::to_string(later) + "_0";
    for (bool engineEnd : {true, false}) {
        const std::string queue = Connection::InboundQueueName(reused, engineEnd);
        {
            bip::shared_memory_object segment(bip::create_only, (queue + "_sm").c_str(), bip::read_write);
            segment.truncate(1024 + 40);
            bip::mapped_region region(segment, bip::read_write);
            const std::uint32_t creator = static_cast<std::uint32_t>(later);
            std::memcpy(static_cast<std::uint8_t*>(region.get_address()) + 32 + 1024, &creator, 4);
        }
        bip::named_mutex(bip::open_or_create, (queue + "_m").c_str());
    }
    for (const std::string& file : files(reused))
        std::filesystem::last_write_time("/dev/shm/" + file, std::filesystem::file_time_type::clock::now() - 1h);
    Connection live(base, 4096);

    ASSERT_EQ(files(ended).size(), 4u);
    ASSERT_EQ(files(reused).size(), 4u);
    EXPECT_EQ(Connection::RemoveLeftovers(base), 4u);
    EXPECT_EQ(files(ended), std::vector<std::string>());
    EXPECT_EQ(files(reused), std::vector<std::string>());
    EXPECT_EQ(files(live.GetName()).size(), 4u);
    EXPECT_EQ(files(ofAnotherBase).size(), 4u);
    Connection worker(live.GetName());
    EXPECT_TRUE(live.GetOutbound().IsPeerConnected());
    EXPECT_EQ(Connection::RemoveLeftovers(base), 0u);

    KavriTest::KillAndReap(later);
    for (bool engineEnd : {true, false}) SharedMemoryQueue::Remove(Connection::InboundQueueName(ofAnotherBase, engineEnd));
}

TEST(Connection, ClosedConnectionSendsAndReceivesNothing) {
    Connection engine("kvtestClosed", 4096);
    Connection worker(engine.GetName());
    CInterProcessDataContainer message;
    message.SetInt(L"x", 1, true);
    ASSERT_TRUE(engine.Send(message, true));
    worker.Close();
    EXPECT_FALSE(worker.HasData());
    CInterProcessDataContainer kept;
    kept.SetBool(L"kept", true, true);
    EXPECT_FALSE(worker.Receive(kept, true));
    EXPECT_EQ(kept.GetCount(), 1u);
    EXPECT_FALSE(worker.Send(message, false));
    EXPECT_FALSE(engine.HasData());
}

TEST(Connection, HasDataAsSoonAsTheFirstByteArrives) {
    Connection engine("kvtestHasData", 4096);
    Connection worker(engine.GetName());
    EXPECT_FALSE(engine.HasData());
    const std::uint8_t one = 1;
    ASSERT_EQ(worker.GetOutbound().WriteBytes(&one, 1), 1u);
    EXPECT_TRUE(engine.HasData());
}

TEST(Connection, MalformedMessageIsRefusedWithTheChannelName) {
    Connection engine("kvtestBad", 4096);
    Connection worker(engine.GetName());
    const std::uint8_t bad[] = {1, 0, 0, 0, 99, 0, 0, 0, 0};
    ASSERT_TRUE(worker.GetOutbound().WriteMessage(bad, sizeof bad));
    CInterProcessDataContainer message;
    try {
        engine.Receive(message, false);
        ADD_FAILURE() << "accepted";
    } catch (const CArchiveException& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(engine.GetName()), std::string::npos) << text;
        EXPECT_NE(text.find("unknown item type id 99"), std::string::npos) << text;
    }
    // Bytes after a complete container are refused as well.
    const std::uint8_t trailing[] = {0, 0, 0, 0, 7};
    ASSERT_TRUE(worker.GetOutbound().WriteMessage(trailing, sizeof trailing));
    EXPECT_THROW(engine.Receive(message, false), CArchiveException);
}

// The calculation dialogue between two processes, with 3 MiB each way
// through queues of 1 MiB.
TEST(Connection, ThreeMiBEachWayBetweenTwoProcesses) {
    Connection engine("kvtestBig", kMiB);
    const std::string name = engine.GetName();
    const pid_t worker = KavriTest::Fork([name] {
        Connection connection(name);
        CInterProcessDataContainer request;
        if (!connection.Receive(request, true)) return 2;
        const std::uint8_t* data = nullptr;
        std::uint64_t size = 0;
        if (!request.GetByteArray(L"InitialData", data, size)) return 3;
        if (size != 3 * kMiB) return 4;
        if (std::vector<std::uint8_t>(data, data + size) != Pattern(3 * kMiB, 1)) return 5;
        CInterProcessDataContainer reply;
        reply.SetBool(L"Error", false, true);
        auto result = Pattern(3 * kMiB, 2);
        reply.SetByteArray(L"Result", result.data(), result.size(), true, true);
        if (!connection.Send(reply, false)) return 6;
        // Then waits for a further request, as the worker does, until it is ended.
        CInterProcessDataContainer next;
        connection.Receive(next, true);
        return 7;
    });
    ASSERT_GT(worker, 0);
    engine.SetKeepWaiting([worker] { return KavriTest::ChildRunning(worker); });

    CInterProcessDataContainer request;
    auto initial = Pattern(3 * kMiB, 1);
    ASSERT_TRUE(request.SetByteArray(L"InitialData", initial.data(), initial.size(), true, true));
    ASSERT_TRUE(engine.Send(request, true));

    const auto start = std::chrono::steady_clock::now();
    CInterProcessDataContainer reply;
    while (!engine.HasData()) {
        ASSERT_LT(KavriTest::MillisecondsSince(start), 10000) << "no reply";
        std::this_thread::yield();
    }
    ASSERT_TRUE(engine.Receive(reply, false));
    bool error = true;
    EXPECT_TRUE(reply.GetBool(L"Error", error));
    EXPECT_FALSE(error);
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    ASSERT_TRUE(reply.GetByteArray(L"Result", data, size));
    ASSERT_EQ(size, 3 * kMiB);
    EXPECT_TRUE(std::vector<std::uint8_t>(data, data + size) == Pattern(3 * kMiB, 2));
    int code = 0;
    EXPECT_TRUE(KavriTest::ChildRunning(worker, &code)) << "worker ended early with " << code;
    KavriTest::KillAndReap(worker);  // the engine terminates the worker
}

TEST(Connection, WorkerThatNeverOpensEndsTheSendWait) {
    Connection engine("kvtestNoOpen", kMiB);
    const pid_t worker = KavriTest::Fork([] { return 1; });
    engine.SetKeepWaiting([worker] { return KavriTest::ChildRunning(worker); });
    CInterProcessDataContainer request;
    request.SetInt(L"x", 1, true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(engine.Send(request, true), PeerLostError);
    EXPECT_LT(KavriTest::MillisecondsSince(start), 1000);
    KavriTest::WaitExit(worker);
}

TEST(Connection, PeerOpenTimeoutWithoutACallback) {
    Connection engine("kvtestOpenTimeout", 4096);
    engine.SetPeerOpenTimeout(200ms);
    CInterProcessDataContainer request;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(engine.Send(request, true), WaitTimeoutError);
    EXPECT_LT(KavriTest::MillisecondsSince(start), 1000);
}

// No keep-waiting callback: the engine end notices by itself that the process
// that opened its queues has died.
TEST(Connection, WorkerDyingMidMessageEndsTheReceiveWithAnError) {
    Connection engine("kvtestCut", kMiB);
    const std::string name = engine.GetName();
    const pid_t worker = KavriTest::Fork([name] {
        Connection connection(name);
        const std::uint64_t length = 3 * kMiB;
        connection.GetOutbound().WriteBytes(&length, 8);
        const auto part = Pattern(100000, 3);
        connection.GetOutbound().WriteBytes(part.data(), part.size());
        std::this_thread::sleep_for(100ms);
        ::kill(::getpid(), SIGKILL);
        return 0;
    });
    const auto start = std::chrono::steady_clock::now();
    while (!engine.HasData()) ASSERT_LT(KavriTest::MillisecondsSince(start), 5000);
    CInterProcessDataContainer reply;
    const auto waitStart = std::chrono::steady_clock::now();
    try {
        engine.Receive(reply, false);
        ADD_FAILURE() << "no error";
    } catch (const PeerLostError& e) {
        EXPECT_NE(std::string(e.what()).find("has ended"), std::string::npos) << e.what();
    }
    EXPECT_LT(KavriTest::MillisecondsSince(waitStart), 1100);  // 100 ms of life, then within a second
    EXPECT_TRUE(reply.IsEmpty());
    EXPECT_EQ(KavriTest::WaitExit(worker), -2);
    EXPECT_THROW(engine.Receive(reply, false), ChannelError);  // the half message has spoilt the queue
}

TEST(Connection, WorkerDyingWhileTheEngineWaitsForRoom) {
    Connection engine("kvtestRoom", kMiB);
    const std::string name = engine.GetName();
    const pid_t worker = KavriTest::Fork([name] {
        Connection connection(name);  // opens, never reads
        std::this_thread::sleep_for(200ms);
        return 0;
    });
    CInterProcessDataContainer request;
    auto big = Pattern(3 * kMiB, 4);
    request.SetByteArray(L"InitialData", big.data(), big.size(), true, true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(engine.Send(request, true), PeerLostError);
    EXPECT_LT(KavriTest::MillisecondsSince(start), 1200);  // 200 ms of life, then within a second
    EXPECT_EQ(KavriTest::WaitExit(worker), 0);
}

// The worker end: when the engine's process ends, a pending Receive returns
// with an empty container (the watcher closes the connection).
TEST(Connection, EngineEndingEndsTheWorkersReceive) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t engineProcess = KavriTest::Fork([&] {
        Connection engine("kvtestHostGone", 4096);
        const std::string name = engine.GetName();
        const pid_t worker = KavriTest::Fork([&] {
            Connection connection(name);
            bool closedCalled = false;
            connection.SetOnClose([&] { closedCalled = true; });
            CInterProcessDataContainer message;
            message.SetBool(L"stale", true, true);
            const auto start = std::chrono::steady_clock::now();
            const bool received = connection.Receive(message, true);
            const long long ms = KavriTest::MillisecondsSince(start);
            char line[256];
            const int n = std::snprintf(line, sizeof line, "%d %d %d %lld %s\n", received ? 1 : 0,
                                        message.IsEmpty() ? 1 : 0, closedCalled ? 1 : 0, ms, name.c_str());
            if (::write(report[1], line, static_cast<std::size_t>(n)) != n) return 1;
            return 0;
        });
        if (!engine.GetOutbound().WaitForPeer(5000ms)) return 3;
        if (!engine.GetInbound().WaitForPeer(5000ms)) return 3;
        std::this_thread::sleep_for(100ms);  // the worker is waiting in Receive
        (void)worker;
        ::_exit(0);  // the engine process ends without closing anything
        return 0;
    });
    ::close(report[1]);
    EXPECT_EQ(KavriTest::WaitExit(engineProcess), 0);
    pollfd pfd{report[0], POLLIN, 0};
    ASSERT_EQ(::poll(&pfd, 1, 5000), 1) << "the worker's receive did not end";
    char line[256] = {};
    ASSERT_GT(::read(report[0], line, sizeof line - 1), 0);
    ::close(report[0]);
    int received = -1, empty = -1, closed = -1;
    long long ms = -1;
    char name[200] = {};
    ASSERT_EQ(std::sscanf(line, "%d %d %d %lld %199s", &received, &empty, &closed, &ms, name), 5) << line;
    // The ended engine left its names behind; clean them up.
    EXPECT_TRUE(SharedMemoryQueue::Remove(std::string(name) + "_incomming"));
    EXPECT_TRUE(SharedMemoryQueue::Remove(std::string(name) + "_outgoing"));
    EXPECT_EQ(received, 0);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_LT(ms, 1000);
}

}  // namespace KAVRI_UNIT_ID
