// kvpk accessors: bodies, faces, edges, loops and wire bodies.

#include "kavri/kvpk/Accessors.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>

#include "Session.h"
#include "Shapes.h"
#include "kavri/kvpk/Error.h"
#include "kvpk/Checked.h"
#include "kavri/kvpk/Operation.h"

using KVM::SSE::Vector2d;
using KVM::SSE::Vector3d;

namespace kvpk {

namespace {

std::vector<int> TakeArray(int n, int* a) {
  std::vector<int> v(a, a + n);
  PK_MEMORY_free(a);
  return v;
}

Vector3d V(const PK_VECTOR_t& v) { return {v.coord[0], v.coord[1], v.coord[2]}; }

}  // namespace

// ---------------------------------------------------------------------------
// BodyAccessor

PK_BODY_type_t BodyAccessor::GetType() const {
  PK_BODY_type_t t = PK_BODY_type_unspecified_c;
  if (!Ok(PK_BODY_ask_type(tag_, &t))) return PK_BODY_type_unspecified_c;
  return t;
}

std::vector<PK_FACE_t> BodyAccessor::GetFaces() const {
  int n = 0;
  PK_FACE_t* a = nullptr;
  if (!Ok(PK_BODY_ask_faces(tag_, &n, &a))) return {};
  return TakeArray(n, a);
}

std::vector<PK_EDGE_t> BodyAccessor::GetEdges() const {
  int n = 0;
  PK_EDGE_t* a = nullptr;
  if (!Ok(PK_BODY_ask_edges(tag_, &n, &a))) return {};
  return TakeArray(n, a);
}

int BodyAccessor::GetFacesCount() const {
  int n = 0;
  return Ok(PK_BODY_ask_faces(tag_, &n, nullptr)) ? n : 0;
}

int BodyAccessor::GetEdgesCount() const {
  int n = 0;
  return Ok(PK_BODY_ask_edges(tag_, &n, nullptr)) ? n : 0;
}

int BodyAccessor::GetVerticesCount() const {
  int n = 0;
  return Ok(PK_BODY_ask_vertices(tag_, &n, nullptr)) ? n : 0;
}

int BodyAccessor::GetComponentsCount() const {
  int n = 0;
  return Ok(PK_BODY_ask_components(tag_, &n, nullptr)) ? n : 0;
}

bool BodyAccessor::Check(bool local) const {
  using namespace kvgeom;
  bool valid = false;
  Guarded("kvpk::BodyAccessor::Check", [&] {
    Lookup lk{"kvpk::BodyAccessor::Check"};
    Entity* e = lk.Body(tag_);
    if (!e) return lk.code;
    const TopoDS_Shape& s = e->bodyRec->shape;
    valid = !s.IsNull() && BRepCheck_Analyzer(s, !local).IsValid();
    return PK_ERROR_no_errors;
  });
  if (!valid) concurrency::Manager::flushLastError(true);
  return valid;
}

bool BodyAccessor::Disjoin(int& count, PK_BODY_t*& pieces) const {
  count = 0;
  pieces = nullptr;
  return Ok(PK_BODY_disjoin(tag_, &count, &pieces));
}

std::vector<PK_BODY_t> BodyAccessor::Disjoin() const {
  int n = 0;
  PK_BODY_t* a = nullptr;
  if (!Disjoin(n, a)) return {};
  return TakeArray(n, a);
}

bool BodyAccessor::Combine(PK_BODY_t target, int count, const PK_BODY_t* tools) {
  return Ok(PK_BODY_combine(target, count, tools));
}

// ---------------------------------------------------------------------------
// Faces, edges, loops

PK_SURF_t FaceAccessor::GetSurface() const {
  PK_SURF_t s = 0;
  return Ok(PK_FACE_ask_surf(tag_, &s)) ? s : 0;
}

bool FaceAccessor::GetInteriorPoint(Vector2d* uv, Vector3d* point) const {
  PK_VECTOR_t p;
  PK_UV_t q;
  if (!Ok(PK_FACE_find_interior_vec(tag_, &p, &q))) return false;
  if (uv) *uv = Vector2d(q.param[0], q.param[1]);
  if (point) *point = V(p);
  return true;
}

std::vector<PK_LOOP_t> FaceAccessor::GetLoops() const {
  int n = 0;
  PK_LOOP_t* a = nullptr;
  if (!Ok(PK_FACE_ask_loops(tag_, &n, &a))) return {};
  return TakeArray(n, a);
}

std::optional<PK_EDGE_types_t> EdgeAccessor::GetType() const {
  PK_EDGE_types_t t;
  if (!Ok(PK_EDGE_ask_type(tag_, &t))) return std::nullopt;
  return t;
}

PK_CURVE_t EdgeAccessor::GetCurve() const {
  PK_CURVE_t c = 0;
  return Ok(PK_EDGE_ask_curve(tag_, &c)) ? c : 0;
}

bool EdgeAccessor::GetEnds(Vector3d& start, Vector3d& end) const {
  PK_VECTOR_t ends[2];
  if (!Ok(PK_EDGE_ask_geometry(tag_, PK_LOGICAL_true, nullptr, nullptr, ends, nullptr, nullptr))) return false;
  start = V(ends[0]);
  end = V(ends[1]);
  return true;
}

double EdgeAccessor::GetLength() const {
  using namespace kvgeom;
  double len = 0;
  Guarded("kvpk::EdgeAccessor::GetLength", [&] {
    Lookup lk{"kvpk::EdgeAccessor::GetLength"};
    Entity* e = lk.Of(tag_, Kind::Edge, "an edge");
    if (!e) return lk.code;
    len = EdgeLength(EdgeOf(*e));
    return PK_ERROR_no_errors;
  });
  if (len == 0) concurrency::Manager::flushLastError(true);
  return len;
}

PK_LOOP_type_t LoopAccessor::GetLoopType() const {
  PK_LOOP_type_t t = PK_LOOP_type_unclear_c;
  return Ok(PK_LOOP_ask_type(tag_, &t)) ? t : PK_LOOP_type_unclear_c;
}

std::vector<PK_EDGE_t> LoopAccessor::GetEdges() const {
  int n = 0;
  PK_EDGE_t* a = nullptr;
  if (!Ok(PK_LOOP_ask_edges(tag_, &n, &a))) return {};
  return TakeArray(n, a);
}

PK_FACE_t LoopAccessor::GetFace() const {
  PK_FACE_t f = 0;
  return Ok(PK_LOOP_ask_face(tag_, &f)) ? f : 0;
}

// ---------------------------------------------------------------------------
// Wires

void BaseWireAccessor::ResetOrderedEdges() {
  info_ = WireEdgesInfo();
  inited_ = false;
}

bool BaseWireAccessor::InitOrderedEdges() {
  info_ = WireEdgesInfo();
  inited_ = true;
  const std::vector<int> edges = GetEdges();
  if (edges.empty()) return false;
  struct E {
    int tag;
    int v0, v1;
  };
  std::vector<E> es;
  std::map<int, std::vector<std::size_t>> at;  // vertex -> edges
  for (int e : edges) {
    PK_VERTEX_t vs[2] = {0, 0};
    if (!Ok(PK_EDGE_ask_vertices(e, vs))) return false;
    es.push_back({e, vs[0], vs[1]});
    at[vs[0]].push_back(es.size() - 1);
    if (vs[1] != vs[0]) at[vs[1]].push_back(es.size() - 1);
  }
  for (const auto& [v, list] : at) {
    std::size_t ends = 0;
    for (std::size_t i : list) ends += (es[i].v0 == v) + (es[i].v1 == v);
    if (v != 0 && ends > 2) info_.branched = true;
  }
  std::vector<char> used(es.size(), 0);
  auto next = [&](int vertex) -> std::optional<std::size_t> {
    if (vertex == 0) return std::nullopt;
    for (std::size_t i : at[vertex])
      if (!used[i]) return i;
    return std::nullopt;
  };
  for (std::size_t seed = 0; seed < es.size(); ++seed) {
    if (used[seed]) continue;
    used[seed] = 1;
    ++info_.pieces;
    std::vector<std::pair<int, bool>> chain{{es[seed].tag, false}};
    int head = es[seed].v0, tail = es[seed].v1;
    // Forward from the seed's end.
    while (tail != head || chain.size() == 1) {
      if (tail == head) break;
      auto i = next(tail);
      if (!i) break;
      used[*i] = 1;
      const bool rev = es[*i].v1 == tail && es[*i].v0 != tail;
      chain.emplace_back(es[*i].tag, rev);
      tail = rev ? es[*i].v0 : es[*i].v1;
    }
    // Backward from the seed's start (open pieces only).
    while (head != tail) {
      auto i = next(head);
      if (!i) break;
      used[*i] = 1;
      const bool rev = es[*i].v0 == head && es[*i].v1 != head;
      chain.insert(chain.begin(), {es[*i].tag, rev});
      head = rev ? es[*i].v1 : es[*i].v0;
    }
    for (const auto& [tag, rev] : chain) {
      info_.edges.push_back(tag);
      info_.reversed.push_back(rev);
    }
    if (info_.pieces == 1) info_.closed = head == tail && head != 0;
  }
  if (info_.pieces != 1) info_.closed = false;
  return true;
}

const WireEdgesInfo& BaseWireAccessor::GetInfo() {
  if (!inited_) InitOrderedEdges();
  return info_;
}

bool BaseWireAccessor::AskEnds(Vector3d& start, Vector3d& end, unsigned char& closed) {
  const WireEdgesInfo& info = GetInfo();
  if (info.edges.empty() || info.pieces != 1) return false;
  Vector3d s0, e0, s1, e1;
  if (!EdgeAccessor(info.edges.front()).GetEnds(s0, e0)) return false;
  if (!EdgeAccessor(info.edges.back()).GetEnds(s1, e1)) return false;
  start = info.reversed.front() ? e0 : s0;
  end = info.reversed.back() ? s1 : e1;
  closed = info.closed ? 1 : 0;
  return true;
}

bool BaseWireAccessor::PropagateOrientation() {
  // The order of the edges is kept; their directions are read afresh (a
  // caller may have reversed the first edge since the order was found). Each
  // edge is oriented after its predecessor in the order, through the vertex
  // they share; the first edge of each piece keeps its direction.
  const WireEdgesInfo info = GetInfo();
  if (info.edges.empty()) return false;
  std::vector<std::pair<int, int>> vs;  // current (start, end)
  for (int e : info.edges) {
    PK_VERTEX_t v[2] = {0, 0};
    if (!Ok(PK_EDGE_ask_vertices(e, v))) return false;
    vs.emplace_back(v[0], v[1]);
  }
  std::vector<int> flip;
  int prevShared = 0;
  for (std::size_t i = 1; i < vs.size(); ++i) {
    const auto [a0, a1] = vs[i - 1];
    const auto [b0, b1] = vs[i];
    std::vector<int> common;
    for (int v : {a0, a1})
      if (v != 0 && (v == b0 || v == b1) && std::find(common.begin(), common.end(), v) == common.end())
        common.push_back(v);
    if (common.empty()) {
      prevShared = 0;  // a new piece: its first edge keeps its direction
      continue;
    }
    int shared = common.front();
    if (common.size() > 1 && shared == prevShared) shared = common[1];
    bool flipIt = false;
    if (a1 == shared && a0 != shared)
      flipIt = b0 != shared;  // the predecessor ends here: this edge must start here
    else if (a0 == shared && a1 != shared)
      flipIt = b1 != shared;  // the predecessor starts here: this edge must end here
    else
      flipIt = b0 != shared;  // a closed predecessor
    if (flipIt) {
      flip.push_back(info.edges[i]);
      vs[i] = {b1, b0};
    }
    prevShared = shared;
  }
  if (!flip.empty()) {
    PK_EDGE_reverse_o_t opts;
    if (!Ok(PK_EDGE_reverse_2(static_cast<int>(flip.size()), flip.data(), &opts))) return false;
  }
  ResetOrderedEdges();
  InitOrderedEdges();
  return true;
}

bool BaseWireAccessor::ReverseEdgeAttributes(PK_BODY_t body) {
  return BodyAccessor(body).GetType() == PK_BODY_type_wire_c;
}

bool BaseWireAccessor::TravelData(std::vector<Travel>& out) {
  using namespace kvgeom;
  out.clear();
  const WireEdgesInfo info = GetInfo();
  if (info.edges.empty()) return false;
  bool ok = true;
  Guarded("kvpk::BaseWireAccessor", [&] {
    for (std::size_t i = 0; i < info.edges.size(); ++i) {
      Lookup lk{"kvpk::BaseWireAccessor"};
      Entity* e = lk.Of(info.edges[i], Kind::Edge, "an edge");
      if (!e) {
        ok = false;
        return lk.code;
      }
      const TopoDS_Edge ed = EdgeOf(*e);
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ed.Oriented(TopAbs_FORWARD)), f, l);
      if (c.IsNull()) {
        ok = false;
        return Fail(PK_ERROR_missing_geom, "kvpk::BaseWireAccessor", "an edge has no curve");
      }
      Travel t;
      t.curve = kvgeom::Session::Get().EdgeCurveTag(info.edges[i]);
      t.interval = PK_INTERVAL_t{{f, l}};
      const bool edgeWithCurve = ed.Orientation() != TopAbs_REVERSED;
      t.forward = edgeWithCurve != info.reversed[i];
      t.length = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(c, f, l));
      out.push_back(t);
    }
    return PK_ERROR_no_errors;
  });
  if (!ok) concurrency::Manager::flushLastError(true);
  return ok;
}

