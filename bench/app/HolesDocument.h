#pragma once
// A document of a plate drilled at N points of a 4 mm grid by one machining
// ("drill"): holes 2 mm across and 5 mm deep.

#include <cmath>
#include <filesystem>
#include <fstream>

namespace Kavri::Bench {

// With `onePoint` every hole is drilled at the first point (a point picked
// again and again), the points of the grid standing unused.
inline void WriteHolesDocument(const std::filesystem::path& file, int holes, bool onePoint = false) {
    const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
    const double step = 4, width = side * step + 4;
    std::ofstream out(file);
    out << R"({ "format": "kavricam-job", "version": 1, "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [{ "id": "mcs", "kind": "machine", "origin": [0, 0, 20], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] }],
  "bodies": [{ "id": "plate", "box": { "min": [0, 0, 0], "max": [)" << width << ", " << width << R"(, 20] } }],
  "part": { "id": "part", "bodies": ["plate"] }, "stock": { "id": "stock", "bodies": ["plate"] },
  "safetyZones": [{ "id": "clearance", "kind": "plane", "coordinateSystem": "mcs", "position": [)"
        << width / 2 << ", " << width / 2 << R"(, 30], "size": { "length": )" << width + 20 << R"(, "width": )"
        << width + 20 << R"( } }],
  "tools": [{ "id": "drill-2", "logic": "DrillAxialTool",
              "parameters": { "Diameter": 2, "PointAngle": 118, "CuttingLength": 20, "WorkingLength": 30 } }],
  "points": [)";
    for (int i = 0; i < holes; ++i)
        out << (i ? ",\n" : "\n") << R"({ "id": "h)" << i << R"(", "position": [)" << 4 + (i % side) * step << ", "
            << 4 + (i / side) * step << ", 20] }";
    out << R"(],
  "machinings": [{ "id": "drill", "strategy": "062FBE67-1E47-4A9E-A8B9-13FDEABA92A8", "tool": "drill-2",
    "geometry": { "mcs": "mcs", "safetyZone": "clearance" },
    "parameters": { "Strategy/HoleBottom": 1,
      "MachiningRegimes/PlungeSpindleSpeed/Total": { "value": 1500, "unit": "rpm" },
      "MachiningRegimes/PlungeFeedRate/Total": { "value": 80, "unit": "mm/min" },
      "MachiningRegimes/ProcessFeedRate/Total": { "value": 150, "unit": "mm/min" },
      "MachiningRegimes/BottomDepartureFeedRate/Total": { "value": 60, "unit": "mm/min" },
      "MachiningRegimes/FeedRate": { "value": 150, "unit": "mm/min" },
      "Geometry/Holes": [)";
    for (int i = 0; i < holes; ++i)
        out << (i ? ",\n" : "\n") << R"({ "Point": { "object": "h)" << (onePoint ? 0 : i) << R"(" }, "Diameter": 2, "Depth": 5 })";
    out << "] } }] }\n";
}

}  // namespace Kavri::Bench
