// The developer commands: reading a kernel file into a new machining (with
// the real worker), refusals that leave the document unchanged, writing a
// machining's kernel file and a parameter dump that never overwrites.

#include "ScriptedStrategy.h"
#include "TaskTestSupport.h"

#include "engine/task/DeveloperCommands.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CamSettings.h"
#include "kavri/host/Document.h"
#include "kavri/host/FileDialog.h"
#include "kavri/host/MessageBox.h"
#include "kavri/host/Modules.h"
#include "kavri/host/Stages.h"
#include "kavri/kernel/mwException.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

namespace fs = std::filesystem;
using KavriTest::LineAndCircle;

// A module of the test whose factory makes the scripted strategy under the
// drilling strategy's identifier: what a kernel file of machining type 32 asks for.
class DrillingModule : public IModule, public IStrategyFactory {
public:
    DrillingModule() { Modules::Instance().Register(this); }
    ~DrillingModule() override { Modules::Instance().Unregister(this); }
    IStrategyFactory* GetStrategyFactory() override { return this; }
    UI::IStrategyUISource* GetStrategyUISource() override { return nullptr; }
    IStrategy* CreateStrategy(const UniqueIdentifier& id) override {
        return id == StrategyIds::HoleDrilling ? new Testing::ScriptedStrategy() : nullptr;
    }
    void GetSupportedStrategies(IAddOnlyContainer<UniqueIdentifier>& out) override { out.Add(StrategyIds::HoleDrilling); }
};

