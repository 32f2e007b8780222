#include "HoleFixtures.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/KernelQueryRecords.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/kvpk/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include "TestData.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace holetest;
using Kavri::Cam::MW::IsCylindricalFace;
using Kavri::Cam::MW::IsPlanarFace;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;


class HoleFaces : public ::testing::TestWithParam<NamedFrame> {};

TEST_P(HoleFaces, FacesAreMeasuredByTheirSurface) {
    HoleJob job(GetParam().frame);
    auto& block = job.AddSolid(CountersinkBlock());
    SelectableObject* wall = job.Face(block, PK_CLASS_cyl, mm(4));
    SelectableObject* cone = job.Face(block, PK_CLASS_cone);
    SelectableObject* top = job.PlaneAt(block, mm(20));
    SelectableObject* point = &job.AddPoint(mm(1, 1, 1));

    const struct {
        const char* name;
        SelectableObject* object;
        double diameter;   // mm
        double halfAngle;  // degrees
        bool cylindrical, planar;
    } cases[] = {
        {"cylinder", wall, 8.0, 0.0, true, false},
        {"cone", cone, 0.0, 45.0, false, false},
        {"plane", top, 0.0, 0.0, false, true},
        {"point", point, 0.0, 0.0, false, false},
        {"nothing", nullptr, 0.0, 0.0, false, false},
    };
    for (const auto& c : cases) {
        const DoubleValue diameter = CF::GetCylinderDiameter(c.object);
        EXPECT_EQ(diameter.GetUnit(), KVUnits::Meter.GetUnit()) << c.name;
        EXPECT_NEAR(InMm(diameter), c.diameter, 1e-9) << c.name;
        const DoubleValue halfAngle = CF::GetConeHalfAngle(c.object);
        EXPECT_EQ(halfAngle.GetUnit(), KVUnits::Radian.GetUnit()) << c.name;
        EXPECT_NEAR(halfAngle.GetValue(), c.halfAngle * kDegree, 1e-9) << c.name;
        EXPECT_EQ(IsCylindricalFace(c.object), c.cylindrical) << c.name;
        EXPECT_EQ(IsPlanarFace(c.object), c.planar) << c.name;
    }
}

TEST_P(HoleFaces, FaceParamsGiveTheAxisPointAtTheTopAndTheHeight) {
    HoleJob job(GetParam().frame);
    auto& block = job.AddSolid(CountersinkBlock());
    SelectableObject* wall = job.Face(block, PK_CLASS_cyl, mm(4));
    SelectableObject* cone = job.Face(block, PK_CLASS_cone);

    struct Expected {
        SelectableObject* face;
        int surfaceClass;
        double diameterAtLocation;  // mm; the cone's as the kernel places it
        double height;              // mm
        double top;                 // mm, frame Z
    };
    for (const Expected& e : {Expected{wall, PK_CLASS_cyl, 8.0, 16.0, 16.0}, Expected{cone, PK_CLASS_cone, -1, 4.0, 20.0}}) {
        KVM::SSE::Vector3d point, axis;
        DoubleValue diameter(0.0, KVUnits::Meter), depth(0.0, KVUnits::Meter);
        ASSERT_TRUE(CF::GetFaceParams(e.face, e.surfaceClass, job.Frame(), point, axis, diameter, depth));
        EXPECT_TRUE(job.Frame().GlobalToLocal(point).IsEqual(mm(20, 20, e.top), 1e-9)) << job.Frame().GlobalToLocal(point);
        EXPECT_TRUE(KVM::SSE::AreParallel(axis, job.Frame().GetZAxis())) << axis;
        EXPECT_NEAR(axis.Length(), 1.0, 1e-12);
        if (e.diameterAtLocation > 0) {
            EXPECT_NEAR(InMm(diameter), e.diameterAtLocation, 1e-9);
        }
        EXPECT_NEAR(InMm(depth), e.height, 1e-9);
        EXPECT_EQ(diameter.GetUnit(), KVUnits::Meter.GetUnit());
    }

    // A face of another class than asked for: false, nothing written.
    KVM::SSE::Vector3d point(7, 7, 7), axis(8, 8, 8);
    DoubleValue diameter(3.0, KVUnits::Millimeter), depth(4.0, KVUnits::Millimeter);
    for (SelectableObject* other : {wall, static_cast<SelectableObject*>(&job.AddPoint(mm(0, 0, 0))),
                                    static_cast<SelectableObject*>(nullptr)}) {
        EXPECT_FALSE(CF::GetFaceParams(other, PK_CLASS_cone, job.Frame(), point, axis, diameter, depth));
        EXPECT_EQ(point, KVM::SSE::Vector3d(7, 7, 7));
        EXPECT_EQ(axis, KVM::SSE::Vector3d(8, 8, 8));
        EXPECT_EQ(diameter.GetValue(), 3.0);
        EXPECT_EQ(depth.GetValue(), 4.0);
    }
}

