// Every machining of every example through the collision gate: `kavricam
// simulate --check` plays each whole job against its stock and against its
// part, and the path checker's stock walk plays the milling and hole-making
// paths in document order against the raw block. Nothing may notch, rapid
// into material or feed a link through the air, except the simulation
// example's `crash`, which is there to be reported.

#include "PathChecker.h"
#include "PathCheckerStock.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <set>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;
using nlohmann::json;

namespace {

// Seconds a whole example's run may take.
constexpr int kGateTimeout = 1800;

// Machinings built to show a crash: they must notch.
const std::set<std::string> kBuiltToCrash = {"sim/crash"};

// Turning paths still pending.
const std::set<std::string> kTurningPending = {};

// Still open.
const std::set<std::string> kStillOpen = {};

// Hole-making and threading tools cut the hole's wall or the thread, which
// the part holds at its nominal size (a thread as its plain hole or
// cylinder): against the part they are judged by the drilling and thread
// rules of their own tests, not here.
bool CutsWhatThePartLeavesPlain(const json& tool) {
    const std::string logic = tool.value("logic", "");
    return logic.ends_with("AxialTool") || logic == "ThreadMill" || logic == "ThreadTurningCutter";
}

bool MakesHoles(const json& tool) {
    const std::string logic = tool.value("logic", "");
    return logic.ends_with("AxialTool") || logic == "ThreadMill";
}

// Notches per machining of a `simulate --report`.
std::map<std::string, int> Notches(const json& report) {
    std::map<std::string, int> notches;
    for (const json& e : report["events"])
        if (e["kind"] == "notch") ++notches[e["machining"].get<std::string>()];
    return notches;
}

// The tool of a milling or hole-making machining as the stock walk takes it:
// drills and the other axial tools as flat tools of their diameter (they take
// no less than their own cut, and their rapids stay above the material).
std::optional<ToolShape> ShapeOf(const json& tool) {
    const std::string logic = tool.value("logic", "");
    const json& p = tool.value("parameters", json::object());
    if (!p.contains("Diameter")) return std::nullopt;
    const double d = p["Diameter"].get<double>();
    if (logic == "SphereMill") return ToolShape::Ball(d);
    if (logic == "BullnoseMill") return ToolShape::BullNose(d, p.value("CornerRadius", 0.0));
    if (logic.find("Turning") != std::string::npos) return std::nullopt;
    return ToolShape::Flat(d);
}

// The machining's frame runs its tool along global Z.
bool AlongZ(const json& document, const json& machining) {
    const json& systems = document.value("coordinateSystems", json::array());
    std::string id = machining.value("geometry", json::object()).value("mcs", "");
    for (const json& cs : systems) {
        if (id.empty() && cs.value("kind", "") == "machine") id = cs["id"];
        if (cs["id"] != id) continue;
        const json z = cs.value("zAxis", json{0, 0, 1});
        return std::abs(z[0].get<double>()) < 1e-9 && std::abs(z[1].get<double>()) < 1e-9 && z[2].get<double>() > 0;
    }
    return true;
}

// The raw block of the document's stock, when it is one box.
std::optional<StockBox> RawBox(const json& document) {
    json stock = document.value("stock", json());
    if (stock.is_null() && document.contains("stocks")) stock = document["stocks"][0];
    if (stock.is_null() || stock["bodies"].size() != 1) return std::nullopt;
    for (const json& body : document["bodies"])
        if (body["id"] == stock["bodies"][0] && body.contains("box")) {
            const json& b = body["box"];
            return StockBox{{b["min"][0], b["min"][1], b["min"][2]}, {b["max"][0], b["max"][1], b["max"][2]}};
        }
    return std::nullopt;
}

// ---- planted faults ----------------------------------------------------------

// The simulation example's copy, changed by a case: its document and stages.
struct SimJob {
    fs::path folder;
    json document() const { return json::parse(ReadFile(folder / "sim.kcam.json")); }
    void Save(const json& doc) const { std::ofstream(folder / "sim.kcam.json") << doc.dump(1); }
    void SetTool(const std::string& id, const json& parameters) const {
        json doc = document();
        for (json& tool : doc["tools"])
            if (tool["id"] == id) tool["parameters"].update(parameters);
        Save(doc);
    }
    void SetStages(const std::string& machining, const json& stages) const {
        json file = json::parse(ReadFile(folder / "stages" / (machining + ".stages.json")));
        file["stages"] = stages;
        std::ofstream(folder / "stages" / (machining + ".stages.json")) << file.dump(1);
    }
};

json Point(double x, double y, double z) { return {{"kind", "Line3D"}, {"point", {x, y, z}}}; }
json Feed(double feed) { return {{"kind", "Feedrate"}, {"mode", 0}, {"feed", feed}, {"unit", "mm/min"}}; }
json FeedPerTurn(double value) { return {{"kind", "Feedrate"}, {"mode", 1}, {"value", value}, {"unit", "mm/rev"}}; }
json Spindle(double rpm) { return {{"kind", "SpindleSpeed"}, {"speed", rpm}, {"direction", 0}}; }
json Rapid() { return {{"kind", "Rapid"}}; }

// The example's slot with `before` in place of its feed stage, `after` halfway
// along the cut.
json SlotStages(const json& before, const json& after = json::array()) {
    json stages = {{{"kind", "MoveFrom3D"}, {"point", {-20, 8, 40}}}, Rapid(), Point(-20, 8, 24.5)};
    for (const json& s : before) stages.push_back(s);
    stages.push_back(Point(50, 8, 24.5));
    for (const json& s : after) stages.push_back(s);
    for (const json& s : json::array({Point(120, 8, 24.5), Rapid(), Point(120, 8, 40)})) stages.push_back(s);
    return stages;
}

// A feed through the vice jaw (x -12 to -2) from its outside and a rapid back.
json ThroughTheJawAndBack() {
    return {{{"kind", "MoveFrom3D"}, {"point", {-20, 40, 40}}}, Rapid(), Point(-20, 40, 10), Feed(300),
            Point(-5, 40, 10), Rapid(), Point(-20, 40, 10), Point(-20, 40, 40)};
}

// Rings of radius 20 about (50, y, 30) in the plane across +Y, cut with the
// tool along +Y from the face y = 30 of a 100 x 30 x 60 slab in four layers of
// 5 mm, each plunged at (70, y, 30) and then run as two half arcs or as
// `lines` straight pieces. The flutes, 12 mm long, reach 2 mm above the face
// on the last layer, in the groove the layers before cut: the shank meets
// nothing.
json RingStages(int lines) {
    json stages = {{{"kind", "MoveFrom3D"}, {"point", {70, 60, 30}}},
                   {{"kind", "ToolAxis"}, {"direction", {0, 1, 0}}},
                   {{"kind", "Rapid"}},
                   Point(70, 32, 30),
                   Feed(300)};
    for (int layer = 1; layer <= 4; ++layer) {
        const double y = 30.0 - 5.0 * layer;
        stages.push_back(Point(70, y, 30));
        if (lines == 0) {
            for (double end : {30.0, 70.0})
                stages.push_back({{"kind", "Arc3D"}, {"end", {end, y, 30}}, {"center", {50, y, 30}},
                                  {"normal", {0, 1, 0}}, {"radius", 20}});
            continue;
        }
        for (int k = 1; k <= lines; ++k) {
            const double a = 2 * std::numbers::pi * k / lines;
            stages.push_back(Point(50 + 20 * std::cos(a), y, 30 - 20 * std::sin(a)));
        }
    }
    stages.push_back({{"kind", "Rapid"}});
    stages.push_back(Point(70, 60, 30));
    return stages;
}

// The slab and a machining `ring` in a machine frame whose tool axis is +Y.
// A slab between the ring's tangents (z 5 to 55), its top and bottom faces
// touching the tool's side, is cut by the ring and a pass of the slot
// machining above it along +Z, so that the job mixes tool axes and the ring
// is played pose by pose.
void AddRingJob(const SimJob& job, int lines, bool tangentWithAnUprightPass = false) {
    json doc = job.document();
    doc["coordinateSystems"].push_back(
        {{"id", "side"}, {"kind", "machine"}, {"origin", {0, 30, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 1, 0}}});
    const double low = tangentWithAnUprightPass ? 5 : 0, high = tangentWithAnUprightPass ? 55 : 60;
    doc["bodies"].push_back({{"id", "slab"}, {"box", {{"min", {0, 0, low}}, {"max", {100, 30, high}}}}});
    doc["stocks"].push_back({{"id", "slab-stock"}, {"bodies", {"slab"}}});
    doc["tools"].push_back({{"id", "mill-12"},
                            {"logic", "CylinderMill"},
                            {"parameters", {{"Diameter", 10}, {"CuttingLength", 12}, {"WorkingLength", 50}}}});
    json ring = doc["machinings"][0];
    ring["id"] = "ring";
    ring["tool"] = "mill-12";
    ring["geometry"] = {{"stock", "slab-stock"}, {"mcs", "side"}};
    doc["machinings"].push_back(ring);
    if (tangentWithAnUprightPass) {
        json above = doc["machinings"][0];
        above["geometry"]["stock"] = "slab-stock";
        doc["machinings"] = {ring, above};
    }
    job.Save(doc);
    fs::copy_file(job.folder / "stages" / "slot.stages.json", job.folder / "stages" / "ring.stages.json");
    job.SetStages("ring", RingStages(lines));
    if (tangentWithAnUprightPass)
        job.SetStages("slot", {{{"kind", "MoveFrom3D"}, {"point", {-20, 15, 80}}}, Rapid(), Point(120, 15, 80)});
}

// The bar's turning pass (a right-hand rhombic 80° insert at 95°, its trailing
// edge 5° off the axis, reaching 1.04 mm above the tip) `depth` mm deep: along
// -Z from beyond the bar's end towards the chuck and out at 45°, or along +Z,
// away from the chuck, from beyond the bar's other end, its back edge leading.
json TurningPass(double depth, bool awayFromTheChuck) {
    const double x = 220 - depth;
    if (awayFromTheChuck)
        return {{{"kind", "MoveFrom3D"}, {"point", {230, 35, -15}}}, Rapid(), Point(x, 35, -15), Feed(150),
                Point(x, 35, 70), Rapid(), Point(230, 35, 70)};
    return {{{"kind", "MoveFrom3D"}, {"point", {230, 35, 70}}}, Rapid(), Point(x, 35, 70), Feed(150), Point(x, 35, 20),
            Point(222, 35, 20 + 222 - x), Rapid(), Point(230, 35, 20 + 222 - x)};
}

constexpr double kHalfRoot2 = std::numbers::sqrt2 / 2;

// The example's slot, then the tool turned to `axis`, a jump to (x, 35, 60)
// and a rapid down to (x, 35, z): each move starts where the jump put the
// tool, with its new axis.
json TiltedAfterAJump(const json& axis, double x, double z) {
    json stages = json::parse(ReadFile(ExamplesFolder() / "sim" / "stages" / "slot.stages.json"))["stages"];
    for (const json& s : json::array({{{"kind", "ToolAxis"}, {"direction", axis}},
                                      {{"kind", "MoveFrom3D"}, {"point", {x, 35, 60}}}, Rapid(), Point(x, 35, z)}))
        stages.push_back(s);
    return stages;
}

// A rapid along Y across the block (y -20 to 90) at x, its tip at z.
json RapidAcross(double x, double z) {
    return {{{"kind", "MoveFrom3D"}, {"point", {x, -20, 40}}}, Rapid(), Point(x, -20, z), Point(x, 90, z),
            Point(x, 90, 40)};
}

// The slot and the groove only, each with its own stages.
void TwoMachinings(const SimJob& job, const json& slot, const json& groove) {
    json doc = job.document();
    json kept = json::array();
    for (const json& m : doc["machinings"])
        if (m["id"] == "slot" || m["id"] == "groove") kept.push_back(m);
    doc["machinings"] = kept;
    job.Save(doc);
    job.SetStages("slot", slot);
    job.SetStages("groove", groove);
}

// The example's slot cut along its floor (z 24.5), then positioning moves back
// at z under the block.
json SlotAndPositioningBack(double z) {
    auto positioning = [](double x, double z) { return json{{"kind", "PositioningLine3D"}, {"point", {x, 8, z}}}; };
    return {{{"kind", "MoveFrom3D"}, {"point", {-20, 8, 40}}}, Rapid(), Point(-20, 8, 24.5), Feed(300),
            Point(120, 8, 24.5), positioning(120, z), positioning(-20, z), Rapid(), Point(-20, 8, 40)};
}

// The example with an Ø8 drill in the slot's place.
void DrillInTheSlot(const SimJob& job) {
    json doc = job.document();
    doc["tools"].push_back({{"id", "drill-8"},
                            {"logic", "DrillAxialTool"},
                            {"parameters", {{"Diameter", 8}, {"PointAngle", 118}, {"CuttingLength", 40}, {"WorkingLength", 60}}}});
    doc["machinings"][0]["tool"] = "drill-8";
    job.Save(doc);
}

struct Planted {
    const char* name;
    std::function<void(const SimJob&)> plant;
    std::string args;  // after `simulate sim.kcam.json --stages stages --check`
    int notches;       // -1: at least one
    const char* part;  // a part one of the notches names, or null
    const char* body;  // the body it names
    double removed;    // the volume the body loses, mm³ (negative: not judged)
    double surface;    // the surface of that cut, mm², for the cells' error
    double raw = -1;   // the body's volume before, mm³ (-1: the block, the slab or the jaw, as args say)
};

}  // namespace

