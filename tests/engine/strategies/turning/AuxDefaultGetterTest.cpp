// The turning auxiliary defaults over the six test strategies: approach and
// retract positions by entry type, the movement level and its zone display,
// positions, leads and start points.

#include "TurningScene.h"
#include "TurningTestStrategies.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/SketchObjects.h"

#include <gtest/gtest.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {
using namespace Testing;
using Turning::TurningAuxDefaultGetter;

DoubleValue Mm(double v) { return DoubleValue(v, KVUnits::Millimeter); }
double InMm(const VariantValue& v) { return v.AsDoubleValue().GetValueAs(KVUnits::Millimeter); }

enum { AsEntry = 0, WorkPlane = 2, StartEndPoint = 3, ClearancePlane = 4, ClearanceArea = 5 };

// The strategy's top-level group over the machining, kept alive with the
// nested accessors taken from it.
template <class S>
struct Groups {
    explicit Groups(Machining& m) : root(S::GetParameters(m)) {}
    typename S::Root root;
    auto* Aux() { return root.AuxiliaryTransformations.Get(); }
    auto* Geometry() { return root.Geometry.Get(); }
    auto* Level() { return Aux()->MovementLevel.Get(); }
};

// Each strategy gets a machining of its own (a scene): the parameter set is
// typed by the strategy's top-level group.
TEST(TurningApproachRetractX, ByEntryTypeFromTheLevelsAndTheMachinedDiameter) {
    // Threading: the base is 0; an incremental gap adds half of it.
    {
        TurningScene scene;
        Machining& m = scene.machining;
        Groups<TestThreadingStrategy> groups(m);
        auto* level = groups.Level();
        TurningAuxDefaultGetter<TestThreadingStrategy> getter(m);
        EXPECT_DOUBLE_EQ(getter.GetApropachRetractX(WorkPlane).AsDoubleValue().GetValue(), 0.0);
        level->RapidMovementType.SetValue(1);
        EXPECT_DOUBLE_EQ(InMm(getter.GetApropachRetractX(StartEndPoint)), 50.0);
        level->RapidMovementType.SetValue(0);
        EXPECT_DOUBLE_EQ(InMm(getter.GetApropachRetractX(StartEndPoint)), 100.0);
    }
    // Cut-off: the outer diameter, 50 mm.
    {
        TurningScene scene;
        Machining& m = scene.machining;
        Groups<TestCutOffStrategy> groups(m);
        groups.Geometry()->OuterDiameter.Get()->TotalOffset.SetValue(Mm(50));
        auto* level = groups.Level();
        level->SafetyMovementType.SetValue(1);
        level->X.SetValue(Mm(77));
        TurningAuxDefaultGetter<TestCutOffStrategy> getter(m);
        EXPECT_DOUBLE_EQ(InMm(getter.GetApropachRetractX(ClearancePlane)), 125.0);
        EXPECT_DOUBLE_EQ(InMm(getter.GetApropachRetractX(WorkPlane)), 50.0);
        EXPECT_DOUBLE_EQ(InMm(getter.GetApropachRetractX(ClearanceArea)), 77.0);
        // An own getter without a length answers nothing, whatever the type.
        TestOwnGetter<TestCutOffStrategy>::answerInteger = true;
        for (int type : {AsEntry, WorkPlane, StartEndPoint, ClearancePlane, ClearanceArea})
            EXPECT_FALSE(getter.GetApropachRetractX(type).IsValid()) << "type " << type;
        TestOwnGetter<TestCutOffStrategy>::answerInteger = false;
    }
    // Groove: the larger radial limitation.
    {
        TurningScene scene;
        Machining& m = scene.machining;
        Groups<TestGrooveStrategy> groups(m);
        auto* geometry = groups.Geometry();
        geometry->FirstRadialLimitation.Get()->TotalOffset.SetValue(Mm(40));
        geometry->SecondRadialLimitation.Get()->TotalOffset.SetValue(Mm(60));
        EXPECT_DOUBLE_EQ(InMm(TurningAuxDefaultGetter<TestGrooveStrategy>(m).GetApropachRetractX(AsEntry)), 60.0);
    }
}

