// The bodies a rough machining hands to the kernel: bounding faces with less
// allowance than their target are cut into a copy of it as pockets, others
// stand alone as bodies to machine or to avoid.

#include "TestNames.h"
#include "ModelTestSupport.h"

#include "engine/strategies/trianglebased/RoughBodyCollector.h"

#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Info.h"

#include <gtest/gtest.h>

#include <array>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::TriangleBased;
using KVM::SSE::Vector3d;

namespace {

const kvtypes::Unit* const kMm = KVUnits::Millimeter.GetUnit();

AllowanceData Global(double mm) { return {0, DoubleValue(mm, kMm), DoubleValue(0.0, kMm), DoubleValue(0.0, kMm)}; }
AllowanceData RadialAxial(double radialMm, double axialMm) {
    return {1, DoubleValue(0.0, kMm), DoubleValue(axialMm, kMm), DoubleValue(radialMm, kMm)};
}

std::array<double, 6> BoxOf(const PKBodyInfo& info) {
    PK_BOX_t box{};
    EXPECT_EQ(PK_TOPOL_find_box(info.body.GetEntity(), &box), PK_ERROR_no_errors);
    const Vector3d lo = info.placement.TransformPoint({box.coord[0], box.coord[1], box.coord[2]});
    const Vector3d hi = info.placement.TransformPoint({box.coord[3], box.coord[4], box.coord[5]});
    return {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
}

// A 10 mm cube at the origin as the target, with bounding faces picked on it.
struct CubeJob {
    CKvw32Doc doc;
    CKVBodyRepresentation& cube = AddBody(doc, "cube", Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    std::vector<std::unique_ptr<Parameters>> sets;
    RoughBodySelection selection;

    explicit CubeJob(AllowanceData target) {
        selection.Document = &doc;
        selection.Geometries =
            MakeGeometryAllowances(CamGeometryWrap::Create({GenericObjectInfo(&cube)}), nullptr, target);
    }
    // The cube's face whose outward normal is `normal`.
    AddSelScnObj* Face(const Vector3d& normal) {
        for (int i = 0; i < 6; ++i) {
            AddSelScnObj* face = doc.GetElement(cube, IdentifyType::Face, i);
            KV3D::Axis axis;
            if (face && kvpk::FaceInfo(face->GetEntity()).GetNormal({0.5, 0.5}, axis) &&
                (axis.direction - normal).Length() < 1e-9)
                return face;
        }
        ADD_FAILURE() << "no face with that normal";
        return nullptr;
    }
    void Bound(const SelectableObject* element, AllowanceData allowance, int way) {
        sets.push_back(std::make_unique<Parameters>(BoundingElementParametersAccessor::GetType()));
        auto item = std::make_shared<BoundingElementParametersAccessor>(sets.back().get());
        item->Element.SetValue(doc.ReferenceOf(element));
        item->WayProcessing.SetValue(way);
        item->AllowanceType.SetValue(allowance.Type);
        item->Common.SetValue(allowance.Common);
        item->Radial.SetValue(allowance.Radial);
        item->Axial.SetValue(allowance.Axial);
        selection.BoundingElements.push_back(item);
    }
};

}  // namespace

TEST(RoughBodies, AllowanceExceedsInSomeDirectionStrictly) {
    const struct {
        AllowanceData element, parent;
        bool exceeds;
    } cases[] = {
        {Global(0.2), Global(0.5), true},
        {Global(0.5), Global(0.5), false},
        {Global(0.5), RadialAxial(0.5, 0.6), true},
        {Global(0.5), RadialAxial(0.5, 0.5), false},
        {RadialAxial(0.5, 0.2), Global(0.3), true},
        {RadialAxial(0.5, 0.5), Global(0.5), false},
        {RadialAxial(0.1, 0.5), RadialAxial(0.2, 0.5), true},
        {RadialAxial(0.2, 0.5), RadialAxial(0.2, 0.5), false},
    };
    for (const auto& c : cases) EXPECT_EQ(AllowanceExceeds(c.element, c.parent), c.exceeds);
    // Lengths compare in millimetres whatever their unit.
    EXPECT_FALSE(AllowanceExceeds(Global(0.5), {0, DoubleValue(0.0005, KVUnits::Meter.GetUnit()), {}, {}}));
}

TEST(RoughBodies, AFaceWithLessAllowanceIsPocketedIntoACopyOfItsTarget) {
    {
        // A vertical face keeps 0.5 mm less radially: the cube loses 0.5 mm at x = 10 mm.
        CubeJob job(RadialAxial(1.0, 1.0));
        AddSelScnObj* side = job.Face({1, 0, 0});
        job.Bound(side, RadialAxial(0.5, 1.0), 1);
        const RoughCollectedBodies out = CollectRoughBodies(job.selection);
        ASSERT_EQ(out.Bodies.size(), 1u);
        EXPECT_NE(out.Bodies[0].BodyInfo.body.GetEntity(), job.cube.GetBody(0)->GetBodyTag());
        const auto box = BoxOf(out.Bodies[0].BodyInfo);
        EXPECT_NEAR(box[3], 0.0095, 1e-7);
        EXPECT_NEAR(box[0], 0.0, 1e-7);
        EXPECT_NEAR(box[5], 0.01, 1e-7);
        EXPECT_DOUBLE_EQ(out.Bodies[0].Allowance.Radial.GetValueAs(kMm), 1.0);
        // The face itself is an avoid body with its own allowance.
        EXPECT_TRUE(out.ProcessingBodies.empty());
        ASSERT_EQ(out.AvoidBodies.size(), 1u);
        EXPECT_DOUBLE_EQ(out.AvoidBodies[0].Allowance.Radial.GetValueAs(kMm), 0.5);
        EXPECT_TRUE(out.CheckBodies.empty());
    }
}

TEST(RoughBodies, PocketDepthAndWideningByTheFacesOrientation) {
    const struct {
        const char* what;
        Vector3d normal;
        AllowanceData target, face;
        std::array<double, 6> box;  // of the pocketed cube, metres
    } cases[] = {
        // The top keeps 0.3 mm less axially; its outline widened by the
        // radial difference reaches past the cube, so the whole top goes.
        {"horizontal", {0, 0, 1}, RadialAxial(0.5, 0.5), RadialAxial(0.2, 0.2), {0, 0, 0, 0.01, 0.01, 0.0097}},
        {"horizontal, axial equal", {0, 0, 1}, RadialAxial(0.5, 0.5), RadialAxial(0.2, 0.5), {0, 0, 0, 0.01, 0.01, 0.01}},
        {"vertical, radial only", {0, -1, 0}, RadialAxial(0.7, 0.5), RadialAxial(0.2, 0.5), {0, 0.0005, 0, 0.01, 0.01, 0.01}},
        {"global allowances", {-1, 0, 0}, Global(0.4), Global(0.1), {0.0003, 0, 0, 0.01, 0.01, 0.01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CubeJob job(c.target);
        job.Bound(job.Face(c.normal), c.face, 0);
        const RoughCollectedBodies out = CollectRoughBodies(job.selection);
        ASSERT_EQ(out.Bodies.size(), 1u);
        const auto box = BoxOf(out.Bodies[0].BodyInfo);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-7) << i;
        EXPECT_EQ(out.ProcessingBodies.size(), 1u);
    }
}

TEST(RoughBodies, AFaceWithAsMuchAllowanceStandsAlone) {
    CubeJob job(Global(0.5));
    job.selection.CollectCheckBodies = true;
    job.Bound(job.Face({1, 0, 0}), Global(0.5), 0);
    job.Bound(job.Face({0, 0, 1}), RadialAxial(0.5, 0.8), 1);
    const RoughCollectedBodies out = CollectRoughBodies(job.selection);
    ASSERT_EQ(out.Bodies.size(), 1u);
    EXPECT_EQ(out.Bodies[0].BodyInfo.body.GetEntity(), job.cube.GetBody(0)->GetBodyTag());
    EXPECT_EQ(out.ProcessingBodies.size(), 1u);
    EXPECT_EQ(out.AvoidBodies.size(), 1u);
    // A body target gives no check body of its own; only pocketed keys do.
    EXPECT_TRUE(out.CheckBodies.empty());
}

TEST(RoughBodies, ABoundingBodyWithAPocketedFaceKeepsItsWayAndIsListedOnce) {
    CubeJob job(Global(0.5));
    auto& boss = AddBody(job.doc, "boss", Kavri::Geometry::MakeBox({0.02, 0, 0}, 0.01, 0.01, 0.01));
    AddSelScnObj* bossTop = nullptr;
    for (int i = 0; i < 6 && !bossTop; ++i) {
        AddSelScnObj* face = job.doc.GetElement(boss, IdentifyType::Face, i);
        KV3D::Axis axis;
        if (kvpk::FaceInfo(face->GetEntity()).GetNormal({0.5, 0.5}, axis) && axis.direction.z > 0.5) bossTop = face;
    }
    ASSERT_NE(bossTop, nullptr);
    job.Bound(&boss, Global(1.0), 1);     // avoided, listed before the face it holds
    job.Bound(bossTop, Global(0.2), 0);  // machined with less allowance
    const RoughCollectedBodies out = CollectRoughBodies(job.selection);
    ASSERT_EQ(out.Bodies.size(), 1u);
    EXPECT_EQ(out.Bodies[0].BodyInfo.body.GetEntity(), job.cube.GetBody(0)->GetBodyTag());
    ASSERT_EQ(out.AvoidBodies.size(), 1u);
    EXPECT_NEAR(BoxOf(out.AvoidBodies[0].BodyInfo)[5], 0.0092, 1e-7) << "the boss with its 0.8 mm pocket";
    EXPECT_DOUBLE_EQ(out.AvoidBodies[0].Allowance.Common.GetValueAs(kMm), 1.0);
    ASSERT_EQ(out.ProcessingBodies.size(), 1u);
    EXPECT_DOUBLE_EQ(out.ProcessingBodies[0].Allowance.Common.GetValueAs(kMm), 0.2);
}

TEST(RoughBodies, AFaceSelectedWithItsBodyAddsNoCheckBodyWhenChecking) {
    for (bool check : {false, true}) {
        CubeJob job(Global(0.5));
        job.selection.CollectCheckBodies = check;
        auto faces = MakeGeometryAllowances(CamGeometryWrap::Create({GenericObjectInfo(job.Face({0, 0, 1}))}), nullptr,
                                            Global(0.5));
        job.selection.Geometries.push_back(faces.front());
        const RoughCollectedBodies out = CollectRoughBodies(job.selection);
        EXPECT_EQ(out.Bodies.size(), check ? 1u : 2u) << check;
        EXPECT_TRUE(out.CheckBodies.empty());
    }
}

TEST(RoughBodies, EverythingIsPlacedInTheMachiningFrame) {
    CubeJob job(Global(0.5));
    LCSystem frame;
    frame.SetOrigin({0.0, 0.0, 0.02});
    auto& mcs = AddObject(job.doc, "mcs", std::make_unique<MCS>(frame));
    job.selection.Mcs = &mcs;
    const RoughCollectedBodies out = CollectRoughBodies(job.selection);
    ASSERT_EQ(out.Bodies.size(), 1u);
    const auto box = BoxOf(out.Bodies[0].BodyInfo);
    EXPECT_NEAR(box[2], -0.02, 1e-9);
    EXPECT_NEAR(box[5], -0.01, 1e-9);
}

}  // namespace KAVRI_UNIT_ID
