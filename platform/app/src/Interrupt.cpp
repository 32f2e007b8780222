#include "Interrupt.h"

#include "kavri/win/Leftovers.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace Kavri::Cam::App {
namespace {

// The handler only writes a byte into this pipe (all a signal handler may
// safely do); a thread of its own reads it and decides.
int wakeUp[2] = {-1, -1};
std::atomic<bool> requested{false};
std::atomic<int> polls{0};
std::atomic<int> momentaryPolls{0};  // of them, those whose command writes nothing
constexpr int kMomentMs = 500;
// Held by writers; the thread that ends the program takes it first.
std::recursive_mutex& Writing() {
    static std::recursive_mutex writing;
    return writing;
}

// The folders of this run that no end of it may leave behind.
std::mutex& LeftoversLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::filesystem::path>& Leftovers() {
    static std::vector<std::filesystem::path> paths;
    return paths;
}

void RemoveLeftovers() {
    std::lock_guard lock(LeftoversLock());
    for (const auto& path : Leftovers()) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    Leftovers().clear();
}

// Writes the signal's number, which fits a byte.
void OnSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

[[noreturn]] void EndNow() {
    Writing().lock();
    RemoveLeftovers();
    static constexpr char kLine[] = "kavricam: interrupted (Ctrl-C)\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(kInterruptedExit);
}

// After a request to a command that writes nothing: the program ends when
// the command is still in its poll half a second on (or Ctrl-C comes again).
void GiveAMoment() {
    for (int waited = 0; waited < kMomentMs; waited += 50) {
        pollfd wake{wakeUp[0], POLLIN, 0};
        if (::poll(&wake, 1, 50) > 0) return;  // pressed again: the caller reads it and ends
        if (momentaryPolls.load() == 0) return;
    }
    if (momentaryPolls.load() > 0) EndNow();
}

// SIGTERM or SIGHUP: the program ends as the signal ends it, once the files
// being written are whole and its own folders are removed.
[[noreturn]] void EndBySignal(int signal) {
    Writing().lock();
    RemoveLeftovers();
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

// The byte that ends the watch: no signal has the number 0.
constexpr char kStopWatching = 0;
std::thread& Watcher() {
    // A program that ends without RemoveInterruptHandler (exit from deep
    // inside) leaves the thread to the system rather than aborting.
    struct Held {
        std::thread thread;
        ~Held() {
            if (thread.joinable()) thread.detach();
        }
    };
    static Held watcher;
    return watcher.thread;
}
constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP};

void Watch() {
    for (;;) {
        char byte = 0;
        const ssize_t n = ::read(wakeUp[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStopWatching) return;
        if (byte != SIGINT) EndBySignal(byte);
        // A command that polls is asked once; pressed again, or outside a
        // poll, the program ends.
        if (polls.load() > 0 && !requested.exchange(true)) {
            GiveAMoment();
            continue;
        }
        EndNow();
    }
}

}  // namespace

void InstallInterruptHandler() {
    if (wakeUp[0] >= 0 || ::pipe2(wakeUp, O_CLOEXEC) != 0) return;
    Watcher() = std::thread(Watch);
    for (const int signal : kHandled) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

void RemoveInterruptHandler() {
    if (!Watcher().joinable()) return;
    for (const int signal : kHandled) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnSignal) ::signal(signal, SIG_DFL);
    }
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], &kStopWatching, 1);
    Watcher().join();
}

bool Interrupted() { return requested.load(); }

InterruptPoll::InterruptPoll(PollEnd end) : end_(end) {
    ++polls;
    if (end_ == PollEnd::WithinAMoment) ++momentaryPolls;
}
InterruptPoll::~InterruptPoll() {
    if (end_ == PollEnd::WithinAMoment) --momentaryPolls;
    --polls;
}

WritingScope::WritingScope() { Writing().lock(); }
WritingScope::~WritingScope() { Writing().unlock(); }

int ReportInterrupted(std::ostream& err, const std::string& what) {
    err << "kavricam: " << what << " was interrupted (Ctrl-C)" << std::endl;
    return kInterruptedExit;
}

void EndInterrupted() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    Writing().lock();
    RemoveLeftovers();
    ::_exit(kInterruptedExit);
}

namespace {
std::filesystem::path TemporaryFolder() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : folder;
}
}  // namespace

void RunFolder::RemoveStale(std::string_view prefix) { Kavri::Win::RemoveStaleLeftovers(TemporaryFolder(), prefix); }

RunFolder::RunFolder(std::string_view prefix) {
    RemoveStale(prefix);
    path_ = TemporaryFolder() / (std::string(prefix) + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    {
        std::lock_guard lock(LeftoversLock());
        Leftovers().push_back(path_);
    }
    std::filesystem::create_directories(path_, ec);
}

RunFolder::~RunFolder() {
    {
        std::lock_guard lock(LeftoversLock());
        std::erase(Leftovers(), path_);
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace Kavri::Cam::App
