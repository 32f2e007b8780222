#include "engine/task/ipc/SharedMemoryQueue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <boost/interprocess/sync/named_mutex.hpp>

#include "engine/task/ipc/Process.h"

namespace bip = boost::interprocess;

namespace Kavri::Cam::Ipc {

namespace {

constexpr auto kCheckInterval = std::chrono::milliseconds(10);
constexpr auto kLockSlice = std::chrono::milliseconds(20);
// How long a wait spins on the word it waits for before it goes to sleep: the
// peer is usually about to change it (a pass of a large transfer takes about
// this long), and a sleeping side needs a system call to wake.
constexpr auto kSpinTime = std::chrono::microseconds(50);
// Passes WaitForData spins before it looks at the clock.
constexpr int kSpinPasses = 64;

std::uint64_t Load(const std::uint64_t* word) { return __atomic_load_n(word, __ATOMIC_ACQUIRE); }
void Store(std::uint64_t* word, std::uint64_t value) { __atomic_store_n(word, value, __ATOMIC_RELEASE); }
std::uint32_t Load32(const std::uint32_t* word) { return __atomic_load_n(word, __ATOMIC_ACQUIRE); }
void Store32(std::uint32_t* word, std::uint32_t value) { __atomic_store_n(word, value, __ATOMIC_RELEASE); }

// The parties word counts the parties in its low half; its high half counts
// the waits asleep on the queue's words (in either process), so that a side
// that changes a word makes the system call that wakes them only when one sleeps.
constexpr std::uint64_t kSleeperUnit = std::uint64_t{1} << 32;
std::uint64_t PartiesOf(std::uint64_t word) { return word & 0xFFFFFFFFu; }

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The futex of a header word is its low half (the words are little-endian and
// their values fit there, apart from capacities beyond 4 GiB, whose waits the
// periodic checks still end). Shared, not private: the peer maps the same page.
std::uint32_t* LowHalf(const std::uint64_t* word) { return reinterpret_cast<std::uint32_t*>(const_cast<std::uint64_t*>(word)); }

// Sleeps while the word still holds `seen`, at most `timeout`, or until woken.
void FutexWait(const std::uint64_t* word, std::uint64_t seen, std::chrono::nanoseconds timeout) {
    if (timeout <= std::chrono::nanoseconds::zero()) return;
    timespec relative{};
    relative.tv_sec = static_cast<time_t>(timeout.count() / 1000000000);
    relative.tv_nsec = static_cast<long>(timeout.count() % 1000000000);
    ::syscall(SYS_futex, LowHalf(word), FUTEX_WAIT, static_cast<std::uint32_t>(seen), &relative, nullptr, 0);
}

void FutexWakeAll(const std::uint64_t* word) {
    ::syscall(SYS_futex, LowHalf(word), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

}  // namespace

// ---- waiting ---------------------------------------------------------------------

// One wait: spins briefly, then sleeps on the header word it waits for, and
// runs the checks of the wait hooks between sleeps.
class SharedMemoryQueue::Waiter {
public:
    Waiter(SharedMemoryQueue& queue, const char* what, std::chrono::milliseconds timeout)
        : m_queue(queue), m_what(what), m_timeout(timeout), m_lastProgress(Clock::now()), m_lastCheck(m_lastProgress) {}

    void Progress() {
        m_idlePasses = 0;
        m_lastProgress = Clock::now();
        m_peerQueued = Clock::duration::zero();
    }

    // After a pass without progress, in which `word` held `seen`: false when
    // the wait ends quietly; raises when it ends with an error; otherwise
    // pauses until the word changes (spinning for a moment, then asleep) or the
    // next check is due, and returns true.
    // A peer found gone gets one more pass, so that the bytes it wrote just
    // before it ended are still taken; the next pass without progress raises.
    bool Idle(const std::uint64_t* word, std::uint64_t seen) {
        if (StopRequested()) return false;
        if (!m_lost.empty()) throw PeerLostError(m_lost);
        auto now = Clock::now();
        if (m_idlePasses++ == 0) m_idleSince = now;
        while (Load(word) == seen && now - m_idleSince < kSpinTime && now - m_lastCheck < kCheckInterval) {
            CpuRelax();
            now = Clock::now();
        }
        if (Load(word) == seen && now - m_idleSince >= kSpinTime) {
            const auto untilCheck = m_lastCheck + kCheckInterval - now;
            if (untilCheck > Clock::duration::zero()) {
                m_queue.Sleep(word, seen, untilCheck);
                now = Clock::now();
            }
        }
        if (now - m_lastCheck >= kCheckInterval) {
            m_lastCheck = now;
            Check(now);
        }
        return !StopRequested();
    }

    // Checks without pausing (used between attempts to take the mutex).
    bool CheckNow() {
        if (StopRequested()) return false;
        if (!m_lost.empty()) throw PeerLostError(m_lost);
        Check(Clock::now());
        if (!m_lost.empty()) throw PeerLostError(m_lost);
        return !StopRequested();
    }

private:
    using Clock = std::chrono::steady_clock;

    bool StopRequested() const { return m_creatorGone || (m_queue.m_hooks.stop && m_queue.m_hooks.stop->load()); }

    void Check(Clock::time_point now) {
        const std::string where = std::string(" while waiting ") + m_what + " on queue " + m_queue.m_name;
        if (m_queue.m_hooks.keepWaiting && !m_queue.m_hooks.keepWaiting()) {
            m_lost = "wait abandoned: the peer is not running or the calculation was cancelled" + where;
            return;
        }
        if (m_queue.m_creator) {
            const std::uint32_t opener = m_queue.GetOpenerProcessId();
            if (opener != 0 && !IsProcessRunning(opener)) {
                m_lost = "the peer process " + std::to_string(opener) + " has ended" + where;
                return;
            }
        } else if (!IsProcessRunning(m_queue.GetCreatorProcessId())) {
            // The creator (the engine) has gone: the wait ends as if it had disconnected.
            m_creatorGone = true;
            return;
        }
        const auto limit = m_timeout.count() > 0 ? m_timeout : m_queue.m_hooks.stallTimeout;
        if (limit.count() <= 0) return;
        SamplePeer(now);
        // Only time in which the peer could have run counts: on a busy machine
        // it may wait long for a processor without being stuck.
        const auto stalled = now - m_lastProgress - m_peerQueued;
        if (stalled > limit) {
            using std::chrono::duration_cast;
            using std::chrono::milliseconds;
            throw WaitTimeoutError("no progress for " + std::to_string(limit.count()) + " ms in which the peer could run (" +
                                   std::to_string(duration_cast<milliseconds>(now - m_lastProgress).count()) +
                                   " ms since the last byte moved, " +
                                   std::to_string(duration_cast<milliseconds>(m_peerQueued).count()) +
                                   " ms of them waiting for a processor): the transfer stalled" + where);
        }
    }

    // Adds to m_peerQueued the longest time one thread of the peer waited for
    // a processor since the last sample (within the time since the last
    // progress). The system counts a wait only once it ends, so a thread
    // ready to run at both samples and not put on a processor in between has
    // waited all the time it did not run. Without the system's figures
    // nothing is left out.
    void SamplePeer(Clock::time_point now) {
        const std::uint32_t peer = m_queue.m_creator ? m_queue.GetOpenerProcessId() : m_queue.GetCreatorProcessId();
        auto threads = ThreadSchedules(peer);
        if (!threads) {
            m_peerThreads.clear();
            return;
        }
        if (!m_peerThreads.empty()) {
            const Clock::duration span = now - m_sampled;
            Clock::duration longest = Clock::duration::zero();
            for (const auto& [thread, schedule] : *threads) {
                const auto before = m_peerThreads.find(thread);
                if (before == m_peerThreads.end()) continue;
                Clock::duration waited = schedule.waited - before->second.waited;
                if (schedule.runnable && before->second.runnable && schedule.slices == before->second.slices)
                    waited = std::max<Clock::duration>(waited, span - (schedule.onProcessor - before->second.onProcessor));
                longest = std::max(longest, waited);
            }
            m_peerQueued += std::clamp(longest, Clock::duration::zero(), now - std::max(m_sampled, m_lastProgress));
        }
        m_peerThreads = std::move(*threads);
        m_sampled = now;
    }

    SharedMemoryQueue& m_queue;
    const char* m_what;
    std::chrono::milliseconds m_timeout;
    Clock::time_point m_lastProgress;
    Clock::duration m_peerQueued{};  // of the time since m_lastProgress
    std::map<std::uint32_t, ThreadSchedule> m_peerThreads;
    Clock::time_point m_sampled;
    Clock::time_point m_lastCheck;
    Clock::time_point m_idleSince;
    int m_idlePasses = 0;
    std::string m_lost;
    bool m_creatorGone = false;
};

// Holds the named mutex for one locked section.
class SharedMemoryQueue::Lock {
public:
    Lock(SharedMemoryQueue& queue, Waiter& waiter) : m_queue(queue), m_locked(queue.AcquireMutex(waiter)) {}
    ~Lock() { Unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    explicit operator bool() const { return m_locked; }
    void Unlock() {
        if (m_locked) m_queue.m_mutex->unlock();
        m_locked = false;
    }

private:
    SharedMemoryQueue& m_queue;
    bool m_locked;
};

bool SharedMemoryQueue::AcquireMutex(Waiter& waiter) {
    if (m_mutex->try_lock()) return true;
    for (;;) {
        const auto deadline = boost::posix_time::microsec_clock::universal_time() +
                              boost::posix_time::milliseconds(kLockSlice.count());
        try {
            if (m_mutex->timed_lock(deadline)) return true;
        } catch (const bip::interprocess_exception& e) {
            if (e.get_native_error() != EINTR)
                throw ChannelError("cannot lock the mutex of queue " + m_name + ": " + e.what());
        }
        // Still held: by a live peer in a long pass, or by a process that died holding it.
        if (!waiter.CheckNow()) return false;
    }
}

void SharedMemoryQueue::Sleep(const std::uint64_t* word, std::uint64_t seen, std::chrono::nanoseconds timeout) {
    // Counted first: a side that changes the word after this sees the count
    // and wakes; one that changed it before makes the futex return at once.
    __atomic_fetch_add(m_parties, kSleeperUnit, __ATOMIC_SEQ_CST);
    FutexWait(word, seen, timeout);
    __atomic_fetch_sub(m_parties, kSleeperUnit, __ATOMIC_SEQ_CST);
}

void SharedMemoryQueue::Wake(std::uint64_t* word) {
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    if (Load(m_parties) >= kSleeperUnit) FutexWakeAll(word);
}

void SharedMemoryQueue::WakeWaiters() {
    if (!m_parties) return;
    FutexWakeAll(m_parties);
    FutexWakeAll(m_used);
}

// ---- creation and opening --------------------------------------------------------

SharedMemoryQueue::SharedMemoryQueue(std::string name, bool creator) : m_name(std::move(name)), m_creator(creator) {}

SharedMemoryQueue::~SharedMemoryQueue() = default;

void SharedMemoryQueue::CheckName(const std::string& queueName) {
    if (queueName.empty() || queueName.size() > 200)
        throw std::invalid_argument("queue name must have 1 to 200 characters: \"" + queueName + "\"");
    for (char c : queueName) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) throw std::invalid_argument("queue name has a character other than letters, digits, '_', '-', '.': \"" + queueName + "\"");
    }
}

bool SharedMemoryQueue::Remove(const std::string& queueName) {
    CheckName(queueName);
    bip::named_mutex::remove(MutexName(queueName).c_str());
    return bip::shared_memory_object::remove(SegmentName(queueName).c_str());
}

void SharedMemoryQueue::Map() {
    m_region = std::make_unique<bip::mapped_region>(*m_segment.Get(), bip::read_write);
    auto* base = static_cast<std::uint8_t*>(m_region->get_address());
    m_parties = reinterpret_cast<std::uint64_t*>(base);
    m_capacityWord = reinterpret_cast<std::uint64_t*>(base + 8);
    m_readOffset = reinterpret_cast<std::uint64_t*>(base + 16);
    m_used = reinterpret_cast<std::uint64_t*>(base + 24);
    m_data = base + kHeaderSize;
}

namespace {
// A segment whose creator (trailer) is known and no longer runs.
bool IsStaleSegment(const std::string& segmentName) {
    try {
        bip::shared_memory_object existing(bip::open_only, segmentName.c_str(), bip::read_only);
        bip::offset_t size = 0;
        if (!existing.get_size(size) || size < static_cast<bip::offset_t>(SharedMemoryQueue::kHeaderSize + SharedMemoryQueue::kTrailerSize))
            return false;
        bip::mapped_region region(existing, bip::read_only);
        const auto* base = static_cast<const std::uint8_t*>(region.get_address());
        std::uint32_t creator = 0;
        std::memcpy(&creator, base + size - SharedMemoryQueue::kTrailerSize, sizeof creator);
        return creator != 0 && creator != CurrentProcessId() && !IsProcessRunning(creator);
    } catch (const bip::interprocess_exception&) {
        return false;
    }
}
}  // namespace

namespace {

// Where shm_open and sem_open keep their names, and the prefix of a named
// semaphore's file (the mutex).
constexpr const char* kSharedMemoryFolder = "/dev/shm";
constexpr std::string_view kSemaphorePrefix = "sem.";
// A process that started this much later than a queue was made cannot have made it.
constexpr auto kStartMargin = std::chrono::seconds(2);

std::optional<std::filesystem::file_time_type> ModifiedAt(const std::filesystem::path& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

// The creator pid of a segment's trailer; 0 when it cannot be read.
std::uint32_t CreatorOf(const std::string& segmentName) {
    try {
        bip::shared_memory_object existing(bip::open_only, segmentName.c_str(), bip::read_only);
        bip::offset_t size = 0;
        if (!existing.get_size(size) ||
            size < static_cast<bip::offset_t>(SharedMemoryQueue::kHeaderSize + SharedMemoryQueue::kTrailerSize))
            return 0;
        bip::mapped_region region(existing, bip::read_only);
        std::uint32_t creator = 0;
        std::memcpy(&creator,
                    static_cast<const std::uint8_t*>(region.get_address()) + size - SharedMemoryQueue::kTrailerSize,
                    sizeof creator);
        return creator;
    } catch (const bip::interprocess_exception&) {
        return 0;
    }
}

// True when the process with this id did not make something at `madeAt`: it
// has ended, or the id belongs to a process started well after.
bool OwnerGone(std::uint32_t pid, std::optional<std::filesystem::file_time_type> madeAt) {
    if (pid == 0) return false;
    if (pid == CurrentProcessId()) return false;
    if (!IsProcessRunning(pid)) return true;
    const auto started = ProcessStartTime(pid);
    if (!started || !madeAt) return false;
    const auto made = std::chrono::file_clock::to_sys(*madeAt);
    return *started > made + kStartMargin;
}

}  // namespace

std::vector<std::string> SharedMemoryQueue::FindQueues(const std::string& prefix) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kSharedMemoryFolder, error)) {
        std::string file = entry.path().filename().string();
        if (file.starts_with(kSemaphorePrefix)) {
            file.erase(0, kSemaphorePrefix.size());
            if (file.size() > 2 && file.ends_with("_m")) file.resize(file.size() - 2);
            else continue;
        } else if (file.size() > 3 && file.ends_with("_sm")) {
            file.resize(file.size() - 3);
        } else {
            continue;
        }
        if (file.starts_with(prefix)) names.insert(file);
    }
    return {names.begin(), names.end()};
}

bool SharedMemoryQueue::RemoveIfAbandoned(const std::string& queueName, std::uint32_t ownerProcessId) {
    CheckName(queueName);
    const std::filesystem::path folder(kSharedMemoryFolder);
    const std::string segmentName = SegmentName(queueName);
    std::optional<std::filesystem::file_time_type> madeAt = ModifiedAt(folder / segmentName);
    std::uint32_t owner = ownerProcessId;
    if (madeAt) {
        if (const std::uint32_t creator = CreatorOf(segmentName)) owner = creator;
    } else {
        madeAt = ModifiedAt(folder / (std::string(kSemaphorePrefix) + MutexName(queueName)));
        if (!madeAt) return false;  // nothing left of it
    }
    if (!OwnerGone(owner, madeAt)) return false;
    Remove(queueName);
    return true;
}

std::unique_ptr<SharedMemoryQueue> SharedMemoryQueue::Create(const std::string& name, std::uint64_t capacity) {
    CheckName(name);
    if (capacity == 0 || capacity > (std::uint64_t{1} << 40))
        throw std::invalid_argument("queue capacity out of range: " + std::to_string(capacity));
    std::unique_ptr<SharedMemoryQueue> queue(new SharedMemoryQueue(name, true));
    const std::string segmentName = SegmentName(name);
    std::unique_ptr<bip::shared_memory_object> segment;
    for (int attempt = 0;; ++attempt) {
        try {
            segment = std::make_unique<bip::shared_memory_object>(bip::create_only, segmentName.c_str(), bip::read_write);
            break;
        } catch (const bip::interprocess_exception& e) {
            if (e.get_error_code() != bip::already_exists_error || attempt > 0) throw;
            if (!IsStaleSegment(segmentName))
                throw NameInUseError("the shared-memory segment " + segmentName + " is in use");
            bip::shared_memory_object::remove(segmentName.c_str());
        }
    }
    // The creator removes the name when it closes the queue (Linux keeps a name until removed).
    queue->m_segment = SharedMemoryNamedObject<bip::shared_memory_object>(
        segmentName, std::move(segment), [](const std::string& n) { bip::shared_memory_object::remove(n.c_str()); });
    queue->m_segment->truncate(static_cast<bip::offset_t>(capacity + kHeaderSize + kTrailerSize));
    queue->Map();
    queue->m_mutex = MakeNamed<bip::named_mutex, true>(MutexName(name), bip::open_or_create);
    queue->m_capacity = capacity;
    queue->m_trailer = reinterpret_cast<std::uint32_t*>(queue->m_data + capacity);
    Store(queue->m_parties, 0);
    Store(queue->m_capacityWord, capacity);
    Store(queue->m_readOffset, 0);
    Store(queue->m_used, 0);
    // The data area is zero already: the segment was created just now, and a
    // new segment reads as zeros (touching it here would only cost its pages).
    Store32(queue->m_trailer, CurrentProcessId());
    Store32(queue->m_trailer + 1, 0);
    Store(queue->m_parties, 1);
    return queue;
}

std::unique_ptr<SharedMemoryQueue> SharedMemoryQueue::Open(const std::string& name) {
    CheckName(name);
    std::unique_ptr<SharedMemoryQueue> queue(new SharedMemoryQueue(name, false));
    const std::string segmentName = SegmentName(name);
    queue->m_segment = SharedMemoryNamedObject<bip::shared_memory_object>(
        segmentName, std::make_unique<bip::shared_memory_object>(bip::open_only, segmentName.c_str(), bip::read_write),
        nullptr);
    queue->Map();
    const std::uint64_t size = queue->m_region->get_size();
    const std::uint64_t capacity = Load(queue->m_capacityWord);
    if (size < kHeaderSize + kTrailerSize || capacity != size - kHeaderSize - kTrailerSize)
        throw ChannelError("the segment " + segmentName + " of " + std::to_string(size) +
                           " bytes does not match its header's capacity " + std::to_string(capacity));
    queue->m_capacity = capacity;
    queue->m_trailer = reinterpret_cast<std::uint32_t*>(queue->m_data + capacity);
    // The creator made the mutex before the peer was started; open_only so that
    // a late opener does not leave a new mutex behind once the creator has gone.
    queue->m_mutex = MakeNamed<bip::named_mutex, false>(MutexName(name), bip::open_only);
    Waiter waiter(*queue, "to join", std::chrono::milliseconds(5000));
    Lock lock(*queue, waiter);
    if (!lock) throw ChannelError("queue " + name + " cannot be joined: the process that created it has ended");
    const std::uint64_t parties = PartiesOf(Load(queue->m_parties));
    if (parties != 1)
        throw ChannelError("queue " + name + " cannot be joined: it counts " + std::to_string(parties) + " parties");
    Store32(queue->m_trailer + 1, CurrentProcessId());
    __atomic_fetch_add(queue->m_parties, 1, __ATOMIC_SEQ_CST);
    lock.Unlock();
    queue->Wake(queue->m_parties);
    return queue;
}

std::uint32_t SharedMemoryQueue::GetCreatorProcessId() const { return m_trailer ? Load32(m_trailer) : 0; }
std::uint32_t SharedMemoryQueue::GetOpenerProcessId() const { return m_trailer ? Load32(m_trailer + 1) : 0; }

std::uint64_t SharedMemoryQueue::GetUsedUnlocked() const { return m_used ? Load(m_used) : 0; }

// ---- header ------------------------------------------------------------------------

void SharedMemoryQueue::ThrowIfBroken() const {
    if (!m_broken.empty()) throw ChannelError("queue " + m_name + " is unusable after an earlier error: " + m_broken);
}

void SharedMemoryQueue::Break(const std::string& reason) {
    m_broken = reason;
    throw ChannelError(reason);
}

void SharedMemoryQueue::CheckHeader(std::uint64_t readOffset, std::uint64_t used) const {
    if (readOffset > m_capacity || used > m_capacity - readOffset)
        const_cast<SharedMemoryQueue*>(this)->Break("corrupt header in queue " + m_name + ": read offset " +
                                                    std::to_string(readOffset) + ", used " + std::to_string(used) +
                                                    ", capacity " + std::to_string(m_capacity));
}

SharedMemoryQueue::Header SharedMemoryQueue::ReadHeader() {
    Header header;
    if (!m_parties) return header;
    Waiter waiter(*this, "to read the header", std::chrono::milliseconds(0));
    Lock lock(*this, waiter);
    header.parties = PartiesOf(Load(m_parties));
    header.capacity = Load(m_capacityWord);
    header.readOffset = Load(m_readOffset);
    header.used = Load(m_used);
    return header;
}

bool SharedMemoryQueue::IsPeerConnected() {
    if (!m_parties) return false;
    ThrowIfBroken();
    Waiter waiter(*this, "to test the peer", std::chrono::milliseconds(0));
    Lock lock(*this, waiter);
    if (!lock) return false;
    return PartiesOf(Load(m_parties)) > 1;
}

bool SharedMemoryQueue::WaitForPeer(std::chrono::milliseconds timeout) {
    if (!m_parties) return false;
    Waiter waiter(*this, "for the peer to connect", timeout);
    for (;;) {
        std::uint64_t parties = 0;
        {
            Lock lock(*this, waiter);
            if (!lock) return false;
            parties = Load(m_parties);
            if (PartiesOf(parties) > 1) return true;
        }
        if (!waiter.Idle(m_parties, parties)) return false;
    }
}

bool SharedMemoryQueue::WaitForData(std::chrono::milliseconds timeout) {
    if (!m_used) return false;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + timeout;
    for (int pass = 0;; ++pass) {
        if (Load(m_used) != 0) return true;
        if (pass < kSpinPasses) {
            CpuRelax();
            continue;
        }
        const auto now = Clock::now();
        if (now >= deadline) return false;
        if (now - start < kSpinTime) {
            pass = 0;
            continue;
        }
        Sleep(m_used, 0, deadline - now);
    }
}

void SharedMemoryQueue::Disconnect() {
    if (!m_parties) return;
    // Take the mutex if it can be had within a second; a holder that does not
    // let go has died, and the count is lowered all the same.
    const auto deadline = boost::posix_time::microsec_clock::universal_time() + boost::posix_time::seconds(1);
    bool locked = false;
    try {
        locked = m_mutex->timed_lock(deadline);
    } catch (const bip::interprocess_exception&) {
    }
    if (PartiesOf(Load(m_parties)) > 0) __atomic_fetch_sub(m_parties, 1, __ATOMIC_SEQ_CST);
    if (locked) m_mutex->unlock();
    WakeWaiters();
}

// ---- transfers -----------------------------------------------------------------------

namespace {
// A writer publishes what it has copied at least this often, so that the
// reader can start on the first part while the rest is still being copied.
constexpr std::uint64_t kPublishStep = 256 * 1024;
// Reads of at least this many bytes are stored past the caches, as a plain
// copy of that size does: the destination is far larger than the caches, and
// fetching each of its lines before overwriting it would double the traffic.
// (The writer stores normally: the area stays in the caches for the reader.)
constexpr std::uint64_t kStreamingRead = 1024 * 1024;

// Copies n bytes; streaming: stores that bypass the caches, complete (fenced)
// before the copy returns.
void Copy(std::uint8_t* destination, const std::uint8_t* source, std::uint64_t n, bool streaming) {
#if defined(__SSE2__)
    if (streaming) {
        const std::uint64_t head =
            std::min<std::uint64_t>(n, (16 - reinterpret_cast<std::uintptr_t>(destination) % 16) % 16);
        std::memcpy(destination, source, static_cast<std::size_t>(head));
        destination += head;
        source += head;
        n -= head;
        for (; n >= 64; n -= 64, destination += 64, source += 64) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 32));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 48));
            _mm_stream_si128(reinterpret_cast<__m128i*>(destination), a);
            _mm_stream_si128(reinterpret_cast<__m128i*>(destination + 16), b);
            _mm_stream_si128(reinterpret_cast<__m128i*>(destination + 32), c);
            _mm_stream_si128(reinterpret_cast<__m128i*>(destination + 48), d);
        }
        std::memcpy(destination, source, static_cast<std::size_t>(n));
        _mm_sfence();
        return;
    }
