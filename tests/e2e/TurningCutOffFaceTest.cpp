// Cut-off and face as a person runs them on the shaft example: kavricam
// generate computes the machining through the real plug-ins and worker, and
// its stages pass the turning rules of the path checker.

#include "PathChecker.h"
#include "PathCheckerTurning.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Runs `kavricam generate` on the shaft job in a scratch folder; the stages of
// the machining, or a failure naming what kavricam said.
StageList Generate(const std::string& machining, std::string& errors) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-turning-" + machining + "-" +
                                                         std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "out");
    fs::copy_file(SourcePath("examples/shaft/shaft.step"), folder / "shaft.step");
    // The job without its machinings of strategies the engine does not offer yet.
    nlohmann::json job = nlohmann::json::parse(ReadFile(SourcePath("examples/shaft/shaft.kcam.json")));
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& m : job["machinings"])
        if (m["id"] == machining) kept.push_back(m);
    job["machinings"] = kept;
    std::ofstream(folder / "shaft.kcam.json") << job.dump(1);
    const std::string command = "cd '" + folder.string() + "' && timeout 300 '" + (BinFolder() / "kavricam").string() +
                                "' generate shaft.kcam.json --machining " + machining + " --out out >'" +
                                (folder / "stdout").string() + "' 2>'" + (folder / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    StageList stages;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) errors = ReadFile(folder / "stderr");
    else stages = ReadStagesJson(folder / "out" / (machining + ".stages.json"));
    fs::remove_all(folder);
    return stages;
}

// The shaft's half-section in the machine frame (origin at the shaft's end,
// Z along the spindle) with the bar around it.
TurningCheckOptions ShaftRules() {
    TurningCheckOptions o;
    o.mcs = HoleFrame{{0, 0, 100}, {1, 0, 0}, {0, 0, 1}};
    o.part = Region{{{{0, -100}, {20, -100}, {20, -70}, {15, -70}, {15, -52}, {13, -52}, {13, -48}, {15, -48},
                      {15, -30}, {9, -30}, {9, -27}, {10, -27}, {10, 0}, {0, 0}}}};
    o.stock = Region{{{{0, -105}, {22.5, -105}, {22.5, 2}, {0, 2}}}};
    o.tolerance = 0.02;
    return o;
}

void ExpectPasses(const std::string& machining, TurningCheckOptions o) {
    std::string errors;
    const StageList stages = Generate(machining, errors);
    ASSERT_TRUE(errors.empty()) << errors;
    ASSERT_FALSE(stages.stages.empty());
    const auto faults = CheckTurningPath(stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
}

TEST(TurningEndToEnd, PartOffPassesTheTurningRules) {
    TurningCheckOptions o = ShaftRules();
    o.cutOff = TurningCutOffRule{0.0, std::nullopt};
    // The blade, 3 mm wide, reaching 26 mm out from its tip, beside the part.
    o.insert = TurningInsert{{{-3, 0}, {0, 0}, {0, -26}, {-3, -26}}, {0, 0}, 0.0};
    ExpectPasses("part-off", o);
}

TEST(TurningEndToEnd, FacePassesTheTurningRules) {
    TurningCheckOptions o = ShaftRules();
    o.face = TurningFaceRule{0.0, 2.0, 0.0};  // the machining leaves no axial offset
    ExpectPasses("face", o);
}

}  // namespace