// Faults planted in small jobs, each of which the gate reports, naming the
// tool part and the body, beside the clean paths it passes; the volumes
// removed are worked out on paper from the paths.
TEST(CollisionGate, PlantedFaultsAreReportedAndCleanPathsPass) {
    constexpr double kBlock = 100.0 * 70.0 * 30.0, kSlab = 100.0 * 30.0 * 60.0, kPart = 100.0 * 70.0 * 25.0;
    const double slot = 100.0 * 10.0 * 5.5, slotSurface = 100.0 * 10.0 + 2 * 100.0 * 5.5;
    const double ring = std::numbers::pi * (25.0 * 25.0 - 15.0 * 15.0) * 20.0;
    const double ringSurface = 2 * std::numbers::pi * (25.0 + 15.0) * 20.0 + std::numbers::pi * (25.0 * 25.0 - 15.0 * 15.0);
    auto shortTool = [](const char* id, double cutting, double working) {
        return [=](const SimJob& job) { job.SetTool(id, {{"CuttingLength", cutting}, {"WorkingLength", working}}); };
    };
    auto feed = [](json feedStage) {
        return [=](const SimJob& job) {
            json stages = json::parse(ReadFile(job.folder / "stages" / "slot.stages.json"))["stages"];
            stages[3] = feedStage;
            job.SetStages("slot", stages);
        };
    };
    auto slotWith = [](json before, json after = json::array()) {
        return [=](const SimJob& job) { job.SetStages("slot", SlotStages(before, after)); };
    };
    auto onlySlotAndGroove = [](const SimJob& job) {
        json doc = job.document();
        json kept = json::array();
        for (const json& m : doc["machinings"])
            if (m["id"] == "slot" || m["id"] == "groove") kept.push_back(m);
        doc["machinings"] = kept;
        job.Save(doc);
    };
    // The turning pass along the bar with its feed at `feed` per turn after `spindle`.
    auto turnAt = [](double feed, double spindle) {
        return [=](const SimJob& job) {
            json stages = json::parse(ReadFile(job.folder / "stages" / "turn.stages.json"))["stages"];
            stages[3] = FeedPerTurn(feed);
            stages.insert(stages.begin() + 3, Spindle(spindle));
            job.SetStages("turn", stages);
        };
    };
    const double jaw = 10.0 * 70.0 * 20.0;
    auto besideTheBlock = [](double tipZ) {
        return [=](const SimJob& job) {
            json doc = job.document();
            for (json& tool : doc["tools"])
                if (tool["id"] == "mill-short")
                    tool["extension"] = {{"name", "Long"},
                                         {"elements", {{{"name", "body"}, {"bottomDiameter", 16}, {"topDiameter", 16},
                                                        {"length", 30}}}}};
            job.Save(doc);
            job.SetStages("crash", {{{"kind", "MoveFrom3D"}, {"point", {112, 35, 70}}}, Rapid(), Point(112, 35, tipZ),
                                    Point(112, 35, 70)});
        };
    };
    const Planted cases[] = {
        {"flutes up to the shank: the holder plunged into the block", shortTool("mill-short", 15, 15), "--machining crash",
         -1, "holder", "stock", -1, 0},
        {"flutes up to the holder: the rapid through the block", shortTool("mill-short", 15, 15), "--machining crash", -1,
         "cutting", "stock", -1, 0},
        {"flutes as long as the tool cut the slot", shortTool("mill-10", 25, 25), "--machining slot", 0, nullptr, nullptr,
         slot, slotSurface},
        {"flutes longer than the tool cut the slot", shortTool("mill-10", 25, 24.9), "--machining slot", 0, nullptr,
         nullptr, slot, slotSurface},
        {"a cut at no feed", feed(Feed(0)), "--machining slot", 1, "cutting", "stock", slot, slotSurface},
        {"a cut at no feed per turn", feed({{"kind", "Feedrate"}, {"mode", 1}, {"value", 0}, {"unit", "mm/rev"}}),
         "--machining slot", 1, "cutting", "stock", slot, slotSurface},
        {"a cut at a negative feed", feed(Feed(-300)), "--machining slot", 1, "cutting", "stock", slot, slotSurface},
        // A feed per turn is a feed only while the spindle turns.
        {"a feed per turn at a turning spindle", slotWith({Spindle(3000), FeedPerTurn(0.1)}), "--machining slot", 0,
         nullptr, nullptr, slot, slotSurface},
        {"a feed per turn without any spindle speed", slotWith({FeedPerTurn(0.1)}), "--machining slot", 2, "cutting",
         "stock", slot, slotSurface},
        {"a feed per turn at spindle 0", slotWith({Spindle(0), FeedPerTurn(0.1)}), "--machining slot", 2, "cutting",
         "stock", slot, slotSurface},
        {"a feed per turn after the spindle was stopped", slotWith({Spindle(3000), Spindle(0), FeedPerTurn(0.1)}),
         "--machining slot", 2, "cutting", "stock", slot, slotSurface},
        {"a feed per turn at a negative spindle speed", slotWith({Spindle(-3000), FeedPerTurn(0.1)}), "--machining slot", 2,
         "cutting", "stock", slot, slotSurface},
        {"the spindle stopped halfway along a feed per turn", slotWith({Spindle(3000), FeedPerTurn(0.1)}, {Spindle(0)}),
         "--machining slot", 1, "cutting", "stock", slot, slotSurface},
        {"a feed per minute at a stopped spindle is a feed", slotWith({Spindle(0), Feed(300)}), "--machining slot", 0,
         nullptr, nullptr, slot, slotSurface},
        {"a turning pass per turn at a turning spindle", turnAt(0.2, 1000), "--machining turn", 0, nullptr, nullptr, -1,
         0},
        {"a turning pass per turn at spindle 0", turnAt(0.2, 0), "--machining turn", -1, "cutting", "stock", -1, 0},
        // The fixture stays whole: every contact with it is met.
        {"a feed through the vice jaw and a rapid back", [](const SimJob& job) { job.SetStages("slot", ThroughTheJawAndBack()); },
         "--machining slot", 2, "cutting", "fixture", -1, 0},
        {"the jaw judged whatever the source",
         [](const SimJob& job) { job.SetStages("slot", ThroughTheJawAndBack()); }, "--machining slot --source part", 2,
         "cutting", "fixture", -1, 0},
        {"the jaw checked as the source stays whole",
         [](const SimJob& job) { job.SetStages("slot", ThroughTheJawAndBack()); }, "--machining slot --source fixture",
         2, "cutting", "fixture", 0, 1},
        // each down and back up: two stages in the jaw per machining
        {"two machinings rapid through one spot of the jaw",
         [=](const SimJob& job) {
             onlySlotAndGroove(job);
             for (const char* m : {"slot", "groove"})
                 job.SetStages(m, {{{"kind", "MoveFrom3D"}, {"point", {-7, 40, 40}}}, Rapid(), Point(-7, 40, 10),
                                   Point(-7, 40, 40)});
         },
         "", 4, "cutting", "fixture", -1, 0},
        // A stage is a machining's: the same index in the next machining is another stage.
        {"two machinings, each a rapid 3 mm deep through the block at its own stage 3",
         [](const SimJob& job) { TwoMachinings(job, RapidAcross(20, 27), RapidAcross(80, 27)); }, "", 2, "cutting",
         "stock", 2 * 70 * 10 * 3.0, 2 * (70 * 10 + 2 * 70 * 3.0)},
        {"two machinings rapid through the jaw at their own stage 3",
         [](const SimJob& job) { TwoMachinings(job, RapidAcross(-7, 10), RapidAcross(-7, 10)); }, "", 2, "cutting",
         "fixture", -1, 0},
        {"two machinings, each a rapid 2 mm into the part at its own stage 3",
         [](const SimJob& job) { TwoMachinings(job, RapidAcross(20, 23), RapidAcross(80, 23)); }, "--source part", 2,
         "cutting", "part", 0, 1, kPart},
        // The part stays whole: the helix through the island and the rapid up out of it.
        {"a feed helix through an island and a rapid up out of it",
         [](const SimJob& job) {
             json doc = job.document();
             doc["bodies"].push_back({{"id", "island"}, {"box", {{"min", {45, 30, 0}}, {"max", {55, 40, 20}}}}});
             doc["parts"] = {{{"id", "finished"}, {"bodies", {"island"}}}};
             job.Save(doc);
             job.SetStages("slot", {{{"kind", "MoveFrom3D"}, {"point", {56, 35, 40}}}, Rapid(), Point(56, 35, 25), Feed(300),
                                    {{"kind", "Helix"}, {"end", {56, 35, 10}}, {"center", {50, 35, 10}},
                                     {"normal", {0, 0, 1}}, {"radius", 6}, {"turns", 2}},
                                    Rapid(), Point(56, 35, 40)});
         },
         "--machining slot --source part", 2, "cutting", "part", 0, 1, 10.0 * 10.0 * 20.0},
        // Each machining against its own fixture: a clamp only the second names.
        {"a feed into a clamp only the second machining's fixture names, and the rapid back",
         [](const SimJob& job) {
             json doc = job.document();
             doc["bodies"].push_back({{"id", "clamp"}, {"box", {{"min", {110, 20, 0}}, {"max", {130, 50, 20}}}}});
             doc["fixtures"].push_back({{"id", "clamps"}, {"bodies", {"clamp"}}});
             doc["machinings"][1]["geometry"]["fixture"] = "clamps";
             job.Save(doc);
             TwoMachinings(job, SlotStages(json::array({Feed(300)})),
                           {{{"kind", "MoveFrom3D"}, {"point", {120, 35, 40}}}, Rapid(), Point(120, 35, 25), Feed(300),
                            Point(120, 35, 17), Rapid(), Point(120, 35, 40)});
         },
         "", 2, "cutting", "fixture", -1, 0},
        {"a machining that names the vice is not judged against another machining's clamp",
         [](const SimJob& job) {
             json doc = job.document();
             doc["bodies"].push_back({{"id", "clamp"}, {"box", {{"min", {110, 20, 0}}, {"max", {130, 50, 20}}}}});
             doc["fixtures"].push_back({{"id", "clamps"}, {"bodies", {"clamp"}}});
             doc["machinings"][1]["geometry"]["fixture"] = "clamps";
             job.Save(doc);
             TwoMachinings(job,
                           {{{"kind", "MoveFrom3D"}, {"point", {120, 35, 40}}}, Rapid(), Point(120, 35, 25), Feed(300),
                            Point(120, 35, 17), Rapid(), Point(120, 35, 40)},
                           SlotStages(json::array({Feed(300)})));
         },
         "", 0, nullptr, nullptr, -1, 0},
        // A drill cuts along its axis only.
        {"a drill fed sideways 20 mm into the block's side",
         [](const SimJob& job) {
             DrillInTheSlot(job);
             job.SetStages("slot", {{{"kind", "MoveFrom3D"}, {"point", {110, 35, 40}}}, Rapid(), Point(110, 35, 20),
                                    Feed(100), Point(84, 35, 20), Rapid(), Point(84, 35, 40)});
         },
         "--machining slot", 1, "cutting", "stock", -1, 0},
        {"a drill fed down into the block and out at rapid",
         [](const SimJob& job) {
             DrillInTheSlot(job);
             job.SetStages("slot", {{{"kind", "MoveFrom3D"}, {"point", {50, 35, 40}}}, Rapid(), Point(50, 35, 32),
                                    Feed(100), Point(50, 35, 10), Rapid(), Point(50, 35, 40)});
         },
         "--machining slot", 0, nullptr, nullptr, -1, 0},
        // A positioning move runs outside the cut, whatever the feed in force.
        {"a positioning move back 0.3 mm under the slot's floor",
         [](const SimJob& job) { job.SetStages("slot", SlotAndPositioningBack(24.2)); }, "--machining slot", 1,
         "cutting", "stock", -1, 0},
        {"a positioning move back along the slot's floor",
         [](const SimJob& job) { job.SetStages("slot", SlotAndPositioningBack(24.5)); }, "--machining slot", 0,
         nullptr, nullptr, slot, slotSurface},
        // The holder holds the extension by its top: 25 mm out of the holder, the
        // short mill stands on a Ø16 extension 30 long, the Ø40 holder from 55 mm
        // above its tip. Beside the block's side, 12 mm off, down to 35 mm below
        // its top the extension passes; down to 60 mm the holder goes 5 mm in.
        {"the holder stands on its extension", besideTheBlock(-5), "--machining crash", 0, nullptr, nullptr, -1, 0},
        {"the holder on its extension reaches the block", besideTheBlock(-30), "--machining crash", 1, "holder", "stock",
         -1, 0},
        {"a ring cut across a tilted axis, by arcs", [](const SimJob& job) { AddRingJob(job, 0); }, "--machining ring",
         0, nullptr, nullptr, ring, ringSurface},
        {"a ring cut across a tilted axis, by lines", [](const SimJob& job) { AddRingJob(job, 360); },
         "--machining ring", 0, nullptr, nullptr, ring, ringSurface},
        {"a ring by lines played pose by pose, the tool's side along the slab's faces",
         [](const SimJob& job) { AddRingJob(job, 360, true); }, "", 0, nullptr, nullptr, -1, 0},
        // A tool along +X or -X at 45°, beside the block's -X side: leaning away
        // from it, or over it 9 mm clear of its edge, it meets nothing; leaning
        // over it down to z 10, its flutes and shank meet the block's edge.
        {"a rapid beside the block after a tilt and a jump, leaning away",
         [](const SimJob& job) { job.SetStages("slot", TiltedAfterAJump({-kHalfRoot2, 0, kHalfRoot2}, -20, 30)); },
         "--machining slot", 0, nullptr, nullptr, -1, 0},
        {"a rapid beside the block after a tilt and a jump, leaning over it",
         [](const SimJob& job) { job.SetStages("slot", TiltedAfterAJump({kHalfRoot2, 0, kHalfRoot2}, -20, 30)); },
         "--machining slot", 0, nullptr, nullptr, -1, 0},
        {"a rapid after a tilt and a jump into the block's edge",
         [](const SimJob& job) { job.SetStages("slot", TiltedAfterAJump({-kHalfRoot2, 0, kHalfRoot2}, 120, 10)); },
         "--machining slot", 1, "non-cutting", "stock", -1, 0},
        // The insert's back edge and far corner must not cut: run away from the
        // chuck deeper than its trailing edge reaches, the back edge meets the bar.
        {"a turning pass 3 mm deep towards the chuck", [](const SimJob& job) { job.SetStages("turn", TurningPass(3, false)); },
         "--machining turn", 0, nullptr, nullptr, -1, 0},
        {"a turning pass 1 mm deep away from the chuck, within the trailing edge",
         [](const SimJob& job) { job.SetStages("turn", TurningPass(1, true)); }, "--machining turn", 0, nullptr, nullptr,
         -1, 0},
        {"a turning pass 1.5 mm deep away from the chuck", [](const SimJob& job) { job.SetStages("turn", TurningPass(1.5, true)); },
         "--machining turn", 1, "non-cutting", "stock", -1, 0},
        {"a turning pass 3 mm deep away from the chuck", [](const SimJob& job) { job.SetStages("turn", TurningPass(3, true)); },
         "--machining turn", 1, "non-cutting", "stock", -1, 0},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder scratch("gate-planted", "sim", "out", ExamplesFolder() / "sim");
        const SimJob job{scratch.Folder()};
        c.plant(job);
        const Outcome run = scratch.Kavricam("simulate sim.kcam.json --stages stages --check --report report.json " + c.args);
        ASSERT_TRUE(fs::exists(scratch.Folder() / "report.json")) << run.err;
        const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
        int notches = 0;
        bool named = c.part == nullptr;
        for (const json& e : report["events"]) {
            if (e["kind"] != "notch") continue;
            ++notches;
            const json& parts = e["parts"];
            if (c.part && e["body"] == c.body && std::find(parts.begin(), parts.end(), c.part) != parts.end())
                named = true;
        }
        if (c.notches < 0) EXPECT_GT(notches, 0) << report.dump(1);
        else EXPECT_EQ(notches, c.notches) << report.dump(1);
        EXPECT_TRUE(named) << report.dump(1);
        EXPECT_EQ(run.exitCode, notches > 0 ? 4 : 0) << run.err;
        if (c.removed >= 0) {
            const double raw = c.raw >= 0                                            ? c.raw
                               : c.args.find("ring") != std::string::npos              ? kSlab
                               : c.args.find("--source fixture") != std::string::npos ? jaw
                                                                                      : kBlock;
            EXPECT_NEAR(raw - report["volume"].get<double>(), c.removed, c.surface * 0.5);
        }
    }
}

