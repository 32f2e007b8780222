// B-curves, B-surfaces, trimmed face output, projections, outlines and
// assemblies: what the NURBS and mesh converters read.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Fixtures.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Query.h"

namespace KAVRI_UNIT_ID {

using namespace geomtest;
namespace G = Kavri::Geometry;

namespace {

Vector3d Eval(int curve, double t) {
  PK_VECTOR_t p[1];
  EXPECT_EQ(PK_CURVE_eval(curve, t, 0, p), PK_ERROR_no_errors);
  return V(p[0]);
}

double DistanceTo(int topol, const Vector3d& p) {
  PK_POINT_sf_t sf{P(p)};
  PK_POINT_t pt;
  EXPECT_EQ(PK_POINT_create(&sf, &pt), PK_ERROR_no_errors);
  PK_range_result_t r;
  PK_range_r_t range;
  EXPECT_EQ(PK_TOPOL_range(topol, pt, nullptr, &r, &range), PK_ERROR_no_errors);
  PK_ENTITY_delete(1, &pt);
  return r == PK_range_result_found_c ? range.distance : 1e300;
}

}  // namespace

TEST(Nurbs, ACircularEdgeMadeExactAsARationalBCurve) {
  Plate plate;
  for (int e : Edges(plate.body.get())) {
    PK_CURVE_t c;
    PK_CLASS_t cls;
    PK_INTERVAL_t iv;
    ASSERT_EQ(PK_EDGE_ask_geometry(e, PK_LOGICAL_true, &c, &cls, nullptr, &iv, nullptr), PK_ERROR_no_errors);
    if (cls != PK_CLASS_circle) continue;
    PK_CURVE_make_bcurve_o_t opts;
    int status = 0, fit = 0;
    double tol = -1;
    PK_BCURVE_t b = 0;
    ASSERT_EQ(PK_CURVE_make_bcurve_2(c, iv, &opts, &status, &b, &tol, &fit), PK_ERROR_no_errors);
    EXPECT_EQ(status, PK_bcurve_status_exact_c);
    PK_BCURVE_sf_t sf;
    ASSERT_EQ(PK_BCURVE_ask(b, &sf), PK_ERROR_no_errors);
    EXPECT_EQ(sf.vertex_dim, 4);  // rational: x, y, z, weight
    EXPECT_EQ(sf.is_periodic, PK_LOGICAL_false);
    EXPECT_GE(sf.degree, 2);
    int sum = 0;
    for (int k = 0; k < sf.n_knots; ++k) sum += sf.knot_mult[k];
    EXPECT_EQ(sum, sf.n_vertices + sf.degree + 1);
    // The B-curve runs over the circle.
    PK_INTERVAL_t biv;
    PK_CURVE_ask_interval(b, &biv);
    PK_CIRCLE_sf_t circle;
    PK_CIRCLE_ask(c, &circle);
    for (int k = 0; k <= 8; ++k) {
      const Vector3d q = Eval(b, biv.value[0] + (biv.value[1] - biv.value[0]) * k / 8);
      EXPECT_NEAR((q - V(circle.basis_set.location)).Length(), circle.radius, 1e-9);
    }
    PK_MEMORY_free(sf.vertex);
    PK_MEMORY_free(sf.knot);
    PK_MEMORY_free(sf.knot_mult);
    PK_ENTITY_delete(1, &b);
    return;
  }
  FAIL() << "no circular edge";
}

TEST(Nurbs, TrimmedOutputOfEveryPlateFaceLiesOnTheFace) {
  Plate plate;
  for (int face : Faces(plate.body.get())) {
    PK_FACE_output_surf_trimmed_o_t opts;
    opts.want_topols = PK_LOGICAL_true;
    PK_SURF_t surf = 0;
    PK_LOGICAL_t sense;
    PK_TRIM_DATA_t trim;
    PK_GEOM_array_t geoms;
    int* topols = nullptr;
    ASSERT_EQ(PK_FACE_output_surf_trimmed(face, &opts, &surf, &sense, &trim, &geoms, &topols), PK_ERROR_no_errors);
    PK_CLASS_t cls;
    PK_ENTITY_ask_class(surf, &cls);
    EXPECT_EQ(cls, PK_CLASS_bsurf);
    PK_BSURF_sf_t bs;
    ASSERT_EQ(PK_BSURF_ask(surf, &bs), PK_ERROR_no_errors);
    EXPECT_GT(bs.n_u_vertices, 1);
    for (void* a : {static_cast<void*>(bs.vertex), static_cast<void*>(bs.u_knot), static_cast<void*>(bs.v_knot),
                    static_cast<void*>(bs.u_knot_mult), static_cast<void*>(bs.v_knot_mult)})
      PK_MEMORY_free(a);
    ASSERT_GT(trim.n_spcurves, 0);
    std::map<int, std::vector<std::pair<Vector3d, Vector3d>>> loops;  // uv ends per loop
    for (int i = 0; i < trim.n_spcurves; ++i) {
      PK_SPCURVE_sf_t sp;
      ASSERT_EQ(PK_SPCURVE_ask(trim.spcurves[i], &sp), PK_ERROR_no_errors);
      EXPECT_EQ(sp.surf, surf);
      PK_BCURVE_sf_t b2;
      ASSERT_EQ(PK_BCURVE_ask(sp.curve, &b2), PK_ERROR_no_errors);
      EXPECT_TRUE(b2.vertex_dim == 2 || b2.vertex_dim == 3);
      PK_MEMORY_free(b2.vertex);
      PK_MEMORY_free(b2.knot);
      PK_MEMORY_free(b2.knot_mult);
      const PK_INTERVAL_t iv = trim.intervals[i];
      for (int k = 0; k <= 4; ++k) {
        const Vector3d uv = Eval(sp.curve, iv.value[0] + (iv.value[1] - iv.value[0]) * k / 4);
        PK_VECTOR_t p;
        ASSERT_EQ(PK_SURF_eval(surf, PK_UV_t{{uv.x, uv.y}}, &p, nullptr), PK_ERROR_no_errors);
        EXPECT_LT(DistanceTo(face, V(p)), 1e-7) << "face " << face << " spcurve " << i;
      }
      loops[trim.trim_loop[i]].push_back({Eval(sp.curve, iv.value[0]), Eval(sp.curve, iv.value[1])});
    }
    // Each trim loop is closed in parameter space, head to tail.
    for (const auto& [n, ends] : loops)
      for (std::size_t k = 0; k < ends.size(); ++k)
        EXPECT_LT((ends[k].second - ends[(k + 1) % ends.size()].first).Length(), 1e-7) << "loop " << n;
    for (int i = 0; i < trim.n_spcurves; ++i) EXPECT_NE(topols[i], 0);
    std::vector<int> dead(trim.spcurves, trim.spcurves + trim.n_spcurves);
    dead.push_back(surf);
    PK_ENTITY_delete(static_cast<int>(dead.size()), dead.data());
    for (void* a : {static_cast<void*>(trim.spcurves), static_cast<void*>(trim.intervals),
                    static_cast<void*>(trim.trim_loop), static_cast<void*>(trim.trim_set), static_cast<void*>(topols)})
      PK_MEMORY_free(a);
  }
  ExpectNoPendingError();
}

TEST(Nurbs, ProjectionOfALineOntoASheet) {
  kvpk::UniqueEntityPtr<int> sheet(G::MakePlanarSheet({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}));
  PK_LINE_sf_t sf{PK_AXIS1_sf_t{P({0.5, 1, 1}), P({1, 0, 0})}};
  PK_LINE_t line;
  ASSERT_EQ(PK_LINE_create(&sf, &line), PK_ERROR_no_errors);
  PK_INTERVAL_t iv{{0, 1}};
  const int target = sheet.get();
  PK_CURVE_project_o_t opts;
  opts.method = 26520;
  opts.output = 25150;
  PK_CURVE_project_r_t res;
  ASSERT_EQ(PK_CURVE_project(1, &line, &iv, 1, &target, &opts, &res, nullptr), PK_ERROR_no_errors);
  ASSERT_GE(res.n_results, 1);
  PK_LOGICAL_t isCurve = 0;
  PK_ENTITY_is_curve(res.results[0].entity, &isCurve);
  EXPECT_TRUE(isCurve);
  const Vector3d a = Eval(res.results[0].entity, res.results[0].interval.value[0]);
  EXPECT_NEAR(a.z, 0, 1e-7);
  for (int i = 0; i < res.n_results; ++i) PK_ENTITY_delete(1, &res.results[i].entity);
  PK_CURVE_project_r_f(&res);
  PK_ENTITY_delete(1, &line);
}

TEST(Nurbs, CurvesOutlineOfABoxSeenFromAbove) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 2, 3));
  const int b = box.get();
  PK_BODY_make_curves_outline_o_t opts;
  opts.projection = 22171;
  opts.eye = P({0, 0, 10});
  opts.project_to_plane = PK_LOGICAL_true;
  int n = 0;
  PK_CURVE_t* curves = nullptr;
  PK_INTERVAL_t* ivs = nullptr;
  ASSERT_EQ(PK_BODY_make_curves_outline(1, &b, nullptr, PK_VECTOR_t{{0, 0, -1}}, &opts, &n, &curves, &ivs, nullptr,
                                        nullptr, nullptr, nullptr),
            PK_ERROR_no_errors);
  ASSERT_GE(n, 4);
  double length = 0;
  for (int i = 0; i < n; ++i) {
    const Vector3d a = Eval(curves[i], ivs[i].value[0]), c = Eval(curves[i], ivs[i].value[1]);
    EXPECT_NEAR(a.z, 10, 1e-9);  // in the plane through the eye
    length += (c - a).Length();
  }
  EXPECT_NEAR(length, 6, 1e-9);
  PK_ENTITY_delete(n, curves);
  PK_MEMORY_free(curves);
  PK_MEMORY_free(ivs);
}

