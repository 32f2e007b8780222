// Queries of bodies, faces, loops, edges, surfaces and curves on real solids.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

#include "Fixtures.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"
#include "kavri/pk/pk.h"

namespace KAVRI_UNIT_ID {

using namespace geomtest;
namespace G = Kavri::Geometry;

TEST(PkQuery, PlateHasPlanesCylindersAndACone) {
  Plate plate;
  ASSERT_TRUE(plate.body);
  PK_BODY_type_t type = 0;
  ASSERT_EQ(PK_BODY_ask_type(plate.body.get(), &type), PK_ERROR_no_errors);
  EXPECT_EQ(type, PK_BODY_type_solid_c);
  EXPECT_EQ(FacesOfClass(plate.body.get(), PK_CLASS_plane).size(), 6u);
  EXPECT_EQ(FacesOfClass(plate.body.get(), PK_CLASS_cyl).size(), 2u);
  EXPECT_EQ(FacesOfClass(plate.body.get(), PK_CLASS_cone).size(), 1u);
  ExpectNoPendingError();
}

TEST(PkQuery, CylinderRecordsOfTheHoles) {
  Plate plate;
  std::vector<double> radii;
  for (int face : FacesOfClass(plate.body.get(), PK_CLASS_cyl)) {
    kvpk::FaceInfo info(face);
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetSurfaceClass(), PK_CLASS_cyl);
    PK_CYL_sf_t cyl;
    ASSERT_EQ(PK_CYL_ask(info.GetSurface(), &cyl), PK_ERROR_no_errors);
    const Vector3d axis = V(cyl.basis_set.axis);
    EXPECT_TRUE(KVM::SSE::AreParallel(axis, {0, 0, 1}));
    EXPECT_NEAR(axis.Length(), 1.0, 1e-12);
    const Vector3d loc = V(cyl.basis_set.location);
    const bool drill = std::abs(loc.x - Plate::kDrillX) < 1e-9;
    EXPECT_NEAR(loc.x, drill ? Plate::kDrillX : Plate::kSinkX, 1e-9);
    EXPECT_NEAR(loc.y, drill ? Plate::kDrillY : Plate::kSinkY, 1e-9);
    EXPECT_NEAR(V(cyl.basis_set.ref_direction).Dot(axis), 0.0, 1e-12);
    radii.push_back(cyl.radius);
  }
  std::sort(radii.begin(), radii.end());
  ASSERT_EQ(radii.size(), 2u);
  EXPECT_NEAR(radii[0], Plate::kSinkR, 1e-12);
  EXPECT_NEAR(radii[1], Plate::kDrillR, 1e-12);
}

TEST(PkQuery, ConeRecordOfTheCountersink) {
  Plate plate;
  const auto cones = FacesOfClass(plate.body.get(), PK_CLASS_cone);
  ASSERT_EQ(cones.size(), 1u);
  kvpk::FaceInfo info(cones[0]);
  PK_CONE_sf_t cone;
  ASSERT_EQ(PK_CONE_ask(info.GetSurface(), &cone), PK_ERROR_no_errors);
  EXPECT_NEAR(cone.semi_angle, M_PI / 4, 1e-12);
  const Vector3d axis = V(cone.basis_set.axis);
  const Vector3d loc = V(cone.basis_set.location);
  EXPECT_NEAR(loc.x, Plate::kSinkX, 1e-9);
  EXPECT_NEAR(loc.y, Plate::kSinkY, 1e-9);
  // The cone widens along its axis: the radius at the plate top is 8 mm.
  const double top = Plate::kZ;
  const double along = (top - loc.z) / axis.z;
  EXPECT_NEAR(cone.radius + along * std::tan(cone.semi_angle), Plate::kSinkTopR, 1e-9);
  EXPECT_GT(axis.z, 0.99);
  // A cone record is no cylinder record.
  PK_CYL_sf_t cyl;
  EXPECT_EQ(PK_CYL_ask(info.GetSurface(), &cyl), PK_ERROR_wrong_entity);
  EXPECT_EQ(kvpk::concurrency::Manager::flushLastError(true), PK_ERROR_wrong_entity);
}

