#pragma once
// Shape helpers of the kernel stand-in (OpenCASCADE).

#include <Bnd_Box.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <optional>

#include "kavri/geometry/ReadProgress.h"
#include <vector>

namespace kvgeom {

TopoDS_Compound MakeCompound(const std::vector<TopoDS_Shape>& shapes);
// The shape itself when there is one, else a compound of all.
TopoDS_Shape Combine(const std::vector<TopoDS_Shape>& shapes);

// Chains the edges into wires, joining ends closer than tol. The edges are
// rebuilt on their curves with shared vertices; each use in a wire runs after
// the previous one (the new edges themselves run along their curves). An
// input edge's orientation is its preferred direction. Answers the wires in
// the order of their first edge (and, in sources, the input index of each use
// in the order the uses were added, which TopoDS_Iterator repeats); nullopt
// when an edge has no curve or cannot be rebuilt.
std::optional<std::vector<TopoDS_Wire>> ChainEdges(
    const std::vector<TopoDS_Edge>& edges, double tol,
    std::vector<std::vector<std::size_t>>* sources = nullptr);

// Connected pieces of a shape (solids, faces, free edges, free vertices that
// share a vertex belong together), each as a shape of its own: solids as a
// solid or compound of solids, faces as a shell or compound, free edges as
// wires.
std::vector<TopoDS_Shape> Components(const TopoDS_Shape& shape);

// Exact extents of a shape in the coordinates of a frame (no tolerances
// added); an empty box when the shape has no geometry.
Bnd_Box ExactBox(const TopoDS_Shape& shape);
// Watched: a void box once the progress says stop.
Bnd_Box ExactBox(const TopoDS_Shape& shape, const Kavri::Geometry::ReadProgress& progress);
Bnd_Box ExactBoxIn(const TopoDS_Shape& shape, const gp_Ax3& frame);

// The plane of a planar set of edges (wire, edges of a shape), if any.
std::optional<gp_Pln> PlaneOfEdges(const TopoDS_Shape& shape, double tol);

// The normal of the plane of a planar set of edges, turned so that the first
// closed wire runs counter-clockwise about it.
std::optional<gp_Dir> PlanarNormal(const TopoDS_Shape& shape, double tol);

// A face bounded by closed wires in a plane: the outermost wire is the outer
// boundary, wires nested inside become holes (even-odd by nesting depth; each
// nesting level adds one face). Answers the faces, empty when the wires are
// not closed or not planar.
std::vector<TopoDS_Face> FacesFromPlanarWires(const std::vector<TopoDS_Wire>& wires,
                                              const std::optional<gp_Pln>& plane, double tol);

// Points of the shape: its vertices and samples along its edges (for
// approximate searches).
std::vector<gp_Pnt> SamplePoints(const TopoDS_Shape& shape, int perEdge);

// Length of an edge (of its 3D curve between its parameters).
double EdgeLength(const TopoDS_Edge& edge);

}  // namespace kvgeom