double BaseWireAccessor::FindLength() {
  std::vector<Travel> t;
  if (!TravelData(t)) return 0;
  double sum = 0;
  for (const auto& x : t) sum += x.length;
  return sum;
}

namespace {

// The parameter at arc length s from the start of travel on [f, l].
double ParamAt(const Handle(Geom_Curve)& c, double f, double l, bool forward, double s) {
  GeomAdaptor_Curve a(c, f, l);
  if (forward) {
    GCPnts_AbscissaPoint ap(a, s, f);
    return ap.IsDone() ? ap.Parameter() : f;
  }
  GCPnts_AbscissaPoint ap(a, -s, l);
  return ap.IsDone() ? ap.Parameter() : l;
}

Handle(Geom_Curve) CurveOfTag(int tag) {
  kvgeom::Entity* e = kvgeom::Session::Get().Find(tag);
  return e ? kvgeom::CurveOf(*e) : nullptr;
}

}  // namespace

bool BaseWireAccessor::EvalByLength(double length, Vector3d& point, Vector3d& tangent) {
  std::vector<Travel> ts;
  if (!TravelData(ts) || GetInfo().pieces != 1) return false;
  kvgeom::Lock lock(kvgeom::Session::Get().Mutex());
  double total = 0;
  for (const auto& t : ts) total += t.length;
  double s = std::clamp(length, 0.0, total);
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const Travel& t = ts[i];
    if (s > t.length && i + 1 < ts.size()) {
      s -= t.length;
      continue;
    }
    Handle(Geom_Curve) c = CurveOfTag(t.curve);
    if (c.IsNull()) return false;
    const double u = ParamAt(c, t.interval.value[0], t.interval.value[1], t.forward, std::min(s, t.length));
    gp_Pnt p;
    gp_Vec d;
    c->D1(u, p, d);
    if (!t.forward) d.Reverse();
    point = Vector3d(p.X(), p.Y(), p.Z());
    tangent = Vector3d(d.X(), d.Y(), d.Z());
    tangent.Normalize();
    return true;
  }
  return false;
}

