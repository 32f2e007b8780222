#pragma once
// Progress of a long simulation on the error stream: the machining and the
// share of its moves played. A simulation shorter than a second says nothing;
// after that a terminal gets a line every half second, a pipe or a file one
// every ten seconds at most, so a log is not flooded.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>

namespace Kavri::Cam::App {

class SimulationProgress {
public:
    // Seconds on a steady clock; tests pass their own.
    using Clock = std::function<double()>;
    static double SteadySeconds();

    SimulationProgress(std::ostream& err, bool terminal, Clock clock = &SteadySeconds);

    // `done` of the `total` moves of the machining `id` are played.
    void Update(const std::string& id, std::size_t done, std::size_t total);
    // The step a command that is no simulation has reached ("validating
    // roughing, 2 of 7"), under the same rules as the moves played.
    void Step(const std::string& text);
    // The progress's clock, in seconds.
    double Now() const { return clock_(); }

private:
    // Whether a line is due now (and the time of the last one is taken).
    bool Due();

    std::ostream& err_;
    Clock clock_;
    double start_;
    double interval_;
    double last_ = -1.0;  // when the last line was written
};

// The step a command is in, said again while it lasts with the seconds it has
// taken: a command busy in one long call that reports nothing (opening a
// form, drawing a picture) still shows that it works. A thread of its own
// asks a few times a second; the progress's rules decide what is written.
class StepHeartbeat {
public:
    // The thread beats every `turn`.
    explicit StepHeartbeat(SimulationProgress& progress, std::chrono::milliseconds turn = std::chrono::milliseconds(250));
    ~StepHeartbeat();
    StepHeartbeat(const StepHeartbeat&) = delete;
    StepHeartbeat& operator=(const StepHeartbeat&) = delete;

    // The step now begun, said at once when a line is due; an empty text
    // (a command waiting on its user) is not repeated.
    void Step(const std::string& text);
    // Says the step now, with the seconds it has lasted, when a line is due:
    // what the thread does at each turn.
    void Beat();

private:
    void Run();

    SimulationProgress& progress_;
    std::chrono::milliseconds turn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string text_;
    double begun_ = 0.0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace Kavri::Cam::App
