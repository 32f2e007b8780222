// PK_ queries of bodies, faces, loops, edges and vertices, and the changes
// that keep a body's topology (transform, reversal, edge reversal), its
// splitting into pieces and its extreme points, boxes and distances.

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_OBB.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Line.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListIteratorOfListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "Session.h"
#include "Shapes.h"
#include "Topol.h"

using namespace kvgeom;

namespace kvgeom {

int TagOfSub(int bodyTag, const TopoDS_Shape& sub) {
  Session& s = Session::Get();
  BodyRec& r = s.Indexed(bodyTag);
  switch (sub.ShapeType()) {
    case TopAbs_FACE: return s.FaceTag(bodyTag, r.topo.faces.FindIndex(sub));
    case TopAbs_WIRE: return s.LoopTag(bodyTag, r.topo.loops.FindIndex(sub));
    case TopAbs_EDGE: return s.EdgeTag(bodyTag, r.topo.edges.FindIndex(sub));
    case TopAbs_VERTEX: return s.VertexTag(bodyTag, r.topo.vertices.FindIndex(sub));
    default: return 0;
  }
}

std::vector<int> LoopEdgeIndices(int bodyTag, int loopIndex) {
  BodyRec& r = Session::Get().Indexed(bodyTag);
  const TopoDS_Wire w = TopoDS::Wire(r.topo.loops(loopIndex));
  const int fi = r.topo.loopFace[static_cast<std::size_t>(loopIndex - 1)];
  std::vector<int> out;
  std::set<int> seen;
  auto add = [&](const TopoDS_Shape& e) {
    const int i = r.topo.edges.FindIndex(e);
    if (i > 0 && seen.insert(i).second) out.push_back(i);
  };
  if (fi > 0) {
    for (BRepTools_WireExplorer ex(w, TopoDS::Face(r.topo.faces(fi))); ex.More(); ex.Next()) add(ex.Current());
  } else {
    for (BRepTools_WireExplorer ex(w); ex.More(); ex.Next()) add(ex.Current());
  }
  // Edges the explorer could not reach (a disconnected wire).
  for (TopoDS_Iterator it(w); it.More(); it.Next()) add(it.Value());
  return out;
}

void SetEdgeFlags(int bodyTag, const TopoDS_Shape& edge, bool reversed) {
  BodyRec& r = Session::Get().Indexed(bodyTag);
  const int i = r.topo.edges.FindIndex(edge);
  if (i > 0) r.edgeReversed[static_cast<std::size_t>(i)] = reversed ? 1 : 0;
}

PK_ERROR_code_t OutTags(const std::vector<int>& tags, int* n, int** arr) {
  *n = static_cast<int>(tags.size());
  if (arr) *arr = CopyArray(tags);
  return PK_ERROR_no_errors;
}

}  // namespace kvgeom

namespace {


std::vector<int> AllOf(int bodyTag, int (Session::*tagOf)(int, int), int count) {
  std::vector<int> v;
  v.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) v.push_back((Session::Get().*tagOf)(bodyTag, i));
  return v;
}

// Topology of any kind: body tag and the sub-shape's own shape.
bool BodyAndShape(Lookup& lk, int tag, int& body, TopoDS_Shape& shape) {
  Entity* e = lk.Topol(tag);
  if (!e) return false;
  body = e->kind == Kind::Body ? tag : e->body;
  shape = ShapeOf(*e);
  return true;
}


template <typename F>
PK_ERROR_code_t AskList(const char* fn, int* n, int** arr, F&& body) {
  return Guarded(fn, [&] {
    if (!n) return Fail(PK_ERROR_null_arg, fn, "count is null");
    *n = 0;
    if (arr) *arr = nullptr;
    return body();
  });
}

// One tag asked for: fails when `out` (named `name`) is null, else it is 0
// until `body` sets it.
template <typename F>
PK_ERROR_code_t AskTag(const char* fn, int* out, const char* name, F&& body) {
  return Guarded(fn, [&] {
    if (!out) return Fail(PK_ERROR_null_arg, fn, std::string(name) + " is null");
    *out = 0;
    return body();
  });
}

// The body that owns a face, edge or vertex (`kind`, `what` naming it).
PK_ERROR_code_t AskOwningBody(const char* fn, int tag, Kind kind, const char* what, PK_BODY_t* body) {
  return AskTag(fn, body, "body", [&] {
    Lookup lk{fn};
    Entity* e = lk.Of(tag, kind, what);
    if (!e) return lk.code;
    *body = e->body;
    return PK_ERROR_no_errors;
  });
}

