// The hole cycles on OpenCASCADE's Top (occt-misc), turned so that its four
// Ø8 holes point along +Z with the dome on its axis between them, as a user
// sets them up: every move across from hole to hole keeps the rapid gap the
// user set above whatever part lies under the tool (the dome too), and
// `simulate --check` finds no notch. Tools that cannot machine their holes
// are refused by `validate` and `generate` in the same words.

#include "PathChecker.h"
#include "ScratchFolder.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

const std::string kDrilling = "062FBE67-1E47-4A9E-A8B9-13FDEABA92A8";
const std::string kTapping = "6CB6672B-5366-4B85-831C-2BE5549D9BB6";
const std::string kReaming = "9E1594C6-9FE3-4936-922B-9635C169B2AF";
const std::string kCounterbore = "B7A3EBF9-5523-47EF-9638-6E7255C7BCB8";
const std::string kThreadMilling = "8E7F2C05-D323-4719-9DF0-957030DAABE7";

// The rapid gap the machinings set above the holes.
constexpr double kGap = 3.0;

fs::path TopFile() {
    const fs::path folder(KAVRI_OCCT_SAMPLES);
    return folder.empty() ? fs::path() : folder / "occ" / "Top.brep";
}

nlohmann::json Tool(const std::string& id, const std::string& logic, const nlohmann::json& parameters) {
    return {{"id", id}, {"logic", logic}, {"parameters", parameters}};
}

// The four holes, `diameter` wide and `depth` deep, with the regime and the
// rapid gap every row shares; `extra` adds or replaces parameters.
nlohmann::json HoleMachining(const std::string& id, const std::string& strategy, const std::string& tool,
                             double diameter, double depth, const nlohmann::json& extra) {
    nlohmann::json p = {{"MachiningRegimes/SpindleSpeed", 1000},
                        {"MachiningRegimes/FeedRate", 100},
                        {"MachiningRegimes/PlungeSpindleSpeed/Total", 1000},
                        {"MachiningRegimes/PlungeFeedRate/Total", 50},
                        {"MachiningRegimes/ProcessFeedRate/Total", 100},
                        {"MachiningRegimes/BottomDepartureFeedRate/Total", 100},
                        {"AuxiliaryTransformation/MovementLevel/RapidMovementGap", kGap},
                        {"Strategy/CutTolerance", 0.05}};
    p["Geometry/Holes"] = nlohmann::json::array();
    for (int face : {113, 114, 115, 116})
        p["Geometry/Holes"].push_back(
            {{"Point", {{"body", "top"}, {"face", face}}}, {"Diameter", diameter}, {"Depth", depth}});
    if (extra.is_object()) p.update(extra);
    return {{"id", id}, {"strategy", strategy}, {"tool", tool}, {"parameters", p}};
}

// Top turned so that its holes (+Y in the file) point along +Z, the flange's
// top at Z 25; the stock is the part itself (a casting whose holes are cast).
nlohmann::json TopDocument(const nlohmann::json& tools, const nlohmann::json& machinings) {
    const nlohmann::json placement = {{"rotate", {{"axis", {1, 0, 0}}, {"angle", 90}}},
                                      {"translate", {0, 0, 113.1713}}};
    return {{"format", "kavricam-job"},
            {"version", 2},
            {"units", {{"length", "mm"}, {"angle", "deg"}}},
            {"coordinateSystems",
             {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
            {"bodies", {{{"id", "top"}, {"file", "Top.brep"}, {"placement", placement}}}},
            {"parts", {{{"id", "part"}, {"bodies", {"top"}}}}},
            {"stocks", {{{"id", "stock"}, {"bodies", {"top"}}}}},
            {"tools", tools},
            {"machinings", machinings}};
}

nlohmann::json Drill(const std::string& id, double diameter) {
    return Tool(id, "DrillAxialTool", {{"Diameter", diameter}, {"PointAngle", 118}, {"CuttingLength", 40}, {"WorkingLength", 60}});
}
nlohmann::json Reamer(const std::string& id, double diameter) {
    return Tool(id, "ReamerAxialTool", {{"Diameter", diameter}, {"CuttingLength", 30}, {"WorkingLength", 50}});
}
nlohmann::json Tap(const std::string& id, double diameter, double pitch, double core) {
    return Tool(id, "TapAxialTool",
                {{"Diameter", diameter}, {"Pitch", pitch}, {"CoreDiameter", core}, {"ThreadStandard", "Metric"},
                 {"ThreadDirection", "Right"}});
}
nlohmann::json Counterbore(const std::string& id, double diameter) {
    return Tool(id, "CounterboreAxialTool",
                {{"Diameter", diameter}, {"CuttingLength", 8}, {"WorkingLength", 40}, {"PilotDiameter", 0}});
}

// The deepest the flat underside of the tool, lowered by the gap less `slack`,
// stands in the part on the rapid moves that cross from hole to hole; 0 when
// every one keeps the gap.
double GapShortfall(const StageList& path, const Mesh& part, double toolDiameter, double slack) {
    const ToolShape tool = ToolShape::Flat(toolDiameter);
    double worst = 0.0;
    for (const PathMove& move : WalkMoves(path)) {
        if (!move.rapid || !move.placed) continue;
        const P3 end = move.source->point;
        const double across = std::hypot(end.x - move.start.x, end.y - move.start.y);
        if (across < 1.0) continue;
        const int steps = static_cast<int>(std::ceil(across / 0.25));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const P3 tip{move.start.x + (end.x - move.start.x) * t, move.start.y + (end.y - move.start.y) * t,
                         move.start.z + (end.z - move.start.z) * t - (kGap - slack)};
            worst = std::max(worst, part.Penetration(tool, 0.0, tip, -1.0));
        }
    }
    return worst;
}

}  // namespace

