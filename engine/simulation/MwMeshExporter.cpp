#include "engine/simulation/MwMeshExporter.h"

#include <vector>

namespace Kavri::Cam::MW {

void MwMeshExporter::SetMesh(std::uint32_t, const VerifierUtil::mwvVertex* vertices, std::uint32_t vertexCount,
                             const std::uint32_t* indices, std::uint32_t indexCount) {
    using Mesh = cadcam::mwTMesh<float>;
    std::vector<Mesh::Point> points, normals;
    points.reserve(vertexCount);
    normals.reserve(vertexCount);
    for (std::uint32_t v = 0; v < vertexCount; ++v) {
        const VerifierUtil::mwvVertex& vertex = vertices[v];
        points.emplace_back(vertex.position[0], vertex.position[1], vertex.position[2]);
        normals.emplace_back(vertex.normal[0], vertex.normal[1], vertex.normal[2]);
    }
    std::vector<Mesh::Triangle> triangles(indexCount / 3);
    for (std::size_t t = 0; t < triangles.size(); ++t)
        for (std::size_t k = 0; k < 3; ++k) {
            const auto index = static_cast<std::int32_t>(indices[t * 3 + k]);
            triangles[t].points[k] = triangles[t].normals[k] = index;
        }
    // The kernel mesh checks every index against its lists.
    mesh_->Append(Mesh(std::move(points), std::move(normals), std::move(triangles), mesh_->GetUnits()));
}

}  // namespace Kavri::Cam::MW