// Every face, loop or vertex of a body in index order: `tagOf` of 1 to
// `count` of the body's topology.
PK_ERROR_code_t AskBodyTags(const char* fn, PK_BODY_t body, int* n, int** tags, int (Session::*tagOf)(int, int),
                            TopTools_IndexedMapOfShape BodyTopology::*of) {
  return AskList(fn, n, tags, [&] {
    Lookup lk{fn};
    if (!lk.Body(body)) return lk.code;
    BodyRec& r = Session::Get().Indexed(body);
    return OutTags(AllOf(body, tagOf, (r.topo.*of).Extent()), n, tags);
  });
}

// The indices of the edges of the body's loops that `take` accepts, each
// once, in loop order.
template <typename Take>
std::vector<int> LoopsEdgeIndices(int body, Take&& take) {
  BodyRec& r = Session::Get().Indexed(body);
  std::vector<int> indices;
  std::set<int> seen;
  for (int l = 1; l <= r.topo.loops.Extent(); ++l)
    if (take(l))
      for (int i : LoopEdgeIndices(body, l))
        if (seen.insert(i).second) indices.push_back(i);
  return indices;
}

std::vector<int> EdgeTags(int body, const std::vector<int>& indices) {
  std::vector<int> tags;
  for (int i : indices) tags.push_back(Session::Get().EdgeTag(body, i));
  return tags;
}
}  // namespace

