#pragma once
// A renderer that gathers every mesh the verifier sends during one render into
// one kernel mesh (millimetres), for a body that is taken as a whole rather
// than shown: removals and visibility changes are ignored.

#include "kavri/verifier/mwMachSimVerifier.h"
#include "kavri/verifier/mwvRenderer.h"

#include <cstdint>

namespace Kavri::Cam::MW {

class MwMeshExporter : public VerifierUtil::mwvIndexedAbstractRenderer {
public:
    MwMeshExporter() : mesh_(new cadcam::mwTMesh<float>(1)) {}

    void SetMeshVisible(std::uint32_t, bool) override {}
    void RemoveMesh(std::uint32_t) override {}
    void AcceptVisitor(VerifierUtil::mwvRendererVisitor& visitor) override { visitor.Visit(*this); }
    // Appends the mesh: its points and normals, a triangle per index triple (a
    // remainder of one or two indices is ignored).
    void SetMesh(std::uint32_t id, const VerifierUtil::mwvVertex* vertices, std::uint32_t vertexCount,
                 const std::uint32_t* indices, std::uint32_t indexCount) override;
    void RemoveAllMeshes() override {}

    // What was gathered; shared, so it outlives the exporter.
    const mwvMeshPtr& GetMesh() const { return mesh_; }

private:
    mwvMeshPtr mesh_;
};

}  // namespace Kavri::Cam::MW
