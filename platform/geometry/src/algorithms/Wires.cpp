// Outlines, sheets, oriented wires, sections and nested loops.

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <gp_Lin.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <Precision.hxx>
#include <Geom_Curve.hxx>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <cmath>

#include "Placement.h"
#include "RecentResults.h"
#include "Session.h"
#include "Shapes.h"
#include "TurnedRegion.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Transf.h"

using namespace kvgeom;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

namespace Kavri::Cam::Algorithms {

namespace {

void Flush() { kvpk::concurrency::Manager::flushLastError(true); }

// The shape of a body (copy of the handle), or null.
TopoDS_Shape ShapeOfBody(int body, const char* fn) {
  Lookup lk{fn};
  Entity* e = lk.Body(body);
  return e ? e->bodyRec->shape : TopoDS_Shape();
}

// The boundary of a sheet: its edges used by one face only.
std::vector<TopoDS_Edge> LaminarEdges(const TopoDS_Shape& sheet) {
  TopTools_IndexedDataMapOfShapeListOfShape ef;
  TopExp::MapShapesAndAncestors(sheet, TopAbs_EDGE, TopAbs_FACE, ef);
  std::vector<TopoDS_Edge> out;
  for (int i = 1; i <= ef.Extent(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
    if (BRep_Tool::Degenerated(e)) continue;
    int uses = 0;
    for (TopExp_Explorer f(sheet, TopAbs_FACE); f.More(); f.Next())
      for (TopExp_Explorer x(f.Current(), TopAbs_EDGE); x.More(); x.Next())
        if (x.Current().IsSame(e)) ++uses;
    if (uses == 1) out.push_back(e);
  }
  return out;
}

int WireBodyOfEdges(const std::vector<TopoDS_Edge>& edges, double tol = 1e-7) {
  auto wires = ChainEdges(edges, std::max(tol, 1e-7));
  if (!wires || wires->empty()) return 0;
  return Session::Get().AddBody(Combine({wires->begin(), wires->end()}));
}

PK_TRANSF_sf_t KernelOf(const Matrix4d& m) { return kvpk::Transf::ToKernel(m); }

}  // namespace

// ---------------------------------------------------------------------------

namespace WireOutlineCalculator {

kvpk::UniqueEntityPtr<int> Get(int body, const Matrix4d& placement) {
  int out = 0;
  Guarded("WireOutlineCalculator::Get", [&] {
    const char* fn = "WireOutlineCalculator::Get";
    const TopoDS_Shape s = ShapeOfBody(body, fn);
    if (s.IsNull()) return Fail(PK_ERROR_not_an_entity, fn, "no body");
    const TopoDS_Shape moved = MoveShape(s, KernelOf(placement));
    const PK_BODY_type_t type = BodyTypeOf(s);
    if (type == PK_BODY_type_wire_c) {
      PK_ENTITY_t copy = 0;
      if (PK_ENTITY_copy(body, &copy) != PK_ERROR_no_errors) return PK_ERROR_not_an_entity;
      Session::Get().SetBodyShape(copy, MoveShape(Session::Get().FindBody(copy)->shape, KernelOf(placement)), true);
      out = copy;
      return PK_ERROR_no_errors;
    }
    if (type == PK_BODY_type_sheet_c) {
      out = WireBodyOfEdges(LaminarEdges(moved), kCurveJoinTolerance);
      return out ? PK_ERROR_no_errors : Fail(PK_ERROR_modelling_failed, fn, "the sheet has no boundary");
    }
    // A solid: its outline seen along the placement's Z axis.
    const Vector3d z = placement.TransformVector({0, 0, 1});
    PK_TRANSF_t t = kvpk::Transf::Convert(placement);
    PK_BODY_make_curves_outline_o_t opts;
    int n = 0;
    PK_CURVE_t* curves = nullptr;
    PK_INTERVAL_t* ivs = nullptr;
    PK_ERROR_code_t err = PK_BODY_make_curves_outline(1, &body, &t, PK_VECTOR_t{{z.x, z.y, z.z}}, &opts, &n, &curves,
                                                       &ivs, nullptr, nullptr, nullptr, nullptr);
    PK_ENTITY_delete(1, &t);
    if (err != PK_ERROR_no_errors) return err;
    PK_CURVE_make_wire_body_o_t wo;
    wo.allow_disjoint = PK_LOGICAL_true;
    err = PK_CURVE_make_wire_body_2(n, curves, ivs, &wo, &out, nullptr, nullptr, nullptr);
    PK_ENTITY_delete(n, curves);
    PK_MEMORY_free(curves);
    PK_MEMORY_free(ivs);
    return err;
  });
  if (!out) Flush();
  return kvpk::UniqueEntityPtr<int>(out);
}

kvpk::UniqueEntityPtr<int> GetFromSheet(int sheet, int transform) {
  int out = 0;
  Guarded("WireOutlineCalculator::GetFromSheet", [&] {
    const char* fn = "WireOutlineCalculator::GetFromSheet";
    Lookup lk{fn};
    Entity* e = lk.Body(sheet);
    PK_TRANSF_sf_t t;
    if (!e || !LookupTransf(lk, transform, t)) return lk.code;
    if (BodyTypeOf(e->bodyRec->shape) != PK_BODY_type_sheet_c) return Fail(PK_ERROR_wrong_entity, fn, "not a sheet");
    out = WireBodyOfEdges(LaminarEdges(MoveShape(e->bodyRec->shape, t)), kCurveJoinTolerance);
    return out ? PK_ERROR_no_errors : Fail(PK_ERROR_modelling_failed, fn, "the sheet has no boundary");
  });
  if (!out) Flush();
  return kvpk::UniqueEntityPtr<int>(out);
}

std::vector<kvpk::UniqueEntityPtr<int>> GetDisjoinWires(int body, const Matrix4d& placement) {
  std::vector<kvpk::UniqueEntityPtr<int>> out;
  auto wire = Get(body, placement);
  if (!wire) return out;
  int n = 0;
  PK_BODY_t* pieces = nullptr;
  if (PK_BODY_disjoin(wire.get(), &n, &pieces) != PK_ERROR_no_errors) {
    Flush();
    out.push_back(std::move(wire));
    return out;
  }
  wire.release();  // the first piece is the wire itself
  for (int i = 0; i < n; ++i) out.emplace_back(pieces[i]);
  PK_MEMORY_free(pieces);
  return out;
}

namespace {

// What a spun outline is made of: the placed bodies, the turning frame and
// how finely the bodies are cut.
struct SpunOutlineKey {
  kvgeom::ShapesInFrameKey placed;
  double tolerance = 0;
  int samples = 0;

