// Boxes in a frame, radii about an axis, circles, rays and simple bodies.

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Placement.h"
#include "RecentResults.h"
#include "Session.h"
#include "Shapes.h"
#include "Topol.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Transf.h"

using namespace kvgeom;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

namespace kvgeom {

// The transformed shapes of the bodies (bad tags flushed and skipped).
std::vector<TopoDS_Shape> PlacedShapes(const std::vector<int>& bodies, const std::vector<int>& transforms,
                                       const char* fn, std::vector<int>* kept) {
  std::vector<TopoDS_Shape> out;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (bodies[i] == 0) continue;
    Lookup lk{fn};
    Entity* e = lk.Body(bodies[i]);
    PK_TRANSF_sf_t t;
    if (!e || !LookupTransf(lk, i < transforms.size() ? transforms[i] : 0, t)) {
      kvpk::concurrency::Manager::flushLastError(true);
      continue;
    }
    if (e->bodyRec->shape.IsNull()) continue;
    out.push_back(MoveShape(e->bodyRec->shape, t));
    if (kept) kept->push_back(bodies[i]);
  }
  return out;
}

// A shape in the coordinates of a system (general inverse of its map).
TopoDS_Shape InSystem(const TopoDS_Shape& s, const LCSystem& system) {
  bool ok = true;
  const Matrix4d toLocal = system.GetMapToGlobal().Inverse(&ok);
  if (!ok) return TopoDS_Shape();
  return MoveShape(s, kvpk::Transf::ToKernel(toLocal));
}

}  // namespace kvgeom

namespace {

// The transformed shapes of bodies and faces (a face with its body's
// placement); bad tags and entities of other kinds are flushed and skipped.
std::vector<TopoDS_Shape> PlacedBodiesAndFaces(const std::vector<int>& entities, const std::vector<int>& transforms,
                                               const char* fn) {
  std::vector<TopoDS_Shape> out;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (entities[i] == 0) continue;
    Lookup lk{fn};
    Entity* e = lk.Any(entities[i]);
    if (e && e->kind != Kind::Body && e->kind != Kind::Face) {
      lk.code = Fail(PK_ERROR_wrong_entity, fn, "tag " + std::to_string(entities[i]) + " is neither a body nor a face");
      e = nullptr;
    }
    PK_TRANSF_sf_t t;
    if (!e || !LookupTransf(lk, i < transforms.size() ? transforms[i] : 0, t)) {
      kvpk::concurrency::Manager::flushLastError(true);
      continue;
    }
    const TopoDS_Shape shape = ShapeOf(*e);
    if (shape.IsNull()) continue;
    out.push_back(MoveShape(shape, t));
  }
  return out;
}

}  // namespace

namespace Kavri::Cam::Algorithms {

namespace NABoxCalculator {

PK_BOX_s Get(const std::vector<int>& bodies, const std::vector<int>& transforms, const LCSystem& system) {
  return Get(bodies, transforms, system, {});
}

PK_BOX_s Get(const std::vector<int>& bodies, const std::vector<int>& transforms, const LCSystem& system,
             const Kavri::Geometry::ReadProgress& progress) {
  PK_BOX_s box{{0, 0, 0, 0, 0, 0}};
  Guarded("NABoxCalculator::Get", [&] {
    const auto shapes = PlacedBodiesAndFaces(bodies, transforms, "NABoxCalculator::Get");
    // Each shape is measured on its own: its box is kept for the next
    // question about it, which a compound made for this one would not share.
    Bnd_Box b;
    for (const TopoDS_Shape& shape : shapes) {
      const TopoDS_Shape local = InSystem(shape, system);
      if (local.IsNull()) return PK_ERROR_no_errors;
      b.Add(ExactBox(local, progress));
      if (progress.stop && progress.stop()) return PK_ERROR_no_errors;
    }
    if (!b.IsVoid()) b.Get(box.coord[0], box.coord[1], box.coord[2], box.coord[3], box.coord[4], box.coord[5]);
    return PK_ERROR_no_errors;
  });
  return box;
}

PK_NABOX_sf_t Get(const std::vector<int>& bodies, const std::vector<int>& transforms) {
  PK_NABOX_sf_t out{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, {{0, 0, 0, 0, 0, 0}}};
  std::vector<int> tags, tfs;
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i]) {
      tags.push_back(bodies[i]);
      tfs.push_back(i < transforms.size() ? transforms[i] : 0);
    }
  if (tags.empty()) return out;
  PK_TOPOL_find_nabox_o_t opts;
  if (PK_TOPOL_find_nabox(static_cast<int>(tags.size()), tags.data(), tfs.data(), &opts, &out) != PK_ERROR_no_errors) {
    kvpk::concurrency::Manager::flushLastError(true);
    out = PK_NABOX_sf_t{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, {{0, 0, 0, 0, 0, 0}}};
  }
  return out;
}

}  // namespace NABoxCalculator

