#pragma once
// Helpers of the channel tests: unique names, child processes.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace KavriTest {

// A queue or connection base name unique to this test process.
inline std::string UniqueName(const std::string& stem) {
    static std::atomic<int> counter{0};
    return "kvtest_" + stem + "_" + std::to_string(::getpid()) + "x" + std::to_string(counter++);
}

// Runs body in a forked child that ends with its result (99 when it throws),
// without running the parent's destructors or test teardown.
inline pid_t Fork(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    return pid;
}

// The child's exit code, -1 when it did not end within the time, -2 when it was killed.
inline int WaitExit(pid_t pid, std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        if (r < 0) return -3;
        if (std::chrono::steady_clock::now() > end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// True while the child has not ended (reaps it when it has).
inline bool ChildRunning(pid_t pid, int* exitCode = nullptr) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid && exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    return false;
}

inline void KillAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A child that is killed and reaped when the test leaves its scope on any
// path, so that a failed assertion never leaves a process behind.
class ChildGuard {
public:
    explicit ChildGuard(pid_t pid) : m_pid(pid) {}
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;
    ~ChildGuard() {
        if (m_pid > 0) KillAndReap(m_pid);
    }
    pid_t pid() const { return m_pid; }
    // The child's exit code as WaitExit gives it; the guard no longer owns it
    // once it has ended.
    int Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
        const int code = WaitExit(m_pid, timeout);
        if (code != -1) m_pid = -1;
        return code;
    }
    // Ends the child now and reaps it.
    void Kill() {
        if (m_pid > 0) KillAndReap(m_pid);
        m_pid = -1;
    }

private:
    pid_t m_pid;
};

inline long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace KavriTest
