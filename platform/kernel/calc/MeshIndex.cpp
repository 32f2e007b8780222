#include "calc/MeshIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvmw::calc {
namespace {

constexpr std::uint32_t kLeafSize = 4;
constexpr int kMaxDepth = 48;  // well inside the query's stack of 64

}  // namespace

void MeshIndex::Add(const Point& a, const Point& b, const Point& c) {
    Triangle t{a, b, c, {}, 0, 0, 0, 0, 0, 0};
    Point n = (b - a).Cross(c - a);
    const double len = n.Length();
    n = len > 0 ? n * (1.0 / len) : Point(0, 0, 0);
    if (n.z() < 0) n = n * -1.0;
    t.normal = n;
    t.minX = std::min({a.x(), b.x(), c.x()}), t.maxX = std::max({a.x(), b.x(), c.x()});
    t.minY = std::min({a.y(), b.y(), c.y()}), t.maxY = std::max({a.y(), b.y(), c.y()});
    t.minZ = std::min({a.z(), b.z(), c.z()}), t.maxZ = std::max({a.z(), b.z(), c.z()});
    tris_.push_back(t);
    nodes_.clear();
}

void MeshIndex::Add(const cadcam::mwTMesh<double>& mesh) {
    const auto& points = mesh.GetPoints();
    for (const auto& t : mesh.GetTriangles())
        Add(points.at(t.points[0]), points.at(t.points[1]), points.at(t.points[2]));
}

void MeshIndex::Add(const mwMeshArray& meshes) {
    for (const auto& mesh : meshes.GetMeshes()) Add(mesh);
}

bool MeshIndex::Bounds(Point& lo, Point& hi) const {
    if (tris_.empty()) return false;
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, z0 = x0, x1 = -x0, y1 = -x0, z1 = -x0;
    for (const Triangle& t : tris_) {
        x0 = std::min(x0, t.minX), y0 = std::min(y0, t.minY), z0 = std::min(z0, t.minZ);
        x1 = std::max(x1, t.maxX), y1 = std::max(y1, t.maxY), z1 = std::max(z1, t.maxZ);
    }
    lo = Point(x0, y0, z0), hi = Point(x1, y1, z1);
    return true;
}

void MeshIndex::Build() {
    nodes_.clear();
    if (tris_.empty()) return;
    nodes_.reserve(2 * tris_.size() / kLeafSize + 2);
    nodes_.push_back({});
    BuildNode(0, 0, static_cast<std::uint32_t>(tris_.size()), 0);
}

// Fills node `slot` with tris_[first, first + count), sorting them into its children.
void MeshIndex::BuildNode(std::uint32_t slot, std::uint32_t first, std::uint32_t count, int depth) {
    Node n{};
    n.minX = n.minY = std::numeric_limits<double>::infinity();
    n.maxX = n.maxY = n.maxZ = -std::numeric_limits<double>::infinity();
    double cx0 = n.minX, cy0 = n.minY, cx1 = n.maxX, cy1 = n.maxY;
    for (std::uint32_t i = first; i < first + count; ++i) {
        const Triangle& t = tris_[i];
        n.minX = std::min(n.minX, t.minX), n.maxX = std::max(n.maxX, t.maxX);
        n.minY = std::min(n.minY, t.minY), n.maxY = std::max(n.maxY, t.maxY);
        n.maxZ = std::max(n.maxZ, t.maxZ);
        const double x = (t.minX + t.maxX) / 2, y = (t.minY + t.maxY) / 2;
        cx0 = std::min(cx0, x), cx1 = std::max(cx1, x), cy0 = std::min(cy0, y), cy1 = std::max(cy1, y);
    }
    if (count <= kLeafSize || depth >= kMaxDepth) {
        n.first = first, n.count = count;
        nodes_[slot] = n;
        return;
    }
    const bool alongX = cx1 - cx0 >= cy1 - cy0;
    const auto mid = tris_.begin() + first + count / 2;
    std::nth_element(tris_.begin() + first, mid, tris_.begin() + first + count, [alongX](const Triangle& a, const Triangle& b) {
        return alongX ? a.minX + a.maxX < b.minX + b.maxX : a.minY + a.maxY < b.minY + b.maxY;
    });
    // The two children sit side by side so that an inner node names only the left one.
    const std::uint32_t children = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    n.first = children, n.count = 0;
    nodes_[slot] = n;
    const std::uint32_t half = count / 2;
    BuildNode(children, first, half, depth + 1);
    BuildNode(children + 1, first + half, count - half, depth + 1);
}

}  // namespace kvmw::calc
