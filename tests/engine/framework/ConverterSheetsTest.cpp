// Sheets filling loops and closed paths, one body of a profile, and solids
// swept from sheets.

#include "ModelTestSupport.h"

#include "engine/framework/ConverterFunctions.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/pk/pk_debug.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {

PK_BOX_s BoxOf(int body, const LCSystem& frame = LCSystem::GLOBAL) {
    return Algorithms::NABoxCalculator::Get(std::vector<int>{body}, {}, frame);
}

PK_BODY_type_t TypeOf(int body) { return kvpk::BodyAccessor(body).GetType(); }

Geometry2D::Curve Square(double size) {
    return Geometry2D::Curve::Polyline({{0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}});
}

// A picked loop of the plate's top face made of one circle: a hole's rim.
AddSelScnObj* TopRim() {
    const PlateJob& job = Plate();
    const int top = job.Element(IdentifyType::Face, 2)->GetEntity();
    for (int i = 0; i < job.doc.CountElements(job.plate, IdentifyType::Loop); ++i) {
        AddSelScnObj* loop = job.Element(IdentifyType::Loop, i);
        PK_FACE_t face = 0;
        int count = 0;
        PK_EDGE_t* edges = nullptr;
        PK_LOOP_ask_face(loop->GetEntity(), &face);
        PK_LOOP_ask_edges(loop->GetEntity(), &count, &edges);
        PK_MEMORY_free(edges);
        if (face == top && count == 1) return loop;
    }
    return nullptr;
}

}  // namespace

TEST(ConverterSheets, ALoopOrAClosedPathIsFilledWhereItLies) {
    AddSelScnObj* rim = TopRim();
    ASSERT_NE(rim, nullptr);
    const NoEntityLeftBehind check;
    PKBodyInfo out;
    ASSERT_TRUE(CF::FillCurveOrProfile(GenericObjectInfo(rim), out));
    ASSERT_EQ(TypeOf(out.body.GetEntity()), PK_BODY_type_sheet_c);
    PK_BOX_s box = BoxOf(out.body.GetEntity());
    EXPECT_NEAR(box.coord[2], 0.02, 1e-9);
    EXPECT_NEAR(box.coord[5], 0.02, 1e-9);
    EXPECT_NEAR(box.coord[3] - box.coord[0], box.coord[4] - box.coord[1], 1e-7);
    out.body.reset();

    // The loops of a placed cube give sheets on the faces of the placed cube.
    CKvw32Doc doc;
    auto& cube = AddBody(doc, "cube", Kavri::Geometry::MakeBox({0, 0, 0}, 1, 1, 1), Matrix4d::Translation({10, 20, 30}));
    for (int i = 0; i < doc.CountElements(cube, IdentifyType::Loop); ++i) {
        PKBodyInfo sheet;
        ASSERT_TRUE(CF::FillCurveOrProfile(GenericObjectInfo(doc.GetElement(cube, IdentifyType::Loop, i)), sheet));
        box = BoxOf(sheet.body.GetEntity());
        int flat = 0;
        for (size_t a = 0; a < 3; ++a) {
            flat += box.coord[a + 3] - box.coord[a] < 1e-9;
            EXPECT_GE(box.coord[a], Vector3d(10, 20, 30)[a] - 1e-9);
            EXPECT_LE(box.coord[a + 3], Vector3d(11, 21, 31)[a] + 1e-9);
        }
        EXPECT_EQ(flat, 1) << "loop " << i;
    }

    auto& path = AddObject(doc, "path", std::make_unique<Path2Dto3D>(TurnedMcs().GetLCSystem(), Square(0.01)));
    PKBodyInfo filled;
    ASSERT_TRUE(CF::FillCurveOrProfile(GenericObjectInfo(&path), filled));
    box = BoxOf(filled.body.GetEntity(), TurnedMcs().GetLCSystem());
    const double expected[6] = {0, 0, 0, 0.01, 0.01, 0};
    for (size_t a = 0; a < 6; ++a) EXPECT_NEAR(box.coord[a], expected[a], 1e-9) << a;

    // The wrapper of a loop fills its first wire.
    CamGeometryWrap loop{GenericObjectInfo(rim)};
    PKBodyInfo wrapped;
    ASSERT_TRUE(CF::FillCurveOrProfile(loop, wrapped));
    EXPECT_EQ(TypeOf(wrapped.body.GetEntity()), PK_BODY_type_sheet_c);
}

TEST(ConverterSheets, OtherElementsAreNoLoopAndNoProfile) {
    const PlateJob& job = Plate();
    const NoEntityLeftBehind check;
    CKvw32Doc doc;
    auto& open = AddObject(doc, "open", std::make_unique<Path2Dto3D>(LCSystem::GLOBAL,
                                                                   Geometry2D::Curve::Polyline({{0, 0}, {0.01, 0}})));
    for (SelectableObject* object : std::vector<SelectableObject*>{nullptr, job.Element(IdentifyType::Face, 2), &open,
                                                                   &job.plate}) {
        PKBodyInfo out;
        EXPECT_FALSE(CF::FillCurveOrProfile(GenericObjectInfo(object), out));
        EXPECT_TRUE(out.body.IsEmpty());
        CamGeometryWrap geometry{GenericObjectInfo(object)};
        EXPECT_FALSE(CF::FillCurveOrProfile(geometry, out));
        EXPECT_TRUE(out.body.IsEmpty());
    }
}