  SpunOutlineKey(const std::vector<TopoDS_Shape>& shapes, const LCSystem& system, double tol, int n)
      : placed(shapes, system), tolerance(tol), samples(n) {}
  bool operator==(const SpunOutlineKey&) const = default;
};

// A turning machining's checks and defaults ask for the outline of the same
// bodies on every change in its form; cutting them takes Booleans by the
// dozen.
kvgeom::RecentResults<SpunOutlineKey, TopoDS_Shape, 16>& SpunOutlines() {
  static kvgeom::RecentResults<SpunOutlineKey, TopoDS_Shape, 16> outlines;
  return outlines;
}

}  // namespace

kvpk::UniqueEntityPtr<int> GetSpun(const std::vector<int>& bodies, const std::vector<int>& transforms,
                                   const LCSystem& system, double tolerance, int samples) {
  int out = 0;
  Guarded("WireOutlineCalculator::GetSpun", [&] {
    const char* fn = "WireOutlineCalculator::GetSpun";
    const auto shapes = PlacedShapes(bodies, transforms, fn);
    if (shapes.empty()) return Fail(PK_ERROR_bad_value, fn, "no bodies");
    SpunOutlineKey key(shapes, system, tolerance, samples);
    // The body handed out is a copy: its owner may move or change it.
    const auto handOut = [&](const TopoDS_Shape& known) {
      out = Session::Get().AddBody(BRepBuilderAPI_Copy(known, Standard_True, Standard_False).Shape());
      return PK_ERROR_no_errors;
    };
    if (const std::optional<TopoDS_Shape> known = SpunOutlines().Find(key)) return handOut(*known);
    const TopoDS_Shape local = InSystem(Combine(shapes), system);
    const Bnd_Box box = ExactBox(local);
    if (local.IsNull() || box.IsVoid()) return Fail(PK_ERROR_bad_value, fn, "nothing to turn");
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const double reach = std::sqrt(std::max(x0 * x0, x1 * x1) + std::max(y0 * y0, y1 * y1)) * 1.01 + 1e-3;
    const double m = (z1 - z0) * 0.01 + 1e-3;
    // Each solid is cut on its own: the solids of a body may overlap or touch,
    // and a compound of such solids is no valid argument of a Boolean (its
    // common with a plane came back as the whole half plane).
    std::vector<TopoDS_Shape> pieces;
    for (TopExp_Explorer ex(local, TopAbs_SOLID); ex.More(); ex.Next()) pieces.push_back(ex.Current());
    if (pieces.empty()) pieces.push_back(local);
    // A part's outline is asked for at the stock's tolerance and the
    // machining's: where they give the same region it is kept once for all.
    if (RegionAtAnyTolerance(pieces, tolerance)) {
      key = SpunOutlineKey(shapes, system, 0, 0);
      if (const std::optional<TopoDS_Shape> known = SpunOutlines().Find(key)) return handOut(*known);
    }
    const std::optional<TopoDS_Shape> united = TurnedRegion(pieces, tolerance, samples, reach, z0 - m, z1 + m);
    if (!united) return Fail(PK_ERROR_modelling_failed, fn, "cannot unite the sections");
    if (united->IsNull()) return Fail(PK_ERROR_no_solution, fn, "the bodies have no turned section");
    const TopoDS_Shape& u = *united;
    std::vector<TopoDS_Shape> wires;
    for (TopExp_Explorer ex(u, TopAbs_FACE); ex.More(); ex.Next()) {
      const TopoDS_Wire w = BRepTools::OuterWire(TopoDS::Face(ex.Current()));
      if (!w.IsNull()) wires.push_back(w);
    }
    if (wires.empty()) return Fail(PK_ERROR_no_solution, fn, "no outline");
    const TopoDS_Shape global = MoveShape(Combine(wires), KernelOf(system.GetMapToGlobal()));
    SpunOutlines().Keep(std::move(key), BRepBuilderAPI_Copy(global, Standard_True, Standard_False).Shape());
    out = Session::Get().AddBody(global);
    return PK_ERROR_no_errors;
  });
  if (!out) Flush();
  return kvpk::UniqueEntityPtr<int>(out);
}

namespace {

// The edges with each edge that closes on itself (a full circle, a closed
// spline) cut in two halves on its curve: the offset's bisecting locus dies
// on a loop of one closed edge.
std::vector<TopoDS_Edge> HalvedClosedEdges(const std::vector<TopoDS_Edge>& edges) {
  std::vector<TopoDS_Edge> out;
  for (const TopoDS_Edge& edge : edges) {
    double f = 0, l = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, f, l);
    if (curve.IsNull() || curve->Value(f).Distance(curve->Value(l)) > Precision::Confusion()) {
      out.push_back(edge);
      continue;
    }
    const double m = (f + l) / 2;
    TopoDS_Edge first = BRepBuilderAPI_MakeEdge(curve, f, m).Edge();
    TopoDS_Edge second = BRepBuilderAPI_MakeEdge(curve, m, l).Edge();
    if (edge.Orientation() == TopAbs_REVERSED) {
      first.Reverse();
      second.Reverse();
      std::swap(first, second);
    }
    out.push_back(first);
    out.push_back(second);
  }
  return out;
}

kvpk::UniqueEntityPtr<int> Offset(int wire, double distance, bool byOwnOrientation, bool sharp = false) {
  int out = 0;
  Guarded("WireOutlineCalculator::Expand", [&] {
    const char* fn = "WireOutlineCalculator::Expand";
    const TopoDS_Shape s = ShapeOfBody(wire, fn);
    if (s.IsNull()) return Fail(PK_ERROR_not_an_entity, fn, "no wire");
    if (BodyTypeOf(s) != PK_BODY_type_wire_c) return Fail(PK_ERROR_wrong_entity, fn, "not a wire body");
    auto pln = PlaneOfEdges(s, 1e-7);
    std::vector<TopoDS_Edge> edges;
    for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next()) edges.push_back(TopoDS::Edge(ex.Current()));
    auto wires = ChainEdges(HalvedClosedEdges(edges), 1e-7);
    if (!wires || wires->empty()) return Fail(PK_ERROR_modelling_failed, fn, "cannot chain the wire");
    std::vector<TopoDS_Shape> results;
    for (const auto& w : *wires) {
      double d = distance;
      if (w.Closed()) {
        if (!pln) return Fail(PK_ERROR_not_planar, fn, "the wire is not planar");
        // The face of the loop has it counter-clockwise about its normal.
        const auto faces = FacesFromPlanarWires({w}, std::nullopt, 1e-7);
        if (faces.empty()) return Fail(PK_ERROR_not_planar, fn, "the loop bounds no face");
        if (byOwnOrientation) {
          // Turn the normal to +Z (then +Y, +X) and compare the loop's sense.
          gp_Dir n = pln->Axis().Direction();
          const double key = std::abs(n.Z()) > 1e-12 ? n.Z() : std::abs(n.Y()) > 1e-12 ? n.Y() : n.X();
          if (key < 0) n.Reverse();
          const auto ownN = PlanarNormal(w, 1e-7);
          if (ownN && ownN->Dot(n) < 0) d = -d;
        }
        BRepOffsetAPI_MakeOffset mo(faces.front(), sharp ? GeomAbs_Intersection : GeomAbs_Arc);
        mo.Perform(d);
        if (!mo.IsDone()) return Fail(PK_ERROR_modelling_failed, fn, "the offset failed");
        for (TopExp_Explorer ex(mo.Shape(), TopAbs_WIRE); ex.More(); ex.Next()) results.push_back(ex.Current());
      } else {
        BRepOffsetAPI_MakeOffset mo(w, sharp ? GeomAbs_Intersection : GeomAbs_Arc, Standard_True);
        mo.Perform(d);
        if (!mo.IsDone()) return Fail(PK_ERROR_modelling_failed, fn, "the offset failed");
        for (TopExp_Explorer ex(mo.Shape(), TopAbs_WIRE); ex.More(); ex.Next()) results.push_back(ex.Current());
      }
    }
    if (results.empty()) return Fail(PK_ERROR_modelling_failed, fn, "the offset gave nothing");
    out = Session::Get().AddBody(Combine(results));
    return PK_ERROR_no_errors;
  });
  if (!out) Flush();
  return kvpk::UniqueEntityPtr<int>(out);
}

}  // namespace

kvpk::UniqueEntityPtr<int> Expand(int wire, double distance) { return Offset(wire, distance, false); }
kvpk::UniqueEntityPtr<int> ExpandSharp(int wire, double distance, bool sharp) {
  return Offset(wire, distance, false, sharp);
}
kvpk::UniqueEntityPtr<int> ExpandOrientation(int wire, double distance) { return Offset(wire, distance, true); }

}  // namespace WireOutlineCalculator

