#include "ScaledShape.h"

#include <BRepTools_Modifier.hxx>
#include <BRepTools_TrsfModification.hxx>
#include <BRep_Builder.hxx>
#include <Message_ProgressScope.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <vector>

namespace kvgeom {
namespace {

TopoDS_Shape Modified(const TopoDS_Shape& shape, const gp_Trsf& scale, const Message_ProgressRange& range) {
  BRepTools_Modifier modifier(shape);
  modifier.Perform(new BRepTools_TrsfModification(scale), range);
  return modifier.IsDone() ? modifier.ModifiedShape(shape) : TopoDS_Shape();
}

// The parts of a compound when no vertex belongs to two of them (a part's
// edges and faces then belong to it alone); empty otherwise, or when broken
// off.
std::vector<TopoDS_Shape> PartsApart(const TopoDS_Shape& shape, Message_ProgressScope& scope) {
  std::vector<TopoDS_Shape> parts;
  if (shape.ShapeType() != TopAbs_COMPOUND) return parts;
  TopTools_MapOfShape seen;
  for (TopoDS_Iterator it(shape); it.More() && scope.More(); it.Next()) {
    TopTools_MapOfShape own;
    for (TopExp_Explorer v(it.Value(), TopAbs_VERTEX); v.More(); v.Next())
      if (own.Add(v.Current()) && !seen.Add(v.Current())) return {};
    parts.push_back(it.Value());
  }
  if (!scope.More() || parts.size() < 2) return {};
  return parts;
}

}  // namespace

TopoDS_Shape ScaledShape(const TopoDS_Shape& shape, double factor, const Message_ProgressRange& range) {
  if (std::abs(factor - 1.0) < 1e-15) return shape;
  gp_Trsf scale;
  scale.SetScale(gp_Pnt(0, 0, 0), factor);
  // One modification of the whole would first copy all its geometry without
  // a break (about a second for 20 MB of text).
  Message_ProgressScope scope(range, nullptr, 1);
  const std::vector<TopoDS_Shape> parts = PartsApart(shape, scope);
  if (!scope.More()) return TopoDS_Shape();
  if (parts.empty()) return Modified(shape, scale, scope.Next());
  Message_ProgressScope each(scope.Next(), nullptr, static_cast<double>(parts.size()));
  BRep_Builder builder;
  TopoDS_Compound scaled;
  builder.MakeCompound(scaled);
  for (const TopoDS_Shape& part : parts) {
    if (!each.More()) return TopoDS_Shape();
    const TopoDS_Shape done = Modified(part, scale, each.Next());
    if (done.IsNull()) return done;
    builder.Add(scaled, done);
  }
  return scaled;
}

}  // namespace kvgeom
