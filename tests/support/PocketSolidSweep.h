#pragma once
// The sweep of the two-axis rough over pockets made from a seed
// (PocketGenerator.h) as solids: a block 20 mm high, under 1 mm more of
// stock, with the pocket 8 mm deep at its top (its walls drafted where the pocket has a draft, its
// islands standing up to the top; open on a side where the pocket runs out
// past the stock's edge, the block ending there), its rim drawn as a profile
// at the top. Each pass form roughs it from a block of stock as a user runs
// it through kavricam, with the gouge check on (and the tool allowed a tool
// diameter beyond the stock of an open pocket), judged by `simulate --check`:
// no notch on the part, nor on the stock.

#include "PocketGenerator.h"
#include "ScratchFolder.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <TopoDS.hxx>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace Kavri::Testing {

// The pockets of the whole sweep (`make sweep`, bench_pocket_solid_sweep): seeds 1 to this.
inline constexpr unsigned kPocketSolidSweepSeeds = 20;

struct PocketSolid {
    static constexpr double kTop = 20, kDepth = 8, kTool = 6;
    static constexpr double kFloor = kTop - kDepth;
    GeneratedPocket pocket;
    // How the passes link, by the seed: over the rapid gap (the default), or
    // at the feed through the level above, across it or down along the way.
    int links;
    explicit PocketSolid(unsigned seed) : pocket(GeneratePocket(seed, kTool)), links(static_cast<int>(seed % 3)) {}

    // How far the walls stand in at height z.
    double InsetAt(double z) const { return (kTop - z) * std::tan(pocket.draftDeg * std::numbers::pi / 180); }

