// Copies, deletion, transforms, booleans, sections, wires, hole filling,
// extreme points, boxes and faceting on real solids.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Fixtures.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"
#include "kavri/kvpk/Transf.h"
#include "kavri/pk/pk.h"

namespace KAVRI_UNIT_ID {

using namespace geomtest;
using KVM::SSE::Matrix4d;
namespace G = Kavri::Geometry;

namespace {

PK_BOX_t Box(int topol) {
  PK_BOX_t b{};
  EXPECT_EQ(PK_TOPOL_find_box(topol, &b), PK_ERROR_no_errors);
  return b;
}

void ExpectBox(const PK_BOX_t& b, std::initializer_list<double> want, double tol = 1e-9) {
  int i = 0;
  for (double w : want) EXPECT_NEAR(b.coord[i++], w, tol) << "coordinate " << i - 1;
}

PK_LOGICAL_t Is(int tag) {
  PK_LOGICAL_t is = 2;
  PK_ENTITY_is(tag, &is);
  return is;
}

}  // namespace

TEST(PkModel, BoxOfABodyIsExact) {
  kvpk::UniqueEntityPtr<int> cyl(G::MakeCylinder({1, 2, 3}, {0, 0, 1}, 0.5, 2));
  // No tolerance added to the exact extents.
  ExpectBox(Box(cyl.get()), {0.5, 1.5, 3, 1.5, 2.5, 5}, 1e-12);
}

TEST(PkModel, CopyIsIndependentAndDeleteRemovesEverything) {
  Plate plate;
  PK_ENTITY_t copy = 0;
  PK_ENTITY_copy_o_t opts;
  PK_ENTITY_track_r_t track;
  ASSERT_EQ(PK_ENTITY_copy_2(plate.body.get(), &opts, &copy, &track), PK_ERROR_no_errors);
  PK_ENTITY_track_r_f(&track);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, plate.body.get());
  const auto faces = Faces(copy);
  EXPECT_EQ(faces.size(), Faces(plate.body.get()).size());
  ExpectBox(Box(copy), {0, 0, 0, Plate::kX, Plate::kY, Plate::kZ});
  // Topology cannot be deleted on its own.
  EXPECT_EQ(PK_ENTITY_delete(1, &faces[0]), PK_ERROR_wrong_entity);
  kvpk::concurrency::Manager::flushLastError(true);
  ASSERT_EQ(PK_ENTITY_delete(1, &copy), PK_ERROR_no_errors);
  EXPECT_EQ(Is(copy), PK_LOGICAL_false);
  EXPECT_EQ(Is(faces[0]), PK_LOGICAL_false);
  EXPECT_EQ(Is(plate.body.get()), PK_LOGICAL_true);
  // Copying nothing fails.
  EXPECT_EQ(PK_ENTITY_copy_2(0, &opts, &copy, nullptr), PK_ERROR_not_an_entity);
  EXPECT_EQ(copy, 0);
  kvpk::concurrency::Manager::flushLastError(true);
}

TEST(PkModel, TransformMovesTheBodyAndKeepsItsTags) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 2, 3));
  const auto faces = Faces(box.get());
  const Matrix4d m = Matrix4d::Rotation({0, 0, 1}, M_PI / 2) * Matrix4d::Translation({10, 0, 0});
  kvpk::Transf t(&m, true);
  ASSERT_NE(t.GetPkTransfPtr(), 0);
  PK_BODY_transform_o_t opts;
  PK_TOPOL_track_r_t track;
  PK_TOPOL_local_r_t local;
  ASSERT_EQ(PK_BODY_transform_2(box.get(), t.GetPkTransfPtr(), 1e-6, &opts, &track, &local), PK_ERROR_no_errors);
  EXPECT_TRUE(local.status == PK_local_status_ok_c || local.status == PK_local_status_not_checked_c);
  PK_TOPOL_track_r_f(&track);
  PK_TOPOL_local_r_f(&local);
  EXPECT_EQ(Faces(box.get()), faces);
  // (x, y, z) -> (-y + 10, x, z)
  ExpectBox(Box(box.get()), {8, 0, 0, 10, 1, 3});
  for (int f : faces) {
    const PK_BOX_t b = Box(f);
    EXPECT_GE(b.coord[0], 8 - 1e-9);
    EXPECT_LE(b.coord[3], 10 + 1e-9);
  }
}

