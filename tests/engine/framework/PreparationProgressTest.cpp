// The preparation step of a generation request: one named step whose whole
// percents are told once each, ended so that the calculation's own step
// follows, and a cancel that stops it at the next item.

#include "engine/framework/PreparationProgress.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/Async.h"
#include "kavri/host/StrategyContext.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;

namespace {

struct Told {
    std::optional<CString> operation;
    std::optional<double> fraction;
};

class Preparation : public ::testing::Test {
protected:
    void SetUp() override {
        request = StrategyContext::Create(nullptr, runner);
        request->SetProgressListener([this](const auto& operation, const auto&, auto fraction) {
            told.push_back({operation, fraction});
        });
        context.SetPreparation(std::make_shared<PreparationWatch>(request));
    }

    ManualAsyncRunner runner;
    std::shared_ptr<StrategyContext> request;
    ToolPathTaskContext context{static_cast<Machining*>(nullptr)};
    std::vector<Told> told;
};

TEST_F(Preparation, NamesItsStepOnceAndTellsEachWholePercentOnce) {
    PreparationPass pass(context, 1000, 0.5, 1.0);
    for (int i = 0; i < 1000; ++i) pass.Step();
    ASSERT_EQ(told.size(), 51u);  // 50 % to 100 %
    ASSERT_TRUE(told.front().operation);
    EXPECT_FALSE(told.front().operation->IsEmpty());
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].operation.has_value(), i == 0) << i;
        ASSERT_TRUE(told[i].fraction) << i;
        EXPECT_EQ(static_cast<int>(*told[i].fraction * 100 + 0.5), 50 + static_cast<int>(i)) << i;
    }

    // Its end leaves no step named, at 0 %, for the calculation to follow.
    context.GetPreparation()->End();
    ASSERT_EQ(told.size(), 52u);
    ASSERT_TRUE(told.back().operation);
    EXPECT_TRUE(told.back().operation->IsEmpty());
    EXPECT_EQ(told.back().fraction, 0.0);
}

TEST_F(Preparation, ACancelStopsItAtTheNextItemAndEndsItUntold) {
    PreparationPass pass(context, 10, 0.0, 1.0);
    pass.Step();
    request->Cancel();
    EXPECT_THROW(pass.Step(), PreparationCanceled);
    const size_t before = told.size();
    context.GetPreparation()->End();
    EXPECT_EQ(told.size(), before);
}

TEST_F(Preparation, OutsideAGenerationNothingIsToldOrAsked) {
    const ToolPathTaskContext checked{static_cast<Machining*>(nullptr)};
    request->Cancel();
    PreparationPass pass(checked, 3, 0.0, 1.0);
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(pass.Step());
    EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace KAVRI_UNIT_ID
