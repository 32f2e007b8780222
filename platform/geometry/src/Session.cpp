#include "Session.h"

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Mat.hxx>

#include <cmath>
#include <cstdlib>

namespace kvgeom {

Session& Session::Get() {
  static Session* session = new Session();  // lives for the process
  return *session;
}

int Session::Add(Entity&& e) {
  const int tag = next_++;
  if (e.kind == Kind::Instance && e.instance.part) instancesOfPart_.emplace(e.instance.part, tag);
  table_.emplace(tag, std::move(e));
  return tag;
}

Entity* Session::Find(int tag) {
  auto it = table_.find(tag);
  return it == table_.end() ? nullptr : &it->second;
}

void Session::Erase(int tag) {
  const auto it = table_.find(tag);
  if (it == table_.end()) return;
  if (it->second.kind == Kind::Instance) {
    auto [first, last] = instancesOfPart_.equal_range(it->second.instance.part);
    for (auto entry = first; entry != last; ++entry)
      if (entry->second == tag) {
        instancesOfPart_.erase(entry);
        break;
      }
  }
  table_.erase(it);
}

int Session::AddBody(const TopoDS_Shape& shape) {
  Entity e;
  e.kind = Kind::Body;
  e.bodyRec = std::make_unique<BodyRec>();
  e.bodyRec->shape = shape;
  return Add(std::move(e));
}

BodyRec* Session::FindBody(int tag) {
  Entity* e = Find(tag);
  return (e && e->kind == Kind::Body) ? e->bodyRec.get() : nullptr;
}

namespace {

// Fills the maps of the shape's topology; false, the maps incomplete, once
// `progress` says stop (asked every few thousand shapes: a mesh body has
// hundreds of thousands).
bool BuildTopology(const TopoDS_Shape& shape, BodyTopology& t, const Kavri::Geometry::ReadProgress& progress = {}) {
  t = BodyTopology();
  if (progress.report) progress.report("indexing", 0);
  std::size_t seen = 0;
  const auto going = [&] { return ++seen % 4096 != 0 || !(progress.stop && progress.stop()); };
  // As TopExp::MapShapes, watched.
  const auto map = [&](TopAbs_ShapeEnum type, TopTools_IndexedMapOfShape& into) {
    for (TopExp_Explorer ex(shape, type); ex.More(); ex.Next()) {
      into.Add(ex.Current());
      if (!going()) return false;
    }
    return true;
  };
  if (!map(TopAbs_FACE, t.faces)) return false;
  for (int i = 1; i <= t.faces.Extent(); ++i) {
    if (!going()) return false;
    for (TopoDS_Iterator it(t.faces(i)); it.More(); it.Next()) {
      if (it.Value().ShapeType() != TopAbs_WIRE) continue;
      if (t.loops.Contains(it.Value())) continue;
      t.loops.Add(it.Value());
      t.loopFace.push_back(i);
    }
  }
  for (TopExp_Explorer ex(shape, TopAbs_WIRE, TopAbs_FACE); ex.More(); ex.Next()) {
    if (t.loops.Contains(ex.Current())) continue;
    t.loops.Add(ex.Current());
    t.loopFace.push_back(0);
  }
  TopTools_IndexedMapOfShape edges;
  if (!map(TopAbs_EDGE, edges)) return false;
  for (int i = 1; i <= edges.Extent(); ++i) {
    if (BRep_Tool::Degenerated(TopoDS::Edge(edges(i)))) continue;
    t.edges.Add(edges(i));
  }
  if (!map(TopAbs_VERTEX, t.vertices)) return false;
  t.edgeFins.assign(static_cast<std::size_t>(t.edges.Extent()) + 1, 0);
  t.edgeFaces.assign(static_cast<std::size_t>(t.edges.Extent()) + 1, {});
  for (int f = 1; f <= t.faces.Extent(); ++f) {
    if (!going()) return false;
    for (TopExp_Explorer ex(t.faces(f), TopAbs_EDGE); ex.More(); ex.Next()) {
      const int e = t.edges.FindIndex(ex.Current());
      if (!e) continue;
      ++t.edgeFins[static_cast<std::size_t>(e)];
      auto& list = t.edgeFaces[static_cast<std::size_t>(e)];
      if (list.empty() || list.back() != f) list.push_back(f);
    }
  }
  return true;
}

void Resize(BodyRec& r) {
  const auto& t = r.topo;
  r.faceTags.assign(static_cast<std::size_t>(t.faces.Extent()) + 1, 0);
  r.faceSurfTags.assign(r.faceTags.size(), 0);
  r.loopTags.assign(static_cast<std::size_t>(t.loops.Extent()) + 1, 0);
  r.edgeTags.assign(static_cast<std::size_t>(t.edges.Extent()) + 1, 0);
  r.edgeCurveTags.assign(r.edgeTags.size(), 0);
  r.edgeReversed.assign(r.edgeTags.size(), 0);
  r.vertexTags.assign(static_cast<std::size_t>(t.vertices.Extent()) + 1, 0);
  r.vertexPointTags.assign(r.vertexTags.size(), 0);
}

}  // namespace

BodyRec& Session::Indexed(int bodyTag) {
  Index(bodyTag, {});
  return *FindBody(bodyTag);
}

bool Session::Index(int bodyTag, const Kavri::Geometry::ReadProgress& progress) {
  BodyRec& r = *FindBody(bodyTag);
  if (r.indexed) return true;
  BodyTopology topology;
  if (!BuildTopology(r.shape, topology, progress)) return false;
  r.topo = std::move(topology);
  Resize(r);
  r.indexed = true;
  return true;
}

void Session::DropTopologyTags(BodyRec& r) {
  for (auto* v : {&r.faceTags, &r.loopTags, &r.edgeTags, &r.vertexTags, &r.faceSurfTags,
                  &r.edgeCurveTags, &r.vertexPointTags})
    for (int tag : *v)
      if (tag) table_.erase(tag);
}

void Session::SetBodyShape(int tag, const TopoDS_Shape& shape, bool keepTopology) {
  BodyRec& r = *FindBody(tag);
  if (keepTopology && r.indexed) {
    BodyTopology t;
    BuildTopology(shape, t);
    if (t.faces.Extent() == r.topo.faces.Extent() && t.loops.Extent() == r.topo.loops.Extent() &&
        t.edges.Extent() == r.topo.edges.Extent() &&
        t.vertices.Extent() == r.topo.vertices.Extent()) {
      r.shape = shape;
      r.topo = std::move(t);
      return;
    }
  }
  DropTopologyTags(r);
  r.shape = shape;
  r.indexed = false;
  r.topo = BodyTopology();
  for (auto* v : {&r.faceTags, &r.loopTags, &r.edgeTags, &r.vertexTags, &r.faceSurfTags,
                  &r.edgeCurveTags, &r.vertexPointTags})
    v->clear();
  r.edgeReversed.clear();
}

void Session::DeleteBody(int tag) {
  BodyRec* r = FindBody(tag);
  if (!r) return;
  DropTopologyTags(*r);
  // Instances whose part is this body forget it.
  auto [first, last] = instancesOfPart_.equal_range(tag);
  for (auto entry = first; entry != last; ++entry)
    if (Entity* instance = Find(entry->second)) instance->instance.part = 0;
  instancesOfPart_.erase(first, last);
  table_.erase(tag);
}

namespace {

int TopolTag(Session& s, std::vector<int> BodyRec::*member, Kind kind, int bodyTag, int index) {
  BodyRec& r = s.Indexed(bodyTag);
  std::vector<int>& tags = r.*member;
  if (index <= 0 || index >= static_cast<int>(tags.size())) return 0;
  if (!tags[static_cast<std::size_t>(index)]) {
    Entity e;
    e.kind = kind;
    e.body = bodyTag;
    e.index = index;
    const int tag = s.Add(std::move(e));
    // The vector may not have moved: Add does not touch body records.
    (s.FindBody(bodyTag)->*member)[static_cast<std::size_t>(index)] = tag;
  }
  return tags[static_cast<std::size_t>(index)];
}

int AttachedTag(Session& s, std::vector<int> BodyRec::*member, Kind kind, int topolTag) {
  Entity* t = s.Find(topolTag);
  if (!t) return 0;
  BodyRec& r = s.Indexed(t->body);
  std::vector<int>& tags = r.*member;
  const auto i = static_cast<std::size_t>(t->index);
  if (i >= tags.size()) return 0;
  if (!tags[i]) {
    Entity e;
    e.kind = kind;
    e.owner = topolTag;
    tags[i] = s.Add(std::move(e));
  }
  return tags[i];
}

}  // namespace

int Session::FaceTag(int b, int i) { return TopolTag(*this, &BodyRec::faceTags, Kind::Face, b, i); }
int Session::LoopTag(int b, int i) { return TopolTag(*this, &BodyRec::loopTags, Kind::Loop, b, i); }
int Session::EdgeTag(int b, int i) { return TopolTag(*this, &BodyRec::edgeTags, Kind::Edge, b, i); }
int Session::VertexTag(int b, int i) {
  return TopolTag(*this, &BodyRec::vertexTags, Kind::Vertex, b, i);
}
int Session::FaceSurfTag(int f) { return AttachedTag(*this, &BodyRec::faceSurfTags, Kind::Surface, f); }
int Session::EdgeCurveTag(int e) { return AttachedTag(*this, &BodyRec::edgeCurveTags, Kind::Curve, e); }
int Session::VertexPointTag(int v) {
  return AttachedTag(*this, &BodyRec::vertexPointTags, Kind::Point, v);
}

// ---------------------------------------------------------------------------

Entity* Lookup::Any(int tag) {
  Entity* e = Session::Get().Find(tag);
  if (!e) code = Fail(PK_ERROR_not_an_entity, function, "tag " + std::to_string(tag) + " is no entity");
  return e;
}

namespace {
const char* KindName(Kind k) {
  switch (k) {
    case Kind::Body: return "body";
    case Kind::Face: return "face";
    case Kind::Loop: return "loop";
    case Kind::Edge: return "edge";
    case Kind::Vertex: return "vertex";
    case Kind::Surface: return "surface";
    case Kind::Curve: return "curve";
    case Kind::Point: return "point";
    case Kind::Transf: return "transform";
    case Kind::Assembly: return "assembly";
    case Kind::Instance: return "instance";
    case Kind::Mesh: return "mesh";
  }
  return "entity";
}
}  // namespace

Entity* Lookup::Of(int tag, Kind kind, const char* what) {
  Entity* e = Any(tag);
  if (e && e->kind != kind) {
    code = Fail(PK_ERROR_wrong_entity, function,
                "tag " + std::to_string(tag) + " is a " + KindName(e->kind) + ", not " + what);
    return nullptr;
  }
  return e;
}

Entity* Lookup::Topol(int tag) {
  Entity* e = Any(tag);
  if (e && (e->kind == Kind::Body || e->kind == Kind::Face || e->kind == Kind::Loop ||
            e->kind == Kind::Edge || e->kind == Kind::Vertex))
    return e;
  if (e)
    code = Fail(PK_ERROR_wrong_entity, function,
                "tag " + std::to_string(tag) + " is a " + KindName(e->kind) + ", not a topology");
  return nullptr;
}

TopoDS_Shape ShapeOf(const Entity& e) {
  Session& s = Session::Get();
  switch (e.kind) {
    case Kind::Body: return e.bodyRec->shape;
    case Kind::Face: return s.Indexed(e.body).topo.faces(e.index);
    case Kind::Loop: return s.Indexed(e.body).topo.loops(e.index);
    case Kind::Edge: return EdgeOf(e);
    case Kind::Vertex: return s.Indexed(e.body).topo.vertices(e.index);
    default: return TopoDS_Shape();
  }
}

TopoDS_Face FaceOf(const Entity& e) { return TopoDS::Face(Session::Get().Indexed(e.body).topo.faces(e.index)); }
TopoDS_Wire LoopOf(const Entity& e) { return TopoDS::Wire(Session::Get().Indexed(e.body).topo.loops(e.index)); }
TopoDS_Vertex VertexOf(const Entity& e) {
  return TopoDS::Vertex(Session::Get().Indexed(e.body).topo.vertices(e.index));
}

bool EdgeIsReversed(const Entity& e) {
  BodyRec& r = Session::Get().Indexed(e.body);
  return r.edgeReversed[static_cast<std::size_t>(e.index)] != 0;
}

TopoDS_Edge EdgeOf(const Entity& e) {
  BodyRec& r = Session::Get().Indexed(e.body);
  TopoDS_Edge edge = TopoDS::Edge(r.topo.edges(e.index));
  return TopoDS::Edge(edge.Oriented(r.edgeReversed[static_cast<std::size_t>(e.index)] ? TopAbs_REVERSED
                                                                                      : TopAbs_FORWARD));
}

Handle(Geom_Surface) SurfOf(const Entity& e) {
  if (e.owner) {
    Entity* f = Session::Get().Find(e.owner);
    if (!f) return nullptr;
    return BRep_Tool::Surface(FaceOf(*f));
  }
  return e.surf;
}

Handle(Geom_Curve) CurveOf(const Entity& e) {
  if (e.owner) {
    Entity* ed = Session::Get().Find(e.owner);
    if (!ed) return nullptr;
    double f, l;
    TopoDS_Edge edge = TopoDS::Edge(EdgeOf(*ed).Oriented(TopAbs_FORWARD));
    return BRep_Tool::Curve(edge, f, l);
  }
  return e.curve;
}

gp_Pnt PointOf(const Entity& e) {
  if (e.owner) {
    Entity* v = Session::Get().Find(e.owner);
    if (!v) return gp_Pnt();
    return BRep_Tool::Pnt(VertexOf(*v));
  }
  return e.point;
}

PK_CLASS_t ClassOfSurface(const Handle(Geom_Surface)& s0) {
  Handle(Geom_Surface) s = s0;
  while (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
    s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
  if (s.IsNull()) return PK_CLASS_null;
  if (s->IsKind(STANDARD_TYPE(Geom_Plane))) return PK_CLASS_plane;
  if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) return PK_CLASS_cyl;
  if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return PK_CLASS_cone;
  if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return PK_CLASS_sphere;
  if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return PK_CLASS_torus;
  if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_BezierSurface)))
    return PK_CLASS_bsurf;
  if (s->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) return PK_CLASS_offset_surf;
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) return PK_CLASS_swept;
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return PK_CLASS_spun;
  return PK_CLASS_bsurf;
}

