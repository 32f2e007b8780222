// Shapes as keys of the last few results of a costly computation on them: a
// document's bodies are asked for the same box or section again and again,
// and a body read from a file is not changed in place.

#pragma once

#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_TShape.hxx>
#include <gp_Trsf.hxx>

#include "kavri/math/LCSystem.h"
#include "kavri/win/RecentResults.h"

#include <array>
#include <cstddef>
#include <vector>

namespace kvgeom {

// A shape as a key: its geometry and where and which way round it stands.
// Holding the geometry keeps its address from being reused by another.
struct PlacedShapeKey {
  Handle(TopoDS_TShape) shape;
  std::array<double, 12> placement{};
  int orientation = 0;

  static PlacedShapeKey Of(const TopoDS_Shape& s) {
    const gp_Trsf t = s.Location().Transformation();
    PlacedShapeKey key{s.TShape(), {}, static_cast<int>(s.Orientation())};
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 4; ++c) key.placement[static_cast<std::size_t>((r - 1) * 4 + c - 1)] = t.Value(r, c);
    return key;
  }
  bool operator==(const PlacedShapeKey& o) const {
    return shape == o.shape && placement == o.placement && orientation == o.orientation;
  }
};

// Placed shapes seen in a frame: what a measure of them there is taken of.
struct ShapesInFrameKey {
  std::vector<PlacedShapeKey> shapes;
  std::array<double, 12> frame{};

  ShapesInFrameKey(const std::vector<TopoDS_Shape>& placed, const LCSystem& system) {
    for (const TopoDS_Shape& shape : placed) shapes.push_back(PlacedShapeKey::Of(shape));
    std::size_t i = 0;
    for (const KVM::SSE::Vector3d* v : {&system.origin, &system.xAxis, &system.yAxis, &system.zAxis})
      for (const double c : {v->x, v->y, v->z}) frame[i++] = c;
  }
  bool operator==(const ShapesInFrameKey&) const = default;
};

using Kavri::Win::RecentResults;

}  // namespace kvgeom
