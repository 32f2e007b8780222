#include "Interrupt.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <ostream>
#include <thread>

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

void OnInterrupt(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

[[noreturn]] void EndNow() {
    Writing().lock();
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

void Watch() {
    for (;;) {
        char byte = 0;
        const ssize_t n = ::read(wakeUp[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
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
    struct sigaction previous {};
    if (::sigaction(SIGINT, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    if (::pipe2(wakeUp, O_CLOEXEC) != 0) return;
    std::thread(Watch).detach();
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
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
    ::_exit(kInterruptedExit);
}

}  // namespace Kavri::Cam::App
