#include "SimulationProgress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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

// Each line goes out in one write, so that lines of other threads do not cut into it.
void SimulationProgress::Step(const std::string& text) {
    if (Due()) err_ << ("kavricam: " + text + "\n") << std::flush;
}

void SimulationProgress::Update(const std::string& id, std::size_t done, std::size_t total) {
    if (!Due()) return;
    const std::size_t percent = total ? std::min<std::size_t>(100, done * 100 / total) : 100;
    err_ << ("kavricam: " + id + ": simulated " + std::to_string(percent) + "% of its moves\n") << std::flush;
}

StepHeartbeat::StepHeartbeat(SimulationProgress& progress, std::chrono::milliseconds turn)
    : progress_(progress), turn_(turn), thread_([this] { Run(); }) {}

StepHeartbeat::~StepHeartbeat() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void StepHeartbeat::Step(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    text_ = text;
    begun_ = progress_.Now();
    if (!text_.empty()) progress_.Step(text_);
}

void StepHeartbeat::Beat() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (text_.empty()) return;
    const long seconds = std::lround(progress_.Now() - begun_);
    progress_.Step(seconds > 0 ? text_ + ", " + std::to_string(seconds) + " s" : text_);
}

void StepHeartbeat::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, turn_, [this] { return stop_; })) {
        lock.unlock();
        // A beat is only a reassurance: where memory has run out (the load it
        // watches reports that) it is skipped, never the end of the program.
        try {
            Beat();
        } catch (const std::exception&) {
        }
        lock.lock();
    }
}

}  // namespace Kavri::Cam::App
