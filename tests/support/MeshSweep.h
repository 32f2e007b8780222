#pragma once
// The sweep of the mesh calculations over reliefs made from a seed
// (SeededRelief.h): each relief in a box of stock 2 mm above its top, roughed
// in layers, plunge roughed from its section at its bottom and layer by layer,
// and finished in even-scallop offsets, each run through kavricam as a user
// runs it and judged apart from the calculation: `simulate --check` finds no
// notch on the stock (the roughs) nor on the part (all), and the stock a rough
// leaves above the part stays within a depth step over the part's plan.
// Plunges from one section are not measured so: the part's section at that
// level keeps them from whatever stands over it.

#include "ScratchFolder.h"
#include "SeededRelief.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace Kavri::Testing {

// The reliefs of the whole sweep (`make sweep`, bench_mesh_sweep): seeds 1 to this.
inline constexpr unsigned kMeshSweepSeeds = 20;

struct MeshSweepRun {
    const char* machining;
    bool rough;         // judged on the stock too, and by the stock it leaves
    // Of a rough: the most it may leave over the part's plan. 0 for the one
    // section's plunges, which leave by design what stands inside it higher up.
    double depthStep;
};

inline const std::vector<MeshSweepRun>& MeshSweepRuns() {
    static const std::vector<MeshSweepRun> runs = {
        {"rough", true, 8}, {"plunge-first", true, 0}, {"plunge-each", true, 10}, {"cusp", false, 0}};
    return runs;
}

// The document: the relief "relief.stl" in its box of stock; flutes of 25 mm
// on the rough's bull-nose mill and its holder, twice as wide, 40 mm above its
// tip: both lower than the tallest blocks, so the rough checks the tool's
// body for collisions.
// A tool held in a holder of one diameter, `height` above its tip.
inline nlohmann::json WithHolder(nlohmann::json tool, double diameter, double height) {
    tool["holder"] = {{"name", "chuck"},
                      {"elements", {{{"name", "body"}, {"bottomDiameter", diameter}, {"topDiameter", diameter}, {"length", 30}}}}};
    tool["toolHeight"] = height;
    return tool;
}

inline nlohmann::json MeshSweepDocument(double stockTop) {
    const auto tool = [](const char* id, const char* logic, double diameter, double corner, double flutes) {
        nlohmann::json p = {{"Diameter", diameter}, {"CuttingLength", flutes}, {"WorkingLength", 120}};
        if (corner > 0) p["CornerRadius"] = corner;
        return nlohmann::json{{"id", id}, {"logic", logic}, {"parameters", p}};
    };
    // The one section of the first-layer plunge lies 1 mm above the plate
    // (at the plate's own bottom the section is the whole stock).
    const auto plunge = [](const char* id, const char* mode) {
        nlohmann::json p = {{"Strategy/Strategy", "Rough"}, {"Strategy/CalculateByDepth", true},
                            {"Strategy/DepthStep", 10}, {"Strategy/StepAlongTrajectory", 4},
                            {"Geometry/ContourControlMode", mode}};
        if (std::string(mode) == "FirstLayer")
            p.update({{"Geometry/SectionLevel/Numeric", SeededRelief::kPlate + 1},
                      {"Geometry/SectionLevel/TotalOffsetMode", false}});
        return nlohmann::json{{"id", id},
                              {"strategy", "276F80A4-B315-4EA0-895F-AACD15739C6F"},
                              {"tool", "d10"},
                              {"parameters", p}};
    };
    return {{"format", "kavricam-job"},
            {"version", 2},
            {"units", {{"length", "mm"}, {"angle", "deg"}}},
            {"coordinateSystems",
             {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
            {"bodies",
             {{{"id", "relief"}, {"file", "relief.stl"}},
              {{"id", "box"}, {"box", {{"min", {0, 0, 0}}, {"max", {SeededRelief::kSize, SeededRelief::kSize, stockTop}}}}}}},
            {"parts", {{{"id", "part"}, {"bodies", {"relief"}}}}},
            {"stocks", {{{"id", "stock"}, {"bodies", {"box"}}}}},
            {"tools",
             {WithHolder(tool("bull12", "BullnoseMill", 12, 2, 25), 24, 40), tool("d10", "CylinderMill", 10, 0, 100),
              tool("ball6", "SphereMill", 6, 0, 40)}},
            {"machinings",
             {{{"id", "rough"},
               {"strategy", "6FC33699-69FB-4C42-9E21-BBD2BD67E909"},
               {"tool", "bull12"},
               {"parameters",
                {{"Strategy/Strategies", "Rough"}, {"Strategy/PassForm", "Equidistant"},
                 {"Strategy/CalculateByDepth", true}, {"Strategy/DepthStep", 8}, {"Geometry/CollisionControl", true}}}},
              plunge("plunge-first", "FirstLayer"), plunge("plunge-each", "EachLayer"),
              {{"id", "cusp"},
               {"strategy", "B7007174-9868-47C4-B90A-CBC53E2B0BEE"},
               {"tool", "ball6"},
               {"parameters",
                {{"Geometry/MachiningGeometry", "Mesh"}, {"Strategy/PassForm", "Equidistant"},
                 {"Strategy/MaxStepover", 1.5}, {"Strategy/CutTolerance", 0.1}}}}}}};
}

// What one run of one relief came to.
struct MeshSweepOutcome {
    std::string failure;  // why generate or simulate failed; empty when they ran
    int stockNotches = 0, partNotches = 0;
    double left = 0;      // a rough: the stock's volume left above the part, mm^3
    double bound = 0;     // and the most it may be
};

// The relief of the seed written into the scratch folder with its document.
inline void WriteMeshSweepJob(const ScratchFolder& scratch, const SeededRelief& relief) {
    relief.WriteStl(scratch.Folder() / "relief.stl");
    std::ofstream(scratch.Folder() / "job.kcam.json") << MeshSweepDocument(relief.Highest() + 2).dump(1);
}

inline MeshSweepOutcome RunMeshSweep(const ScratchFolder& scratch, const SeededRelief& relief, const MeshSweepRun& run) {
    MeshSweepOutcome o;
    const std::string machining = std::string(" --machining ") + run.machining;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out" + machining);
    if (generate.exitCode != 0) return o.failure = "generate: " + generate.err, o;
    const std::string simulate = "simulate job.kcam.json --stages out --check --accuracy 0" + machining;
    const Outcome part = scratch.Kavricam(simulate + " --source part");
    o.partNotches = Notches(part.out);
    if (part.exitCode != 0 && o.partNotches == 0) return o.failure = "simulate the part: " + part.err, o;
    if (!run.rough) return o;
    const Outcome stock = scratch.Kavricam(simulate + " --report stock.json");
    o.stockNotches = Notches(stock.out);
    if (stock.exitCode != 0 && o.stockNotches == 0) return o.failure = "simulate the stock: " + stock.err, o;
    const nlohmann::json report = nlohmann::json::parse(std::ifstream(scratch.Folder() / "stock.json"));
    o.left = report.at("volume").get<double>() - relief.Volume();
    o.bound = run.depthStep > 0 ? SeededRelief::kSize * SeededRelief::kSize * run.depthStep
                                : std::numeric_limits<double>::infinity();
    return o;
}

}  // namespace Kavri::Testing
