// Boxes of selected objects and body lists, extreme points, nearest
// distances from a Z axis and identifier strings.

#include "ModelTestSupport.h"

#include "engine/framework/ConverterFunctions.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/ModelAlgorithms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {

void ExpectBox(const PK_BOX_s& box, const std::array<double, 6>& expected, double tolerance = 1e-9) {
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(box.coord[i], expected[i], tolerance) << "coordinate " << i;
}

std::array<double, 6> BoxOfPoints(const std::vector<Vector3d>& points, const LCSystem& frame) {
    std::array<double, 6> box{};
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3d p = InFrame(frame, points[i]);
        for (size_t a = 0; a < 3; ++a) {
            box[a] = i == 0 ? p[a] : std::min(box[a], p[a]);
            box[a + 3] = i == 0 ? p[a] : std::max(box[a + 3], p[a]);
        }
    }
    return box;
}

// A geometry of one body without model object.
CamGeometryWrap Wrap(int body, const Matrix4d& placement = Matrix4d::IDENTITY) {
    CamGeometryWrap geometry;
    PKBodyInfo info{kvpk::SharedEntityPtr(body), placement, 0};
    geometry.AddPkInfo(info);
    return geometry;
}

}  // namespace

TEST(ConverterBoxes, NothingToMeasureGivesTheZeroBoxAndZeroSize) {
    ExpectBox(CF::GetNABox(nullptr, LCSystem::GLOBAL), {0, 0, 0, 0, 0, 0}, 0);
    EXPECT_EQ(CF::GetSizeByAxis(nullptr, LCSystem::GLOBAL, kvmath::Z).GetValue(), 0.0);
    // Only picked elements have a size: a workplane, a zone or a body object gives 0 m.
    const PlateJob& job = Plate();
    for (const SelectableObject* object : {static_cast<const SelectableObject*>(job.Find<EuclideanWorkplane>("top")),
                                           static_cast<const SelectableObject*>(&job.zone),
                                           static_cast<const SelectableObject*>(&job.plate)}) {
        const DoubleValue size = CF::GetSizeByAxis(object, LCSystem::GLOBAL, kvmath::X);
        EXPECT_EQ(size.GetValue(), 0.0);
        EXPECT_EQ(size.GetUnit(), KVUnits::Meter.GetUnit());
    }
}