PK_CLASS_t ClassOfCurve(const Handle(Geom_Curve)& c0) {
  Handle(Geom_Curve) c = c0;
  while (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
    c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
  if (c.IsNull()) return PK_CLASS_null;
  if (c->IsKind(STANDARD_TYPE(Geom_Line))) return PK_CLASS_line;
  if (c->IsKind(STANDARD_TYPE(Geom_Circle))) return PK_CLASS_circle;
  if (c->IsKind(STANDARD_TYPE(Geom_Ellipse))) return PK_CLASS_ellipse;
  if (c->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) || c->IsKind(STANDARD_TYPE(Geom_BezierCurve)))
    return PK_CLASS_bcurve;
  if (c->IsKind(STANDARD_TYPE(Geom_OffsetCurve))) return PK_CLASS_offset_curve;
  if (c->IsKind(STANDARD_TYPE(Geom_Parabola))) return PK_CLASS_parabola;
  if (c->IsKind(STANDARD_TYPE(Geom_Hyperbola))) return PK_CLASS_hyperbola;
  return PK_CLASS_bcurve;
}

PK_CLASS_t ClassOf(const Entity& e) {
  switch (e.kind) {
    case Kind::Body: return PK_CLASS_body;
    case Kind::Face: return PK_CLASS_face;
    case Kind::Loop: return PK_CLASS_loop;
    case Kind::Edge: return PK_CLASS_edge;
    case Kind::Vertex: return PK_CLASS_vertex;
    case Kind::Surface: return ClassOfSurface(SurfOf(e));
    case Kind::Curve: return e.isSpcurve ? PK_CLASS_spcurve : ClassOfCurve(CurveOf(e));
    case Kind::Point: return PK_CLASS_point;
    case Kind::Transf: return PK_CLASS_transf;
    case Kind::Assembly: return PK_CLASS_assembly;
    case Kind::Instance: return PK_CLASS_instance;
    case Kind::Mesh: return PK_CLASS_mesh;
  }
  return PK_CLASS_null;
}