bool BaseWireAccessor::CutGeometryByLength(double from, double to, bool reverse, std::vector<PK_CURVE_t>& curves,
                                           std::vector<PK_INTERVAL_t>& intervals) {
  curves.clear();
  intervals.clear();
  std::vector<Travel> ts;
  if (!TravelData(ts)) return false;
  kvgeom::Lock lock(kvgeom::Session::Get().Mutex());
  double total = 0;
  for (const auto& t : ts) total += t.length;
  const double a = std::clamp(std::min(from, to), 0.0, total), b = std::clamp(std::max(from, to), 0.0, total);
  if (!(b - a > 1e-12)) return false;
  double pos = 0;
  for (const Travel& t : ts) {
    const double s0 = std::max(a, pos), s1 = std::min(b, pos + t.length);
    if (s1 - s0 > 1e-12) {
      Handle(Geom_Curve) c = CurveOfTag(t.curve);
      if (c.IsNull()) return false;
      const double f = t.interval.value[0], l = t.interval.value[1];
      const double u0 = ParamAt(c, f, l, t.forward, s0 - pos), u1 = ParamAt(c, f, l, t.forward, s1 - pos);
      curves.push_back(t.curve);
      intervals.push_back(PK_INTERVAL_t{{std::min(u0, u1), std::max(u0, u1)}});
    }
    pos += t.length;
  }
  if (reverse) {
    std::reverse(curves.begin(), curves.end());
    std::reverse(intervals.begin(), intervals.end());
  }
  return !curves.empty();
}

