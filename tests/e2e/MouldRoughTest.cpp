// The triangle-mesh rough strategy as a person runs it on the mould example:
// kavricam generate roughs the mould in offsets and in cycloid layers through
// the real plug-ins and worker, and the stages pass the path checker: no
// gouge of the part within its allowance, tool centres over the stock, levels
// a depth step apart at most, rapids and links above the stock or clear of
// the part.

#include "PathChecker.h"
#include "TestData.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>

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

// The mould document and its solid in a scratch folder.
class MouldJob {
public:
    MouldJob() : folder_(fs::temp_directory_path() / ("kavricam-e2e-mould-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "out");
        for (const char* file : {"mould.kcam.json", "mould.step"})
            fs::copy_file(SourcePath(std::string("examples/mould/") + file), folder_ / file);
    }
    ~MouldJob() { fs::remove_all(folder_); }
    const fs::path& Folder() const { return folder_; }

    int Generate(const std::string& machining, std::string& err) const {
        const fs::path errFile = folder_ / "stderr";
        const std::string command = "cd '" + folder_.string() + "' && TMPDIR='" + folder_.string() + "' timeout 600 '" +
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
    ToolShape tool;
    double top;
    double step;
};

// The part's allowance less what the faceted part and the cut tolerance may
// take off it.
constexpr double kAllowance = 0.5, kSlack = 0.06;

class MouldRough : public ::testing::TestWithParam<Expected> {};

TEST_P(MouldRough, GeneratesAPathThatKeepsThePartAllowanceInsideTheStock) {
    const Expected e = GetParam();
    static const Scene scene;
    MouldJob job;
    std::string err;
    ASSERT_EQ(job.Generate(e.id, err), 0) << err;
    const StageList stages = ReadStagesJson(job.Folder() / "out" / (std::string(e.id) + ".stages.json"));
    ASSERT_FALSE(stages.stages.empty());

    CheckOptions o;
    o.tool = e.tool;
    o.tolerance = kSlack;
    o.part = &scene.part;
    o.partAllowance = kAllowance - kSlack;
    o.clearanceHeight = 45;
    o.region = Region{{{{0, 0}, {120, 0}, {120, 80}, {0, 80}}}};
    o.maxStepDown = e.step;
    o.top = e.top;
    const auto faults = CheckPath(stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);

    // One positioning move: the layers of the cycloid task are linked.
    int starts = 0;
    for (const CheckStage& s : stages.stages) starts += s.kind == "MoveFrom3D";
    EXPECT_EQ(starts, 1);
}

INSTANTIATE_TEST_SUITE_P(Machinings, MouldRough,
                         ::testing::Values(Expected{"rough-offsets", ToolShape::BullNose(12, 2), 45.5, 5},
                                           Expected{"rough-cycloid", ToolShape::Flat(10), 45, 6}),
                         [](const auto& info) {
                             std::string name = info.param.id;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
