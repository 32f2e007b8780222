#pragma once
// What the verifier draws into: the renderer interface that receives indexed
// triangle meshes under 32-bit ids, the visitor through which a renderer makes
// itself known, and the mesh type of stock exports.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "kavri/kernel/mwMesh.h"

namespace VerifierUtil {

// One vertex as the verifier delivers it (40 bytes): colour (red, green, blue in
// 0..1 and an unused fourth value), position in millimetres, unit normal.
struct mwvVertex {
    float color[4];
    float position[3];
    float normal[3];
};
static_assert(sizeof(mwvVertex) == 40);

class mwvIndexedAbstractRenderer;
class mwvSimulation4d;

// The verifier's side of the hand-over: a renderer passes itself to the visit
// operation of its own kind, and the verifier then sends it what that kind takes
// (meshes to an indexed renderer, stock snapshots to a four-axis object).
class mwvRendererVisitor {
public:
    virtual ~mwvRendererVisitor() = default;
    virtual void Visit(mwvIndexedAbstractRenderer& renderer) = 0;
    virtual void Visit(mwvSimulation4d& simulation) = 0;
};

class mwvAbstractRendererBase {
public:
    virtual ~mwvAbstractRendererBase() = default;
    virtual void SetMeshVisible(std::uint32_t id, bool visible) = 0;
    virtual void RemoveMesh(std::uint32_t id) = 0;
    // Passes this renderer to the visitor's operation of its kind.
    virtual void AcceptVisitor(mwvRendererVisitor& visitor) = 0;
};

// A renderer of indexed triangle meshes: three indices per triangle into the
// vertex array. The verifier sends a mesh per stock tile (id = tile number) and
// the current tool at its pose (id ToolMeshId); an id whose mesh became empty is
// removed. The arrays live only for the call.
class mwvIndexedAbstractRenderer : public mwvAbstractRendererBase {
public:
    static constexpr std::uint32_t ToolMeshId = 0xFFFFFFF0u;

    virtual void SetMesh(std::uint32_t id, const mwvVertex* vertices, std::uint32_t vertexCount,
                         const std::uint32_t* indices, std::uint32_t indexCount) = 0;
    // Called once at the end of every render; nothing to do for most renderers.
    virtual void RenderFinished() {}
    virtual void RemoveAllMeshes() = 0;
};

// The mesh type of stock exports: a single-precision mesh in millimetres.
class StockExportMesh : public cadcam::mwTMesh<float> {
public:
    StockExportMesh() : cadcam::mwTMesh<float>(1) {}
    explicit StockExportMesh(cadcam::mwTMesh<float> mesh) : cadcam::mwTMesh<float>(std::move(mesh)) {}
};

// A band of grid lines of a stock export, handed over as soon as it is made:
// its triangles (counter-clockwise seen from outside) and the points they use,
// in millimetres, carried by the export's frame. Faces end at a band's edges;
// a point on the edge shared with a neighbouring band (`shared`) keeps its
// number in the whole mesh (`numbers`: the points of the whole mesh are those
// of the bands in their order, each numbered where it is first used).
struct StockExportBand {
    std::array<std::int32_t, 2> lines{0, 0};  // its first and last grid line across Y
    std::vector<cadcam::mwTPoint3d<float>> points;
    std::vector<std::int32_t> numbers;
    std::vector<std::uint8_t> shared;
    std::vector<std::array<std::int32_t, 3>> triangles;  // indices into points
    std::vector<std::uint8_t> normals;                   // per triangle, an index into axes
    std::array<cadcam::mwTPoint3d<float>, 6> axes;       // +Z, -Z, +X, -X, +Y, -Y
};

class StockExportBandSink {
public:
    virtual ~StockExportBandSink() = default;
    // The bands come in order, -Y first; the band lives only for the call.
    virtual void Band(const StockExportBand& band) = 0;
};

}  // namespace VerifierUtil