TEST(PkQuery, PlaneRecordsAreTopBottomAndSides) {
  Plate plate;
  int up = 0, down = 0, side = 0;
  for (int face : FacesOfClass(plate.body.get(), PK_CLASS_plane)) {
    kvpk::FaceInfo info(face);
    PK_PLANE_sf_t pl;
    ASSERT_EQ(PK_PLANE_ask(info.GetSurface(), &pl), PK_ERROR_no_errors);
    const Vector3d n = V(pl.basis_set.axis);
    // The face normal points out of the material.
    const auto uv = info.GetUVBox();
    KV3D::Axis ax;
    ASSERT_TRUE(info.GetNormal({(uv[0] + uv[2]) / 2, (uv[1] + uv[3]) / 2}, ax));
    EXPECT_TRUE(KVM::SSE::AreParallel(ax.direction, n));
    if (ax.direction.z > 0.99) {
      ++up;
      EXPECT_NEAR(ax.location.z, Plate::kZ, 1e-12);
    } else if (ax.direction.z < -0.99) {
      ++down;
      EXPECT_NEAR(ax.location.z, 0.0, 1e-12);
    } else {
      ++side;
    }
  }
  EXPECT_EQ(up, 1);
  EXPECT_EQ(down, 1);
  EXPECT_EQ(side, 4);
}

TEST(PkQuery, CircleEdgesOfTheDrilledHole) {
  Plate plate;
  int circles = 0;
  for (int edge : Edges(plate.body.get())) {
    PK_CURVE_t curve = 0;
    PK_CLASS_t cls = 0;
    PK_VECTOR_t ends[2];
    PK_INTERVAL_t interval;
    PK_LOGICAL_t sense;
    ASSERT_EQ(PK_EDGE_ask_geometry(edge, PK_LOGICAL_true, &curve, &cls, ends, &interval, &sense), PK_ERROR_no_errors);
    if (cls != PK_CLASS_circle) continue;
    PK_CIRCLE_sf_t c;
    ASSERT_EQ(PK_CIRCLE_ask(curve, &c), PK_ERROR_no_errors);
    const Vector3d centre = V(c.basis_set.location);
    if (std::abs(c.radius - Plate::kDrillR) > 1e-12) continue;
    ++circles;
    EXPECT_NEAR(centre.x, Plate::kDrillX, 1e-12);
    EXPECT_NEAR(centre.y, Plate::kDrillY, 1e-12);
    EXPECT_TRUE(std::abs(centre.z) < 1e-12 || std::abs(centre.z - Plate::kZ) < 1e-12);
    EXPECT_TRUE(KVM::SSE::AreParallel(V(c.basis_set.axis), {0, 0, 1}));
    // A whole circle: both ends at one point on the circle.
    EXPECT_NEAR((V(ends[0]) - V(ends[1])).Length(), 0.0, 1e-9);
    EXPECT_NEAR((V(ends[0]) - centre).Length(), Plate::kDrillR, 1e-9);
    EXPECT_NEAR(interval.value[1] - interval.value[0], 2 * M_PI, 1e-9);
  }
  EXPECT_EQ(circles, 2);
}

TEST(PkQuery, TopFaceHasAnOuterAndTwoInnerLoops) {
  Plate plate;
  int top = 0;
  for (int face : FacesOfClass(plate.body.get(), PK_CLASS_plane)) {
    kvpk::FaceInfo info(face);
    KV3D::Axis ax;
    const auto uv = info.GetUVBox();
    ASSERT_TRUE(info.GetNormal({(uv[0] + uv[2]) / 2, (uv[1] + uv[3]) / 2}, ax));
    if (ax.direction.z < 0.99) continue;
    top = face;
  }
  ASSERT_NE(top, 0);
  int n = 0;
  PK_LOOP_t* loops = nullptr;
  ASSERT_EQ(PK_FACE_ask_loops(top, &n, &loops), PK_ERROR_no_errors);
  const auto ls = Take(n, loops);
  ASSERT_EQ(ls.size(), 3u);
  int outer = 0, inner = 0;
  for (int loop : ls) {
    PK_LOOP_type_t t;
    ASSERT_EQ(PK_LOOP_ask_type(loop, &t), PK_ERROR_no_errors);
    PK_FACE_t f = 0;
    ASSERT_EQ(PK_LOOP_ask_face(loop, &f), PK_ERROR_no_errors);
    EXPECT_EQ(f, top);
    int ne = 0;
    PK_EDGE_t* es = nullptr;
    ASSERT_EQ(PK_LOOP_ask_edges(loop, &ne, &es), PK_ERROR_no_errors);
    const auto edges = Take(ne, es);
    if (t == PK_LOOP_type_outer_c) {
      ++outer;
      EXPECT_EQ(edges.size(), 4u);
    } else {
      EXPECT_EQ(t, PK_LOOP_type_inner_c);
      ++inner;
      EXPECT_EQ(edges.size(), 1u);  // one circle
    }
  }
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 2);
}

