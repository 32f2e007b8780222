// Wire accessors, queries and the wire algorithms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Fixtures.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Info.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/kvpk/Query.h"
#include "kavri/kvpk/Transf.h"

namespace KAVRI_UNIT_ID {

using namespace geomtest;
using namespace Kavri::Cam::Algorithms;
using KVM::SSE::Matrix4d;
namespace G = Kavri::Geometry;

namespace {

// Signed area about +Z of a wire's single loop, in travel order.
double AreaAboutZ(int wire) {
  kvpk::WireAccessor w(wire);
  std::vector<Vector3d> pts;
  const double len = w.FindLength();
  for (int i = 0; i < 64; ++i) {
    Vector3d p, t;
    EXPECT_TRUE(w.EvalByLength(len * i / 64, p, t));
    pts.push_back(p);
  }
  double a = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const auto& p = pts[i];
    const auto& q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

}  // namespace

TEST(WireAccessor, OrderEndsLengthAndEvaluation) {
  // An L of two segments given end first.
  kvpk::UniqueEntityPtr<int> wire(G::MakePolylineWire({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
  kvpk::WireAccessor w(wire.get());
  const auto& info = w.GetInfo();
  ASSERT_EQ(info.edges.size(), 2u);
  EXPECT_EQ(info.pieces, 1);
  EXPECT_FALSE(info.closed);
  Vector3d s, e;
  unsigned char closed = 9;
  ASSERT_TRUE(w.AskEnds(s, e, closed));
  EXPECT_EQ(closed, 0);
  EXPECT_NEAR(w.FindLength(), 3.0, 1e-12);
  // Travel runs from one end to the other whichever it is.
  const bool fromOrigin = s.Length() < 1e-12;
  EXPECT_TRUE(fromOrigin ? (e - Vector3d(2, 1, 0)).Length() < 1e-12 : (s - Vector3d(2, 1, 0)).Length() < 1e-12);
  Vector3d p, t;
  ASSERT_TRUE(w.EvalByLength(2.5, p, t));
  if (fromOrigin) {
    EXPECT_NEAR((p - Vector3d(2, 0.5, 0)).Length(), 0, 1e-12);
    EXPECT_NEAR((t - Vector3d(0, 1, 0)).Length(), 0, 1e-12);
  } else {
    EXPECT_NEAR((p - Vector3d(1.5, 0, 0)).Length(), 0, 1e-12);
  }
}

TEST(WireAccessor, ReversingTheFirstEdgeAndPropagatingTurnsTheWireRound) {
  kvpk::UniqueEntityPtr<int> wire(G::MakePolylineWire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  kvpk::WireAccessor w(wire.get());
  Vector3d s0, e0;
  unsigned char c;
  ASSERT_TRUE(w.AskEnds(s0, e0, c));
  const int first = w.GetInfo().edges.front();
  PK_EDGE_reverse_o_t opts;
  ASSERT_EQ(PK_EDGE_reverse_2(1, &first, &opts), PK_ERROR_no_errors);
  ASSERT_TRUE(w.PropagateOrientation());
  for (bool r : w.GetInfo().reversed) EXPECT_FALSE(r);
  Vector3d s1, e1;
  ASSERT_TRUE(w.AskEnds(s1, e1, c));
  EXPECT_NEAR((s1 - e0).Length(), 0, 1e-12);
  EXPECT_NEAR((e1 - s0).Length(), 0, 1e-12);
}

TEST(WireAccessor, CutByLengthAndJoinRestartsAClosedWire) {
  kvpk::UniqueEntityPtr<int> square(G::MakePolylineWire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
  kvpk::WireAccessor w(square.get());
  const double total = w.FindLength();
  EXPECT_NEAR(total, 4.0, 1e-12);
  std::vector<int> ca, cb;
  std::vector<PK_INTERVAL_t> ia, ib;
  ASSERT_TRUE(w.CutGeometryByLength(1.5, total, false, ca, ia));
  ASSERT_TRUE(w.CutGeometryByLength(0, 1.5, false, cb, ib));
  ca.insert(ca.end(), cb.begin(), cb.end());
  ia.insert(ia.end(), ib.begin(), ib.end());
  kvpk::CurveMakeWire op;
  op.options.orientation = PK_wire_orient_head_to_tail_c;
  ASSERT_TRUE(op.Run(ca, ia));
  kvpk::UniqueEntityPtr<int> restarted(op.TakeBody());
  kvpk::WireInfo info(restarted.get());
  EXPECT_TRUE(info.IsClosed());
  EXPECT_NEAR(info.GetLength(), 4.0, 1e-12);
  EXPECT_EQ(info.GetEdgeCount(), 5);  // one side is split at the new start
}

TEST(WireAccessor, CutByPointsGivesBothPiecesOfAClosedWire) {
  kvpk::UniqueEntityPtr<int> square(G::MakePolylineWire({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}));
  kvpk::WireAccessor w(square.get());
  auto a = w.CutByPoints2({1, 0, 0}, Vector3d(1, 2, 0), 0, nullptr, true);
  auto b = w.CutByPoints2({1, 0, 0}, Vector3d(1, 2, 0), 1, nullptr, true);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NEAR(kvpk::WireInfo(a.get()).GetLength(), 4.0, 1e-9);
  EXPECT_NEAR(kvpk::WireInfo(b.get()).GetLength(), 4.0, 1e-9);
  // One piece holds (2, 1), the other (0, 1).
  const PK_BOX_s ba = NABoxCalculator::Get({a.get()}, {}, LCSystem::GLOBAL);
  const PK_BOX_s bb = NABoxCalculator::Get({b.get()}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(std::max(ba.coord[3], bb.coord[3]), 2, 1e-9);
  EXPECT_NEAR(std::min(ba.coord[0], bb.coord[0]), 0, 1e-9);
  EXPECT_NEAR(std::abs(ba.coord[0] - bb.coord[0]), 1, 1e-9);
  // Off the wire without snapping: nothing.
  EXPECT_FALSE(w.CutByPoints2({1, 0.5, 0}, std::nullopt, 0, nullptr, false));
}

TEST(WireAccessor, IntersectionPointsOfTwoWires) {
  kvpk::UniqueEntityPtr<int> a(G::MakePolylineWire({{0, 0, 0}, {2, 2, 0}}));
  kvpk::UniqueEntityPtr<int> b(G::MakePolylineWire({{0, 2, 0}, {2, 0, 0}}));
  kvpk::UniqueEntityPtr<int> far(G::MakePolylineWire({{5, 5, 0}, {6, 5, 0}}));
  std::vector<Vector3d> pts;
  const int wa = a.get(), wb = b.get(), wf = far.get();
  ASSERT_TRUE(kvpk::BaseWireAccessor::IntersectWire(1, &wa, 1, &wb, pts));
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_NEAR((pts[0] - Vector3d(1, 1, 0)).Length(), 0, 1e-9);
  EXPECT_FALSE(kvpk::BaseWireAccessor::IntersectWire(1, &wa, 1, &wf, pts));
  EXPECT_TRUE(pts.empty());
}

TEST(WireAccessor, DeleteRedundantJoinsCollinearEdges) {
  kvpk::UniqueEntityPtr<int> wire(G::MakePolylineWire({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
  EXPECT_EQ(Edges(wire.get()).size(), 3u);
  kvpk::DeleteRedundant op;
  ASSERT_TRUE(op.Run(wire.get()));
  EXPECT_EQ(Edges(wire.get()).size(), 2u);
  EXPECT_NEAR(kvpk::WireInfo(wire.get()).GetLength(), 3.0, 1e-12);
}

TEST(Accessors, BodiesFacesEdgesAndLoops) {
  Plate plate;
  kvpk::BodyAccessor body(plate.body.get());
  EXPECT_EQ(body.GetType(), PK_BODY_type_solid_c);
  EXPECT_EQ(body.GetFacesCount(), 9);
  EXPECT_TRUE(body.Check(true));
  EXPECT_EQ(body.GetComponentsCount(), 1);
  for (int f : body.GetFaces()) {
    KVM::SSE::Vector2d uv;
    Vector3d p;
    ASSERT_TRUE(kvpk::FaceAccessor(f).GetInteriorPoint(&uv, &p));
    kvpk::FaceInfo info(f);
    KV3D::Axis ax;
    ASSERT_TRUE(info.GetNormal(uv, ax));
    EXPECT_NEAR((ax.location - p).Length(), 0, 1e-9);
    for (int loop : kvpk::FaceAccessor(f).GetLoops()) EXPECT_EQ(kvpk::LoopAccessor(loop).GetFace(), f);
  }
  for (int e : body.GetEdges()) {
    auto t = kvpk::EdgeAccessor(e).GetType();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->fins_type, PK_EDGE_fins_type_normal_c);
    EXPECT_GT(kvpk::EdgeAccessor(e).GetLength(), 0);
  }
  EXPECT_FALSE(kvpk::EdgeAccessor(0).GetType());
  EXPECT_EQ(kvpk::BodyAccessor(123123123).GetType(), PK_BODY_type_unspecified_c);
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
}

TEST(Queries, TopolNABoxWithGivenAxesAndTopolRangeGeom) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({1, 0, 0}, 1, 1, 2));
  kvpk::TopolNABox q;
  q.SetAxis2({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  const int tag = box.get();
  ASSERT_TRUE(q.Run(1, &tag, nullptr));
  EXPECT_NEAR(q.GetResult().box.coord[0], 1, 1e-12);
  EXPECT_NEAR(q.GetResult().box.coord[5], 2, 1e-12);
  // Distance from the Z axis.
  PK_LINE_sf_t sf{PK_AXIS1_sf_t{P({0, 0, 0}), P({0, 0, 1})}};
  PK_LINE_t line;
  PK_LINE_create(&sf, &line);
  kvpk::UniqueEntityPtr<int> owner(line);
  kvpk::TopolRangeGeom r;
  ASSERT_TRUE(r.Run(tag, line));
  EXPECT_EQ(r.GetResult(), PK_range_result_found_c);
  EXPECT_NEAR(r.GetDistance(), 1.0, 1e-9);
}

TEST(Queries, ClashOfASheetWithSegments) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 1, 1));
  const auto faces = Faces(box.get());
  kvpk::Sheet sheet;
  ASSERT_TRUE(sheet.Run(faces[0]));
  auto sheets = sheet.TakeBodies();
  ASSERT_EQ(sheets.size(), 1u);
  kvpk::UniqueEntityPtr<int> s(sheets[0]);
  PK_BOX_t fb;
  PK_TOPOL_find_box(faces[0], &fb);
  const Vector3d c((fb.coord[0] + fb.coord[3]) / 2, (fb.coord[1] + fb.coord[4]) / 2, (fb.coord[2] + fb.coord[5]) / 2);
  auto through = CreateSegment(c - Vector3d(0.1, 0.1, 0.1), c + Vector3d(0.1, 0.1, 0.1));
  auto away = CreateSegment({5, 5, 5}, {6, 6, 6});
  kvpk::TopolClash clash;
  const int target = s.get();
  const int tools[2] = {through.get(), away.get()};
  ASSERT_TRUE(clash.Run(1, &target, nullptr, 2, tools, nullptr));
  ASSERT_EQ(clash.clashes.size(), 1u);
  EXPECT_EQ(clash.clashes[0].tool, through.get());
}

TEST(Queries, FindPlanarOuterOfOverlappingSquares) {
  kvpk::UniqueEntityPtr<int> a(G::MakePolylineWire({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}));
  kvpk::UniqueEntityPtr<int> b(G::MakePolylineWire({{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}, {1, 1, 0}}));
  kvpk::FindPlanarOuter finder;
  finder.options.SetNormal({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(finder.Run({a.get(), b.get()}, {0, 0}));
  kvpk::UniqueEntityPtr<int> outer(finder.DetachResult());
  kvpk::WireInfo info(outer.get());
  EXPECT_TRUE(info.IsClosed());
  EXPECT_NEAR(info.GetLength(), 12.0, 1e-9);  // the union's outline
  finder.options.wantSheet = true;
  ASSERT_TRUE(finder.Run({a.get(), b.get()}, {0, 0}));
  EXPECT_EQ(kvpk::BodyAccessor(finder.GetResult()).GetType(), PK_BODY_type_sheet_c);
}

TEST(Queries, FacetTablesAndMeshBodies) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 0.01, 0.02, 0.03));
  kvpk::FacetFromBody f;
  f.options.maxFacetSides = 3;
  f.options.isSurfacePlaneTol = true;
  f.options.surfacePlaneTol = 1e-4;
  const int tag = box.get();
  ASSERT_TRUE(f.Run(1, &tag, nullptr));
  const auto* fin = f.FindTable(kvpk::kFacetTableFinData);
  const auto* dp = f.FindTable(kvpk::kFacetTableDataPoint);
  const auto* pv = f.FindTable(kvpk::kFacetTablePointVec);
  ASSERT_TRUE(fin && dp && pv);
  EXPECT_EQ(fin->Length() % 3, 0);
  EXPECT_EQ(fin->Length() / 3, 12);
  EXPECT_EQ(dp->Length(), fin->Length());
  f.flush();
  EXPECT_TRUE(f.GetTables().empty());

  // A mesh of a tetrahedron made into a body.
  struct Tetra : kvpk::IFacetReader {
    std::vector<Vector3d> pts{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<int> idx{0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};
    int GetPointCount() const override { return 4; }
    int GetIndexCount() const override { return 12; }
    bool GetDescription(Description& d) const override {
      d.kind = 1;
      d.pointCount = 4;
      d.points = pts.data();
      d.indexCount = 12;
      d.indices = idx.data();
      return true;
    }
  } tetra;
  kvpk::MeshFromFacets m;
  ASSERT_TRUE(m.Run(tetra));
  PK_MESH_make_bodies_o_t opts;
  int n = 0;
  PK_BODY_t* bodies = nullptr;
  ASSERT_EQ(PK_MESH_make_bodies(1, &m.mesh, &opts, &n, &bodies), PK_ERROR_no_errors);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(kvpk::BodyAccessor(bodies[0]).GetType(), PK_BODY_type_solid_c);
  PK_ENTITY_delete(1, bodies);
  PK_MEMORY_free(bodies);
  PK_ENTITY_delete(1, &m.mesh);
}

TEST(Outlines, WireOutlinesOfWiresSheetsAndSolids) {
  kvpk::UniqueEntityPtr<int> sheet(G::MakePlanarSheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  auto outline = WireOutlineCalculator::Get(sheet.get(), Matrix4d::Translation({0, 0, 5}));
  ASSERT_TRUE(outline);
  kvpk::WireInfo info(outline.get());
  EXPECT_TRUE(info.IsClosed());
  EXPECT_NEAR(info.GetLength(), 4, 1e-12);
  EXPECT_NEAR(NABoxCalculator::Get({outline.get()}, {}, LCSystem::GLOBAL).coord[2], 5, 1e-12);
  auto fromSheet = WireOutlineCalculator::GetFromSheet(sheet.get(), 0);
  ASSERT_TRUE(fromSheet);
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 2, 3));
  auto silhouette = WireOutlineCalculator::Get(box.get());
  ASSERT_TRUE(silhouette);
  const PK_BOX_s b = NABoxCalculator::Get({silhouette.get()}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(b.coord[3] - b.coord[0], 1, 1e-6);
  EXPECT_NEAR(b.coord[4] - b.coord[1], 2, 1e-6);
}

TEST(Outlines, SpunOutlineOfATurnedPart) {
  // A stepped shaft: radius 20 mm over 30 mm, then 10 mm over 20 mm.
  kvpk::UniqueEntityPtr<int> a(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.02, 0.03));
  kvpk::UniqueEntityPtr<int> b(G::MakeCylinder({0, 0, 0.03}, {0, 0, 1}, 0.01, 0.02));
  kvpk::UniqueEntityPtr<int> shaft(G::Unite(a.get(), {b.get()}));
  auto spun = WireOutlineCalculator::GetSpun({shaft.get()}, {}, LCSystem::GLOBAL, 1e-6, 8);
  ASSERT_TRUE(spun);
  kvpk::WireInfo info(spun.get());
  EXPECT_TRUE(info.IsClosed());
  // 0.02 + 0.03 + 0.01 + 0.02 + 0.01 + 0.05 around the half profile.
  EXPECT_NEAR(info.GetLength(), 0.14, 1e-9);
  const PK_BOX_s box = NABoxCalculator::Get({spun.get()}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(box.coord[0], 0, 1e-12);
  EXPECT_NEAR(box.coord[3], 0.02, 1e-9);
  EXPECT_NEAR(box.coord[1], 0, 1e-12);
  EXPECT_NEAR(box.coord[4], 0, 1e-12);  // in the XZ half plane
  EXPECT_NEAR(box.coord[5], 0.05, 1e-9);
}

TEST(Outlines, SpunOutlineOfOverlappingSolids) {
  // The same stepped shaft as three solids that overlap: the long thin one
  // through the wide one, and a ball in both (as a bearing's balls sit).
  kvpk::UniqueEntityPtr<int> wide(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.02, 0.03));
  kvpk::UniqueEntityPtr<int> thin(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.01, 0.05));
  kvpk::UniqueEntityPtr<int> ball(G::MakeSphere({0.007, 0, 0.03}, 0.002));
  for (const LCSystem& frame : {LCSystem::GLOBAL, LCSystem({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0})}) {
    SCOPED_TRACE(frame.zAxis.x);
    // Turned about global X, the parts are laid along it.
    const Matrix4d lay = frame.zAxis.x > 0.5 ? frame.GetMapToGlobal() : Matrix4d::IDENTITY;
    std::vector<int> transforms;
    for (int i = 0; i < 3; ++i) transforms.push_back(kvpk::Transf::Convert(lay));
    auto spun = WireOutlineCalculator::GetSpun({wide.get(), thin.get(), ball.get()}, transforms, frame, 1e-6, 8);
    PK_ENTITY_delete(static_cast<int>(transforms.size()), transforms.data());
    ASSERT_TRUE(spun);
    kvpk::WireInfo info(spun.get());
    EXPECT_TRUE(info.IsClosed());
    EXPECT_NEAR(info.GetLength(), 0.14, 1e-6);
    const PK_BOX_s box = NABoxCalculator::Get({spun.get()}, {}, frame);
    EXPECT_NEAR(box.coord[3], 0.02, 1e-6);  // the widest radius, not the sections' reach
    EXPECT_NEAR(box.coord[2], 0, 1e-9);
    EXPECT_NEAR(box.coord[5], 0.05, 1e-9);
  }
}

TEST(Outlines, SpunOutlineOfABarNotTurnedReachesItsFarthestWithinHalfTheTolerance) {
  // Bars 100 mm long that are no turned solids, their farthest points at
  // angles between and on those first sampled: hexagonal ones 44 mm across
  // their flats, a corner at the angle, and a round one Ø40 whose axis lies
  // 3 mm off the turning axis towards the angle. The outline reaches out to
  // the farthest point, cut finer the finer the tolerance, and keeps the
  // bar's ends.
  struct Bar {
    double angle;  // degrees
    bool hexagonal;
  };
  for (const Bar b : {Bar{0, true}, Bar{5, true}, Bar{7.1, true}, Bar{11.25, true}, Bar{27.3, true}, Bar{5, false}}) {
    const double a = b.angle * M_PI / 180;
    double farthest = 0;
    kvpk::UniqueEntityPtr<int> bar;
    if (b.hexagonal) {
      farthest = 0.022 / std::cos(M_PI / 6);
      std::vector<Vector3d> hexagon;
      for (int k = 0; k < 6; ++k)
        hexagon.push_back({farthest * std::cos(a + k * M_PI / 3), farthest * std::sin(a + k * M_PI / 3), 0});
      bar.reset(G::MakePrism(hexagon, {0, 0, 0.1}));
    } else {
      farthest = 0.023;
      bar.reset(G::MakeCylinder({0.003 * std::cos(a), 0.003 * std::sin(a), 0}, {0, 0, 1}, 0.02, 0.1));
    }
    for (const double tolerance : {1e-3, 5e-4, 1e-4, 5e-5, 1e-5}) {
      SCOPED_TRACE(std::to_string(b.angle) + (b.hexagonal ? " hexagonal " : " round ") + std::to_string(tolerance));
      auto spun = WireOutlineCalculator::GetSpun({bar.get()}, {}, LCSystem::GLOBAL, tolerance);
      ASSERT_TRUE(spun);
      EXPECT_TRUE(kvpk::WireInfo(spun.get()).IsClosed());
      const PK_BOX_s box = NABoxCalculator::Get({spun.get()}, {}, LCSystem::GLOBAL);
      EXPECT_GE(box.coord[3], farthest - tolerance / 2);
      EXPECT_LE(box.coord[3], farthest + 1e-9);
      EXPECT_NEAR(box.coord[0], 0, 1e-9);
      EXPECT_NEAR(box.coord[2], 0, 1e-9);
      EXPECT_NEAR(box.coord[5], 0.1, 1e-9);
    }
  }
}

TEST(Outlines, SpunOutlineOfABoredBarKeepsItsBore) {
  // Bars 60 mm long bored Ø20 through: a round one Ø50, cut once as a turned
  // solid, and a hexagonal one 44 mm across its flats, sampled; a bore's
  // curved face asks for no cut between the angles. Each outline runs from
  // the bore to the bar's farthest point.
  for (const bool hexagonal : {false, true}) {
    SCOPED_TRACE(hexagonal ? "hexagonal" : "round");
    const double corner = 0.022 / std::cos(M_PI / 6), farthest = hexagonal ? corner : 0.025;
    kvpk::UniqueEntityPtr<int> blank;
    if (hexagonal) {
      std::vector<Vector3d> hexagon;
      for (int k = 0; k < 6; ++k) hexagon.push_back({corner * std::cos(k * M_PI / 3), corner * std::sin(k * M_PI / 3), 0});
      blank.reset(G::MakePrism(hexagon, {0, 0, 0.06}));
    } else {
      blank.reset(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.025, 0.06));
    }
    kvpk::UniqueEntityPtr<int> bore(G::MakeCylinder({0, 0, -0.01}, {0, 0, 1}, 0.01, 0.08));
    kvpk::UniqueEntityPtr<int> bar(G::Subtract(blank.get(), {bore.get()}));
    constexpr double kTolerance = 1e-4;
    auto spun = WireOutlineCalculator::GetSpun({bar.get()}, {}, LCSystem::GLOBAL, kTolerance);
    ASSERT_TRUE(spun);
    EXPECT_TRUE(kvpk::WireInfo(spun.get()).IsClosed());
    const PK_BOX_s box = NABoxCalculator::Get({spun.get()}, {}, LCSystem::GLOBAL);
    EXPECT_NEAR(box.coord[0], 0.01, 1e-9);
    EXPECT_GE(box.coord[3], farthest - kTolerance / 2);
    EXPECT_LE(box.coord[3], farthest + 1e-9);
    EXPECT_NEAR(box.coord[2], 0, 1e-9);
    EXPECT_NEAR(box.coord[5], 0.06, 1e-9);
  }
}

TEST(Outlines, SheetsFromWiresAndPlanarNormals) {
  kvpk::UniqueEntityPtr<int> outer(G::MakePolylineWire({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}));
  kvpk::UniqueEntityPtr<int> hole(G::MakeCircleWire({2, 2, 0}, {0, 0, 1}, 1));
  const int o = outer.get(), h = hole.get();
  ASSERT_EQ(PK_BODY_combine(o, 1, &h), PK_ERROR_no_errors);
  hole.release();
  auto sheets = SheetConverter::GetFromWire(o, 0);
  ASSERT_EQ(sheets.size(), 1u);
  const auto faces = Faces(sheets[0].get());
  ASSERT_EQ(faces.size(), 1u);
  int nl = 0;
  PK_LOOP_t* loops = nullptr;
  PK_FACE_ask_loops(faces[0], &nl, &loops);
  EXPECT_EQ(nl, 2);
  PK_MEMORY_free(loops);
  EXPECT_TRUE(IsWirePlanar(o));
  const Vector3d n = GetPlanarContourNormal(o);
  EXPECT_NEAR(std::abs(n.z), 1, 1e-12);
  kvpk::UniqueEntityPtr<int> line(G::MakePolylineWire({{0, 0, 0}, {1, 0, 0}}));
  EXPECT_FALSE(IsWirePlanar(line.get()));
  EXPECT_EQ(GetPlanarContourNormal(line.get()).Length(), 0);
}

TEST(Outlines, OrientedWireAndNestedLoops) {
  // Square (clockwise about +Z) with a square hole inside (clockwise too).
  kvpk::UniqueEntityPtr<int> wire(G::MakePolylineWire({{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}, {0, 0, 0}}));
  kvpk::UniqueEntityPtr<int> inner(G::MakePolylineWire({{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}}));
  const int w = wire.get(), in = inner.release();
  ASSERT_EQ(PK_BODY_combine(w, 1, &in), PK_ERROR_no_errors);
  PlanarWireNestedTree tree(w);
  ASSERT_TRUE(tree.IsValid());
  ASSERT_EQ(tree.GetRoots().size(), 1u);
  ASSERT_EQ(tree.GetRoot().children.size(), 1u);
  EXPECT_NEAR(tree.GetRoot().area, 16, 1e-6);
  EXPECT_NEAR(tree.GetRoot().children[0].area, 1, 1e-6);
  OrientedNestedWireCollector collector({0, 0, 1});
  ASSERT_TRUE(collector.CollectAll(tree));
  kvpk::UniqueEntityPtr<int> oriented(collector.ReleaseWireBody(false, true));
  ASSERT_TRUE(oriented);
  auto pieces = kvpk::BodyAccessor(oriented.get()).Disjoin();
  ASSERT_EQ(pieces.size(), 2u);
  std::vector<double> areas;
  for (int p : pieces) areas.push_back(AreaAboutZ(p));
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], -1, 1e-6);  // the hole clockwise
  EXPECT_NEAR(areas[1], 16, 1e-6);  // the outer loop counter-clockwise
  PK_ENTITY_delete(static_cast<int>(pieces.size()), pieces.data());
  oriented.release();

  kvpk::UniqueEntityPtr<int> square(G::MakePolylineWire({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}));
  auto ccw = GetOrientedWire(square.get(), {0, 0, 1}, false);
  ASSERT_FALSE(ccw.IsEmpty());
  EXPECT_NEAR(AreaAboutZ(ccw.get()), 1, 1e-6);
  auto cw = GetOrientedWire(square.get(), {0, 0, 1}, true);
  EXPECT_NEAR(AreaAboutZ(cw.get()), -1, 1e-6);
}

TEST(Outlines, ExpandAClosedWire) {
  kvpk::UniqueEntityPtr<int> square(G::MakePolylineWire({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}));
  auto bigger = WireOutlineCalculator::Expand(square.get(), 0.5);
  ASSERT_TRUE(bigger);
  const PK_BOX_s b = NABoxCalculator::Get({bigger.get()}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(b.coord[0], -0.5, 1e-9);
  EXPECT_NEAR(b.coord[3], 2.5, 1e-9);
  auto smaller = WireOutlineCalculator::Expand(square.get(), -0.5);
  ASSERT_TRUE(smaller);
  EXPECT_NEAR(NABoxCalculator::Get({smaller.get()}, {}, LCSystem::GLOBAL).coord[0], 0.5, 1e-9);
}

// A loop of one closed edge (a full circle) offset inwards, at the sizes
// of a part's bore in metres: the offset's locus used to die on it.
TEST(Outlines, ExpandACircleOfOneEdgeBothWays) {
  for (const double radius : {0.0075, 0.1, 1.0}) {
    SCOPED_TRACE(radius);
    kvpk::UniqueEntityPtr<int> circle(G::MakeCircleWire({0, 0, 0.055}, {0, 0, 1}, radius));
    for (const double distance : {-radius / 5, radius / 5}) {
      auto offset = WireOutlineCalculator::Expand(circle.get(), distance);
      ASSERT_TRUE(offset);
      const PK_BOX_s b = NABoxCalculator::Get({offset.get()}, {}, LCSystem::GLOBAL);
      EXPECT_NEAR(b.coord[3], radius + distance, 1e-9);
      EXPECT_NEAR(b.coord[0], -(radius + distance), 1e-9);
    }
  }
}

TEST(Sections, SectedBodiesAndTheirOutline) {
  Plate plate;
  LCSystem mid;
  mid.origin = {0, 0, 0.01};
  const auto above = GetSectedBodies({plate.body.get()}, {0}, mid, SectedBodiesResult::Above);
  ASSERT_EQ(above.size(), 1u);
  const PK_BOX_s b = NABoxCalculator::Get(above, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(b.coord[2], 0.01, 1e-9);
  EXPECT_NEAR(b.coord[5], Plate::kZ, 1e-9);
  PK_ENTITY_delete(1, above.data());
  // The plate itself is unchanged.
  EXPECT_NEAR(NABoxCalculator::Get({plate.body.get()}, {}, LCSystem::GLOBAL).coord[2], 0, 1e-12);
  const int outline = GetSectedBodiesOutline({plate.body.get()}, {0}, mid, 1e-6);
  ASSERT_NE(outline, 0);
  kvpk::UniqueEntityPtr<int> owner(outline);
  // Rectangle 0.32 plus two hole circles.
  EXPECT_NEAR(kvpk::WireInfo(outline).GetLength(), 0.32 + 2 * M_PI * (Plate::kDrillR + Plate::kSinkR), 1e-9);
  EXPECT_EQ(kvpk::WireInfo(outline).pieceCount, 3);
  LCSystem miss;
  miss.origin = {0, 0, 1};
  EXPECT_EQ(GetSectedBodiesOutline({plate.body.get()}, {0}, miss, 1e-6), 0);
}

TEST(Sections, TheOpenOutlineLeavesOutLoopsUnderMaterial) {
  // The blind hole opens upwards: seen from above it is a loop of the
  // outline; seen from below, material stands over it all the way.
  kvpk::UniqueEntityPtr<int> plate = BlindHolePlate();
  LCSystem up, down;
  up.origin = down.origin = {0, 0, 0.025};
  down.zAxis = {0, 0, -1};
  struct Case {
    const LCSystem* plane;
    int pieces;
    double length;
  };
  for (const Case& c : {Case{&up, 2, 0.24 + 2 * M_PI * 0.005}, Case{&down, 1, 0.24}}) {
    kvpk::UniqueEntityPtr<int> outline(GetSectedBodiesOpenOutline({plate.get()}, {0}, *c.plane, 1e-6));
    ASSERT_TRUE(outline);
    EXPECT_EQ(kvpk::WireInfo(outline.get()).pieceCount, c.pieces);
    EXPECT_NEAR(kvpk::WireInfo(outline.get()).GetLength(), c.length, 1e-9);
  }
  ExpectNoPendingError();
}

TEST(Sections, TheOpenOutlineKeepsALoopOnlyPartlyOverhung) {
  // A bar held above the plate overhangs its right side: the tool still
  // reaches the rest of the rim from above.
  kvpk::UniqueEntityPtr<int> plate = BlindHolePlate();
  kvpk::UniqueEntityPtr<int> bar(G::MakeBox({0.05, 0, 0.04}, 0.03, 0.06, 0.01));
  LCSystem up;
  up.origin = {0, 0, 0.025};
  kvpk::UniqueEntityPtr<int> outline(GetSectedBodiesOpenOutline({plate.get(), bar.get()}, {0, 0}, up, 1e-6));
  ASSERT_TRUE(outline);
  EXPECT_EQ(kvpk::WireInfo(outline.get()).pieceCount, 2);
  EXPECT_NEAR(kvpk::WireInfo(outline.get()).GetLength(), 0.24 + 2 * M_PI * 0.005, 1e-9);
  ExpectNoPendingError();
}

TEST(GeometryHelper, SpunOutlineCutRotationBodyAndSharpExpansion) {
  namespace GH = Kavri::Cam::GeometryHelper;
  kvpk::UniqueEntityPtr<int> cyl(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.02, 0.05));
  int wire = 0;
  // Axis along global X placed through (0, 0, 0): the cylinder lies across it.
  const PK_AXIS2_sf_s zAxis{P({0, 0, 0}), P({0, 0, 1}), P({1, 0, 0})};
  ASSERT_TRUE(GH::GetSpunOutline({cyl.get()}, {Matrix4d::Translation({0, 0, 0.01})}, zAxis, 1e-4, wire));
  kvpk::UniqueEntityPtr<int> owner(wire);
  const PK_BOX_s sb = NABoxCalculator::Get({wire}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(sb.coord[3], 0.02, 1e-9);
  EXPECT_NEAR(sb.coord[2], 0.01, 1e-9);
  EXPECT_NEAR(sb.coord[5], 0.06, 1e-9);

  kvpk::UniqueEntityPtr<int> sheet(G::MakePlanarSheet({{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}}));
  auto cut = GH::GetCutRotationBody(sheet.get(), Matrix4d::IDENTITY, zAxis, 0.0);
  ASSERT_TRUE(cut);
  EXPECT_EQ(Faces(cut.get()).size(), 2u);
  const PK_BOX_s cb = NABoxCalculator::Get({cut.get()}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(cb.coord[0], -2, 1e-9);
  EXPECT_NEAR(cb.coord[3], 2, 1e-9);
  EXPECT_NEAR(cb.coord[4] - cb.coord[1], 0, 1e-9);
  // A sheet off the axis plane is refused.
  kvpk::UniqueEntityPtr<int> flat(G::MakePlanarSheet({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
  EXPECT_FALSE(GH::GetCutRotationBody(flat.get(), Matrix4d::IDENTITY, zAxis, 0.0));

  kvpk::UniqueEntityPtr<int> square(G::MakePolylineWire({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}));
  auto sharp = GH::GetExpandWire(square.get(), 0.5, true);
  ASSERT_TRUE(sharp);
  EXPECT_NEAR(kvpk::WireInfo(sharp.get()).GetLength(), 12, 1e-9);  // a 3 x 3 square
  auto round = GH::GetExpandWire(square.get(), 0.5, false);
  EXPECT_NEAR(kvpk::WireInfo(round.get()).GetLength(), 8 + M_PI, 1e-9);
}

// The outline of the same bodies is asked for on every change of a turning
// form: it is kept, yet each caller gets a body of its own, and a body
// placed elsewhere is cut anew.
TEST(GeometryHelper, ASpunOutlineAskedAgainIsTheSameAndItsCallersOwn) {
  namespace GH = Kavri::Cam::GeometryHelper;
  kvpk::UniqueEntityPtr<int> cyl(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.02, 0.05));
  const PK_AXIS2_sf_s zAxis{P({0, 0, 0}), P({0, 0, 1}), P({1, 0, 0})};
  const auto spun = [&](double shift) {
    int wire = 0;
    EXPECT_TRUE(GH::GetSpunOutline({cyl.get()}, {Matrix4d::Translation({0, 0, shift})}, zAxis, 1e-4, wire));
    return kvpk::UniqueEntityPtr<int>(wire);
  };
  kvpk::UniqueEntityPtr<int> first = spun(0.01);
  const Matrix4d away = Matrix4d::Translation({0.5, 0, 0});
  kvpk::Transf t(&away, true);
  ASSERT_EQ(PK_BODY_transform(first.get(), t.GetPkTransfPtr(), 1e-6), PK_ERROR_no_errors);
  kvpk::UniqueEntityPtr<int> again = spun(0.01);
  ASSERT_NE(again.get(), first.get());
  const PK_BOX_s b = NABoxCalculator::Get({again.get()}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(b.coord[3], 0.02, 1e-9);
  EXPECT_NEAR(b.coord[2], 0.01, 1e-9);
  EXPECT_NEAR(b.coord[5], 0.06, 1e-9);
  kvpk::UniqueEntityPtr<int> higher = spun(0.03);
  const PK_BOX_s h = NABoxCalculator::Get({higher.get()}, {}, LCSystem::GLOBAL);
  EXPECT_NEAR(h.coord[2], 0.03, 1e-9);
  EXPECT_NEAR(h.coord[5], 0.08, 1e-9);
  ExpectNoPendingError();
}

}  // namespace KAVRI_UNIT_ID
