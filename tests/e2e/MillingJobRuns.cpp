#include "MillingJobRuns.h"

#include "TestData.h"
#include "TestFiles.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace fs = std::filesystem;

namespace Kavri::Testing {

MillingJob::MillingJob(const std::string& name) : scratch_("milling", name) {
    fs::copy_file(SourcePath("examples/milling/milling.step"), Folder() / "milling.step");
    document_ = nlohmann::json::parse(ReadFile(SourcePath("examples/milling/milling.kcam.json")));
}

void MillingJob::TurnMachineFrame() {
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    document_["coordinateSystems"][0]["origin"] = {20, -10, 30};
    document_["coordinateSystems"][0]["xAxis"] = {c, s, 0};
}

Outcome MillingJob::Run(const std::string& arguments) const {
    std::ofstream(Folder() / "milling.kcam.json") << document_.dump(1);
    return scratch_.Kavricam(arguments, 300);
}

StageList MillingJob::Generate(const std::string& machining) const {
    const Outcome run = Run("generate milling.kcam.json --machining " + machining + " --out out");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (run.exitCode != 0) return {};
    return ReadStagesJson(Folder() / "out" / (machining + ".stages.json"));
}

MillingScene::MillingScene() {
    const auto loaded = Kavri::Cam::LoadDocument(SourcePath("examples/milling/milling.kcam.json"));
    for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);
}

}  // namespace Kavri::Testing
