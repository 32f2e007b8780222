// The three-axis profile as a person runs it on the milling example: kavricam
// generate computes the machinings through the real plug-ins and worker, and
// the path checker judges the stages: the tool follows the slope's front edge
// beside the block in passes and layers, and rides over the block and down
// the slope along a path drawn below them; no gouge of the part, links above
// the clearance height. Also with the machine frame turned about Z.

#include "PathChecker.h"
#include "PathCheckerCurves.h"
#include "TestData.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder holding the milling job (or a variant of it) beside its solid.
class Job {
public:
    explicit Job(const std::string& name)
        : folder_(fs::temp_directory_path() / ("kavricam-e2e-3ax-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "out");
        fs::copy_file(SourcePath("examples/milling/milling.step"), folder_ / "milling.step");
        document_ = nlohmann::json::parse(ReadFile(SourcePath("examples/milling/milling.kcam.json")));
    }
    ~Job() { fs::remove_all(folder_); }
    nlohmann::json& Document() { return document_; }

    // Generates the machining; its stages, empty when kavricam failed.
    StageList Generate(const std::string& id) const {
        std::ofstream(folder_ / "milling.kcam.json") << document_.dump(1);
        const std::string command = "cd '" + folder_.string() + "' && TMPDIR='" + folder_.string() + "' timeout 300 '" +
                                    (BinFolder() / "kavricam").string() + "' generate milling.kcam.json --machining " +
                                    id + " --out out >'" + (folder_ / "stdout").string() + "' 2>'" +
                                    (folder_ / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(folder_ / "stderr");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
        return ReadStagesJson(folder_ / "out" / (id + ".stages.json"));
    }

private:
    fs::path folder_;
    nlohmann::json document_;
};

struct Scene {
    Mesh part;
    Scene() {
        const auto loaded = Kavri::Cam::LoadDocument(SourcePath("examples/milling/milling.kcam.json"));
        for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);
    }
};

constexpr double kToolRadius = 5.0;
constexpr double kTolerance = 0.1;
constexpr double kClearance = 32.0;

struct Following {
    const char* id;
    CheckCurve curve;  // world millimetres
    double offset;
    int passes;
    double spacing;
    int layers;
    double depthStep;
    std::optional<bool> left;
    bool rides;  // the path runs through the part
};

// The slope's front edge falls from (160, 0, 30) to (170, 0, 20); the tool
// stays in front of it (-Y). The path below runs at z 15 across the block's
// right end, over the top at 30 and down the slope.
const Following kFollowings[] = {
    {"slope-edge", {{{160, 0, 30}, {170, 0, 20}}}, kToolRadius, 2, 3, 2, 2, false, false},
    {"over-slope", {{{152, 50, 15}, {182, 50, 15}}}, 0, 1, 0, 1, 0, std::nullopt, true},
};

void GenerateAndCheck(const Job& job, const Scene& scene) {
    for (const Following& f : kFollowings) {
        SCOPED_TRACE(f.id);
        const StageList stages = job.Generate(f.id);
        ASSERT_FALSE(stages.stages.empty());
        CurveCheckOptions rules;
        rules.curves = {f.curve};
        rules.offset = f.offset;
        rules.passes = f.passes;
        rules.spacing = f.spacing;
        rules.layers = f.layers;
        rules.depthStep = f.depthStep;
        rules.left = f.left;
        rules.part = &scene.part;
        rules.tool = ToolShape::Flat(2 * kToolRadius);
        rules.clearanceHeight = kClearance;
        rules.tolerance = kTolerance;
        const auto result = CheckCurvePath(stages, rules);
        EXPECT_TRUE(result.faults.empty()) << DescribeCurveFaults(result.faults);
        EXPECT_EQ(static_cast<int>(result.passes.size()), f.passes);
        if (f.rides) {
            EXPECT_GT(result.ridden, 0);
        } else {
            EXPECT_EQ(static_cast<int>(result.layers.size()), f.layers);
        }

        CheckOptions space;
        space.tool = ToolShape::Flat(2 * (kToolRadius - kTolerance));
        space.tolerance = kTolerance;
        space.part = &scene.part;
        space.clearanceHeight = kClearance;
        const auto gouges = CheckPath(stages, space);
        EXPECT_TRUE(gouges.empty()) << DescribeFaults(gouges);
    }
}

}  // namespace

TEST(ThreeAxisProfile, TheSlopesEdgeAndAPathOverTheSlope) {
    const Scene scene;
    GenerateAndCheck(Job("plain"), scene);
}

TEST(ThreeAxisProfile, AMachineFrameTurnedAboutZFollowsTheSameCurves) {
    const Scene scene;
    Job job("turned");
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    job.Document()["coordinateSystems"][0]["origin"] = {20, -10, 30};
    job.Document()["coordinateSystems"][0]["xAxis"] = {c, s, 0};
    GenerateAndCheck(job, scene);
}