#endif
    (void)streaming;
    std::memcpy(destination, source, static_cast<std::size_t>(n));
}
}  // namespace

std::uint64_t SharedMemoryQueue::WriteBytes(const void* source, std::uint64_t n) {
    if (n == 0 || !m_parties) return 0;
    ThrowIfBroken();
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    std::uint64_t done = 0;
    m_moved = 0;
    Waiter waiter(*this, "for room to write", std::chrono::milliseconds(0));
    while (done < n) {
        std::uint64_t position = 0;
        std::uint64_t room = 0;
        std::uint64_t used = 0;
        {
            Lock lock(*this, waiter);
            if (!lock) return done;
            if (PartiesOf(Load(m_parties)) < 2) return done;
            const std::uint64_t readOffset = Load(m_readOffset);
            used = Load(m_used);
            CheckHeader(readOffset, used);
            position = readOffset + used;
            room = m_capacity - position;
        }
        if (room == 0) {
            // The area is written up to its end: wait until the reader has taken
            // it all (used changes with every byte it takes).
            if (!waiter.Idle(m_used, used)) return done;
            continue;
        }
        // The run from position on is the writer's until it publishes it.
        const std::uint64_t chunk = std::min({room, n - done, kPublishStep});
        std::memcpy(m_data + position, bytes + done, static_cast<std::size_t>(chunk));
        {
            Lock lock(*this, waiter);
            if (!lock) return done;
            if (PartiesOf(Load(m_parties)) < 2) return done;
            const std::uint64_t readOffset = Load(m_readOffset);
            const std::uint64_t nowUsed = Load(m_used);
            CheckHeader(readOffset, nowUsed);
            if (readOffset + nowUsed != position)
                Break("queue " + m_name + " changed under its writer: the write position moved from " +
                      std::to_string(position) + " to " + std::to_string(readOffset + nowUsed));
            Store(m_used, nowUsed + chunk);
        }
        Wake(m_used);
        done += chunk;
        m_moved = done;
        waiter.Progress();
    }
    return done;
}