TEST(PkModel, NonUniformScaleIsRefusedWith37AndAppliedByTheOlderCall) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 1, 1));
  Matrix4d m;
  m(0, 0) = 2.0;  // stretch X
  kvpk::Transf t(&m, true);
  PK_BODY_transform_o_t opts;
  PK_TOPOL_track_r_t track;
  PK_TOPOL_local_r_t local;
  EXPECT_EQ(PK_BODY_transform_2(box.get(), t.GetPkTransfPtr(), 1e-6, &opts, &track, &local),
            PK_ERROR_transf_not_similarity);
  EXPECT_EQ(kvpk::concurrency::Manager::flushLastError(true), 37);
  ExpectBox(Box(box.get()), {0, 0, 0, 1, 1, 1});
  ASSERT_EQ(PK_BODY_transform(box.get(), t.GetPkTransfPtr(), 1e-6), PK_ERROR_no_errors);
  ExpectBox(Box(box.get()), {0, 0, 0, 2, 1, 1}, 1e-6);
}

TEST(PkModel, MirrorTransformKeepsASolid) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({1, 0, 0}, 1, 1, 1));
  const Matrix4d m = Matrix4d::Mirror({0, 0, 0}, {1, 0, 0});
  kvpk::Transf t(&m, true);
  ASSERT_EQ(PK_BODY_transform_2(box.get(), t.GetPkTransfPtr(), 1e-6, nullptr, nullptr, nullptr), PK_ERROR_no_errors);
  ExpectBox(Box(box.get()), {-2, 0, 0, -1, 1, 1});
  PK_BODY_type_t type;
  PK_BODY_ask_type(box.get(), &type);
  EXPECT_EQ(type, PK_BODY_type_solid_c);
}

TEST(PkModel, SubtractKeepsTheTargetTagAndConsumesTheTool) {
  PK_BODY_t box = G::MakeBox({0, 0, 0}, 0.1, 0.1, 0.02);
  PK_BODY_t tool = G::MakeCylinder({0.05, 0.05, -0.01}, {0, 0, 1}, 0.01, 0.04);
  PK_BODY_boolean_o_t opts;
  opts.function = PK_boolean_subtract_c;
  PK_TOPOL_track_r_t track;
  PK_boolean_r_t res;
  ASSERT_EQ(PK_BODY_boolean_2(box, 1, &tool, &opts, &track, &res), PK_ERROR_no_errors);
  ASSERT_EQ(res.n_bodies, 1);
  EXPECT_EQ(res.bodies[0], box);
  EXPECT_EQ(res.result, PK_boolean_result_success_c);
  PK_TOPOL_track_r_f(&track);
  PK_boolean_r_f(&res);
  EXPECT_EQ(Is(tool), PK_LOGICAL_false);
  EXPECT_EQ(FacesOfClass(box, PK_CLASS_cyl).size(), 1u);
  EXPECT_EQ(Faces(box).size(), 7u);
  PK_ENTITY_delete(1, &box);
}

