// Milling options as a person picks them on the examples, through the real
// plug-ins and worker, each judged by the path checker and by what the option
// is for: a spiral pocket stays down between its rings, cutter compensation in
// the control leaves the path on the contour with the compensation marked,
// constant-cusp passes run the other way or in layers a step apart, round
// passes come out as arcs, a curve's lead with a height (or upright) ramps
// into the cut; and a choice the calculation does not compute is refused
// alike by validate and generate.

#include "MillingJobRuns.h"
#include "MouldJobRuns.h"
#include "PathChecker.h"
#include "PathChecker2D.h"
#include "ExampleCopy.h"
#include "TestData.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

using Kavri::Testing::Outcome;
using Kavri::Testing::ReadFile;
using Kavri::Testing::RunCommand;

using Kavri::Testing::MachiningOf;

// Sections of a host section type: 4 working, 6 retract.
int Sections(const StageList& stages, int type) {
    int n = 0;
    for (const CheckStage& s : stages.stages) n += s.kind == "SectionBegin" && s.section == type;
    return n;
}

// The end points of the working moves, each section apart, from where it starts.
std::vector<std::vector<P3>> WorkingRuns(const StageList& stages) {
    std::vector<std::vector<P3>> runs;
    bool working = false;
    P3 at;
    for (const CheckStage& s : stages.stages) {
        if (s.kind == "SectionBegin") {
            working = s.section == 4;
            if (working) runs.push_back({at});
        }
        if (s.kind == "SectionEnd") working = false;
        if (s.kind == "Line3D" || s.kind == "Arc3D" || s.kind == "Helix" || s.kind == "MoveFrom3D" ||
            s.kind == "PositioningLine3D") {
            at = s.point;
            if (working) runs.back().push_back(at);
        }
    }
    return runs;
}

// ------------------------------------------------------------------ two-axis

constexpr double kStockTop = 32.0;
constexpr double kCutTolerance = 0.1;

TEST(MillingOptions, ASpiralPocketLeavesTheMaterialLessOftenThanTheOffsets) {
    MillingJob job("options-spiral");
    const StageList spiral = job.Generate("pocket-spiral");
    const StageList offsets = job.Generate("pocket-offsets");
    ASSERT_FALSE(spiral.stages.empty());
    ASSERT_FALSE(offsets.stages.empty());
    // The two-axis checker runs both in the two-axis end-to-end test; here
    // the spiral goes on from ring to ring at the level where the offsets
    // leave the material (the pocket's islands keep its rings apart, so it
    // cannot widen from one into the next).
    EXPECT_LT(Sections(spiral, 6), Sections(offsets, 6));
}

// The block outline profiled outside with the compensation asked: where the
// cuts lie from the block's sides and which marks the stages carry.
struct Compensation {
    const char* name;
    const char* type;
    const char* side;
    double offset;
    double distance;  // from the block's sides to the path
    std::set<int> marks;
};

TEST(MillingOptions, CutterCompensationPlacesTheProfileAndMarksItsCuts) {
    static const MillingScene scene;
    for (const Compensation& c : {Compensation{"in the computer", "Default", "Left", 0, 5, {}},
                                  Compensation{"in the control", "FullDiameter", "Left", 5, 0, {0, 1}},
                                  Compensation{"wear into the material", "Wear", "Right", 0.5, 5.5, {0, 2}},
                                  Compensation{"off", "Off", "Left", 0, 5, {0}}}) {
        SCOPED_TRACE(c.name);
        MillingJob job(std::string("options-compensation-") + c.type);
        auto& p = MachiningOf(job.Document(), "outline")["parameters"];
        p["Strategy/CutterRadiusCompensation/CutterRadiusCompensationType"] = c.type;
        p["Strategy/CutterRadiusCompensation/OffsetSide"] = c.side;
        p["Strategy/CutterRadiusCompensation/Offset"] = c.offset;
        const StageList stages = job.Generate("outline");
        ASSERT_FALSE(stages.stages.empty());
        for (const auto& run : WorkingRuns(stages))
            for (const P3& q : run) {
                // Outside the block [0, 170] x [0, 100]: the distance to its outline.
                const double dx = std::max({0.0 - q.x, q.x - 170, 0.0}), dy = std::max({0.0 - q.y, q.y - 100, 0.0});
                EXPECT_NEAR(std::hypot(dx, dy), c.distance, kCutTolerance) << q.x << ", " << q.y;
            }
        std::set<int> marks;
        const auto json = nlohmann::json::parse(ReadFile(job.Folder() / "out" / "outline.stages.json"));
        for (const auto& s : json["stages"])
            if (s["kind"] == "CutterCompensation") marks.insert(s["type"].get<int>());
        EXPECT_EQ(marks, c.marks);

        // On the contour the path is the point the machine offsets from.
        TwoAxisCheckOptions plane;
        plane.area = Region{{{{-60, -60}, {230, -60}, {230, 160}, {-60, 160}}, {{0, 0}, {170, 0}, {170, 100}, {0, 100}}}};
        plane.toolRadius = std::max(0.01, std::min(5.0, c.distance));
        plane.coverage = false;
        plane.tolerance = kCutTolerance;
        plane.top = kStockTop;
        plane.bottom = 10;
        plane.maxStepDown = 5;
        plane.clearanceHeight = kStockTop;
        const auto faults = CheckTwoAxisPath(stages, plane);
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults);
    }
}

// ------------------------------------------------------------------ constant cusp

// The mould document with changes to one machining's parameters, written over
// the job's copy.
void Change(const MouldJob& job, const std::string& id, const nlohmann::json& parameters) {
    auto document = nlohmann::json::parse(ReadFile(job.Folder() / "mould.kcam.json"));
    for (const auto& [key, value] : parameters.items()) MachiningOf(document, id)["parameters"][key] = value;
    std::ofstream(job.Folder() / "mould.kcam.json") << document.dump(1);
}

StageList GenerateMould(const MouldJob& job, const std::string& id) {
    std::string err;
    EXPECT_EQ(job.Generate(id, err), 0) << err;
    return job.Stages(id);
}

void ExpectNoGougeOfTheMould(const StageList& stages) {
    static const MouldScene scene;
    const auto faults = CheckPath(stages, MouldCheckOptions(scene, ToolShape::Ball(8)));
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);
}

// The turning sense of each long working run seen from above: +1 counter-clockwise.
std::vector<int> Senses(const StageList& stages) {
    std::vector<int> out;
    for (const auto& run : WorkingRuns(stages)) {
        if (run.size() < 20) continue;
        double area = 0;
        for (std::size_t i = 0; i + 1 < run.size(); ++i) area += run[i].x * run[i + 1].y - run[i + 1].x * run[i].y;
        out.push_back(area > 0 ? 1 : -1);
    }
    return out;
}

TEST(MillingOptions, ConstantCuspReverseCutsArcsAndLayersOnTheMould) {
    MouldJob job("options-cusp");
    const StageList plain = GenerateMould(job, "finish-cusp-offsets");
    ExpectNoGougeOfTheMould(plain);
    // Arc fitting is on by default: round stretches of the passes are arcs.
    const auto arcs = std::count_if(plain.stages.begin(), plain.stages.end(),
                                    [](const CheckStage& s) { return s.kind == "Arc3D"; });
    EXPECT_GT(arcs, 0);

    Change(job, "finish-cusp-offsets", {{"Strategy/Reverse", true}});
    const StageList reversed = GenerateMould(job, "finish-cusp-offsets");
    ExpectNoGougeOfTheMould(reversed);
    const auto a = Senses(plain), b = Senses(reversed);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], -b[i]) << i;

    // Parallel passes in two layers a millimetre apart, the upper first (in
    // lines, so that the twins of the two layers compare point by point).
    Change(job, "finish-cusp-offsets",
           {{"Strategy/Reverse", false}, {"Strategy/PassForm", "ParallelPasses"}, {"Strategy/Layers/LayersNumber", 2},
            {"Strategy/Layers/DepthStep", 1}, {"Strategy/OrderSlices", "Levels"}, {"Strategy/ArcInterpolation", false}});
    const StageList layered = GenerateMould(job, "finish-cusp-offsets");
    ExpectNoGougeOfTheMould(layered);
    const auto runs = WorkingRuns(layered);
    ASSERT_GE(runs.size(), 2u);
    ASSERT_EQ(runs.size() % 2, 0u);
    // Layer by layer: each pass of the upper layer lies 1 mm above its twin below.
    const std::size_t half = runs.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        ASSERT_EQ(runs[i].size(), runs[i + half].size()) << i;
        for (std::size_t k = 0; k < runs[i].size(); ++k) {
            EXPECT_NEAR(runs[i][k].x, runs[i + half][k].x, 1e-6);
            EXPECT_NEAR(runs[i][k].z - runs[i + half][k].z, 1.0, 1e-6);
        }
    }
}

