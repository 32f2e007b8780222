// The simulation's progress lines on a clock the test turns: quiet for the
// first second, then at most every half second on a terminal and every ten
// seconds into a pipe, whatever the number of updates.

#include "TestFiles.h"

#include "SimulationProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <sstream>
#include <streambuf>
#include <thread>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace {

using Kavri::Cam::App::SimulationProgress;
using Kavri::Cam::App::StepHeartbeat;

using Kavri::Testing::Lines;

// A 30-second simulation of 3,000 moves updated every 10 ms of its clock.
std::vector<std::string> Simulate(bool terminal, double seconds) {
    std::ostringstream err;
    double now = 100.0;
    SimulationProgress progress(err, terminal, [&now] { return now; });
    const int updates = static_cast<int>(seconds * 100);
    for (int k = 1; k <= updates; ++k) {
        now = 100.0 + k * 0.01;
        progress.Update("rough", static_cast<std::size_t>(k), static_cast<std::size_t>(updates));
    }
    return Lines(err.str());
}

TEST(SimulationProgress, TerminalGetsALineAtLeastEverySecondAfterTheFirst) {
    const auto lines = Simulate(true, 30.0);
    // From 1 s to 30 s, one line each half second.
    EXPECT_GE(lines.size(), 57u);
    EXPECT_LE(lines.size(), 59u);
    EXPECT_EQ(lines.front(), "kavricam: rough: simulated 3% of its moves");
    EXPECT_EQ(lines.back().rfind("kavricam: rough: simulated ", 0), 0u);
}

TEST(SimulationProgress, PipeIsNotFlooded) {
    EXPECT_EQ(Simulate(false, 30.0).size(), 3u);  // at 1 s, 11 s and 21 s
}

TEST(SimulationProgress, ShortSimulationSaysNothing) {
    EXPECT_TRUE(Simulate(true, 0.99).empty());
    EXPECT_TRUE(Simulate(false, 0.99).empty());
}

// The steps of a command that is no simulation (validate, form) follow the
// same rules: quiet for the first second, then at most every half second.
TEST(SimulationProgress, StepsOfOtherCommandsKeepTheSameRules) {
    std::ostringstream err;
    double now = 0.0;
    SimulationProgress progress(err, true, [&now] { return now; });
    const std::pair<double, const char*> steps[] = {
        {0.5, "validating a, 1 of 4"}, {1.2, "validating b, 2 of 4"}, {1.4, "validating c, 3 of 4"}, {2.0, "validating d, 4 of 4"}};
    for (const auto& [at, text] : steps) {
        now = at;
        progress.Step(text);
    }
    EXPECT_EQ(Lines(err.str()), (std::vector<std::string>{"kavricam: validating b, 2 of 4", "kavricam: validating d, 4 of 4"}));
}

// A step that lasts is said again with its seconds, under the same rules.
// The test beats on its own clock; the heartbeat's thread waits an hour.
TEST(SimulationProgress, AStepThatLastsIsSaidAgainWithItsSeconds) {
    std::ostringstream err;
    double now = 0.0;
    SimulationProgress progress(err, true, [&now] { return now; });
    StepHeartbeat step(progress, std::chrono::hours(1));
    step.Step("loading job.kcam.json");
    const std::pair<double, const char*> beats[] = {{0.5, nullptr}, {1.2, "opening the form of \"rough\""}, {3.0, nullptr},
                                                    {3.2, nullptr}, {4.4, ""}, {9.0, nullptr}};
    for (const auto& [at, begin] : beats) {
        now = at;
        if (begin) step.Step(begin);
        step.Beat();
    }
    EXPECT_EQ(Lines(err.str()), (std::vector<std::string>{"kavricam: opening the form of \"rough\"",
                                                          "kavricam: opening the form of \"rough\", 2 s"}))
        << "quiet in the first second, the step again after it, and nothing once no step is in progress";
}

// Memory that runs out while a step lasts (a load too large for the machine)
// costs the beats, not the program: the step's own error says what happened.
TEST(SimulationProgress, ABeatThatFindsNoMemoryIsSkipped) {
    struct NoMemory : std::streambuf {
        int_type overflow(int_type) override { throw std::bad_alloc(); }
        std::streamsize xsputn(const char*, std::streamsize) override { throw std::bad_alloc(); }
    } full;
    std::ostream err(&full);
    err.exceptions(std::ios::badbit);
    // A second passes at every look at the clock: every beat is due.
    std::atomic<int> seconds{0};
    SimulationProgress progress(err, true, [&seconds] { return static_cast<double>(seconds++); });
    {
        StepHeartbeat step(progress, std::chrono::milliseconds(1));
        EXPECT_THROW(step.Step("loading strip.stl"), std::bad_alloc);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    SUCCEED() << "the heartbeat's thread lived through its beats and was joined";
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