TEST(PkModel, UniteOfDisjointBodiesGivesTwoBodiesAndIntersectOfNothingEmpties) {
  PK_BODY_t a = G::MakeBox({0, 0, 0}, 1, 1, 1);
  PK_BODY_t b = G::MakeBox({5, 0, 0}, 1, 1, 1);
  PK_BODY_boolean_o_t unite;
  PK_boolean_r_t res;
  ASSERT_EQ(PK_BODY_boolean_2(a, 1, &b, &unite, nullptr, &res), PK_ERROR_no_errors);
  ASSERT_EQ(res.n_bodies, 2);
  EXPECT_EQ(res.bodies[0], a);
  PK_ENTITY_delete(res.n_bodies, res.bodies);
  PK_boolean_r_f(&res);

  PK_BODY_t c = G::MakeBox({0, 0, 0}, 1, 1, 1);
  PK_BODY_t d = G::MakeBox({5, 0, 0}, 1, 1, 1);
  PK_BODY_boolean_o_t inter;
  inter.function = PK_boolean_intersect_c;
  ASSERT_EQ(PK_BODY_boolean_2(c, 1, &d, &inter, nullptr, &res), PK_ERROR_no_errors);
  EXPECT_EQ(res.n_bodies, 0);
  EXPECT_EQ(res.result, PK_boolean_result_empty_c);
  EXPECT_EQ(Is(c), PK_LOGICAL_false);
  EXPECT_EQ(Is(d), PK_LOGICAL_false);
}

TEST(PkModel, BooleanFailurePathsLeaveTheBodies) {
  PK_BODY_t a = G::MakeBox({0, 0, 0}, 1, 1, 1);
  PK_BODY_boolean_o_t opts;
  opts.function = 12345;
  PK_boolean_r_t res;
  PK_BODY_t tool = a;
  EXPECT_EQ(PK_BODY_boolean_2(a, 1, &tool, nullptr, nullptr, &res), PK_ERROR_duplicate);
  kvpk::concurrency::Manager::flushLastError(true);
  PK_BODY_t other = G::MakeBox({0, 0, 0}, 2, 2, 2);
  EXPECT_EQ(PK_BODY_boolean_2(a, 1, &other, &opts, nullptr, &res), PK_ERROR_bad_option_data);
  EXPECT_EQ(res.n_bodies, 0);
  EXPECT_EQ(res.bodies, nullptr);
  kvpk::concurrency::Manager::flushLastError(true);
  EXPECT_EQ(Is(a), PK_LOGICAL_true);
  EXPECT_EQ(Is(other), PK_LOGICAL_true);
  int bad = 999999;
  EXPECT_EQ(PK_BODY_boolean_2(a, 1, &bad, nullptr, nullptr, &res), PK_ERROR_not_an_entity);
  kvpk::concurrency::Manager::flushLastError(true);
  PK_BODY_t both[2] = {a, other};
  PK_ENTITY_delete(2, both);
}

TEST(PkModel, SectionByAPlaneGivesFrontAndBack) {
  PK_BODY_t box = G::MakeBox({0, 0, 0}, 1, 1, 1);
  PK_PLANE_sf_t sf{PK_AXIS2_sf_t{P({0, 0, 0.25}), P({0, 0, 1}), P({1, 0, 0})}};
  PK_PLANE_t plane = 0;
  ASSERT_EQ(PK_PLANE_create(&sf, &plane), PK_ERROR_no_errors);
  PK_BODY_section_o_t opts;
  PK_section_r_t res;
  ASSERT_EQ(PK_BODY_section_with_surf(box, plane, &opts, &res), PK_ERROR_no_errors);
  ASSERT_EQ(res.n_front_bodies, 1);
  ASSERT_EQ(res.n_back_bodies, 1);
  ExpectBox(Box(res.front_bodies[0]), {0, 0, 0.25, 1, 1, 1});
  ExpectBox(Box(res.back_bodies[0]), {0, 0, 0, 1, 1, 0.25});
  PK_ENTITY_delete(1, res.front_bodies);
  PK_ENTITY_delete(1, res.back_bodies);
  PK_section_r_f(&res);
  PK_ENTITY_delete(1, &plane);
}