PK_BODY_type_t BodyTypeOf(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return PK_BODY_type_empty_c;
  const bool solids = TopExp_Explorer(shape, TopAbs_SOLID).More();
  const bool freeFaces = TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SOLID).More();
  bool freeEdges = false;
  for (TopExp_Explorer ex(shape, TopAbs_EDGE, TopAbs_FACE); ex.More() && !freeEdges; ex.Next())
    freeEdges = !BRep_Tool::Degenerated(TopoDS::Edge(ex.Current()));
  const bool freeVertices = TopExp_Explorer(shape, TopAbs_VERTEX, TopAbs_EDGE).More();
  if (!solids && !freeFaces && !freeEdges) return freeVertices ? PK_BODY_type_acorn_c : PK_BODY_type_empty_c;
  if (freeVertices) return PK_BODY_type_general_c;
  if (solids && !freeFaces && !freeEdges) return PK_BODY_type_solid_c;
  if (!solids && freeFaces && !freeEdges) return PK_BODY_type_sheet_c;
  if (!solids && !freeFaces && freeEdges) return PK_BODY_type_wire_c;
  return PK_BODY_type_general_c;
}

bool ToDir(const PK_VECTOR_t& v, gp_Dir& d) {
  const double l = std::sqrt(v.coord[0] * v.coord[0] + v.coord[1] * v.coord[1] + v.coord[2] * v.coord[2]);
  if (!(l > 1e-12) || !std::isfinite(l)) return false;
  d = gp_Dir(v.coord[0] / l, v.coord[1] / l, v.coord[2] / l);
  return true;
}

