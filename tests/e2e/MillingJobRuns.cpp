#include "MillingJobRuns.h"

#include "TestData.h"
#include "TestFiles.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Kavri::Testing {

MillingJob::MillingJob(const std::string& name)
    : folder_(fs::temp_directory_path() / ("kavricam-e2e-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "out");
    fs::copy_file(SourcePath("examples/milling/milling.step"), folder_ / "milling.step");
    document_ = nlohmann::json::parse(ReadFile(SourcePath("examples/milling/milling.kcam.json")));
}

MillingJob::~MillingJob() { fs::remove_all(folder_); }

StageList MillingJob::Generate(const std::string& machining) const {
    std::ofstream(folder_ / "milling.kcam.json") << document_.dump(1);
    const std::string command = "cd '" + folder_.string() + "' && TMPDIR='" + folder_.string() + "' timeout 300 '" +
                                (BinFolder() / "kavricam").string() + "' generate milling.kcam.json --machining " +
                                machining + " --out out >'" + (folder_ / "stdout").string() + "' 2>'" +
                                (folder_ / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(folder_ / "stderr");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return ReadStagesJson(folder_ / "out" / (machining + ".stages.json"));
}

MillingScene::MillingScene() {
    const auto loaded = Kavri::Cam::LoadDocument(SourcePath("examples/milling/milling.kcam.json"));
    for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);
}

}  // namespace Kavri::Testing
