// The turning target in the turning plane on small scenes: part outlines
// grouped by allowance and widened along the turning axes, one-body outer
// boundaries keeping their placement, the part containment (limits, fixture
// wires), the fixture-free processing area, and a singular machine frame.

#include "ModelTestSupport.h"
#include "TurningTestSupport.h"

#include "engine/convert/turning/TurningPartOutlines.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/kvpk/Transf.h"

#include <gtest/gtest.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
using namespace Testing;

DoubleValue Mm(double v) { return DoubleValue(v, KVUnits::Millimeter); }
kvaux::RangeWithUnit Range(double a, double b) { return kvaux::RangeWithUnit(a, b, KVUnits::Millimeter); }

PK_BOX_s Box(int body, const LCSystem& lcs = LCSystem::GLOBAL) {
    return Algorithms::NABoxCalculator::Get({body}, {}, lcs);
}

// A document with a part of two turned steps (radius 10 mm over Z 0-20 mm,
// radius 6 mm over Z 30-40 mm), a machining over it and the test strategy's groups.
struct PartScene {
    CKvw32Doc doc;
    Machining machining;
    Part* part = nullptr;
    std::vector<CamGeometryWrap> elements;
    PartScene() {
        machining.SetDocument(&doc);
        machining.GetGeometrySet().SetType(CommonGeometries::GetGeometrySetType(), false);
        auto& a = AddBody(doc, "a", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.01, 0.02));
        auto& b = AddBody(doc, "b", Kavri::Geometry::MakeCylinder({0, 0, 0.03}, {0, 0, 1}, 0.006, 0.01));
        part = &AddObject(doc, "part", std::make_unique<Part>());
        part->AddReferencedObject(&a);
        part->AddReferencedObject(&b);
        machining.GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), part);
        machining.GetParameters().SetType(TestRootParametersAccessor::GetType());
        elements = CamGeometryWrap::Create(*part);
    }
    // Without a tool, clockwise keeps the outlines on the +X side and
    // counter-clockwise mirrors them, as the target's own outlines.
    bool Outlines(const LCSystem& lcs, AutoBodyArray& wires, AutoBodyArray& transforms,
                  RotationDirection r = RotationDirection::Clockwise) {
        ToolPathTaskContext context(machining);
        mwGeoLib geoLib(1);
        const BasicMwConverter converter(context, geoLib);
        return TurningConverter::GetPartOutlines<TestPartStrategy>(converter, elements, lcs, wires, transforms,
                                                                   static_cast<int>(r));
    }
};

TEST(TurningPartOutlines, OneOutlinePerAllowanceGroupInAscendingOrder) {
    PartScene scene;
    NoEntityLeftBehind noLeak;
    {
        // Equal allowances: one spun outline for both solids, transform 0.
        AutoBodyArray wires, transforms;
        ASSERT_TRUE(scene.Outlines(LCSystem::GLOBAL, wires, transforms));
        ASSERT_EQ(wires.size(), 1u);
        EXPECT_EQ(transforms[0], 0);
        EXPECT_NEAR(Box(wires[0]).coord[3], 0.01, 1e-7);
    }
    // The second solid gets a larger common allowance: two outlines, the
    // smaller key first; 1e-8 m is not applied.
    scene.part->GetAllowanceProp().SetLocalAllowanceData(0, PartAllowanceData::Common(DoubleValue(1e-8, KVUnits::Meter)));
    scene.part->GetAllowanceProp().SetLocalAllowanceData(1, PartAllowanceData::Common(Mm(1)));
    {
        AutoBodyArray wires, transforms;
        ASSERT_TRUE(scene.Outlines(LCSystem::GLOBAL, wires, transforms));
        ASSERT_EQ(wires.size(), 2u);
        const PK_BOX_s first = Box(wires[0]), second = Box(wires[1]);
        EXPECT_NEAR(first.coord[3], 0.01, 1e-7) << "not grown by 1e-8 m";
        EXPECT_NEAR(second.coord[3], 0.007, 1e-6) << "grown by 1 mm";
        EXPECT_NEAR(second.coord[0], 0.0, 1e-9) << "cut back at the axis";
        EXPECT_NEAR(second.coord[2], 0.029, 1e-6);
    }
    {
        // Mirrored: grown and cut in the half plane, then on the other side.
        AutoBodyArray wires, transforms;
        ASSERT_TRUE(scene.Outlines(LCSystem::GLOBAL, wires, transforms, RotationDirection::CounterClockwise));
        ASSERT_EQ(wires.size(), 2u);
        const PK_BOX_s second = Box(wires[1]);
        EXPECT_NEAR(second.coord[0], -0.007, 1e-6);
        EXPECT_NEAR(second.coord[3], 0.0, 1e-9);
    }
    // Offsets the user set take nothing from the part.
    TestRootParametersAccessor root(&scene.machining.GetParameters());
    root.Geometry.Get()->GlobalOffset.SetValue(Mm(0));
    AutoBodyArray wires, transforms;
    ASSERT_TRUE(scene.Outlines(LCSystem::GLOBAL, wires, transforms));
    EXPECT_EQ(wires.size(), 1u);
}

