// Exact boxes of shapes: the extremes of their points, without tolerances.

#include "RecentResults.h"
#include "Shapes.h"
#include "WatchedSteps.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <optional>
#include <vector>

namespace kvgeom {

namespace {

// Whether a face's extremes along any direction lie on its boundary: true of
// a surface straight along one parameter (a plane, cylinder, cone or
// extrusion), on which a height is linear along each straight line, so its
// largest and smallest values over the face are at the ends of a line.
bool ExtremesOnBoundary(const TopoDS_Face& face) {
  switch (BRepAdaptor_Surface(face, Standard_False).GetType()) {
  case GeomAbs_Plane:
  case GeomAbs_Cylinder:
  case GeomAbs_Cone:
  case GeomAbs_SurfaceOfExtrusion:
    break;
  default:
    return false;
  }
  bool anyEdge = false;
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
    if (BRep_Tool::Degenerated(edge)) continue;
    // An edge known by its curves on surfaces alone has no curve to bound.
    if (!BRep_Tool::IsGeometric(edge)) return false;
    anyEdge = true;
  }
  return anyEdge;
}

void AddExact(const TopoDS_Shape& shape, Bnd_Box& box) {
  BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
}

Bnd_Box ExactFaceBox(const TopoDS_Face& face) {
  Bnd_Box box;
  if (!ExtremesOnBoundary(face)) {
    AddExact(face, box);
    return box;
  }
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
    if (!BRep_Tool::Degenerated(TopoDS::Edge(e.Current()))) AddExact(e.Current(), box);
  return box;
}

bool Inside(const Bnd_Box& inner, const Bnd_Box& outer) {
  if (inner.IsVoid()) return true;
  if (outer.IsVoid()) return false;
  double a[6], b[6];
  inner.Get(a[0], a[1], a[2], a[3], a[4], a[5]);
  outer.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
  for (int i = 0; i < 3; ++i)
    if (a[i] < b[i] || a[i + 3] > b[i + 3]) return false;
  return true;
}

// The faces' exact boxes cost a search over each surface. A face whose
// plain box (which holds it, grown by its tolerances) lies within the box
// found so far cannot widen it and is left out; the faces that reach out
// furthest are taken first, so that few remain to search.
// A void box once the progress says stop.
Bnd_Box ComputeExactBox(const TopoDS_Shape& shape, const Kavri::Geometry::ReadProgress& progress) {
  Bnd_Box box;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  // Told by the faces sorted out; the few searched after them check the stop.
  WatchedSteps steps(progress, "measuring", static_cast<std::size_t>(faces.Extent()));
  struct Searched {
    TopoDS_Face face;
    Bnd_Box plain;
  };
  std::vector<Searched> searched;
  for (int i = 1; i <= faces.Extent(); ++i) {
    if (!steps.Step()) return Bnd_Box();
    const TopoDS_Face& face = TopoDS::Face(faces(i));
    if (ExtremesOnBoundary(face)) {
      box.Add(ExactFaceBox(face));
      continue;
    }
    Bnd_Box plain;
    BRepBndLib::Add(face, plain, Standard_False);
    searched.push_back({face, plain});
  }
  for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next()) AddExact(e.Current(), box);
  for (TopExp_Explorer v(shape, TopAbs_VERTEX, TopAbs_EDGE); v.More(); v.Next()) AddExact(v.Current(), box);
  const auto size = [](const Bnd_Box& b) { return b.IsVoid() ? 0.0 : b.SquareExtent(); };
  std::stable_sort(searched.begin(), searched.end(),
                   [&](const Searched& a, const Searched& b) { return size(a.plain) > size(b.plain); });
  for (const Searched& s : searched) {
    if (!steps.Step()) return Bnd_Box();
    if (!Inside(s.plain, box)) box.Add(ExactFaceBox(s.face));
  }
  return box;
}

// The boxes already found, by the shape and where it stands.
RecentResults<PlacedShapeKey, Bnd_Box, 32>& Cache() {
  static RecentResults<PlacedShapeKey, Bnd_Box, 32> cache;
  return cache;
}

}  // namespace

Bnd_Box ExactBox(const TopoDS_Shape& shape) { return ExactBox(shape, {}); }

Bnd_Box ExactBox(const TopoDS_Shape& shape, const Kavri::Geometry::ReadProgress& progress) {
  Bnd_Box box;
  if (shape.IsNull()) return box;
  if (const std::optional<Bnd_Box> known = Cache().Find(PlacedShapeKey::Of(shape))) return *known;
  box = ComputeExactBox(shape, progress);
  // A box broken off is no box of the shape.
  if (progress.stop && progress.stop()) return Bnd_Box();
  Cache().Keep(PlacedShapeKey::Of(shape), box);
  return box;
}

}  // namespace kvgeom