std::uint64_t SharedMemoryQueue::ReadBytes(void* destination, std::uint64_t n) {
    if (n == 0 || !m_parties) return 0;
    ThrowIfBroken();
    auto* bytes = static_cast<std::uint8_t*>(destination);
    std::uint64_t done = 0;
    m_moved = 0;
    Waiter waiter(*this, "for data to read", std::chrono::milliseconds(0));
    while (done < n) {
        std::uint64_t readOffset = 0;
        std::uint64_t used = 0;
        {
            Lock lock(*this, waiter);
            if (!lock) return done;
            if (PartiesOf(Load(m_parties)) < 2) return done;
            readOffset = Load(m_readOffset);
            used = Load(m_used);
            CheckHeader(readOffset, used);
        }
        if (used == 0) {
            if (!waiter.Idle(m_used, 0)) return done;
            continue;
        }
        // The unread run is the reader's until it gives the bytes back.
        const std::uint64_t chunk = std::min(used, n - done);
        Copy(bytes + done, m_data + readOffset, chunk, n >= kStreamingRead);
        {
            Lock lock(*this, waiter);
            if (!lock) return done;
            const std::uint64_t nowOffset = Load(m_readOffset);
            const std::uint64_t nowUsed = Load(m_used);
            CheckHeader(nowOffset, nowUsed);
            if (nowOffset != readOffset || nowUsed < chunk)
                Break("queue " + m_name + " changed under its reader: read offset " + std::to_string(readOffset) +
                      " became " + std::to_string(nowOffset) + ", used " + std::to_string(nowUsed));
            std::uint64_t next = readOffset + chunk;
            if (next == m_capacity) next = 0;
            Store(m_readOffset, next);
            Store(m_used, nowUsed - chunk);
        }
        Wake(m_used);
        done += chunk;
        m_moved = done;
        waiter.Progress();
    }
    return done;
}