namespace {

// What a radius about the axis is measured of: the placed bodies in the
// system, and which of the two radii.
struct RadiusKey {
  ShapesInFrameKey placed;
  bool largest = false;
  bool operator==(const RadiusKey&) const = default;
};

// A turning machining's conversion, checks and defaults ask for the radii of
// the same part and stock again and again, and each is a distance search
// over all their faces.
RecentResults<RadiusKey, double, 32>& Radii() {
  static RecentResults<RadiusKey, double, 32> radii;
  return radii;
}

// A radius measured on the bodies in the system's coordinates (x0..z1: their
// box there), in a guarded kernel call of that name; 0 without a shape.
template <class Measure>
double RadiusOnZAxis(const std::vector<int>& bodies, const std::vector<int>& transforms, const LCSystem& system,
                     const char* fn, bool largest, Measure measure) {
  double r = 0;
  Guarded(fn, [&] {
    const auto shapes = PlacedShapes(bodies, transforms, fn);
    if (shapes.empty()) return PK_ERROR_no_errors;
    RadiusKey key{ShapesInFrameKey(shapes, system), largest};
    if (const std::optional<double> known = Radii().Find(key)) {
      r = *known;
      return PK_ERROR_no_errors;
    }
    const TopoDS_Shape local = InSystem(Combine(shapes), system);
    if (local.IsNull()) return PK_ERROR_no_errors;
    const Bnd_Box box = ExactBox(local);
    if (box.IsVoid()) return PK_ERROR_no_errors;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    r = measure(local, x0, y0, z0, x1, y1, z1);
    Radii().Keep(std::move(key), r);
    return PK_ERROR_no_errors;
  });
  return r;
}

}  // namespace

double GetMaxRadiusOnZAxis(const std::vector<int>& bodies, const std::vector<int>& transforms,
                           const LCSystem& system) {
  return RadiusOnZAxis(bodies, transforms, system, "GetMaxRadiusOnZAxis", true,
                       [](const TopoDS_Shape& local, double x0, double y0, double z0, double x1, double y1, double z1) {
    // The distance to a coaxial cylinder surely around the bodies is R0 - rmax.
    const double reach = std::max({std::abs(x0), std::abs(x1), std::abs(y0), std::abs(y1)});
    const double r0 = 2 * reach + 1.0;
    // The wall's end circles lie farther than r0 from the bodies, beyond the
    // nearest distance (at most r0), so the search skips them: circle against
    // circle is the slow case of the distance computation.
    const double h = (z1 - z0) + 2.0 * r0;
    const TopoDS_Face wall =
        BRepBuilderAPI_MakeFace(new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, z0 - r0), gp::DZ()), r0), 0,
                                2 * M_PI, 0, h, 1e-7)
            .Face();
    BRepExtrema_DistShapeShape d(local, wall, 1e-10, Extrema_ExtFlag_MIN);
    return d.IsDone() && d.NbSolution() > 0 ? std::max(0.0, r0 - d.Value()) : 0.0;
  });
}

double GetMinRadiusOnZAxis(const std::vector<int>& bodies, const std::vector<int>& transforms,
                           const LCSystem& system) {
  return RadiusOnZAxis(bodies, transforms, system, "GetMinRadiusOnZAxis", false,
                       [](const TopoDS_Shape& local, double, double, double z0, double, double, double z1) {
    const TopoDS_Edge axis = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, z0 - 1.0), gp_Pnt(0, 0, z1 + 1.0)).Edge();
    BRepExtrema_DistShapeShape d(local, axis, 1e-10, Extrema_ExtFlag_MIN);
    return d.IsDone() && d.NbSolution() > 0 ? (d.InnerSolution() ? 0.0 : d.Value()) : 0.0;
  });
}

// ---------------------------------------------------------------------------