class DeveloperCommands : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("kavri-dev-commands-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        GetCamSettings().SetDebugOrDev(true);
        GetCamSettings().SetDumpFolder(folder);
        previousBox = KVMessageBox::SetPresenter([this](const KVMessageBox::Request& request, CString&) {
            messages.push_back(request.text.ToUtf8());
            return IDOK;
        });
        Testing::ResetScript();
    }
    void TearDown() override {
        KVMessageBox::SetPresenter(previousBox);
        CKVFileDialog::SetPresenter(nullptr);
        GetCamSettings().SetDebugOrDev(false);
        GetCamSettings().SetDumpFolder({});
        fs::remove_all(folder);
    }

    fs::path WriteBin(const mwGeoLib& geo, const char* name = "job.bin") {
        const fs::path file = folder / name;
        geo.Serialize(file.string());
        return file;
    }
    void ChooseFile(const fs::path& file) {
        CKVFileDialog::SetPresenter([file](const FileDialogInfo&) { return std::optional<CString>(CString(file.string())); });
    }
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    bool Said(const std::string& text) const {
        for (const auto& m : messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path folder;
    std::vector<std::string> messages;
    KVMessageBox::Presenter previousBox;
    CKvw32Doc document;
};

// Each kernel machining type and pattern a kernel file can carry opens the
// strategy that writes it; a type no strategy writes opens none.
TEST_F(DeveloperCommands, TheKernelTypeAndPatternDecideTheStrategy) {
    struct Case {
        int type;
        int wireframe;
        int turning;
        std::optional<UniqueIdentifier> strategy;
    };
    const Case cases[] = {
        {0, 0, 0, StrategyIds::TriangleBasedRough},       {1, 0, 0, StrategyIds::TriangleBasedRough},
        {3, 4, 0, StrategyIds::WireframeFace},            {3, 8, 0, StrategyIds::WireframeThreeAxisProfile},
        {3, 5, 0, StrategyIds::WireframeTwoAxisProfile},  {15, 0, 1, StrategyIds::TurningGroove},
        {15, 0, 2, StrategyIds::TurningProfile},          {15, 0, 3, StrategyIds::TurningFace},
        {15, 0, 4, StrategyIds::TurningCutOff},           {15, 0, 6, StrategyIds::TurningThreading},
        {15, 0, 5, StrategyIds::TurningRough},            {15, 0, 0, StrategyIds::TurningRough},
        {32, 0, 0, StrategyIds::HoleDrilling},            {7, 0, 0, std::nullopt},
        {2, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        mwGeoLib geo(1);
        geo.GetMachParam().SetCurMachType(c.type);
        geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().SetPattern(c.wireframe);
        geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetPattern(c.turning);
        EXPECT_EQ(StrategyOfGeoLib(geo), c.strategy) << c.type << " " << c.wireframe << " " << c.turning;
    }
}

TEST_F(DeveloperCommands, AKernelFileBecomesANewMachiningWithItsToolPath) {
    DrillingModule module;
    mwGeoLib geo = LineAndCircle();
    geo.GetMachParam().SetCurMachType(32);
    ChooseFile(WriteBin(geo));
    MachiningGroup group(document);
    document.GetStoreSelection().Add(std::make_shared<MachiningGroup>(document));
    ReadMwBinary(&document, 0);
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(document.GetMachinings().size(), 1u);
    const Machining& made = *document.GetMachinings().front();
    EXPECT_EQ(made.GetStrategyId(), StrategyIds::HoleDrilling);
    EXPECT_EQ(made.GetParameters().GetType(), made.GetStrategy()->GetParametersType());
    ASSERT_NE(made.GetToolPath(), nullptr);
    const auto& stages = made.GetToolPath()->GetStages();
    ASSERT_FALSE(stages.empty());
    // No completion step runs: no spindle or coolant stage is inserted.
    for (const auto& stage : stages) {
        EXPECT_NE(stage->GetStageType(), StageType::SpindleSpeed);
        EXPECT_NE(stage->GetStageType(), StageType::Cool);
    }
    EXPECT_EQ(Testing::Script().strategyCompletions, 0);
}

TEST_F(DeveloperCommands, BadFilesAndSelectionsAreRefusedBeforeAnythingIsMade) {
    DrillingModule module;
    mwGeoLib good = LineAndCircle();
    good.GetMachParam().SetCurMachType(32);
    const fs::path file = WriteBin(good);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto variant = [&](const char* name, std::string content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return folder / name;
    };
    std::string flipped = bytes;
    flipped[flipped.size() / 2] ^= 0x10;
    mwGeoLib seven = LineAndCircle();
    seven.GetMachParam().SetCurMachType(7);
    mwGeoLib profile = LineAndCircle();
    profile.GetMachParam().SetCurMachType(3);  // a strategy no module makes here
    fs::create_directories(folder / "dir.bin");
    struct Case {
        fs::path file;
        const char* message;
    };
    const Case cases[] = {
        {variant("flipped.bin", flipped), "ErrorDuringDeserializingParameters"},
        {variant("short.bin", bytes.substr(0, bytes.size() - 7)), "ErrorDuringDeserializingParameters"},
        {variant("empty.bin", ""), "ErrorDuringDeserializingParameters"},
        {folder / "dir.bin", "ErrorDuringDeserializingParameters"},
        {folder / "missing.bin", "ErrorDuringDeserializingParameters"},
        {WriteBin(seven, "seven.bin"), "ErrorDuringGettingMachiningType"},
        {WriteBin(profile, "profile.bin"), "ErrorDuringGettingMachiningType"},
    };
    document.GetStoreSelection().Add(std::make_shared<MachiningProject>(document));
    for (const Case& c : cases) {
        messages.clear();
        ChooseFile(c.file);
        ReadMwBinary(&document, 0);
        EXPECT_EQ(messages.size(), 1u) << c.file;
        EXPECT_TRUE(Said(c.message)) << c.file << ": " << (messages.empty() ? "" : messages.front());
        EXPECT_TRUE(document.GetMachinings().empty()) << c.file;
    }

    // A machining selected instead of a project or group.
    Machining selected;
    document.GetStoreSelection().Clear();
    document.GetStoreSelection().Add(std::make_shared<MachiningObject>(selected));
    messages.clear();
    ChooseFile(file);
    ReadMwBinary(&document, 0);
    EXPECT_TRUE(Said("ErrorDuringCreatingMachining"));
    // Two entries: nothing happens, nothing is said.
    document.GetStoreSelection().Add(std::make_shared<MachiningProject>(document));
    messages.clear();
    ReadMwBinary(&document, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(document.GetMachinings().empty());

    // Outside developer mode the command refuses.
    document.GetStoreSelection().Clear();
    document.GetStoreSelection().Add(std::make_shared<MachiningProject>(document));
    GetCamSettings().SetDebugOrDev(false);
    ReadMwBinary(&document, 0);
    EXPECT_TRUE(document.GetMachinings().empty());
    EXPECT_TRUE(Said("developer mode"));
}

TEST_F(DeveloperCommands, KernelFilesOfOneMachiningNeverOverwriteEachOther) {
    Machining machining;
    machining.SetName(CString(L"Op.2"));
    Testing::TypeMachining(machining);
    machining.SetStrategy(StrategyIds::HoleDrilling, std::make_unique<Testing::ScriptedStrategy>());
    document.GetStoreSelection().Add(std::make_shared<MachiningObject>(machining));
    // The scripted task writes no dump; the generic task does.
    Testing::Script().taskCreation = Testing::TaskCreation::ThrowKernelError;
    WriteMwBinary(&document, 0);
    std::set<std::string> files = Files();
    ASSERT_EQ(files.size(), 1u);
    const std::string errorFile = *files.begin();
    EXPECT_EQ(errorFile.rfind("MwError_Op.2_", 0), 0u) << errorFile;
    std::ifstream in(folder / errorFile);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "MW generated an exception during conversion of the parameters:");
    EXPECT_EQ(messages.size(), 1u);

    Testing::Script().taskCreation = Testing::TaskCreation::ThrowOther;
    WriteMwBinary(&document, 0);
    EXPECT_EQ(Files().size(), 2u) << "a second error file beside the first";
}

TEST_F(DeveloperCommands, ParameterDumpsTakeTheNextFreeNameAndNeverOverwrite) {
    Machining machining;
    Testing::TypeMachining(machining);
    document.GetStoreSelection().Add(std::make_shared<MachiningObject>(machining));
    const std::string stem = "Parameters_" + CString(machining.GetUID().ToString()).ToUtf8();
    WriteParametersToJson(&document, 0);
    WriteParametersToJson(&document, 0);
    EXPECT_EQ(Files(), (std::set<std::string>{stem + ".json", stem + "_2.json"}));
    EXPECT_TRUE(messages.empty());
    std::ifstream in(folder / (stem + ".json"));
    const std::string json((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(json.find("\"Depth\""), std::string::npos) << json;

    // A link at the next name counts as taken and is not written through.
    fs::create_symlink(folder / "elsewhere.json", folder / (stem + "_3.json"));
    for (int n = 4; n <= kParameterDumpAttempts; ++n) std::ofstream(folder / (stem + "_" + std::to_string(n) + ".json")) << "x";
    WriteParametersToJson(&document, 0);
    EXPECT_FALSE(fs::exists(folder / "elsewhere.json"));
    EXPECT_TRUE(Said("taken")) << (messages.empty() ? "" : messages.front());
    std::ifstream last(folder / (stem + "_50.json"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(last)), {}), "x") << "the 50th name is not written over";

    // A folder that is not there is no free name.
    GetCamSettings().SetDumpFolder(folder / "missing");
    messages.clear();
    WriteParametersToJson(&document, 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