// ---- messages ------------------------------------------------------------------------

namespace {
// Writes of at least this many bytes pass straight into the area; smaller ones
// are gathered first, and reads are served the same way.
constexpr std::uint64_t kGatherSize = 64 * 1024;
}  // namespace

// The stream a message's producer writes into.
class SharedMemoryQueue::MessageWriter final : public kvio::IWriteStream {
public:
    MessageWriter(SharedMemoryQueue& queue, std::uint64_t size) : m_queue(queue), m_size(size) {
        m_gathered.reserve(static_cast<std::size_t>(std::min(size + sizeof size, kGatherSize)));
        const auto* length = reinterpret_cast<const std::uint8_t*>(&size);  // little-endian here
        m_gathered.insert(m_gathered.end(), length, length + sizeof size);
    }

    std::uint64_t Write(const void* source, std::uint64_t count) override {
        if (count > m_size - m_written)
            m_queue.Break("the message for queue " + m_queue.m_name + " is longer than its announced " +
                          std::to_string(m_size) + " bytes");
        m_written += count;
        if (m_lost) return count;  // the peer has gone: the rest is dropped
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        if (count >= kGatherSize) {
            Flush();
            Pass(bytes, count);
        } else {
            if (m_gathered.size() + count > kGatherSize) Flush();
            m_gathered.insert(m_gathered.end(), bytes, bytes + count);
        }
        return count;
    }

