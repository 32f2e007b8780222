// The plunge task on the mould example: the three prototypes as the kernel
// reads them back from its JSON dump, and the developer dump's files.

#include "TestNames.h"
#include "TestCatalog.h"
#include "TestData.h"

#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/strategies/plunge/PlungeToolPathTask.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include <unistd.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Plunge;
namespace fs = std::filesystem;

namespace {

LoadedDocument LoadMould() {
    static const Kavri::Testing::SingleStrategyCatalog catalog{PlungeStrategy::UID, L"Plunge",
                                                               PlungeParametersAccessor::GetType()};
    DocumentLoadOptions options{&catalog};
    return LoadDocument(Kavri::Testing::SourcePath("examples/mould/mould.kcam.json"), options);
}

struct MouldTask {
    LoadedDocument loaded = LoadMould();
    std::shared_ptr<PlungeToolPathTask> task;

    // `prepare` sets values on the machining before the task is made.
    explicit MouldTask(const std::string& id, const std::function<void(Machining&)>& prepare = {}) {
        for (const auto& machining : loaded.document->GetMachinings())
            if (loaded.IdOf(machining.get()) == id) {
                if (prepare) prepare(*machining);
                task = std::dynamic_pointer_cast<PlungeToolPathTask>(
                    PlungeStrategy().CreateTask(ToolPathTaskContext(*machining)));
            }
    }
};

}  // namespace

TEST(PlungeTask, PrototypesReadBackFromTheKernelDump) {
    MouldTask job("plunge-rough");
    ASSERT_TRUE(job.task);
    EXPECT_EQ(job.task->GetLayerInput().sectionInfo.layerCount, 4u);  // 22 to 45 mm by 6 mm

    const mwGeoLib& fill = job.task->GetFillLayerPrototype();
    const mwGeoLib& plunge = job.task->GetGeoLib();
    const mwGeoLib& tie = job.task->GetTiePrototype();
    struct Case {
        const char* what;
        const mwGeoLib* geo;
        std::vector<const char*> path;
        nlohmann::json value;
    } cases[] = {
        {"fill method", &fill, {"MachParam", "TpCalcMethodsParams", "Method"}, 3},
        {"fill pattern (rough)", &fill, {"MachParam", "TpCalcMethodsParams", "WireframeBasedTpCalcParams", "Pattern"}, 1},
        {"fill output", &fill, {"MachParam", "TpCalcMethodsParams", "TriangleMeshBasedTpCalcParams", "ToolpathOutputType"}, 3},
        {"plunge method", &plunge, {"MachParam", "TpCalcMethodsParams", "Method"}, 3},
        {"plunge pattern", &plunge, {"MachParam", "TpCalcMethodsParams", "WireframeBasedTpCalcParams", "Pattern"}, 0},
        {"plunge side", &plunge, {"MachParam", "TpCalcMethodsParams", "WireframeBasedTpCalcParams", "CuttingSide"}, 2},
        {"plunge output", &plunge, {"MachParam", "TpCalcMethodsParams", "TriangleMeshBasedTpCalcParams", "ToolpathOutputType"}, 4},
        {"plunge one way", &plunge, {"MachParam", "MachDirForOneWay"}, 4},
        {"plunge step", &plunge, {"MachParam", "StepAlongTrajectory"}, 4.0},
        {"tie method", &tie, {"MachParam", "TpCalcMethodsParams", "Method"}, 4},
        {"tie pattern", &tie, {"MachParam", "TpCalcMethodsParams", "ExistingToolpathBasedTpCalcParams", "Pattern"}, 4},
        {"tie link mode", &tie,
         {"MachParam", "TpCalcMethodsParams", "ExistingToolpathBasedTpCalcParams", "Link2ToolpathsParams", "LinkMode"}, 1},
    };
    for (const Case& c : cases) {
        nlohmann::json node = nlohmann::json::parse(c.geo->ToJson());
        for (const char* key : c.path) node = node.is_object() && node.contains(key) ? node[key] : nlohmann::json();
        EXPECT_EQ(node, c.value) << c.what;
    }
}

// A rough's plunges link by the rapid gap above the layer the working gap
// names; a profile's plunges have no layer before to count from.
TEST(PlungeTask, TheRoughsPlungesTakeTheWorkingGap) {
    struct Case {
        const char* machining;
        int mode;  // of the plunge prototype, with the working gap CurrentLayer
    } cases[] = {{"plunge-rough", 1}, {"plunge-profile", 0}};
    for (const Case& c : cases) {
        MouldTask job(c.machining, [](Machining& machining) {
            PlungeStrategy::GetParameters(machining).AuxiliaryTransformation->MovementLevel->WorkingMovementGap.SetValue(1);
        });
        ASSERT_TRUE(job.task);
        const nlohmann::json plunge = nlohmann::json::parse(job.task->GetGeoLib().ToJson());
        EXPECT_EQ(plunge["MachParam"]["LinkParams"]["FeedDistanceMode"], c.mode) << c.machining;
    }
}

TEST(PlungeTask, DeveloperDumpWritesThePrototypesAndOneFileALayer) {
    MouldTask job("plunge-profile");
    ASSERT_TRUE(job.task);
    const fs::path folder = fs::temp_directory_path() / ("kavricam-plunge-dump-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    job.task->WriteReport(CString((folder.string() + "/").c_str()));
    std::vector<std::string> names;
    for (const auto& dir : fs::directory_iterator(folder))
        for (const auto& file : fs::directory_iterator(dir.path())) names.push_back(file.path().filename().string());
    fs::remove_all(folder);
    const auto count = [&names](const std::string& start) {
        return std::count_if(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(count("!plunge_prototype"), 1);
    EXPECT_EQ(count("!tie_prototype"), 1);
    EXPECT_EQ(count("fill_layer_"), 4);
}

}  // namespace KAVRI_UNIT_ID
