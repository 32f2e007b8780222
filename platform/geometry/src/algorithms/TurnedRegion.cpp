#include "TurnedRegion.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <set>

#include "Shapes.h"

namespace kvgeom {

std::optional<TopoDS_Shape> UniteRegions(const std::vector<TopoDS_Shape>& regions, double tolerance) {
  if (regions.size() == 1) return regions.front();
  BRepAlgoAPI_Fuse fuse;
  TopTools_ListOfShape args, tools;
  args.Append(regions.front());
  for (std::size_t i = 1; i < regions.size(); ++i) tools.Append(regions[i]);
  fuse.SetArguments(args);
  fuse.SetTools(tools);
  fuse.SetFuzzyValue(std::max(tolerance, 1e-9));
  fuse.Build();
  if (!fuse.IsDone() || fuse.HasErrors()) return std::nullopt;
  ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), Standard_True, Standard_True, Standard_False);
  unify.Build();
  return unify.Shape();
}

namespace {

// A point of the solids seen in the half plane: its distance from the axis,
// its height along it and the angle of its half plane.
struct Turned {
  double r, z, angle;
};

// Points over the solids' surfaces: the nodes of a mesh about as fine as the
// tolerance, and its triangles' middles (a plane face meshes into its corners
// only). Meshed on a copy, so that the solids keep their own meshes.
std::vector<Turned> SurfacePoints(const std::vector<TopoDS_Shape>& solids, double tolerance) {
  const TopoDS_Shape copy = BRepBuilderAPI_Copy(Combine(solids), Standard_True, Standard_False).Shape();
  BRepMesh_IncrementalMesh mesh(copy, std::max(tolerance, 1e-5), Standard_False, 0.35, Standard_False);
  std::vector<Turned> points;
  const auto add = [&](const gp_Pnt& p) { points.push_back({std::hypot(p.X(), p.Y()), p.Z(), std::atan2(p.Y(), p.X())}); };
  for (TopExp_Explorer ex(copy, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& face = TopoDS::Face(ex.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(face, location);
    if (t.IsNull()) continue;
    const gp_Trsf placed = location.Transformation();
    for (int i = 1; i <= t->NbNodes(); ++i) add(t->Node(i).Transformed(placed));
    // A triangle's middle on a curved face lies off the surface by the
    // mesh's sag, inside a hollow by as much as the tolerance: it is taken
    // on the surface at the middle of the corners' parameters.
    const BRepAdaptor_Surface surface(face);
    const bool plane = surface.GetType() == GeomAbs_Plane;
    if (!plane && !t->HasUVNodes()) continue;
    for (int i = 1; i <= t->NbTriangles(); ++i) {
      int a = 0, b = 0, c = 0;
      t->Triangle(i).Get(a, b, c);
      if (plane) {
        add(gp_Pnt((t->Node(a).XYZ() + t->Node(b).XYZ() + t->Node(c).XYZ()) / 3).Transformed(placed));
        continue;
      }
      const gp_XY uv = (t->UVNode(a).XY() + t->UVNode(b).XY() + t->UVNode(c).XY()) / 3;
      add(surface.Value(uv.X(), uv.Y()));
    }
  }
  return points;
}

using Polygon = std::vector<gp_Pnt2d>;

// The outer loops of the region's faces as polygons in (x, z), their curves
// chorded much finer than the tolerance.
std::vector<Polygon> OuterLoops(const TopoDS_Shape& region, double tolerance) {
  std::vector<Polygon> loops;
  for (TopExp_Explorer ex(region, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face face = TopoDS::Face(ex.Current());
    Polygon loop;
    for (BRepTools_WireExplorer w(BRepTools::OuterWire(face), face); w.More(); w.Next()) {
      if (BRep_Tool::Degenerated(w.Current())) continue;
      BRepAdaptor_Curve curve(w.Current());
      GCPnts_QuasiUniformDeflection chords(curve, tolerance / 20);
      if (!chords.IsDone() || chords.NbPoints() < 2) continue;
      const bool reversed = w.Current().Orientation() == TopAbs_REVERSED;
      const int n = chords.NbPoints();
      for (int i = 1; i < n; ++i) {
        const gp_Pnt p = chords.Value(reversed ? n + 1 - i : i);
        loop.emplace_back(p.X(), p.Z());
      }
    }
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

bool Inside(const Polygon& loop, double x, double z) {
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const gp_Pnt2d& a = loop[i];
    const gp_Pnt2d& b = loop[j];
    if ((a.Y() > z) != (b.Y() > z) && x < (b.X() - a.X()) * (z - a.Y()) / (b.Y() - a.Y()) + a.X()) in = !in;
  }
  return in;
}

double DistanceTo(const Polygon& loop, double x, double z) {
  double best = 1e300;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const double ax = loop[j].X(), az = loop[j].Y(), dx = loop[i].X() - ax, dz = loop[i].Y() - az;
    const double length = dx * dx + dz * dz;
    const double s = length > 0 ? std::clamp(((x - ax) * dx + (z - az) * dz) / length, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(x - ax - s * dx, z - az - s * dz));
  }
  return best;
}

// How far a point lies outside the region (0 inside it).
double Outside(const std::vector<Polygon>& loops, const Turned& p) {
  double nearest = 1e300;
  for (const Polygon& loop : loops) {
    if (Inside(loop, p.r, p.z)) return 0;
    nearest = std::min(nearest, DistanceTo(loop, p.r, p.z));
  }
  return nearest;
}

// The faces where the solids meet the half plane at the angle, laid into the
// XZ half plane.
void SectionsAt(const std::vector<TopoDS_Shape>& solids, double angle, double reach, double z0, double z1,
                std::vector<TopoDS_Shape>& regions) {
  gp_Trsf turn;
  turn.SetRotation(gp::OZ(), angle);
  // u along X (0 .. reach), v along Z.
  BRepBuilderAPI_MakeFace half(gp_Pln(gp_Ax3(gp::Origin(), gp::DY().Reversed(), gp::DX())), 0, reach, z0, z1);
  const TopoDS_Shape face = half.Face().Moved(TopLoc_Location(turn));
  for (const TopoDS_Shape& solid : solids) {
    BRepAlgoAPI_Common common(solid, face);
    if (!common.IsDone() || common.HasErrors()) continue;
    const TopoDS_Shape cut = common.Shape().Moved(TopLoc_Location(turn.Inverted()));
    for (TopExp_Explorer ex(cut, TopAbs_FACE); ex.More(); ex.Next()) regions.push_back(ex.Current());
  }
}

// Whether every face of the solid lies on a surface turned about Z (a plane
// across the axis, a cylinder, cone, sphere or torus about it, a surface of
// revolution about it): its edges are then circles about Z, so every half
// plane meets it in the same section.
bool TurnedAboutZ(const TopoDS_Shape& solid) {
  constexpr double kAngular = 1e-9, kLinear = 1e-7;
  const auto onAxis = [&](const gp_Ax1& axis) {
    return axis.Direction().IsParallel(gp::DZ(), kAngular) && std::hypot(axis.Location().X(), axis.Location().Y()) < kLinear;
  };
  bool any = false;
  for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
    any = true;
    const BRepAdaptor_Surface s(TopoDS::Face(ex.Current()));
    bool turned = false;
    switch (s.GetType()) {
      case GeomAbs_Plane: turned = s.Plane().Axis().Direction().IsParallel(gp::DZ(), kAngular); break;
      case GeomAbs_Cylinder: turned = onAxis(s.Cylinder().Axis()); break;
      case GeomAbs_Cone: turned = onAxis(s.Cone().Axis()); break;
      case GeomAbs_Torus: turned = onAxis(s.Torus().Axis()); break;
      case GeomAbs_Sphere: turned = onAxis(gp_Ax1(s.Sphere().Location(), gp::DZ())); break;
      case GeomAbs_SurfaceOfRevolution: turned = onAxis(s.AxeOfRevolution()); break;
      default: break;
    }
    if (!turned) return false;
  }
  return any;
}

// Not fuzzy to the tolerance: that would snap the sections onto each
// other's edges, and what each round gains back onto the edges before.
constexpr double kFineFuse = 1e-7;

}  // namespace

bool RegionAtAnyTolerance(const std::vector<TopoDS_Shape>& solids, double tolerance) {
  return tolerance >= kFineFuse && !solids.empty() &&
         std::all_of(solids.begin(), solids.end(), [](const TopoDS_Shape& solid) { return TurnedAboutZ(solid); });
}

std::optional<TopoDS_Shape> TurnedRegion(const std::vector<TopoDS_Shape>& solids, double tolerance, int samples,
                                         double reach, double z0, double z1) {
  // Solids turned about the axis give their section at any angle; the
  // others are sampled.
  std::vector<TopoDS_Shape> turned, sampled;
  for (const TopoDS_Shape& solid : solids) (TurnedAboutZ(solid) ? turned : sampled).push_back(solid);
  if (sampled.empty()) {
    std::vector<TopoDS_Shape> regions;
    SectionsAt(turned, 0, reach, z0, z1, regions);
    if (regions.empty()) return TopoDS_Shape();
    return UniteRegions(regions, std::min(tolerance, kFineFuse));
  }
  std::vector<double> angles;
  const int n = std::max(1, samples);
  for (int k = 0; k < n; ++k) angles.push_back(2 * M_PI * k / n);
  std::vector<TopoDS_Shape> regions;
  for (const double a : angles) SectionsAt(solids, a, reach, z0, z1, regions);
  if (regions.empty()) return TopoDS_Shape();
  std::optional<TopoDS_Shape> united = UniteRegions(regions, std::min(tolerance, kFineFuse));
  if (!united) return std::nullopt;

  // A turned solid meets every half plane in the same section; a bar of
  // another shape (a hexagon, a forging) reaches out between the angles
  // sampled, farther the coarser they are: cut it again midway in each gap
  // a point of it falls outside by more than half the tolerance.
  const std::vector<Turned> points = SurfacePoints(solids, tolerance);
  const double allowed = tolerance / 2;
  // Twelve rounds and gaps down to a ten-thousandth of a radian leave a
  // corner of a bar 50 mm across out by a micrometre at most.
  constexpr int kRounds = 12;
  constexpr double kLeastGap = 1e-4;  // radians
  double missed = 0;
  for (int round = 0;; ++round) {
    const std::vector<Polygon> loops = OuterLoops(*united, tolerance);
    std::set<double> bisected;
    missed = 0;
    for (const Turned& p : points) {
      const double out = Outside(loops, p);
      if (out <= allowed) continue;
      missed = std::max(missed, out);
      // The gap between the sampled angles the point's half plane lies in.
      const double at = p.angle < 0 ? p.angle + 2 * M_PI : p.angle;
      const auto after = std::upper_bound(angles.begin(), angles.end(), at);
      const double from = after == angles.begin() ? angles.back() - 2 * M_PI : *std::prev(after);
      const double to = after == angles.end() ? angles.front() + 2 * M_PI : *after;
      if (to - from > kLeastGap) bisected.insert(std::fmod((from + to) / 2 + 2 * M_PI, 2 * M_PI));
    }
    if (missed <= allowed || bisected.empty() || round == kRounds) break;
    std::vector<TopoDS_Shape> more;
    for (TopExp_Explorer ex(*united, TopAbs_FACE); ex.More(); ex.Next()) more.push_back(ex.Current());
    for (const double a : bisected) SectionsAt(solids, a, reach, z0, z1, more);
    united = UniteRegions(more, kFineFuse);
    if (!united) return std::nullopt;
    angles.insert(angles.end(), bisected.begin(), bisected.end());
    std::sort(angles.begin(), angles.end());
  }
  return united;
}

}  // namespace kvgeom
