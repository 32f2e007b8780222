// kvpk query and construction wrappers.

#include "kavri/kvpk/Query.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <cmath>

#include "Session.h"
#include "Shapes.h"
#include "Topol.h"
#include "kavri/kvpk/Error.h"
#include "kvpk/Checked.h"

using KVM::SSE::Vector3d;

namespace kvpk {

namespace {

PK_VECTOR_t P(const Vector3d& v) { return PK_VECTOR_t{{v.x, v.y, v.z}}; }

}  // namespace

void TopolNABox::SetAxis2(const Vector3d& location, const Vector3d& axis, const Vector3d& refDirection) {
  options.have_axes = PK_LOGICAL_true;
  options.axes = PK_AXIS2_sf_t{P(location), P(axis), P(refDirection)};
}

void TopolNABox::SetAxis1(const Vector3d& location, const Vector3d& axis) {
  options.have_axis = PK_LOGICAL_true;
  options.axis = PK_AXIS1_sf_t{P(location), P(axis)};
}

bool TopolNABox::Run(int count, const PK_TOPOL_t* topols, const PK_TRANSF_t* transfs) {
  error = PK_TOPOL_find_nabox(count, topols, transfs, &options, &result);
  return Ok(error);
}

bool TopolRangeGeom::Run(PK_TOPOL_t topol, PK_ENTITY_t geometry) {
  error = PK_TOPOL_range(topol, geometry, &options, &result, &range);
  return Ok(error);
}

bool TopolClash::Run(int nTargets, const PK_TOPOL_t* targets, const PK_TRANSF_t* targetTransfs, int nTools,
                     const PK_TOPOL_t* tools, const PK_TRANSF_t* toolTransfs) {
  clashes.clear();
  int n = 0;
  PK_TOPOL_clash_t* list = nullptr;
  try {
    error = PK_TOPOL_clash(nTargets, targets, targetTransfs, nTools, tools, toolTransfs, &options, &n, &list);
  } catch (...) {
    PK_THREAD_tidy();
    error = PK_ERROR_thread_tidied;
    kvgeom::Fail(error, "kvpk::TopolClash", "exception in the clash");
    concurrency::Manager::flushLastError(true);
    return false;
  }
  if (!Ok(error)) return false;
  clashes.assign(list, list + n);
  PK_MEMORY_free(list);
  return true;
}

// ---------------------------------------------------------------------------
// Outer boundaries

namespace {

using namespace kvgeom;

// Planar faces of the bodies (sheets as they are, closed wires filled).
bool RegionsOf(const std::vector<TopoDS_Shape>& shapes, const std::optional<gp_Pln>& plane, double tol,
               std::vector<TopoDS_Face>& faces) {
  for (const auto& s : shapes) {
    bool any = false;
    for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
      faces.push_back(TopoDS::Face(ex.Current()));
      any = true;
    }
    if (any) continue;
    std::vector<TopoDS_Edge> edges;
    for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next()) edges.push_back(TopoDS::Edge(ex.Current()));
    if (edges.empty()) continue;
    auto wires = ChainEdges(edges, std::max(tol, 1e-7));
    if (!wires) return false;
    std::vector<TopoDS_Wire> closed;
    for (const auto& w : *wires)
      if (w.Closed()) closed.push_back(w);
    if (closed.empty()) continue;
    const auto fs = FacesFromPlanarWires(closed, plane, std::max(tol, 1e-7));
    if (fs.empty()) return false;
    faces.insert(faces.end(), fs.begin(), fs.end());
  }
  return !faces.empty();
}