    // Passes what is gathered; true when the whole message went.
    bool Finish() {
        if (m_written != m_size)
            m_queue.Break("the message for queue " + m_queue.m_name + " has " + std::to_string(m_written) +
                          " of its announced " + std::to_string(m_size) + " bytes");
        Flush();
        return !m_lost;
    }

    bool Started() const { return m_passed > 0 || m_queue.m_moved > 0; }

    std::uint64_t SeekToEnd() override { return m_written; }
    void Rewind() override {}
    std::uint64_t GetSize() const override { return m_written; }
    std::uint64_t Seek(std::int32_t, std::int64_t) override { return m_written; }
    std::uint64_t GetPosition() const override { return m_written; }

private:
    void Flush() {
        if (!m_gathered.empty()) Pass(m_gathered.data(), m_gathered.size());
        m_gathered.clear();
    }

    void Pass(const std::uint8_t* bytes, std::uint64_t count) {
        if (m_lost) return;
        const std::uint64_t n = m_queue.WriteBytes(bytes, count);
        m_passed += n;
        if (n != count) m_lost = true;
    }

    SharedMemoryQueue& m_queue;
    std::uint64_t m_size;
    std::uint64_t m_written = 0;
    std::uint64_t m_passed = 0;
    bool m_lost = false;
    std::vector<std::uint8_t> m_gathered;
};