PK_ERROR_code_t PK_BODY_ask_type(PK_BODY_t body, PK_BODY_type_t* type) {
  const char* fn = "PK_BODY_ask_type";
  return Guarded(fn, [&] {
    if (!type) return Fail(PK_ERROR_null_arg, fn, "type is null");
    *type = PK_BODY_type_unspecified_c;
    Lookup lk{fn};
    Entity* e = lk.Body(body);
    if (!e) return lk.code;
    *type = BodyTypeOf(e->bodyRec->shape);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_BODY_ask_faces(PK_BODY_t body, int* n, PK_FACE_t** faces) {
  return AskBodyTags("PK_BODY_ask_faces", body, n, faces, &Session::FaceTag, &BodyTopology::faces);
}

PK_ERROR_code_t PK_BODY_ask_loops(PK_BODY_t body, int* n, PK_LOOP_t** loops) {
  return AskBodyTags("PK_BODY_ask_loops", body, n, loops, &Session::LoopTag, &BodyTopology::loops);
}

PK_ERROR_code_t PK_BODY_ask_edges(PK_BODY_t body, int* n, PK_EDGE_t** edges) {
  const char* fn = "PK_BODY_ask_edges";
  return AskList(fn, n, edges, [&] {
    Lookup lk{fn};
    if (!lk.Body(body)) return lk.code;
    BodyRec& r = Session::Get().Indexed(body);
    // A wire body lists its edges in wire order.
    if (r.topo.faces.Extent() == 0 && r.topo.loops.Extent() > 0) {
      std::vector<int> indices = LoopsEdgeIndices(body, [](int) { return true; });
      std::set<int> seen(indices.begin(), indices.end());
      for (int i = 1; i <= r.topo.edges.Extent(); ++i)
        if (seen.insert(i).second) indices.push_back(i);
      return OutTags(EdgeTags(body, indices), n, edges);
    }
    return OutTags(AllOf(body, &Session::EdgeTag, r.topo.edges.Extent()), n, edges);
  });
}

PK_ERROR_code_t PK_BODY_ask_vertices(PK_BODY_t body, int* n, PK_VERTEX_t** vertices) {
  return AskBodyTags("PK_BODY_ask_vertices", body, n, vertices, &Session::VertexTag, &BodyTopology::vertices);
}

PK_ERROR_code_t PK_BODY_ask_components(PK_BODY_t body, int* n, PK_TOPOL_t** components) {
  const char* fn = "PK_BODY_ask_components";
  return AskList(fn, n, components, [&] {
    Lookup lk{fn};
    Entity* e = lk.Body(body);
    if (!e) return lk.code;
    const auto pieces = Components(e->bodyRec->shape);
    std::vector<int> reps;
    for (const auto& p : pieces) {
      TopExp_Explorer f(p, TopAbs_FACE);
      if (f.More()) {
        reps.push_back(TagOfSub(body, f.Current()));
        continue;
      }
      int tag = 0;
      for (TopExp_Explorer ed(p, TopAbs_EDGE); ed.More() && !tag; ed.Next()) tag = TagOfSub(body, ed.Current());
      if (!tag) {
        TopExp_Explorer v(p, TopAbs_VERTEX);
        if (v.More()) tag = TagOfSub(body, v.Current());
      }
      reps.push_back(tag);
    }
    return OutTags(reps, n, components);
  });
}

// ---------------------------------------------------------------------------
// Faces

PK_ERROR_code_t PK_FACE_ask_body(PK_FACE_t face, PK_BODY_t* body) {
  return AskOwningBody("PK_FACE_ask_body", face, Kind::Face, "a face", body);
}

PK_ERROR_code_t PK_FACE_ask_surf(PK_FACE_t face, PK_SURF_t* surf) {
  const char* fn = "PK_FACE_ask_surf";
  return AskTag(fn, surf, "surf", [&] {
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    if (BRep_Tool::Surface(FaceOf(*e)).IsNull()) return Fail(PK_ERROR_missing_geom, fn, "face has no surface");
    *surf = Session::Get().FaceSurfTag(face);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_FACE_ask_oriented_surf(PK_FACE_t face, PK_SURF_t* surf, PK_LOGICAL_t* orientation) {
  const char* fn = "PK_FACE_ask_oriented_surf";
  return Guarded(fn, [&] {
    if (!surf || !orientation) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *surf = 0;
    *orientation = PK_LOGICAL_true;
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    const TopoDS_Face f = FaceOf(*e);
    if (BRep_Tool::Surface(f).IsNull()) return Fail(PK_ERROR_missing_geom, fn, "face has no surface");
    *surf = Session::Get().FaceSurfTag(face);
    *orientation = f.Orientation() == TopAbs_REVERSED ? PK_LOGICAL_false : PK_LOGICAL_true;
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_FACE_ask_loops(PK_FACE_t face, int* n, PK_LOOP_t** loops) {
  const char* fn = "PK_FACE_ask_loops";
  return AskList(fn, n, loops, [&] {
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    const int body = e->body, fi = e->index;
    BodyRec& r = Session::Get().Indexed(body);
    std::vector<int> tags;
    for (int l = 1; l <= r.topo.loops.Extent(); ++l)
      if (r.topo.loopFace[static_cast<std::size_t>(l - 1)] == fi) tags.push_back(Session::Get().LoopTag(body, l));
    return OutTags(tags, n, loops);
  });
}

PK_ERROR_code_t PK_FACE_ask_edges(PK_FACE_t face, int* n, PK_EDGE_t** edges) {
  const char* fn = "PK_FACE_ask_edges";
  return AskList(fn, n, edges, [&] {
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    const int body = e->body, fi = e->index;
    BodyRec& r = Session::Get().Indexed(body);
    const auto ofFace = [&](int l) { return r.topo.loopFace[static_cast<std::size_t>(l - 1)] == fi; };
    return OutTags(EdgeTags(body, LoopsEdgeIndices(body, ofFace)), n, edges);
  });
}

PK_ERROR_code_t PK_FACE_ask_vertices(PK_FACE_t face, int* n, PK_VERTEX_t** vertices) {
  const char* fn = "PK_FACE_ask_vertices";
  return AskList(fn, n, vertices, [&] {
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    const int body = e->body;
    TopTools_IndexedMapOfShape vs;
    TopExp::MapShapes(FaceOf(*e), TopAbs_VERTEX, vs);
    std::vector<int> tags;
    for (int i = 1; i <= vs.Extent(); ++i) tags.push_back(TagOfSub(body, vs(i)));
    return OutTags(tags, n, vertices);
  });
}

PK_ERROR_code_t PK_FACE_ask_faces_adjacent(int n_faces, const PK_FACE_t* faces,
                                           const PK_FACE_ask_faces_adjacent_o_t* options,
                                           int* n_adjacent, PK_FACE_t** adjacent) {
  const char* fn = "PK_FACE_ask_faces_adjacent";
  return AskList(fn, n_adjacent, adjacent, [&] {
    if (n_faces < 0) return Fail(PK_ERROR_bad_value, fn, "negative count");
    if (n_faces > 0 && !faces) return Fail(PK_ERROR_null_arg, fn, "faces is null");
    const bool byVertex = options && options->include_vertex_neighbours;
    Lookup lk{fn};
    std::vector<Entity*> given;
    for (int i = 0; i < n_faces; ++i) {
      Entity* e = lk.Of(faces[i], Kind::Face, "a face");
      if (!e) return lk.code;
      given.push_back(e);
    }
    std::set<int> inputs(faces, faces + n_faces);
    std::set<int> seen;
    std::vector<int> out;
    for (Entity* e : given) {
      const int body = e->body;
      const TopoDS_Shape shape = Session::Get().Indexed(body).shape;
      TopTools_IndexedDataMapOfShapeListOfShape anc;
      const TopAbs_ShapeEnum via = byVertex ? TopAbs_VERTEX : TopAbs_EDGE;
      TopExp::MapShapesAndAncestors(shape, via, TopAbs_FACE, anc);
      const TopoDS_Face f = FaceOf(*e);
      for (TopExp_Explorer ex(f, via); ex.More(); ex.Next()) {
        const int k = anc.FindIndex(ex.Current());
        if (!k) continue;
        for (TopTools_ListIteratorOfListOfShape it(anc(k)); it.More(); it.Next()) {
          const int tag = TagOfSub(body, it.Value());
          if (tag && !inputs.count(tag) && seen.insert(tag).second) out.push_back(tag);
        }
      }
    }
    return OutTags(out, n_adjacent, adjacent);
  });
}

PK_ERROR_code_t PK_FACE_find_uvbox(PK_FACE_t face, PK_UVBOX_t* uvbox) {
  const char* fn = "PK_FACE_find_uvbox";
  return Guarded(fn, [&] {
    if (!uvbox) return Fail(PK_ERROR_null_arg, fn, "uvbox is null");
    *uvbox = PK_UVBOX_t{{0, 0, 0, 0}};
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(FaceOf(*e), u0, u1, v0, v1);
    *uvbox = PK_UVBOX_t{{u0, v0, u1, v1}};
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_FACE_parameterise_vector(PK_FACE_t face, PK_VECTOR_t position, PK_UV_t* uv) {
  const char* fn = "PK_FACE_parameterise_vector";
  return Guarded(fn, [&] {
    if (!uv) return Fail(PK_ERROR_null_arg, fn, "uv is null");
    *uv = PK_UV_t{{0, 0}};
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    const TopoDS_Face f = FaceOf(*e);
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    if (s.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "face has no surface");
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    GeomAPI_ProjectPointOnSurf proj(ToPnt(position), s, u0, u1, v0, v1, 1e-9);
    if (proj.NbPoints() == 0) {
      GeomAPI_ProjectPointOnSurf all(ToPnt(position), s, 1e-9);
      if (all.NbPoints() == 0) return Fail(PK_ERROR_no_solution, fn, "cannot project the point on the face");
      double u, v;
      all.LowerDistanceParameters(u, v);
      *uv = PK_UV_t{{u, v}};
      return PK_ERROR_no_errors;
    }
    double u, v;
    proj.LowerDistanceParameters(u, v);
    *uv = PK_UV_t{{u, v}};
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_FACE_eval_normal(PK_FACE_t face, PK_UV_t uv, PK_VECTOR_t* position, PK_VECTOR_t* normal) {
  const char* fn = "PK_FACE_eval_normal";
  return Guarded(fn, [&] {
    if (!position || !normal) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *position = PK_VECTOR_t{{0, 0, 0}};
    *normal = PK_VECTOR_t{{0, 0, 0}};
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    const TopoDS_Face f = FaceOf(*e);
    BRepAdaptor_Surface s(f, Standard_False);
    BRepLProp_SLProps props(s, uv.param[0], uv.param[1], 1, 1e-10);
    if (!props.IsNormalDefined()) return Fail(PK_ERROR_no_solution, fn, "no normal at these parameters");
    gp_Dir nd = props.Normal();
    if (f.Orientation() == TopAbs_REVERSED) nd.Reverse();
    *position = ToVec(props.Value());
    *normal = ToVec(nd);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_FACE_find_interior_vec(PK_FACE_t face, PK_VECTOR_t* position, PK_UV_t* uv) {
  const char* fn = "PK_FACE_find_interior_vec";
  return Guarded(fn, [&] {
    if (!position || !uv) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *position = PK_VECTOR_t{{0, 0, 0}};
    *uv = PK_UV_t{{0, 0}};
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    const TopoDS_Face f = FaceOf(*e);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    if (s.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "face has no surface");
    const double tol = BRep_Tool::Tolerance(f);
    // The middle first, then ever finer grids.
    for (int n = 1; n <= 64; n *= 2) {
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const double u = u0 + (u1 - u0) * (i + 0.5) / n, v = v0 + (v1 - v0) * (j + 0.5) / n;
          BRepClass_FaceClassifier fc(f, gp_Pnt2d(u, v), tol);
          if (fc.State() == TopAbs_IN) {
            *uv = PK_UV_t{{u, v}};
            *position = ToVec(s->Value(u, v));
            return PK_ERROR_no_errors;
          }
        }
    }
    return Fail(PK_ERROR_no_solution, fn, "no interior point found");
  });
}

// ---------------------------------------------------------------------------
// Loops

PK_ERROR_code_t PK_LOOP_ask_face(PK_LOOP_t loop, PK_FACE_t* face) {
  const char* fn = "PK_LOOP_ask_face";
  return AskTag(fn, face, "face", [&] {
    Lookup lk{fn};
    Entity* e = lk.Of(loop, Kind::Loop, "a loop");
    if (!e) return lk.code;
    const int body = e->body, li = e->index;
    BodyRec& r = Session::Get().Indexed(body);
    const int fi = r.topo.loopFace[static_cast<std::size_t>(li - 1)];
    if (fi <= 0) return Fail(PK_ERROR_wrong_entity, fn, "the loop is a free wire without face");
    *face = Session::Get().FaceTag(body, fi);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_LOOP_ask_edges(PK_LOOP_t loop, int* n, PK_EDGE_t** edges) {
  const char* fn = "PK_LOOP_ask_edges";
  return AskList(fn, n, edges, [&] {
    Lookup lk{fn};
    Entity* e = lk.Of(loop, Kind::Loop, "a loop");
    if (!e) return lk.code;
    return OutTags(EdgeTags(e->body, LoopEdgeIndices(e->body, e->index)), n, edges);
  });
}

PK_ERROR_code_t PK_LOOP_ask_type(PK_LOOP_t loop, PK_LOOP_type_t* type) {
  const char* fn = "PK_LOOP_ask_type";
  return Guarded(fn, [&] {
    if (!type) return Fail(PK_ERROR_null_arg, fn, "type is null");
    *type = PK_LOOP_type_unclear_c;
    Lookup lk{fn};
    Entity* e = lk.Of(loop, Kind::Loop, "a loop");
    if (!e) return lk.code;
    BodyRec& r = Session::Get().Indexed(e->body);
    const int fi = r.topo.loopFace[static_cast<std::size_t>(e->index - 1)];
    if (fi <= 0) {
      *type = PK_LOOP_type_wire_c;
      return PK_ERROR_no_errors;
    }
    const TopoDS_Face f = TopoDS::Face(r.topo.faces(fi));
    const TopoDS_Shape w = r.topo.loops(e->index);
    if (!TopExp_Explorer(w, TopAbs_EDGE).More()) {
      *type = PK_LOOP_type_vertex_c;
      return PK_ERROR_no_errors;
    }
    int nWires = 0;
    for (TopoDS_Iterator it(f); it.More(); it.Next()) ++nWires;
    if (nWires == 1) {
      *type = PK_LOOP_type_outer_c;
      return PK_ERROR_no_errors;
    }
    const TopoDS_Wire outer = BRepTools::OuterWire(f);
    *type = (!outer.IsNull() && outer.IsSame(w)) ? PK_LOOP_type_outer_c : PK_LOOP_type_inner_c;
    return PK_ERROR_no_errors;
  });
}

// ---------------------------------------------------------------------------
// Edges and vertices

PK_ERROR_code_t PK_EDGE_ask_body(PK_EDGE_t edge, PK_BODY_t* body) {
  return AskOwningBody("PK_EDGE_ask_body", edge, Kind::Edge, "an edge", body);
}

PK_ERROR_code_t PK_EDGE_ask_curve(PK_EDGE_t edge, PK_CURVE_t* curve) {
  const char* fn = "PK_EDGE_ask_curve";
  return AskTag(fn, curve, "curve", [&] {
    Lookup lk{fn};
    Entity* e = lk.Of(edge, Kind::Edge, "an edge");
    if (!e) return lk.code;
    double f, l;
    if (BRep_Tool::Curve(EdgeOf(*e), f, l).IsNull()) return Fail(PK_ERROR_missing_geom, fn, "edge has no curve");
    *curve = Session::Get().EdgeCurveTag(edge);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_EDGE_ask_geometry(PK_EDGE_t edge, PK_LOGICAL_t /*want_interval*/, PK_CURVE_t* curve,
                                     PK_CLASS_t* curve_class, PK_VECTOR_t ends[2], PK_INTERVAL_t* interval,
                                     PK_LOGICAL_t* sense) {
  const char* fn = "PK_EDGE_ask_geometry";
  return Guarded(fn, [&] {
    if (curve) *curve = 0;
    if (curve_class) *curve_class = PK_CLASS_null;
    if (ends) ends[0] = ends[1] = PK_VECTOR_t{{0, 0, 0}};
    if (interval) *interval = PK_INTERVAL_t{{0, 0}};
    if (sense) *sense = PK_LOGICAL_true;
    Lookup lk{fn};
    Entity* e = lk.Of(edge, Kind::Edge, "an edge");
    if (!e) return lk.code;
    const TopoDS_Edge ed = EdgeOf(*e);
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ed.Oriented(TopAbs_FORWARD)), f, l);
    if (c.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "edge has no curve");
    const bool rev = ed.Orientation() == TopAbs_REVERSED;
    if (curve) *curve = Session::Get().EdgeCurveTag(edge);
    if (curve_class) *curve_class = ClassOfCurve(c);
    if (ends) {
      TopoDS_Vertex v0, v1;
      TopExp::Vertices(ed, v0, v1, Standard_True);
      ends[0] = ToVec(v0.IsNull() ? c->Value(rev ? l : f) : BRep_Tool::Pnt(v0));
      ends[1] = ToVec(v1.IsNull() ? c->Value(rev ? f : l) : BRep_Tool::Pnt(v1));
    }
    if (interval) *interval = PK_INTERVAL_t{{f, l}};
    if (sense) *sense = rev ? PK_LOGICAL_false : PK_LOGICAL_true;
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_EDGE_ask_vertices(PK_EDGE_t edge, PK_VERTEX_t vertices[2]) {
  const char* fn = "PK_EDGE_ask_vertices";
  return Guarded(fn, [&] {
    if (!vertices) return Fail(PK_ERROR_null_arg, fn, "vertices is null");
    vertices[0] = vertices[1] = 0;
    Lookup lk{fn};
    Entity* e = lk.Of(edge, Kind::Edge, "an edge");
    if (!e) return lk.code;
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(EdgeOf(*e), v0, v1, Standard_True);
    if (!v0.IsNull()) vertices[0] = TagOfSub(e->body, v0);
    if (!v1.IsNull()) vertices[1] = TagOfSub(e->body, v1);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_EDGE_ask_faces(PK_EDGE_t edge, int* n, PK_FACE_t** faces) {
  const char* fn = "PK_EDGE_ask_faces";
  return AskList(fn, n, faces, [&] {
    Lookup lk{fn};
    Entity* e = lk.Of(edge, Kind::Edge, "an edge");
    if (!e) return lk.code;
    const int body = e->body;
    BodyRec& r = Session::Get().Indexed(body);
    std::vector<int> tags;
    for (int f : r.topo.edgeFaces[static_cast<std::size_t>(e->index)]) tags.push_back(Session::Get().FaceTag(body, f));
    return OutTags(tags, n, faces);
  });
}

PK_ERROR_code_t PK_EDGE_ask_type(PK_EDGE_t edge, PK_EDGE_types_t* types) {
  const char* fn = "PK_EDGE_ask_type";
  return Guarded(fn, [&] {
    if (!types) return Fail(PK_ERROR_null_arg, fn, "types is null");
    *types = PK_EDGE_types_t{PK_EDGE_fins_type_wire_c, PK_LOGICAL_false, PK_LOGICAL_false};
    Lookup lk{fn};
    Entity* e = lk.Of(edge, Kind::Edge, "an edge");
    if (!e) return lk.code;
    const TopoDS_Edge ed = EdgeOf(*e);
    const int fins = Session::Get().Indexed(e->body).topo.edgeFins[static_cast<std::size_t>(e->index)];
    types->fins_type = fins == 0   ? PK_EDGE_fins_type_wire_c
                       : fins == 1 ? PK_EDGE_fins_type_laminar_c
                       : fins == 2 ? PK_EDGE_fins_type_normal_c
                                   : PK_EDGE_fins_type_general_c;
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(ed, v0, v1);
    types->is_closed = (!v0.IsNull() && v0.IsSame(v1)) ? PK_LOGICAL_true : PK_LOGICAL_false;
    types->is_ring = (v0.IsNull() && v1.IsNull()) ? PK_LOGICAL_true : PK_LOGICAL_false;
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_EDGE_reverse_2(int n_edges, const PK_EDGE_t* edges, const PK_EDGE_reverse_o_t* options) {
  const char* fn = "PK_EDGE_reverse_2";
  return Guarded(fn, [&] {
    if (n_edges < 0) return Fail(PK_ERROR_bad_value, fn, "negative count");
    if (n_edges > 0 && !edges) return Fail(PK_ERROR_null_arg, fn, "edges is null");
    if (options && options->o_t_version < 1) return Fail(PK_ERROR_bad_option_data, fn, "bad option version");
    Lookup lk{fn};
    std::set<int> seen;
    for (int i = 0; i < n_edges; ++i) {
      if (!lk.Of(edges[i], Kind::Edge, "an edge")) return lk.code;
      if (!seen.insert(edges[i]).second) return Fail(PK_ERROR_duplicate, fn, "an edge is given twice");
    }
    for (int i = 0; i < n_edges; ++i) {
      Entity* e = Session::Get().Find(edges[i]);
      BodyRec& r = Session::Get().Indexed(e->body);
      char& flag = r.edgeReversed[static_cast<std::size_t>(e->index)];
      flag = flag ? 0 : 1;
    }
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_VERTEX_ask_point(PK_VERTEX_t vertex, PK_POINT_t* point) {
  const char* fn = "PK_VERTEX_ask_point";
  return AskTag(fn, point, "point", [&] {
    Lookup lk{fn};
    if (!lk.Of(vertex, Kind::Vertex, "a vertex")) return lk.code;
    *point = Session::Get().VertexPointTag(vertex);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_VERTEX_ask_body(PK_VERTEX_t vertex, PK_BODY_t* body) {
  return AskOwningBody("PK_VERTEX_ask_body", vertex, Kind::Vertex, "a vertex", body);
}

PK_ERROR_code_t PK_TOPOL_ask_body(PK_TOPOL_t topol, PK_BODY_t* body) {
  const char* fn = "PK_TOPOL_ask_body";
  return AskTag(fn, body, "body", [&] {
    Lookup lk{fn};
    Entity* e = lk.Topol(topol);
    if (!e) return lk.code;
    *body = e->kind == Kind::Body ? topol : e->body;
    return PK_ERROR_no_errors;
  });
}

// ---------------------------------------------------------------------------
// Boxes

PK_ERROR_code_t PK_TOPOL_find_box(PK_TOPOL_t topol, PK_BOX_t* box) {
  const char* fn = "PK_TOPOL_find_box";
  return Guarded(fn, [&] {
    if (!box) return Fail(PK_ERROR_null_arg, fn, "box is null");
    *box = PK_BOX_t{{0, 0, 0, 0, 0, 0}};
    Lookup lk{fn};
    int body;
    TopoDS_Shape shape;
    if (!BodyAndShape(lk, topol, body, shape)) return lk.code;
    Bnd_Box b = ExactBox(shape);
    if (b.IsVoid()) return Fail(PK_ERROR_no_solution, fn, "the topology has no extent");
    b.Get(box->coord[0], box->coord[1], box->coord[2], box->coord[3], box->coord[4], box->coord[5]);
    return PK_ERROR_no_errors;
  });
}

namespace {

// Smallest rectangle about a fixed Z axis: tries directions of X in steps and
// keeps the one with the smallest area.
gp_Ax3 BestFrameAbout(const std::vector<gp_Pnt>& pts, const gp_Ax1& axis) {
  gp_Ax3 base(axis.Location(), axis.Direction());
  gp_Ax3 best = base;
  double bestArea = 1e300;
  for (int k = 0; k < 180; ++k) {
    const double a = M_PI * k / 180.0;
    gp_Ax3 f = base.Rotated(axis, a);
    gp_Trsf t;
    t.SetTransformation(f);
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const auto& p : pts) {
      gp_Pnt q = p.Transformed(t);
      x0 = std::min(x0, q.X());
      x1 = std::max(x1, q.X());
      y0 = std::min(y0, q.Y());
      y1 = std::max(y1, q.Y());
    }
    const double area = (x1 - x0) * (y1 - y0);
    if (area < bestArea - 1e-15) {
      bestArea = area;
      best = f;
    }
  }
  return best;
}

}  // namespace

PK_ERROR_code_t PK_TOPOL_find_nabox(int n_topols, const PK_TOPOL_t* topols, const PK_TRANSF_t* transfs,
                                    const PK_TOPOL_find_nabox_o_t* options, PK_NABOX_sf_t* nabox) {
  const char* fn = "PK_TOPOL_find_nabox";
  return Guarded(fn, [&] {
    if (!nabox) return Fail(PK_ERROR_null_arg, fn, "nabox is null");
    *nabox = PK_NABOX_sf_t{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, {{0, 0, 0, 0, 0, 0}}};
    if (n_topols <= 0) return Fail(PK_ERROR_bad_value, fn, "no topologies");
    if (!topols) return Fail(PK_ERROR_null_arg, fn, "topols is null");
    PK_TOPOL_find_nabox_o_t opts = options ? *options : PK_TOPOL_find_nabox_o_t{};
    Lookup lk{fn};
    std::vector<TopoDS_Shape> shapes;
    for (int i = 0; i < n_topols; ++i) {
      int body;
      TopoDS_Shape s;
      if (!BodyAndShape(lk, topols[i], body, s)) return lk.code;
      PK_TRANSF_sf_t t;
      if (!LookupTransf(lk, transfs ? transfs[i] : 0, t)) return lk.code;
      shapes.push_back(MoveShape(s, t));
    }
    const TopoDS_Shape all = Combine(shapes);
    gp_Ax3 frame;
    if (opts.have_axes) {
      if (!ToAx3(opts.axes, frame)) return Fail(PK_ERROR_bad_option_data, fn, "bad axes");
    } else if (opts.have_axis) {
      gp_Dir z;
      if (!ToDir(opts.axis.axis, z)) return Fail(PK_ERROR_bad_option_data, fn, "bad axis");
      frame = BestFrameAbout(SamplePoints(all, 16), gp_Ax1(ToPnt(opts.axis.location), z));
    } else {
      Bnd_OBB obb;
      BRepBndLib::AddOBB(all, obb, Standard_False, Standard_True, Standard_False);
      if (obb.IsVoid()) return Fail(PK_ERROR_no_solution, fn, "the topologies have no extent");
      gp_Dir x(obb.XDirection()), y(obb.YDirection()), z(obb.ZDirection());
      if (x.Crossed(y).Dot(z) < 0) z.Reverse();
      frame = gp_Ax3(gp_Pnt(obb.Center()), z, x);
    }
    Bnd_Box b = ExactBoxIn(all, frame);
    if (b.IsVoid()) return Fail(PK_ERROR_no_solution, fn, "the topologies have no extent");
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    if (!opts.have_axes) {
      // Centre the basis on the box.
      const gp_Pnt c = gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2).Transformed(
          [&] {
            gp_Trsf t;
            t.SetTransformation(frame);
            return t.Inverted();
          }());
      frame.SetLocation(c);
      const double hx = (x1 - x0) / 2, hy = (y1 - y0) / 2, hz = (z1 - z0) / 2;
      x0 = -hx; x1 = hx; y0 = -hy; y1 = hy; z0 = -hz; z1 = hz;
    }
    nabox->basis_set = FromAx3(frame);
    nabox->box = PK_BOX_t{{x0, y0, z0, x1, y1, z1}};
    return PK_ERROR_no_errors;
  });
}

// ---------------------------------------------------------------------------
// Distances

namespace {

// A bounded stand-in for an unbounded curve or surface near the shape.
TopoDS_Shape GeometryShape(const Entity& g, const Bnd_Box& near) {
  double diag = near.IsVoid() ? 1.0 : std::sqrt(near.SquareExtent());
  if (g.kind == Kind::Point) return BRepBuilderAPI_MakeVertex(PointOf(g)).Shape();
  if (g.kind == Kind::Curve) {
    Handle(Geom_Curve) c = CurveOf(g);
    if (c.IsNull()) return TopoDS_Shape();
    double f = c->FirstParameter(), l = c->LastParameter();
    if (Precision::IsInfinite(f) || Precision::IsInfinite(l)) {
      // Through the region of the shape: project its centre on the curve.
      double cx = 0, cy = 0, cz = 0;
      if (!near.IsVoid()) {
        double a, b, c2, d, e, h;
        near.Get(a, b, c2, d, e, h);
        cx = (a + d) / 2;
        cy = (b + e) / 2;
        cz = (c2 + h) / 2;
      }
      double t0 = 0;
      if (auto line = Handle(Geom_Line)::DownCast(c)) {
        const gp_Lin lin = line->Lin();
        t0 = gp_Vec(lin.Location(), gp_Pnt(cx, cy, cz)).Dot(gp_Vec(lin.Direction()));
      }
      const double span = 4 * diag + 1.0 + std::sqrt(cx * cx + cy * cy + cz * cz);
      f = Precision::IsInfinite(f) ? t0 - span : f;
      l = Precision::IsInfinite(l) ? t0 + span : l;
    }
    return BRepBuilderAPI_MakeEdge(c, f, l).Shape();
  }
  if (g.kind == Kind::Surface) {
    Handle(Geom_Surface) s = SurfOf(g);
    if (s.IsNull()) return TopoDS_Shape();
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    const double span = 4 * diag + 1.0;
    auto clamp = [&](double& a, double& b) {
      if (Precision::IsInfinite(a)) a = -span;
      if (Precision::IsInfinite(b)) b = span;
    };
    clamp(u0, u1);
    clamp(v0, v1);
    return BRepBuilderAPI_MakeFace(s, u0, u1, v0, v1, 1e-7).Shape();
  }
  return TopoDS_Shape();
}

}  // namespace

PK_ERROR_code_t PK_TOPOL_range(PK_TOPOL_t topol, PK_ENTITY_t other, const PK_TOPOL_range_o_t* /*options*/,
                               PK_range_result_t* result, PK_range_r_t* range) {
  const char* fn = "PK_TOPOL_range";
  return Guarded(fn, [&] {
    if (!result || !range) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *result = PK_range_result_not_found_c;
    *range = PK_range_r_t{0.0, {{0, {{0, 0, 0}}}, {0, {{0, 0, 0}}}}};
    Lookup lk{fn};
    int body;
    TopoDS_Shape a;
    if (!BodyAndShape(lk, topol, body, a)) return lk.code;
    Entity* o = lk.Any(other);
    if (!o) return lk.code;
    TopoDS_Shape b;
    if (o->kind == Kind::Point || o->kind == Kind::Curve || o->kind == Kind::Surface)
      b = GeometryShape(*o, ExactBox(a));
    else if (o->kind == Kind::Body || o->kind == Kind::Face || o->kind == Kind::Loop || o->kind == Kind::Edge ||
             o->kind == Kind::Vertex)
      b = ShapeOf(*o);
    else
      return Fail(PK_ERROR_wrong_entity, fn, "the second entity is neither topology nor geometry");
    if (a.IsNull() || b.IsNull()) return PK_ERROR_no_errors;
    BRepExtrema_DistShapeShape d(a, b, 1e-10);
    if (!d.IsDone() || d.NbSolution() == 0) return PK_ERROR_no_errors;
    *result = PK_range_result_found_c;
    range->distance = d.Value();
    range->end[0].vector = ToVec(d.PointOnShape1(1));
    range->end[1].vector = ToVec(d.PointOnShape2(1));
    const TopoDS_Shape s1 = d.SupportOnShape1(1);
    range->end[0].entity = TagOfSub(body, s1);
    range->end[1].entity = other;
    return PK_ERROR_no_errors;
  });
}
