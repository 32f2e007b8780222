// Centering, countersinking, counterboring, drilling, reaming and tapping as
// a person runs them: kavricam generate on examples/plate, and the same jobs
// in a turned, tilted machine frame, through the real plug-ins and worker; the
// stages pass the path checker's drilling rules (pecks, repeats and a tap's
// feed and spindle reversals among them). kavricam validate names a hole with
// a negative depth, and a machining without a tool gets no stages.

#include "PathChecker.h"
#include "PathCheckerHoles.h"
#include "PlateMesh.h"
#include "ExampleCopy.h"
#include "ScratchFolder.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

using Kavri::Testing::ReadFile;

nlohmann::json Plate() { return nlohmann::json::parse(ReadFile(SourcePath("examples/plate/plate.kcam.json"))); }

using Kavri::Testing::MachiningOf;

// A scratch folder with a job document and the plate's solid, where kavricam
// runs with the build's plug-ins.
class Job {
public:
    Job(const std::string& name, const nlohmann::json& document) : scratch_("holes", name) {
        fs::copy_file(SourcePath("examples/plate/plate.step"), Folder() / "plate.step");
        std::ofstream(Folder() / "job.kcam.json") << document.dump(1);
    }

    // The exit status; the standard output, then the errors, in `out`.
    int Run(const std::string& arguments, std::string* out) const {
        const Outcome run = scratch_.Kavricam(arguments, 300);
        *out = run.out + run.err;
        return run.exitCode;
    }
    StageList Generate(const std::string& machining) const {
        std::string out;
        EXPECT_EQ(Run("generate job.kcam.json --machining " + machining + " --out out", &out), 0) << out;
        return ReadStagesJson(Folder() / "out" / (machining + ".stages.json"));
    }
    const fs::path& Folder() const { return scratch_.Folder(); }

private:
    ScratchFolder scratch_;
};

// The example's rapid gaps: 10 mm over the plate's top (R 2 mm above the raw
// block), 16 mm along the inclined hole's axis.
constexpr double kGap = 10.0;
constexpr double kInclinedGap = 16.0;

// The plate's holes in global millimetres: R is the hole's top plus the rapid gap.
DrilledHole Vertical(double x, double y, double top, double bottom) { return {{x, y}, bottom, top + kGap}; }

void ExpectPasses(const StageList& stages, const DrillCheckOptions& o, int holes) {
    const DrillCheckResult result = CheckDrillingPath(stages, o);
    EXPECT_TRUE(result.faults.empty()) << DescribeThreadFaults(result.faults);
    EXPECT_EQ(result.holeSections, holes);
}

TEST(HoleCutters, CentringAllHolesOfThePlate) {
    const Job job("centre", Plate());
    DrillCheckOptions o;
    for (auto [x, y] : {std::pair{10.0, 10.0}, {110.0, 10.0}, {10.0, 70.0}, {110.0, 70.0}, {30.0, 40.0}, {90.0, 40.0}})
        o.holes.push_back(Vertical(x, y, 20, 18));
    o.linkLevel = 20 + kGap;
    o.part = &ThePlate();
    o.toolDiameter = 10;
    ExpectPasses(job.Generate("centre-holes"), o, 6);
}

TEST(HoleCutters, CountersinkWithAPauseAtTheBottom) {
    const Job job("sink", Plate());
    DrillCheckOptions o;
    o.holes = {Vertical(25, 20, 20, 15)};
    o.pauses = true;
    o.toolDiameter = 16;
    ExpectPasses(job.Generate("countersink"), o, 1);
}

TEST(HoleCutters, CounterboreRunsItsPilotAheadAndStartsWithItsSpindle) {
    const Job job("cbore", Plate());
    DrillCheckOptions o;
    o.holes = {Vertical(95, 20, 20, 10)};  // 6 mm counterbore and the 4 mm pilot
    o.toolDiameter = 11;
    const StageList stages = job.Generate("counterbore");
    ExpectPasses(stages, o, 1);
    int sections = 0;
    for (size_t i = 0; i + 1 < stages.stages.size(); ++i) {
        if (stages.stages[i].kind != "SectionBegin" || stages.stages[i].section != 4) continue;
        ++sections;
        EXPECT_EQ(stages.stages[i + 1].kind, "SpindleSpeed") << "stage " << i + 1;
    }
    EXPECT_EQ(sections, 1);
}