namespace SheetConverter {

std::vector<kvpk::UniqueEntityPtr<int>> GetFromWire(int wire, int transform) {
  std::vector<kvpk::UniqueEntityPtr<int>> out;
  Guarded("SheetConverter::GetFromWire", [&] {
    const char* fn = "SheetConverter::GetFromWire";
    Lookup lk{fn};
    Entity* e = lk.Body(wire);
    PK_TRANSF_sf_t t;
    if (!e || !LookupTransf(lk, transform, t)) return lk.code;
    const TopoDS_Shape s = MoveShape(e->bodyRec->shape, t);
    std::vector<TopoDS_Edge> edges;
    for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next()) edges.push_back(TopoDS::Edge(ex.Current()));
    auto wires = ChainEdges(edges, 1e-7);
    if (!wires) return Fail(PK_ERROR_modelling_failed, fn, "cannot chain the wire");
    std::vector<TopoDS_Wire> closed;
    for (const auto& w : *wires)
      if (w.Closed()) closed.push_back(w);
    if (closed.empty()) return Fail(PK_ERROR_not_connected, fn, "the wire has no closed loop");
    const auto faces = FacesFromPlanarWires(closed, std::nullopt, 1e-7);
    if (faces.empty()) return Fail(PK_ERROR_not_planar, fn, "the loops bound no planar face");
    for (const auto& f : faces) out.emplace_back(Session::Get().AddBody(f));
    return PK_ERROR_no_errors;
  });
  if (out.empty()) Flush();
  return out;
}

}  // namespace SheetConverter

// ---------------------------------------------------------------------------

Vector3d GetPlanarContourNormal(int entity) {
  Vector3d n;
  Guarded("GetPlanarContourNormal", [&] {
    const TopoDS_Shape s = ShapeOfBody(entity, "GetPlanarContourNormal");
    if (s.IsNull()) return PK_ERROR_not_an_entity;
    const PK_BODY_type_t type = BodyTypeOf(s);
    if (type == PK_BODY_type_sheet_c) {
      TopExp_Explorer f(s, TopAbs_FACE);
      Handle(Geom_Plane) pl = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(f.Current())));
      if (pl.IsNull()) return PK_ERROR_no_errors;
      gp_Dir d = pl->Pln().Axis().Direction();
      if (f.Current().Orientation() == TopAbs_REVERSED) d.Reverse();
      n = Vector3d(d.X(), d.Y(), d.Z());
      return PK_ERROR_no_errors;
    }
    auto d = PlanarNormal(s, 1e-7);
    if (d) n = Vector3d(d->X(), d->Y(), d->Z());
    return PK_ERROR_no_errors;
  });
  Flush();
  return n;
}