TEST(PkModel, SectionMissingTheBodyKeepsItWhole) {
  PK_BODY_t box = G::MakeBox({0, 0, 0}, 1, 1, 1);
  PK_PLANE_sf_t sf{PK_AXIS2_sf_t{P({0, 0, 5}), P({0, 0, 1}), P({1, 0, 0})}};
  PK_PLANE_t plane = 0;
  ASSERT_EQ(PK_PLANE_create(&sf, &plane), PK_ERROR_no_errors);
  PK_section_r_t res;
  ASSERT_EQ(PK_BODY_section_with_surf(box, plane, nullptr, &res), PK_ERROR_no_errors);
  EXPECT_EQ(res.n_front_bodies, 0);
  ASSERT_EQ(res.n_back_bodies, 1);
  EXPECT_EQ(res.back_bodies[0], box);
  PK_ENTITY_delete(1, res.back_bodies);
  PK_section_r_f(&res);
  PK_ENTITY_delete(1, &plane);
}

TEST(PkModel, WireFromTheTopEdgesOfABoxIsClosed) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 2, 3));
  std::vector<int> top;
  for (int e : Edges(box.get())) {
    PK_VECTOR_t ends[2];
    ASSERT_EQ(PK_EDGE_ask_geometry(e, PK_LOGICAL_true, nullptr, nullptr, ends, nullptr, nullptr), PK_ERROR_no_errors);
    if (std::abs(ends[0].coord[2] - 3) < 1e-12 && std::abs(ends[1].coord[2] - 3) < 1e-12) top.push_back(e);
  }
  ASSERT_EQ(top.size(), 4u);
  // Out of order on purpose.
  std::swap(top[0], top[2]);
  PK_EDGE_make_wire_body_o_t opts;
  PK_BODY_t wire = 0;
  ASSERT_EQ(PK_EDGE_make_wire_body(4, top.data(), &opts, &wire, nullptr), PK_ERROR_no_errors);
  kvpk::UniqueEntityPtr<int> owned(wire);
  PK_BODY_type_t type;
  PK_BODY_ask_type(wire, &type);
  EXPECT_EQ(type, PK_BODY_type_wire_c);
  kvpk::WireInfo info(wire);
  ASSERT_TRUE(info.IsValid());
  EXPECT_TRUE(info.IsClosed());
  EXPECT_EQ(info.GetEdgeCount(), 4);
  EXPECT_NEAR(info.GetLength(), 6.0, 1e-12);
  ExpectBox(Box(wire), {0, 0, 3, 1, 2, 3});
  // The box is untouched.
  EXPECT_EQ(Edges(box.get()).size(), 12u);
}

TEST(PkModel, DisconnectedEdgesNeedAllowDisjoint) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 1, 1));
  std::vector<int> bottom, top;
  for (int e : Edges(box.get())) {
    PK_VECTOR_t ends[2];
    PK_EDGE_ask_geometry(e, PK_LOGICAL_true, nullptr, nullptr, ends, nullptr, nullptr);
    if (ends[0].coord[2] == 0 && ends[1].coord[2] == 0) bottom.push_back(e);
    if (ends[0].coord[2] == 1 && ends[1].coord[2] == 1) top.push_back(e);
  }
  std::vector<int> two{bottom[0], top[0]};
  PK_EDGE_make_wire_body_o_t opts;
  PK_BODY_t wire = 0;
  EXPECT_EQ(PK_EDGE_make_wire_body(2, two.data(), &opts, &wire, nullptr), PK_ERROR_not_connected);
  EXPECT_EQ(wire, 0);
  kvpk::concurrency::Manager::flushLastError(true);
  opts.allow_disjoint = PK_LOGICAL_true;
  ASSERT_EQ(PK_EDGE_make_wire_body(2, two.data(), &opts, &wire, nullptr), PK_ERROR_no_errors);
  int n = 0;
  PK_BODY_t* pieces = nullptr;
  ASSERT_EQ(PK_BODY_disjoin(wire, &n, &pieces), PK_ERROR_no_errors);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(pieces[0], wire);
  PK_ENTITY_delete(n, pieces);
  PK_MEMORY_free(pieces);
}