TEST(ConverterBoxes, SafetyZonesArePointsOrRectanglesInTheirSystem) {
    CKvw32Doc doc;
    const LCSystem turned = TurnedMcs().GetLCSystem();
    auto& plane = AddObject(doc, "plane", std::make_unique<SafetyZone>(SafetyZoneType::Plane, LCSystem::GLOBAL));
    plane.GetPlaneProp().SetSize({200, L"mm"}, {100, L"mm"});
    ExpectBox(CF::GetNABox(&plane, LCSystem::GLOBAL), {-0.1, -0.05, 0, 0.1, 0.05, 0});
    const std::vector<Vector3d> corners = {{-0.1, -0.05, 0}, {-0.1, 0.05, 0}, {0.1, 0.05, 0}, {0.1, -0.05, 0}};
    ExpectBox(CF::GetNABox(&plane, turned), BoxOfPoints(corners, turned));

    // A zone system turned about Z: the length runs along its X axis.
    const LCSystem quarter({0, 0, 0.07}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    auto& turnedZone = AddObject(doc, "quarter", std::make_unique<SafetyZone>(SafetyZoneType::Plane, quarter));
    turnedZone.GetPlaneProp().SetSize({0.2, L"m"}, {0.1, L"m"});
    ExpectBox(CF::GetNABox(&turnedZone, LCSystem::GLOBAL), {-0.05, -0.1, 0.07, 0.05, 0.1, 0.07});

    auto& point = AddObject(doc, "point", std::make_unique<SafetyZone>(SafetyZoneType::Point, LCSystem::GLOBAL));
    for (auto [axis, value] : {std::pair{kvmath::X, 10.0}, {kvmath::Y, 20.0}, {kvmath::Z, 30.0}})
        point.GetBaseProp().SetVarPosition(axis, {value / 1000.0, L"m"});
    const Vector3d at = InFrame(turned, {0.01, 0.02, 0.03});
    ExpectBox(CF::GetNABox(&point, turned), {at.x, at.y, at.z, at.x, at.y, at.z});

    // X and Y set, Z not: the zone stays at its system's origin.
    auto& partial = AddObject(doc, "partial", std::make_unique<SafetyZone>(SafetyZoneType::Point, quarter));
    partial.GetBaseProp().SetVarPosition(kvmath::X, {0.5, L"m"});
    partial.GetBaseProp().SetVarPosition(kvmath::Y, {0.5, L"m"});
    ExpectBox(CF::GetNABox(&partial, LCSystem::GLOBAL), {0, 0, 0.07, 0, 0, 0.07});
}

// A scene object's box holds all eight corners of its global box in a turned
// frame, not only the two corners mapped one by one.
TEST(ConverterBoxes, SceneObjectBoxInATurnedFrameHoldsAllCorners) {
    const PlateJob& job = Plate();
    const auto* raw = job.Find<CKVBodyRepresentation>("raw");
    const LCSystem& turned = TurnedMcs().GetLCSystem();
    std::vector<Vector3d> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({(i & 1) ? 0.121 : -0.001, (i & 2) ? 0.081 : -0.001, (i & 4) ? 0.028 : 0.0});
    ExpectBox(CF::GetNABox(raw, turned), BoxOfPoints(corners, turned), 1e-9);
    ExpectBox(CF::GetNABox(raw, LCSystem::GLOBAL), {-0.001, -0.001, 0, 0.121, 0.081, 0.028}, 1e-9);
}

TEST(ConverterBoxes, PicksSketchesAndSystemsAreMeasuredInTheFrame) {
    const PlateJob& job = Plate();
    const LCSystem& mcs = job.mcs.GetLCSystem();  // origin at Z 20 mm
    const struct {
        const char* what;
        const SelectableObject* object;
        std::array<double, 6> global;
        double tolerance;
    } cases[] = {
        // The through hole at (10, 10): a cylinder face 8 mm wide, 20 mm high.
        {"hole face", job.Element(IdentifyType::Face, 6), {0.006, 0.006, 0, 0.014, 0.014, 0.02}, 1e-7},
        {"path", job.Find<Path2Dto3D>("engraving"), {0.02, 0.004, 0.02, 0.1, 0.004, 0.02}, 1e-9},
        {"profile", job.Find<Profile2Dto3D>("boss-outline"), {0.048, 0.01, 0.02, 0.072, 0.034, 0.02}, 1e-7},
        {"workplane", job.Find<EuclideanWorkplane>("top"), {0, 0, 0.02, 0, 0, 0.02}, 1e-12},
        {"coordinate system", &job.mcs, {0, 0, 0.02, 0, 0, 0.02}, 1e-12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.object, nullptr);
        ExpectBox(CF::GetNABox(c.object, LCSystem::GLOBAL), c.global, c.tolerance);
        auto shifted = c.global;
        shifted[2] -= 0.02;
        shifted[5] -= 0.02;
        ExpectBox(CF::GetNABox(c.object, mcs), shifted, c.tolerance);
    }
    AddSelScnObj* hole = job.Element(IdentifyType::Face, 6);
    EXPECT_NEAR(CF::GetSizeByAxis(hole, LCSystem::GLOBAL, kvmath::Z).GetValue(), 0.02, 1e-9);
    EXPECT_NEAR(CF::GetSizeByAxis(hole, LCSystem::GLOBAL, kvmath::X).GetValue(), 0.008, 1e-7);
    // Along the turned frame's Z the face reaches as far as its box there.
    const LCSystem& turned = TurnedMcs().GetLCSystem();
    const PK_BOX_s box = CF::GetNABox(hole, turned);
    EXPECT_NEAR(CF::GetSizeByAxis(hole, turned, kvmath::Z).GetValue(), box.coord[5] - box.coord[2], 1e-12);
    EXPECT_GT(box.coord[5] - box.coord[2], 0.02 * std::cos(20 * std::numbers::pi / 180) - 1e-6);
}

TEST(ConverterBoxes, IdentifierStringsFollowTheKeyChain) {
    const PlateJob& job = Plate();
    GenericObjectInfo plain(&job.plate);
    const CString ownId = job.plate.GetObjectID().toString();
    GenericObjectInfo chained(&job.plate);
    chained.key.SetChain({{12, 40}});
    GenericObjectInfo allBits(&job.plate);
    allBits.key.SetChain({{0xFFFFFFFFu, 7}});
    const struct {
        const char* what;
        GenericObjectInfo info;
        CString expected;
    } cases[] = {
        {"no object, no chain", GenericObjectInfo(), CString()},
        {"object without chain", plain, ownId},
        {"chain", chained, CString(L"12_40")},
        {"all bits set is id 0", allBits, CString(L"0_7")},
    };
    for (const auto& c : cases) EXPECT_EQ(GetObjectIdString(c.info), c.expected) << c.what;
}

TEST(ConverterBoxes, BodyListBoxesInGlobalAndMachineFrames) {
    const PlateJob& job = Plate();
    const std::vector<PKBodyInfo> bodies = CollectSequence(job.part.GetPKBodyInfos());
    ASSERT_FALSE(bodies.empty());
    const NoEntityLeftBehind check;
    ExpectBox(CF::GetBoundBox(bodies, static_cast<const MCS*>(nullptr)), {0, 0, 0, 0.12, 0.08, 0.026}, 1e-7);
    ExpectBox(CF::GetBoundBox(bodies, &job.mcs), {0, 0, -0.02, 0.12, 0.08, 0.006}, 1e-7);
    // In the turned frame the list's box is the part's exact box there.
    const PK_BOX_s exact = Algorithms::NABoxCalculator::Get(job.part, TurnedMcs().GetLCSystem());
    const std::array<double, 6> expected = {exact.coord[0], exact.coord[1], exact.coord[2],
                                            exact.coord[3], exact.coord[4], exact.coord[5]};
    ExpectBox(CF::GetBoundBox(bodies, &TurnedMcs()), expected, 1e-7);
    ExpectBox(CF::GetBoundBox(CamGeometryWrap::Create(job.part), &TurnedMcs()), expected, 1e-7);
    ExpectBox(CF::GetBoundBox(job.part.GetReferencedObjects(), &TurnedMcs(), &job.part), expected, 1e-7);
    ExpectBox(CF::GetBoundBox(std::vector<PKBodyInfo>{}, &TurnedMcs()), {0, 0, 0, 0, 0, 0}, 0);
}

TEST(ConverterBoxes, BodyPlacementsCount) {
    kvpk::UniqueEntityPtr<int> cube(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    const std::vector<PKBodyInfo> moved = {
        {kvpk::SharedEntityPtr(cube.get(), kvpk::kEntityBorrowed), Matrix4d::Translation({0.1, 0, 0}), 0}};
    ExpectBox(CF::GetBoundBox(moved, LCSystem::GLOBAL), {0.1, 0, 0, 0.11, 0.01, 0.01}, 1e-9);
}

TEST(ConverterBoxes, ExtremePointsAreTheFarthestOfEachBodysExtreme) {
    const LCSystem& turned = TurnedMcs().GetLCSystem();
    const NoEntityLeftBehind check;
    EXPECT_EQ(CF::FindExtreme({}, turned), turned.GetOrigin());
    EXPECT_EQ(CF::FindYExtreme({}, turned), turned.GetOrigin());

    // Along the turned frame's X (or Y) a sphere reaches its centre plus the radius.
    const Vector3d centre(0.2, 0.1, -0.05);
    const std::vector<CamGeometryWrap> sphere = {Wrap(Kavri::Geometry::MakeSphere(centre, 0.01))};
    EXPECT_TRUE(CF::FindExtreme(sphere, turned).IsEqual(centre + turned.GetXAxis() * 0.01, 1e-6));
    EXPECT_TRUE(CF::FindYExtreme(sphere, turned).IsEqual(centre + turned.GetYAxis() * 0.01, 1e-6));

    // Two bodies whose extremes lie equally far from the origin: the first wins.
    const std::vector<CamGeometryWrap> tie = {Wrap(Kavri::Geometry::MakeBox({0, 0, 0}, 1, 1, 1)),
                                              Wrap(Kavri::Geometry::MakeBox({-2, 0, 0}, 1, 1, 1))};
    EXPECT_TRUE(CF::FindExtreme(tie, LCSystem::GLOBAL).IsEqual({1, 1, 1}, 1e-9));
    const std::vector<CamGeometryWrap> reversed = {tie[1], tie[0]};
    EXPECT_TRUE(CF::FindExtreme(reversed, LCSystem::GLOBAL).IsEqual({-1, 1, 1}, 1e-9));
    // FindYExtreme asks along Y first: the first box's top at the largest Y, X and Z.
    EXPECT_TRUE(CF::FindYExtreme(tie, LCSystem::GLOBAL).IsEqual({1, 1, 1}, 1e-9));
    // A placement moves the body before it is measured; the body itself stays.
    const std::vector<CamGeometryWrap> moved = {
        Wrap(Kavri::Geometry::MakeSphere({0, 0, 0}, 1.0), Matrix4d::Translation({2, 0, 0}))};
    EXPECT_TRUE(CF::FindExtreme(moved, LCSystem::GLOBAL).IsEqual({3, 0, 0}, 1e-6));
}

TEST(ConverterBoxes, NearestDistanceFromTheZAxis) {
    const PlateJob& job = Plate();
    const NoEntityLeftBehind check;
    EXPECT_EQ(CF::FindNearestZDistance({}, LCSystem::GLOBAL), std::numeric_limits<double>::max());
    // The plate touches the global Z axis at its corner.
    EXPECT_NEAR(CF::FindNearestZDistance(CamGeometryWrap::Create(job.part), LCSystem::GLOBAL), 0.0, 1e-9);
    const LCSystem& turned = TurnedMcs().GetLCSystem();
    const Vector3d centre(0.2, 0.1, -0.05);
    const double axisDistance = (centre - turned.ProjectOnZAxis(centre)).Length();
    const std::vector<CamGeometryWrap> bodies = {Wrap(Kavri::Geometry::MakeSphere(centre, 0.01)),
                                                 Wrap(Kavri::Geometry::MakeSphere(centre, 0.02))};
    EXPECT_NEAR(CF::FindNearestZDistance(bodies, turned), axisDistance - 0.02, 1e-7);
}

}  // namespace KAVRI_UNIT_ID