bool IsWirePlanar(int wire) {
  PK_LOGICAL_t planar = PK_LOGICAL_false;
  if (PK_BODY_WIRE_is_planar(wire, &planar, nullptr) != PK_ERROR_no_errors) Flush();
  return planar != 0;
}

namespace {

// Pieces of a wire body in travel order.
struct Piece {
  std::vector<int> edges;
  bool closed = false;
};

std::vector<Piece> PiecesOf(int wire) {
  kvpk::WireAccessor w(wire);
  const kvpk::WireEdgesInfo info = w.GetInfo();
  std::vector<Piece> out;
  int tail = 0, head = 0;
  for (std::size_t i = 0; i < info.edges.size(); ++i) {
    PK_VERTEX_t vs[2] = {0, 0};
    PK_EDGE_ask_vertices(info.edges[i], vs);
    const int from = info.reversed[i] ? vs[1] : vs[0];
    const int to = info.reversed[i] ? vs[0] : vs[1];
    if (out.empty() || from != tail || tail == 0) {
      if (!out.empty()) out.back().closed = tail != 0 && tail == head;
      out.push_back({});
      head = from;
    }
    out.back().edges.push_back(info.edges[i]);
    tail = to;
  }
  if (!out.empty()) out.back().closed = tail != 0 && tail == head;
  return out;
}

// Signed area of a closed piece about the direction (travel order).
double PieceArea(const Piece& p, const gp_Dir& d) {
  std::vector<gp_Pnt> pts;
  for (int e : p.edges) {
    Entity* ent = Session::Get().Find(e);
    if (!ent) continue;
    BRepAdaptor_Curve c(EdgeOf(*ent));
    // Travel along the edge: its own direction runs with the travel after
    // PropagateOrientation.
    const bool rev = EdgeOf(*ent).Orientation() == TopAbs_REVERSED;
    for (int k = 0; k < 16; ++k) {
      const double t = rev ? c.LastParameter() - (c.LastParameter() - c.FirstParameter()) * k / 16
                           : c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * k / 16;
      pts.push_back(c.Value(t));
    }
  }
  gp_Vec sum(0, 0, 0);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const gp_Pnt& a = pts[i];
    const gp_Pnt& b = pts[(i + 1) % pts.size()];
    sum += gp_Vec(a.XYZ()).Crossed(gp_Vec(b.XYZ()));
  }
  return 0.5 * sum.Dot(gp_Vec(d));
}

bool ReverseEdges(const std::vector<int>& edges) {
  if (edges.empty()) return true;
  PK_EDGE_reverse_o_t opts;
  if (PK_EDGE_reverse_2(static_cast<int>(edges.size()), edges.data(), &opts) != PK_ERROR_no_errors) {
    Flush();
    return false;
  }
  return true;
}

// Depth of nesting of each closed piece (how many other pieces enclose it).
std::vector<int> NestingDepths(const std::vector<Piece>& pieces, const gp_Dir& d) {
  std::vector<TopoDS_Face> faces(pieces.size());
  std::vector<double> areas(pieces.size(), 0);
  std::vector<gp_Pnt> probes(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].closed) continue;
    std::vector<TopoDS_Edge> es;
    for (int e : pieces[i].edges) es.push_back(EdgeOf(*Session::Get().Find(e)));
    auto w = ChainEdges(es, 1e-7);
    if (!w || w->empty()) continue;
    const auto f = FacesFromPlanarWires({w->front()}, std::nullopt, 1e-7);
    if (!f.empty()) faces[i] = f.front();
    areas[i] = std::abs(PieceArea(pieces[i], d));
    BRepAdaptor_Curve c(es.front());
    probes[i] = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
  }
  std::vector<int> depth(pieces.size(), 0);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      if (i == j || faces[j].IsNull() || !pieces[i].closed || areas[j] <= areas[i]) continue;
      if (BRepClass_FaceClassifier(faces[j], probes[i], 1e-7).State() == TopAbs_IN) ++depth[i];
    }
  return depth;
}

// Orients the loops of a wire body in place (see GetOrientedWire).
bool OrientInPlace(int wire, const Vector3d& direction, bool against) {
  gp_Dir d;
  if (!ToDir(PK_VECTOR_t{{direction.x, direction.y, direction.z}}, d)) return false;
  kvpk::WireAccessor w(wire);
  if (!w.PropagateOrientation()) return false;
  const auto pieces = PiecesOf(wire);
  const auto depth = NestingDepths(pieces, d);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].closed) continue;
    const double area = PieceArea(pieces[i], d);
    const bool wantCcw = (depth[i] % 2 == 0) != against;
    if ((area > 0) != wantCcw && !ReverseEdges(pieces[i].edges)) return false;
  }
  return true;
}

}  // namespace

kvpk::SharedEntityPtr GetOrientedWire(int wire, const Vector3d& direction, bool against) {
  kvpk::SharedEntityPtr out;
  if (!IsWirePlanar(wire)) return out;
  PK_ENTITY_t copy = 0;
  if (PK_ENTITY_copy(wire, &copy) != PK_ERROR_no_errors) {
    Flush();
    return out;
  }
  bool ok = false;
  {
    Lock lock(Session::Get().Mutex());
    ok = OrientInPlace(copy, direction, against);
  }
  if (!ok) {
    PK_ENTITY_delete(1, &copy);
    Flush();
    return out;
  }
  out.SetEntity(copy);
  return out;
}

kvpk::SharedEntityPtr GetOrientedWireByDisjoinedBody(int wire, const Vector3d& direction, bool against) {
  return GetOrientedWire(wire, direction, against);
}

// ---------------------------------------------------------------------------
// Sections

