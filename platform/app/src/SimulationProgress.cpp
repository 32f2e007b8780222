#include "SimulationProgress.h"

#include <algorithm>
#include <chrono>
#include <ostream>

namespace Kavri::Cam::App {

namespace {
constexpr double kQuiet = 1.0;           // seconds before the first line
constexpr double kTerminalEvery = 0.5;   // seconds between lines on a terminal
constexpr double kPipeEvery = 10.0;      // and into a pipe or a file
}  // namespace

double SimulationProgress::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

SimulationProgress::SimulationProgress(std::ostream& err, bool terminal, Clock clock)
    : err_(err), clock_(std::move(clock)), start_(clock_()), interval_(terminal ? kTerminalEvery : kPipeEvery) {}

bool SimulationProgress::Due() {
    const double now = clock_();
    if (now - start_ < kQuiet) return false;
    if (last_ >= 0.0 && now - last_ < interval_) return false;
    last_ = now;
    return true;
}

void SimulationProgress::Step(const std::string& text) {
    if (Due()) err_ << "kavricam: " << text << std::endl;
}

void SimulationProgress::Update(const std::string& id, std::size_t done, std::size_t total) {
    if (!Due()) return;
    const std::size_t percent = total ? std::min<std::size_t>(100, done * 100 / total) : 100;
    err_ << "kavricam: " << id << ": simulated " << percent << "% of its moves" << std::endl;
}

}  // namespace Kavri::Cam::App
