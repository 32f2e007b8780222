// PK_ faceting, meshes, clashes and outlines.

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "MeshShape.h"
#include "Session.h"
#include "Shapes.h"
#include "Topol.h"
#include "WatchedSteps.h"

using namespace kvgeom;

// ---------------------------------------------------------------------------
// Faceting

namespace {

// Whether the face is a plane bounded by three straight edges; if so, its
// corners in the order that faces out of the body (counter-clockwise seen
// from outside).
bool FlatTriangle(const TopoDS_Face& face, std::array<gp_Pnt, 3>& corners) {
  TopLoc_Location loc;
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, loc);
  const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface);
  if (plane.IsNull()) return false;
  // The face taken forward: its outer wire runs counter-clockwise about the
  // plane's normal.
  const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  TopoDS_Iterator wires(forward);
  if (!wires.More() || wires.Value().ShapeType() != TopAbs_WIRE) return false;
  const TopoDS_Shape wire = wires.Value();
  wires.Next();
  if (wires.More()) return false;
  std::array<TopoDS_Edge, 3> edges;
  int count = 0;
  for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next()) {
    if (count == 3) return false;
    const TopoDS_Edge edge = TopoDS::Edge(it.Current());
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || curve->DynamicType() != STANDARD_TYPE(Geom_Line)) return false;
    edges[static_cast<std::size_t>(count++)] = edge;
  }
  if (count != 3) return false;
  // The first edge runs from corner 0 to corner 1; corner 2 is the vertex the
  // others add.
  const TopoDS_Vertex a = TopExp::FirstVertex(edges[0], Standard_True);
  const TopoDS_Vertex b = TopExp::LastVertex(edges[0], Standard_True);
  TopoDS_Vertex c;
  for (int k = 1; k < 3 && c.IsNull(); ++k)
    for (const TopoDS_Vertex& v : {TopExp::FirstVertex(edges[static_cast<std::size_t>(k)]),
                                   TopExp::LastVertex(edges[static_cast<std::size_t>(k)])})
      if (!v.IsSame(a) && !v.IsSame(b)) c = v;
  if (a.IsNull() || b.IsNull() || c.IsNull() || a.IsSame(b)) return false;
  corners = {BRep_Tool::Pnt(a), BRep_Tool::Pnt(b), BRep_Tool::Pnt(c)};
  const gp_Vec n = gp_Vec(corners[0], corners[1]).Crossed(gp_Vec(corners[0], corners[2]));
  if (n.Magnitude() < 1e-18) return false;
  gp_Dir up = plane->Axis().Direction();
  if (!loc.IsIdentity()) up.Transform(loc.Transformation());
  // Counter-clockwise about the outward normal: the plane's, reversed with the face.
  const bool turned = (n.Dot(gp_Vec(up)) < 0) != (face.Orientation() == TopAbs_REVERSED);
  if (turned) std::swap(corners[1], corners[2]);
  return true;
}

}  // namespace

PK_ERROR_code_t PK_TOPOL_facet(int n_topols, const PK_TOPOL_t* topols, const PK_TRANSF_t* transfs,
                               const PK_TOPOL_facet_o_t* options, PK_TOPOL_facet_r_t* facets) {
  return FacetTopols(n_topols, topols, transfs, options, facets, {});
}

