#pragma once
// An axis-aligned bounding-box tree over the triangles of meshes, for queries
// of the triangles under a tool seen from above: the tree is split on the
// longer side of the triangles' centres in the plane, and every node knows the
// highest point below it, so a search for the highest contact skips whole
// branches that lie lower than the best answer found so far.

#include <cstdint>
#include <vector>

#include "calc/Geom.h"
#include "kavri/kernel/mwMesh.h"

namespace kvmw::calc {

class MeshIndex {
public:
    struct Triangle {
        Point a, b, c;
        Point normal;  // unit, turned upwards (z >= 0); zero for a degenerate triangle
        double minX, minY, maxX, maxY, minZ, maxZ;
    };

    void Add(const cadcam::mwTMesh<double>& mesh);
    void Add(const mwMeshArray& meshes);
    void Add(const Point& a, const Point& b, const Point& c);
    // Builds the tree; call after the last Add and before the first query.
    void Build();

    bool Empty() const { return tris_.empty(); }
    std::size_t Size() const { return tris_.size(); }
    const std::vector<Triangle>& Triangles() const { return tris_; }
    // The box of all corners; false when there are none.
    bool Bounds(Point& lo, Point& hi) const;

    // Calls visit(triangle) for every triangle whose box in the plane meets the
    // rectangle [x0, x1] x [y0, y1], whose top lies above `floor` and whose
    // box `reach(minX, minY, maxX, maxY, maxZ, floor)` says may hold something
    // above the floor; a branch of the tree is left whole where its box does
    // not (reach must answer false for a box only where it answers false for
    // every box within it). The visitor answers the floor for the rest of the
    // search (the best height so far, or the floor it was given).
    template <class Reach, class Visit>
    void Query(double x0, double y0, double x1, double y1, double floor, Reach&& reach, Visit&& visit) const {
        if (nodes_.empty()) return;
        std::uint32_t stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& n = nodes_[stack[--top]];
            if (n.maxZ <= floor || n.minX > x1 || n.maxX < x0 || n.minY > y1 || n.maxY < y0) continue;
            if (!reach(n.minX, n.minY, n.maxX, n.maxY, n.maxZ, floor)) continue;
            if (n.count > 0) {
                for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
                    const Triangle& t = tris_[i];
                    if (t.maxZ <= floor || t.minX > x1 || t.maxX < x0 || t.minY > y1 || t.maxY < y0) continue;
                    if (!reach(t.minX, t.minY, t.maxX, t.maxY, t.maxZ, floor)) continue;
                    floor = visit(t);
                }
                continue;
            }
            // The higher child first: its contacts raise the floor for the other.
            const std::uint32_t l = n.first, r = n.first + 1;
            if (nodes_[l].maxZ >= nodes_[r].maxZ) {
                stack[top++] = r, stack[top++] = l;
            } else {
                stack[top++] = l, stack[top++] = r;
            }
        }
    }

private:
    struct Node {
        double minX, minY, maxX, maxY, maxZ;
        std::uint32_t first;  // leaf: first triangle; inner node: left child (right child follows)
        std::uint32_t count;  // triangles of a leaf, 0 for an inner node
    };
    void BuildNode(std::uint32_t slot, std::uint32_t first, std::uint32_t count, int depth);

    std::vector<Triangle> tris_;
    std::vector<Node> nodes_;
};

}  // namespace kvmw::calc