TEST(TurningMovementLevel, FromTheZoneTheModelOrTheFallbacks) {
    {
        // A point zone at (20, 0, 5) mm: a diameter of 40 mm, a face level of 5 mm.
        TurningScene scene;
        scene.AddPointZone("zone", {20, 0, 5});
        Machining& m = scene.machining;
        EXPECT_DOUBLE_EQ(InMm(TurningAuxDefaultGetter<TestCutOffStrategy>(m)(Groups<TestCutOffStrategy>(m).Level()->X)), 40.0);
        EXPECT_DOUBLE_EQ(InMm(TurningAuxDefaultGetter<TestFaceStrategy>(m)(Groups<TestFaceStrategy>(m).Level()->X)), 5.0);
    }
    {
        // Nothing to take it from, not inherited: 200 mm, a face 100 mm.
        TurningScene scene;
        Machining& m = scene.machining;
        Groups<TestCutOffStrategy>(m).Level()->InheritedX.SetValue(false);
        EXPECT_DOUBLE_EQ(InMm(TurningAuxDefaultGetter<TestCutOffStrategy>(m)(Groups<TestCutOffStrategy>(m).Level()->X)), 200.0);
        Groups<TestFaceStrategy>(m).Level()->InheritedX.SetValue(false);
        EXPECT_DOUBLE_EQ(InMm(TurningAuxDefaultGetter<TestFaceStrategy>(m)(Groups<TestFaceStrategy>(m).Level()->X)), 100.0);
    }
    {
        // Inherited: the part's diameter 40.8 mm against the outer diameter
        // 30 mm, rounded up; without a zone the zone's length is 1.2 times
        // the part's X extent.
        TurningScene scene;
        scene.AddPart("part", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.0204, 0.05));
        Machining& m = scene.machining;
        auto root = TestCutOffStrategy::GetParameters(m);
        root.Geometry.Get()->OuterDiameter.Get()->TotalOffset.SetValue(Mm(30));
        auto* level = root.AuxiliaryTransformations.Get()->MovementLevel.Get();
        TurningAuxDefaultGetter<TestCutOffStrategy> getter(m);
        EXPECT_DOUBLE_EQ(InMm(getter(level->X)), 41.0);
        EXPECT_NEAR(InMm(getter(level->SafetyZoneLength)), 0.0408 * 1.2 * 1000, 1e-6);
        // The symbol of no zone is the square; the mode of no zone is the plane.
        EXPECT_EQ(getter(level->SafetyZoneSymbol).AsIntValue().GetValue(), 1);
        EXPECT_EQ(getter(level->SafetyZoneMode).AsIntValue().GetValue(), 0);
    }
    {
        TurningScene scene;
        scene.AddPart("part", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.05, 0.05));
        Machining& m = scene.machining;
        EXPECT_NEAR(InMm(TurningAuxDefaultGetter<TestCutOffStrategy>(m)(Groups<TestCutOffStrategy>(m).Level()->SafetyZoneLength)),
                    120.0, 1e-6);
    }
}