TEST(PkModel, WireFromCurvesJoinsLinesWithinTolerance) {
  // A square of four lines whose ends miss each other by 5e-7.
  const Vector3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  std::vector<int> lines;
  std::vector<PK_INTERVAL_t> ivs;
  for (int i = 0; i < 4; ++i) {
    const Vector3d a = pts[i], b = pts[(i + 1) % 4];
    PK_LINE_sf_t sf{PK_AXIS1_sf_t{P(a), P((b - a).Normalized())}};
    PK_LINE_t line = 0;
    ASSERT_EQ(PK_LINE_create(&sf, &line), PK_ERROR_no_errors);
    lines.push_back(line);
    ivs.push_back(PK_INTERVAL_t{{5e-7, 1.0}});
  }
  PK_CURVE_make_wire_body_o_t opts;
  opts.tolerance = 1e-6;
  opts.want_edges = PK_LOGICAL_true;
  PK_BODY_t wire = 0;
  int nEdges = 0;
  PK_EDGE_t* edges = nullptr;
  ASSERT_EQ(PK_CURVE_make_wire_body_2(4, lines.data(), ivs.data(), &opts, &wire, &nEdges, &edges, nullptr),
            PK_ERROR_no_errors);
  EXPECT_EQ(nEdges, 4);
  PK_MEMORY_free(edges);
  kvpk::WireInfo info(wire);
  EXPECT_TRUE(info.IsClosed());
  PK_ENTITY_delete(1, &wire);
  // With a tolerance below the gaps they do not join into one wire.
  opts.tolerance = 1e-7;
  opts.allow_disjoint = PK_LOGICAL_false;
  EXPECT_EQ(PK_CURVE_make_wire_body_2(4, lines.data(), ivs.data(), &opts, &wire, nullptr, nullptr, nullptr),
            PK_ERROR_not_connected);
  kvpk::concurrency::Manager::flushLastError(true);
  PK_ENTITY_delete(4, lines.data());
}

TEST(PkModel, FillHoleTurnsAClosedWireIntoASheet) {
  PK_BODY_t wire = G::MakePolylineWire({{0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}, {0, 0, 1}});
  ASSERT_NE(wire, 0);
  auto edges = Edges(wire);
  PK_BODY_fill_hole_o_t opts;
  opts.fill_mode = 22102;
  opts.sheet_surface = 22373;
  PK_fill_hole_result_t result = PK_fill_hole_result_unset_c;
  int n = 0;
  PK_FACE_t* faces = nullptr;
  ASSERT_EQ(PK_BODY_fill_hole(wire, static_cast<int>(edges.size()), edges.data(), 1e-6, &opts, nullptr, &result, &n, &faces),
            PK_ERROR_no_errors);
  EXPECT_EQ(result, PK_fill_hole_result_ok_c);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(SurfaceClass(faces[0]), PK_CLASS_plane);
  PK_MEMORY_free(faces);
  PK_BODY_type_t type;
  PK_BODY_ask_type(wire, &type);
  EXPECT_EQ(type, PK_BODY_type_sheet_c);
  ExpectBox(Box(wire), {0, 0, 1, 2, 1, 1});
  PK_ENTITY_delete(1, &wire);
}

TEST(PkModel, FillHoleOfAnOpenWireFails) {
  PK_BODY_t wire = G::MakePolylineWire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  auto edges = Edges(wire);
  EXPECT_EQ(PK_BODY_fill_hole(wire, static_cast<int>(edges.size()), edges.data(), 1e-6, nullptr, nullptr, nullptr,
                              nullptr, nullptr),
            PK_ERROR_not_connected);
  kvpk::concurrency::Manager::flushLastError(true);
  PK_BODY_type_t type;
  PK_BODY_ask_type(wire, &type);
  EXPECT_EQ(type, PK_BODY_type_wire_c);
  PK_ENTITY_delete(1, &wire);
}