TEST(HoleCutters, CentringTheInclinedHoleAlongItsFrame) {
    const Job job("incline", Plate());
    DrillCheckOptions o;
    o.frame.origin = {100, 55, 17};
    o.frame.xAxis = {std::cos(std::numbers::pi / 6), 0, 0.5};
    o.frame.zAxis = {-0.5, 0, std::cos(std::numbers::pi / 6)};
    o.holes = {{{0, 0}, -2, kInclinedGap}};
    o.toolDiameter = 10;
    ExpectPasses(job.Generate("centre-incline"), o, 1);
}

// The frame: turned 30 degrees about Z, its Z tilted 20 degrees about X; a
// block 10 mm high on it with three holes picked on its top, machined by the
// plate's machining `id` with the holes' diameter and depth.
struct TiltedJob {
    nlohmann::json doc;
    HoleFrame frame;
    std::vector<P2> holes{{-15, 0}, {15, 0}, {0, 15}};
};

TiltedJob Tilted(const std::string& id, double diameter, double depth) {
    const double a = 30 * std::numbers::pi / 180, t = 20 * std::numbers::pi / 180;
    const P3 origin{50, 50, 10}, z{0, -std::sin(t), std::cos(t)};
    const P3 x{std::cos(a), std::sin(a) * std::cos(t), std::sin(a) * std::sin(t)};
    const P3 y{z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x};
    const auto global = [&](double u, double v, double w) {
        return nlohmann::json{origin.x + u * x.x + v * y.x + w * z.x, origin.y + u * x.y + v * y.y + w * z.y,
                              origin.z + u * x.z + v * y.z + w * z.z};
    };
    nlohmann::json doc = Plate();
    doc["coordinateSystems"] = {{{"id", "tilted"}, {"kind", "machine"}, {"origin", {origin.x, origin.y, origin.z}},
                                 {"xAxis", {x.x, x.y, x.z}}, {"zAxis", {z.x, z.y, z.z}}}};
    doc["bodies"] = {{{"id", "block"},
                      {"cylinder", {{"base", {origin.x, origin.y, origin.z}}, {"axis", {z.x, z.y, z.z}}, {"radius", 30}, {"height", 10}}}}};
    doc["points"] = {{{"id", "p1"}, {"position", global(-15, 0, 10)}},
                     {{"id", "p2"}, {"position", global(15, 0, 10)}},
                     {{"id", "p3"}, {"position", global(0, 15, 10)}}};
    doc["part"] = {{"id", "part"}, {"bodies", {"block"}}};
    doc["stock"] = {{"id", "stock"}, {"bodies", {"block"}}};
    doc.erase("fixtures");
    doc.erase("safetyZones");
    doc.erase("movementZones");
    doc.erase("paths");
    doc.erase("profiles");
    doc.erase("workplanes");
    // The plate's threads lie on its own body, which the block replaces.
    doc.erase("threads");
    doc.erase("threadedHoles");
    nlohmann::json machining = MachiningOf(doc, id);
    machining["geometry"] = {{"mcs", "tilted"}};
    machining["parameters"]["Geometry/Holes"] = {
        {{"Point", {{"object", "p1"}}}, {"Diameter", diameter}, {"Depth", depth}},
        {{"Point", {{"object", "p2"}}}, {"Diameter", diameter}, {"Depth", depth}},
        {{"Point", {{"object", "p3"}}}, {"Diameter", diameter}, {"Depth", depth}}};
    machining["parameters"]["Strategy/HoleBottom"] = 0;
    doc["machinings"] = {machining};
    TiltedJob job{doc, {}};
    job.frame.origin = origin;
    job.frame.xAxis = x;
    job.frame.zAxis = z;
    return job;
}

// The options for the tilted block's holes: tops at 10, R the rapid gap above.
DrillCheckOptions TiltedOptions(const TiltedJob& tilted, double bottom, double toolDiameter) {
    DrillCheckOptions o;
    o.frame = tilted.frame;
    for (const P2& axis : tilted.holes) o.holes.push_back({axis, bottom, 10 + kGap, 10.0});
    o.linkLevel = 10 + kGap;
    o.toolDiameter = toolDiameter;
    return o;
}

