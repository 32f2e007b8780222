// The host's geometry algorithms on real solids.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Fixtures.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Transf.h"

namespace KAVRI_UNIT_ID {

using namespace geomtest;
using namespace Kavri::Cam::Algorithms;
using KVM::SSE::Matrix4d;
namespace G = Kavri::Geometry;

namespace {

// The box of points in a frame, by mapping every point.
PK_BOX_s BoxOfPoints(const std::vector<Vector3d>& pts, const LCSystem& frame) {
  const Matrix4d toLocal = frame.GetMapToGlobal().Inverse();
  PK_BOX_s b{{1e300, 1e300, 1e300, -1e300, -1e300, -1e300}};
  for (const auto& p : pts) {
    const Vector3d q = toLocal.TransformPoint(p);
    for (int k = 0; k < 3; ++k) {
      b.coord[k] = std::min(b.coord[k], q[static_cast<std::size_t>(k)]);
      b.coord[k + 3] = std::max(b.coord[k + 3], q[static_cast<std::size_t>(k)]);
    }
  }
  return b;
}

void ExpectSameBox(const PK_BOX_s& a, const PK_BOX_s& b, double tol) {
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(a.coord[k], b.coord[k], tol) << "coordinate " << k;
}

std::vector<Vector3d> Corners(const Vector3d& lo, const Vector3d& size, const Matrix4d& placement) {
  std::vector<Vector3d> c;
  for (int i = 0; i < 8; ++i)
    c.push_back(placement.TransformPoint(
        {lo.x + ((i & 1) ? size.x : 0), lo.y + ((i & 2) ? size.y : 0), lo.z + ((i & 4) ? size.z : 0)}));
  return c;
}

}  // namespace

TEST(NABoxCalculator, BoxInARotatedFrameMapsAllEightCorners) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0.01, 0.02, 0.03}, 0.1, 0.06, 0.02));
  const double a = 30.0 * M_PI / 180.0;
  const LCSystem frame({0.01, -0.02, 0.005}, {std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0},
                       {0, 0, 1});
  const PK_BOX_s got = NABoxCalculator::Get({box.get()}, {0}, frame);
  ExpectSameBox(got, BoxOfPoints(Corners({0.01, 0.02, 0.03}, {0.1, 0.06, 0.02}, Matrix4d::IDENTITY), frame), 1e-12);
}

TEST(NABoxCalculator, PlacedBodiesInATiltedFrame) {
  kvpk::UniqueEntityPtr<int> a(G::MakeBox({0, 0, 0}, 1, 2, 3));
  kvpk::UniqueEntityPtr<int> b(G::MakeBox({0, 0, 0}, 0.5, 0.5, 0.5));
  const Matrix4d pa = Matrix4d::Rotation({1, 0, 0}, 0.4) * Matrix4d::Translation({5, 0, 0});
  const Matrix4d pb = Matrix4d::Translation({-1, -1, -1});
  kvpk::Transf ta(&pa, true), tb(&pb, true);
  const LCSystem frame = [] {
    LCSystem s;
    s *= Matrix4d::Rotation({1, 1, 1}, 0.9) * Matrix4d::Translation({0.3, 0.2, 0.1});
    return s;
  }();
  std::vector<Vector3d> pts = Corners({0, 0, 0}, {1, 2, 3}, pa);
  const auto pbs = Corners({0, 0, 0}, {0.5, 0.5, 0.5}, pb);
  pts.insert(pts.end(), pbs.begin(), pbs.end());
  const PK_BOX_s got = NABoxCalculator::Get({a.get(), b.get()}, {ta.GetPkTransfPtr(), tb.GetPkTransfPtr()}, frame);
  ExpectSameBox(got, BoxOfPoints(pts, frame), 1e-12);
}

TEST(NABoxCalculator, BoxIsExactForCurvedFaces) {
  kvpk::UniqueEntityPtr<int> cyl(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.025, 0.05));
  const PK_BOX_s got = NABoxCalculator::Get({cyl.get()}, {}, LCSystem::GLOBAL);
  ExpectSameBox(got, PK_BOX_s{{-0.025, -0.025, 0, 0.025, 0.025, 0.05}}, 1e-12);
}