TEST(PkModel, ExtremePointsBreakTiesByTheNextDirections) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 0.1, 0.06, 0.02));
  PK_VECTOR_t p;
  PK_TOPOL_t topol = 0;
  PK_BODY_find_extreme_o_t opts;
  ASSERT_EQ(PK_BODY_find_extreme(box.get(), P({0, 0, 1}), P({1, 0, 0}), P({0, 1, 0}), &opts, &p, &topol),
            PK_ERROR_no_errors);
  EXPECT_NEAR((V(p) - Vector3d(0.1, 0.06, 0.02)).Length(), 0, 1e-12);
  PK_CLASS_t c;
  PK_ENTITY_ask_class(topol, &c);
  EXPECT_EQ(c, PK_CLASS_vertex);
  ASSERT_EQ(PK_BODY_find_extreme(box.get(), P({0, 0, 1}), P({-1, 0, 0}), P({0, 1, 0}), &opts, &p, &topol),
            PK_ERROR_no_errors);
  EXPECT_NEAR((V(p) - Vector3d(0, 0.06, 0.02)).Length(), 0, 1e-12);
  ASSERT_EQ(PK_BODY_find_extreme(box.get(), P({0, 0, -1}), P({0, -1, 0}), P({-1, 0, 0}), &opts, &p, &topol),
            PK_ERROR_no_errors);
  EXPECT_NEAR((V(p) - Vector3d(0, 0, 0)).Length(), 0, 1e-12);
}

TEST(PkModel, ExtremePointOnCurvedGeometry) {
  kvpk::UniqueEntityPtr<int> sphere(G::MakeSphere({1, 2, 3}, 0.5));
  PK_VECTOR_t p;
  PK_TOPOL_t topol = 0;
  ASSERT_EQ(PK_BODY_find_extreme(sphere.get(), P({1, 1, 0}), P({0, 0, 1}), P({1, 0, 0}), nullptr, &p, &topol),
            PK_ERROR_no_errors);
  const double s = 0.5 / std::sqrt(2.0);
  EXPECT_NEAR((V(p) - Vector3d(1 + s, 2 + s, 3)).Length(), 0, 1e-7);
  // A cylinder lying along X: the top line ties; X breaks the tie at its end.
  kvpk::UniqueEntityPtr<int> cyl(G::MakeCylinder({0, 0, 0}, {1, 0, 0}, 0.2, 1.0));
  ASSERT_EQ(PK_BODY_find_extreme(cyl.get(), P({0, 0, 1}), P({1, 0, 0}), P({0, 1, 0}), nullptr, &p, &topol),
            PK_ERROR_no_errors);
  EXPECT_NEAR((V(p) - Vector3d(1, 0, 0.2)).Length(), 0, 1e-7);
  ASSERT_EQ(PK_BODY_find_extreme(cyl.get(), P({0, 0, 1}), P({-1, 0, 0}), P({0, 1, 0}), nullptr, &p, &topol),
            PK_ERROR_no_errors);
  EXPECT_NEAR((V(p) - Vector3d(0, 0, 0.2)).Length(), 0, 1e-7);
}