// The stream over one message's bytes as they arrive.
class SharedMemoryQueue::MessageReader final : public kvio::IReadStream {
public:
    MessageReader(SharedMemoryQueue& queue, std::uint64_t size) : m_queue(queue), m_size(size) {}

    std::uint64_t Read(void* destination, std::uint64_t count) override {
        count = std::min(count, m_size - m_position);
        auto* bytes = static_cast<std::uint8_t*>(destination);
        std::uint64_t got = std::min<std::uint64_t>(count, m_gathered.size() - m_next);
        if (got > 0) std::memcpy(bytes, m_gathered.data() + m_next, static_cast<std::size_t>(got));
        m_next += got;
        if (got < count) {
            const std::uint64_t rest = count - got;
            if (rest >= kGatherSize) {
                Take(bytes + got, rest);
            } else {
                Gather();
                const std::uint64_t more = std::min<std::uint64_t>(rest, m_gathered.size());
                std::memcpy(bytes + got, m_gathered.data(), static_cast<std::size_t>(more));
                m_next = more;
            }
            got = count;
        }
        m_position += got;
        return got;
    }

    // Reads and drops what is left of the message.
    void Skip() {
        m_position += m_gathered.size() - m_next;
        m_next = m_gathered.size();
        while (m_taken < m_size) {
            Gather();
            m_position += m_gathered.size();
            m_next = m_gathered.size();
        }
    }