TEST(NABoxCalculator, EmptyListsAndBadTagsGiveTheZeroBox) {
  ExpectSameBox(NABoxCalculator::Get({}, {}, LCSystem::GLOBAL), PK_BOX_s{{0, 0, 0, 0, 0, 0}}, 0);
  ExpectSameBox(NABoxCalculator::Get({0, 777777}, {0, 0}, LCSystem::GLOBAL), PK_BOX_s{{0, 0, 0, 0, 0, 0}}, 0);
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
}

TEST(NABoxCalculator, FacesCountWithTheirBodysPlacementAndTheirOwnTransform) {
  const Vector3d corner{0.01, 0.02, 0.03}, size{0.1, 0.06, 0.02};
  kvpk::UniqueEntityPtr<int> box(G::MakeBox(corner, size.x, size.y, size.z));
  int top = 0;
  for (int f : Faces(box.get()))
    if (const PK_BOX_s b = NABoxCalculator::Get({f}, {0}, LCSystem::GLOBAL); b.coord[2] > 0.049 && b.coord[5] < 0.051)
      top = f;
  ASSERT_NE(top, 0);
  const Matrix4d p = Matrix4d::Rotation({0, 1, 0}, 0.25) * Matrix4d::Translation({0.2, 0, -0.1});
  kvpk::Transf t(&p, true);
  const double a = 40.0 * M_PI / 180.0;
  const LCSystem frame({0.01, -0.02, 0.005}, {std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1});
  std::vector<Vector3d> topCorners;
  for (const auto& c : Corners(corner, size, Matrix4d::IDENTITY))
    if (c.z > 0.049) topCorners.push_back(p.TransformPoint(c));
  ExpectSameBox(NABoxCalculator::Get({top}, {t.GetPkTransfPtr()}, frame), BoxOfPoints(topCorners, frame), 1e-12);

  // A face beside its body measures the body; an edge is skipped.
  ExpectSameBox(NABoxCalculator::Get({top, box.get(), Edges(box.get()).front()}, {}, LCSystem::GLOBAL),
                PK_BOX_s{{0.01, 0.02, 0.03, 0.11, 0.08, 0.05}}, 1e-12);
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
}

TEST(NABoxCalculator, NonAlignedBoxOfATurnedPiece) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 3, 1, 1));
  const Matrix4d p = Matrix4d::Rotation({0, 0, 1}, 0.3);
  kvpk::Transf t(&p, true);
  const PK_NABOX_sf_t nabox = NABoxCalculator::Get({box.get()}, {t.GetPkTransfPtr()});
  EXPECT_NEAR((V(nabox.basis_set.location) - p.TransformPoint({1.5, 0.5, 0.5})).Length(), 0, 1e-6);
}

TEST(Radius, LargestAndSmallestAboutTheZAxis) {
  kvpk::UniqueEntityPtr<int> shaft(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.03, 0.1));
  EXPECT_NEAR(GetMaxRadiusOnZAxis({shaft.get()}, {}, LCSystem::GLOBAL), 0.03, 1e-9);
  EXPECT_NEAR(GetMinRadiusOnZAxis({shaft.get()}, {}, LCSystem::GLOBAL), 0.0, 1e-12);
  // A tube: bore of 10 mm radius.
  kvpk::UniqueEntityPtr<int> bore(G::MakeCylinder({0, 0, -1}, {0, 0, 1}, 0.01, 3));
  kvpk::UniqueEntityPtr<int> tube(G::Subtract(shaft.get(), {bore.get()}));
  EXPECT_NEAR(GetMaxRadiusOnZAxis({tube.get()}, {}, LCSystem::GLOBAL), 0.03, 1e-9);
  EXPECT_NEAR(GetMinRadiusOnZAxis({tube.get()}, {}, LCSystem::GLOBAL), 0.01, 1e-9);
  // A box off the axis, in a frame moved along X: corner distances.
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({1, 0, 0}, 1, 1, 1));
  const LCSystem frame({0.5, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  EXPECT_NEAR(GetMaxRadiusOnZAxis({box.get()}, {}, frame), std::hypot(1.5, 1.0), 1e-9);
  EXPECT_NEAR(GetMinRadiusOnZAxis({box.get()}, {}, frame), 0.5, 1e-9);
  EXPECT_EQ(GetMaxRadiusOnZAxis({}, {}, frame), 0.0);
  // A stepped shaft: the collar in the middle is the largest, the ball on the
  // end off the axis reaches nearest to it.
  kvpk::UniqueEntityPtr<int> thin(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.02, 0.3));
  kvpk::UniqueEntityPtr<int> collar(G::MakeCylinder({0, 0, 0.1}, {0, 0, 1}, 0.045, 0.05));
  kvpk::UniqueEntityPtr<int> stepped(G::Unite(thin.get(), {collar.get()}));
  EXPECT_NEAR(GetMaxRadiusOnZAxis({stepped.get()}, {}, LCSystem::GLOBAL), 0.045, 1e-9);
  kvpk::UniqueEntityPtr<int> ball(G::MakeSphere({0.05, 0, 0.5}, 0.01));
  EXPECT_NEAR(GetMinRadiusOnZAxis({ball.get()}, {}, LCSystem::GLOBAL), 0.04, 1e-9);
  EXPECT_NEAR(GetMaxRadiusOnZAxis({ball.get()}, {}, LCSystem::GLOBAL), 0.06, 1e-9);
}