// Curved faces and edges answer their extreme point exactly, not within a
// sampling or search tolerance; ties along the first direction (a cylinder's
// ruling, a torus's top circle) are broken exactly by the next ones.
TEST(PkModel, ExtremePointsOfCurvedSolidsAreExact) {
  const double s2 = 1 / std::sqrt(2.0);
  const Vector3d tilted = Vector3d(0.3, -0.5, 0.8).Normalized();
  // The cylinder cut by a plane through (0, 0, 0.5) rising along X by 0.5.
  auto slantedCylinder = [] {
    kvpk::UniqueEntityPtr<int> cyl(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.2, 1.0));
    kvpk::UniqueEntityPtr<int> slab(G::MakeBox({-1, -1, -2}, 2, 2, 2));
    const Matrix4d m = Matrix4d::Rotation({0, 1, 0}, -std::atan(0.5)) * Matrix4d::Translation({0, 0, 0.5});
    kvpk::Transf t(&m, true);
    EXPECT_EQ(PK_BODY_transform(slab.get(), t.GetPkTransfPtr(), 1e-6), PK_ERROR_no_errors);
    return G::Intersect(cyl.get(), {slab.get()});
  };
  const struct {
    const char* what;
    std::function<PK_BODY_t()> make;
    Vector3d d1, d2, d3;
    Vector3d expected;
  } cases[] = {
      {"sphere, pole", [] { return G::MakeSphere({1, 2, 3}, 0.5); }, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 2, 3.5}},
      {"sphere, equator", [] { return G::MakeSphere({1, 2, 3}, 0.5); }, {1, 1, 0}, {0, 0, 1}, {1, 0, 0},
       {1 + 0.5 * s2, 2 + 0.5 * s2, 3}},
      {"sphere, oblique", [] { return G::MakeSphere({1, 2, 3}, 0.5); }, tilted, {0, 0, 1}, {1, 0, 0},
       Vector3d(1, 2, 3) + tilted * 0.5},
      {"cylinder, ruling tie broken along the axis", [] { return G::MakeCylinder({0, 0, 0}, {1, 0, 0}, 0.2, 1.0); },
       {0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {1, 0.2 * s2, 0.2 * s2}},
      {"cylinder, oblique", [] { return G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.2, 1.0); }, {1, 1, 1}, {1, 0, 0},
       {0, 1, 0}, {0.2 * s2, 0.2 * s2, 1}},
      {"tilted cylinder", [] { return G::MakeCylinder({0.1, 0.2, 0.3}, {1, 1, 0}, 0.05, 0.4); }, {0, 0, 1}, {1, 1, 0},
       {1, 0, 0}, {0.1 + 0.4 * s2, 0.2 + 0.4 * s2, 0.35}},
      {"cone, wide end", [] { return G::MakeCone({0, 0, 0}, {0, 0, 1}, 0.3, 0.1, 0.5); }, {3, 4, 0}, {0, 0, 1},
       {1, 0, 0}, {0.18, 0.24, 0}},
      {"cone, narrow end", [] { return G::MakeCone({0, 0, 0}, {0, 0, 1}, 0.3, 0.1, 0.5); }, {3, 4, 5}, {0, 0, 1},
       {1, 0, 0}, {0.06, 0.08, 0.5}},
      {"torus, oblique", [] { return G::MakeTorus({0, 0, 0}, {0, 0, 1}, 0.3, 0.1); }, {1, 0, 1}, {0, 1, 0},
       {1, 0, 0}, {0.3 + 0.1 * s2, 0, 0.1 * s2}},
      {"torus, top circle tie", [] { return G::MakeTorus({0, 0, 0}, {0, 0, 1}, 0.3, 0.1); }, {0, 0, 1}, {0, -1, 0},
       {1, 0, 0}, {0, -0.3, 0.1}},
      {"ellipse of a slanted cut", slantedCylinder, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0.2, 0, 0.6}},
      {"ellipse of a slanted cut, sideways", slantedCylinder, {0.2, 1, 0}, {0, 0, 1}, {1, 0, 0},
       Vector3d(0.2 * 0.2, 0.2 * 1, 0) / std::sqrt(1.04) + Vector3d(0, 0, 0.5 + 0.5 * 0.2 * 0.2 / std::sqrt(1.04))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvpk::UniqueEntityPtr<int> body(c.make());
    ASSERT_NE(body.get(), 0);
    PK_VECTOR_t p;
    PK_TOPOL_t topol = 0;
    ASSERT_EQ(PK_BODY_find_extreme(body.get(), P(c.d1), P(c.d2), P(c.d3), nullptr, &p, &topol), PK_ERROR_no_errors);
    EXPECT_LT((V(p) - c.expected).Length(), 1e-9) << V(p).x << ", " << V(p).y << ", " << V(p).z;
    EXPECT_NE(topol, 0);
  }
}

TEST(PkModel, ExtremeFailsForAZeroDirection) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 1, 1));
  PK_VECTOR_t p{{9, 9, 9}};
  EXPECT_EQ(PK_BODY_find_extreme(box.get(), P({0, 0, 0}), P({1, 0, 0}), P({0, 1, 0}), nullptr, &p, nullptr),
            PK_ERROR_bad_value);
  EXPECT_EQ(V(p), Vector3d(0, 0, 0));
  kvpk::concurrency::Manager::flushLastError(true);
}

