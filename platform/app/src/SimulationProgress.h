#pragma once
// Progress of a long simulation on the error stream: the machining and the
// share of its moves played. A simulation shorter than a second says nothing;
// after that a terminal gets a line every half second, a pipe or a file one
// every ten seconds at most, so a log is not flooded.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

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

private:
    // Whether a line is due now (and the time of the last one is taken).
    bool Due();

    std::ostream& err_;
    Clock clock_;
    double start_;
    double interval_;
    double last_ = -1.0;  // when the last line was written
};

}  // namespace Kavri::Cam::App