namespace CircleGeometryHelper {

bool GetCircleParams(int curve, PK_CIRCLE_sf_s& circle) {
  PK_CLASS_t c = PK_CLASS_null;
  if (PK_CURVE_ask_class(curve, &c) != PK_ERROR_no_errors) {
    kvpk::concurrency::Manager::flushLastError(true);
    return false;
  }
  if (c != PK_CLASS_circle) return false;
  if (PK_CIRCLE_ask(curve, &circle) != PK_ERROR_no_errors) {
    kvpk::concurrency::Manager::flushLastError(true);
    return false;
  }
  return true;
}

std::optional<PK_CIRCLE_sf_s> GetEdgeCircleParams(int edge) {
  PK_CURVE_t curve = 0;
  PK_CLASS_t cls = PK_CLASS_null;
  if (PK_EDGE_ask_geometry(edge, PK_LOGICAL_true, &curve, &cls, nullptr, nullptr, nullptr) != PK_ERROR_no_errors) {
    kvpk::concurrency::Manager::flushLastError(true);
    return std::nullopt;
  }
  PK_CIRCLE_sf_s c;
  if (cls != PK_CLASS_circle || !GetCircleParams(curve, c)) return std::nullopt;
  return c;
}

namespace {

bool SameCircle(const PK_CIRCLE_sf_s& a, const PK_CIRCLE_sf_s& b) {
  const Vector3d ca(a.basis_set.location.coord[0], a.basis_set.location.coord[1], a.basis_set.location.coord[2]);
  const Vector3d cb(b.basis_set.location.coord[0], b.basis_set.location.coord[1], b.basis_set.location.coord[2]);
  const Vector3d na(a.basis_set.axis.coord[0], a.basis_set.axis.coord[1], a.basis_set.axis.coord[2]);
  const Vector3d nb(b.basis_set.axis.coord[0], b.basis_set.axis.coord[1], b.basis_set.axis.coord[2]);
  return (ca - cb).Length() < 1e-8 && std::abs(a.radius - b.radius) < 1e-8 && KVM::SSE::AreParallel(na, nb);
}

PK_CIRCLE_sf_s Placed(PK_CIRCLE_sf_s c, const Matrix4d& m) {
  auto P = [&](PK_VECTOR_t& v, bool point) {
    const Vector3d x(v.coord[0], v.coord[1], v.coord[2]);
    const Vector3d y = point ? m.TransformPoint(x) : m.TransformVector(x);
    v = PK_VECTOR_t{{y.x, y.y, y.z}};
  };
  const double scale = m.TransformVector(Vector3d(c.basis_set.ref_direction.coord[0], c.basis_set.ref_direction.coord[1],
                                                  c.basis_set.ref_direction.coord[2]))
                           .Length();
  P(c.basis_set.location, true);
  P(c.basis_set.axis, false);
  P(c.basis_set.ref_direction, false);
  c.radius *= scale;
  return c;
}

}  // namespace

std::optional<PK_CIRCLE_sf_s> GetWireCircleParams(int wire, const Matrix4d& placement) {
  int n = 0;
  PK_EDGE_t* edges = nullptr;
  if (PK_BODY_ask_edges(wire, &n, &edges) != PK_ERROR_no_errors) {
    kvpk::concurrency::Manager::flushLastError(true);
    return std::nullopt;
  }
  std::optional<PK_CIRCLE_sf_s> first;
  bool all = n > 0;
  for (int i = 0; i < n && all; ++i) {
    auto c = GetEdgeCircleParams(edges[i]);
    if (!c || (first && !SameCircle(*first, *c)))
      all = false;
    else if (!first)
      first = c;
  }
  PK_MEMORY_free(edges);
  if (!all || !first) return std::nullopt;
  return Placed(*first, placement);
}

std::pair<std::optional<PK_CIRCLE_sf_s>, std::optional<PK_CIRCLE_sf_s>> GetConeCircleParams(int face) {
  std::pair<std::optional<PK_CIRCLE_sf_s>, std::optional<PK_CIRCLE_sf_s>> out;
  PK_SURF_t surf = 0;
  PK_CLASS_t cls = PK_CLASS_null;
  if (PK_FACE_ask_surf(face, &surf) != PK_ERROR_no_errors || PK_SURF_ask_class(surf, &cls) != PK_ERROR_no_errors) {
    kvpk::concurrency::Manager::flushLastError(true);
    return out;
  }
  if (cls != PK_CLASS_cone) return out;
  int n = 0;
  PK_EDGE_t* edges = nullptr;
  if (PK_FACE_ask_edges(face, &n, &edges) != PK_ERROR_no_errors) {
    kvpk::concurrency::Manager::flushLastError(true);
    return out;
  }
  std::vector<PK_CIRCLE_sf_s> circles;
  for (int i = 0; i < n; ++i) {
    auto c = GetEdgeCircleParams(edges[i]);
    if (!c) continue;
    bool known = false;
    for (const auto& k : circles) known = known || SameCircle(k, *c);
    if (!known) circles.push_back(*c);
  }
  PK_MEMORY_free(edges);
  std::sort(circles.begin(), circles.end(), [](const auto& a, const auto& b) { return a.radius > b.radius; });
  if (!circles.empty()) out.first = circles[0];
  if (circles.size() > 1) out.second = circles[1];
  return out;
}

}  // namespace CircleGeometryHelper

// ---------------------------------------------------------------------------