    // The block round the pocket: the stock's outline of an open pocket, else its outline grown by 2 tool diameters.
    std::vector<P2> Block() const {
        if (!pocket.stock.empty()) return pocket.stock;
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const P2 p : pocket.loops.front())
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        const double m = 2 * kTool;
        return {{x0 - m, y0 - m}, {x1 + m, y0 - m}, {x1 + m, y1 + m}, {x0 - m, y1 + m}};
    }

    // The part as a BREP: the block less the pocket's cavity, each loop's
    // wall a ruled face between its outline at one height and the other.
    void WriteBrep(const std::filesystem::path& file) const {
        const auto wire = [](const std::vector<P2>& loop, double z) {
            BRepBuilderAPI_MakePolygon polygon;
            for (const P2 p : loop) polygon.Add(gp_Pnt(p.x, p.y, z));
            polygon.Close();
            return polygon.Wire();
        };
        // A loop's prism from below the floor (or from it) to above the top, drafted.
        const auto prism = [&](std::size_t k, double z0, double z1) {
            BRepOffsetAPI_ThruSections sections(true, true);
            sections.AddWire(wire(pocket.LoopsInset(InsetAt(z0))[k], z0));
            sections.AddWire(wire(pocket.LoopsInset(InsetAt(z1))[k], z1));
            sections.Build();
            return sections.Shape();
        };
        const std::vector<P2> b = Block();
        TopoDS_Shape cavity = prism(0, kFloor, kTop + 1);
        for (std::size_t k = 1; k < pocket.loops.size(); ++k)
            cavity = BRepAlgoAPI_Cut(cavity, prism(k, kFloor - 1, kTop + 2)).Shape();
        const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(b[0].x, b[0].y, 0), gp_Pnt(b[2].x, b[2].y, kTop)).Shape();
        BRepTools::Write(BRepAlgoAPI_Cut(block, cavity).Shape(), file.string().c_str());
    }

    static std::vector<const char*> PassForms() { return {"Equidistant", "ParallelPasses", "Adaptive"}; }

    nlohmann::json Document() const {
        const std::vector<P2> b = Block();
        const nlohmann::json bodies = {{{"id", "block"}, {"file", "pocket.brep"}},
                                       {{"id", "raw"}, {"box", {{"min", {b[0].x, b[0].y, 0}}, {"max", {b[2].x, b[2].y, kTop + 1}}}}}};
        nlohmann::json curves = nlohmann::json::array();
        for (const auto& loop : pocket.LoopsInset(0)) {
            nlohmann::json points = nlohmann::json::array();
            for (const P2 p : loop) points.push_back({p.x, p.y});
            curves.push_back({{"polyline", points}, {"closed", true}});
        }
        nlohmann::json machinings = nlohmann::json::array();
        for (const char* form : PassForms()) {
            nlohmann::json p = {{"Geometry/SourceGeometry", "UserDefined"},
                                {"Geometry/Elements", {{{"object", "rim"}}}},
                                {"Geometry/GougeCheck", true},
                                {"Strategy/StrategyType", "Rough"},
                                {"Strategy/PassForm", form},
                                {"Strategy/DepthStep", 4},
                                {"Strategy/MaxStepoverDistance", pocket.stepoverShare * kTool}};
            if (!pocket.stock.empty()) p.update({{"Geometry/UseStock", true}, {"Geometry/GoingBeyondStock", kTool}});
            if (links > 0) {
                const std::string t = "AuxiliaryTransformations/Transition/";
                const int movement = links == 1 ? 0 : 1;  // horizontal, direct
                p.update({{t + "LayerTransitionType", 2}, {t + "AreaTransitionType", 2},
                          {t + "LayerMovementType", movement}, {t + "AreaMovementType", movement}});
            }
            for (const auto& [group, level] : {std::pair{"SectionLevel", kTop}, {"MaxZ", kTop + 1}, {"MinZ", kFloor}})
                p.update({{std::string("Geometry/") + group + "/Numeric", level},
                          {std::string("Geometry/") + group + "/TotalOffset", level},
                          {std::string("Geometry/") + group + "/TotalOffsetMode", true}});
            machinings.push_back({{"id", form},
                                  {"strategy", "F85674DA-7CB1-4186-99B9-F443D38D9500"},
                                  {"tool", "d6"},
                                  {"parameters", p}});
        }
        return {{"format", "kavricam-job"},
                {"version", 2},
                {"units", {{"length", "mm"}, {"angle", "deg"}}},
                {"coordinateSystems",
                 {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
                {"bodies", bodies},
                {"parts", {{{"id", "part"}, {"bodies", {"block"}}}}},
                {"stocks", {{{"id", "stock"}, {"bodies", {"raw"}}}}},
                {"tools",
                 {{{"id", "d6"},
                   {"logic", "CylinderMill"},
                   {"parameters", {{"Diameter", kTool}, {"CuttingLength", 20}, {"WorkingLength", 40}}}}}},
                {"workplanes", {{{"id", "top"}, {"origin", {0, 0, kTop}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
                {"profiles", {{{"id", "rim"}, {"plane", "top"}, {"curves", curves}}}},
                {"machinings", machinings}};
    }
};

// What the pocket's pass forms break, a line each (naming the pocket), empty when they hold.
inline std::string JudgePocketSolid(const ScratchFolder& scratch, unsigned seed) {
    const PocketSolid solid(seed);
    solid.WriteBrep(scratch.Folder() / "pocket.brep");
    std::ofstream(scratch.Folder() / "job.kcam.json") << solid.Document().dump(1);
    std::string verdict;
    for (const char* form : PocketSolid::PassForms()) {
        const std::string machining = std::string(" --machining ") + form, what = solid.pocket.name + ", " + form + ": ";
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out" + machining);
        if (generate.exitCode != 0) {
            verdict += what + "generate failed: " + generate.err + "\n";
            continue;
        }
        const std::string simulate = "simulate job.kcam.json --stages out --check --accuracy 0" + machining;
        for (const char* source : {" --source part", ""}) {
            const Outcome run = scratch.Kavricam(simulate + source);
            const int notches = Notches(run.out);
            if (notches > 0) verdict += what + std::to_string(notches) + " notches on the " + (*source ? "part" : "stock") + "\n";
            else if (run.exitCode != 0) verdict += what + "simulate failed: " + run.err + "\n";
        }
    }
    return verdict;
}

}  // namespace Kavri::Testing
