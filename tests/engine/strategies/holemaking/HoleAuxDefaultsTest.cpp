// The hole auxiliary defaults: safe gap, cut tolerance, movement level and its
// zone display, approach and retract positions, start and end points, over a
// drilling-like test strategy and thread milling.

#include "TestNames.h"
#include "HoleTestScene.h"

#include "engine/strategies/holemaking/HoleMakingAuxDefaultGetter.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;
using KVM::SSE::Vector3d;

namespace {
double InMmOf(const VariantValue& v) { return InMm(v.AsDoubleValue()); }
}  // namespace

TEST(HoleAuxDefaults, SafeGapAndCutTolerance) {
    HoleScene scene;
    auto p = scene.Type<TestReaming>();
    HoleMakingAuxDefaultGetter<TestReaming> getter(scene.machining);
    auto& geometry = *p.Geometry.Get();

    // Without a fixture the descriptor default, in the stored value's unit.
    geometry.SafeGap.SetValue(DoubleValue(0.002, KVUnits::Meter.GetUnit()));
    DoubleValue gap = getter(geometry.SafeGap).AsDoubleValue();
    EXPECT_EQ(gap.GetUnit(), KVUnits::Meter.GetUnit());
    EXPECT_DOUBLE_EQ(gap.GetValue(), 0.0);
    geometry.SafeGap.SetValue(Mm(2));
    Fixture& fixture = scene.SetFixture(&scene.Block("vice", {-20, 0, 0}, {0, 50, 15}));
    fixture.SetSafetyDistance(DoubleValue(0.005, KVUnits::Meter.GetUnit()));
    geometry.UseFixture.SetValue(false);  // not consulted
    gap = getter(geometry.SafeGap).AsDoubleValue();
    EXPECT_EQ(gap.GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_DOUBLE_EQ(gap.GetValue(), 5.0);

    auto& tolerance = p.Strategy->CutTolerance;
    tolerance.SetValue(DoubleValue(1.0));
    EXPECT_DOUBLE_EQ(InMmOf(getter(tolerance)), 1.0);  // no tool: the stored value
    scene.SetMill(10);
    EXPECT_DOUBLE_EQ(InMmOf(getter(tolerance)), 0.5);
    tolerance.SetValue(DoubleValue(0.3));
    EXPECT_DOUBLE_EQ(InMmOf(getter(tolerance)), 0.3);
}

TEST(HoleAuxDefaults, MovementLevelHeight) {
    struct Case {
        const char* what;
        bool inherited;
        double partTop;   // mm, 0: no part
        double leadIn;    // mm, 0: no lead
        double expected;  // mm
    };
    const Case cases[] = {
        {"part top 12.3 raised to a whole millimetre", false, 12.3, 0, 13},
        {"part top of exactly 20 stays", false, 20, 0, 20},
        {"part above holes and lead", true, 20, 5, 20},
        {"holes and lead above the part: their exact sum", true, 20, 15, 25},
        {"holes and lead alone, raised to a whole millimetre", true, 0, 2.5, 13},
        {"holes alone", true, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoleScene scene;
        auto p = scene.Type<TestReaming>();
        auto& level = *p.AuxiliaryTransformation->MovementLevel.Get();
        level.InheritedZ.SetValue(c.inherited);
        if (c.partTop) scene.SetPart(&scene.Block("part", {0, 0, 0}, {100, 50, c.partTop}));
        scene.AddHole(p.Geometry->Holes, &scene.AddPoint("low", {10, 10, 4}));
        scene.AddHole(p.Geometry->Holes, &scene.AddPoint("high", {30, 10, 10}));
        auto& leads = *p.AuxiliaryTransformation->LeadInOut.Get();
        leads.LeadOutUse.SetValue(false);
        leads.LeadInUse.SetValue(c.leadIn > 0);
        leads.LeadInHeight.SetValue(Mm(c.leadIn));
        HoleMakingAuxDefaultGetter<TestReaming> getter(scene.machining);
        EXPECT_NEAR(InMmOf(getter(level.Z)), c.expected, 1e-9);
    }

    // Nothing at all: 0 mm; a safety zone in use: its lowest point, exactly.
    HoleScene empty;
    auto q = empty.Type<TestReaming>();
    auto& level = *q.AuxiliaryTransformation->MovementLevel.Get();
    level.InheritedZ.SetValue(true);
    q.AuxiliaryTransformation->LeadInOut->LeadInUse.SetValue(false);
    q.AuxiliaryTransformation->LeadInOut->LeadOutUse.SetValue(false);
    HoleMakingAuxDefaultGetter<TestReaming> getter(empty.machining);
    EXPECT_DOUBLE_EQ(InMmOf(getter(level.Z)), 0.0);
    // A lead alone, without holes, part or fixture: the lead's height, not raised.
    q.AuxiliaryTransformation->LeadInOut->LeadInUse.SetValue(true);
    q.AuxiliaryTransformation->LeadInOut->LeadInHeight.SetValue(Mm(2.5));
    EXPECT_NEAR(InMmOf(getter(level.Z)), 2.5, 1e-9);
    empty.SetPlaneZone(25.4);
    level.SafetyZoneUse.SetValue(true);
    EXPECT_NEAR(InMmOf(getter(level.Z)), 25.4, 1e-9);
}

TEST(HoleAuxDefaults, SafetyZoneDisplayWithoutAZone) {
    HoleScene scene;
    auto p = scene.Type<TestReaming>();
    auto& level = *p.AuxiliaryTransformation->MovementLevel.Get();
    HoleMakingAuxDefaultGetter<TestReaming> getter(scene.machining);
    EXPECT_EQ(getter(level.SafetyZoneMode).AsIntValue().GetValue(), 0);
    EXPECT_EQ(getter(level.SafetyZoneSymbol).AsIntValue().GetValue(), 1);
    EXPECT_DOUBLE_EQ(InMmOf(getter(level.SafetyZoneLength)), 50.0);
    scene.SetPart(&scene.Block("part", {0, 0, 0}, {100, 40, 10}));
    EXPECT_NEAR(InMmOf(getter(level.SafetyZoneLength)), 120.0, 1e-6);
    EXPECT_NEAR(InMmOf(getter(level.SafetyZoneWidth)), 48.0, 1e-6);
}

TEST(HoleAuxDefaults, ApproachAndRetractFromTheHoles) {
    HoleScene scene;
    auto p = scene.Type<TestReaming>();
    auto& approach = *p.AuxiliaryTransformation->EntryAndExit->ApproachRetract.Get();
    auto& level = *p.AuxiliaryTransformation->MovementLevel.Get();
    level.RapidMovementGap.SetValue(Mm(3));
    level.SafetyMovementGap.SetValue(Mm(7));
    HoleMakingAuxDefaultGetter<TestReaming> getter(scene.machining);
    approach.FirstEntry.SetValue(3);  // StartEndPoint
    EXPECT_FALSE(getter(approach.StartPosZ).IsValid());  // no holes

    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("first", {10, 20, 5}));
    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("last", {40, 50, 8}));
    EXPECT_NEAR(InMmOf(getter(approach.StartPosX)), 10, 1e-9);
    EXPECT_NEAR(InMmOf(getter(approach.StartPosZ)), 8, 1e-9);  // first hole + rapid gap

    // A retract as entry follows the start settings on the last hole.
    approach.LastExit.SetValue(0);
    EXPECT_NEAR(InMmOf(getter(approach.EndPosX)), 40, 1e-9);
    EXPECT_NEAR(InMmOf(getter(approach.EndPosZ)), 11, 1e-9);
    approach.StartPosUse.SetValue(true);
    approach.InheritedStartPosX.SetValue(false);
    approach.StartPosX.SetValue(Mm(77));
    approach.EndPosX.SetValue(Mm(88));
    EXPECT_DOUBLE_EQ(InMmOf(getter(approach.EndPosX)), 77);

    // A retract of its own: the last hole and the retract's kind.
    approach.LastExit.SetValue(4);  // ClearancePlane
    EXPECT_NEAR(InMmOf(getter(approach.EndPosX)), 40, 1e-9);
    EXPECT_NEAR(InMmOf(getter(approach.EndPosZ)), 15, 1e-9);

    // An element gives its coordinate in the machine system.
    scene.SetMcs(LCSystem({0, 0, 0.01}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    approach.StartPosElement.SetValue(scene.Ref(&scene.AddPoint("element", {1, 2, 30})));
    EXPECT_NEAR(InMmOf(getter(approach.StartPosZ)), 20, 1e-9);
}

TEST(HoleAuxDefaults, StartAndEndPoints) {
    HoleScene scene;
    auto p = scene.Type<TestReaming>();
    auto& points = *p.AuxiliaryTransformation->EntryAndExit->StartEndPoint.Get();
    HoleMakingAuxDefaultGetter<TestReaming> getter(scene.machining);
    EXPECT_FALSE(getter(points.StartX).IsValid());
    points.StartUse.SetValue(true);
    points.StartY.SetValue(Mm(6));
    EXPECT_DOUBLE_EQ(InMmOf(getter(points.StartY)), 6);
    points.StartElement.SetValue(scene.Ref(&scene.AddPoint("start", {1, 2, 3})));
    EXPECT_NEAR(InMmOf(getter(points.StartY)), 2, 1e-9);

    points.EndUse.SetValue(true);
    points.AsStart.SetValue(true);
    EXPECT_NEAR(InMmOf(getter(points.EndZ)), 3, 1e-9);

    // A machine system that cannot be inverted is an error, not a made-up point.
    scene.SetMcs(LCSystem({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    EXPECT_THROW(getter(points.StartY), SingularSystemError);
}

TEST(HoleAuxDefaults, ThreadMillingHasNoSafeGapAndReadsItsHoles) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    HoleMakingAuxDefaultGetter<HoleThreadMillingStrategy> getter(scene.machining);
    scene.SetMill(6);
    p.Strategy->CutTolerance.SetValue(DoubleValue(0.5));
    EXPECT_NEAR(InMmOf(getter(p.Strategy->CutTolerance)), 0.3, 1e-12);

    auto& level = *p.AuxiliaryTransformation->MovementLevel.Get();
    level.InheritedZ.SetValue(false);
    scene.SetPart(&scene.Block("part", {0, 0, 0}, {50, 50, 12.3}));
    scene.SetFixture(&scene.Block("vice", {-20, 0, 0}, {0, 50, 40}));  // never counted here
    EXPECT_DOUBLE_EQ(InMmOf(getter(level.Z)), 13);

    auto& approach = *p.AuxiliaryTransformation->EntryAndExit->ApproachRetract.Get();
    scene.AddHole(p.Geometry->ThreadMillingHoles, &scene.AddPoint("hole", {5, 6, 12.3}));
    EXPECT_NEAR(InMmOf(getter(approach.StartPosY)), 6, 1e-9);

    // A drilling group's safe gap is no parameter of this machining.
    HoleScene other;
    auto q = other.Type<TestReaming>();
    EXPECT_FALSE(getter(q.Geometry->SafeGap).IsValid());
    EXPECT_FALSE(getter(approach.FirstEntry).IsValid());
}

}  // namespace KAVRI_UNIT_ID