TEST(PkQuery, AdjacentFacesOfTheDrilledHole) {
  Plate plate;
  int drill = 0;
  for (int face : FacesOfClass(plate.body.get(), PK_CLASS_cyl)) {
    PK_SURF_t s;
    PK_CYL_sf_t c;
    PK_FACE_ask_surf(face, &s);
    PK_CYL_ask(s, &c);
    if (std::abs(c.radius - Plate::kDrillR) < 1e-12) drill = face;
  }
  ASSERT_NE(drill, 0);
  PK_FACE_ask_faces_adjacent_o_t opts;
  int n = 0;
  PK_FACE_t* adj = nullptr;
  ASSERT_EQ(PK_FACE_ask_faces_adjacent(1, &drill, &opts, &n, &adj), PK_ERROR_no_errors);
  const auto faces = Take(n, adj);
  ASSERT_EQ(faces.size(), 2u);  // top and bottom
  for (int f : faces) EXPECT_EQ(SurfaceClass(f), PK_CLASS_plane);
}

TEST(PkQuery, TagsAreStableAndTopologyKnowsItsBody) {
  Plate plate;
  const auto a = Faces(plate.body.get());
  const auto b = Faces(plate.body.get());
  EXPECT_EQ(a, b);
  for (int f : a) {
    PK_BODY_t body = 0;
    ASSERT_EQ(PK_FACE_ask_body(f, &body), PK_ERROR_no_errors);
    EXPECT_EQ(body, plate.body.get());
    PK_CLASS_t c;
    ASSERT_EQ(PK_ENTITY_ask_class(f, &c), PK_ERROR_no_errors);
    EXPECT_EQ(c, PK_CLASS_face);
  }
  PK_CLASS_t c;
  ASSERT_EQ(PK_ENTITY_ask_class(plate.body.get(), &c), PK_ERROR_no_errors);
  EXPECT_EQ(c, PK_CLASS_body);
}

TEST(PkQuery, EdgeTypesOfASolidAreNormal) {
  Plate plate;
  for (int e : Edges(plate.body.get())) {
    PK_EDGE_types_t t;
    ASSERT_EQ(PK_EDGE_ask_type(e, &t), PK_ERROR_no_errors);
    EXPECT_EQ(t.fins_type, PK_EDGE_fins_type_normal_c);
  }
}

TEST(PkQuery, VertexPointsOfABox) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({1, 2, 3}, 1, 2, 3));
  int n = 0;
  PK_VERTEX_t* vs = nullptr;
  ASSERT_EQ(PK_BODY_ask_vertices(box.get(), &n, &vs), PK_ERROR_no_errors);
  const auto verts = Take(n, vs);
  ASSERT_EQ(verts.size(), 8u);
  std::set<std::tuple<double, double, double>> pts;
  for (int v : verts) {
    kvpk::VertexInfo info(v);
    ASSERT_TRUE(info.IsValid());
    pts.insert({info.GetPoint().x, info.GetPoint().y, info.GetPoint().z});
  }
  EXPECT_EQ(pts.size(), 8u);
  EXPECT_TRUE(pts.count({2, 4, 6}));
  EXPECT_TRUE(pts.count({1, 2, 3}));
}

// ---------------------------------------------------------------------------
// Failure paths

TEST(PkFailure, BadTagGivesNotAnEntityAndEmptyResult) {
  int n = 7;
  PK_FACE_t* faces = reinterpret_cast<PK_FACE_t*>(0x1);
  EXPECT_EQ(PK_BODY_ask_faces(987654321, &n, &faces), PK_ERROR_not_an_entity);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(faces, nullptr);
  const auto e = kvpk::concurrency::Manager::PeekLastError();
  EXPECT_EQ(e.code, PK_ERROR_not_an_entity);
  EXPECT_EQ(e.function, "PK_BODY_ask_faces");
  EXPECT_EQ(kvpk::concurrency::Manager::flushLastError(true), PK_ERROR_not_an_entity);
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
  EXPECT_EQ(kvpk::concurrency::Manager::flushLastError(true), PK_ERROR_no_errors);
}

