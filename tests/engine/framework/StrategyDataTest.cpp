// The values the host reads and writes through the shared groups, the
// machining flags, registration and the recomputation of values from source.

#include "ScriptedStrategy.h"

#include "engine/framework/StrategyData.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
using Exchange = StrategyDataExchange<DataGroups>;

class StrategyDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TypeMachining(machining);
        data.Machining = &machining;
    }
    // Stores the nested groups (a group read only as the type's default is not searched).
    MachiningAccessor StoredGroups() {
        MachiningAccessor parameters(&machining.GetParameters());
        parameters.MachiningFits.Get();
        parameters.Strategy.Get()->CutterRadiusCompensation.Get();
        parameters.Geometry.Get();
        return parameters;
    }
    Machining machining;
    StrategyDataContext data;
};

TEST_F(StrategyDataFixture, AnyFeedBitFillsAllThreeFeeds) {
    auto parameters = StoredGroups();
    parameters.MachiningFits.Get()->FeedRate.SetValue(DoubleValue(250.0, KVUnits::MillimeterPerMinute));
    data.Flags = StrategyDataFlags::RapidFeedRate;
    EXPECT_TRUE(Exchange::GetData(data, L"mm/rev"));
    ASSERT_TRUE(data.FeedRate && data.RapidFeedRate && data.SpindleSpeed);
    EXPECT_DOUBLE_EQ(data.FeedRate->Parameter.GetValue(), 250.0);
    EXPECT_EQ(data.FeedRate->Parameter.GetUnitId(), L"mm/min");
    EXPECT_EQ(data.FeedRate->UnitText, CString(L"mm/rev"));
    EXPECT_DOUBLE_EQ(data.RapidFeedRate->Parameter.GetValue(), 10000.0);
    EXPECT_TRUE(data.RapidFeedRate->UnitText.IsEmpty());
    EXPECT_DOUBLE_EQ(data.SpindleSpeed->Parameter.GetValue(), 1000.0);
}

TEST_F(StrategyDataFixture, GroupsStoredOnlyAsDefaultsAreNotFound) {
    data.Flags = StrategyDataFlags::FeedRate | StrategyDataFlags::CutterCompensation;
    EXPECT_FALSE(Exchange::GetData(data, L""));
    EXPECT_FALSE(data.FeedRate);
    StrategyDataContext noMachining;
    noMachining.Flags = data.Flags;
    EXPECT_FALSE(Exchange::GetData(noMachining, L"")) << "no machining";
}

TEST_F(StrategyDataFixture, CompensationValuesOutsideTheirRangesAreNotTransferred) {
    auto parameters = StoredGroups();
    auto* compensation = parameters.Strategy.Get()->CutterRadiusCompensation.Get();
    compensation->CutterRadiusCompensationType.SetValue(7);
    compensation->OffsetSide.SetValue(3);
    compensation->Offset.SetValue(DoubleValue(2.0, KVUnits::Millimeter));
    data.Flags = StrategyDataFlags::CutterCompensation;
    data.CompensationType = 2;
    EXPECT_TRUE(Exchange::GetData(data, L""));
    EXPECT_EQ(data.CompensationType, 2) << "a stored 7 leaves it unchanged";
    EXPECT_EQ(data.CompensationSide, 3);
    EXPECT_DOUBLE_EQ(data.CompensationOffset, 0.002);

    data.CompensationType = 7;
    data.CompensationSide = 4;
    data.CompensationOffset = 0.005;
    EXPECT_TRUE(Exchange::SetData(data));
    EXPECT_EQ(compensation->CutterRadiusCompensationType.GetValue(), 7) << "stored before; 7 is not written";
    EXPECT_EQ(compensation->OffsetSide.GetValue(), 4);
    EXPECT_DOUBLE_EQ(compensation->Offset.GetValueAs(KVUnits::Meter), 0.005);
}