std::vector<int> GetSectedBodies(const std::vector<int>& bodies, const std::vector<int>& transforms,
                                 const LCSystem& plane, SectedBodiesResult kind) {
  std::vector<int> out;
  PK_PLANE_sf_t sf{PK_AXIS2_sf_t{PK_VECTOR_t{{plane.origin.x, plane.origin.y, plane.origin.z}},
                                 PK_VECTOR_t{{plane.zAxis.x, plane.zAxis.y, plane.zAxis.z}},
                                 PK_VECTOR_t{{plane.xAxis.x, plane.xAxis.y, plane.xAxis.z}}}};
  PK_PLANE_t surf = 0;
  if (PK_PLANE_create(&sf, &surf) != PK_ERROR_no_errors) {
    Flush();
    return out;
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (!bodies[i]) continue;
    PK_ENTITY_t copy = 0;
    if (PK_ENTITY_copy(bodies[i], &copy) != PK_ERROR_no_errors) {
      Flush();
      continue;
    }
    const int t = i < transforms.size() ? transforms[i] : 0;
    if (t && PK_BODY_transform(copy, t, 1e-6) != PK_ERROR_no_errors) {
      Flush();
      PK_ENTITY_delete(1, &copy);
      continue;
    }
    PK_section_r_t res;
    if (PK_BODY_section_with_surf(copy, surf, nullptr, &res) != PK_ERROR_no_errors) {
      Flush();
      PK_ENTITY_delete(1, &copy);
      continue;
    }
    const bool above = kind == SectedBodiesResult::Above;
    for (int k = 0; k < res.n_front_bodies; ++k)
      if (above)
        out.push_back(res.front_bodies[k]);
      else
        PK_ENTITY_delete(1, &res.front_bodies[k]);
    for (int k = 0; k < res.n_back_bodies; ++k)
      if (!above)
        out.push_back(res.back_bodies[k]);
      else
        PK_ENTITY_delete(1, &res.back_bodies[k]);
    PK_section_r_f(&res);
  }
  PK_ENTITY_delete(1, &surf);
  return out;
}

namespace {

// The faces where the plane cuts the solids of the shapes, united into one
// shape (null when the plane misses them); nullopt when there are fewer than
// two solids, a shape holds no solid or the modeller fails, for the caller to
// section the shapes instead.
std::optional<TopoDS_Shape> UnitedSolidSections(const std::vector<TopoDS_Shape>& shapes, const gp_Pln& pln,
                                                double tolerance, std::size_t fewestSolids = 2) {
  std::vector<TopoDS_Shape> solids;
  for (const TopoDS_Shape& shape : shapes) {
    const std::size_t before = solids.size();
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) solids.push_back(ex.Current());
    if (solids.size() == before) return std::nullopt;
  }
  // One solid's section does not overlap itself: the plain section serves.
  if (solids.size() < std::max<std::size_t>(1, fewestSolids)) return std::nullopt;
  Bnd_Box box;
  for (const TopoDS_Shape& solid : solids) box.Add(ExactBox(solid));
  if (box.IsVoid()) return std::nullopt;
  // A square of the plane wider than the solids' box.
  const double reach = std::sqrt(box.SquareExtent()) + 1.0;
  const gp_Pnt middle((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
  double u = 0, v = 0;
  ElSLib::Parameters(pln, middle, u, v);
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(pln, u - reach, u + reach, v - reach, v + reach).Face();
  std::vector<TopoDS_Shape> regions;
  for (const TopoDS_Shape& solid : solids) {
    BRepAlgoAPI_Common common(solid, face);
    if (!common.IsDone() || common.HasErrors()) return std::nullopt;
    for (TopExp_Explorer ex(common.Shape(), TopAbs_FACE); ex.More(); ex.Next()) regions.push_back(ex.Current());
  }
  if (regions.empty()) return TopoDS_Shape();
  return UniteRegions(regions, tolerance);
}

// Whether material of the shapes stands straight above the point, along `up`,
// farther than `from`.
bool CoveredFromAbove(const std::vector<TopoDS_Shape>& shapes, const gp_Pnt& point, const gp_Dir& up, double from,
                      double tolerance) {
  for (const TopoDS_Shape& shape : shapes) {
    IntCurvesFace_ShapeIntersector hits;
    hits.Load(shape, tolerance);
    hits.Perform(gp_Lin(point, up), from, RealLast());
    if (hits.IsDone() && hits.NbPnt() > 0) return true;
  }
  return false;
}

// Whether a tool coming down along `up` cannot reach the loop of the section
// face: beside every point of the loop, on its open side, the shapes hold
// material above the plane (a cavity under a dome). A loop only partly
// overhung is reached where it is open from above.
bool LoopCovered(const TopoDS_Face& face, const TopoDS_Wire& loop, const std::vector<TopoDS_Shape>& shapes,
                 const gp_Dir& up, double step, double tolerance) {
  bool covered = false;
  for (TopExp_Explorer ex(loop, TopAbs_EDGE); ex.More(); ex.Next()) {
    const BRepAdaptor_Curve curve(TopoDS::Edge(ex.Current()));
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    for (double share : {0.125, 0.375, 0.625, 0.875}) {
      gp_Pnt p;
      gp_Vec tangent;
      curve.D1(first + share * (last - first), p, tangent);
      const gp_Vec across = gp_Vec(up).Crossed(tangent);
      if (across.Magnitude() < 1e-12) continue;
      const gp_Vec off = across.Normalized() * step;
      for (const gp_Pnt& q : {p.Translated(off), p.Translated(-off)}) {
        BRepClass_FaceClassifier side(face, q, tolerance);
        if (side.State() != TopAbs_OUT) continue;
        if (!CoveredFromAbove(shapes, q, up, step, tolerance)) return false;
        covered = true;
      }
    }
  }
  return covered;
}

}  // namespace

int GetSectedBodiesOpenOutline(const std::vector<int>& bodies, const std::vector<int>& transforms,
                               const LCSystem& plane, double tolerance) {
  int out = 0;
  Guarded("GetSectedBodiesOpenOutline", [&] {
    const char* fn = "GetSectedBodiesOpenOutline";
    const auto shapes = PlacedShapes(bodies, transforms, fn);
    if (shapes.empty()) return PK_ERROR_no_errors;
    gp_Dir z;
    if (!ToDir(PK_VECTOR_t{{plane.zAxis.x, plane.zAxis.y, plane.zAxis.z}}, z))
      return Fail(PK_ERROR_bad_value, fn, "the plane has no normal");
    const gp_Pln pln(gp_Pnt(plane.origin.x, plane.origin.y, plane.origin.z), z);
    const auto united = UnitedSolidSections(shapes, pln, tolerance, 1);
    if (!united) {
      // No solids: the plain outline.
      out = GetSectedBodiesOutline(bodies, transforms, plane, tolerance);
      return PK_ERROR_no_errors;
    }
    if (united->IsNull()) return PK_ERROR_no_errors;
    const std::vector<TopoDS_Edge> boundary = LaminarEdges(*united);
    auto onBoundary = [&](const TopoDS_Shape& edge) {
      return std::any_of(boundary.begin(), boundary.end(), [&](const TopoDS_Edge& b) { return b.IsSame(edge); });
    };
    // A step off the loop well clear of the modeller's tolerance.
    const double step = std::max(1e-5, 10.0 * tolerance);
    std::vector<TopoDS_Edge> edges;
    for (TopExp_Explorer f(*united, TopAbs_FACE); f.More(); f.Next()) {
      const TopoDS_Face face = TopoDS::Face(f.Current());
      for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        const TopoDS_Wire loop = TopoDS::Wire(w.Current());
        if (LoopCovered(face, loop, shapes, z, step, tolerance)) continue;
        for (TopExp_Explorer e(loop, TopAbs_EDGE); e.More(); e.Next())
          if (onBoundary(e.Current())) edges.push_back(TopoDS::Edge(e.Current()));
      }
    }
    if (!edges.empty()) out = WireBodyOfEdges(edges, tolerance);
    return PK_ERROR_no_errors;
  });
  Flush();
  return out;
}