TEST(HoleCutters, CentringInATurnedTiltedMachineFrame) {
    const TiltedJob tilted = Tilted("centre-holes", 6, 2);
    const Job job("tilted", tilted.doc);
    ExpectPasses(job.Generate("centre-holes"), TiltedOptions(tilted, 8, 10), 3);
}

TEST(HoleCutters, ValidationNamesTheHoleAndNoToolGivesNoStages) {
    nlohmann::json doc = Plate();
    MachiningOf(doc, "centre-holes")["parameters"]["Geometry/Holes"][1]["Depth"] = -1;
    nlohmann::json& bare = MachiningOf(doc, "countersink");
    bare.erase("tool");
    const Job job("validate", doc);
    std::string out;
    job.Run("validate job.kcam.json --machining centre-holes", &out);
    EXPECT_NE(out.find("Hole 2"), std::string::npos) << out;
    EXPECT_EQ(out.find("Hole 1"), std::string::npos) << out;

    EXPECT_NE(job.Run("generate job.kcam.json --machining countersink --out out", &out), 0);
    EXPECT_NE(out.find("no tool"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(job.Folder() / "out" / "countersink.stages.json"));
}

// A hole deeper than the longest length a document may give is refused when
// the document is read, naming the parameter, by every command; none is left
// out of a path without a word.
TEST(HoleCutters, LengthsBeyondTheLimitAreRefusedWhereTheDocumentIsRead) {
    struct Case {
        const char* name;
        nlohmann::json depth;
    };
    for (const Case& c : {Case{"1e10 mm", 1e10}, Case{"1e101 mm", 1e101}, Case{"1e120 mm", 1e120},
                          Case{"1e308 mm", 1e308}, Case{"-1e10 mm", -1e10},
                          Case{"2000 km in metres", {{"value", 2e6}, {"unit", "m"}}}}) {
        SCOPED_TRACE(c.name);
        nlohmann::json doc = Plate();
        MachiningOf(doc, "centre-holes")["parameters"]["Geometry/Holes"][1]["Depth"] = c.depth;
        const Job job("deep", doc);
        for (const char* command : {"validate job.kcam.json", "generate job.kcam.json --out out"}) {
            std::string out;
            EXPECT_EQ(job.Run(command, &out), 1) << command;
            EXPECT_NE(out.find("/machinings/0/parameters/\"Geometry/Holes\"/1/Depth: the length "), std::string::npos) << out;
            EXPECT_NE(out.find("lies beyond 1000 km"), std::string::npos) << out;
        }
        EXPECT_TRUE(fs::is_empty(job.Folder() / "out"));
    }
}

// ---- drilling, reaming and tapping ------------------------------------------

// How far an 8 mm drill's 118 degree point reaches below its full diameter.
const double kPointHeight8 = 4.0 / std::tan(59.0 * std::numbers::pi / 180.0);

// The plate's through holes and its two tapping holes, top 20 and R the gap above.
std::vector<DrilledHole> ThroughHoles(double bottom) {
    std::vector<DrilledHole> holes;
    for (auto [x, y] : {std::pair{10.0, 10.0}, {110.0, 10.0}, {10.0, 70.0}, {110.0, 70.0}})
        holes.push_back({{x, y}, bottom, 20 + kGap, 20.0});
    return holes;
}
std::vector<DrilledHole> TappingHoles(double bottom) {
    return {{{30, 40}, bottom, 20 + kGap, 20.0}, {{90, 40}, bottom, 20 + kGap, 20.0}};
}

TEST(Drilling, ThroughHolesBreakThroughByTheDrillsPointAndBlindHolesStopAtTheirDepth) {
    const Job job("drill", Plate());
    DrillCheckOptions through;
    through.holes = ThroughHoles(-kPointHeight8);
    through.linkLevel = 20 + kGap;
    through.part = &ThePlate();
    through.toolDiameter = 8;
    ExpectPasses(job.Generate("drill-through"), through, 4);

    DrillCheckOptions blind;
    blind.holes = TappingHoles(8);
    blind.linkLevel = 20 + kGap;
    blind.toolDiameter = 6.8;
    ExpectPasses(job.Generate("drill-blind"), blind, 2);
}

TEST(Drilling, PeckingBreaksTheChipsOrClearsThem) {
    const Job job("peck", Plate());
    DrillCheckOptions chips;
    chips.holes = ThroughHoles(-kPointHeight8);
    chips.pecks = PeckRules{6, 1, false};
    chips.toolDiameter = 8;
    ExpectPasses(job.Generate("drill-peck-chips"), chips, 4);

    DrillCheckOptions full;
    full.holes = TappingHoles(8);
    full.pecks = PeckRules{4, 0.5, true};
    full.toolDiameter = 6.8;
    full.feedAboveR = true;  // its rapid approach is off: fed at 400 mm/min
    ExpectPasses(job.Generate("drill-peck-full"), full, 2);
}

TEST(Drilling, TheInclinedHoleAlongItsFrame) {
    const Job job("drill-incline", Plate());
    DrillCheckOptions o;
    o.frame.origin = {100, 55, 17};
    o.frame.xAxis = {std::cos(std::numbers::pi / 6), 0, 0.5};
    o.frame.zAxis = {-0.5, 0, std::cos(std::numbers::pi / 6)};
    o.holes = {{{0, 0}, -10, kInclinedGap}};
    o.toolDiameter = 6;
    ExpectPasses(job.Generate("drill-incline"), o, 1);
}

TEST(Reaming, TheEightMillimetreHolesTwiceEachOnByTheReamersEntry) {
    const Job job("ream", Plate());
    DrillCheckOptions o;
    o.holes = ThroughHoles(-0.5);
    o.repeats = 2;
    o.linkLevel = 20 + kGap;
    o.toolDiameter = 8;
    ExpectPasses(job.Generate("ream"), o, 4);
}

TEST(Tapping, EachHoleGetsTheSpindleReversedAtItsBottomAndSetBack) {
    const Job job("tap", Plate());
    DrillCheckOptions o;
    o.holes = TappingHoles(10);
    o.tap = TapRules{1.25, 0};
    o.toolDiameter = 8;
    ExpectPasses(job.Generate("tap"), o, 2);
}

TEST(Drilling, TheJobsInATurnedTiltedMachineFrame) {
    struct Case {
        const char* id;
        double diameter, toolDiameter;
        std::function<void(DrillCheckOptions&)> rules;
    };
    const Case cases[] = {
        {"drill-blind", 6.8, 6.8, [](DrillCheckOptions&) {}},
        {"drill-peck-full", 6.8, 6.8,
         [](DrillCheckOptions& o) {
             o.pecks = PeckRules{4, 0.5, true};
             o.feedAboveR = true;
         }},
        {"drill-peck-chips", 8, 8, [](DrillCheckOptions& o) { o.pecks = PeckRules{6, 1, false}; }},
        {"ream", 8, 8, [](DrillCheckOptions& o) { o.repeats = 2; }},
        {"tap", 8, 8, [](DrillCheckOptions& o) { o.tap = TapRules{1.25, 0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TiltedJob tilted = Tilted(c.id, c.diameter, 8);
        const Job job(std::string("tilted-") + c.id, tilted.doc);
        DrillCheckOptions o = TiltedOptions(tilted, 2, c.toolDiameter);
        c.rules(o);
        ExpectPasses(job.Generate(c.id), o, 3);
    }
}

TEST(Drilling, ValidationNamesTheHoleAndATapWithoutToolGivesNoStages) {
    nlohmann::json doc = Plate();
    MachiningOf(doc, "drill-through")["parameters"]["Geometry/Holes"][2]["Depth"] = -1;
    MachiningOf(doc, "tap").erase("tool");
    const Job job("drill-validate", doc);
    std::string out;
    job.Run("validate job.kcam.json --machining drill-through", &out);
    EXPECT_NE(out.find("Hole 3"), std::string::npos) << out;
    EXPECT_EQ(out.find("Hole 1"), std::string::npos) << out;

    EXPECT_NE(job.Run("generate job.kcam.json --machining tap --out out", &out), 0);
    EXPECT_NE(out.find("no tool"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(job.Folder() / "out" / "tap.stages.json"));
}

// ---- air moves, feed units and limits -------------------------------------

// Strategy identifiers of the axial hole cycles, by the plate's machinings.
bool IsAxialHoleCycle(const std::string& strategy) {
    for (const char* uid : {"E1F90319-24FD-4997-B53C-CC09075C6F14", "855262F5-F828-4F87-8CB7-1F2A382E976C",
                            "B7A3EBF9-5523-47EF-9638-6E7255C7BCB8", "062FBE67-1E47-4A9E-A8B9-13FDEABA92A8",
                            "9E1594C6-9FE3-4936-922B-9635C169B2AF", "6CB6672B-5366-4B85-831C-2BE5549D9BB6"})
        if (strategy == uid) return true;
    return false;
}

// The first entry from the clearance area, 80 mm up: the approach crosses
// the air above R.
void EnterFromTheClearance(nlohmann::json& machining) {
    machining["parameters"]["AuxiliaryTransformation/EntryAndExit/ApproachRetract/FirstEntry"] = 5;
    machining["parameters"]["AuxiliaryTransformation/MovementLevel/Z"] = 80;
}

// Every hole cycle of the plate whose rapid approach is on (the vertical ones
// entered from the clearance area) crosses the air down to R at rapid: no
// feed move but the leads has both ends at or above R (the hole's top plus
// the rapid gap along the machining's frame); every feed states the
// unit of its mode (the reader refuses one that does not).
TEST(HoleCutters, EveryHoleCycleOfThePlateCrossesTheAirAtRapid) {
    nlohmann::json doc = Plate();
    for (auto& m : doc["machinings"])
        if (IsAxialHoleCycle(m["strategy"].get<std::string>()) && m["geometry"]["mcs"] == "mcs")
            EnterFromTheClearance(m);
    const Job job("air", doc);
    std::string out;
    ASSERT_EQ(job.Run("generate job.kcam.json --out out", &out), 0) << out;
    HoleFrame incline;
    incline.origin = {100, 55, 17};
    incline.xAxis = {std::cos(std::numbers::pi / 6), 0, 0.5};
    incline.zAxis = {-0.5, 0, std::cos(std::numbers::pi / 6)};
    int judged = 0;
    for (const auto& m : doc["machinings"]) {
        const std::string id = m["id"].get<std::string>();
        if (!IsAxialHoleCycle(m["strategy"].get<std::string>())) continue;
        const auto& parameters = m["parameters"];
        const bool rapidApproach = parameters.value("MachiningRegimes/IsRapidApproachFeedRate", true);
        SCOPED_TRACE(id);
        const bool inclined = m["geometry"]["mcs"] == "incline";
        const HoleFrame frame = inclined ? incline : HoleFrame{};
        const double r = inclined ? kInclinedGap : 20 + kGap;  // the tops lie at 0 in the inclined frame, at 20 on the plate
        const StageList stages = ReadStagesJson(job.Folder() / "out" / (id + ".stages.json"));
        bool rapid = false, placed = false, lead = false;
        P3 at;
        int airFeeds = 0;
        for (const CheckStage& stage : stages.stages) {
            if (stage.kind == "Rapid") rapid = true;
            if (stage.kind == "Feedrate") rapid = false;
            if (stage.kind == "SectionBegin") lead = stage.section == 2 || stage.section == 7;
            if (stage.kind != "Line3D" && stage.kind != "MoveFrom3D") continue;
            const P3 p = frame.ToLocal(stage.point);
            if (placed && stage.kind == "Line3D" && !rapid && !lead && at.z >= r - 1e-6 && p.z >= r - 1e-6 &&
                std::hypot(p.x - at.x, p.y - at.y, p.z - at.z) > 1e-6)
                ++airFeeds;
            at = p;
            placed = true;
        }
        if (rapidApproach) EXPECT_EQ(airFeeds, 0);
        else EXPECT_GT(airFeeds, 0) << "its rapid approach is off: the move down to R is fed";
        ++judged;
    }
    EXPECT_EQ(judged, 11);
}

// With the rapid approach off, the move down to R of a common drilling cycle
// entered from the clearance runs at a feed; on (the default), at rapid.
TEST(Drilling, TheRapidApproachSettingDecidesTheMoveDownToR) {
    for (const bool rapid : {true, false}) {
        SCOPED_TRACE(rapid);
        nlohmann::json doc = Plate();
        EnterFromTheClearance(MachiningOf(doc, "drill-blind"));
        MachiningOf(doc, "drill-blind")["parameters"]["MachiningRegimes/IsRapidApproachFeedRate"] = rapid;
        const Job job(rapid ? "approach-rapid" : "approach-fed", doc);
        DrillCheckOptions o;
        o.holes = TappingHoles(8);
        o.toolDiameter = 6.8;
        const DrillCheckResult result = CheckDrillingPath(job.Generate("drill-blind"), o);
        bool air = false;
        for (const auto& f : result.faults) air = air || f.rule == "feed in air";
        EXPECT_EQ(air, !rapid) << DescribeThreadFaults(result.faults);
    }
}

// The tap's feeds: per turn (mode 1, mm/rev) into the hole and out and
// along its leads, the pitch; every other feed per minute.
TEST(Tapping, FeedsPerTurnOnlyInTheHole) {
    const Job job("tap-units", Plate());
    const StageList stages = job.Generate("tap");
    int section = -1, perTurn = 0;
    for (const CheckStage& s : stages.stages) {
        if (s.kind == "SectionBegin") section = s.section;
        if (s.kind != "Feedrate") continue;
        EXPECT_EQ(s.mode == 1, section == 2 || section == 4 || section == 7) << "section " << section;
        if (s.mode != 1) continue;
        EXPECT_DOUBLE_EQ(s.feed, 1.25);
        ++perTurn;
    }
    EXPECT_GE(perTurn, 2);
}

// Validation names what generate would silently drop or refuse: a negative
// diameter (an error with the hole and the value), a depth of 0 (a warning
// with the hole), a tap without pitch (the calculation's own words).
TEST(HoleCutters, ValidationNamesDroppedHolesAndATapWithoutPitch) {
    nlohmann::json doc = Plate();
    MachiningOf(doc, "centre-holes")["parameters"]["Geometry/Holes"][1]["Diameter"] = -8;
    MachiningOf(doc, "drill-blind")["parameters"]["Geometry/Holes"][1]["Depth"] = 0;
    for (auto& tool : doc["tools"])
        if (tool["id"] == "tap-m8") tool["parameters"]["Pitch"] = 0;
    const Job job("dropped", doc);
    const struct {
        const char* machining;
        const char* line;
        int code;
    } cases[] = {
        {"centre-holes", "centre-holes\terror\tHole 2: the diameter should be > 0 mm\tGeometry/Holes[1]/Diameter = -8 mm", 1},
        {"drill-blind", "drill-blind\twarning\tHole 2: the depth is 0, so the hole is left out", 0},
        {"tap", "tap\terror\tthe tap has no thread pitch above 0; use a tap with its pitch set", 1},
    };
    std::string out;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machining);
        EXPECT_EQ(job.Run(std::string("validate job.kcam.json --machining ") + c.machining, &out), c.code) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_EQ(out.find("Hole 1"), std::string::npos) << out;
    }
}

// kavricam defaults asks the regime's usage rules as the form and the
// conversion do.
TEST(HoleCutters, DefaultsShowTheRegimeMembersInUse) {
    const Job job("regime-use", Plate());
    const struct {
        const char* machining;
        const char* line;  // the parameter's name and its "in use" at the end of its line
    } cases[] = {
        {"drill-blind", "MachiningRegimes/ApproachFeedRate\t no"},
        {"drill-peck-full", "MachiningRegimes/ApproachFeedRate\t yes"},
        {"tap", "MachiningRegimes/TeethNum\t no"},
        {"tap", "MachiningRegimes/RetractFeedRate\t no"},
        {"tap", "MachiningRegimes/IsRapidApproachFeedRate\t yes"},
        {"thread-m8", "MachiningRegimes/IsRapidApproachFeedRate\t no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.machining) + " " + c.line);
        std::string out;
        ASSERT_EQ(job.Run(std::string("defaults job.kcam.json --machining ") + c.machining, &out), 0) << out;
        const std::string line = c.line;
        const std::string name = line.substr(0, line.find("\t "));
        const std::string used = line.substr(line.find("\t ") + 2);
        const size_t at = out.find("\n" + name + "\t");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string row = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
        EXPECT_EQ(row.substr(row.rfind('\t') + 1), used) << row;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
