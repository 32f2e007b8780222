// Starts a test on the processors ctest allotted it, so that the tests it
// runs side by side do not share processors.
//
// The calculation runs its loops on a thread pool as wide as the processors
// the process may use. With ctest running one test per processor and each
// test's pool as wide as the machine, the pools' idle threads spin against
// each other's work and the processor time of the suite runs to several
// times the work done. ctest hands each test its processors through the
// CTEST_RESOURCE_GROUP_* variables when it runs with a resource file (the
// Makefile's `test` and `sweep`); each "cpus" id is the position of a
// processor among those this program may use. Without them the test runs
// as it would have.
//
// With KAVRI_TEST_CPU_LOG naming a file, the test runs as a child and a line
// is added to the file when it ends: the processor seconds of the test and
// every program it waited for (user, system), its wall seconds, and its
// first argument (a GoogleTest case's filter): what each test costs, the
// figures bench/README.md gives.
//
// Usage: run_on_allotted_cpus PROGRAM [ARGUMENTS...]

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The ids of "id:N,slots:M" entries, separated by ';'.
void ReadIds(const char* text, std::vector<long>& ids) {
    std::string s(text);
    for (std::size_t at = s.find("id:"); at != std::string::npos; at = s.find("id:", at + 3)) {
        char* end = nullptr;
        const long id = std::strtol(s.c_str() + at + 3, &end, 10);
        if (end != s.c_str() + at + 3 && id >= 0) ids.push_back(id);
    }
}

std::vector<long> AllottedIds() {
    std::vector<long> ids;
    const char* count = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
    if (!count) return ids;
    const long groups = std::strtol(count, nullptr, 10);
    for (long g = 0; g < groups; ++g) {
        const std::string name = "CTEST_RESOURCE_GROUP_" + std::to_string(g) + "_CPUS";
        if (const char* value = std::getenv(name.c_str())) ReadIds(value, ids);
    }
    return ids;
}

// Keeps the process on the allotted processors; leaves it as it is when
// nothing was allotted or the allotment names none it may use.
void PinToAllotted(const std::vector<long>& ids) {
    if (ids.empty()) return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    std::vector<int> usable;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) usable.push_back(cpu);
    if (usable.empty()) return;
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (const long id : ids) CPU_SET(usable[static_cast<std::size_t>(id) % usable.size()], &pinned);
    sched_setaffinity(0, sizeof pinned, &pinned);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs the test as a child and logs what it cost; the test's exit status.
int RunAndLog(char** command, const char* log) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test ctest stops by its time limit stops with it
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    rusage used{};
    getrusage(RUSAGE_CHILDREN, &used);
    if (FILE* f = std::fopen(log, "a")) {
        std::fprintf(f, "%.2f %.2f %.2f %s\n", Seconds(used.ru_utime), Seconds(used.ru_stime), wall.count(),
                     command[1] ? command[1] : command[0]);
        std::fclose(f);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    PinToAllotted(AllottedIds());
    if (const char* log = std::getenv("KAVRI_TEST_CPU_LOG"); log && *log) return RunAndLog(argv + 1, log);
    execvp(argv[1], argv + 1);
    std::fprintf(stderr, "%s: cannot start %s: %s\n", argv[0], argv[1], std::strerror(errno));
    return 127;
}