TEST_P(HoleFaces, BlindHolesReportTheDepthToTheirFloorAlongTheAxis) {
    HoleJob job(GetParam().frame);
    auto& blind = job.AddSolid(BlindHoleBlock());
    auto& through = job.AddSolid(ThroughHoleBlock());
    auto& leaning = job.AddSolid(LeaningBlindHoleBlock());

    const auto depth = CF::IsHoleDeadEnd(&blind, job.Face(blind, PK_CLASS_cyl, mm(5)), job.Frame());
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->GetUnit(), KVUnits::Meter.GetUnit());
    EXPECT_NEAR(depth->GetValue(), 0.012, 1e-9);

    // A hole leaning by 30 degrees: from the highest point of its rim down its
    // axis to the floor, not straight down the frame's Z.
    const double alongAxis = (30.0 - 14.0 + 4.0 * std::sin(30 * kDegree)) / std::cos(30 * kDegree);
    const auto leaningDepth = CF::IsHoleDeadEnd(&leaning, job.Face(leaning, PK_CLASS_cyl, mm(4)), job.Frame());
    ASSERT_TRUE(leaningDepth);
    EXPECT_NEAR(InMm(*leaningDepth), alongAxis, 1e-6);

    SelectableObject* throughWall = job.Face(through, PK_CLASS_cyl, mm(4));
    EXPECT_FALSE(CF::IsHoleDeadEnd(&through, throughWall, job.Frame()));
    EXPECT_FALSE(CF::IsHoleDeadEnd(nullptr, throughWall, job.Frame()));
    EXPECT_FALSE(CF::IsHoleDeadEnd(&through, nullptr, job.Frame()));
    EXPECT_FALSE(CF::IsHoleDeadEnd(&through, job.PlaneAt(through, mm(20)), job.Frame()));
}

TEST_P(HoleFaces, ConicalAngleOfConesAndTaperLines) {
    HoleJob job(GetParam().frame);
    auto& cone = job.AddSolid(ConeSolid(1.7899));
    auto& line = job.AddSolid(Kavri::Geometry::MakeSegmentWire(mm(0, 0, 0), mm(1, 0, 1)));
    auto& block = job.AddSolid(ThroughHoleBlock());

    const struct {
        const char* name;
        SelectableObject* object;
        double degrees;
    } cases[] = {
        {"cone face", job.Face(cone, PK_CLASS_cone), 1.79},
        {"taper line", job.Element(line, IdentifyType::Edge, 0), 135.0},
        {"cylinder face", job.Face(block, PK_CLASS_cyl, mm(4)), 0.0},
        {"vertex", job.Element(block, IdentifyType::Vertex, 0), 0.0},
        {"nothing", nullptr, 0.0},
    };
    for (const auto& c : cases) {
        const DoubleValue angle = CF::GetConicalAngle(c.object, job.Frame());
        EXPECT_EQ(angle.GetUnit(), KVUnits::Degree.GetUnit()) << c.name;
        EXPECT_NEAR(angle.GetValue(), c.degrees, 1e-9) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, HoleFaces, ::testing::ValuesIn(Frames()),
                         [](const auto& info) { return info.param.name; });

// The example plate: its tapping holes are drilled 12 mm deep with a
// 118-degree point; the ray down the axis ends at the point's tip.
TEST(HoleFacesOnThePlate, TappingHoleEndsAtItsDrillPoint) {
    const LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"));
    CKvw32Doc& doc = *loaded.document;
    auto* plate = doc.GetObjectsOf<CKVBodyRepresentation>().front();
    const MCS* mcs = doc.GetObjectsOf<MCS>().front();

    int found = 0;
    for (int i = 0; i < doc.CountElements(*plate, IdentifyType::Face); ++i) {
        AddSelScnObj* face = doc.GetElement(*plate, IdentifyType::Face, i);
        if (std::abs(CF::GetCylinderDiameter(face).GetValue() - 0.0068) > 1e-9) continue;
        ++found;
        const auto depth = CF::IsHoleDeadEnd(plate, face, mcs->GetLCSystem());
        ASSERT_TRUE(depth);
        EXPECT_NEAR(InMm(*depth), 12.0 + 3.4 / std::tan(59 * kDegree), 1e-6);
    }
    EXPECT_EQ(found, 2);
}

TEST(KernelQueryRecords, KernelErrorsLeaveEmptyRecordsWithTheirCode) {
    kvpk::UniqueEntityPtr<int> block(ThroughHoleBlock());
    const PK_LOOP_t noLoop = PK_ENTITY_null;
    const kvpk::AskLoopEdges none(&noLoop);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.error, PK_ERROR_no_errors);

    // A body is no loop: the kernel refuses, the error is flushed and kept.
    const PK_LOOP_t notALoop = block.get();
    const kvpk::AskLoopEdges refused(&notALoop);
    EXPECT_EQ(refused.count, 0);
    EXPECT_EQ(refused.tags, nullptr);
    EXPECT_NE(refused.error, PK_ERROR_no_errors);
    EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);

    const kvpk::AskEdgeGeometry bad(block.get(), true);
    EXPECT_EQ(bad.curve, PK_ENTITY_null);
    EXPECT_EQ(bad.curveClass, PK_CLASS_null);
    EXPECT_TRUE(bad.sense);
    EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
}

