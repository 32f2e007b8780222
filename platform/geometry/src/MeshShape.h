#pragma once
// The B-rep of a triangle mesh: a planar face per triangle, sewn by shared
// edges into a shell, a solid when the shell is closed.

#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <functional>
#include <string>

#include "Session.h"

namespace kvgeom {

struct MeshShape {
  TopoDS_Shape shape;  // null when no face could be made, or when stopped
  std::string why;     // why there is no shape, when there is none
  bool stopped = false;
  // For a shell that is not closed: how many edges are open and where one is.
  std::string open;
};

// Points closer than the vertex tolerance are one vertex; a triangle with two
// corners at one vertex, or of no area, gives no face. `step`, when given, is
// told how many of the triangles are made, now and then, and answers false to
// stop.
MeshShape MeshToShape(const MeshRec& mesh,
                      const std::function<bool(std::size_t done, std::size_t total)>& step = {});

}  // namespace kvgeom
