#include "HoleFixtures.h"

#include "engine/framework/ConverterFunctions.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/ModelAlgorithms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace holetest;
using KVM::SSE::Vector3d;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

class InclinedPlane : public ::testing::TestWithParam<NamedFrame> {};

// Picks made in the frame and asked with the frame as the MCS: normal and
// point come out in frame coordinates, as they were made.
TEST_P(InclinedPlane, OnlyReallyInclinedPlanesQualify) {
    HoleJob job(GetParam().frame);
    auto& wedge = job.AddSolid(Wedge());
    auto& reversed = job.AddSolid(Wedge());
    PK_BODY_reverse_orientation(reversed.GetBody(0)->GetBodyTag());
    auto& rising = job.AddSolid(Kavri::Geometry::MakeSegmentWire(mm(0, 0, 0), mm(10, 0, 10)));
    auto& upright = job.AddSolid(Kavri::Geometry::MakeSegmentWire(mm(5, 5, 0), mm(5, 5, 10)));
    SelectableObject* bottom = job.PlaneAt(wedge, 0.0);

    SelectableObject* slope = nullptr;
    SelectableObject* reversedSlope = nullptr;
    for (auto [body, face] : {std::pair{&wedge, &slope}, std::pair{&reversed, &reversedSlope}})
        for (int i = 0; i < job.Doc().CountElements(*body, IdentifyType::Face) && !*face; ++i) {
            AddSelScnObj* candidate = job.Doc().GetElement(*body, IdentifyType::Face, i);
            const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*candidate->AsIdentify(), job.Frame());
            if (box.coord[5] - box.coord[2] > 1e-6 && box.coord[3] - box.coord[0] > 1e-6) *face = candidate;
        }
    ASSERT_TRUE(slope && reversedSlope);

    const Vector3d slopeNormal(-std::sin(30 * kDegree), 0, std::cos(30 * kDegree));
    for (SelectableObject* face : {slope, reversedSlope}) {
        const auto plane = CF::GetNotZNormal(face, &job.Mcs());
        ASSERT_TRUE(plane);
        EXPECT_TRUE(plane->first.IsEqual(slopeNormal, 1e-9)) << plane->first;
        // The point lies on the sloping face's plane.
        EXPECT_NEAR((plane->second - mm(40, 0, 40 * std::tan(30 * kDegree))).Dot(slopeNormal), 0.0, 1e-9);
    }

    const auto edge = CF::GetNotZNormal(job.Element(rising, IdentifyType::Edge, 0), &job.Mcs());
    ASSERT_TRUE(edge);
    EXPECT_TRUE(edge->first.IsEqual(Vector3d(1, 0, 1).Normalized(), 1e-9)) << edge->first;
    EXPECT_TRUE(edge->second.IsEqual(mm(5, 0, 5), 1e-9)) << edge->second;

    EXPECT_FALSE(CF::GetNotZNormal(bottom, &job.Mcs()));
    EXPECT_FALSE(CF::GetNotZNormal(job.Element(upright, IdentifyType::Edge, 0), &job.Mcs()));
    EXPECT_FALSE(CF::GetNotZNormal(&job.AddWorkplane(mm(1, 2, 3), {0, 0, 1}), &job.Mcs()));
    EXPECT_FALSE(CF::GetNotZNormal(job.Element(wedge, IdentifyType::Vertex, 0), &job.Mcs()));
    EXPECT_FALSE(CF::GetNotZNormal(&job.AddPoint(mm(1, 2, 3)), &job.Mcs()));
    EXPECT_FALSE(CF::GetNotZNormal(nullptr, &job.Mcs()));
}

INSTANTIATE_TEST_SUITE_P(Frames, InclinedPlane, ::testing::ValuesIn(Frames()),
                         [](const auto& info) { return info.param.name; });

TEST(InclinedPlanes, WorkplanesProfilesAndZonesInAShiftedMcs) {
    CKvw32Doc doc;
    const MCS& shifted = doc.AddObject(std::make_unique<MCS>(LCSystem(mm(100, 0, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1})),
                                       UniqueIdentifier::FromWords(1, 0, 0, 0), L"mcs");
    const Vector3d leaning = Vector3d(0, -1, 1).Normalized();
    auto& workplane = doc.AddObject(std::make_unique<EuclideanWorkplane>(LCSystem::FromOriginZX(mm(100, 0, 50), leaning, {1, 0, 0})),
                                    UniqueIdentifier::FromWords(2, 0, 0, 0), L"workplane");
    const LCSystem hanging = LCSystem::FromOriginZX(mm(0, 0, 80), -leaning, {1, 0, 0});
    auto& profile = doc.AddObject(
        std::make_unique<Profile2Dto3D>(hanging, std::vector<Geometry2D::Curve>{Geometry2D::Curve::Polyline({{0, 0}, {0.01, 0}, {0.01, 0.01}, {0, 0.01}, {0, 0}})}),
        UniqueIdentifier::FromWords(3, 0, 0, 0), L"profile");
    auto& planeZone = doc.AddObject(std::make_unique<SafetyZone>(SafetyZoneType::Plane, hanging),
                                    UniqueIdentifier::FromWords(4, 0, 0, 0), L"plane zone");
    auto& pointZone = doc.AddObject(std::make_unique<SafetyZone>(SafetyZoneType::Point, hanging),
                                    UniqueIdentifier::FromWords(5, 0, 0, 0), L"point zone");

    const auto global = CF::GetNotZNormal(&workplane, nullptr);
    const auto local = CF::GetNotZNormal(&workplane, &shifted);
    ASSERT_TRUE(global && local);
    EXPECT_TRUE(global->first.IsEqual(leaning, 1e-12));
    EXPECT_TRUE(local->first.IsEqual(leaning, 1e-12));
    EXPECT_TRUE(global->second.IsEqual(mm(100, 0, 50), 1e-12));
    EXPECT_TRUE(local->second.IsEqual(mm(0, 0, 50), 1e-12));

    // Normals pointing down are turned up.
    for (SelectableObject* object : {static_cast<SelectableObject*>(&profile), static_cast<SelectableObject*>(&planeZone)}) {
        const auto plane = CF::GetNotZNormal(object, &shifted);
        ASSERT_TRUE(plane);
        EXPECT_TRUE(plane->first.IsEqual(leaning, 1e-12)) << plane->first;
        EXPECT_TRUE(plane->second.IsEqual(mm(-100, 0, 80), 1e-12)) << plane->second;
    }
    EXPECT_FALSE(CF::GetNotZNormal(&pointZone, &shifted));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