// The union of the faces with its holes left out: one face per outer loop.
std::vector<TopoDS_Face> OuterFaces(const std::vector<TopoDS_Face>& faces, const std::optional<gp_Pln>& plane) {
  TopoDS_Shape u = faces.front();
  if (faces.size() > 1) {
    BRepAlgoAPI_Fuse fuse;
    TopTools_ListOfShape a, t;
    a.Append(faces.front());
    for (std::size_t i = 1; i < faces.size(); ++i) t.Append(faces[i]);
    fuse.SetArguments(a);
    fuse.SetTools(t);
    fuse.Build();
    if (!fuse.IsDone() || fuse.HasErrors()) return {};
    ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), Standard_True, Standard_True, Standard_False);
    unify.Build();
    u = unify.Shape();
  }
  std::vector<TopoDS_Wire> outers;
  for (TopExp_Explorer ex(u, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Wire w = BRepTools::OuterWire(TopoDS::Face(ex.Current()));
    if (!w.IsNull()) outers.push_back(w);
  }
  // A loop inside another outer loop adds nothing.
  std::vector<TopoDS_Face> single;
  for (const auto& w : outers) {
    const auto f = FacesFromPlanarWires({w}, plane, 1e-7);
    single.push_back(f.empty() ? TopoDS_Face() : f.front());
  }
  std::vector<TopoDS_Face> out;
  for (std::size_t i = 0; i < outers.size(); ++i) {
    if (single[i].IsNull()) continue;
    TopExp_Explorer e(outers[i], TopAbs_EDGE);
    double a, b;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(e.Current()), a, b);
    const gp_Pnt probe = c->Value((a + b) / 2);
    const double size = ExactBox(outers[i]).SquareExtent();
    bool inside = false;
    for (std::size_t j = 0; j < outers.size() && !inside; ++j) {
      if (i == j || single[j].IsNull() || ExactBox(outers[j]).SquareExtent() <= size) continue;
      inside = BRepClass_FaceClassifier(single[j], probe, 1e-7).State() == TopAbs_IN;
    }
    if (!inside) out.push_back(single[i]);
  }
  return out;
}

}  // namespace

FindPlanarOuter::~FindPlanarOuter() {
  if (result_) DeleteEntities(1, &result_);
}

bool FindPlanarOuter::Run(const std::vector<PK_BODY_t>& bodies, const std::vector<PK_TRANSF_t>& transforms) {
  if (result_) DeleteEntities(1, &result_);
  result_ = 0;
  error_ = Guarded("kvpk::FindPlanarOuter", [&] {
    const char* fn = "kvpk::FindPlanarOuter";
    if (bodies.empty()) return Fail(PK_ERROR_bad_value, fn, "no bodies");
    std::vector<TopoDS_Shape> shapes;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      Lookup lk{fn};
      Entity* e = lk.Body(bodies[i]);
      PK_TRANSF_sf_t t;
      if (!e || !LookupTransf(lk, i < transforms.size() ? transforms[i] : 0, t)) return lk.code;
      shapes.push_back(MoveShape(e->bodyRec->shape, t));
    }
    std::optional<gp_Pln> plane;
    if (options.haveNormal) {
      gp_Dir n;
      if (!ToDir(P(options.normal), n)) return Fail(PK_ERROR_bad_value, fn, "the normal is zero");
      plane = gp_Pln(gp_Pnt(options.point.x, options.point.y, options.point.z), n);
    }
    std::vector<TopoDS_Face> faces;
    if (!RegionsOf(shapes, plane, options.tolerance, faces))
      return Fail(PK_ERROR_not_planar, fn, "the bodies bound no planar region");
    const auto outer = OuterFaces(faces, plane);
    if (outer.empty()) return Fail(PK_ERROR_modelling_failed, fn, "no outer boundary");
    TopoDS_Shape result;
    if (options.wantSheet) {
      result = Combine({outer.begin(), outer.end()});
    } else {
      std::vector<TopoDS_Shape> wires;
      for (const auto& f : outer) wires.push_back(BRepTools::OuterWire(f));
      result = Combine(wires);
    }
    result_ = kvgeom::Session::Get().AddBody(result);
    return PK_ERROR_no_errors;
  });
  return Ok(error_);
}

FindOuterSheet::~FindOuterSheet() {
  if (result_) DeleteEntities(1, &result_);
}

