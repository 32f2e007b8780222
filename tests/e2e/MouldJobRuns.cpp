#include "MouldJobRuns.h"

#include "TestData.h"
#include "TestFiles.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

namespace fs = std::filesystem;

namespace Kavri::Testing {

MouldJob::MouldJob(const std::string& name) : scratch_("mould", name) {
    for (const char* file : {"mould.kcam.json", "mould.step"})
        fs::copy_file(SourcePath(std::string("examples/mould/") + file), Folder() / file);
}

int MouldJob::Generate(const std::string& machining, std::string& err) const {
    const Outcome run = scratch_.Kavricam("generate mould.kcam.json --machining " + machining + " --out out");
    err = run.err;
    return run.exitCode;
}

int MouldJob::Run(const std::string& arguments, std::string& out, std::string& err) const {
    const Outcome run = scratch_.Kavricam(arguments);
    out = run.out;
    err = run.err;
    return run.exitCode;
}

StageList MouldJob::Stages(const std::string& machining) const {
    return ReadStagesJson(Folder() / "out" / (machining + ".stages.json"));
}

MouldScene::MouldScene() {
    const auto loaded = Kavri::Cam::LoadDocument(SourcePath("examples/mould/mould.kcam.json"));
    for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);
}

CheckOptions MouldCheckOptions(const MouldScene& scene, const ToolShape& tool) {
    constexpr double kAllowance = 0.5, kSlack = 0.06;
    CheckOptions o;
    o.tool = tool;
    o.tolerance = kSlack;
    o.part = &scene.part;
    o.partAllowance = kAllowance - kSlack;
    o.clearanceHeight = 45;
    o.region = Region{{{{0, 0}, {120, 0}, {120, 80}, {0, 80}}}};
    return o;
}

}  // namespace Kavri::Testing
