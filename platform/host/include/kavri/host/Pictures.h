#pragma once
// Scene objects made of triangles rather than kernel bodies: an imported 3D
// picture (groups of points and triangles), a voxel picture, and the mesh
// object a command makes from triangles. Points are in metres.

#include "kavri/host/ModelObject.h"

#include <cstdint>
#include <vector>

// An imported triangle picture: point groups (x, y, z per point) and triangle
// groups (three point indices each) read from a file.
class ImportPicture3D : public SelScnObj {
public:
    int GetGroupType() const override { return GR_Picture117; }
    void AddGroup(std::vector<float> points, std::vector<std::int32_t> triangles, std::uint32_t colour = 0x808080);
    // Every group; the flag asks nothing different here.
    void GetGeometryData(std::vector<std::vector<float>>& points, std::vector<std::vector<std::int32_t>>& triangles,
                         std::vector<std::uint32_t>& colours, bool flag) const;

private:
    std::vector<std::vector<float>> points_;
    std::vector<std::vector<std::int32_t>> triangles_;
    std::vector<std::uint32_t> colours_;
};

namespace kv3d {
// A voxel picture's surface as points and triangles.
class VoxelPicture : public SelScnObj {
public:
    VoxelPicture(std::vector<float> points, std::vector<std::int32_t> triangles)
        : points_(std::move(points)), triangles_(std::move(triangles)) {}
    int GetGroupType() const override { return GR_Picture336; }
    void GetGeometryData(std::vector<float>& points, std::vector<std::int32_t>& triangles) const {
        points = points_;
        triangles = triangles_;
    }

private:
    std::vector<float> points_;
    std::vector<std::int32_t> triangles_;
};
}  // namespace kv3d

// A mesh object of the document: vertices and normals (x, y, z each, in the
// document's length unit) and triangles of vertex indices, in one colour.
class CKVMeshObject : public SelScnObj {
public:
    static constexpr int kGroupType = 118;
    CKVMeshObject(std::vector<float> vertices, std::vector<float> normals, std::vector<std::int32_t> triangles,
                  std::uint32_t colour)
        : vertices_(std::move(vertices)), normals_(std::move(normals)), triangles_(std::move(triangles)), colour_(colour) {}
    int GetGroupType() const override { return kGroupType; }
    const std::vector<float>& GetVertices() const { return vertices_; }
    const std::vector<float>& GetNormals() const { return normals_; }
    const std::vector<std::int32_t>& GetTriangles() const { return triangles_; }
    std::uint32_t GetColour() const { return colour_; }

private:
    std::vector<float> vertices_, normals_;
    std::vector<std::int32_t> triangles_;
    std::uint32_t colour_;
};

// Mass properties of a kernel body (a solid encloses its volume; other bodies
// enclose none). Lengths in metres.
class CKVBodyProperties {
public:
    explicit CKVBodyProperties(int body) : body_(body) {}
    // False when the body cannot be measured.
    bool AskSolidProperties();
    double GetVolume() const { return volume_; }

private:
    int body_;
    double volume_ = 0.0;
};

// Merges neighbouring triangles that lie in one plane: points (x, y, z each)
// and triangles (three indices each) in, the simplified arrays out. A point
// whose triangles all lie in one plane (normals within `angle` degrees, their
// corners in the plane within float precision) is taken out and its
// neighbourhood triangulated anew, so the surface and the volume it encloses
// stay as they were. False (outputs untouched) for inconsistent input.
bool RemeshPlanarPatches(const std::vector<float>& points, const std::vector<std::int32_t>& indices,
                         std::vector<float>& outPoints, std::vector<std::int32_t>& outIndices, double angle);
