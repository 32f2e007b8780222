// One progress bar shared by several runs: each run's fraction fills its
// step, whole steps move the bar on, texts and cancellation pass through.

#include "kavri/host/MultiProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace Kavri::Cam {
namespace KAVRI_UNIT_ID {

namespace {

struct Recorder : IProgress {
    struct Call {
        std::optional<CString> operation;
        std::optional<double> fraction;
    };
    std::vector<Call> calls;
    bool canceled = false;

    void Update(const std::optional<CString>& operation, const std::optional<CString>&,
                std::optional<double> fraction) override {
        calls.push_back({operation, fraction});
    }
    bool IsCanceled() const override { return canceled; }
    double Last() const { return calls.back().fraction.value_or(-1.0); }
};

TEST(MultiProgress, RunsFillTheirStepAndStepsMoveTheBarOn) {
    Recorder target;
    auto progress = std::make_shared<MultiProgress>(target, 0);
    progress->SetGlobalCount(4);

    // Table: what happens, then where the whole bar stands.
    progress->Update(std::nullopt, std::nullopt, 0.5);
    EXPECT_DOUBLE_EQ(target.Last(), 0.125);
    progress->IncGlobalIndex(1);
    EXPECT_DOUBLE_EQ(target.Last(), 0.25);
    progress->Update(std::nullopt, std::nullopt, 1.0);
    EXPECT_DOUBLE_EQ(target.Last(), 0.5);
    progress->IncGlobalIndex(2);  // a skipped layer takes two steps at once
    EXPECT_DOUBLE_EQ(target.Last(), 0.75);
    EXPECT_EQ(progress->GetGlobalIndex(), 3);

    // Out of range: fractions kept within the step, the index within the count.
    progress->Update(std::nullopt, std::nullopt, 7.0);
    EXPECT_DOUBLE_EQ(target.Last(), 1.0);
    progress->Update(std::nullopt, std::nullopt, -3.0);
    EXPECT_DOUBLE_EQ(target.Last(), 0.75);
    progress->Update(std::nullopt, std::nullopt, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(target.Last(), 0.75);
    progress->IncGlobalIndex(std::numeric_limits<int>::max());
    EXPECT_EQ(progress->GetGlobalIndex(), 4);
    progress->Update(std::nullopt, std::nullopt, 0.5);
    EXPECT_DOUBLE_EQ(target.Last(), 1.0);
    progress->IncGlobalIndex(-10);
    EXPECT_EQ(progress->GetGlobalIndex(), 0);
    // A smaller count pulls the index back within it.
    progress->IncGlobalIndex(3);
    progress->SetGlobalCount(2);
    EXPECT_EQ(progress->GetGlobalIndex(), 2);
}

TEST(MultiProgress, WithoutStepsARunOwnsTheBarAndTextsAndCancellationPassThrough) {
    Recorder target;
    MultiProgress progress(target);
    progress.IncGlobalIndex(1);  // nothing to move: no report
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(progress.GetGlobalIndex(), 0);
    progress.Update(CString(L"Layer"), std::nullopt, 0.4);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(target.Last(), 0.4);
    EXPECT_EQ(target.calls.back().operation, CString(L"Layer"));
    // A text without a fraction stays without one.
    progress.Update(CString(L"Link"), std::nullopt, std::nullopt);
    EXPECT_FALSE(target.calls.back().fraction.has_value());

    EXPECT_FALSE(progress.IsCanceled());
    target.canceled = true;
    EXPECT_TRUE(progress.IsCanceled());
}

TEST(MultiProgress, OverASharedHolderThatOwnsNothing) {
    Recorder target;
    // As a task wraps the context's progress: the holder does not delete it.
    std::shared_ptr<IProgress> borrowed(&target, [](IProgress*) {});
    auto progress = std::make_shared<MultiProgress>(borrowed);
    borrowed.reset();
    progress->SetGlobalCount(2);
    progress->Update(std::nullopt, std::nullopt, 1.0);
    EXPECT_DOUBLE_EQ(target.Last(), 0.5);
    EXPECT_THROW(MultiProgress(std::shared_ptr<IProgress>()), std::invalid_argument);
}

TEST(MultiProgress, StepsFromOneThreadAndRunReportsFromAnotherKeepTheCount) {
    struct Counting : IProgress {
        std::atomic<int> updates{0};
        void Update(const std::optional<CString>&, const std::optional<CString>&, std::optional<double> f) override {
            if (f && (*f < 0.0 || *f > 1.0)) std::abort();
            ++updates;
        }
        bool IsCanceled() const override { return false; }
    } target;
    MultiProgress progress(target, 1000);
    std::thread runs([&] {
        for (int i = 0; i < 1000; ++i) progress.Update(std::nullopt, std::nullopt, (i % 10) / 10.0);
    });
    for (int i = 0; i < 1000; ++i) progress.IncGlobalIndex(1);
    runs.join();
    EXPECT_EQ(progress.GetGlobalIndex(), 1000);
    EXPECT_EQ(target.updates.load(), 2000);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam
