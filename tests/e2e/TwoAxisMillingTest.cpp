// The two-axis profile strategy as a person runs it on the milling example:
// kavricam generate computes every two-axis machining through the real
// plug-ins and worker, and its stages pass the path checker, also with the
// machine frame turned about Z; validate reports what is wrong with a
// machining, and defaults shows the values taken from the model.

#include "MillingJobRuns.h"
#include "PathChecker.h"
#include "PathChecker2D.h"
#include "PathCheckerEngagement.h"
#include "PathCheckerFeeds.h"
#include "ScratchFolder.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

using Kavri::Testing::BinFolder;
using Kavri::Testing::ReadFile;
using Kavri::Testing::Outcome;
using Kavri::Testing::RunCommand;

// The milling job (or a variant of it) beside its solid.
using Job = MillingJob;

// Closed polygons in millimetres.
std::vector<P2> Arc(double cx, double cy, double r, double from, double to, int segments) {
    std::vector<P2> points;
    for (int i = 0; i <= segments; ++i) {
        const double a = (from + (to - from) * i / segments) * std::numbers::pi / 180.0;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

std::vector<P2> Circle(double cx, double cy, double r) {
    std::vector<P2> points = Arc(cx, cy, r, 0, 360, 128);
    points.pop_back();
    return points;
}

std::vector<P2> RoundedRect(double x0, double y0, double x1, double y1, double r) {
    std::vector<P2> points;
    for (auto [cx, cy, from] : {std::tuple{x1 - r, y0 + r, -90.0}, {x1 - r, y1 - r, 0.0}, {x0 + r, y1 - r, 90.0},
                                {x0 + r, y0 + r, 180.0}}) {
        const auto corner = Arc(cx, cy, r, from, from + 90, 32);
        points.insert(points.end(), corner.begin(), corner.end());
    }
    return points;
}

std::vector<P2> Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A slot between two centre points along Y, with round ends.
std::vector<P2> SlotAlongY(double x, double y0, double y1, double r) {
    std::vector<P2> points = Arc(x, y0, r, 180, 360, 64);
    const auto far = Arc(x, y1, r, 0, 180, 64);
    points.insert(points.end(), far.begin(), far.end());
    return points;
}

// The block as the checker sees it: the part faceted from the example itself.
struct Scene {
    Mesh part;
    Scene() {
        const auto loaded = Kavri::Cam::LoadDocument(SourcePath("examples/milling/milling.kcam.json"));
        for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);
    }
};

const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

constexpr double kStockTop = 32.0;
// The machinings keep the strategy's cut tolerance: curves become lines
// within it, so walls may be approached that much closer.
constexpr double kCutTolerance = 0.1;

// Each two-axis machining of the example with the area its tool may clear
// and the levels it must keep.
struct Expected {
    const char* id;
    double toolRadius;
    Region area;
    bool coverage;
    double bottom;
    double step;
    // Zig-zag rows run both ways along the walls: their direction is not judged.
    bool climb = true;
};

std::vector<Expected> TwoAxisMachinings() {
    const Region pocket{{RoundedRect(15, 20, 115, 80, 6), Circle(45, 38, 6), Circle(85, 38, 6), Circle(45, 62, 6),
                         Circle(85, 62, 6)}};
    const Region aroundBlock{{Rect(-60, -60, 230, 160), Rect(0, 0, 170, 100)}};
    const Region behindStep{{Rect(-60, 90, 230, 160)}};
    const Region slot{{SlotAlongY(135, 30, 70, 10)}};
    return {
        {"pocket-offsets", 5, pocket, true, 20, 4},
        {"pocket-lines", 5, pocket, true, 20, 4, false},
        {"pocket-spiral", 5, pocket, true, 20, 4},
        {"pocket-adaptive", 3, pocket, true, 20, 4},
        {"outline", 5, aroundBlock, false, 10, 5},
        {"outline-start-points", 5, aroundBlock, false, 10, 5},
        {"step", 5, behindStep, false, 25, 4},
        {"slot", 5, slot, true, 24, 3},
    };
}

// The direction of the long straight cuts (the rows of a line pattern), in
// degrees from the global X axis within 0 to 180: their median.
double RowAngle(const StageList& path) {
    std::vector<double> angles;
    bool working = false;
    P3 at;
    for (const CheckStage& s : path.stages) {
        if (s.kind == "SectionBegin") working = s.section == 4;
        if (s.kind == "SectionEnd") working = false;
        if (s.kind == "Line3D" && working && std::hypot(s.point.x - at.x, s.point.y - at.y) > 20 &&
            std::abs(s.point.z - at.z) < 1e-6) {
            double a = std::atan2(s.point.y - at.y, s.point.x - at.x) * 180.0 / std::numbers::pi;
            angles.push_back(a < 0 ? a + 180 : a >= 180 ? a - 180 : a);
        }
        if (s.kind == "Line3D" || s.kind == "Arc3D" || s.kind == "Helix" || s.kind == "MoveFrom3D" ||
            s.kind == "PositioningLine3D")
            at = s.point;
    }
    if (angles.empty()) return -1;
    std::nth_element(angles.begin(), angles.begin() + angles.size() / 2, angles.end());
    return angles[angles.size() / 2];
}

// Generates the machining by name and judges its stages: the two-axis rules
// in the plane and the tool against the part in space.
StageList GenerateAndCheck(const Job& job, const Expected& e) {
    SCOPED_TRACE(e.id);
    const StageList stages = job.Generate(e.id);
    EXPECT_FALSE(stages.stages.empty());

    TwoAxisCheckOptions plane;
    plane.area = e.area;
    plane.toolRadius = e.toolRadius;
    plane.coverage = e.coverage;
    plane.tolerance = kCutTolerance;
    plane.top = kStockTop;
    plane.bottom = e.bottom;
    plane.maxStepDown = e.step;
    plane.clearanceHeight = kStockTop;
    plane.climb = e.climb ? std::optional<bool>(true) : std::nullopt;
    const auto planeFaults = CheckTwoAxisPath(stages, plane);
    EXPECT_TRUE(planeFaults.empty()) << DescribeTwoAxisFaults(planeFaults);

    CheckOptions space;
    // A tool running along a wall touches it: the tool is taken thinner by
    // the tolerance so that only cuts into the walls count.
    space.tool = ToolShape::Flat(2 * (e.toolRadius - kCutTolerance));
    space.tolerance = kCutTolerance;
    space.part = &TheScene().part;
    // Rapids may drop into what earlier levels cleared; moves across are the
    // plane rules' to judge, so only the part counts here.
    space.clearanceHeight = kStockTop;
    const auto spaceFaults = CheckPath(stages, space);
    EXPECT_TRUE(spaceFaults.empty()) << DescribeFaults(spaceFaults);

    // The example's regime: cuts at 500 mm/min, plunges and entries at 40 % of it.
    const FeedCheckResult feeds = CheckFeeds(stages, FeedRules{500, 200});
    EXPECT_TRUE(feeds.faults.empty()) << DescribeFeedFaults(feeds.faults);
    EXPECT_GT(feeds.plunges, 0);
    return stages;
}

}  // namespace

TEST(TwoAxisMilling, EveryPassFormOfTheExampleGivesStagesThatPassThePathChecker) {
    const Job job("plain");
    for (const Expected& e : TwoAxisMachinings()) {
        const StageList stages = GenerateAndCheck(job, e);
        // The rows run at the machining angle from the machine frame's X axis.
        if (std::string(e.id) == "pocket-lines") {
            EXPECT_NEAR(RowAngle(stages), 30, 0.5);
        }
    }
}

TEST(TwoAxisMilling, AMachineFrameTurnedAboutZGivesPathsThatPassTheSameChecks) {
    Job job("turned");
    // Turned by 30 degrees about Z, its origin away from the block's corner.
    job.TurnMachineFrame();
    for (const Expected& e : TwoAxisMachinings()) {
        const StageList stages = GenerateAndCheck(job, e);
        // The rows turn with the frame: 30 degrees from its X axis.
        if (std::string(e.id) == "pocket-lines") {
            EXPECT_NEAR(RowAngle(stages), 60, 0.5);
        }
    }
}

// The step's open line profiled with the cutting side left to the
// calculation, drawn either way: both keep the tool behind the step, away
// from the block, as the path checker judges.
TEST(TwoAxisMilling, AnOpenProfileOnAutoCutsAwayFromThePartWhicheverWayItIsDrawn) {
    Job job("open-auto");
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "drawn from right to left" : "drawn from left to right");
        for (auto& path : job.Document()["paths"])
            if (path["id"] == "step-edge" && reversed) {
                auto& points = path["curve"]["polyline"];
                std::reverse(points.begin(), points.end());
            }
        for (const Expected& e : TwoAxisMachinings())
            if (std::string(e.id) == "step") GenerateAndCheck(job, e);
    }
}