// The radii are kept for the next question about the same bodies: asked of
// the same body placed elsewhere, or seen from another frame, they are
// measured there, and asked again as at first they are the first answers.
TEST(Radius, TheSameBodyPlacedOrSeenOtherwiseIsMeasuredThere) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({1, 0, 0}, 1, 1, 1));
  const Matrix4d shift = Matrix4d::Translation({1, 0, 0});
  kvpk::Transf moved(&shift, true);
  const LCSystem frame({0.5, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  for (int round = 0; round < 2; ++round) {
    EXPECT_NEAR(GetMaxRadiusOnZAxis({box.get()}, {}, LCSystem::GLOBAL), std::hypot(2.0, 1.0), 1e-9) << round;
    EXPECT_NEAR(GetMinRadiusOnZAxis({box.get()}, {}, LCSystem::GLOBAL), 1.0, 1e-9) << round;
    EXPECT_NEAR(GetMaxRadiusOnZAxis({box.get()}, {moved.GetPkTransfPtr()}, LCSystem::GLOBAL), std::hypot(3.0, 1.0), 1e-9)
        << round;
    EXPECT_NEAR(GetMinRadiusOnZAxis({box.get()}, {moved.GetPkTransfPtr()}, LCSystem::GLOBAL), 2.0, 1e-9) << round;
    EXPECT_NEAR(GetMaxRadiusOnZAxis({box.get()}, {}, frame), std::hypot(1.5, 1.0), 1e-9) << round;
    EXPECT_NEAR(GetMinRadiusOnZAxis({box.get()}, {}, frame), 0.5, 1e-9) << round;
  }
}

TEST(CircleGeometryHelper, CirclesOfEdgesWiresAndCones) {
  Plate plate;
  int circles = 0;
  for (int e : Edges(plate.body.get())) {
    auto c = CircleGeometryHelper::GetEdgeCircleParams(e);
    if (!c) continue;
    ++circles;
    EXPECT_TRUE(std::abs(c->radius - Plate::kDrillR) < 1e-12 || std::abs(c->radius - Plate::kSinkR) < 1e-12 ||
                std::abs(c->radius - Plate::kSinkTopR) < 1e-12)
        << c->radius;
  }
  EXPECT_EQ(circles, 5);  // drill top and bottom, sink bottom, sink wall/cone seam, sink top
  const auto cone = FacesOfClass(plate.body.get(), PK_CLASS_cone);
  ASSERT_EQ(cone.size(), 1u);
  const auto [wide, narrow] = CircleGeometryHelper::GetConeCircleParams(cone[0]);
  ASSERT_TRUE(wide && narrow);
  EXPECT_NEAR(wide->radius, Plate::kSinkTopR, 1e-12);
  EXPECT_NEAR(narrow->radius, Plate::kSinkR, 1e-12);
  EXPECT_NEAR(V(wide->basis_set.location).z, Plate::kZ, 1e-12);
  // A circle wire placed by a matrix.
  kvpk::UniqueEntityPtr<int> wire(G::MakeCircleWire({0, 0, 0}, {0, 0, 1}, 0.02));
  auto c = CircleGeometryHelper::GetWireCircleParams(wire.get(), Matrix4d::Translation({1, 2, 3}));
  ASSERT_TRUE(c);
  EXPECT_NEAR((V(c->basis_set.location) - Vector3d(1, 2, 3)).Length(), 0, 1e-12);
  EXPECT_NEAR(c->radius, 0.02, 1e-12);
  // A plane face is no cone; a bad curve tag is no circle.
  EXPECT_FALSE(CircleGeometryHelper::GetConeCircleParams(FacesOfClass(plate.body.get(), PK_CLASS_plane)[0]).first);
  PK_CIRCLE_sf_s sf;
  EXPECT_FALSE(CircleGeometryHelper::GetCircleParams(99999999, sf));
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
}

TEST(RayAndBodyIntersect, BlindHoleDepthFromTheTopOfTheHole) {
  auto plate = BlindHolePlate();
  ASSERT_TRUE(plate);
  // From the top of the hole face down the axis.
  Kavri::GeomFixes::RayAndBodyIntersect ray({0.03, 0.03, 0.03}, {0, 0, -1});
  std::vector<Kavri::GeomFixes::RayAndBodyIntersect::Result> hits;
  ASSERT_TRUE(ray.Get({plate.get()}, {0}, hits));
  ASSERT_FALSE(hits.empty());
  EXPECT_NEAR(std::sqrt(hits[0].squaredDistance), 0.012, 1e-12);
  EXPECT_NEAR(hits[0].point.z, 0.018, 1e-12);
  EXPECT_EQ(SurfaceClass(hits[0].face), PK_CLASS_plane);
  // Nearest first.
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].squaredDistance, hits[i].squaredDistance);
}

