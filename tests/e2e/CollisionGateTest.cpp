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
#include <cmath>
#include <filesystem>
#include <map>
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

}  // namespace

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
        // (they cut the part on purpose, so only the stock is judged).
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
                                                     " --report report.json" + (stored ? " --stages stages" : "") +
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
        const Outcome generate = scratch.Kavricam("generate '" + name + "' --out out", kGateTimeout);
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
