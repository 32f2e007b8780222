// Constant-cusp finishing as a person runs it on the mould example: kavricam
// generate finishes the mould in offset passes and on its slopes between 30
// and 90 degrees through the real plug-ins and worker, and the stages pass the
// path checker: no gouge of the part within its allowance, cuts over the
// part's outline, rapids above the clearance, and the slope cuts in their band.

#include "PathChecker.h"
#include "TestData.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

// The mould document and its solid in a scratch folder.
class Job {
public:
    Job() : folder_(fs::temp_directory_path() / ("kavricam-e2e-cusp-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "out");
        for (const char* file : {"mould.kcam.json", "mould.step"})
            fs::copy_file(SourcePath(std::string("examples/mould/") + file), folder_ / file);
    }
    ~Job() { fs::remove_all(folder_); }
    const fs::path& Folder() const { return folder_; }

    int Generate(const std::string& machining, std::string& err) const {
        const fs::path errFile = folder_ / "stderr";
        const std::string command = "cd '" + folder_.string() + "' && TMPDIR='" + folder_.string() + "' timeout 900 '" +
                                    (BinFolder() / "kavricam").string() + "' generate mould.kcam.json --machining " +
                                    machining + " --out out >/dev/null 2>'" + errFile.string() + "'";
        const int status = std::system(command.c_str());
        err = ReadFile(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    fs::path folder_;
};

struct Scene {
    Mesh part;
    Scene() {
        const auto loaded = Kavri::Cam::LoadDocument(SourcePath("examples/mould/mould.kcam.json"));
        for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);
    }
};

struct Expected {
    const char* id;
    std::optional<SlopeBand> band;
};

// The part's allowance less what the faceted part and the cut tolerance may take off it.
constexpr double kAllowance = 0.5, kSlack = 0.06;

class MouldCusp : public ::testing::TestWithParam<Expected> {};

TEST_P(MouldCusp, FinishesWithoutGougingInsideTheOutline) {
    const Expected e = GetParam();
    static const Scene scene;
    Job job;
    std::string err;
    ASSERT_EQ(job.Generate(e.id, err), 0) << err;
    const StageList stages = ReadStagesJson(job.Folder() / "out" / (std::string(e.id) + ".stages.json"));
    ASSERT_FALSE(stages.stages.empty());

    CheckOptions o;
    o.tool = ToolShape::Ball(8);
    o.tolerance = kSlack;
    o.part = &scene.part;
    o.partAllowance = kAllowance - kSlack;
    o.clearanceHeight = 45;
    o.region = Region{{{{0, 0}, {120, 0}, {120, 80}, {0, 80}}}};
    o.slopeBand = e.band;
    const auto faults = CheckPath(stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);

    int cuts = 0;
    for (const CheckStage& s : stages.stages) cuts += s.kind == "Line3D";
    EXPECT_GT(cuts, 100);
}

INSTANTIATE_TEST_SUITE_P(Machinings, MouldCusp,
                         ::testing::Values(Expected{"finish-cusp-offsets", std::nullopt},
                                           Expected{"finish-cusp-angles", SlopeBand{30, 90, false, 2.0}}),
                         [](const auto& info) {
                             std::string name = info.param.id;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
