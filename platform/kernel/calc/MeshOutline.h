#pragma once
// What of a set of triangle meshes lies above a height, seen from above: the
// outlines layered calculators keep their tools out of.

#include <array>
#include <vector>

#include "calc/Geom.h"
#include "calc/Poly2D.h"

namespace kvmw::calc {

struct MeshTri {
    std::array<Point, 3> p;
    double maxZ = 0;
};

// Triangles of meshes, highest first once sorted.
class TriangleSet {
public:
    void Add(const mwMeshArray& meshes);
    void Sort();
    bool Empty() const { return tris_.empty(); }
    const std::vector<MeshTri>& Triangles() const { return tris_; }

    // What of the triangles lies at or above z, seen from above (needs Sort).
    poly::Area OutlineAbove(double z) const;
    // The outlines above each of the heights, given from the top down, built
    // one band at a time: each adds what lies between it and the one above.
    std::vector<poly::Area> OutlinesAbove(const std::vector<double>& heights) const;

    // The box of all points; false when there are none.
    bool Box(double& x0, double& y0, double& x1, double& y1, double& z0, double& z1) const;

private:
    std::vector<MeshTri> tris_;
};

// The area a tool's centre keeps to within boundaries its diameter touches:
// the meshes' outline seen from above, its radius inside it.
poly::Area ContactBoundaryArea(const mwMeshArray& boundaries, double toolRadius, double arcTolerance);

}  // namespace kvmw::calc