TEST(MillingOptions, UvCurvesAreRefusedAlikeByValidateAndGenerate) {
    MouldJob job("options-uv");
    const auto run = [&](const std::string& command) {
        const std::string line = "cd '" + job.Folder().string() + "' && TMPDIR='" + job.Folder().string() + "' timeout 300 '" +
                                 (Kavri::Testing::BinFolder() / "kavricam").string() + "' " +
                                 command + " >'" + (job.Folder() / "stdout").string() + "' 2>&1";
        const int status = std::system(line.c_str());
        return std::pair{Kavri::Testing::ExitCode(status), ReadFile(job.Folder() / "stdout")};
    };
    const auto [validated, says] = run("validate mould.kcam.json --machining finish-cusp-uv");
    const auto [generated, err] = run("generate mould.kcam.json --machining finish-cusp-uv --out out");
    const std::string text = "Finishing between UV curves is not computed; choose the mesh or the slope angles";
    EXPECT_EQ(validated, 1);
    EXPECT_NE(says.find(text), std::string::npos) << says;
    EXPECT_NE(says.find("\terror\t"), std::string::npos) << says;
    EXPECT_EQ(generated, 1);
    EXPECT_NE(err.find(text), std::string::npos) << err;
}

// kavricam run in the folder: its exit code, output and errors.
Outcome RunIn(const fs::path& folder, const std::string& command) {
    return RunCommand("cd '" + folder.string() + "' && TMPDIR='" + folder.string() + "' timeout 300 '" +
                          (Kavri::Testing::BinFolder() / "kavricam").string() + "' " + command,
                      folder / "output", folder / "errors");
}

// Options the calculation does not compute, each refused by validate and by
// generate with the same text, naming the parameter and its value.
TEST(MillingOptions, OptionsNotComputedAreRefusedAlikeNamingTheParameter) {
    struct Case {
        const char* example;  // "mould" or "milling"
        const char* machining;
        nlohmann::json parameters;
        const char* named;  // "path = value" as both commands print it
    };
    const Case cases[] = {
        {"mould", "finish-cusp-offsets", {{"Strategy/PassForm", "ParallelPasses"}, {"Strategy/Layers/TotalDepth", 3}, {"Strategy/Layers/DepthStep", 1}},
         "Strategy/Layers/TotalDepth = 3 mm"},
        {"mould", "finish-cusp-offsets", {{"Strategy/CutSide", 1}}, "Strategy/CutSide = "},
        {"mould", "finish-cusp-offsets", {{"Strategy/CutSide", 2}}, "Strategy/CutSide = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machining) + " " + c.parameters.dump());
        const ExampleCopy job(c.example, "kavricam-e2e-uncomputed-", [&](nlohmann::json& document) {
            for (const auto& [key, value] : c.parameters.items())
                MachiningOf(document, c.machining)["parameters"][key] = value;
        });
        const std::string file = job.File().filename().string();
        const Outcome validated = RunIn(job.File().parent_path(), "validate " + file + " --machining " + c.machining);
        const Outcome generated =
            RunIn(job.File().parent_path(), "generate " + file + " --machining " + c.machining + " --out .");
        EXPECT_EQ(validated.exitCode, 1) << validated.out;
        EXPECT_EQ(generated.exitCode, 1) << generated.err;
        // validate: "id\terror\tTEXT\tPATH = VALUE"; generate: "kavricam: id: TEXT\tPATH = VALUE".
        const std::string prefix = std::string(c.machining) + "\terror\t";
        const auto start = validated.out.find(prefix);
        ASSERT_NE(start, std::string::npos) << validated.out;
        const std::string line = validated.out.substr(start + prefix.size(),
                                                      validated.out.find('\n', start) - start - prefix.size());
        EXPECT_NE(line.find("not computed"), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("\t") + c.named), std::string::npos) << line;
        EXPECT_NE(generated.err.find(std::string("kavricam: ") + c.machining + ": " + line), std::string::npos)
            << generated.err << "\nvalidate: " << line;
    }
}