bool BaseWireAccessor::AskGeometry(bool ordered, std::vector<PK_CURVE_t>& curves, std::vector<PK_INTERVAL_t>& intervals) {
  curves.clear();
  intervals.clear();
  const std::vector<int> edges = ordered ? GetInfo().edges : GetEdges();
  for (int e : edges) {
    PK_CURVE_t c = 0;
    PK_INTERVAL_t iv;
    if (!Ok(PK_EDGE_ask_geometry(e, PK_LOGICAL_true, &c, nullptr, nullptr, &iv, nullptr))) {
      curves.clear();
      intervals.clear();
      return false;
    }
    curves.push_back(c);
    intervals.push_back(iv);
  }
  return !curves.empty();
}

namespace {

class KernelWire : public IWireGenerator {
 public:
  PK_BODY_t Make(const std::vector<PK_CURVE_t>& curves, const std::vector<PK_INTERVAL_t>& intervals) const override {
    CurveMakeWire op;
    op.options.allow_disjoint = PK_LOGICAL_true;
    op.options.orientation = PK_wire_orient_head_to_tail_c;
    if (!op.Run(curves, intervals)) return 0;
    return op.TakeBody();
  }
};

}  // namespace

UniqueEntityPtr<int> BaseWireAccessor::CutByPoints2(const Vector3d& p1, std::optional<Vector3d> p2, int index,
                                                    const IWireGenerator* generator, bool snap) {
  std::vector<Travel> ts;
  if (!TravelData(ts) || GetInfo().pieces != 1 || (index != 0 && index != 1)) return {};
  const bool closed = GetInfo().closed;
  double total = 0;
  for (const auto& t : ts) total += t.length;
  // Length along the wire of the point nearest to p.
  auto locate = [&](const Vector3d& p, double& s) {
    kvgeom::Lock lock(kvgeom::Session::Get().Mutex());
    double best = 1e300, pos = 0;
    for (const Travel& t : ts) {
      Handle(Geom_Curve) c = CurveOfTag(t.curve);
      if (c.IsNull()) return false;
      const double f = t.interval.value[0], l = t.interval.value[1];
      GeomAPI_ProjectPointOnCurve proj(gp_Pnt(p.x, p.y, p.z), c, f, l);
      double u, d;
      if (proj.NbPoints() > 0) {
        u = proj.LowerDistanceParameter();
        d = proj.LowerDistance();
      } else {
        const double df = c->Value(f).Distance(gp_Pnt(p.x, p.y, p.z)), dl = c->Value(l).Distance(gp_Pnt(p.x, p.y, p.z));
        u = df < dl ? f : l;
        d = std::min(df, dl);
      }
      if (d < best) {
        best = d;
        const double along = t.forward ? GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(c, f, l), f, u)
                                       : GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(c, f, l), u, l);
        s = pos + along;
      }
      pos += t.length;
    }
    return snap || best <= 1e-6;
  };
  double s1 = 0, s2 = 0;
  if (!locate(p1, s1) || (p2 && !locate(*p2, s2))) return {};
  std::vector<std::pair<double, double>> spans;
  if (closed) {
    if (!p2) s2 = s1;
    const double a = index == 0 ? s1 : s2, b = index == 0 ? s2 : s1;
    if (b > a + 1e-12) {
      spans.push_back({a, b});
    } else {
      spans.push_back({a, total});
      spans.push_back({0, b});
    }
  } else if (p2) {
    const double a = std::min(s1, s2), b = std::max(s1, s2);
    if (index == 0) {
      spans.push_back({a, b});
    } else {
      spans.push_back({0, a});
      spans.push_back({b, total});
    }
  } else {
    spans.push_back(index == 0 ? std::make_pair(0.0, s1) : std::make_pair(s1, total));
  }
  std::vector<PK_CURVE_t> curves;
  std::vector<PK_INTERVAL_t> intervals;
  for (const auto& [a, b] : spans) {
    std::vector<PK_CURVE_t> c;
    std::vector<PK_INTERVAL_t> iv;
    if (b - a > 1e-12 && CutGeometryByLength(a, b, false, c, iv)) {
      curves.insert(curves.end(), c.begin(), c.end());
      intervals.insert(intervals.end(), iv.begin(), iv.end());
    }
  }
  if (curves.empty()) return {};
  KernelWire kernel;
  const PK_BODY_t body = (generator ? *generator : static_cast<const IWireGenerator&>(kernel)).Make(curves, intervals);
  return UniqueEntityPtr<int>(body);
}