PK_ERROR_code_t FindOuterSheet::Run(int nEdges, const PK_EDGE_t* edges, const KV3D::Axis& axis) {
  if (result_) DeleteEntities(1, &result_);
  result_ = 0;
  const PK_ERROR_code_t code = Guarded("kvpk::FindOuterSheet", [&] {
    const char* fn = "kvpk::FindOuterSheet";
    if (nEdges <= 0 || !edges) return Fail(PK_ERROR_bad_value, fn, "no edges");
    std::vector<TopoDS_Edge> es;
    for (int i = 0; i < nEdges; ++i) {
      Lookup lk{fn};
      Entity* e = lk.Of(edges[i], Kind::Edge, "an edge");
      if (!e) return lk.code;
      es.push_back(EdgeOf(*e));
    }
    gp_Dir n;
    if (!ToDir(P(axis.direction), n)) return Fail(PK_ERROR_bad_value, fn, "the axis has no direction");
    const gp_Pln plane(gp_Pnt(axis.location.x, axis.location.y, axis.location.z), n);
    std::vector<TopoDS_Face> faces;
    if (!RegionsOf({MakeCompound({es.begin(), es.end()})}, plane, 1e-6, faces))
      return Fail(PK_ERROR_not_connected, fn, "the edges bound no region");
    const auto outer = OuterFaces(faces, plane);
    if (outer.empty()) return Fail(PK_ERROR_modelling_failed, fn, "no outer boundary");
    result_ = kvgeom::Session::Get().AddBody(Combine({outer.begin(), outer.end()}));
    return PK_ERROR_no_errors;
  });
  if (code != PK_ERROR_no_errors) concurrency::Manager::flushLastError(true);
  return code;
}

// ---------------------------------------------------------------------------
// Sheets seen edge on

namespace {

bool PlanarSheet(PK_BODY_t body, PK_TRANSF_t transf, TopoDS_Shape& moved, gp_Pln& plane) {
  Lookup lk{"kvpk::BodyOutline"};
  Entity* e = lk.Body(body);
  PK_TRANSF_sf_t t;
  if (!e || !LookupTransf(lk, transf, t)) return false;
  if (BodyTypeOf(e->bodyRec->shape) != PK_BODY_type_sheet_c) return false;
  moved = MoveShape(e->bodyRec->shape, t);
  std::optional<gp_Pln> p = PlaneOfEdges(moved, 1e-7);
  if (!p) return false;
  for (TopExp_Explorer ex(moved, TopAbs_FACE); ex.More(); ex.Next())
    if (Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(ex.Current()))).IsNull()) return false;
  plane = *p;
  return true;
}

}  // namespace

bool BodyOutline::IsDegenerateSheet(PK_BODY_t body, PK_TRANSF_t transf, const Vector3d& direction) {
  bool result = false;
  Guarded("kvpk::BodyOutline::IsDegenerateSheet", [&] {
    TopoDS_Shape s;
    gp_Pln pln;
    if (!PlanarSheet(body, transf, s, pln)) return PK_ERROR_no_errors;
    const gp_Dir n = pln.Axis().Direction();
    const double l = direction.Length();
    if (l < 1e-12) return PK_ERROR_no_errors;
    result = std::abs((n.X() * direction.x + n.Y() * direction.y + n.Z() * direction.z) / l) < 1e-6;
    return PK_ERROR_no_errors;
  });
  concurrency::Manager::flushLastError(true);
  return result;
}

UniqueEntityPtr<int> BodyOutline::RunDegenerateSheet(PK_BODY_t body, PK_TRANSF_t transf, const KV3D::Axis& axis) {
  PK_BODY_t out = 0;
  Guarded("kvpk::BodyOutline::RunDegenerateSheet", [&] {
    const char* fn = "kvpk::BodyOutline::RunDegenerateSheet";
    TopoDS_Shape s;
    gp_Pln pln;
    if (!PlanarSheet(body, transf, s, pln)) return Fail(PK_ERROR_wrong_entity, fn, "not a planar sheet");
    gp_Dir d;
    if (!ToDir(P(axis.direction), d)) return Fail(PK_ERROR_bad_value, fn, "the axis has no direction");
    // The sheet projects onto a segment along u = d x n in the view plane.
    const gp_Dir n = pln.Axis().Direction();
    gp_Vec u = gp_Vec(d).Crossed(gp_Vec(n));
    if (u.Magnitude() < 1e-12) return Fail(PK_ERROR_bad_value, fn, "the sheet is not seen edge on");
    u.Normalize();
    const gp_Pnt o(axis.location.x, axis.location.y, axis.location.z);
    double lo = 1e300, hi = -1e300;
    gp_Pnt ref;
    bool first = true;
    for (const gp_Pnt& p : SamplePoints(s, 32)) {
      const double t = gp_Vec(o, p).Dot(u);
      if (first) {
        // The offset of the sheet's line in the view plane, off the u axis.
        ref = p.Translated(-gp_Vec(d) * gp_Vec(o, p).Dot(gp_Vec(d)));
        first = false;
      }
      lo = std::min(lo, t);
      hi = std::max(hi, t);
    }
    if (first || hi - lo < 1e-12) return Fail(PK_ERROR_no_solution, fn, "the sheet has no extent");
    const gp_Vec off = gp_Vec(o, ref) - u * gp_Vec(o, ref).Dot(u);
    const gp_Pnt a = o.Translated(off + u * lo), b = o.Translated(off + u * hi);
    auto wires = ChainEdges({BRepBuilderAPI_MakeEdge(a, b).Edge()}, 1e-7);
    if (!wires) return Fail(PK_ERROR_modelling_failed, fn, "cannot make the outline");
    out = kvgeom::Session::Get().AddBody(wires->front());
    return PK_ERROR_no_errors;
  });
  if (!out) concurrency::Manager::flushLastError(true);
  return UniqueEntityPtr<int>(out);
}