bool ToAx3(const PK_AXIS2_sf_t& a, gp_Ax3& out) {
  gp_Dir z, x;
  if (!ToDir(a.axis, z) || !ToDir(a.ref_direction, x)) return false;
  if (z.IsParallel(x, 1e-9)) return false;
  out = gp_Ax3(ToPnt(a.location), z, x);
  return true;
}

bool ToAx2(const PK_AXIS2_sf_t& a, gp_Ax2& out) {
  gp_Ax3 ax3;
  if (!ToAx3(a, ax3)) return false;
  out = ax3.Ax2();
  return true;
}

PK_AXIS2_sf_t FromAx3(const gp_Ax3& a) {
  return PK_AXIS2_sf_t{ToVec(a.Location()), ToVec(a.Direction()), ToVec(a.XDirection())};
}

bool TransfToTrsf(const PK_TRANSF_sf_t& t, gp_Trsf& out) {
  const auto& m = t.matrix;
  if (std::abs(m[3][0]) > 1e-12 || std::abs(m[3][1]) > 1e-12 || std::abs(m[3][2]) > 1e-12 ||
      std::abs(m[3][3] - 1.0) > 1e-12)
    return false;
  // A^T A must be s^2 I.
  double g[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) g[i][j] = m[0][i] * m[0][j] + m[1][i] * m[1][j] + m[2][i] * m[2][j];
  const double s2 = (g[0][0] + g[1][1] + g[2][2]) / 3.0;
  if (!(s2 > 1e-24)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(g[i][j] - (i == j ? s2 : 0.0)) > 1e-9 * s2) return false;
  try {
    out.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0],
                  m[2][1], m[2][2], m[2][3]);
  } catch (const Standard_Failure&) {
    return false;
  }
  return true;
}

