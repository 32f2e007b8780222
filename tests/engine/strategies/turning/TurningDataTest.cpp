// A turning strategy's data exchange: the host reads the tilt angle and the
// fixed trace point of the strategy base, and the feed of the turning fits.

#include "TurningScene.h"
#include "TurningTestStrategies.h"

#include "engine/framework/StrategyTable.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {
using namespace Testing;

class TestTurningDataStrategy : public BaseMwTurningStrategyT<ContourRoot, CamCommandId::CamCommandId(32)> {
public:
    UniqueIdentifier GetUID() const override { return Uid(L"{5B0A0009-0000-4000-8000-000000000001}"); }
    StrategyInfo GetInfo() const override { return CreateStrategyInfo(); }
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&&) const override { return nullptr; }
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&&) const override { return nullptr; }
    void CompleteToolPath(StrategyContext&) const override {}
};

TEST(TurningStrategyData, AnswersTheTiltAngleAndTheTracePoint) {
    TurningScene scene;
    Machining& m = scene.machining;
    TestTurningDataStrategy strategy;
    strategy.RegisterParameters(m.GetParameters());
    auto root = TestTurningDataStrategy::GetParameters(m);
    auto* turning = root.Strategy.Get()->TurningParams.Get();
    turning->TiltAngle.SetValue(DoubleValue(30, KVUnits::Degree));
    turning->FixTracePoint.SetValue(true);
    root.MachiningRegimes.Get()->FeedRate.SetValue(DoubleValue(250, KVUnits::MillimeterPerMinute));

    StrategyDataContext data;
    data.Machining = &m;
    data.Flags = StrategyDataFlags::Turning | StrategyDataFlags::FeedRate | StrategyDataFlags::ToolPointContact;
    ASSERT_TRUE(strategy.GetData(data));
    EXPECT_NEAR(data.TiltAngle, std::numbers::pi / 6, 1e-12);
    EXPECT_TRUE(data.FixTracePoint);
    ASSERT_TRUE(data.FeedRate);
    EXPECT_DOUBLE_EQ(data.FeedRate->Parameter.GetValue(), 250.0);
    EXPECT_TRUE(data.UserToolPointContact);

    // Only the turning values asked: still found in a set that holds nothing else.
    TurningScene fresh;
    strategy.RegisterParameters(fresh.machining.GetParameters());
    StrategyDataContext defaults;
    defaults.Machining = &fresh.machining;
    defaults.Flags = StrategyDataFlags::Turning;
    defaults.TiltAngle = 1.0;
    ASSERT_TRUE(strategy.GetData(defaults));
    EXPECT_EQ(defaults.TiltAngle, 0.0);
    EXPECT_FALSE(defaults.FixTracePoint);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