// ---------------------------------------------------------------------------
// Meshes and facets

bool MeshFromFacets::Run(const IFacetReader& reader) {
  mesh = 0;
  IFacetReader::Description d;
  if (!reader.GetDescription(d) || d.kind != 1 || d.pointCount <= 0 || d.indexCount <= 0 || !d.points || !d.indices ||
      d.indexCount % 3 != 0) {
    error = Fail(PK_ERROR_bad_value, "kvpk::MeshFromFacets", "the reader gives no triangles");
    concurrency::Manager::flushLastError(true);
    return false;
  }
  std::vector<double> pts;
  pts.reserve(static_cast<std::size_t>(d.pointCount) * 3);
  for (int i = 0; i < d.pointCount; ++i) pts.insert(pts.end(), {d.points[i].x, d.points[i].y, d.points[i].z});
  PK_MESH_sf_t sf{d.pointCount, pts.data(), d.indexCount / 3, d.indices};
  error = PK_MESH_create_from_facets(&sf, &mesh);
  return Ok(error);
}

bool FacetFromBody::Run(int count, const PK_BODY_t* bodies, const PK_TRANSF_t* transfs) {
  tables_.clear();
  PK_TOPOL_facet_o_t opts;
  if (options.isCurveChordTol) opts.curve_chord_tol = options.curveChordTol;
  if (options.isCurveChordAng) opts.curve_chord_ang = options.curveChordAng;
  if (options.isSurfacePlaneTol) opts.surface_plane_tol = options.surfacePlaneTol;
  if (options.isSurfacePlaneAng) opts.surface_plane_ang = options.surfacePlaneAng;
  PK_TOPOL_facet_r_t r;
  error = kvgeom::FacetTopols(count, bodies, transfs, &opts, &r, progress);
  if (!Ok(error)) return false;
  bool any = false;
  for (bool w : options.wantTable) any = any || w;
  auto want = [&](int k) { return !any || options.wantTable[k]; };
  const int nt = r.n_triangles, np = r.n_points;
  if (want(0)) {
    FacetTable t{kFacetTableFinData, {}, {}};
    for (int i = 0; i < 3 * nt; ++i) t.ints.push_back(i);
    tables_.push_back(std::move(t));
  }
  if (want(1)) {
    FacetTable t{kFacetTableDataPoint, {}, {}};
    t.ints.assign(r.triangles, r.triangles + 3 * nt);
    tables_.push_back(std::move(t));
  }
  if (want(2)) {
    FacetTable t{kFacetTableDataNormal, {}, {}};
    t.ints.assign(r.triangles, r.triangles + 3 * nt);
    tables_.push_back(std::move(t));
  }
  if (want(3)) {
    FacetTable t{kFacetTablePointVec, {}, {}};
    t.doubles.assign(r.points, r.points + 3 * np);
    tables_.push_back(std::move(t));
  }
  if (want(4)) {
    FacetTable t{kFacetTableNormalVec, {}, {}};
    t.doubles.assign(r.normals, r.normals + 3 * np);
    tables_.push_back(std::move(t));
  }
  if (want(5)) {
    FacetTable t{kFacetTableFacetFace, {}, {}};
    t.ints.assign(r.faces, r.faces + nt);
    tables_.push_back(std::move(t));
  }
  PK_TOPOL_facet_r_f(&r);
  return true;
}

const FacetTable* FacetFromBody::FindTable(int type) const {
  for (const auto& t : tables_)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace kvpk
