// The contour strategies' defaults: the spindle direction by tool and tilt,
// allowances, limitations and the processing diameter, ranges, and the total
// depth measured on the processing area of the shaft job.

#include "TurningScene.h"
#include "TurningTestStrategies.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/TurningTools.h"
#include "TestData.h"

#include <gtest/gtest.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {
using namespace Testing;
using Turning::TurningDefaultGetter;

DoubleValue Mm(double v) { return DoubleValue(v, KVUnits::Millimeter); }
double InMm(const VariantValue& v) { return v.AsDoubleValue().GetValueAs(KVUnits::Millimeter); }

TEST(TurningSpindleDirection, FollowsTheTiltTable) {
    // side, direction, effective cutting side (0 outside, 1 inside, 2 face), tilt: clockwise (0) or not (1).
    const struct {
        int side, direction, m;
        double tilt;
        int expected;
    } rows[] = {
        {1, 2, 0, 0, 0},   {1, 1, 1, 0, 0},   {2, 1, 2, 0, 0},   {1, 2, 1, 0, 1},  {1, 1, 0, 0, 1},
        {2, 2, 0, 90, 0},  {1, 2, 1, 90, 0},  {2, 3, 2, 90, 0},  {1, 2, 0, 90, 1}, {2, 2, 2, 90, 1},
        {1, 2, 0, -90, 0}, {2, 2, 1, -90, 0}, {1, 3, 2, -90, 0}, {2, 2, 0, -90, 1},
        {2, 2, 0, 90.0000000001, 0},  // within 1e-8 of 90
        {1, 2, 0, 45, 1},  {1, 1, 1, 45, 1},  {2, 3, 2, 45, 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Turning::SpindleDirectionOf(r.side, r.direction, r.m, r.tilt), r.expected)
            << "side " << r.side << " direction " << r.direction << " m " << r.m << " tilt " << r.tilt;
}

TEST(TurningSpindleDirection, FromTheMachiningsToolAndCuttingSide) {
    TurningScene scene;
    Machining& m = scene.machining;
    auto root = TestProfileStrategy::GetParameters(m);
    auto& spindle = root.MachiningRegimes.Get()->SpindleDirection;
    TurningDefaultGetter<TestProfileStrategy> getter(m);
    EXPECT_EQ(getter(spindle).AsIntValue().GetValue(), 1) << "no tool";

    auto tool = std::make_unique<Tool>();
    tool->SetLogic(std::make_shared<ToolLogics::TurningCutter>());  // right hand, at the axis
    scene.SetTool(tool.get());
    root.Geometry.Get()->CuttingSide.SetValue(1);  // outside: m 0 with direction 2 at tilt 0
    EXPECT_EQ(getter(spindle).AsIntValue().GetValue(), 0);
    root.Geometry.Get()->CuttingSide.SetValue(2);  // inside
    EXPECT_EQ(getter(spindle).AsIntValue().GetValue(), 1);
    root.Strategy.Get()->TurningParams.Get()->TiltAngle.SetValue(DoubleValue(45, KVUnits::Degree));
    EXPECT_EQ(getter(spindle).AsIntValue().GetValue(), 1);
}

TEST(TurningStrategyDefaults, AllowancesLimitationsAndTheProcessingDiameter) {
    TurningScene scene;
    Part& part = scene.AddPart("part", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.01, 0.04));
    part.GetAllowanceProp().SetGlobalAllowanceData(PartAllowanceData::Common(Mm(0.3)));
    scene.AddStock("stock", Kavri::Geometry::MakeCylinder({0, 0, -0.002}, {0, 0, 1}, 0.015, 0.045));
    Machining& m = scene.machining;
    auto root = TestRoughStrategy::GetParameters(m);
    auto& g = *root.Geometry.Get();
    TurningDefaultGetter<TestRoughStrategy> getter(m);

    // A global allowance: the axial offset answers the common one.
    EXPECT_EQ(getter(g.PartAllowance).AsIntValue().GetValue(), 0);
    EXPECT_TRUE(getter(g.PartAllowance).AsIntValue().IsFromSource());
    EXPECT_DOUBLE_EQ(InMm(getter(g.AxialOffset)), 0.3);
    EXPECT_DOUBLE_EQ(InMm(getter(g.GlobalOffset)), 0.3);

    // Limitations from the stock: rough widens by the limits offset, and the
    // second axial limitation goes down by it.
    g.LimitsOffset.SetValue(Mm(1));
    EXPECT_NEAR(InMm(getter(g.FirstAxialLimitation)), 44.0, 1e-6);
    EXPECT_NEAR(InMm(getter(g.SecondAxialLimitation.Get()->Numeric)), -3.0, 1e-6);
    EXPECT_NEAR(InMm(getter(g.FirstRadialLimitation.Get()->TotalOffset)), 32.0, 1e-6);
    // The stock reaches the axis: twice its smallest radius is 0; the offset
    // comes off only when the stored diameter leaves room for it.
    g.SecondRadialLimitation.Get()->Numeric.SetValue(Mm(0.2));
    EXPECT_NEAR(InMm(getter(g.SecondRadialLimitation)), 0.0, 1e-6);
    g.SecondRadialLimitation.Get()->Numeric.SetValue(Mm(4));
    EXPECT_NEAR(InMm(getter(g.SecondRadialLimitation)), -2.0, 1e-6);

    // The processing diameter compares both limitations in its own unit.
    g.FirstRadialLimitation.Get()->Numeric.SetValue(Mm(40));
    g.SecondRadialLimitation.Get()->Numeric.SetValue(DoubleValue(0.05, KVUnits::Meter));
    EXPECT_NEAR(InMm(getter(root.MachiningRegimes.Get()->ProcessingDiameter)), 50.0, 1e-9);

    // Feeds in the unit of the parameter asked.
    root.MachiningRegimes.Get()->FeedRate.SetValue(DoubleValue(0.3, KVUnits::MeterPerMinute));
    EXPECT_NEAR(getter(root.MachiningRegimes.Get()->TransferFeedRate).AsDoubleValue().GetValueAs(KVUnits::MillimeterPerMinute),
                300.0, 1e-9);
    // Anything else goes to the auxiliary getter; what neither knows is empty.
    EXPECT_TRUE(getter(root.AuxiliaryTransformations.Get()->MovementLevel.Get()->X).IsValid());
    EXPECT_FALSE(getter(root.AuxiliaryTransformations.Get()->Transition.Get()->Type).IsValid());
}

