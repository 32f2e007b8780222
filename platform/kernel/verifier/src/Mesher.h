#pragma once
// Meshes of the dexel stock: a render mesh per tile (faces of equal height and
// colour merged within the tile), and the export of the whole stock (faces
// merged across the grid within a tolerance, optionally closed).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Grid.h"
#include "kavri/verifier/mwMachSimVerifier.h"

namespace kvv {

// How surfaces are coloured.
struct ColorContext {
    int kind = 2;
    std::array<float, 3> stock{0.5f, 0.5f, 0.5f};
    std::array<float, 3> collision{1.0f, 0.0f, 0.0f};
    std::vector<std::array<float, 3>> tagColors;  // by surface tag; grey when missing
    // Depth colouring: the check model on the same grid and the colours below the
    // lower limit, between the limits and above the upper one.
    std::shared_ptr<const std::vector<TilePtr>> check;
    float lower = -0.01f, upper = -0.001f;
    std::array<float, 3> deep{1, 0, 0}, between{1, 1, 0}, above{0.5f, 0.5f, 0.5f};
};

struct TileMesh {
    std::vector<VerifierUtil::mwvVertex> vertices;
    std::vector<std::uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// The render mesh of one tile: its columns' faces and the walls on its own column
// boundaries, on its +X and +Y edges and, for the first tile of a row or column,
// on the grid's outer edge.
void MeshTile(const GridDesc& grid, const std::vector<TilePtr>& tiles, int tile, const ColorContext& colors,
              TileMesh& out);

// Meshes the listed tiles (in parallel, a bounded number at a time) and sends
// them to the renderer in the list's order; an empty tile's mesh is removed.
void SendTiles(const GridDesc& grid, const std::vector<TilePtr>& tiles, const std::vector<int>& list,
               const ColorContext& colors, VerifierUtil::mwvIndexedAbstractRenderer& renderer);

// The whole stock as one mesh in millimetres, carried by the settings' frame.
cadcam::mwTMesh<float> ExportMesh(const GridDesc& grid, const std::vector<TilePtr>& tiles,
                                  const mwvExportSettings& settings, bool closed);

// The export's grid rows per band when it is handed over band by band.
constexpr int kExportBandRows = 16;

// The same mesh made and handed to the sink `rows` grid rows at a time (0 or
// more than the grid has: the whole grid as one band), so that only the bands
// being made are held; faces crossing from one band into the next are split
// on the line between them.
void ExportBands(const GridDesc& grid, const std::vector<TilePtr>& tiles, const mwvExportSettings& settings,
                 bool closed, int rows, VerifierUtil::StockExportBandSink& sink);

}  // namespace kvv