// The example's Ø10 slot mill at rapid beside a side of the stock block, `into`
// mm into it (negative: clear of it): down and back up, or down, along the
// side and back up. The block is the example's (x 0 to 100, y 0 to 70, z 0 to
// 30), or the same box moved by less than a millimetre, so that the grid's
// columns fall anywhere against its sides. At every accuracy a rapid 0.2 or
// 0.05 mm into a side is reported and one 0.1 mm clear passes.
TEST(CollisionGate, RapidsGrazingTheStocksSideAreReported) {
    struct Case {
        int accuracy;
        double into;
        bool along;
        int side;               // 0 +X, 1 -X, 2 +Y, 3 -Y
        double shiftX, shiftY;  // the block moved from the example's
    };
    std::vector<Case> cases;
    for (int accuracy : {0, 1, 2})
        for (const auto& [into, along] : {std::pair{0.2, false}, {0.2, true}, {0.05, true}, {-0.1, false}, {-0.1, true}})
            cases.push_back({accuracy, into, along, 0, 0, 0});
    std::mt19937 seed(111);
    std::uniform_real_distribution<double> shift(0.0, 0.95);
    const double intos[] = {0.2, 0.05, -0.1};
    for (int k = 0; k < 12; ++k)
        cases.push_back({k % 3, intos[(k / 3) % 3], k % 2 == 0, static_cast<int>(seed() % 4), shift(seed), shift(seed)});
    for (const Case& c : cases) {
        SCOPED_TRACE("accuracy " + std::to_string(c.accuracy) + (c.along ? ", along side " : ", down beside side ") +
                     std::to_string(c.side) + ", " + std::to_string(c.into) + " mm in, block moved by " +
                     std::to_string(c.shiftX) + ", " + std::to_string(c.shiftY));
        const ScratchFolder scratch("gate-side", "sim", "out", ExamplesFolder() / "sim");
        const SimJob job{scratch.Folder()};
        const double lo[2] = {c.shiftX, c.shiftY}, hi[2] = {100 + c.shiftX, 70 + c.shiftY};
        if (c.shiftX != 0 || c.shiftY != 0) {
            json doc = job.document();
            for (json& body : doc["bodies"])
                if (body["id"] == "block") {
                    body.erase("file");
                    body["box"] = {{"min", {lo[0], lo[1], 0}}, {"max", {hi[0], hi[1], 30}}};
                }
            job.Save(doc);
        }
        // The tool's axis 5 - into from the side, outside; along the side from a
        // quarter to three quarters of it.
        const int a = c.side / 2, b = 1 - a;
        const double off = 5 - c.into, at = c.side % 2 == 0 ? hi[a] + off : lo[a] - off;
        auto point = [&](double t, double z) {
            double p[2];
            p[a] = at, p[b] = lo[b] + (hi[b] - lo[b]) * t;
            return Point(p[0], p[1], z);
        };
        json stages = {{{"kind", "MoveFrom3D"}, {"point", point(0.25, 40)["point"]}}, Rapid(), point(0.25, 10)};
        if (c.along) stages.push_back(point(0.75, 10));
        stages.push_back(point(c.along ? 0.75 : 0.25, 40));
        job.SetStages("slot", stages);
        const Outcome run = scratch.Kavricam("simulate sim.kcam.json --stages stages --machining slot --check --accuracy " +
                                             std::to_string(c.accuracy) + " --report report.json");
        ASSERT_TRUE(fs::exists(scratch.Folder() / "report.json")) << run.err;
        const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
        int notches = 0;
        for (const json& e : report["events"])
            if (e["kind"] == "notch" && e["body"] == "stock") ++notches;
        if (c.into > 0) EXPECT_GT(notches, 0) << report.dump(1);
        else EXPECT_EQ(notches, 0) << report.dump(1);
    }
}