int GetSectedBodiesOutline(const std::vector<int>& bodies, const std::vector<int>& transforms, const LCSystem& plane,
                           double tolerance) {
  int out = 0;
  Guarded("GetSectedBodiesOutline", [&] {
    const char* fn = "GetSectedBodiesOutline";
    const auto shapes = PlacedShapes(bodies, transforms, fn);
    if (shapes.empty()) return PK_ERROR_no_errors;
    gp_Dir z, x;
    if (!ToDir(PK_VECTOR_t{{plane.zAxis.x, plane.zAxis.y, plane.zAxis.z}}, z))
      return Fail(PK_ERROR_bad_value, fn, "the plane has no normal");
    const gp_Pln pln(gp_Pnt(plane.origin.x, plane.origin.y, plane.origin.z), z);
    // Solids: the boundary of the union of their sections, so that bodies that
    // overlap or touch bound one area together.
    if (const auto united = UnitedSolidSections(shapes, pln, tolerance)) {
      if (united->IsNull()) return PK_ERROR_no_errors;
      const std::vector<TopoDS_Edge> edges = LaminarEdges(*united);
      if (edges.empty()) return PK_ERROR_no_errors;
      out = WireBodyOfEdges(edges, tolerance);
      return PK_ERROR_no_errors;
    }
    BRepAlgoAPI_Section sec(Combine(shapes), pln, Standard_False);
    sec.Approximation(Standard_True);
    sec.Build();
    if (!sec.IsDone() || sec.HasErrors()) return Fail(PK_ERROR_modelling_failed, fn, "the section failed");
    std::vector<TopoDS_Edge> edges;
    for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) edges.push_back(TopoDS::Edge(ex.Current()));
    if (edges.empty()) return PK_ERROR_no_errors;
    out = WireBodyOfEdges(edges, tolerance);
    return PK_ERROR_no_errors;
  });
  Flush();
  return out;
}

// ---------------------------------------------------------------------------
// Nested loops

PlanarWireNestedTree::PlanarWireNestedTree(int wire) {
  Lock lock(Session::Get().Mutex());
  Vector3d n = GetPlanarContourNormal(wire);
  if (n.Length() < 1e-12) return;
  // Normal towards +Z (then +Y, +X) so that the tree reads the same whatever
  // the wire's own sense.
  const double key = std::abs(n.z) > 1e-12 ? n.z : std::abs(n.y) > 1e-12 ? n.y : n.x;
  if (key < 0) n = -n;
  normal_ = n;
  gp_Dir d(n.x, n.y, n.z);
  PK_ENTITY_t copy = 0;
  if (PK_ENTITY_copy(wire, &copy) != PK_ERROR_no_errors) {
    Flush();
    return;
  }
  kvpk::WireAccessor acc(copy);
  acc.PropagateOrientation();
  const auto pieces = PiecesOf(copy);
  for (const auto& p : pieces)
    if (!p.closed) {
      PK_ENTITY_delete(1, &copy);
      return;
    }
  const auto depth = NestingDepths(pieces, d);
  std::vector<double> area;
  for (const auto& p : pieces) {
    PK_EDGE_make_wire_body_o_t opts;
    PK_BODY_t loop = 0;
    if (PK_EDGE_make_wire_body(static_cast<int>(p.edges.size()), p.edges.data(), &opts, &loop, nullptr) !=
        PK_ERROR_no_errors) {
      Flush();
      PK_ENTITY_delete(1, &copy);
      return;
    }
    loops_.push_back(loop);
    area.push_back(std::abs(PieceArea(p, d)));
  }
  PK_ENTITY_delete(1, &copy);
  // Parent of each loop: the smallest loop one level up that encloses it.
  const std::size_t m = pieces.size();
  std::vector<int> parent(m, -1);
  for (std::size_t i = 0; i < m; ++i) {
    if (depth[i] == 0) continue;
    // Candidates: loops at depth - 1 with a larger area containing a point of i.
    double best = 1e300;
    for (std::size_t j = 0; j < m; ++j)
      if (depth[j] == depth[i] - 1 && area[j] > area[i] && area[j] < best) {
        // Containment was established by the depth count; take the smallest.
        best = area[j];
        parent[i] = static_cast<int>(j);
      }
  }
  std::function<Node(std::size_t)> build = [&](std::size_t i) {
    Node node;
    node.loop = static_cast<int>(i);
    node.wire = loops_[i];
    node.depth = depth[i];
    node.area = area[i];
    for (std::size_t k = 0; k < m; ++k)
      if (parent[k] == static_cast<int>(i)) node.children.push_back(build(k));
    return node;
  };
  for (std::size_t i = 0; i < m; ++i)
    if (depth[i] == 0) roots_.push_back(build(i));
  if (roots_.empty()) return;
  if (roots_.size() == 1) {
    root_ = roots_.front();
  } else {
    root_ = Node();
    root_.depth = -1;
    root_.children = roots_;
  }
  valid_ = true;
}