TEST(PkModel, NonAlignedBoxOfARotatedBox) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 4, 2, 1));
  const Matrix4d m = Matrix4d::Rotation({0, 0, 1}, 0.5) * Matrix4d::Translation({3, 4, 5});
  kvpk::Transf t(&m, true);
  PK_TOPOL_t topol = box.get();
  PK_TRANSF_t tr = t.GetPkTransfPtr();
  PK_NABOX_sf_t nabox;
  ASSERT_EQ(PK_TOPOL_find_nabox(1, &topol, &tr, nullptr, &nabox), PK_ERROR_no_errors);
  double ext[3] = {nabox.box.coord[3] - nabox.box.coord[0], nabox.box.coord[4] - nabox.box.coord[1],
                   nabox.box.coord[5] - nabox.box.coord[2]};
  std::sort(ext, ext + 3);
  EXPECT_NEAR(ext[0], 1, 1e-6);
  EXPECT_NEAR(ext[1], 2, 1e-6);
  EXPECT_NEAR(ext[2], 4, 1e-6);
  // The basis location is the box centre.
  EXPECT_NEAR((V(nabox.basis_set.location) - m.TransformPoint({2, 1, 0.5})).Length(), 0, 1e-6);
  // With given axes the box is the exact box in those axes.
  PK_TOPOL_find_nabox_o_t opts;
  opts.have_axes = PK_LOGICAL_true;
  opts.axes = PK_AXIS2_sf_t{P({0, 0, 0}), P({0, 0, 1}), P({1, 0, 0})};
  ASSERT_EQ(PK_TOPOL_find_nabox(1, &topol, nullptr, &opts, &nabox), PK_ERROR_no_errors);
  ExpectBox(nabox.box, {0, 0, 0, 4, 2, 1});
}

TEST(PkModel, FacetsOfABoxFaceOutwards) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 2, 3));
  PK_TOPOL_t topol = box.get();
  PK_TOPOL_facet_o_t opts;
  opts.surface_plane_tol = 1e-3;
  PK_TOPOL_facet_r_t f;
  ASSERT_EQ(PK_TOPOL_facet(1, &topol, nullptr, &opts, &f), PK_ERROR_no_errors);
  EXPECT_EQ(f.n_triangles, 12);
  const Vector3d centre(0.5, 1, 1.5);
  for (int t = 0; t < f.n_triangles; ++t) {
    Vector3d q[3];
    for (int k = 0; k < 3; ++k) {
      const int i = f.triangles[3 * t + k];
      q[k] = Vector3d(f.points[3 * i], f.points[3 * i + 1], f.points[3 * i + 2]);
    }
    const Vector3d n = (q[1] - q[0]).Cross(q[2] - q[0]);
    const Vector3d mid = (q[0] + q[1] + q[2]) / 3.0;
    EXPECT_GT(n.Dot(mid - centre), 0) << "triangle " << t << " faces inwards";
    EXPECT_NE(f.faces[t], 0);
  }
  PK_TOPOL_facet_r_f(&f);
}

TEST(PkModel, RangeFromABodyToALine) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({1, 1, 0}, 1, 1, 1));
  PK_LINE_sf_t sf{PK_AXIS1_sf_t{P({0, 0, 0}), P({0, 0, 1})}};
  PK_LINE_t line = 0;
  ASSERT_EQ(PK_LINE_create(&sf, &line), PK_ERROR_no_errors);
  PK_range_result_t result;
  PK_range_r_t range;
  ASSERT_EQ(PK_TOPOL_range(box.get(), line, nullptr, &result, &range), PK_ERROR_no_errors);
  EXPECT_EQ(result, PK_range_result_found_c);
  EXPECT_NEAR(range.distance, std::sqrt(2.0), 1e-9);
  PK_ENTITY_delete(1, &line);
}

}  // namespace KAVRI_UNIT_ID