    std::uint64_t SeekToEnd() override { return m_position; }
    void Rewind() override {}
    std::uint64_t GetSize() const override { return m_size; }
    std::uint64_t Seek(std::int32_t, std::int64_t) override { return m_position; }
    std::uint64_t GetPosition() const override { return m_position; }

private:
    // Reads the next bytes of the message (up to the gathering size) ahead.
    void Gather() {
        const std::uint64_t want = std::min(kGatherSize, m_size - m_taken);
        m_gathered.resize(static_cast<std::size_t>(want));
        m_next = 0;
        Take(m_gathered.data(), want);
    }

    void Take(std::uint8_t* destination, std::uint64_t count) {
        const std::uint64_t k = m_queue.ReadBytes(destination, count);
        m_taken += k;
        if (k < count)
            m_queue.Break("message on queue " + m_queue.m_name + " cut short: the peer left after " +
                          std::to_string(m_taken) + " of " + std::to_string(m_size) + " bytes");
    }

    SharedMemoryQueue& m_queue;
    std::uint64_t m_size;
    std::uint64_t m_position = 0;  // bytes handed to the consumer
    std::uint64_t m_taken = 0;     // bytes taken from the queue
    std::vector<std::uint8_t> m_gathered;
    std::size_t m_next = 0;
};