PlanarWireNestedTree::~PlanarWireNestedTree() {
  if (!loops_.empty()) PK_ENTITY_delete(static_cast<int>(loops_.size()), loops_.data());
}

OrientedNestedWireCollector::OrientedNestedWireCollector(const Vector3d& direction) : direction_(direction) {}

OrientedNestedWireCollector::~OrientedNestedWireCollector() {
  if (!taken_.empty()) PK_ENTITY_delete(static_cast<int>(taken_.size()), taken_.data());
}

bool OrientedNestedWireCollector::operator()(const PlanarWireNestedTree::Node& node) {
  if (node.loop < 0) return true;  // the root that only groups the outer loops
  PK_ENTITY_t copy = 0;
  if (PK_ENTITY_copy(node.wire, &copy) != PK_ERROR_no_errors) {
    Flush();
    return false;
  }
  bool ok;
  {
    Lock lock(Session::Get().Mutex());
    gp_Dir d;
    ok = ToDir(PK_VECTOR_t{{direction_.x, direction_.y, direction_.z}}, d);
    if (ok) {
      kvpk::WireAccessor w(copy);
      ok = w.PropagateOrientation();
      const auto pieces = PiecesOf(copy);
      ok = ok && pieces.size() == 1 && pieces[0].closed;
      if (ok) {
        const bool wantCcw = node.depth % 2 == 0;
        if ((PieceArea(pieces[0], d) > 0) != wantCcw) ok = ReverseEdges(pieces[0].edges);
      }
    }
  }
  if (!ok) {
    PK_ENTITY_delete(1, &copy);
    Flush();
    return false;
  }
  taken_.push_back(copy);
  return true;
}

bool OrientedNestedWireCollector::CollectAll(const PlanarWireNestedTree& tree) {
  if (!tree.IsValid()) return false;
  std::function<bool(const PlanarWireNestedTree::Node&)> walk = [&](const PlanarWireNestedTree::Node& n) {
    if (!(*this)(n)) return false;
    for (const auto& c : n.children)
      if (!walk(c)) return false;
    return true;
  };
  return walk(tree.GetRoot());
}

int OrientedNestedWireCollector::ReleaseWireBody(bool reverse, bool /*separate*/) {
  if (taken_.empty()) return 0;
  const int target = taken_.front();
  if (taken_.size() > 1 &&
      PK_BODY_combine(target, static_cast<int>(taken_.size() - 1), taken_.data() + 1) != PK_ERROR_no_errors) {
    Flush();
    return 0;
  }
  taken_.clear();
  if (reverse) {
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    if (PK_BODY_ask_edges(target, &n, &edges) == PK_ERROR_no_errors) {
      ReverseEdges(std::vector<int>(edges, edges + n));
      PK_MEMORY_free(edges);
    } else {
      Flush();
    }
  }
  return target;
}

namespace {

// The closed wire of a one-loop wire body, or a null wire.
TopoDS_Wire LoopWire(int body) {
  const TopoDS_Shape s = ShapeOfBody(body, "VoidZonesCollector");
  if (s.IsNull()) return {};
  std::vector<TopoDS_Edge> edges;
  for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next()) edges.push_back(TopoDS::Edge(ex.Current()));
  auto wires = ChainEdges(edges, 1e-7);
  if (!wires || wires->size() != 1 || !wires->front().Closed()) return {};
  return wires->front();
}

}  // namespace

VoidZonesCollector::~VoidZonesCollector() {
  if (!sheets_.empty()) PK_ENTITY_delete(static_cast<int>(sheets_.size()), sheets_.data());
}

bool VoidZonesCollector::operator()(const PlanarWireNestedTree::Node& node) {
  if (node.loop < 0) return true;  // the root that only groups the outer loops
  int sheet = 0;
  {
    Lock lock(Session::Get().Mutex());
    std::vector<TopoDS_Wire> wires{LoopWire(node.wire)};
    const bool material = node.depth % 2 == 0;
    if (material)
      for (const auto& child : node.children) wires.push_back(LoopWire(child.wire));
    if (std::any_of(wires.begin(), wires.end(), [](const TopoDS_Wire& w) { return w.IsNull(); })) return false;
    const auto faces = FacesFromPlanarWires(wires, std::nullopt, 1e-7);
    if (faces.size() != 1) return false;
    sheet = Session::Get().AddBody(faces.front());
  }
  int n = 0;
  PK_FACE_t* faces = nullptr;
  if (PK_BODY_ask_faces(sheet, &n, &faces) != PK_ERROR_no_errors || n != 1) {
    if (faces) PK_MEMORY_free(faces);
    PK_ENTITY_delete(1, &sheet);
    Flush();
    return false;
  }
  sheets_.push_back(sheet);
  (node.depth % 2 == 0 ? faces_ : voids_).push_back(faces[0]);
  PK_MEMORY_free(faces);
  return true;
}

bool CollectVoidZones(const PlanarWireNestedTree::Node& node, VoidZonesCollector& collector) {
  if (!collector(node)) return false;
  for (const auto& child : node.children)
    if (!CollectVoidZones(child, collector)) return false;
  return true;
}