kvpk::UniqueEntityPtr<int> CreateSegment(const Vector3d& start, const Vector3d& end) {
  if ((end - start).Length() < 1e-12) return {};
  std::vector<int> curves;
  std::vector<PK_INTERVAL_t> ivs;
  if (!CreatePolyline({start, end}, curves, ivs)) return {};
  PK_CURVE_make_wire_body_o_t opts;
  PK_BODY_t body = 0;
  const PK_ERROR_code_t err = PK_CURVE_make_wire_body_2(1, curves.data(), ivs.data(), &opts, &body, nullptr, nullptr, nullptr);
  PK_ENTITY_delete(1, curves.data());
  if (err != PK_ERROR_no_errors) {
    kvpk::concurrency::Manager::flushLastError(true);
    return {};
  }
  return kvpk::UniqueEntityPtr<int>(body);
}

bool CreatePolyline(const std::vector<Vector3d>& points, std::vector<int>& curves, std::vector<PK_INTERVAL_t>& intervals) {
  curves.clear();
  intervals.clear();
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vector3d d = points[i] - points[i - 1];
    const double len = d.Length();
    if (len < 1e-12) continue;
    PK_LINE_sf_t sf{PK_AXIS1_sf_t{PK_VECTOR_t{{points[i - 1].x, points[i - 1].y, points[i - 1].z}},
                                  PK_VECTOR_t{{d.x / len, d.y / len, d.z / len}}}};
    PK_LINE_t line = 0;
    if (PK_LINE_create(&sf, &line) != PK_ERROR_no_errors) {
      kvpk::concurrency::Manager::flushLastError(true);
      if (!curves.empty()) PK_ENTITY_delete(static_cast<int>(curves.size()), curves.data());
      curves.clear();
      intervals.clear();
      return false;
    }
    curves.push_back(line);
    intervals.push_back(PK_INTERVAL_t{{0.0, len}});
  }
  return !curves.empty();
}

kvpk::UniqueEntityPtr<int> CreateCylinder(double radius, double height, const PK_AXIS2_sf_s& axes) {
  PK_BODY_t body = 0;
  Guarded("CreateCylinder", [&] {
    gp_Ax2 ax;
    if (!ToAx2(axes, ax)) return Fail(PK_ERROR_bad_value, "CreateCylinder", "bad axes");
    if (!(radius > 0) || !(height > 0)) return Fail(PK_ERROR_bad_value, "CreateCylinder", "bad size");
    body = Session::Get().AddBody(BRepPrimAPI_MakeCylinder(ax, radius, height).Solid());
    return PK_ERROR_no_errors;
  });
  if (!body) kvpk::concurrency::Manager::flushLastError(true);
  return kvpk::UniqueEntityPtr<int>(body);
}

}  // namespace Kavri::Cam::Algorithms

// ---------------------------------------------------------------------------

namespace Kavri::GeomFixes {

RayAndBodyIntersect::RayAndBodyIntersect(const Vector3d& origin, const Vector3d& direction)
    : origin_(origin), direction_(direction) {}

bool RayAndBodyIntersect::Get(const std::vector<int>& bodies, const std::vector<int>& transforms,
                              std::vector<Result>& results) const {
  results.clear();
  bool ok = true;
  Guarded("RayAndBodyIntersect::Get", [&] {
    gp_Dir d;
    if (!ToDir(PK_VECTOR_t{{direction_.x, direction_.y, direction_.z}}, d)) {
      ok = false;
      return Fail(PK_ERROR_bad_value, "RayAndBodyIntersect::Get", "the ray has no direction");
    }
    const gp_Lin ray(gp_Pnt(origin_.x, origin_.y, origin_.z), d);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      if (!bodies[i]) continue;
      std::vector<int> kept;
      const auto shapes = PlacedShapes({bodies[i]}, {i < transforms.size() ? transforms[i] : 0},
                                       "RayAndBodyIntersect::Get", &kept);
      if (shapes.empty()) {
        if (!Session::Get().FindBody(bodies[i])) ok = false;
        continue;
      }
      IntCurvesFace_ShapeIntersector inter;
      inter.Load(shapes[0], 1e-9);
      inter.Perform(ray, -1e-9, Precision::Infinite());
      if (!inter.IsDone()) continue;
      TopTools_IndexedMapOfShape faces;
      TopExp::MapShapes(shapes[0], TopAbs_FACE, faces);
      for (int k = 1; k <= inter.NbPnt(); ++k) {
        const double w = std::max(0.0, inter.WParameter(k));
        const gp_Pnt p = inter.Pnt(k);
        const int fi = faces.FindIndex(inter.Face(k));
        results.push_back(Result{w * w, Vector3d(p.X(), p.Y(), p.Z()), bodies[i],
                                 fi ? Session::Get().FaceTag(bodies[i], fi) : 0});
      }
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const Result& a, const Result& b) { return a.squaredDistance < b.squaredDistance; });
    return PK_ERROR_no_errors;
  });
  if (!ok) kvpk::concurrency::Manager::flushLastError(true);
  return ok;
}

}  // namespace Kavri::GeomFixes