gp_GTrsf TransfToGTrsf(const PK_TRANSF_sf_t& t) {
  const auto& m = t.matrix;
  gp_GTrsf g;
  g.SetVectorialPart(gp_Mat(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]));
  g.SetTranslationPart(gp_XYZ(m[0][3], m[1][3], m[2][3]));
  return g;
}

PK_TRANSF_sf_t TrsfToTransf(const gp_Trsf& t) {
  PK_TRANSF_sf_t r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) r.matrix[i][j] = t.Value(i + 1, j + 1);
  r.matrix[3][3] = 1.0;
  return r;
}

bool IsIdentity(const PK_TRANSF_sf_t& t) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::abs(t.matrix[i][j] - (i == j ? 1.0 : 0.0)) > 1e-15) return false;
  return true;
}

bool LookupTransf(Lookup& lk, int tag, PK_TRANSF_sf_t& out) {
  if (tag == 0) {
    out = PK_TRANSF_sf_t{};
    for (int i = 0; i < 4; ++i) out.matrix[i][i] = 1.0;
    return true;
  }
  Entity* e = lk.Of(tag, Kind::Transf, "a transform");
  if (!e) return false;
  out = e->transf;
  return true;
}

TopoDS_Shape MoveShape(const TopoDS_Shape& s, const PK_TRANSF_sf_t& t) {
  if (IsIdentity(t)) return s;
  gp_Trsf trsf;
  if (TransfToTrsf(t, trsf)) {
    if (trsf.Form() != gp_Identity && std::abs(trsf.ScaleFactor() - 1.0) < 1e-12 && !trsf.IsNegative())
      return s.Moved(TopLoc_Location(trsf));
    BRepBuilderAPI_Transform tr(s, trsf, Standard_True);
    return tr.Shape();
  }
  BRepBuilderAPI_GTransform gt(s, TransfToGTrsf(t), Standard_True);
  return gt.Shape();
}

}  // namespace kvgeom