// The compensation type runs from 0 to 3, the side from 0 to 4: each bound
// and its neighbour outside, in both directions of the exchange.
TEST_F(StrategyDataFixture, CompensationRangesEndExactlyAtTheirBounds) {
    auto parameters = StoredGroups();
    auto* compensation = parameters.Strategy.Get()->CutterRadiusCompensation.Get();
    constexpr uint8_t kUnset = 9;  // what the host held before the call
    const struct {
        int type;
        int side;
        bool typeTransferred;
        bool sideTransferred;
    } rows[] = {{-1, -1, false, false}, {0, 0, true, true}, {3, 4, true, true}, {4, 5, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << ", side " << row.side);
        compensation->CutterRadiusCompensationType.SetValue(row.type);
        compensation->OffsetSide.SetValue(row.side);
        data.Flags = StrategyDataFlags::CutterCompensation;
        data.CompensationType = kUnset;
        data.CompensationSide = kUnset;
        EXPECT_TRUE(Exchange::GetData(data, L""));
        EXPECT_EQ(data.CompensationType, row.typeTransferred ? row.type : kUnset);
        EXPECT_EQ(data.CompensationSide, row.sideTransferred ? row.side : kUnset);

        if (row.type < 0) continue;  // the host's fields hold no negative numbers
        compensation->CutterRadiusCompensationType.SetValue(1);
        compensation->OffsetSide.SetValue(1);
        data.CompensationType = static_cast<uint8_t>(row.type);
        data.CompensationSide = static_cast<uint8_t>(row.side);
        EXPECT_TRUE(Exchange::SetData(data));
        EXPECT_EQ(compensation->CutterRadiusCompensationType.GetValue(), row.typeTransferred ? row.type : 1);
        EXPECT_EQ(compensation->OffsetSide.GetValue(), row.sideTransferred ? row.side : 1);
    }
}

TEST_F(StrategyDataFixture, SetDataWritesOneFeedAndTheFeedRateWins) {
    auto parameters = StoredGroups();
    auto* fits = parameters.MachiningFits.Get();
    struct Row {
        uint32_t flags;
        bool feedPresent;
        bool speedPresent;
        double feed;
        double speed;
        bool answer;
    };
    const Row rows[] = {
        {StrategyDataFlags::FeedRate | StrategyDataFlags::SpindleSpeed, true, true, 300.0, 1000.0, true},
        {StrategyDataFlags::FeedRate | StrategyDataFlags::SpindleSpeed, false, true, 100.0, 2000.0, true},
        {StrategyDataFlags::RapidFeedRate, true, true, 100.0, 1000.0, false},
    };
    for (const Row& row : rows) {
        fits->FeedRate.SetValue(DoubleValue(100.0, KVUnits::MillimeterPerMinute));
        fits->SpindleSpeed.SetValue(DoubleValue(1000.0, KVUnits::RevolutionsPerMinute));
        StrategyDataContext edit;
        edit.Machining = &machining;
        edit.Flags = row.flags;
        if (row.feedPresent) edit.FeedRate.emplace(kvaux::RealParameter(300.0, L"mm/min"), CString());
        if (row.speedPresent) edit.SpindleSpeed.emplace(kvaux::RealParameter(2000.0, L"rpm"), CString());
        EXPECT_EQ(Exchange::SetData(edit), row.answer);
        EXPECT_DOUBLE_EQ(fits->FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), row.feed);
        EXPECT_DOUBLE_EQ(fits->SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), row.speed);
    }
}

TEST_F(StrategyDataFixture, ToolPointContact) {
    data.Flags = StrategyDataFlags::ToolPointContact;
    data.UserToolPointContact = true;
    EXPECT_TRUE(Exchange::GetData(data, L"")) << "answered also when nothing is stored";
    EXPECT_FALSE(data.UserToolPointContact);

    MachiningAccessor(&machining.GetParameters()).Strategy.Get()->ToolPointContact.SetValue(4);
    EXPECT_TRUE(Exchange::GetData(data, L""));
    EXPECT_TRUE(data.UserToolPointContact);

    StrategyDataContext noMachining;
    noMachining.Flags = StrategyDataFlags::ToolPointContact;
    EXPECT_TRUE(Exchange::GetTurningData(noMachining, L""));
    EXPECT_TRUE(noMachining.UserToolPointContact) << "turning: always set by the user";
}

TEST_F(StrategyDataFixture, TurningValuesAreFoundAlsoAsDefaults) {
    data.Flags = StrategyDataFlags::Turning;
    EXPECT_TRUE(Exchange::GetTurningData(data, L""));
    EXPECT_NEAR(data.TiltAngle, 3.14159265358979 / 2, 1e-12);
    EXPECT_TRUE(data.FixTracePoint);
}

TEST_F(StrategyDataFixture, CollisionControlOffSetsOneFlag) {
    auto parameters = StoredGroups();
    MachiningFlagsContext flags{&machining, 0x5};
    Exchange::CollectMachiningFlags(flags);
    EXPECT_EQ(flags.Flags, 0x5u) << "collision control on";
    parameters.Geometry.Get()->CollisionControl.SetValue(false);
    Exchange::CollectMachiningFlags(flags);
    EXPECT_EQ(flags.Flags, 0x5u | MachiningFlags::CollisionControlOff);

    Machining untouched;
    TypeMachining(untouched);
    MachiningFlagsContext none{&untouched, 0};
    Exchange::CollectMachiningFlags(none);
    EXPECT_EQ(none.Flags, 0u) << "no stored group";
}