TEST(PkFailure, WrongKindGivesWrongEntity) {
  Plate plate;
  const auto faces = Faces(plate.body.get());
  int n = 5;
  PK_FACE_t* f = nullptr;
  EXPECT_EQ(PK_BODY_ask_faces(faces[0], &n, &f), PK_ERROR_wrong_entity);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(f, nullptr);
  kvpk::concurrency::Manager::flushLastError(true);

  // A plane asked as a cylinder.
  const int plane = FacesOfClass(plate.body.get(), PK_CLASS_plane)[0];
  PK_SURF_t s = 0;
  ASSERT_EQ(PK_FACE_ask_surf(plane, &s), PK_ERROR_no_errors);
  PK_CYL_sf_t cyl;
  EXPECT_EQ(PK_CYL_ask(s, &cyl), PK_ERROR_wrong_entity);
  EXPECT_EQ(cyl.radius, 0.0);
  EXPECT_EQ(kvpk::concurrency::Manager::flushLastError(true), PK_ERROR_wrong_entity);

  // A face is no curve.
  PK_CIRCLE_sf_t c;
  EXPECT_EQ(PK_CIRCLE_ask(plane, &c), PK_ERROR_wrong_entity);
  kvpk::concurrency::Manager::flushLastError(true);

  // An edge asked for the geometry of tag 0.
  PK_CURVE_t curve = 5;
  PK_CLASS_t cls = 0;
  EXPECT_EQ(PK_EDGE_ask_geometry(0, PK_LOGICAL_true, &curve, &cls, nullptr, nullptr, nullptr), PK_ERROR_not_an_entity);
  EXPECT_EQ(curve, 0);
  EXPECT_EQ(cls, PK_CLASS_null);
  kvpk::concurrency::Manager::flushLastError(true);
}

TEST(PkFailure, FaceInfoOfABadTagIsInvalid) {
  kvpk::FaceInfo info(123456789);
  EXPECT_FALSE(info.IsValid());
  EXPECT_EQ(info.GetSurface(), 0);
  EXPECT_EQ(info.GetSurfaceClass(), PK_CLASS_null);
  // The error was flushed by the record.
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
  kvpk::VertexInfo v(0);
  EXPECT_FALSE(v.IsValid());
}

TEST(PkFailure, ReporterReceivesFlushedErrors) {
  std::vector<PK_ERROR_code_t> seen;
  kvpk::concurrency::Manager::SetReporter([&](const auto& r) { seen.push_back(r.code); });
  PK_BODY_type_t t;
  PK_BODY_ask_type(424242, &t);
  kvpk::concurrency::Manager::flushLastError(false);  // taken, not reported
  PK_BODY_ask_type(424242, &t);
  kvpk::concurrency::Manager::flushLastError(true);
  kvpk::concurrency::Manager::SetReporter(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], PK_ERROR_not_an_entity);
}

TEST(PkFailure, ErrorsArePerThread) {
  PK_BODY_type_t t;
  PK_BODY_ask_type(424242, &t);
  PK_ERROR_code_t other = -1;
  std::thread th([&] { other = kvpk::concurrency::Manager::PeekLastError().code; });
  th.join();
  EXPECT_EQ(other, PK_ERROR_no_errors);
  EXPECT_EQ(kvpk::concurrency::Manager::flushLastError(true), PK_ERROR_not_an_entity);
}

TEST(PkQuery, EdgeFacesAndFinTypesOfSheetsAndWires) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 1, 1));
  for (int e : Edges(box.get())) {
    int n = 0;
    PK_FACE_t* f = nullptr;
    ASSERT_EQ(PK_EDGE_ask_faces(e, &n, &f), PK_ERROR_no_errors);
    EXPECT_EQ(Take(n, f).size(), 2u);
  }
  kvpk::UniqueEntityPtr<int> sheet(G::MakePlanarSheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  for (int e : Edges(sheet.get())) {
    PK_EDGE_types_t t;
    ASSERT_EQ(PK_EDGE_ask_type(e, &t), PK_ERROR_no_errors);
    EXPECT_EQ(t.fins_type, PK_EDGE_fins_type_laminar_c);
  }
  kvpk::UniqueEntityPtr<int> wire(G::MakePolylineWire({{0, 0, 0}, {1, 0, 0}}));
  for (int e : Edges(wire.get())) {
    PK_EDGE_types_t t;
    ASSERT_EQ(PK_EDGE_ask_type(e, &t), PK_ERROR_no_errors);
    EXPECT_EQ(t.fins_type, PK_EDGE_fins_type_wire_c);
    EXPECT_FALSE(t.is_closed);
  }
  kvpk::UniqueEntityPtr<int> circle(G::MakeCircleWire({0, 0, 0}, {0, 0, 1}, 1));
  PK_EDGE_types_t t;
  ASSERT_EQ(PK_EDGE_ask_type(Edges(circle.get())[0], &t), PK_ERROR_no_errors);
  EXPECT_TRUE(t.is_closed);
}

}  // namespace KAVRI_UNIT_ID