namespace {

// The lines of the output that begin with the prefix.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(TwoAxisMilling, DefaultsShowTheCycloidTakenFromTheToolAndItsUse) {
    const Job job("defaults");
    const Outcome slot = job.Run("defaults milling.kcam.json --machining slot");
    ASSERT_EQ(slot.exitCode, 0) << slot.err;
    // A 10 mm tool: loops of 5 mm radius and 10 mm width, 1 mm apart.
    EXPECT_EQ(LinesStartingWith(slot.out, "Strategy/Cycloid"),
              (std::vector<std::string>{"Strategy/CycloidRadius\t5 mm\t0 mm\tmodel\tyes",
                                        "Strategy/CycloidWidth\t10 mm\t0 mm\tmodel\tyes",
                                        "Strategy/CycloidStep\t1 mm\t0 mm\tmodel\tyes"}));
    // Roughing with the 6 mm tool: no cycloid in use, its values follow the tool.
    const Outcome adaptive = job.Run("defaults milling.kcam.json --machining pocket-adaptive");
    ASSERT_EQ(adaptive.exitCode, 0) << adaptive.err;
    EXPECT_EQ(LinesStartingWith(adaptive.out, "Strategy/Cycloid"),
              (std::vector<std::string>{"Strategy/CycloidRadius\t3 mm\t0 mm\tmodel\tno",
                                        "Strategy/CycloidWidth\t6 mm\t0 mm\tmodel\tno",
                                        "Strategy/CycloidStep\t0.6 mm\t0 mm\tmodel\tno"}));
}

// The slot cut in cycloid loops, layer by layer: on a clearance plane the
// user sets, the links between the layers rise to that plane (the machine
// frame's origin lies at Z 30), whatever height is typed.
TEST(TwoAxisMilling, TheCycloidsLayerLinksRiseToTheClearancePlaneTyped) {
    for (const double height : {40.0, 70.0}) {
        SCOPED_TRACE(height);
        Job job("cycloid-clearance");
        nlohmann::json& parameters = job.Document()["machinings"][6]["parameters"];
        parameters["AuxiliaryTransformations/LinksParameters/SafeTransitionDefinition"] = 1;
        parameters["AuxiliaryTransformations/LinksParameters/ClearancePlaneHeight"] = height;
        const StageList stages = job.Generate("slot");
        ASSERT_FALSE(stages.stages.empty());
        int links = 0;
        for (const PathMove& move : WalkMoves(stages)) {
            EXPECT_LE(move.source->point.z, 30 + height + 1e-6) << "stage " << move.stage;
            if (std::abs(move.source->point.z - (30 + height)) < 1e-6) ++links;
        }
        // Two layer links, each going up and coming back down at the plane.
        EXPECT_GE(links, 2);
    }
}