TEST(RayAndBodyIntersect, ThroughHoleHasNoHitAndPlacementsAreApplied) {
  Plate plate;
  Kavri::GeomFixes::RayAndBodyIntersect down({Plate::kDrillX, Plate::kDrillY, Plate::kZ}, {0, 0, -1});
  std::vector<Kavri::GeomFixes::RayAndBodyIntersect::Result> hits;
  ASSERT_TRUE(down.Get({plate.body.get()}, {0}, hits));
  EXPECT_TRUE(hits.empty());
  // Lift the plate by 1: the ray from above hits the top at distance 1 - kZ... from z = 2.
  const Matrix4d lift = Matrix4d::Translation({0, 0, 1});
  kvpk::Transf t(&lift, true);
  Kavri::GeomFixes::RayAndBodyIntersect fromAbove({0.01, 0.01, 2}, {0, 0, -1});
  ASSERT_TRUE(fromAbove.Get({plate.body.get()}, {t.GetPkTransfPtr()}, hits));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(std::sqrt(hits[0].squaredDistance), 1 - Plate::kZ, 1e-12);
  EXPECT_NEAR(std::sqrt(hits[1].squaredDistance), 1, 1e-12);
  // A zero direction cannot be asked.
  Kavri::GeomFixes::RayAndBodyIntersect bad({0, 0, 0}, {0, 0, 0});
  EXPECT_FALSE(bad.Get({plate.body.get()}, {}, hits));
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
}

TEST(Algorithms, SegmentsPolylinesAndCylinders) {
  auto seg = CreateSegment({0, 0, 0}, {0.1, 0, 0});
  ASSERT_TRUE(seg);
  EXPECT_EQ(Edges(seg.get()).size(), 1u);
  EXPECT_FALSE(CreateSegment({1, 1, 1}, {1, 1, 1}));
  std::vector<int> curves;
  std::vector<PK_INTERVAL_t> ivs;
  ASSERT_TRUE(CreatePolyline({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}}, curves, ivs));
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_NEAR(ivs[1].value[1], 2.0, 1e-15);
  PK_ENTITY_delete(2, curves.data());
  auto cyl = CreateCylinder(0.01, 0.05, PK_AXIS2_sf_s{P({0, 0, 0}), P({0, 0, 1}), P({1, 0, 0})});
  ASSERT_TRUE(cyl);
  const PK_BOX_s b = NABoxCalculator::Get({cyl.get()}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(b.coord[5], 0.05, 1e-12);
}

}  // namespace KAVRI_UNIT_ID