namespace WireOutlineCalculator {

kvpk::UniqueEntityPtr<int> GetFromPlanarFaces(const std::vector<int>& faces) {
  int out = 0;
  Guarded("WireOutlineCalculator::GetFromPlanarFaces", [&] {
    const char* fn = "WireOutlineCalculator::GetFromPlanarFaces";
    if (faces.empty()) return Fail(PK_ERROR_bad_value, fn, "no faces");
    Lookup lk{fn};
    std::vector<TopoDS_Shape> shapes;
    for (int tag : faces) {
      Entity* e = lk.Of(tag, Kind::Face, "a face");
      if (!e) return lk.code;
      shapes.push_back(FaceOf(*e));
    }
    TopoDS_Shape united = shapes.front();
    if (shapes.size() > 1) {
      BRepAlgoAPI_Fuse fuse;
      TopTools_ListOfShape args, tools;
      args.Append(shapes.front());
      for (std::size_t i = 1; i < shapes.size(); ++i) tools.Append(shapes[i]);
      fuse.SetArguments(args);
      fuse.SetTools(tools);
      fuse.SetRunParallel(Standard_False);
      fuse.Build();
      if (!fuse.IsDone() || fuse.HasErrors()) return Fail(PK_ERROR_modelling_failed, fn, "cannot unite the faces");
      ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), Standard_True, Standard_True, Standard_False);
      unify.Build();
      united = unify.Shape();
    }
    if (!PlaneOfEdges(united, 1e-7)) return Fail(PK_ERROR_not_planar, fn, "the faces do not lie in one plane");
    const std::vector<TopoDS_Edge> edges = LaminarEdges(united);
    if (edges.empty()) return Fail(PK_ERROR_modelling_failed, fn, "the faces have no boundary");
    out = WireBodyOfEdges(edges);
    return out ? PK_ERROR_no_errors : Fail(PK_ERROR_modelling_failed, fn, "cannot make the outline wire");
  });
  if (!out) Flush();
  return kvpk::UniqueEntityPtr<int>(out);
}

}  // namespace WireOutlineCalculator

}  // namespace Kavri::Cam::Algorithms

namespace Kavri::Cam::GeometryHelper {

using namespace Kavri::Cam::Algorithms;

bool GetSpunOutline(const std::vector<int>& bodies, const std::vector<Matrix4d>& placements, const PK_AXIS2_sf_s& axis,
                    double tolerance, int& wire) {
  wire = 0;
  std::vector<int> transforms;
  for (const auto& m : placements) transforms.push_back(kvpk::Transf::Convert(m));
  gp_Ax3 ax;
  bool ok = false;
  {
    Lock lock(Session::Get().Mutex());
    ok = ToAx3(axis, ax);
  }
  if (ok) {
    const gp_Dir x = ax.XDirection(), y = ax.YDirection(), z = ax.Direction();
    const LCSystem frame({axis.location.coord[0], axis.location.coord[1], axis.location.coord[2]},
                         {x.X(), x.Y(), x.Z()}, {y.X(), y.Y(), y.Z()}, {z.X(), z.Y(), z.Z()});
    auto w = WireOutlineCalculator::GetSpun(bodies, transforms, frame, tolerance);
    wire = w.release();
  }
  if (!transforms.empty()) PK_ENTITY_delete(static_cast<int>(transforms.size()), transforms.data());
  return wire != 0;
}

kvpk::UniqueEntityPtr<int> GetCutRotationBody(int sheet, const Matrix4d& placement, const PK_AXIS2_sf_s& axis,
                                              double angle) {
  int out = 0;
  Guarded("GeometryHelper::GetCutRotationBody", [&] {
    const char* fn = "GeometryHelper::GetCutRotationBody";
    const TopoDS_Shape s0 = ShapeOfBody(sheet, fn);
    if (s0.IsNull()) return Fail(PK_ERROR_not_an_entity, fn, "no sheet");
    if (BodyTypeOf(s0) != PK_BODY_type_sheet_c) return Fail(PK_ERROR_wrong_entity, fn, "not a sheet");
    gp_Ax3 ax;
    if (!ToAx3(axis, ax)) return Fail(PK_ERROR_bad_value, fn, "bad axis");
    const TopoDS_Shape s = MoveShape(s0, KernelOf(placement));
    auto pln = PlaneOfEdges(s, 1e-7);
    if (!pln) return Fail(PK_ERROR_not_planar, fn, "the sheet is not planar");
    // The sheet must lie in a plane through the axis: then the cut of its
    // body of revolution is the sheet and its half turn about the axis.
    const gp_Ax1 a1 = ax.Axis();
    if (!pln->Contains(a1.Location(), 1e-7) || std::abs(pln->Axis().Direction().Dot(a1.Direction())) > 1e-9)
      return Fail(PK_ERROR_bad_value, fn, "the sheet does not lie in a plane through the axis");
    gp_Trsf half;
    half.SetRotation(a1, M_PI);
    BRepAlgoAPI_Fuse fuse;
    TopTools_ListOfShape args, tools;
    args.Append(s);
    tools.Append(s.Moved(TopLoc_Location(half)));
    fuse.SetArguments(args);
    fuse.SetTools(tools);
    fuse.Build();
    if (!fuse.IsDone() || fuse.HasErrors()) return Fail(PK_ERROR_modelling_failed, fn, "cannot unite the halves");
    ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), Standard_True, Standard_True, Standard_False);
    unify.Build();
    TopoDS_Shape r = unify.Shape();
    // Into the plane at the angle from the axis frame's reference plane.
    const gp_Dir plNormal = pln->Axis().Direction();
    const gp_Dir refNormal = ax.Direction().Crossed(ax.XDirection());
    double turn = angle - refNormal.AngleWithRef(plNormal, a1.Direction());
    if (std::abs(std::remainder(turn, M_PI)) > 1e-12) {
      gp_Trsf rot;
      rot.SetRotation(a1, turn);
      r = r.Moved(TopLoc_Location(rot));
    }
    out = Session::Get().AddBody(r);
    return PK_ERROR_no_errors;
  });
  if (!out) Flush();
  return kvpk::UniqueEntityPtr<int>(out);
}

kvpk::UniqueEntityPtr<int> GetExpandWire(int wire, double distance, bool sharpCorners) {
  return WireOutlineCalculator::ExpandSharp(wire, distance, sharpCorners);
}

kvpk::UniqueEntityPtr<int> GetWireFromSheet(int sheet, int transform) {
  return WireOutlineCalculator::GetFromSheet(sheet, transform);
}

}  // namespace Kavri::Cam::GeometryHelper