TEST(TwoAxisMilling, ValidateAcceptsTheExampleAndNamesEveryFaultOfAMachining) {
    Job job("validate");
    const Outcome good = job.Run("validate milling.kcam.json");
    EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
    for (const Expected& e : TwoAxisMachinings()) EXPECT_NE(good.out.find(std::string(e.id) + "\tok\n"), std::string::npos) << good.out;

    // The pocket roughed inside its outline picked as a profile, the gouge
    // check off: its walls and islands stand straight, the block beyond the
    // outline lies on the side the passes do not cut; nothing to warn of.
    nlohmann::json picked = job.Document()["machinings"][0];
    picked["id"] = "picked-pocket";
    picked["parameters"]["Geometry/SourceGeometry"] = "UserDefined";
    picked["parameters"]["Geometry/Elements"] = {{{"object", "pocket-outline"}}};
    picked["parameters"]["Geometry/GougeCheck"] = false;
    job.Document()["machinings"].push_back(picked);
    const Outcome pocket = job.Run("validate milling.kcam.json --machining picked-pocket");
    EXPECT_EQ(pocket.out, "picked-pocket\tok\n") << pocket.err;
    job.Document()["machinings"].erase(job.Document()["machinings"].size() - 1);

    // The outline given as a picked edge of the block: no contour, and both
    // commands say what to draw instead.
    nlohmann::json edge = job.Document()["machinings"][4];
    edge["id"] = "picked-edge";
    edge["parameters"]["Geometry/Elements"] = {{{"body", "block"}, {"edge", 6}}};
    job.Document()["machinings"].push_back(edge);
    for (const char* command : {"validate milling.kcam.json --machining picked-edge",
                                "generate milling.kcam.json --out out --machining picked-edge"}) {
        const Outcome refused = job.Run(command);
        EXPECT_EQ(refused.exitCode, 1) << command;
        EXPECT_NE((refused.out + refused.err).find("no drive curves to machine; a picked edge is no contour: draw the "
                                                   "contour as a profile on a workplane"),
                  std::string::npos)
            << command << "\n" << refused.out << refused.err;
    }
    job.Document()["machinings"].erase(job.Document()["machinings"].size() - 1);

    // The slot with loops wider than their width allows, no depth step and a
    // cut tolerance above a tenth of the tool radius.
    nlohmann::json bad = job.Document()["machinings"][6];
    bad["id"] = "bad-slot";
    bad["parameters"]["Strategy/CycloidRadius"] = 6;
    bad["parameters"]["Strategy/CycloidWidth"] = 10;
    bad["parameters"]["Strategy/DepthStep"] = 0;
    bad["parameters"]["Strategy/ToleranceParams/CutTolerance"] = 0.6;
    job.Document()["machinings"].push_back(bad);
    const Outcome run = job.Run("validate milling.kcam.json --machining bad-slot");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // One error line per failed requirement, in the validator's order; the
    // parameters are named by their display names around the relations.
    const std::vector<std::string> lines = LinesStartingWith(run.out, "bad-slot\t");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Cycloid width", " \u2265 2 * Loop radius"},  // the width against twice the radius
        {"Loop radius", " \u2264 Cycloid width / 2"},  // the radius against half the width
        {"Depth step", " > 0 mm"},
        {"Cut tolerance", " < 0.1 * (tool radius + Global allowance)"},  // a tenth of tool radius and allowance
    };
    ASSERT_EQ(lines.size(), expected.size()) << run.out;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("bad-slot\terror\t", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(expected[i].first), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(expected[i].second), std::string::npos) << lines[i];
    }
}

// The plate example's pocket (36 x 20 mm with 4 mm corners, 6 mm deep under
// the plate's top at Z 20, a 10 mm end mill; its floor's level also cuts the
// 11 mm counterbore) roughed adaptively at a 2 mm stepover: the plane rules
// and the engagement hold.
TEST(TwoAxisMilling, ThePlatePocketRoughedAdaptivelyKeepsItsEngagement) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-two-axis-plate-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "out");
    fs::copy_file(SourcePath("examples/plate/plate.step"), folder / "plate.step");
    nlohmann::json document = nlohmann::json::parse(ReadFile(SourcePath("examples/plate/plate.kcam.json")));
    for (auto& m : document["machinings"])
        if (m["id"] == "pocket") {
            m["parameters"]["Strategy/PassForm"] = "Adaptive";
            m["parameters"]["Strategy/MaxStepoverDistance"] = 2;
        }
    std::ofstream(folder / "plate.kcam.json") << document.dump(1);
    const std::string command = "cd '" + folder.string() + "' && timeout 300 '" + (BinFolder() / "kavricam").string() +
                                "' generate plate.kcam.json --machining pocket --out out >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const StageList stages = ReadStagesJson(folder / "out" / "pocket.stages.json");
    fs::remove_all(folder);

    const Region pocket{{RoundedRect(42, 48, 78, 68, 4), Circle(95, 20, 5.5)}};
    TwoAxisCheckOptions plane;
    plane.area = pocket;
    plane.toolRadius = 5;
    plane.tolerance = kCutTolerance;
    plane.top = 20;
    plane.bottom = 14;
    plane.clearanceHeight = 20;
    const auto faults = CheckTwoAxisPath(stages, plane);
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);

    EngagementOptions e;
    e.material = ReachableArea(pocket, 5, 0, 0.01);
    e.toolRadius = 5;
    e.top = 20;
    e.tolerance = kCutTolerance;
    // The pocket's corners are tighter than the tool: its centre's area has square ones.
    e.sharpCorners = {{47, 53}, {73, 53}, {73, 63}, {47, 63}};
    e.cornerReach = 0.2 * e.toolRadius;
    const EngagementReport report = MeasureEngagement(stages, e);
    EXPECT_EQ(report.CountOver(1.1 * StraightCutAngleDeg(2, 5)), 0)
        << "worst " << report.maxAngleDeg << " deg at (" << report.worstAt.x << ", " << report.worstAt.y << ")";
    EXPECT_EQ(report.plunges, 0);
    EXPECT_EQ(report.rapids, 0);
}

}  // namespace KAVRI_UNIT_ID