TEST(TurningMovementLevel, RoundsUpToWholeMillimetresButNotAHairAbove) {
    EXPECT_DOUBLE_EQ(CeilMillimetres(0.009000000000000002).GetValue(), 9.0);
    EXPECT_DOUBLE_EQ(CeilMillimetres(0.0091).GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(CeilMillimetres(0.0408).GetValue(), 41.0);
    EXPECT_DOUBLE_EQ(CeilMillimetres(0.05).GetValue(), 50.0);
}

TEST(TurningAuxiliaryDefaults, PositionsLeadsAndPoints) {
    TurningScene scene;
    Machining& m = scene.machining;
    Groups<TestCutOffStrategy> groups(m);
    auto* aux = groups.Aux();
    auto* approach = aux->EntryAndExit.Get()->ApproachRetract.Get();
    auto* leads = aux->LeadInOut.Get();
    auto* points = aux->EntryAndExit.Get()->StartEndPoint.Get();
    groups.Geometry()->OuterDiameter.Get()->TotalOffset.SetValue(Mm(50));
    TurningAuxDefaultGetter<TestCutOffStrategy> getter(m);

    // Inherited X: the approach X of the first entry (the work plane: 50 mm).
    EXPECT_DOUBLE_EQ(InMm(getter(approach->StartPosX)), 50.0);
    approach->InheritedStartPosX.SetValue(false);
    approach->StartPosX.SetValue(Mm(12));
    EXPECT_DOUBLE_EQ(InMm(getter(approach->StartPosX)), 12.0) << "not inherited: its own value";
    // The exit as the entry answers the start's values.
    EXPECT_DOUBLE_EQ(InMm(getter(approach->EndPosX)), 12.0);
    approach->LastExit.SetValue(ClearanceArea);
    aux->MovementLevel.Get()->X.SetValue(Mm(66));
    EXPECT_DOUBLE_EQ(InMm(getter(approach->EndPosX)), 66.0);
    // A picked point gives its coordinate, X as a diameter; a face gives nothing.
    auto& point = AddObject(scene.doc, "p", std::make_unique<Point2Dto3D>(KVM::SSE::Vector3d{0.01, 0, 0.02}));
    approach->StartPosElement.SetValue(ModelReference(point.GetUID()));
    EXPECT_DOUBLE_EQ(InMm(getter(approach->StartPosX)), 20.0);
    EXPECT_DOUBLE_EQ(InMm(getter(approach->StartPosZ)), 20.0);

    // Leads: as the default lead-in, the lead-out, or their own.
    leads->DefaultLeadInLength.SetValue(Mm(2));
    leads->DefaultLeadOutLength.SetValue(Mm(3));
    leads->LeadInLength.SetValue(Mm(7));
    leads->LeadInInherited.SetValue(0);
    EXPECT_DOUBLE_EQ(InMm(getter(leads->LeadInLength)), 2.0);
    leads->LeadInInherited.SetValue(1);
    EXPECT_DOUBLE_EQ(InMm(getter(leads->LeadInLength)), 3.0);
    leads->LeadInInherited.SetValue(2);
    EXPECT_DOUBLE_EQ(InMm(getter(leads->LeadInLength)), 7.0);
    leads->AsDefaultLeadIn.SetValue(true);
    EXPECT_DOUBLE_EQ(InMm(getter(leads->DefaultLeadOutLength)), 2.0);

    // Start point: nothing while unused; its own value otherwise.
    EXPECT_FALSE(getter(points->StartX).IsValid());
    points->StartUse.SetValue(true);
    points->StartX.SetValue(Mm(4));
    EXPECT_DOUBLE_EQ(InMm(getter(points->StartX)), 4.0);
    points->StartElement.SetValue(ModelReference(point.GetUID()));
    EXPECT_DOUBLE_EQ(InMm(getter(points->StartX)), 20.0) << "the point's X, doubled";
    // An end point as the start, without a point of its own, answers the start's value.
    points->EndUse.SetValue(true);
    points->AsStart.SetValue(true);
    points->StartElement.SetValue(ModelReference());
    EXPECT_DOUBLE_EQ(InMm(getter(points->EndX)), 4.0);

    // A parameter of another group gets nothing.
    EXPECT_FALSE(getter(aux->Transition.Get()->AdaptiveLinkLength).IsValid());
}

TEST(TurningAuxiliaryDefaults, GrooveStartZWithoutLengthsAnswersNothing) {
    TurningScene scene;
    Machining& m = scene.machining;
    Groups<TestGrooveStrategy> groups(m);
    auto* approach = groups.Aux()->EntryAndExit.Get()->ApproachRetract.Get();
    auto* geometry = groups.Geometry();
    geometry->FirstAxialLimitation.Get()->TotalOffset.SetValue(Mm(-5));
    geometry->SecondAxialLimitation.Get()->TotalOffset.SetValue(Mm(-40));
    TurningAuxDefaultGetter<TestGrooveStrategy> getter(m);
    EXPECT_DOUBLE_EQ(InMm(getter(approach->StartPosZ)), -5.0) << "the larger axial limitation";
    TestOwnGetter<TestGrooveStrategy>::answerInteger = true;
    EXPECT_FALSE(getter(approach->StartPosZ).IsValid());
    TestOwnGetter<TestGrooveStrategy>::answerInteger = false;
}

TEST(TurningAuxiliaryDefaults, GeometryElementsBySource) {
    TurningScene scene;
    Part& part = scene.AddPart("part", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.01, 0.05));
    Machining& m = scene.machining;
    EXPECT_EQ(TurningAuxDefaultGetter<TestCutOffStrategy>::GetGeometryElements(m), std::vector<SelectableObject*>{&part});
    Groups<TestCutOffStrategy>(m).Geometry()->SourceGeometry.SetValue(2);
    EXPECT_EQ(TurningAuxDefaultGetter<TestCutOffStrategy>::GetGeometryElements(m), std::vector<SelectableObject*>{nullptr})
        << "user-defined without an element: one empty entry";
    TurningScene threading;
    EXPECT_EQ(TurningAuxDefaultGetter<TestThreadingStrategy>::GetGeometryElements(threading.machining),
              std::vector<SelectableObject*>{nullptr});
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
