#include "engine/task/ipc/SharedMemoryQueue.h"

#include <gtest/gtest.h>

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <boost/interprocess/sync/named_mutex.hpp>

#include <sched.h>
#include <time.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "ChannelTestSupport.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::Ipc;
namespace bip = boost::interprocess;
using namespace std::chrono_literals;

namespace {

bool SegmentExists(const std::string& queue) {
    try {
        bip::shared_memory_object s(bip::open_only, SharedMemoryQueue::SegmentName(queue).c_str(), bip::read_only);
        return true;
    } catch (const bip::interprocess_exception&) {
        return false;
    }
}

bool MutexExists(const std::string& queue) {
    return std::filesystem::exists("/dev/shm/sem." + SharedMemoryQueue::MutexName(queue));
}

std::uint64_t* HeaderWords(SharedMemoryQueue& q) {
    return reinterpret_cast<std::uint64_t*>(const_cast<std::uint8_t*>(q.GetDataArea()) - 32);
}

// A segment as a creator that has gone would have left it.
void MakeLeftoverSegment(const std::string& queue, std::uint64_t capacity, std::uint32_t creatorPid,
                         std::uint64_t parties = 2) {
    bip::shared_memory_object s(bip::create_only, SharedMemoryQueue::SegmentName(queue).c_str(), bip::read_write);
    s.truncate(static_cast<bip::offset_t>(capacity + 40));
    bip::mapped_region r(s, bip::read_write);
    auto* base = static_cast<std::uint8_t*>(r.get_address());
    const std::uint64_t header[4] = {parties, capacity, 0, 0};
    std::memcpy(base, header, sizeof header);
    std::memcpy(base + 32 + capacity, &creatorPid, 4);
}

std::uint32_t DeadPid() {
    const pid_t pid = KavriTest::Fork([] { return 0; });
    KavriTest::WaitExit(pid);
    return static_cast<std::uint32_t>(pid);
}

}  // namespace