TEST(ConverterSheets, AProfileGivesACopyOfItsBodyOnlyToAnEmptyHolder) {
    const PlateJob& job = Plate();
    const NoEntityLeftBehind check;
    auto* pocket = job.Find<Profile2Dto3D>("pocket-outline");
    PKBodyInfo out;
    ASSERT_TRUE(CF::FillCurveOrProfile(GenericObjectInfo(pocket), out));
    ASSERT_NE(out.body.GetEntity(), pocket->GetSheet());
    PK_BOX_s box = BoxOf(out.body.GetEntity());
    EXPECT_NEAR(box.coord[0], 0.042, 1e-7);
    EXPECT_NEAR(box.coord[4], 0.068, 1e-7);
    const int held = out.body.GetEntity();
    ASSERT_TRUE(CF::FillCurveOrProfile(GenericObjectInfo(pocket), out));
    EXPECT_EQ(out.body.GetEntity(), held);
    CamGeometryWrap geometry{GenericObjectInfo(pocket)};
    ASSERT_TRUE(CF::FillCurveOrProfile(geometry, out));
    EXPECT_EQ(out.body.GetEntity(), held);
}

TEST(ConverterSheets, SeveralBodiesAreUnitedAndAFailedUnionIsNoSuccess) {
    const PlateJob& job = Plate();
    const NoEntityLeftBehind check;
    auto* pocket = job.Find<Profile2Dto3D>("pocket-outline");
    CamGeometryWrap geometry{GenericObjectInfo(pocket)};
    const Matrix4d shift = Matrix4d::Translation({0.01, 0, 0});
    for (const Matrix4d& placement : {Matrix4d::IDENTITY, shift}) {
        PKBodyInfo body{kvpk::SharedEntityPtr(pocket->GetSheet(), kvpk::kEntityBorrowed), placement, 0};
        geometry.AddPkInfo(body);
    }
    PKBodyInfo out;
    ASSERT_TRUE(CF::FillCurveOrProfile(geometry, out));
    const PK_BOX_s box = BoxOf(out.body.GetEntity());
    EXPECT_NEAR(box.coord[0], 0.042, 1e-7);
    EXPECT_NEAR(box.coord[3], 0.088, 1e-7);
    EXPECT_EQ(kvpk::BodyAccessor(out.body.GetEntity()).GetComponentsCount(), 1);

    PKBodyInfo failed;
    kvpk::testing::ThrowOnNextCall("PK_BODY_boolean_2");
    EXPECT_FALSE(CF::FillCurveOrProfile(geometry, failed));
    kvpk::testing::ClearInjectedThrows();
    EXPECT_TRUE(failed.body.IsEmpty());
}

TEST(ConverterSheets, ASheetIsSweptFromBehindToAheadOfIt) {
    const NoEntityLeftBehind check;
    const LCSystem& turned = TurnedMcs().GetLCSystem();
    std::vector<Vector3d> square;
    for (const Vector3d& p : {Vector3d(0, 0, 0), Vector3d(0.01, 0, 0), Vector3d(0.01, 0.01, 0), Vector3d(0, 0.01, 0)})
        square.push_back(turned.LocalToGlobal(p));
    const kvpk::UniqueEntityPtr<int> sheet(Kavri::Geometry::MakePlanarSheet(square));
    CF::ExtrudeData data{turned.GetZAxis(), {10, L"mm"}, {0.002, L"m"}, nullptr};
    const kvpk::UniqueEntityPtr<int> solid(CF::ExtrudeSheet(sheet.get(), data));
    ASSERT_NE(solid.get(), 0);
    EXPECT_EQ(TypeOf(solid.get()), PK_BODY_type_solid_c);
    const PK_BOX_s box = BoxOf(solid.get(), turned);
    const double expected[6] = {0, 0, -0.002, 0.01, 0.01, 0.01};
    for (size_t a = 0; a < 6; ++a) EXPECT_NEAR(box.coord[a], expected[a], 1e-9) << a;
    // The sheet itself stays where it was.
    const PK_BOX_s before = BoxOf(sheet.get(), turned);
    EXPECT_NEAR(before.coord[2], 0, 1e-9);
    EXPECT_NEAR(before.coord[5], 0, 1e-9);

    EXPECT_EQ(CF::ExtrudeSheet(0, data), 0);
    CF::ExtrudeData flat{{0, 0, 1}, {0, L"mm"}, {0, L"mm"}, nullptr};
    EXPECT_EQ(CF::ExtrudeSheet(sheet.get(), flat), 0);
}

TEST(ConverterSheets, FixedBodiesBecomeInstancesOfAnAssembly) {
    kvpk::SharedEntityPtr body(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    const int before = PK_SESSION_count_entities();
    CF::FixPkBody(body);
    EXPECT_EQ(PK_SESSION_count_entities(), before + 2);  // the assembly and its instance
    EXPECT_NE(kvpk::BodyAccessor(body.GetEntity()).GetType(), PK_BODY_type_unspecified_c);
}

}  // namespace KAVRI_UNIT_ID