TEST(TurningPartOutlines, RadialAllowanceWidensAlongTheTurningFrame) {
    PartScene scene;
    scene.part->GetAllowanceProp().SetGlobalAllowanceData(PartAllowanceData::AxialRadial(Mm(0), Mm(1)));
    // Turning frame: the radial axis is global Y, the plane's normal global -X.
    const LCSystem lcs({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    AutoBodyArray wires, transforms;
    ASSERT_TRUE(scene.Outlines(lcs, wires, transforms));
    ASSERT_EQ(wires.size(), 1u);
    const PK_BOX_s box = Box(wires[0], lcs);
    EXPECT_NEAR(box.coord[3], 0.011, 1e-6) << "widened along the frame's radial axis";
    EXPECT_NEAR(box.coord[2], 0.0, 1e-6) << "no axial allowance";
    EXPECT_NEAR(box.coord[5], 0.04, 1e-6);
    EXPECT_NEAR(box.coord[1], 0.0, 1e-9);
    EXPECT_NEAR(box.coord[4], 0.0, 1e-9);
}

TEST(TurningPlanarOuter, OneBodyKeepsItsTransform) {
    NoEntityLeftBehind noLeak;
    kvpk::UniqueEntityPtr<int> square(Kavri::Geometry::MakePolylineWire(
        {{0, 0, 0}, {0.01, 0, 0}, {0.01, 0, 0.01}, {0, 0, 0.01}, {0, 0, 0}}));
    AutoBodyArray move({kvpk::Transf::Convert(Matrix4d::Translation({0.005, 0, 0.02}))});
    for (bool wantWire : {true, false}) {
        kvpk::UniqueEntityPtr<int> outer =
            TurningConverter::MakePlanarOuter({square.get()}, move.Tags(), {0, 0, 0}, {0, 1, 0}, wantWire);
        ASSERT_TRUE(outer);
        const PK_BOX_s box = Box(outer.get());
        EXPECT_NEAR(box.coord[0], 0.005, 1e-9) << (wantWire ? "wire" : "sheet");
        EXPECT_NEAR(box.coord[2], 0.02, 1e-9);
        PK_BODY_type_t type = 0;
        PK_BODY_ask_type(outer.get(), &type);
        EXPECT_EQ(type, wantWire ? PK_BODY_type_wire_c : PK_BODY_type_sheet_c);
    }
    EXPECT_FALSE(TurningConverter::MakePlanarOuter({}, {}, {0, 0, 0}, {0, 1, 0}, true)) << "no bodies";
}

struct ContainmentConversion {
    explicit ContainmentConversion(Machining& m) : context(m) {}
    ToolPathTaskContext context;
    mwGeoLib geoLib{1};
    TurningConverter converter{context, geoLib};
};

TEST(TurningPartContainment, FromTheLimitsAndEveryFixtureWire) {
    PartScene scene;
    NoEntityLeftBehind noLeak;
    // Limits: Z 0 to 40 mm, diameters 0 to 40 mm.
    const auto axial = Range(0, 40), radial = Range(0, 40);
    kvpk::UniqueEntityPtr<int> across(Kavri::Geometry::MakeSegmentWire({0.005, 0, -0.01}, {0.005, 0, 0.01}));
    kvpk::UniqueEntityPtr<int> inside(Kavri::Geometry::MakeSegmentWire({0.005, 0, 0.01}, {0.005, 0, 0.02}));
    {
        // Wires crossing the limits: the limits' rectangle.
        ContainmentConversion c(scene.machining);
        ASSERT_TRUE(TurningConverter::SetPartContainment(c.converter, {across.get()}, {}, {}, {}, {}, LCSystem::GLOBAL,
                                                         RotationDirection::CounterClockwise, axial, radial));
        const CurveBox box = BoxOf(c.geoLib.Get2dContainmentCurves());
        EXPECT_NEAR(box.lo[0], 0, 1e-6);
        EXPECT_NEAR(box.hi[0], 20, 1e-6);
        EXPECT_NEAR(box.hi[2], 40, 1e-6);
    }
    {
        // Wires wholly inside, and nothing else: no containment.
        ContainmentConversion c(scene.machining);
        EXPECT_FALSE(TurningConverter::SetPartContainment(c.converter, {inside.get()}, {}, {}, {}, {}, LCSystem::GLOBAL,
                                                          RotationDirection::CounterClockwise, axial, radial));
        EXPECT_TRUE(c.geoLib.Get2dContainmentCurves().IsEmpty());
    }
    {
        // Two fixture regions and no other geometry: both bound the containment.
        kvpk::UniqueEntityPtr<int> jawA(Kavri::Geometry::MakePolylineWire(
            {{0, 0, 0}, {0.01, 0, 0}, {0.01, 0, 0.01}, {0, 0, 0.01}, {0, 0, 0}}));
        kvpk::UniqueEntityPtr<int> jawB(Kavri::Geometry::MakePolylineWire(
            {{0, 0, 0.02}, {0.01, 0, 0.02}, {0.01, 0, 0.03}, {0, 0, 0.03}, {0, 0, 0.02}}));
        ContainmentConversion c(scene.machining);
        ASSERT_TRUE(TurningConverter::SetPartContainment(c.converter, {}, {}, {}, {jawA.get(), jawB.get()}, {},
                                                         LCSystem::GLOBAL, RotationDirection::CounterClockwise, axial,
                                                         radial));
        const CurveBox box = BoxOf(c.geoLib.Get2dContainmentCurves());
        EXPECT_NEAR(box.lo[2], 0, 1e-6);
        EXPECT_NEAR(box.hi[2], 30, 1e-6) << "the second fixture wire counts too";
    }
}

TEST(TurningFixtureFreeArea, OutsideTheFixturesZone) {
    PartScene scene;
    // A chuck: a ring around the axis at Z -30 to -10 mm, radius 40 mm.
    auto& chuck = AddBody(scene.doc, "chuck", Kavri::Geometry::MakeCylinder({0, 0, -0.03}, {0, 0, 1}, 0.04, 0.02));
    auto& fixture = AddObject(scene.doc, "fixture", std::make_unique<Fixture>());
    fixture.AddReferencedObject(&chuck);
    ToolPathTaskContext context(scene.machining);
    mwGeoLib geoLib(1);
    const BasicMwConverter converter(context, geoLib);
    NoEntityLeftBehind noLeak;
    {
        // The processing area (Z 0 to 50 mm) does not reach it: nothing added.
        std::vector<int> sheets{7};
        EXPECT_TRUE(TurningConverter::GetFixtureFreeArea(converter, &fixture, LCSystem::GLOBAL,
                                                         RotationDirection::CounterClockwise, Mm(2), Range(0, 50),
                                                         Range(0, 60), sheets));
        EXPECT_EQ(sheets, std::vector<int>{7});
    }
    // An area from Z -20 to 50 mm: what is left keeps off the chuck and its gap.
    std::vector<int> sheets;
    ASSERT_TRUE(TurningConverter::GetFixtureFreeArea(converter, &fixture, LCSystem::GLOBAL,
                                                     RotationDirection::CounterClockwise, Mm(2), Range(-20, 50),
                                                     Range(0, 60), sheets));
    AutoBodyArray own(sheets);
    ASSERT_FALSE(own.empty());
    double lowest = 1e9;
    for (int sheet : own) lowest = std::min(lowest, Box(sheet).coord[2]);
    EXPECT_GE(lowest, -0.008 - 1e-6) << "the chuck's top (-10 mm) plus the 2 mm gap";
}

TEST(TurningMachineFrame, ASingularMcsIsRefused) {
    PartScene scene;
    auto& mcs = AddObject(scene.doc, "flat", std::make_unique<MCS>(LCSystem({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0})));
    scene.machining.GetGeometrySet().SetModelObject(CommonGeometries::McsKind(), &mcs);
    kvpk::UniqueEntityPtr<int> square(Kavri::Geometry::MakePolylineWire(
        {{0, 0, 0}, {0.01, 0, 0}, {0.01, 0, 0.01}, {0, 0, 0.01}, {0, 0, 0}}));
    ContainmentConversion c(scene.machining);
    EXPECT_FALSE(c.converter.SetDriveCurves({square.get()}, {0}, LCSystem::GLOBAL, std::nullopt, false));
    EXPECT_TRUE(c.geoLib.GetDriveCurves().IsEmpty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