TEST(SharedMemoryQueue, CreateWritesTheHeader) {
    const std::string name = KavriTest::UniqueName("q");
    auto q = SharedMemoryQueue::Create(name, 1048576);
    bip::shared_memory_object s(bip::open_only, (name + "_sm").c_str(), bip::read_only);
    bip::offset_t size = 0;
    ASSERT_TRUE(s.get_size(size));
    EXPECT_EQ(size, 1048616);
    const auto h = q->ReadHeader();
    EXPECT_EQ(h.parties, 1u);
    EXPECT_EQ(h.capacity, 1048576u);
    EXPECT_EQ(h.readOffset, 0u);
    EXPECT_EQ(h.used, 0u);
    const std::uint8_t* data = q->GetDataArea();
    EXPECT_TRUE(std::all_of(data, data + 1048576, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(q->GetCreatorProcessId(), static_cast<std::uint32_t>(::getpid()));
    EXPECT_EQ(q->GetOpenerProcessId(), 0u);
    EXPECT_TRUE(MutexExists(name));
}

TEST(SharedMemoryQueue, NamesAreRemovedWhenTheCreatorCloses) {
    const std::string name = KavriTest::UniqueName("q");
    {
        auto q = SharedMemoryQueue::Create(name, 4096);
        auto peer = SharedMemoryQueue::Open(name);
        EXPECT_TRUE(SegmentExists(name));
        peer.reset();
        EXPECT_TRUE(SegmentExists(name));  // the opener removes nothing
    }
    EXPECT_FALSE(SegmentExists(name));
    EXPECT_FALSE(MutexExists(name));
    EXPECT_THROW(SharedMemoryQueue::Open(name), bip::interprocess_exception);
}

TEST(SharedMemoryQueue, TenByteMessageTakesEighteenBytes) {
    const std::string name = KavriTest::UniqueName("q");
    auto writer = SharedMemoryQueue::Create(name, 1048576);
    auto reader = SharedMemoryQueue::Open(name);
    EXPECT_TRUE(writer->IsPeerConnected());
    EXPECT_TRUE(reader->IsPeerConnected());
    EXPECT_EQ(reader->GetOpenerProcessId(), static_cast<std::uint32_t>(::getpid()));
    const std::uint8_t payload[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(writer->WriteMessage(payload, 10));
    EXPECT_EQ(writer->ReadHeader().used, 18u);
    EXPECT_EQ(reader->GetUsedUnlocked(), 18u);
    const std::uint8_t expected[18] = {0x0A, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(std::memcmp(reader->GetDataArea(), expected, 18), 0);
    std::vector<std::uint8_t> message;
    ASSERT_TRUE(reader->ReadMessage(message));
    EXPECT_EQ(message, std::vector<std::uint8_t>(payload, payload + 10));
    const auto h = reader->ReadHeader();
    EXPECT_EQ(h.used, 0u);
    EXPECT_EQ(h.readOffset, 18u);
}

TEST(SharedMemoryQueue, ReadingToTheEndOfTheAreaStartsAgain) {
    const std::string name = KavriTest::UniqueName("q");
    auto writer = SharedMemoryQueue::Create(name, 64);
    auto reader = SharedMemoryQueue::Open(name);
    std::vector<std::uint8_t> payload(56, 0x5A);
    ASSERT_TRUE(writer->WriteMessage(payload.data(), payload.size()));
    EXPECT_EQ(writer->ReadHeader().used, 64u);
    std::vector<std::uint8_t> message;
    ASSERT_TRUE(reader->ReadMessage(message));
    EXPECT_EQ(message, payload);
    const auto h = reader->ReadHeader();
    EXPECT_EQ(h.readOffset, 0u);
    EXPECT_EQ(h.used, 0u);
}

TEST(SharedMemoryQueue, WithoutAPeerNothingIsWrittenAndNothingWaited) {
    const std::string name = KavriTest::UniqueName("q");
    auto q = SharedMemoryQueue::Create(name, 1024);
    const std::uint8_t payload[4] = {1, 2, 3, 4};
    EXPECT_FALSE(q->WriteMessage(payload, 4));
    EXPECT_EQ(q->ReadHeader().used, 0u);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> message{9};
    EXPECT_FALSE(q->ReadMessage(message));
    EXPECT_TRUE(message.empty());
    EXPECT_LT(KavriTest::MillisecondsSince(start), 500);
    EXPECT_EQ(q->ReadBytes(nullptr, 0), 0u);
    EXPECT_EQ(q->WriteBytes(nullptr, 0), 0u);
}

TEST(SharedMemoryQueue, LongMessagePassesInPiecesBetweenThreads) {
    const std::string name = KavriTest::UniqueName("q");
    auto writer = SharedMemoryQueue::Create(name, 4096);
    auto reader = SharedMemoryQueue::Open(name);
    std::vector<std::uint8_t> payload(100000);
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    std::vector<std::uint8_t> received;
    std::thread t([&] { reader->ReadMessage(received); });
    ASSERT_TRUE(writer->WriteMessage(payload.data(), payload.size()));
    t.join();
    EXPECT_EQ(received, payload);
}

TEST(SharedMemoryQueue, AThirdPartyCannotJoin) {
    const std::string name = KavriTest::UniqueName("q");
    auto q = SharedMemoryQueue::Create(name, 1024);
    auto peer = SharedMemoryQueue::Open(name);
    EXPECT_THROW(SharedMemoryQueue::Open(name), ChannelError);
    EXPECT_EQ(q->ReadHeader().parties, 2u);
}

TEST(SharedMemoryQueue, BadNamesAreRefused) {
    EXPECT_THROW(SharedMemoryQueue::Create("../etc", 1024), std::invalid_argument);
    EXPECT_THROW(SharedMemoryQueue::Open("a/b"), std::invalid_argument);
    EXPECT_THROW(SharedMemoryQueue::Create("", 1024), std::invalid_argument);
    EXPECT_THROW(SharedMemoryQueue::Create(std::string(201, 'a'), 1024), std::invalid_argument);
    EXPECT_THROW(SharedMemoryQueue::Create("ok", 0), std::invalid_argument);
}

TEST(SharedMemoryQueue, LeftoversOfAnEndedProcessAreCleaned) {
    const std::string name = KavriTest::UniqueName("q");
    MakeLeftoverSegment(name, 2048, DeadPid());
    { bip::named_mutex stale(bip::open_or_create, SharedMemoryQueue::MutexName(name).c_str()); stale.lock(); }
    auto q = SharedMemoryQueue::Create(name, 1024);  // the stale segment and its locked mutex go
    const auto h = q->ReadHeader();
    EXPECT_EQ(h.parties, 1u);
    EXPECT_EQ(h.capacity, 1024u);
}

TEST(SharedMemoryQueue, ALiveSegmentIsNotTakenOver) {
    const std::string name = KavriTest::UniqueName("q");
    auto first = SharedMemoryQueue::Create(name, 1024);
    EXPECT_THROW(SharedMemoryQueue::Create(name, 1024), NameInUseError);
    const std::string other = KavriTest::UniqueName("q");
    MakeLeftoverSegment(other, 1024, static_cast<std::uint32_t>(::getppid()));
    EXPECT_THROW(SharedMemoryQueue::Create(other, 1024), NameInUseError);
    SharedMemoryQueue::Remove(other);
    EXPECT_FALSE(SegmentExists(other));
}

TEST(SharedMemoryQueue, OpenChecksTheSegmentAgainstItsHeader) {
    const std::string name = KavriTest::UniqueName("q");
    MakeLeftoverSegment(name, 1024, static_cast<std::uint32_t>(::getpid()));
    {
        bip::shared_memory_object s(bip::open_only, (name + "_sm").c_str(), bip::read_write);
        bip::mapped_region r(s, bip::read_write);
        const std::uint64_t wrong = 1 << 20;
        std::memcpy(static_cast<std::uint8_t*>(r.get_address()) + 8, &wrong, 8);
    }
    bip::named_mutex m(bip::open_or_create, (name + "_m").c_str());
    EXPECT_THROW(SharedMemoryQueue::Open(name), ChannelError);
    SharedMemoryQueue::Remove(name);
}

TEST(SharedMemoryQueue, CorruptHeaderIsAnError) {
    const std::string name = KavriTest::UniqueName("q");
    auto writer = SharedMemoryQueue::Create(name, 1024);
    auto reader = SharedMemoryQueue::Open(name);
    HeaderWords(*reader)[3] = 5000;  // used beyond the capacity
    std::uint8_t buffer[8];
    EXPECT_THROW(reader->ReadBytes(buffer, 8), ChannelError);
    EXPECT_THROW(reader->ReadBytes(buffer, 8), ChannelError);  // and stays unusable
}

TEST(SharedMemoryQueue, OverlongMessageIsRefusedBeforeAllocation) {
    const std::string name = KavriTest::UniqueName("q");
    auto writer = SharedMemoryQueue::Create(name, 1024);
    auto reader = SharedMemoryQueue::Open(name);
    const std::uint64_t huge = std::uint64_t{1} << 60;
    ASSERT_EQ(writer->WriteBytes(&huge, 8), 8u);
    std::vector<std::uint8_t> message;
    try {
        reader->ReadMessage(message);
        ADD_FAILURE() << "accepted";
    } catch (const ChannelError& e) {
        EXPECT_NE(std::string(e.what()).find("announces a message of 1152921504606846976 bytes"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(reader->ReadMessage(message), ChannelError);
    writer->SetMaxMessageSize(16);
    std::vector<std::uint8_t> big(17);
    EXPECT_THROW(writer->WriteMessage(big.data(), big.size()), ChannelError);
}

TEST(SharedMemoryQueue, KeepWaitingCallbackEndsAWait) {
    const std::string name = KavriTest::UniqueName("q");
    auto creator = SharedMemoryQueue::Create(name, 1024);
    auto opener = SharedMemoryQueue::Open(name);
    const auto start = std::chrono::steady_clock::now();
    WaitHooks hooks;
    hooks.keepWaiting = [&] { return KavriTest::MillisecondsSince(start) < 100; };
    creator->SetWaitHooks(hooks);
    std::vector<std::uint8_t> message;
    EXPECT_THROW(creator->ReadMessage(message), PeerLostError);
    EXPECT_LT(KavriTest::MillisecondsSince(start), 1000);
}

TEST(SharedMemoryQueue, StallTimeoutEndsAWait) {
    const std::string name = KavriTest::UniqueName("q");
    auto creator = SharedMemoryQueue::Create(name, 64);
    auto opener = SharedMemoryQueue::Open(name);
    WaitHooks hooks;
    hooks.stallTimeout = 100ms;
    creator->SetWaitHooks(hooks);
    std::vector<std::uint8_t> big(200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(creator->WriteMessage(big.data(), big.size()), WaitTimeoutError);  // nobody reads
    EXPECT_LT(KavriTest::MillisecondsSince(start), 1000);
    EXPECT_THROW(creator->WriteMessage(big.data(), 1), ChannelError);  // part of a message is stuck in the queue
}

// A busy machine alone never trips the limit: a writer kept waiting for a
// processor (at the lowest priority, on the processor of a busy process) takes
// far longer than the limit between its messages, yet every message arrives.
// The busy one is a process, not a thread, and both children are forked before
// this process has any thread of its own: a child forked beside a running
// thread may find the allocator's lock held for ever.
TEST(SharedMemoryQueue, StallLimitCountsOnlyTimeThePeerCouldRun) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int busy = -1;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) busy = c;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(busy, &one);

    const std::string name = KavriTest::UniqueName("q");
    auto creator = SharedMemoryQueue::Create(name, 64);
    WaitHooks hooks;
    hooks.stallTimeout = 100ms;
    creator->SetWaitHooks(hooks);
    constexpr int kMessages = 4;
    // Spins until it is killed, once the messages are read.
    KavriTest::ChildGuard hog(KavriTest::Fork([&] {
        ::sched_setaffinity(0, sizeof one, &one);
        volatile unsigned long spins = 0;
        for (;;) spins = spins + 1;
        return 0;
    }));
    ASSERT_GT(hog.pid(), 0);
    KavriTest::ChildGuard writer(KavriTest::Fork([&] {
        auto opener = SharedMemoryQueue::Open(name);
        const sched_param lowest{};
        if (::sched_setaffinity(0, sizeof one, &one) != 0 || ::sched_setscheduler(0, SCHED_IDLE, &lowest) != 0) return 2;
        for (int i = 0; i < kMessages; ++i) {
            // A millisecond of this process's own processor time between messages.
            timespec start{}, now{};
            ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
            do ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 1000000L);
            const std::uint64_t value = static_cast<std::uint64_t>(i);
            if (!opener->WriteMessage(&value, sizeof value)) return 3;
        }
        return 0;
    }));
    ASSERT_GT(writer.pid(), 0);
    ASSERT_TRUE(creator->WaitForPeer(5000ms));
    const auto start = std::chrono::steady_clock::now();
    int received = 0;
    try {
        std::vector<std::uint8_t> message;
        while (received < kMessages && creator->ReadMessage(message)) ++received;
    } catch (const WaitTimeoutError& e) {
        ADD_FAILURE() << e.what();
    }
    const long long took = KavriTest::MillisecondsSince(start);
    // The writer, at the lowest priority, gets the processor to end on only
    // once the hog is gone (a sanitized exit takes a while).
    hog.Kill();
    EXPECT_EQ(writer.Wait(), 0);
    EXPECT_EQ(received, kMessages);
    // Messages faster than the limit would prove nothing.
    if (took <= kMessages * 100) GTEST_SKIP() << "the writer was not kept waiting (" << took << " ms)";
}

TEST(SharedMemoryQueue, StopFlagEndsAWaitQuietly) {
    const std::string name = KavriTest::UniqueName("q");
    auto creator = SharedMemoryQueue::Create(name, 1024);
    auto opener = SharedMemoryQueue::Open(name);
    std::atomic<bool> stop{false};
    WaitHooks hooks;
    hooks.stop = &stop;
    opener->SetWaitHooks(hooks);
    std::thread t([&] {
        std::this_thread::sleep_for(50ms);
        stop = true;
    });
    std::vector<std::uint8_t> message;
    EXPECT_FALSE(opener->ReadMessage(message));
    t.join();
}

TEST(SharedMemoryQueue, DisconnectEndsThePeersWait) {
    const std::string name = KavriTest::UniqueName("q");
    auto creator = SharedMemoryQueue::Create(name, 1024);
    auto opener = SharedMemoryQueue::Open(name);
    std::thread t([&] {
        std::this_thread::sleep_for(50ms);
        opener->Disconnect();
    });
    std::vector<std::uint8_t> message;
    EXPECT_FALSE(opener->ReadMessage(message));
    t.join();
    EXPECT_EQ(creator->ReadHeader().parties, 1u);
}

// Without a connection or hooks, the opener's wait ends quietly when the
// creator's process ends.
TEST(SharedMemoryQueue, OpenerWaitEndsWhenTheCreatorDies) {
    const std::string name = KavriTest::UniqueName("q");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t creator = KavriTest::Fork([&] {
        auto q = SharedMemoryQueue::Create(name, 1024);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) return 1;
        std::this_thread::sleep_for(200ms);
        ::_exit(0);  // without closing
        return 0;
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    auto opener = SharedMemoryQueue::Open(name);
    std::vector<std::uint8_t> message;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(opener->ReadMessage(message));
    EXPECT_LT(KavriTest::MillisecondsSince(start), 1200);
    EXPECT_EQ(KavriTest::WaitExit(creator), 0);
    opener.reset();
    EXPECT_TRUE(SharedMemoryQueue::Remove(name));
}

// The creator died holding the mutex: joining fails at once instead of waiting.
TEST(SharedMemoryQueue, JoiningTheQueueOfAnEndedCreatorFails) {
    const std::string name = KavriTest::UniqueName("q");
    MakeLeftoverSegment(name, 1024, DeadPid(), 1);
    { bip::named_mutex held(bip::open_or_create, SharedMemoryQueue::MutexName(name).c_str()); held.lock(); }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(SharedMemoryQueue::Open(name), ChannelError);
    EXPECT_LT(KavriTest::MillisecondsSince(start), 1000);
    EXPECT_TRUE(SharedMemoryQueue::Remove(name));
}

}  // namespace KAVRI_UNIT_ID