// Each hole cycle with the default transition between holes (a rapid at the
// rapid gap): its links rise over the dome between holes 2 and 3.
TEST(SampleHoles, LinksRiseOverThePartByTheRapidGap) {
    const fs::path top = TopFile();
    if (top.empty() || !fs::exists(top)) GTEST_SKIP() << "occt-misc is not installed: no Top.brep";
    struct Row {
        const char* machining;
        double toolDiameter;
    };
    const Row rows[] = {{"drill", 8}, {"peck", 8}, {"tap", 8}, {"ream", 8}, {"counterbore", 8}};
    const nlohmann::json exit = {{"Strategy/HoleBottom", "Exit"}};
    const nlohmann::json document = TopDocument(
        {Drill("d8", 8), Reamer("r8", 8), Tap("m8", 8, 1.25, 6.647), Counterbore("c8", 8)},
        {HoleMachining("drill", kDrilling, "d8", 8, 14.5, exit),
         HoleMachining("peck", kDrilling, "d8", 8, 14.5, {{"Strategy/Type", 1}, {"Strategy/DiveStep", 5}}),
         HoleMachining("tap", kTapping, "m8", 8, 10, {{"MachiningRegimes/FeedRate", 1.25}}),
         HoleMachining("ream", kReaming, "r8", 8, 14.5, {}),
         HoleMachining("counterbore", kCounterbore, "c8", 8, 2, {})});
    const ScratchFolder scratch("sample-holes", "links");
    fs::copy_file(top, scratch.Folder() / "Top.brep");
    std::ofstream(scratch.Folder() / "job.kcam.json") << document.dump(1);

    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.out << generate.err;

    const auto loaded = Kavri::Cam::LoadDocument(scratch.Folder() / "job.kcam.json");
    Mesh part;
    for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.machining);
        const StageList path = ReadStagesJson(scratch.Folder() / "out" / (std::string(row.machining) + ".stages.json"));
        // The link's own mesh stands a little inside the true dome.
        EXPECT_LE(GapShortfall(path, part, row.toolDiameter, 0.3), 0.0);
        // Checked apart from the gap: a link flat over the flange at R would
        // run through the dome.
        const Outcome simulate =
            scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 0 --machining " +
                             std::string(row.machining));
        EXPECT_EQ(simulate.exitCode, 0) << simulate.out << simulate.err;
        EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
    }
}

