// Direct access to a machining's model objects and parameter group, and the
// base strategy's data exchange over the real shared groups.

#include "ScriptedStrategy.h"

#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "engine/parameters/shared/GougeCollisionControlParametersAccessor.h"
#include "engine/parameters/shared/MachiningFitsBaseParametersAccessor.h"
#include "kavri/host/Document.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
TEST(DirectGeometryAccessor, AnswersTheSelectedObjectOfEachKindOrNull) {
    CKvw32Doc document;
    Part& part = document.AddObject(std::make_unique<Part>(), UniqueIdentifier::FromWords(1, 0, 0, 0), L"part");
    Fixture& fixture =
        document.AddObject(std::make_unique<Fixture>(), UniqueIdentifier::FromWords(2, 0, 0, 0), L"fixture");
    Machining& machining = document.AddMachining(std::make_unique<Machining>());
    ScriptedStrategy().RegisterGeometries(machining.GetGeometrySet());
    EXPECT_EQ(machining.GetGeometrySet().GetType(), CommonGeometries::GetGeometrySetType());
    machining.GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), &part);
    machining.GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), &fixture);  // of another class

    const DirectGeometryAccessor geometries = ScriptedStrategy::GetGeometries(machining);
    const DirectGeometryAccessor copy = geometries;
    for (const DirectGeometryAccessor* accessor : {&geometries, &copy}) {
        EXPECT_EQ(accessor->GetOwner(), &machining.GetGeometrySet());
        EXPECT_EQ(accessor->GetPart(true), &part);
        EXPECT_EQ(accessor->GetStock(true), nullptr);
        EXPECT_EQ(accessor->GetFixture(true), nullptr);
        EXPECT_EQ(accessor->GetMCS(true), nullptr);
        EXPECT_EQ(accessor->GetSafetyZone(true), nullptr);
        EXPECT_EQ(accessor->GetMovementZone(true), nullptr);
    }
}

TEST(GetStrategyParameters, CheckersAndGettersOfOneMachiningShareItsSet) {
    struct Checker : ParameterUsageChecker {
        using ParameterUsageChecker::ParameterUsageChecker;
        bool Check(BaseParameterAccessor) override { return true; }
    };
    struct Getter : DefaultValueGetter {
        using DefaultValueGetter::DefaultValueGetter;
        VariantValue GetDefaultValue(BaseParameterAccessor) override { return {}; }
    };
    Machining machining;
    TypeMachining(machining);
    Checker checker(machining);
    Getter getter(machining);
    MachiningAccessor fromChecker = GetStrategyParameters<ScriptedStrategy>(checker);
    MachiningAccessor fromGetter = GetStrategyParameters<ScriptedStrategy>(getter);
    EXPECT_EQ(fromChecker.m_parameters, &machining.GetParameters());
    EXPECT_EQ(fromGetter.m_parameters, &machining.GetParameters());
}

// A strategy set that nests the real shared groups.
GroupSpec RealGroupsSpec() {
    return GroupSpec(L"TestRealGroups", L"40000000-0000-0000-0000-000000000001",
                     {GroupParam(L"40000000-0000-0000-0000-0000000000A1", L"Fits",
                                 &MachiningFitsBaseParametersAccessor::GetType),
                      GroupParam(L"40000000-0000-0000-0000-0000000000A2", L"Geometry",
                                 &GougeCollisionControlParametersAccessor::GetType)});
}

TEST(BaseStrategyData, FindsTheRealSharedGroups) {
    static const ParametersTypeHolder holder = BuildParametersType(RealGroupsSpec(), 1);
    Machining machining;
    machining.GetParameters().SetType(holder.type, false);
    for (const auto& descriptor : holder.type->GetDescriptors())
        machining.GetParameters().SetValue(descriptor, *descriptor->GetDefaultValue());
    auto nested = [&](size_t i) {
        return &machining.GetParameters().GetValue(*holder.type->GetDescriptors()[i])->AsAggregate()->GetValue();
    };
    // The groups are found by a value they store.
    MachiningFitsBaseParametersAccessor(nested(0)).FeedRate.SetValue(DoubleValue(120.0, KVUnits::MillimeterPerMinute));
    GougeCollisionControlParametersAccessor(nested(1)).CollisionControl.SetValue(false);

    ScriptedStrategy strategy;
    StrategyDataContext data;
    data.Machining = &machining;
    data.Flags = StrategyDataFlags::FeedRate;
    EXPECT_TRUE(strategy.GetData(data));
    ASSERT_TRUE(data.FeedRate);
    EXPECT_DOUBLE_EQ(data.FeedRate->Parameter.GetValue(), 120.0);
    ASSERT_TRUE(data.RapidFeedRate);
    EXPECT_DOUBLE_EQ(data.RapidFeedRate->Parameter.GetValue(), 10000.0);

    MachiningFlagsContext flags{&machining, 0};
    strategy.CollectMachiningFlags(flags);
    EXPECT_EQ(flags.Flags, MachiningFlags::CollisionControlOff);
}
}  // namespace

}  // namespace KAVRI_UNIT_ID