TEST(TurningStrategyDefaults, RangesAreTheLimitationsAsStored) {
    TurningScene scene;
    Machining& m = scene.machining;
    auto root = TestGrooveStrategy::GetParameters(m);
    auto& g = *root.Geometry.Get();
    g.FirstAxialLimitation.Get()->TotalOffset.SetValue(Mm(-30));
    g.SecondAxialLimitation.Get()->TotalOffset.SetValue(Mm(-10));
    g.FirstRadialLimitation.Get()->TotalOffset.SetValue(Mm(60));
    g.SecondRadialLimitation.Get()->TotalOffset.SetValue(Mm(20));
    TurningDefaultGetter<TestGrooveStrategy> getter(m);
    const auto axial = getter.GetAxialRange(), radial = getter.GetRadialRange();
    EXPECT_DOUBLE_EQ(axial.GetMinAs(KVUnits::Meter), -0.01) << "the first below the second: minimum above maximum";
    EXPECT_DOUBLE_EQ(axial.GetMaxAs(KVUnits::Meter), -0.03);
    EXPECT_DOUBLE_EQ(radial.GetMinAs(KVUnits::Meter), 0.01);
    EXPECT_DOUBLE_EQ(radial.GetMaxAs(KVUnits::Meter), 0.03);
}

// The rough strategy on the shaft job: the region between bar and shaft
// within Z -90 to -10 mm (MCS) and diameters 0 to 50 mm.
struct ShaftRough {
    LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"));
    Machining machining;
    ShaftRough() {
        CKvw32Doc& doc = *loaded.document;
        machining.SetDocument(&doc);
        GeometrySet& set = machining.GetGeometrySet();
        set.SetType(CommonGeometries::GetGeometrySetType(), false);
        set.SetModelObject(CommonGeometries::PartKind(), doc.GetObjectsOf<Part>().front());
        set.SetModelObject(CommonGeometries::StockKind(), doc.GetObjectsOf<Stock>().front());
        set.SetModelObject(CommonGeometries::McsKind(), doc.GetObjectsOf<MCS>().front());
        auto root = TestRoughStrategy::GetParameters(machining);
        auto& g = *root.Geometry.Get();
        g.FirstAxialLimitation.Get()->TotalOffset.SetValue(Mm(-10));
        g.SecondAxialLimitation.Get()->TotalOffset.SetValue(Mm(-90));
        g.FirstRadialLimitation.Get()->TotalOffset.SetValue(Mm(50));
        g.SecondRadialLimitation.Get()->TotalOffset.SetValue(Mm(0));
    }
};

TEST(TurningTotalDepth, IsTheProcessingAreasExtentOnTheShaft) {
    ShaftRough job;
    NoEntityLeftBehind noLeak;
    auto root = TestRoughStrategy::GetParameters(job.machining);
    auto& depth = root.Strategy.Get()->TotalDepth;
    TurningDefaultGetter<TestRoughStrategy> getter(job.machining);
    // Axial passes: the region's thickness across the axis, from the thread
    // relief's 9 mm to 22.5 mm.
    EXPECT_NEAR(InMm(getter(depth)), 13.5, 1e-4);
    // Radial passes: its length along the axis, -90 to -10 mm.
    root.Strategy.Get()->Pattern.SetValue(1);
    EXPECT_NEAR(InMm(getter(depth)), 80.0, 1e-4);
}

TEST(TurningTotalDepth, FallsBackToTheRangesWithoutARegion) {
    {
        // The stock is the part: no region; the axial range's length.
        TurningScene scene;
        scene.AddPart("part", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.01, 0.04));
        scene.AddStock("stock", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.01, 0.04));
        auto root = TestRoughStrategy::GetParameters(scene.machining);
        root.Geometry.Get()->FirstAxialLimitation.Get()->TotalOffset.SetValue(Mm(30));
        root.Geometry.Get()->SecondAxialLimitation.Get()->TotalOffset.SetValue(Mm(10));
        TurningDefaultGetter<TestRoughStrategy> getter(scene.machining);
        EXPECT_NEAR(InMm(getter(root.Strategy.Get()->TotalDepth)), 20.0, 1e-9);
    }
    {
        // No part and no stock: 0 without unit.
        TurningScene scene;
        auto root = TestRoughStrategy::GetParameters(scene.machining);
        const DoubleValue depth = TurningDefaultGetter<TestRoughStrategy>(scene.machining)(root.Strategy.Get()->TotalDepth);
        EXPECT_EQ(depth.GetValue(), 0.0);
        EXPECT_FALSE(depth.HasUnit());
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