bool SharedMemoryQueue::WriteMessage(const void* data, std::uint64_t size) {
    return WriteMessage(size, [&](kvio::IWriteStream& stream) {
        if (size > 0) stream.Write(data, size);
    });
}

bool SharedMemoryQueue::WriteMessage(std::uint64_t size, const std::function<void(kvio::IWriteStream&)>& produce) {
    if (size > m_maxMessage)
        throw ChannelError("message of " + std::to_string(size) + " bytes is longer than the " +
                           std::to_string(m_maxMessage) + " bytes queue " + m_name + " accepts");
    if (!IsPeerConnected()) return false;
    MessageWriter writer(*this, size);
    m_moved = 0;
    // Part of a message left in the queue: the reader can no longer find the next one.
    const auto markBroken = [&](const std::string& reason) {
        if (writer.Started() && m_broken.empty()) m_broken = "a message was cut short while it was written: " + reason;
    };
    try {
        produce(writer);
        return writer.Finish();
    } catch (const std::exception& e) {
        markBroken(e.what());
        throw;
    } catch (...) {
        markBroken("unknown failure");
        throw;
    }
}

bool SharedMemoryQueue::ReadMessage(std::vector<std::uint8_t>& message) {
    message.clear();
    return ReadMessage([&](kvio::IReadStream& stream) {
        message.resize(static_cast<std::size_t>(stream.GetSize()));
        if (!message.empty()) stream.Read(message.data(), message.size());
    });
}

bool SharedMemoryQueue::ReadMessage(const std::function<void(kvio::IReadStream&)>& consume) {
    if (!IsPeerConnected()) return false;
    std::uint64_t length = 0;
    bool begun = false;  // the whole length has been taken
    m_moved = 0;
    try {
        const std::uint64_t n = ReadBytes(&length, sizeof length);  // little-endian here
        if (n != sizeof length) {
            // The peer left before a whole length: no message, and no next one either.
            if (n > 0 && m_broken.empty()) m_broken = "the peer of queue " + m_name + " left in a message's length";
            return false;
        }
        if (length > m_maxMessage)
            Break("queue " + m_name + " announces a message of " + std::to_string(length) + " bytes, more than the " +
                  std::to_string(m_maxMessage) + " it accepts");
        begun = true;
        MessageReader reader(*this, length);
        try {
            consume(reader);
        } catch (const ChannelError&) {
            throw;
        } catch (...) {
            // What the consumer refused is still taken, so that the next message is found.
            reader.Skip();
            throw;
        }
        reader.Skip();
        return true;
    } catch (const ChannelError& e) {
        // A message partly taken: the reader can no longer find the next one.
        if ((begun || m_moved > 0) && m_broken.empty()) m_broken = e.what();
        throw;
    }
}

}  // namespace Kavri::Cam::Ipc
