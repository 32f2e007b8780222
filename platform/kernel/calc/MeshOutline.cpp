#include "calc/MeshOutline.h"

#include <algorithm>
#include <limits>

namespace kvmw::calc {
namespace {

using poly::Polyline;

// The part of a planar polygon on one side of the height z (above when `keepAbove`).
std::vector<Point> ClipAt(const std::vector<Point>& polygon, double z, bool keepAbove) {
    std::vector<Point> out;
    const auto inside = [&](const Point& p) { return keepAbove ? p.z() >= z : p.z() <= z; };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            const double f = (z - a.z()) / (b.z() - a.z());
            out.push_back(a + (b - a) * f);
        }
    }
    return out;
}

Polyline Flat(const std::vector<Point>& polygon) {
    Polyline out;
    for (const Point& p : polygon) out.push_back({p.x(), p.y()});
    return out;
}

}  // namespace

void TriangleSet::Add(const mwMeshArray& meshes) {
    for (const auto& mesh : meshes.GetMeshes()) {
        const auto& points = mesh.GetPoints();
        for (const auto& t : mesh.GetTriangles()) {
            MeshTri tri{{points.at(t.points[0]), points.at(t.points[1]), points.at(t.points[2])}, 0};
            tri.maxZ = std::max({tri.p[0].z(), tri.p[1].z(), tri.p[2].z()});
            tris_.push_back(tri);
        }
    }
}

void TriangleSet::Sort() {
    std::sort(tris_.begin(), tris_.end(), [](const MeshTri& a, const MeshTri& b) { return a.maxZ > b.maxZ; });
}

poly::Area TriangleSet::OutlineAbove(double z) const {
    std::vector<Polyline> polygons;
    for (const MeshTri& t : tris_) {
        if (t.maxZ < z) break;
        Polyline clipped = Flat(ClipAt({t.p.begin(), t.p.end()}, z, true));
        if (clipped.size() >= 3) polygons.push_back(std::move(clipped));
    }
    return poly::UnionOfPolygons(polygons);
}

std::vector<poly::Area> TriangleSet::OutlinesAbove(const std::vector<double>& heights) const {
    std::vector<poly::Area> out;
    poly::Area above;
    double upper = std::numeric_limits<double>::infinity();
    std::size_t first = 0;  // triangles before it lie wholly above the band
    for (const double z : heights) {
        std::vector<Polyline> band;
        for (std::size_t i = first; i < tris_.size(); ++i) {
            const MeshTri& t = tris_[i];
            if (t.maxZ < z) break;
            const double minZ = std::min({t.p[0].z(), t.p[1].z(), t.p[2].z()});
            if (minZ > upper) {
                if (i == first) ++first;
                continue;
            }
            std::vector<Point> piece = ClipAt({t.p.begin(), t.p.end()}, z, true);
            if (t.maxZ > upper) piece = ClipAt(piece, upper, false);
            Polyline flat = Flat(piece);
            if (flat.size() >= 3) band.push_back(std::move(flat));
        }
        if (!band.empty()) above = poly::Union(above, poly::UnionOfPolygons(band));
        out.push_back(above);
        upper = std::min(upper, z);
    }
    return out;
}

bool TriangleSet::Box(double& x0, double& y0, double& x1, double& y1, double& z0, double& z1) const {
    if (tris_.empty()) return false;
    x0 = y0 = z0 = std::numeric_limits<double>::infinity();
    x1 = y1 = z1 = -x0;
    for (const MeshTri& t : tris_)
        for (const Point& p : t.p) {
            x0 = std::min(x0, p.x()), y0 = std::min(y0, p.y()), z0 = std::min(z0, p.z());
            x1 = std::max(x1, p.x()), y1 = std::max(y1, p.y()), z1 = std::max(z1, p.z());
        }
    return true;
}

poly::Area ContactBoundaryArea(const mwMeshArray& boundaries, double toolRadius, double arcTolerance) {
    TriangleSet set;
    set.Add(boundaries);
    set.Sort();
    return poly::Offset(set.OutlineAbove(-std::numeric_limits<double>::infinity()), -toolRadius, arcTolerance);
}

}  // namespace kvmw::calc