bool BaseWireAccessor::IntersectWire(int n1, const PK_BODY_t* wires1, int n2, const PK_BODY_t* wires2,
                                     std::vector<Vector3d>& points) {
  using namespace kvgeom;
  points.clear();
  bool ok = true;
  Guarded("kvpk::BaseWireAccessor::IntersectWire", [&] {
    auto collect = [&](int n, const PK_BODY_t* ws, std::vector<TopoDS_Shape>& out) {
      for (int i = 0; i < n; ++i) {
        Lookup lk{"kvpk::BaseWireAccessor::IntersectWire"};
        Entity* e = lk.Body(ws[i]);
        if (!e) return false;
        out.push_back(e->bodyRec->shape);
      }
      return true;
    };
    std::vector<TopoDS_Shape> a, b;
    if (!collect(n1, wires1, a) || !collect(n2, wires2, b) || a.empty() || b.empty()) {
      ok = false;
      return PK_ERROR_bad_value;
    }
    BRepExtrema_DistShapeShape d(kvgeom::Combine(a), kvgeom::Combine(b), 1e-9);
    if (!d.IsDone() || d.Value() > 1e-7) return PK_ERROR_no_errors;
    for (int k = 1; k <= d.NbSolution(); ++k) {
      const gp_Pnt p = d.PointOnShape1(k);
      const Vector3d v(p.X(), p.Y(), p.Z());
      bool known = false;
      for (const auto& q : points) known = known || (q - v).Length() < 1e-7;
      if (!known) points.push_back(v);
    }
    return PK_ERROR_no_errors;
  });
  if (!ok) concurrency::Manager::flushLastError(true);
  return !points.empty();
}