TEST(Nurbs, EdgeOnSheetsAndSheetsFromWires) {
  kvpk::UniqueEntityPtr<int> sheet(G::MakePlanarSheet({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}}));  // in XZ
  EXPECT_TRUE(kvpk::BodyOutline::IsDegenerateSheet(sheet.get(), 0, {0, 1, 0}) == false);
  EXPECT_TRUE(kvpk::BodyOutline::IsDegenerateSheet(sheet.get(), 0, {0, 0, 1}));
  auto line = kvpk::BodyOutline::RunDegenerateSheet(sheet.get(), 0, KV3D::Axis{{0, 0, 5}, {0, 0, 1}});
  ASSERT_TRUE(line);
  const PK_BOX_s b = Kavri::Cam::Algorithms::NABoxCalculator::Get({line.get()}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(b.coord[3] - b.coord[0], 2, 1e-9);
  EXPECT_NEAR(b.coord[2], 5, 1e-9);

  kvpk::UniqueEntityPtr<int> wire(G::MakePolylineWire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
  PK_PLANE_sf_t psf{PK_AXIS2_sf_t{P({0, 0, 0}), P({0, 0, 1}), P({1, 0, 0})}};
  PK_PLANE_t plane;
  PK_PLANE_create(&psf, &plane);
  const PK_LOGICAL_t flags[1] = {1};
  PK_BODY_t s = 0;
  const int w = wire.get();
  ASSERT_EQ(KV_PK_SHEET_make_from_wires(1, &w, flags, nullptr, plane, 1, &s, 0, nullptr, 1, nullptr), PK_ERROR_no_errors);
  PK_BODY_type_t type;
  PK_BODY_ask_type(s, &type);
  EXPECT_EQ(type, PK_BODY_type_sheet_c);
  PK_BODY_t both[2] = {s, plane};
  PK_ENTITY_delete(2, both);
}

TEST(Nurbs, AssembliesInstancesAndMemory) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 1, 1));
  PK_ASSEMBLY_t a = 0;
  ASSERT_EQ(PK_ASSEMBLY_create_empty(&a), PK_ERROR_no_errors);
  PK_INSTANCE_sf_t sf{a, box.get(), 0};
  PK_INSTANCE_t inst = 0;
  ASSERT_EQ(PK_INSTANCE_create(&sf, &inst), PK_ERROR_no_errors);
  int n = 0;
  PK_INSTANCE_t* list = nullptr;
  ASSERT_EQ(PK_ASSEMBLY_ask_instances(a, &n, &list), PK_ERROR_no_errors);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(list[0], inst);
  PK_MEMORY_free(list);
  PK_INSTANCE_sf_t back;
  ASSERT_EQ(PK_INSTANCE_ask(inst, &back), PK_ERROR_no_errors);
  EXPECT_EQ(back.part, box.get());
  // An instance of a face is refused.
  PK_INSTANCE_sf_t bad{a, Faces(box.get())[0], 0};
  EXPECT_EQ(PK_INSTANCE_create(&bad, &inst), PK_ERROR_wrong_entity);
  kvpk::concurrency::Manager::flushLastError(true);
  ASSERT_EQ(PK_ENTITY_delete(1, &a), PK_ERROR_no_errors);
  PK_LOGICAL_t is = 1;
  PK_ENTITY_is(back.assembly, &is);
  EXPECT_FALSE(is);
  void* mem = nullptr;
  ASSERT_EQ(PK_MEMORY_alloc(12, &mem), PK_ERROR_no_errors);
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(PK_MEMORY_free(mem), PK_ERROR_no_errors);
  EXPECT_EQ(PK_MEMORY_free(nullptr), PK_ERROR_no_errors);
}

TEST(Nurbs, ReversingABodyTurnsItsFaceNormals) {
  kvpk::UniqueEntityPtr<int> sheet(G::MakePlanarSheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  const int f = Faces(sheet.get())[0];
  PK_VECTOR_t p, n0, n1;
  PK_UV_t uv;
  ASSERT_EQ(PK_FACE_find_interior_vec(f, &p, &uv), PK_ERROR_no_errors);
  ASSERT_EQ(PK_FACE_eval_normal(f, uv, &p, &n0), PK_ERROR_no_errors);
  ASSERT_EQ(PK_BODY_reverse_orientation(sheet.get()), PK_ERROR_no_errors);
  EXPECT_EQ(Faces(sheet.get())[0], f);  // the face keeps its tag
  ASSERT_EQ(PK_FACE_eval_normal(f, uv, &p, &n1), PK_ERROR_no_errors);
  EXPECT_NEAR(V(n0).Dot(V(n1)), -1, 1e-12);
}

}  // namespace KAVRI_UNIT_ID
