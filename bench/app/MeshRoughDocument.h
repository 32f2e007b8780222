#pragma once
// A document whose part is read from "mesh.stl" beside it, roughed in offsets
// 5 mm deep ("rough") with a 12 mm bull-nose mill from a block 100 mm square
// and 30 mm high.

#include <filesystem>
#include <fstream>

namespace Kavri::Bench {

inline void WriteRoughDocument(const std::filesystem::path& file) {
    std::ofstream(file) << R"({ "format": "kavricam-job", "version": 1, "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [{ "id": "mcs", "kind": "machine", "origin": [0, 0, 0], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] }],
  "bodies": [{ "id": "mesh", "file": "mesh.stl" }, { "id": "raw", "box": { "min": [0, 0, 0], "max": [100, 100, 30] } }],
  "part": { "id": "part", "bodies": ["mesh"], "allowance": { "common": 0.5 } },
  "stock": { "id": "stock", "bodies": ["raw"] },
  "tools": [{ "id": "bull-12", "logic": "BullnoseMill",
              "parameters": { "Diameter": 12, "CornerRadius": 2, "CuttingLength": 30, "WorkingLength": 60, "Teeth": 3 } }],
  "machinings": [{ "id": "rough", "strategy": "6FC33699-69FB-4C42-9E21-BBD2BD67E909", "tool": "bull-12",
    "geometry": { "mcs": "mcs" },
    "parameters": { "Strategy/Strategies": "Rough", "Strategy/PassForm": "Equidistant",
                    "Strategy/CalculateByDepth": true, "Strategy/DepthStep": 5 } }] }
)";
}

}  // namespace Kavri::Bench