// Nothing a query makes for itself outlives it: a second round of every
// query leaves the kernel's entity count as the first left it (the first
// attaches the faces' and edges' geometry, which stays with them).
TEST(HoleQueries, LeaveNoKernelEntitiesBehind) {
    HoleJob job(TurnedFrame());
    auto& counterbore = job.AddSolid(CounterboreBlock());
    auto& countersink = job.AddSolid(CountersinkBlock());
    auto& blind = job.AddSolid(BlindHoleBlock());
    SelectableObject* wall = job.Face(counterbore, PK_CLASS_cyl, mm(6));
    SelectableObject* floor = job.PlaneAt(counterbore, mm(13));
    SelectableObject* cone = job.Face(countersink, PK_CLASS_cone);
    SelectableObject* blindWall = job.Face(blind, PK_CLASS_cyl, mm(5));
    auto drill = NewTool<Tools2::DrillAxialToolLogic>([](auto& d) { SetMm(d.Diameter, 10); });
    auto counterboreTool = NewTool<Tools2::CounterboreAxialToolLogic>([](auto& c) { SetMm(c.PilotDiameter, 6); });
    auto tap = NewTool<Tools2::TapAxialToolLogic>([](auto& t) { SetDeg(t.EntryAngle, 30); });

    auto round = [&] {
        KVM::SSE::Vector3d point, axis;
        DoubleValue diameter(0.0, KVUnits::Meter), depth(0.0, KVUnits::Meter);
        CF::GetFaceParams(cone, PK_CLASS_cone, job.Frame(), point, axis, diameter, depth);
        CF::GetConicalAngle(cone, job.Frame());
        CF::IsHoleDeadEnd(&blind, blindWall, job.Frame());
        CF::GetCenteringCylHoleDepth(wall, job.Frame(), drill.get());
        CF::GetDrillingDepthForCylHole(cone, job.Frame(), drill.get());
        CF::GetDrillingParamsForConicHole(cone, job.Frame(), drill.get(), nullptr);
        CF::GetFaceDiameter(floor, job.Frame().GetZAxis(), true);
        CF::GetCounterboreHoleParams(wall, floor, job.Frame());
        CF::IsCounterboreHoleValid(wall, floor, job.Frame(), counterboreTool.get());
        CF::GetNotZNormal(floor, &job.Mcs());
        CF::GetTapMaxDepthForConicHoles(tap.get(), job.Frame(), cone);
    };
    round();
    const int entities = PK_SESSION_count_entities();
    round();
    EXPECT_EQ(PK_SESSION_count_entities(), entities);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