// A machining whose source gives nothing to machine (chosen elements with
// none chosen, a part without curves to follow): validate refuses it as
// generate does, on the geometry's source. The turning contours share the
// check and sit in the table too.
TEST(MillingOptions, NothingToMachineIsRefusedAlikeOnTheSource) {
    const std::string chosen = "and none is chosen: pick the faces or bodies to machine, or machine the part.";
    const std::string turned = "and none is chosen: pick the outlines or bodies to turn, or machine the part.";
    const struct {
        const char* example;
        const char* machining;
        const char* source;
        std::string text;
    } cases[] = {{"mould", "rough-offsets", "UserDefined", chosen},
                 {"mould", "finish-cusp-offsets", "UserDefined", chosen},
                 {"mould", "plunge-rough", "UserDefined", chosen},
                 {"milling", "face-stock", "UserDefined", chosen},
                 {"milling", "slope-edge", "UserDefined", "and none is chosen: pick the edges or curves to follow"},
                 {"milling", "slope-edge", "Part", "The part holds no curve or edge to follow"},
                 {"shaft", "rough", "UserDefined", turned},
                 {"shaft", "finish", "UserDefined", turned},
                 {"shaft", "groove", "UserDefined", turned}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.machining) + " " + c.source);
        const ExampleCopy job(c.example, "kavricam-e2e-nothing-to-machine-", [&](nlohmann::json& document) {
            auto& parameters = MachiningOf(document, c.machining)["parameters"];
            parameters["Geometry/SourceGeometry"] = c.source;
            parameters["Geometry/Elements"] = nlohmann::json::array();
        });
        const std::string file = job.File().filename().string();
        const Outcome validated = RunIn(job.File().parent_path(), "validate " + file + " --machining " + c.machining);
        const Outcome generated =
            RunIn(job.File().parent_path(), "generate " + file + " --machining " + c.machining + " --out .");
        const std::string named = std::string("\tGeometry/SourceGeometry = ") + (c.source == std::string("Part") ? "0" : "2");
        EXPECT_EQ(validated.exitCode, 1);
        const auto at = validated.out.find(c.text);
        ASSERT_NE(at, std::string::npos) << validated.out;
        EXPECT_NE(validated.out.find(named, at), std::string::npos) << validated.out;
        EXPECT_EQ(generated.exitCode, 1);
        EXPECT_NE(generated.err.find(c.text), std::string::npos) << generated.err;
    }
}

// ------------------------------------------------------------------ curve following

TEST(MillingOptions, ACurveLeadWithAHeightOrUprightRampsIntoTheCut) {
    static const MillingScene scene;
    const struct {
        const char* name;
        const char* key;
        nlohmann::json value;
        double rise;  // of every lead-in above where its cut starts
    } cases[] = {{"a lead with a height", "Height", 3, 3}, {"a vertical arc of the tool's radius", "Shape", "Vertical", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MillingJob job("options-ramp");
        MachiningOf(job.Document(), "slope-edge")["parameters"]
                   [std::string("ProfileAuxiliaryTransformation/ExtLeadInOut/LeadInCommon/") + c.key] = c.value;
        const StageList stages = job.Generate("slope-edge");
        ASSERT_FALSE(stages.stages.empty());
        // The tool comes down to the lead's start, never lower beside the curve.
        P3 at, leadStart;
        int section = 0, leads = 0;
        double lowestApproach = 1e9;
        for (const CheckStage& s : stages.stages) {
            if (s.kind == "SectionBegin") {
                section = s.section;
                if (section == 2) leadStart = at;
            }
            if (s.kind == "SectionEnd" && section == 2) {
                ++leads;
                EXPECT_NEAR(leadStart.z - at.z, c.rise, 1e-3);
                EXPECT_GE(lowestApproach, leadStart.z - 1e-3);
                lowestApproach = 1e9;
            }
            if (s.kind == "Line3D" || s.kind == "Arc3D" || s.kind == "Helix" || s.kind == "MoveFrom3D") {
                at = s.point;
                if (section == 1) lowestApproach = std::min(lowestApproach, at.z);
            }
        }
        EXPECT_GT(leads, 0);
        CheckOptions space;
        space.tool = ToolShape::Flat(2 * (5 - kCutTolerance));
        space.tolerance = kCutTolerance;
        space.part = &scene.part;
        space.clearanceHeight = kStockTop;
        const auto gouges = CheckPath(stages, space);
        EXPECT_TRUE(gouges.empty()) << DescribeFaults(gouges);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
