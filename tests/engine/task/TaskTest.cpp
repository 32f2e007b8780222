// The task context, number formatting, the generic task's completion and
// report, and the diagnostic dumps.
#include "engine/framework/BaseMwStrategy.h"
#include "engine/task/FormatDouble.h"
#include "engine/task/GeoLibReport.h"
#include "engine/task/MwToolPathTask.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/Stages.h"
#include "kavri/kernel/mwIGESTranslator.h"
#include "TaskTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
namespace fs = std::filesystem;

TEST(TaskContext, GettersAnswerNullWithoutMachiningOrForAnotherClass) {
    const ToolPathTaskContext none(nullptr);
    EXPECT_EQ(none.GetMachining(), nullptr);
    EXPECT_EQ(none.GetDocument(), nullptr);
    EXPECT_EQ(none.GetTool(), nullptr);
    EXPECT_EQ(none.GetPart(), nullptr);
    EXPECT_EQ(none.GetStock(), nullptr);
    EXPECT_EQ(none.GetFixture(), nullptr);
    EXPECT_EQ(none.GetMCS(), nullptr);
    EXPECT_EQ(none.GetSafetyZone(), nullptr);
    EXPECT_EQ(none.GetMovementZone(), nullptr);

    CKvw32Doc document;
    Machining& machining = document.AddMachining(std::make_unique<Machining>());
    Fixture& fixture = document.AddObject(std::make_unique<Fixture>(),
                                          UniqueIdentifier::FromString(L"{6c1d3a2e-0f41-4b8e-9a1c-2d7e5f3b4a10}"),
                                          L"Vice");
    machining.GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), &fixture);
    machining.GetGeometrySet().SetModelObject(CommonGeometries::FixtureKind(), &fixture);
    const ToolPathTaskContext context(machining);
    EXPECT_EQ(context.GetDocument(), &document);
    EXPECT_EQ(context.GetStock(), nullptr);
    EXPECT_EQ(context.GetFixture(), &fixture);
    EXPECT_EQ(context.GetPart(), nullptr);
    EXPECT_EQ(context.LinearUnits().GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_EQ(context.AngularUnits().GetUnit(), KVUnits::Degree.GetUnit());
}

TEST(FormatDouble, DecimalsAndTrimming) {
    struct Case {
        double value;
        int decimals;
        bool trim;
        const wchar_t* text;
    } cases[] = {{12.5, 4, true, L"12.5"},         {3.0, 4, true, L"3"},       {2.00004, 4, true, L"2"},
                 {0.00004, 4, true, L"0"},         {100.0, 4, true, L"100"},   {1.23456, 4, false, L"1.2346"},
                 {-0.00004, 4, true, L"-0"},       {100.0, 0, true, L"100"},   {0.5, 2, false, L"0.50"}};
    for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.value, c.decimals, c.trim), c.text) << c.value;
}

// A strategy whose completion step counts its calls.
class CountingStrategy final : public BaseMwStrategy {
public:
    UniqueIdentifier GetUID() const override { return UniqueIdentifier::Null; }
    StrategyInfo GetInfo() const override { return {}; }
    CamCommandId::CamCommandId GetCommandId() const override { return {}; }
    std::shared_ptr<const ParametersType> GetParametersType() const override { return nullptr; }
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&&) const override { return nullptr; }
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&&) const override { return nullptr; }
    void CompleteToolPath(StrategyContext&) const override { ++completions; }

    mutable int completions = 0;
};

std::vector<StageType> Kinds(const ToolPath& path) {
    std::vector<StageType> kinds;
    for (const auto& s : path.GetStages()) kinds.push_back(s->GetStageType());
    return kinds;
}

TEST(MwToolPathTask, CompletionAddsSpindleCoolantAndRapidAfterTheFirstStage) {
    struct Case {
        std::vector<StageType> before;
        int kernelDirection;
        std::vector<StageType> after;
        int direction;
    } cases[] = {
        {{},
         1,
         {},
         0},
        {{StageType::ToolAxis, StageType::MoveFrom3D, StageType::Line3D},
         1,
         {StageType::ToolAxis, StageType::SpindleSpeed, StageType::Cool, StageType::Rapid, StageType::MoveFrom3D,
          StageType::Line3D},
         1},
        {{StageType::Line3D, StageType::Line3D},
         0,
         {StageType::Line3D, StageType::SpindleSpeed, StageType::Cool, StageType::Line3D},
         0},
        {{StageType::MoveFrom3D}, 2, {StageType::MoveFrom3D, StageType::SpindleSpeed, StageType::Cool, StageType::Rapid}, 0},
    };
    for (const auto& c : cases) {
        Machining machining;
        ToolPath* path = machining.ResetToolPath();
        for (StageType kind : c.before) path->GetStagesBuilder().AddStage(kind);
        MwToolPathTask task{ToolPathTaskContext(machining)};
        task.GetGeoLib().GetMachParam().SetSpindleSpeed(8000);
        task.GetGeoLib().GetMachParam().SetSpindleDirection(c.kernelDirection);
        KavriTest::ContextFixture f;
        auto context = StrategyContext::Create(&machining, f.runner, f.log);
        CountingStrategy strategy;
        task.CompleteToolPath(*context, strategy);
        EXPECT_EQ(strategy.completions, 1);
        ASSERT_EQ(Kinds(*path), c.after);
        if (c.after.empty()) continue;
        const auto& spindle = dynamic_cast<const SpindleSpeedStage&>(*path->GetStages()[1]);
        EXPECT_DOUBLE_EQ(spindle.GetSpindleSpeedAs(KVUnits::RevolutionsPerMinute), 8000);
        EXPECT_EQ(spindle.GetSpindleDirection(), c.direction);
        const auto& cool = dynamic_cast<const CoolStage&>(*path->GetStages()[2]);
        EXPECT_EQ(cool.GetCoolMode(), 0);
        EXPECT_EQ(cool.GetCoolType(), 0);
    }
}

