#pragma once
// Bodies placed by their transforms and shapes moved into a frame, shared by
// the box and the wire algorithms.

#include <TopoDS_Shape.hxx>

#include <vector>

#include "kavri/math/LCSystem.h"

namespace kvgeom {

// The transformed shapes of the bodies (bad tags flushed and skipped); kept
// gets the tag of each body that gave a shape.
std::vector<TopoDS_Shape> PlacedShapes(const std::vector<int>& bodies, const std::vector<int>& transforms,
                                       const char* fn, std::vector<int>* kept = nullptr);
TopoDS_Shape InSystem(const TopoDS_Shape& s, const LCSystem& system);

}  // namespace kvgeom