// A notch's depth is how far the tool went in, normal to the surface it went in
// by, worked out from the block (x 0 to 100, y 0 to 70, z 0 to 30), the part
// (z up to 25) and the bar (radius 20 about x 200, y 35): a graze of a side reads
// as the graze, not as the side's height. On a box the sides are known exactly;
// the bar's round side within a cell.
TEST(CollisionGate, NotchDepthIsHowFarTheToolWentIn) {
    // Down beyond the block, along its +X side at x and up.
    auto alongTheSide = [](double x) {
        return [=](const SimJob& job) {
            job.SetStages("slot", {{{"kind", "MoveFrom3D"}, {"point", {x, -20, 40}}}, Rapid(), Point(x, -20, 10),
                                   Point(x, 90, 10), Point(x, 90, 40)});
        };
    };
    auto turningRapid = [](double into) {
        return [=](const SimJob& job) {
            job.SetStages("turn", {{{"kind", "MoveFrom3D"}, {"point", {230, 35, 70}}}, Rapid(), Point(220 - into, 35, 70),
                                   Point(220 - into, 35, 30), Point(230, 35, 30)});
        };
    };
    struct Case {
        const char* name;
        std::function<void(const SimJob&)> plant;
        std::string args;
        double depth, within;
    };
    const Case cases[] = {
        {"a rapid 0.02 mm into the block's side, accuracy 0", alongTheSide(104.98), "--machining slot --accuracy 0", 0.02, 0.005},
        {"a rapid 0.02 mm into the block's side", alongTheSide(104.98), "--machining slot", 0.02, 0.005},
        {"a rapid 0.02 mm into the block's side, accuracy 2", alongTheSide(104.98), "--machining slot --accuracy 2", 0.02, 0.005},
        {"a rapid 2 mm into the block's side", alongTheSide(103), "--machining slot", 2, 0.01},
        {"the holder 3 mm into the block's top", [](const SimJob&) {}, "--machining crash", 3, 0.01},
        {"a rapid 2 mm into the part's top",
         [](const SimJob& job) { job.SetStages("slot", RapidAcross(20, 23)); }, "--machining slot --source part", 2, 0.01},
        {"a turning rapid 0.05 mm inside the bar", turningRapid(0.05), "--machining turn --accuracy 2", 0.05, 0.1},
        {"a turning rapid 0.35 mm inside the bar", turningRapid(0.35), "--machining turn --accuracy 2", 0.35, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder scratch("gate-depth", "sim", "out", ExamplesFolder() / "sim");
        const SimJob job{scratch.Folder()};
        c.plant(job);
        const Outcome run = scratch.Kavricam("simulate sim.kcam.json --stages stages --check --report report.json " + c.args);
        ASSERT_TRUE(fs::exists(scratch.Folder() / "report.json")) << run.err;
        const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
        double deepest = -1;
        for (const json& e : report["events"])
            if (e["kind"] == "notch") deepest = std::max(deepest, e.value("depth", -1.0));
        EXPECT_NEAR(deepest, c.depth, c.within) << report.dump(1);
    }
}

// Whether the example's Ø10 mill (flutes 25 mm, 50 mm out of the holder),
// its tip at `tip` and its axis along the unit `axis`, reaches more than
// `margin` into the block (x 0 to 100, y 0 to 70, z 0 to 30): points of its
// end disc and its side, a tenth of a millimetre apart, against the box
// shrunk by the margin.
bool MillReachesIntoTheBlock(const std::array<double, 3>& tip, const std::array<double, 3>& axis, double margin) {
    const std::array<double, 3> helper = std::abs(axis[1]) < 0.9 ? std::array<double, 3>{0, 1, 0} : std::array<double, 3>{1, 0, 0};
    std::array<double, 3> e1{axis[1] * helper[2] - axis[2] * helper[1], axis[2] * helper[0] - axis[0] * helper[2],
                             axis[0] * helper[1] - axis[1] * helper[0]};
    const double n1 = std::hypot(e1[0], e1[1], e1[2]);
    for (double& c : e1) c /= n1;
    const std::array<double, 3> e2{axis[1] * e1[2] - axis[2] * e1[1], axis[2] * e1[0] - axis[0] * e1[2],
                                   axis[0] * e1[1] - axis[1] * e1[0]};
    auto inside = [&](double h, double r, double a) {
        double p[3];
        for (int k = 0; k < 3; ++k) p[k] = tip[k] + axis[k] * h + (e1[k] * std::cos(a) + e2[k] * std::sin(a)) * r;
        return p[0] > margin && p[0] < 100 - margin && p[1] > margin && p[1] < 70 - margin && p[2] > margin &&
               p[2] < 30 - margin;
    };
    for (int k = 0; k < 360; ++k) {
        const double a = 2 * std::numbers::pi * k / 360;
        for (double r = 0; r <= 5; r += 0.1)
            if (inside(0, r, a)) return true;
        for (double h = 0; h <= 50; h += 0.1)
            if (inside(h, 5, a)) return true;
    }
    return false;
}

// A sweep of rapids down beside and over the block after a tilt and a jump:
// tool axes tilted 20° to 60° towards any side, the tip from 60 mm down to
// 5 to 40 mm beside the block or over its edge. A rapid notches the stock
// exactly when the tool at the end of it (the lowest) reaches into the block,
// as a point sampling of the tool finds it; cases within 0.3 mm of touching
// are left unjudged.
TEST(CollisionGate, TiltedRapidsAfterAJumpNotchExactlyWhereTheToolReachesTheBlock) {
    std::mt19937 seed(4111);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int judged = 0, reaching = 0;
    for (int k = 0; k < 24; ++k) {
        const double tilt = (20 + 40 * unit(seed)) * std::numbers::pi / 180, turn = 2 * std::numbers::pi * unit(seed);
        const std::array<double, 3> axis{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
        // Beside the -X or +X side, or over the block's middle in Y.
        const double x = unit(seed) < 0.5 ? -25 + 20 * unit(seed) : 105 + 20 * unit(seed);
        const double y = 10 + 50 * unit(seed), z = 5 + 35 * unit(seed);
        const bool reaches = MillReachesIntoTheBlock({x, y, z}, axis, 0.3);
        if (reaches != MillReachesIntoTheBlock({x, y, z}, axis, -0.3)) continue;
        SCOPED_TRACE("axis " + json(axis).dump() + ", down to " + json({x, y, z}).dump() +
                     (reaches ? ", reaching into the block" : ", clear of it"));
        ++judged, reaching += reaches;
        const ScratchFolder scratch("gate-tilted", "sim", "out", ExamplesFolder() / "sim");
        const SimJob job{scratch.Folder()};
        json stages = json::parse(ReadFile(ExamplesFolder() / "sim" / "stages" / "slot.stages.json"))["stages"];
        for (const json& st : json::array({{{"kind", "ToolAxis"}, {"direction", axis}},
                                           {{"kind", "MoveFrom3D"}, {"point", {x, y, 60}}}, Rapid(), Point(x, y, z)}))
            stages.push_back(st);
        job.SetStages("slot", stages);
        const Outcome run = scratch.Kavricam("simulate sim.kcam.json --stages stages --machining slot --check --report report.json");
        ASSERT_TRUE(fs::exists(scratch.Folder() / "report.json")) << run.err;
        const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
        int notches = 0;
        for (const json& e : report["events"])
            if (e["kind"] == "notch" && e["body"] == "stock") ++notches;
        EXPECT_EQ(notches, reaches ? 1 : 0) << report.dump(1);
    }
    // The sweep judges both kinds of case.
    EXPECT_GE(judged, 16);
    EXPECT_GT(reaching, 0);
    EXPECT_LT(reaching, judged);
}

// After the example's slot, the tool tilted and a rapid down over the block's
// uncut top whose rim, the lowest point of the tool's end disc (worked out from
// the axis), ends 0.05 mm into the top or 0.05 mm above it: reported at every
// accuracy, or not at all.
TEST(CollisionGate, TiltedRapidsGrazingTheBlocksTopAreReportedAtEveryAccuracy) {
    const struct {
        double tilt, turn;  // degrees from +Z, and about it from +X
    } axes[] = {{45, 0}, {30, 250}, {60, 137}};
    for (const auto& a : axes)
        for (int accuracy : {0, 1, 2})
            for (double into : {0.05, -0.05}) {
                const double t = a.tilt * std::numbers::pi / 180, u = a.turn * std::numbers::pi / 180;
                const std::array<double, 3> axis{std::sin(t) * std::cos(u), std::sin(t) * std::sin(u), std::cos(t)};
                // The rim's lowest point lies 5 mm from the tip along w.
                const std::array<double, 3> w{axis[0] * axis[2] / std::sin(t), axis[1] * axis[2] / std::sin(t),
                                              (axis[2] * axis[2] - 1) / std::sin(t)};
                const double x = 50 - 5 * w[0], y = 40 - 5 * w[1], z = 30 - into - 5 * w[2];
                SCOPED_TRACE("axis " + json(axis).dump() + ", accuracy " + std::to_string(accuracy) + ", " +
                             std::to_string(into) + " mm into the top");
                const ScratchFolder scratch("gate-tilted-top", "sim", "out", ExamplesFolder() / "sim");
                const SimJob job{scratch.Folder()};
                json stages = json::parse(ReadFile(ExamplesFolder() / "sim" / "stages" / "slot.stages.json"))["stages"];
                for (const json& st : json::array({{{"kind", "ToolAxis"}, {"direction", axis}},
                                                   {{"kind", "MoveFrom3D"}, {"point", {x, y, 60}}}, Rapid(), Point(x, y, z)}))
                    stages.push_back(st);
                job.SetStages("slot", stages);
                const Outcome run = scratch.Kavricam("simulate sim.kcam.json --stages stages --machining slot --check --accuracy " +
                                                     std::to_string(accuracy) + " --report report.json");
                ASSERT_TRUE(fs::exists(scratch.Folder() / "report.json")) << run.err;
                const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
                int notches = 0;
                for (const json& e : report["events"])
                    if (e["kind"] == "notch" && e["body"] == "stock") ++notches;
                EXPECT_EQ(notches, into > 0 ? 1 : 0) << report.dump(1);
            }
}

// A sweep of plunges along tilted axes, 0° to 20° over the horizontal and up
// to 30° off +X, 12 mm along the axis into the block's +X side: a Ø9.99
// mill's, then the example's Ø10 mill's along the same line, which leaves
// the wall's slivers standing (0.005 mm all round, within the cut tolerance)
// and is taken back out at rapid. Played pose by pose, the way back runs
// along the wall, which the grid's columns cross, and takes off nothing; a
// way back 0.2 mm off the way in cuts the wall at rapid.
TEST(CollisionGate, TiltedRapidsBackAlongTheirOwnCutTakeOffNothing) {
    std::mt19937 seed(5111);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 12; ++k) {
        const double rise = 20 * unit(seed) * std::numbers::pi / 180, aside = (60 * unit(seed) - 30) * std::numbers::pi / 180;
        const std::array<double, 3> axis{std::cos(rise) * std::cos(aside), std::cos(rise) * std::sin(aside), std::sin(rise)};
        const std::array<double, 3> entry{100, 20 + 30 * unit(seed), 10 + 10 * unit(seed)};
        const bool off = k % 3 == 2;
        // Across the axis, in the vertical plane through it.
        const std::array<double, 3> across{-std::sin(rise) * std::cos(aside), -std::sin(rise) * std::sin(aside), std::cos(rise)};
        SCOPED_TRACE("axis " + json(axis).dump() + " at " + json(entry).dump() + (off ? ", back 0.2 mm off" : ""));
        auto at = [&](double along, double side) {
            return Point(entry[0] + axis[0] * along + across[0] * side, entry[1] + axis[1] * along + across[1] * side,
                         entry[2] + axis[2] * along + across[2] * side);
        };
        auto plunge = [&](double back) {
            return json{{{"kind", "ToolAxis"}, {"direction", axis}},
                        {{"kind", "MoveFrom3D"}, {"point", at(20, 0)["point"]}},
                        Rapid(),
                        at(8, 0),
                        Feed(300),
                        at(-12, 0),
                        Rapid(),
                        at(-11.9, back),
                        at(20, back)};
        };
        const ScratchFolder scratch("gate-tilted-back", "sim", "out", ExamplesFolder() / "sim");
        const SimJob job{scratch.Folder()};
        json doc = job.document();
        doc["tools"].push_back({{"id", "mill-999"},
                                {"logic", "CylinderMill"},
                                {"parameters", {{"Diameter", 9.99}, {"CuttingLength", 25}, {"WorkingLength", 50}}}});
        json first = doc["machinings"][0], second = first;
        first["tool"] = "mill-999";
        second["id"] = "again";
        doc["machinings"] = {first, second};
        job.Save(doc);
        fs::copy_file(job.folder / "stages" / "slot.stages.json", job.folder / "stages" / "again.stages.json");
        job.SetStages("slot", plunge(0));
        job.SetStages("again", plunge(off ? 0.2 : 0));
        const Outcome run = scratch.Kavricam("simulate sim.kcam.json --stages stages --check --report report.json");
        ASSERT_TRUE(fs::exists(scratch.Folder() / "report.json")) << run.err;
        const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
        int notches = 0;
        for (const json& e : report["events"])
            if (e["kind"] == "notch" && e["body"] == "stock") ++notches;
        if (off) EXPECT_GT(notches, 0) << report.dump(1);
        else EXPECT_EQ(notches, 0) << report.dump(1);
    }
}

// A sweep of turning passes along the bar with the example's insert (its
// trailing edge reaching 1.04 mm above its tip): towards the chuck, any depth
// up to 4 mm passes; away from it, the pass notches the bar with the insert's
// back edge exactly when it runs deeper than the trailing edge reaches (cases
// within 0.2 mm of the reach, where the machining's tolerance decides, are
// left out).
TEST(CollisionGate, TurningPassesNotchWithTheBackEdgeExactlyWhereTheyRunDeeperThanTheTrailingEdge) {
    constexpr double kReach = 1.044;
    std::mt19937 seed(3111);
    std::uniform_real_distribution<double> depthOf(0.2, 4.0);
    for (int k = 0; k < 16; ++k) {
        const double depth = depthOf(seed);
        const bool away = k % 2 == 1;
        if (away && std::abs(depth - kReach) < 0.2) continue;
        SCOPED_TRACE(std::to_string(depth) + " mm deep " + (away ? "away from the chuck" : "towards the chuck"));
        const ScratchFolder scratch("gate-turning", "sim", "out", ExamplesFolder() / "sim");
        const SimJob job{scratch.Folder()};
        job.SetStages("turn", TurningPass(depth, away));
        const Outcome run = scratch.Kavricam("simulate sim.kcam.json --stages stages --machining turn --check --report report.json");
        ASSERT_TRUE(fs::exists(scratch.Folder() / "report.json")) << run.err;
        const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
        int backEdge = 0, other = 0;
        for (const json& e : report["events"]) {
            if (e["kind"] != "notch") continue;
            const json& parts = e["parts"];
            (std::find(parts.begin(), parts.end(), "non-cutting") != parts.end() ? backEdge : other) += 1;
        }
        EXPECT_EQ(other, 0) << report.dump(1);
        EXPECT_EQ(backEdge, away && depth > kReach ? 1 : 0) << report.dump(1);
    }
}

// A Ø15 boss (the part) run round by a Ø10 tool along a polygon of `sides`
// chords about its axis, 12.5 mm out, down to 10 mm above its foot: the
// chords' middles cut 12.5 (1 - cos(180° / sides)) into the boss's wall. Cuts
// within the machining's own tolerance are what the calculation allows; deeper
// ones are notches, each with its depth.
TEST(CollisionGate, CutsWithinTheMachiningsToleranceAreNoNotches) {
    struct Case {
        int sides;
        double tolerance;
        bool notches;
    };
    const Case cases[] = {{48, 0.1, false}, {48, 0.05, false}, {48, 0.01, true}, {12, 0.1, true}};
    for (const Case& c : cases) {
        const double sag = 12.5 * (1 - std::cos(std::numbers::pi / c.sides));
        SCOPED_TRACE(std::to_string(c.sides) + " chords cutting " + std::to_string(sag) + " mm in, tolerance " +
                     std::to_string(c.tolerance));
        const ScratchFolder scratch("gate-tolerance", "sim", "out", ExamplesFolder() / "sim");
        const SimJob job{scratch.Folder()};
        json doc = job.document();
        doc["bodies"].push_back(
            {{"id", "boss"}, {"cylinder", {{"base", {50, 35, 0}}, {"axis", {0, 0, 1}}, {"radius", 7.5}, {"height", 20}}}});
        doc["parts"] = {{{"id", "finished"}, {"bodies", {"boss"}}}};
        json& slot = doc["machinings"][0];
        slot["parameters"]["Strategy/ToleranceParams/CutTolerance"] = c.tolerance;
        job.Save(doc);
        json stages = {{{"kind", "MoveFrom3D"}, {"point", {62.5, 35, 40}}}, Rapid(), Point(62.5, 35, 10), Feed(300)};
        for (int k = 1; k <= c.sides; ++k) {
            const double a = 2 * std::numbers::pi * k / c.sides;
            stages.push_back(Point(50 + 12.5 * std::cos(a), 35 + 12.5 * std::sin(a), 10));
        }
        stages.push_back(Rapid());
        stages.push_back(Point(62.5, 35, 40));
        job.SetStages("slot", stages);
        const Outcome run =
            scratch.Kavricam("simulate sim.kcam.json --stages stages --machining slot --source part --check --accuracy 2 "
                             "--report report.json");
        const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
        int notches = 0;
        for (const json& e : report["events"]) {
            if (e["kind"] != "notch") continue;
            ++notches;
            // Along the columns a chord cuts the wall from its depth to the boss's top.
            ASSERT_TRUE(e.contains("depth")) << e.dump();
            EXPECT_GT(e["depth"].get<double>(), 0.0);
        }
        if (c.notches) EXPECT_GT(notches, 0) << report.dump(1);
        else EXPECT_EQ(notches, 0) << report.dump(1);
        EXPECT_EQ(run.exitCode, notches > 0 ? 4 : 0) << run.err;
    }
}

// Top's four Ø8 holes (their axis along +Z) drilled by an Ø8 drill's path
// in the part itself, each case's drill checked against the part: a drill of
// the hole's own size, or a hair under it, runs along the wall within the cut
// tolerance and touches it; a drill 0.1 mm wider notches every hole.
TEST(CollisionGate, DrillOfItsHolesSizeTouchesTheWall) {
    const fs::path top = fs::path(KAVRI_OCCT_SAMPLES) / "occ" / "Top.brep";
    if (std::string(KAVRI_OCCT_SAMPLES).empty() || !fs::exists(top)) GTEST_SKIP() << "occt-misc is not installed";
    const ScratchFolder scratch("gate-drill", "top");
    fs::copy_file(top, scratch.Folder() / "Top.brep");
    json holes = {{"MachiningRegimes/SpindleSpeed", 1000},
                  {"MachiningRegimes/FeedRate", 100},
                  {"MachiningRegimes/PlungeSpindleSpeed/Total", 1000},
                  {"MachiningRegimes/PlungeFeedRate/Total", 50},
                  {"MachiningRegimes/ProcessFeedRate/Total", 100},
                  {"MachiningRegimes/BottomDepartureFeedRate/Total", 100},
                  {"Strategy/HoleBottom", "Exit"},
                  {"Strategy/CutTolerance", 0.05},
                  {"Geometry/Holes", json::array()}};
    for (int face : {113, 114, 115, 116})
        holes["Geometry/Holes"].push_back({{"Point", {{"body", "top"}, {"face", face}}}, {"Diameter", 8}, {"Depth", 14.5}});
    const json placement = {{"rotate", {{"axis", {1, 0, 0}}, {"angle", 90}}}, {"translate", {0, 0, 113.1713}}};
    auto job = [&](double diameter) {
        return json{
            {"format", "kavricam-job"},
            {"version", 2},
            {"units", {{"length", "mm"}, {"angle", "deg"}}},
            {"coordinateSystems",
             {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
            {"bodies", {{{"id", "top"}, {"file", "Top.brep"}, {"placement", placement}}}},
            {"parts", {{{"id", "part"}, {"bodies", {"top"}}}}},
            {"stocks", {{{"id", "stock"}, {"bodies", {"top"}}}}},
            {"tools",
             {{{"id", "drill"},
               {"logic", "DrillAxialTool"},
               {"parameters", {{"Diameter", diameter}, {"PointAngle", 118}, {"CuttingLength", 40}, {"WorkingLength", 60}}}}}},
            {"machinings", {{{"id", "holes"}, {"strategy", "Drilling"}, {"tool", "drill"}, {"parameters", holes}}}}};
    };
    std::ofstream(scratch.Folder() / "job.kcam.json") << job(8).dump(1);
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;

    struct Case {
        double diameter;
        const char* accuracy;
        bool notches;
    };
    const Case cases[] = {{8, "1", false}, {8, "2", false}, {7.999, "1", false}, {8.1, "1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.diameter) + " mm at accuracy " + c.accuracy);
        std::ofstream(scratch.Folder() / "job.kcam.json") << job(c.diameter).dump(1);
        const Outcome run = scratch.Kavricam(std::string("simulate job.kcam.json --stages out --check --source part ") +
                                             "--report report.json --accuracy " + c.accuracy);
        const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
        const int notches = Notches(report)["holes"];
        if (c.notches) EXPECT_GE(notches, 4) << report.dump(1);
        else EXPECT_EQ(notches, 0) << report.dump(1);
        EXPECT_EQ(run.exitCode, c.notches ? 4 : 0) << run.err;
    }
}

// Bottom's four blind Ø8 holes run along Y: drilled with the machine frame's
// tool axis along +Y as the file has them, an Ø8 drill runs along their
// walls and notches none; one 0.1 mm wider all round notches every hole.
// The same with a pass along +Z above the part after the holes, so that the
// job mixes tool axes and the holes are played pose by pose.
TEST(CollisionGate, DrillAlongATiltedFrameTouchesTheWall) {
    const fs::path bottom = fs::path(KAVRI_OCCT_SAMPLES) / "occ" / "Bottom.brep";
    if (std::string(KAVRI_OCCT_SAMPLES).empty() || !fs::exists(bottom)) GTEST_SKIP() << "occt-misc is not installed";
    const ScratchFolder scratch("gate-drill-y", "bottom");
    fs::copy_file(bottom, scratch.Folder() / "Bottom.brep");
    json holes = {{"MachiningRegimes/SpindleSpeed", 1000},
                  {"MachiningRegimes/FeedRate", 100},
                  {"MachiningRegimes/PlungeSpindleSpeed/Total", 1000},
                  {"MachiningRegimes/PlungeFeedRate/Total", 50},
                  {"MachiningRegimes/ProcessFeedRate/Total", 100},
                  {"MachiningRegimes/BottomDepartureFeedRate/Total", 100},
                  {"Strategy/CutTolerance", 0.05},
                  {"Geometry/Holes", json::array()}};
    // The holes' walls: Ø8 cylinders from y -113.1713 to -103.1713.
    for (int face : {143, 144, 145, 146})
        holes["Geometry/Holes"].push_back({{"Point", {{"body", "bottom"}, {"face", face}}}, {"Diameter", 8}, {"Depth", 10}});
    auto job = [&](double diameter) {
        return json{
            {"format", "kavricam-job"},
            {"version", 2},
            {"units", {{"length", "mm"}, {"angle", "deg"}}},
            {"coordinateSystems",
             {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, -103.1713, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 1, 0}}}}},
            {"bodies", {{{"id", "bottom"}, {"file", "Bottom.brep"}}}},
            {"parts", {{{"id", "part"}, {"bodies", {"bottom"}}}}},
            {"stocks", {{{"id", "stock"}, {"bodies", {"bottom"}}}}},
            {"tools",
             {{{"id", "drill"},
               {"logic", "DrillAxialTool"},
               {"parameters", {{"Diameter", diameter}, {"PointAngle", 118}, {"CuttingLength", 40}, {"WorkingLength", 60}}}}}},
            {"machinings", {{{"id", "holes"}, {"strategy", "Drilling"}, {"tool", "drill"}, {"parameters", holes}}}}};
    };
    std::ofstream(scratch.Folder() / "job.kcam.json") << job(8).dump(1);
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    // The pass above: the drill's rapid across the part 300 mm over it along +Z.
    json above = json::parse(ReadFile(scratch.Folder() / "out" / "holes.stages.json"));
    above["machining"]["id"] = "above";
    above["stages"] = {{{"kind", "MoveFrom3D"}, {"point", {0, 0, 300}}}, Rapid(), Point(0, 10, 300)};
    std::ofstream(scratch.Folder() / "out" / "above.stages.json") << above.dump(1);
    struct Case {
        double diameter;
        const char* accuracy;
        bool notches;
        bool mixed = false;
        const char* source = "part";
    };
    // Against the stock (the part itself, its holes made) the drill's rapids
    // back out of the holes along the walls its feeds cut take off nothing.
    const Case cases[] = {{8, "1", false},         {8, "2", false},
                          {8.2, "1", true},        {8, "1", false, true},
                          {8.2, "1", true, true},  {8, "1", false, true, "stock"},
                          {8, "2", false, true, "stock"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.diameter) + " mm at accuracy " + c.accuracy + (c.mixed ? ", pose by pose" : "") +
                     " against the " + c.source);
        json doc = job(c.diameter);
        if (c.mixed) {
            doc["coordinateSystems"].push_back(
                {{"id", "up"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}});
            doc["machinings"][0]["geometry"] = {{"mcs", "mcs"}};
            json pass = doc["machinings"][0];
            pass["id"] = "above";
            pass["geometry"] = {{"mcs", "up"}};
            doc["machinings"].push_back(pass);
        }
        std::ofstream(scratch.Folder() / "job.kcam.json") << doc.dump(1);
        const Outcome run = scratch.Kavricam(std::string("simulate job.kcam.json --stages out --check --source ") + c.source + " " +
                                             "--report report.json --accuracy " + c.accuracy);
        const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
        const int notches = Notches(report)["holes"];
        if (c.notches) EXPECT_GE(notches, 4) << report.dump(1);
        else EXPECT_EQ(notches, 0) << report.dump(1);
        EXPECT_EQ(run.exitCode, c.notches ? 4 : 0) << run.err;
    }
}