PK_ERROR_code_t kvgeom::FacetTopols(int n_topols, const PK_TOPOL_t* topols, const PK_TRANSF_t* transfs,
                                    const PK_TOPOL_facet_o_t* options, PK_TOPOL_facet_r_t* facets,
                                    const Kavri::Geometry::ReadProgress& progress) {
  const char* fn = "PK_TOPOL_facet";
  return Guarded(fn, [&] {
    if (!facets) return Fail(PK_ERROR_null_arg, fn, "facets is null");
    *facets = PK_TOPOL_facet_r_t{0, nullptr, nullptr, 0, nullptr, nullptr};
    if (n_topols <= 0) return Fail(PK_ERROR_bad_value, fn, "no topologies");
    if (!topols) return Fail(PK_ERROR_null_arg, fn, "topols is null");
    const PK_TOPOL_facet_o_t opts = options ? *options : PK_TOPOL_facet_o_t{};
    if (opts.o_t_version < 1) return Fail(PK_ERROR_bad_option_data, fn, "bad option version");
    Lookup lk{fn};
    std::vector<double> pts, nrm;
    std::vector<int> tris, faceOf;
    for (int i = 0; i < n_topols; ++i) {
      Entity* e = lk.Topol(topols[i]);
      if (!e) return lk.code;
      if (e->kind != Kind::Body && e->kind != Kind::Face)
        return Fail(PK_ERROR_wrong_entity, fn, "bodies and faces are faceted");
      const int body = e->kind == Kind::Body ? topols[i] : e->body;
      PK_TRANSF_sf_t t;
      if (!LookupTransf(lk, transfs ? transfs[i] : 0, t)) return lk.code;
      // The body's index, made here under the watch where nothing made it
      // before: a mesh body's takes seconds.
      if (!Session::Get().Index(body, progress)) return Fail(PK_ERROR_interrupted, fn, "interrupted");
      const TopoDS_Shape own = ShapeOf(*e);
      if (own.IsNull()) continue;
      TopTools_IndexedMapOfShape faceOfFace;
      if (e->kind != Kind::Body) TopExp::MapShapes(own, TopAbs_FACE, faceOfFace);
      const TopTools_IndexedMapOfShape& ownFaces = e->kind == Kind::Body ? Session::Get().Indexed(body).topo.faces : faceOfFace;
      auto faceTagOf = [&](const TopoDS_Shape& face) { return TagOfSub(body, e->kind == Kind::Body ? face : own); };
      // A flat triangle is its own facet: a body read from a mesh gives its
      // triangles back without a mesher's model of every face.
      const bool identity = IsIdentity(t);
      const gp_GTrsf place = identity ? gp_GTrsf() : TransfToGTrsf(t);
      const bool mirrors = !identity && place.VectorialPart().Determinant() < 0;
      const int trianglesBefore = static_cast<int>(tris.size() / 3);
      TopoDS_Compound others;
      BRep_Builder builder;
      builder.MakeCompound(others);
      bool anyOther = false;
      WatchedSteps steps(progress, "faceting", static_cast<std::size_t>(ownFaces.Extent()));
      for (int fi = 1; fi <= ownFaces.Extent(); ++fi) {
        if (!steps.Step()) return Fail(PK_ERROR_interrupted, fn, "interrupted");
        const TopoDS_Face f = TopoDS::Face(ownFaces(fi));
        std::array<gp_Pnt, 3> corners;
        if (!FlatTriangle(f, corners)) {
          builder.Add(others, f);
          anyOther = true;
          continue;
        }
        const int base = static_cast<int>(pts.size() / 3);
        if (!identity) {
          for (gp_Pnt& p : corners) {
            gp_XYZ xyz = p.XYZ();
            place.Transforms(xyz);
            p.SetXYZ(xyz);
          }
          // A mirroring placement turns the winding inwards.
          if (mirrors) std::swap(corners[1], corners[2]);
        }
        for (const gp_Pnt& p : corners) pts.insert(pts.end(), {p.X(), p.Y(), p.Z()});
        gp_Vec n = gp_Vec(corners[0], corners[1]).Crossed(gp_Vec(corners[0], corners[2]));
        if (n.Magnitude() > 0) n.Normalize();
        for (int k = 0; k < 3; ++k) nrm.insert(nrm.end(), {n.X(), n.Y(), n.Z()});
        tris.insert(tris.end(), {base, base + 1, base + 2});
        faceOf.push_back(faceTagOf(f));
      }
      if (!anyOther) continue;
      // Facet a copy so that the body keeps no mesh of ours; the copy keeps the
      // order of the faces, which maps triangles back to the body's faces.
      const bool whole = static_cast<int>(tris.size() / 3) == trianglesBefore;
      const TopoDS_Shape rest = whole ? own : TopoDS_Shape(others);
      TopTools_IndexedMapOfShape otherFaces;
      TopExp::MapShapes(rest, TopAbs_FACE, otherFaces);
      BRepBuilderAPI_Copy copy(rest, Standard_True, Standard_False);
      const TopoDS_Shape moved = MoveShape(copy.Shape(), t);
      double lin = opts.surface_plane_tol > 0 ? opts.surface_plane_tol : opts.curve_chord_tol;
      if (!(lin > 0)) {
        // The default tolerance follows the size of the whole body where it
        // is. Its optimal box costs surface extrema: asked only when needed.
        const Bnd_Box box = ExactBox(whole ? moved : MoveShape(own, t));
        if (box.IsVoid()) continue;
        lin = std::max(1e-6, std::sqrt(box.SquareExtent()) * 1e-3);
      }
      double ang = opts.surface_plane_ang > 0 ? opts.surface_plane_ang
                   : opts.curve_chord_ang > 0 ? opts.curve_chord_ang
                                              : 0.5;
      BRepMesh_IncrementalMesh mesher(moved, lin, Standard_False, ang, Standard_False);
      TopTools_IndexedMapOfShape movedFaces;
      TopExp::MapShapes(moved, TopAbs_FACE, movedFaces);
      for (int fi = 1; fi <= movedFaces.Extent(); ++fi) {
        const TopoDS_Face f = TopoDS::Face(movedFaces(fi));
        TopLoc_Location loc;
        Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(f, loc);
        if (tri.IsNull()) continue;
        const gp_Trsf tr = loc.Transformation();
        const int base = static_cast<int>(pts.size() / 3);
        const bool rev = f.Orientation() == TopAbs_REVERSED;
        if (!tri->HasNormals()) tri->ComputeNormals();
        for (int k = 1; k <= tri->NbNodes(); ++k) {
          const gp_Pnt p = tri->Node(k).Transformed(tr);
          pts.insert(pts.end(), {p.X(), p.Y(), p.Z()});
          gp_Dir n = tri->Normal(k).Transformed(tr);
          if (rev) n.Reverse();
          nrm.insert(nrm.end(), {n.X(), n.Y(), n.Z()});
        }
        const int faceTag = fi <= otherFaces.Extent() ? faceTagOf(otherFaces(fi)) : 0;
        for (int k = 1; k <= tri->NbTriangles(); ++k) {
          int a, b, c;
          tri->Triangle(k).Get(a, b, c);
          if (rev) std::swap(b, c);
          tris.insert(tris.end(), {base + a - 1, base + b - 1, base + c - 1});
          faceOf.push_back(faceTag);
        }
      }
    }
    facets->n_points = static_cast<int>(pts.size() / 3);
    facets->points = CopyArray(pts);
    facets->normals = CopyArray(nrm);
    facets->n_triangles = static_cast<int>(tris.size() / 3);
    facets->triangles = CopyArray(tris);
    facets->faces = CopyArray(faceOf);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_TOPOL_facet_r_f(PK_TOPOL_facet_r_t* facets) {
  if (!facets) return PK_ERROR_no_errors;
  std::free(facets->points);
  std::free(facets->normals);
  std::free(facets->triangles);
  std::free(facets->faces);
  *facets = PK_TOPOL_facet_r_t{0, nullptr, nullptr, 0, nullptr, nullptr};
  return PK_ERROR_no_errors;
}

// ---------------------------------------------------------------------------
// Meshes

PK_ERROR_code_t PK_MESH_create_from_facets(const PK_MESH_sf_t* sf, PK_MESH_t* mesh) {
  const char* fn = "PK_MESH_create_from_facets";
  return Guarded(fn, [&] {
    if (!sf || !mesh) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *mesh = 0;
    if (sf->n_points < 3 || sf->n_triangles < 1 || !sf->points || !sf->triangles)
      return Fail(PK_ERROR_bad_value, fn, "a mesh needs points and triangles");
    for (int i = 0; i < 3 * sf->n_triangles; ++i)
      if (sf->triangles[i] < 0 || sf->triangles[i] >= sf->n_points)
        return Fail(PK_ERROR_bad_value, fn, "a triangle index is out of range");
    for (int i = 0; i < 3 * sf->n_points; ++i)
      if (!std::isfinite(sf->points[i])) return Fail(PK_ERROR_bad_value, fn, "a point is not finite");
    Entity e;
    e.kind = Kind::Mesh;
    e.mesh = std::make_unique<MeshRec>();
    e.mesh->points.assign(sf->points, sf->points + 3 * sf->n_points);
    e.mesh->triangles.assign(sf->triangles, sf->triangles + 3 * sf->n_triangles);
    *mesh = Session::Get().Add(std::move(e));
    return PK_ERROR_no_errors;
  });
}


PK_ERROR_code_t PK_MESH_make_bodies(int n_meshes, const PK_MESH_t* meshes, const PK_MESH_make_bodies_o_t* options,
                                    int* n_bodies, PK_BODY_t** bodies) {
  const char* fn = "PK_MESH_make_bodies";
  return Guarded(fn, [&] {
    if (!n_bodies || !bodies) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *n_bodies = 0;
    *bodies = nullptr;
    if (n_meshes <= 0) return Fail(PK_ERROR_bad_value, fn, "no meshes");
    if (!meshes) return Fail(PK_ERROR_null_arg, fn, "meshes is null");
    if (options && options->o_t_version < 1) return Fail(PK_ERROR_bad_option_data, fn, "bad option version");
    Lookup lk{fn};
    std::vector<int> tags;
    for (int i = 0; i < n_meshes; ++i) {
      Entity* e = lk.Of(meshes[i], Kind::Mesh, "a mesh");
      if (!e) return lk.code;
      const MeshShape made = MeshToShape(*e->mesh);
      if (made.shape.IsNull()) return Fail(PK_ERROR_modelling_failed, fn, "the mesh gives no faces: " + made.why);
      tags.push_back(Session::Get().AddBody(made.shape));
    }
    return OutTags(tags, n_bodies, bodies);
  });
}

// ---------------------------------------------------------------------------
// Clashes

PK_ERROR_code_t PK_TOPOL_clash(int n_targets, const PK_TOPOL_t* targets, const PK_TRANSF_t* target_transfs,
                               int n_tools, const PK_TOPOL_t* tools, const PK_TRANSF_t* tool_transfs,
                               const PK_TOPOL_clash_o_t* options, int* n_clashes, PK_TOPOL_clash_t** clashes) {
  const char* fn = "PK_TOPOL_clash";
  return Guarded(fn, [&] {
    if (!n_clashes || !clashes) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *n_clashes = 0;
    *clashes = nullptr;
    if (n_targets <= 0 || n_tools <= 0) return Fail(PK_ERROR_bad_value, fn, "no targets or no tools");
    if (!targets || !tools) return Fail(PK_ERROR_null_arg, fn, "null array");
    const bool stopAtFirst = options && options->stop_at_first != 0;
    Lookup lk{fn};
    auto collect = [&](int n, const PK_TOPOL_t* ts, const PK_TRANSF_t* tf, std::vector<TopoDS_Shape>& out) {
      for (int i = 0; i < n; ++i) {
        Entity* e = lk.Topol(ts[i]);
        if (!e) return false;
        PK_TRANSF_sf_t t;
        if (!LookupTransf(lk, tf ? tf[i] : 0, t)) return false;
        out.push_back(MoveShape(ShapeOf(*e), t));
      }
      return true;
    };
    std::vector<TopoDS_Shape> a, b;
    if (!collect(n_targets, targets, target_transfs, a) || !collect(n_tools, tools, tool_transfs, b)) return lk.code;
    std::vector<PK_TOPOL_clash_t> out;
    for (int i = 0; i < n_targets; ++i)
      for (int j = 0; j < n_tools; ++j) {
        if (stopAtFirst && !out.empty()) break;
        BRepExtrema_DistShapeShape d(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(j)], 1e-9);
        if (!d.IsDone()) continue;
        if (d.Value() <= 1e-7 || d.InnerSolution())
          out.push_back(PK_TOPOL_clash_t{targets[i], tools[j], d.InnerSolution() ? 2 : 1});
      }
    *n_clashes = static_cast<int>(out.size());
    *clashes = CopyArray(out);
    return PK_ERROR_no_errors;
  });
}

// ---------------------------------------------------------------------------
// Outlines

PK_ERROR_code_t PK_BODY_make_curves_outline(int n_bodies, const PK_BODY_t* bodies, const PK_TRANSF_t* transfs,
                                            PK_VECTOR1_t direction, const PK_BODY_make_curves_outline_o_t* options,
                                            int* n_curves, PK_CURVE_t** curves, PK_INTERVAL_t** intervals,
                                            int** topol_index, PK_TOPOL_t** topols, int** is_silhouette,
                                            double* achieved_tolerance) {
  const char* fn = "PK_BODY_make_curves_outline";
  return Guarded(fn, [&] {
    if (!n_curves || !curves || !intervals) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *n_curves = 0;
    *curves = nullptr;
    *intervals = nullptr;
    if (topol_index) *topol_index = nullptr;
    if (topols) *topols = nullptr;
    if (is_silhouette) *is_silhouette = nullptr;
    if (achieved_tolerance) *achieved_tolerance = 0;
    if (n_bodies <= 0) return Fail(PK_ERROR_bad_value, fn, "no bodies");
    if (!bodies) return Fail(PK_ERROR_null_arg, fn, "bodies is null");
    const PK_BODY_make_curves_outline_o_t opts = options ? *options : PK_BODY_make_curves_outline_o_t{};
    if (opts.o_t_version < 1) return Fail(PK_ERROR_bad_option_data, fn, "bad option version");
    gp_Dir d;
    if (!ToDir(direction, d)) return Fail(PK_ERROR_bad_value, fn, "the direction is zero");
    Lookup lk{fn};
    std::vector<TopoDS_Shape> shapes;
    for (int i = 0; i < n_bodies; ++i) {
      Entity* e = lk.Body(bodies[i]);
      if (!e) return lk.code;
      PK_TRANSF_sf_t t;
      if (!LookupTransf(lk, transfs ? transfs[i] : 0, t)) return lk.code;
      shapes.push_back(MoveShape(e->bodyRec->shape, t));
    }
    // View looking along d: the projector's Z axis points to the viewer.
    const gp_Pnt eye = ToPnt(opts.eye);
    const gp_Ax2 view(eye, d.Reversed());
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    for (const auto& s : shapes) algo->Add(s);
    algo->Projector(HLRAlgo_Projector(view));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape h(algo);
    std::vector<TopoDS_Shape> parts{h.VCompound(), h.OutLineVCompound(), h.Rg1LineVCompound()};
    // Back from the view plane to the model: the plane through eye normal to d.
    gp_Trsf back;
    back.SetTransformation(gp_Ax3(view));
    back.Invert();
    std::vector<int> cs, sil;
    std::vector<PK_INTERVAL_t> ivs;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (parts[k].IsNull()) continue;
      const TopoDS_Shape placed = parts[k].Moved(TopLoc_Location(back));
      for (TopExp_Explorer ex(placed, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge e = TopoDS::Edge(ex.Current());
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
        if (c.IsNull()) {
          BRepLib::BuildCurve3d(e);
          c = BRep_Tool::Curve(e, f, l);
        }
        if (c.IsNull() || !(l > f)) continue;
        Entity ce;
        ce.kind = Kind::Curve;
        ce.curve = Handle(Geom_Curve)::DownCast(c->Copy());
        cs.push_back(Session::Get().Add(std::move(ce)));
        ivs.push_back(PK_INTERVAL_t{{f, l}});
        sil.push_back(k == 1 ? 1 : 0);
      }
    }
    if (cs.empty()) return Fail(PK_ERROR_no_solution, fn, "no outline");
    *n_curves = static_cast<int>(cs.size());
    *curves = CopyArray(cs);
    *intervals = CopyArray(ivs);
    if (topol_index) *topol_index = CopyArray(std::vector<int>(cs.size(), -1));
    if (topols) *topols = nullptr;
    if (is_silhouette) *is_silhouette = CopyArray(sil);
    if (achieved_tolerance) *achieved_tolerance = opts.tolerance;
    return PK_ERROR_no_errors;
  });
}