// ---------------------------------------------------------------------------
// DeleteRedundant: joins edges of a wire that continue each other on one line
// or one circle.

PK_ERROR_code_t DeleteRedundant::runImpl(PK_BODY_t body) {
  tracking = PK_TOPOL_track_r_t{0, nullptr};
  if (BodyAccessor(body).GetType() != PK_BODY_type_wire_c) {
    return kvgeom::Fail(PK_ERROR_wrong_entity, "kvpk::DeleteRedundant", "not a wire body");
  }
  WireAccessor w(body);
  const WireEdgesInfo info = w.GetInfo();
  if (info.edges.size() < 2 || info.branched) return PK_ERROR_no_errors;
  // Group consecutive edges on the same line or circle.
  struct Seg {
    PK_CURVE_t curve;
    PK_CLASS_t cls;
    PK_INTERVAL_t iv;
  };
  std::vector<Seg> segs;
  for (int e : info.edges) {
    Seg s{0, PK_CLASS_null, {{0, 0}}};
    if (!Ok(PK_EDGE_ask_geometry(e, PK_LOGICAL_true, &s.curve, &s.cls, nullptr, &s.iv, nullptr))) return PK_ERROR_no_errors;
    segs.push_back(s);
  }
  auto same = [&](const Seg& a, const Seg& b) {
    if (a.cls != b.cls) return false;
    if (a.cls == PK_CLASS_line) {
      PK_LINE_sf_t la, lb;
      if (PK_LINE_ask(a.curve, &la) || PK_LINE_ask(b.curve, &lb)) return false;
      const Vector3d da = V(la.basis_set.axis), db = V(lb.basis_set.axis);
      const Vector3d off = V(lb.basis_set.location) - V(la.basis_set.location);
      return KVM::SSE::AreParallel(da, db) && off.Cross(da).Length() < 1e-9;
    }
    if (a.cls == PK_CLASS_circle) {
      PK_CIRCLE_sf_t ca, cb;
      if (PK_CIRCLE_ask(a.curve, &ca) || PK_CIRCLE_ask(b.curve, &cb)) return false;
      return (V(ca.basis_set.location) - V(cb.basis_set.location)).Length() < 1e-9 &&
             std::abs(ca.radius - cb.radius) < 1e-9 && KVM::SSE::AreParallel(V(ca.basis_set.axis), V(cb.basis_set.axis));
    }
    return false;
  };
  bool any = false;
  for (std::size_t i = 1; i < segs.size(); ++i) any = any || same(segs[i - 1], segs[i]);
  if (info.closed && segs.size() > 2) any = any || same(segs.back(), segs.front());
  if (!any) return PK_ERROR_no_errors;
  // Rebuild the wire from merged spans: a run of collinear edges becomes one
  // edge from the run's start to its end.
  std::vector<Vector3d> starts, ends;
  for (std::size_t i = 0; i < info.edges.size(); ++i) {
    Vector3d s, e;
    EdgeAccessor(info.edges[i]).GetEnds(s, e);
    starts.push_back(info.reversed[i] ? e : s);
    ends.push_back(info.reversed[i] ? s : e);
  }
  using namespace kvgeom;
  Lock lock(kvgeom::Session::Get().Mutex());
  std::vector<TopoDS_Edge> merged;
  std::size_t i = 0;
  const std::size_t n = segs.size();
  // With a closed wire start at an edge that does not continue its predecessor.
  std::size_t first = 0;
  if (info.closed)
    for (std::size_t k = 0; k < n; ++k)
      if (!same(segs[(k + n - 1) % n], segs[k])) {
        first = k;
        break;
      }
  while (i < n) {
    const std::size_t a = (first + i) % n;
    std::size_t j = i + 1;
    while (j < n && same(segs[(first + j - 1) % n], segs[(first + j) % n])) ++j;
    const std::size_t b = (first + j - 1) % n;
    const Vector3d ps = starts[a], pe = ends[b];
    Entity* ce = kvgeom::Session::Get().Find(segs[a].curve);
    Handle(Geom_Curve) c = ce ? CurveOf(*ce) : nullptr;
    if (c.IsNull()) return PK_ERROR_no_errors;
    TopoDS_Edge e;
    if (segs[a].cls == PK_CLASS_line || j == i + 1) {
      if (j == i + 1) {
        Entity* ee = kvgeom::Session::Get().Find(info.edges[a]);
        e = EdgeOf(*ee);
      } else {
        e = BRepBuilderAPI_MakeEdge(gp_Pnt(ps.x, ps.y, ps.z), gp_Pnt(pe.x, pe.y, pe.z)).Edge();
      }
    } else {
      // Arcs of one circle: the circle from the run's start to its end, in the
      // direction of travel.
      Handle(Geom_Circle) circ = Handle(Geom_Circle)::DownCast(c);
      if (circ.IsNull()) return PK_ERROR_no_errors;
      gp_Pnt pa(ps.x, ps.y, ps.z), pb(pe.x, pe.y, pe.z);
      Entity* ee = kvgeom::Session::Get().Find(info.edges[a]);
      const bool alongCircle = (EdgeOf(*ee).Orientation() != TopAbs_REVERSED) != info.reversed[a];
      Handle(Geom_Circle) use = alongCircle ? circ : Handle(Geom_Circle)::DownCast(circ->Reversed());
      if (pa.Distance(pb) < 1e-9)
        e = BRepBuilderAPI_MakeEdge(use).Edge();
      else
        e = BRepBuilderAPI_MakeEdge(use, pa, pb).Edge();
    }
    merged.push_back(e);
    i = j;
  }
  auto wires = ChainEdges(merged, 1e-7);
  if (!wires) return kvgeom::Fail(PK_ERROR_modelling_failed, "kvpk::DeleteRedundant", "cannot rebuild the wire");
  kvgeom::Session::Get().SetBodyShape(body, kvgeom::Combine({wires->begin(), wires->end()}), false);
  return PK_ERROR_no_errors;
}

}  // namespace kvpk