TEST(CollisionGate, EveryMachiningOfEveryExampleTouchesNothingItMustNot) {
    const std::vector<fs::path> documents = ExampleDocuments();
    ASSERT_GE(documents.size(), 6u);

    for (const fs::path& document : documents) {
        const std::string example = document.parent_path().filename().string();
        SCOPED_TRACE(example);
        const ScratchFolder scratch("gate", example, "out", document.parent_path());
        const json doc = json::parse(ReadFile(document));
        // The simulation example replays its stored stages; the others are generated.
        const bool stored = fs::exists(document.parent_path() / "stages");
        const std::string name = document.filename().string();

        // The whole job against the stock, then against the part. The stored
        // stages are played one machining at a time, each on its own stock
        // (they cut the part on purpose, so only the stock is judged). The
        // other examples are generated once, for both runs and the stock walk;
        // a machining generate refuses has no stages and is left out alike.
        if (!stored) scratch.Kavricam("generate '" + name + "' --out out", kGateTimeout);
        const std::string stagesOption = stored ? " --stages stages" : " --stages out";
        std::vector<std::string> runs = {""};
        if (stored) {
            runs.clear();
            for (const json& machining : doc["machinings"]) runs.push_back(machining["id"]);
        }
        for (const char* source : {"stock", "part"}) {
            for (const std::string& only : runs) {
                if (stored && std::string(source) == "part") continue;
                SCOPED_TRACE(source);
                const Outcome run = scratch.Kavricam("simulate '" + name + "' --check --source " + source +
                                                     " --report report.json" + stagesOption +
                                                     (only.empty() ? "" : " --machining " + only),
                                                     kGateTimeout);
                ASSERT_TRUE(fs::exists(scratch.Folder() / "report.json")) << run.err;
                const json report = json::parse(ReadFile(scratch.Folder() / "report.json"));
                const std::map<std::string, int> notches = Notches(report);
                int total = 0;
                for (const json& machining : doc["machinings"]) {
                    const std::string id = machining["id"], key = example + "/" + id;
                    if (!only.empty() && id != only) continue;
                    SCOPED_TRACE(id);
                    const int n = notches.count(id) ? notches.at(id) : 0;
                    total += n;
                    const bool plain = std::any_of(doc["tools"].begin(), doc["tools"].end(), [&](const json& tool) {
                        return tool["id"] == machining.value("tool", "") && CutsWhatThePartLeavesPlain(tool);
                    });
                    if (kBuiltToCrash.count(key)) {
                        EXPECT_GT(n, 0) << "the crash is reported";
                    } else if (!kTurningPending.count(key) && !kStillOpen.count(key) &&
                               !(plain && std::string(source) == "part")) {
                        EXPECT_EQ(n, 0) << run.out;
                    }
                }
                // The exit code tells a notch from a clean run (or one that left a refused machining out).
                EXPECT_EQ(run.exitCode, total > 0 ? 4 : report["leftOut"].empty() ? 0 : 3) << run.err;
            }
        }

        // The stock walk over the milling and hole-making paths along Z, in order.
        const std::optional<StockBox> raw = RawBox(doc);
        if (stored || !raw) continue;
        std::optional<StockWalk> walk;
        for (const json& machining : doc["machinings"]) {
            const std::string id = machining["id"];
            const fs::path stages = scratch.Folder() / "out" / (id + ".stages.json");
            std::optional<ToolShape> shape;
            bool holes = false;
            for (const json& tool : doc["tools"])
                if (tool["id"] == machining.value("tool", "")) shape = ShapeOf(tool), holes = MakesHoles(tool);
            if (!shape || !AlongZ(doc, machining) || !fs::exists(stages)) continue;
            SCOPED_TRACE(id);
            // Hole-making links between holes run at rapid (the transition the
            // examples keep); milling links follow their own link settings.
            const std::optional<double> linkGap = holes ? std::optional<double>(1.0) : std::nullopt;
            if (!walk) {
                StockWalkOptions options;
                options.tool = *shape;
                options.stock = {*raw};
                options.cell = 0.25;
                options.tolerance = 0.05;
                options.linkGap = linkGap;
                walk.emplace(options);
            } else {
                walk->UseTool(*shape, linkGap);
            }
            const auto faults = walk->Walk(ReadStagesJson(stages));
            EXPECT_TRUE(faults.empty()) << DescribeStockFaults(faults).substr(0, 2000);
        }
    }
}

}  // namespace KAVRI_UNIT_ID