// A tool of each kind that cannot machine its hole is refused, the reason
// naming the parameter and the limit, alike by validate and generate.
TEST(SampleHoles, ToolsThatCannotMachineTheHolesAreRefusedAlike) {
    const fs::path top = TopFile();
    if (top.empty() || !fs::exists(top)) GTEST_SKIP() << "occt-misc is not installed: no Top.brep";
    nlohmann::json threadMilling = {{"MachiningRegimes/SpindleSpeed", 1000},
                                    {"MachiningRegimes/FeedRate", 100},
                                    {"Geometry/ThreadPitch", 1.25},
                                    {"Geometry/ThreadMillingHoles",
                                     {{{"Point", {{"body", "top"}, {"face", 113}}},
                                       {"Diameter", 8},
                                       {"Depth", 10},
                                       {"Pitch", 1.25},
                                       {"ThreadHeight", 0.6766}}}}};
    struct Row {
        const char* machining;
        const char* refusal;
    };
    const Row rows[] = {
        {"drill-wide", "Hole 1: the tool's diameter 9.0000 mm is larger than the hole's diameter 8.0000 mm, so the "
                       "hole would be left out"},
        {"ream-wide", "Hole 1: the tool's diameter 9.0000 mm is larger than the hole's diameter 8.0000 mm, so the "
                      "hole would be left out"},
        {"counterbore-wide", "Hole 1: the tool's diameter 9.0000 mm is larger than the hole's diameter 8.0000 mm, so "
                             "it would cut the hole's wall"},
        {"tap-m10", "Hole 1: the hole's diameter 8.0000 mm is smaller than the tap's core diameter 8.3760 mm, so the "
                    "tap cannot enter it"},
        {"tap-pitch", "is not the tap's pitch 10.0000 mm: a tap advances one pitch per turn"},
        {"tap-pitch-fed", "the tap's pitch 10.0000 mm makes a profile 6.1340 mm deep"},
        // Tools that reach the wall of no hole of this size, and a pitch the tap has not.
        {"tap-m6", "Hole 1: the tap's diameter 6.0000 mm is smaller than the hole's diameter 8.0000 mm, so it would "
                   "cut the thread undersize or not at all"},
        {"ream-narrow", "Hole 1: the tool's diameter 7.5000 mm is smaller than the hole's diameter 8.0000 mm, so the "
                        "hole would not be reamed to size"},
        {"tap-other-pitch", "Pitch 10.0000 mm is not the tap's pitch 1.2500 mm: a tap cuts its own pitch only"},
        {"drill-deep", "Hole 1: the depth 45.0000 mm is more than the tool's cutting length 40.0000 mm"},
        {"thread-mill-wide", "Hole 1: the tool's diameter 16.0000 mm leaves it no room to circle in the hole's "
                             "diameter"},
    };
    const nlohmann::json document = TopDocument(
        {Drill("d9", 9), Drill("d8", 8), Reamer("r9", 9), Counterbore("c9", 9), Tap("m10", 10, 1.5, 8.376),
         Tap("pitch-10", 8, 10, 6.647), Tap("m6", 6, 1, 4.917), Tap("m8", 8, 1.25, 6.647), Reamer("r7.5", 7.5),
         Tool("tm16", "ThreadMill",
              {{"Diameter", 16}, {"CuttingLength", 1.5}, {"WorkingLength", 30}, {"TurnKind", 0}, {"CoreDiameter", 12},
               {"ShankDiameter", 16}, {"ProfileAngle", 60}, {"ThreadRange", true}, {"RangeKind", 0},
               {"MinPitch", 0.5}, {"MaxPitch", 2.0}, {"Teeth", 3}})},
        {HoleMachining("drill-wide", kDrilling, "d9", 8, 14.5, {}),
         HoleMachining("ream-wide", kReaming, "r9", 8, 14.5, {}),
         HoleMachining("counterbore-wide", kCounterbore, "c9", 8, 2, {}),
         HoleMachining("tap-m10", kTapping, "m10", 8, 10, {{"MachiningRegimes/FeedRate", 1.5}}),
         HoleMachining("tap-pitch", kTapping, "pitch-10", 8, 10, {{"MachiningRegimes/FeedRate", 1.25}}),
         HoleMachining("tap-pitch-fed", kTapping, "pitch-10", 8, 10, {{"MachiningRegimes/FeedRate", 10}}),
         HoleMachining("tap-m6", kTapping, "m6", 8, 10, {{"MachiningRegimes/FeedRate", 1.0}}),
         HoleMachining("ream-narrow", kReaming, "r7.5", 8, 14.5, {}),
         HoleMachining("tap-other-pitch", kTapping, "m8", 8, 10,
                       {{"Geometry/ThreadPitch", 10}, {"MachiningRegimes/FeedRate", 1.25}}),
         HoleMachining("drill-deep", kDrilling, "d8", 8, 45, {}),
         {{"id", "thread-mill-wide"}, {"strategy", kThreadMilling}, {"tool", "tm16"}, {"parameters", threadMilling}}});
    const ScratchFolder scratch("sample-holes", "refused");
    fs::copy_file(top, scratch.Folder() / "Top.brep");
    std::ofstream(scratch.Folder() / "job.kcam.json") << document.dump(1);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.machining);
        const std::string machining = std::string(" --machining ") + row.machining;
        const Outcome validate = scratch.Kavricam("validate job.kcam.json" + machining);
        EXPECT_NE(validate.exitCode, 0);
        EXPECT_NE((validate.out + validate.err).find(row.refusal), std::string::npos) << validate.out << validate.err;
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out" + machining);
        EXPECT_NE(generate.exitCode, 0);
        EXPECT_NE((generate.out + generate.err).find(row.refusal), std::string::npos) << generate.out << generate.err;
    }
}

}  // namespace KAVRI_UNIT_ID