TEST_F(StrategyDataFixture, DepthFirstSearchesReachDefaultsAtEveryLevel) {
    const Parameters& set = machining.GetParameters();
    const Parameters* compensation = FindNestedParametersOfType(&set, CompensationAccessor::GetType().get());
    ASSERT_NE(compensation, nullptr);
    EXPECT_EQ(compensation->GetType()->GetUID(), CompensationAccessor::GetType()->GetUID());
    const BaseValue* offset = FindParameterValue(&set, CompensationAccessor(nullptr).Offset.GetParameterUID());
    EXPECT_EQ(offset, nullptr) << "defaults hold no stored value";
    StoredGroups().Strategy.Get()->CutterRadiusCompensation.Get()->Offset.SetValue(DoubleValue(1.0, KVUnits::Millimeter));
    offset = FindParameterValue(&set, CompensationAccessor(nullptr).Offset.GetParameterUID());
    ASSERT_NE(offset, nullptr);
    EXPECT_DOUBLE_EQ(offset->AsDouble()->GetValue(), 1.0);
    EXPECT_EQ(FindNestedParametersOfType(nullptr, CompensationAccessor::GetType().get()), nullptr);
}

class Regeneration : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScript();
        strategy.RegisterParameters(machining.GetParameters());
    }
    Machining machining;
    ScriptedStrategy strategy;
};

TEST_F(Regeneration, RegisterParametersTypesTheSetWithTheSharedType) {
    EXPECT_EQ(machining.GetParameters().GetType(), MachiningAccessor::GetType());
    EXPECT_EQ(strategy.GetParametersType(), strategy.GetParametersType());
}

TEST_F(Regeneration, OnlyTheStrategysOwnSetOfTheCurrentVersionReachesTheHandler) {
    MachiningAccessor parameters(&machining.GetParameters());
    StrategyRegenerateContext request(&machining);
    ValueFromSourceRegenerateContext value(&machining.GetParameters(), {{parameters.Depth.GetParameterUID(), -1}},
                                           nullptr);
    Script().handleFromSource = [](ValueFromSourceContext&) { return true; };
    EXPECT_TRUE(strategy.RegenerateValueFromSource(request, value));
    EXPECT_EQ(Script().handlerCalls, 1);

    auto older = std::make_shared<ParametersType>(MachiningAccessor::GetType()->GetName(),
                                                  MachiningAccessor::GetType()->GetUID(),
                                                  MachiningAccessor::GetVersion() - 1,
                                                  MachiningAccessor::GetType()->GetDescriptors());
    Parameters oldSet(older);
    ValueFromSourceRegenerateContext oldValue(&oldSet, {{parameters.Depth.GetParameterUID(), -1}}, nullptr);
    EXPECT_FALSE(strategy.RegenerateValueFromSource(request, oldValue));
    Parameters nested(FitsAccessor::GetType());
    ValueFromSourceRegenerateContext otherType(&nested, {}, nullptr);
    EXPECT_FALSE(strategy.RegenerateValueFromSource(request, otherType));
    EXPECT_EQ(Script().handlerCalls, 1);
}

TEST_F(Regeneration, RequestsTellApartOneParameterInTwoGroupInstances) {
    MachiningAccessor parameters(&machining.GetParameters());
    auto* compensation = parameters.Strategy.Get()->CutterRadiusCompensation.Get();
    Parameters elsewhere(CompensationAccessor::GetType());
    CompensationAccessor copy(&elsewhere);
    StrategyRegenerateContext request(&machining);
    auto& compensationHolder = parameters.Strategy.Get()->CutterRadiusCompensation;
    ValueFromSourceRegenerateContext value(&machining.GetParameters(),
                                           {{parameters.Strategy.GetParameterUID(), -1},
                                            {compensationHolder.GetParameterUID(), -1},
                                            {compensation->Offset.GetParameterUID(), -1}},
                                           nullptr);
    ValueFromSourceContext context(request, value);
    EXPECT_EQ(context.GetMachining(), &machining);
    EXPECT_TRUE(context.IsForParameter(compensation->Offset));
    EXPECT_FALSE(context.IsForParameter(copy.Offset));
    EXPECT_FALSE(context.IsForParameter(compensation->OffsetSide));
    EXPECT_TRUE(context.IsForParameterPath({&parameters.Strategy, &compensationHolder, &compensation->Offset}));
    EXPECT_FALSE(context.IsForParameterPath({&parameters.Strategy, &compensation->Offset}));
    EXPECT_FALSE(context.IsForParameterPath({}));
    ValueFromSourceRegenerateContext emptyPath(&machining.GetParameters(), {}, nullptr);
    EXPECT_FALSE(ValueFromSourceContext(request, emptyPath).IsForParameterPath({}));
}
}  // namespace

}  // namespace KAVRI_UNIT_ID
