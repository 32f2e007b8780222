// Face milling as a person runs it on the milling example: kavricam generate
// computes the facing machinings through the real plug-ins and worker, and
// every point of the faced outline lies within the tool radius of a pass of
// the last layer, the layers a step apart, without touching the part; also
// with the machine frame turned about Z.

#include "PathChecker.h"
#include "PathChecker2D.h"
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
        : folder_(fs::temp_directory_path() / ("kavricam-e2e-face-" + name + "-" + std::to_string(::getpid()))) {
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

struct Facing {
    const char* id;
    std::vector<P2> outline;  // what must be faced, world millimetres
};

// The stock's outline, and the block's top up to the step and the slope.
const Facing kFacings[] = {
    {"face-stock", {{-2, -2}, {172, -2}, {172, 102}, {-2, 102}}},
    {"face-angle", {{0, 0}, {160, 0}, {160, 90}, {0, 90}}},
};

void GenerateAndCheck(const Job& job, const Scene& scene) {
    for (const Facing& f : kFacings) {
        SCOPED_TRACE(f.id);
        const StageList stages = job.Generate(f.id);
        ASSERT_FALSE(stages.stages.empty());
        // Two layers 1 mm apart from the stock's top at 32 mm down to the block's top.
        TwoAxisCheckOptions plane;
        plane.area.polygons = {f.outline};
        plane.toolRadius = kToolRadius;
        plane.tolerance = kTolerance;
        plane.top = 32;
        plane.bottom = 30;
        plane.maxStepDown = 1;
        plane.clearanceHeight = 32;
        const auto faults = CheckFacedArea(stages, plane);
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults);

        CheckOptions space;
        space.tool = ToolShape::Flat(2 * (kToolRadius - kTolerance));
        space.tolerance = kTolerance;
        space.part = &scene.part;
        space.clearanceHeight = 32;
        const auto gouges = CheckPath(stages, space);
        EXPECT_TRUE(gouges.empty()) << DescribeFaults(gouges);
    }
}

}  // namespace

TEST(FaceMilling, TheTopIsFacedFromTheStockAndAtAnAngle) {
    const Scene scene;
    GenerateAndCheck(Job("plain"), scene);
}

TEST(FaceMilling, AMachineFrameTurnedAboutZFacesTheSameOutlines) {
    const Scene scene;
    Job job("turned");
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    job.Document()["coordinateSystems"][0]["origin"] = {20, -10, 30};
    job.Document()["coordinateSystems"][0]["xAxis"] = {c, s, 0};
    GenerateAndCheck(job, scene);
}