TEST(MwToolPathTask, ReportNamesAreShortenedToTheFolderLength) {
    const CString folder(std::wstring(200, L'f'));
    const CString name(std::wstring(33, L'n') + L"  " + std::wstring(15, L'x'));
    EXPECT_EQ(MwToolPathTask::ShortenReportName(name, folder), CString(std::wstring(33, L'n')));
    EXPECT_EQ(MwToolPathTask::ShortenReportName(CString(L"Pocket 1"), folder), L"Pocket 1");
    EXPECT_EQ(MwToolPathTask::ShortenReportName(name, CString(std::wstring(236, L'f'))), name);
}

// A fresh folder under the system's temporary folder, removed afterwards.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("kavri-task-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(path)) files.push_back(e.path());
        return files;
    }
};

TEST(GeoLibReport, PathsAreNameTimeStampAndExtension) {
    const std::wstring stamp = GeoLibReport::GetTimeStamp();
    EXPECT_TRUE(std::regex_match(CString(stamp).ToUtf8(), std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)")));
    auto stem = [](const fs::path& p) { return p.filename().string().substr(0, p.filename().string().size() - 24); };

    const fs::path dumps = GeoLibReport::GetPath("/data/dumps/", L"Pocket 1");
    EXPECT_EQ(dumps.parent_path(), "/data/dumps");
    EXPECT_EQ(stem(dumps), "Pocket 1");
    EXPECT_EQ(dumps.extension(), ".bin");
    EXPECT_EQ(GeoLibReport::GetPath("/data/dumps", L"A").parent_path(), "/data");
    EXPECT_EQ(GeoLibReport::GetPath("/data/", L"Op.2"), fs::path("/data/Op.bin"));
    // A name from a document never leaves the folder.
    EXPECT_EQ(GeoLibReport::GetPath("/data/", L"../../etc/x").parent_path(), "/data");
    EXPECT_EQ(stem(GeoLibReport::GetPath("/data/", L"a/b\\c\nd")), "a_b_c_d");
    EXPECT_LE(GeoLibReport::GetPath("/data/", std::wstring(300, L'ä')).filename().string().size(), 255u);
}

TEST(GeoLibReport, AnEmptyFolderIsTheDumpFolderSetting) {
    EXPECT_EQ(GeoLibReport::GetDumpFolder(), fs::temp_directory_path() / "");
    EXPECT_EQ(GeoLibReport::GetPath({}, L"A").parent_path(), fs::temp_directory_path());
    GeoLibReport::SetDumpFolder("/srv/kavri");
    EXPECT_EQ(GeoLibReport::GetPath({}, L"A").parent_path(), "/srv/kavri");
    GeoLibReport::SetDumpFolder({});
    EXPECT_EQ(GeoLibReport::GetDumpFolder(), fs::temp_directory_path() / "");
}

TEST(GeoLibReport, TheBinFileRoundTripsAndAFlippedByteIsRefused) {
    TempFolder folder;
    const mwGeoLib geo = KavriTest::LineAndCircle();
    EXPECT_TRUE(GeoLibReport::Transmit(geo, L"nothing", folder.path / ""));
    EXPECT_TRUE(folder.Files().empty());

    MwToolPathTask task{ToolPathTaskContext(nullptr)};
    task.GetGeoLib() = geo;
    task.WriteReport(CString((folder.path / "").wstring()));
    ASSERT_EQ(folder.Files().size(), 1u);
    const fs::path file = folder.Files().front();
    mwGeoLib back(1);
    back.Deserialize(file.string());
    EXPECT_TRUE(back == geo);

    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekg(static_cast<std::streamoff>(fs::file_size(file) / 2));
    const char original = static_cast<char>(bytes.get());
    bytes.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
    bytes.put(static_cast<char>(original ^ 0x10));
    bytes.close();
    try {
        mwGeoLib(1).Deserialize(file.string());
        FAIL() << "a flipped byte was accepted";
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorCode(), misc::mwErrorCodes::Checksum);
    }
}

TEST(MWReport, CurvesGoToAnIgesFileAndFailuresStayInTheLog) {
    TempFolder folder;
    mwCurvArray curves;
    curves.AddCurve(KavriTest::Line({0, 0, 0}, {10, 0, 0}));
    MWReport::ToIges(curves.GetCurve(0), L"Profile", folder.path / "");
    ASSERT_EQ(folder.Files().size(), 1u);
    EXPECT_EQ(folder.Files().front().extension(), ".iges");
    EXPECT_GT(fs::file_size(folder.Files().front()), 0u);

    KavriTest::CapturedDiagnostics diagnostics;
    MWReport::ToIges(curves, L"Profile", folder.path / "missing" / "");
    EXPECT_TRUE(diagnostics.Mention(L"The IGES dump \"Profile\" could not be written"));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
