// The cycloid task: its depth layers, the order they are computed in, the
// links between them, and what happens when a layer or a link fails.

#include "engine/strategies/wireframe/TwoAxisProfileCycloidTask.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"

#include "kavri/host/Async.h"
#include "kavri/host/Log.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Kavri::Cam::MW::Wireframe {
namespace KAVRI_UNIT_ID {

namespace {

using Convert::ToolpathData;

TEST(CycloidLayers, HeightsFromTheTopDown) {
    struct Case {
        double start, end, step;
        std::vector<double> heights;
    };
    const Case cases[] = {
        {10.0, 0.0, 3.0, {9, 6, 3, 0}},        // the last layer at the end height, none at the start
        {9.0, 0.0, 3.0, {6, 3, 0}},
        {12.0, 2.0, 3.0, {11, 8, 5, 2}},      // counted from the end height
        {5.0, 5.0, 3.0, {5}},                 // one layer when the heights agree
        {5.0, 5.0, 0.0, {5}},                 // ... whatever the step
        {10.0000004, 0.0, 3.0, {9, 6, 3, 0}},  // heights taken to 6 decimals first
        {10.0, 0.0, 20.0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " by " << c.step);
        const CycloidLayerPlan plan = PlanCycloidLayers(c.start, c.end, c.step);
        ASSERT_TRUE(plan.layers);
        EXPECT_EQ(plan.layers->Heights(), c.heights);
        EXPECT_TRUE(plan.error.IsEmpty());
    }
}

TEST(CycloidLayers, NoLayersWithoutAStepOrWithTheEndAboveTheStart) {
    const CycloidLayerPlan noStep = PlanCycloidLayers(10.0, 0.0, 0.0);
    EXPECT_FALSE(noStep.layers);
    EXPECT_NE(noStep.error.str().find(L"depth step is 0.0000 mm"), std::wstring::npos) << noStep.error.ToUtf8();
    EXPECT_FALSE(PlanCycloidLayers(10.0, 0.0, -1.0).layers);

    const CycloidLayerPlan upsideDown = PlanCycloidLayers(0.0, 10.0, 3.0);
    EXPECT_FALSE(upsideDown.layers);
    EXPECT_NE(upsideDown.error.str().find(L"end height 10.0000 mm lies above the start height 0.0000 mm"),
              std::wstring::npos)
        << upsideDown.error.ToUtf8();
}

// Records the fractions the task reports.
class Progress : public IProgress {
public:
    void Update(const std::optional<CString>&, const std::optional<CString>&, std::optional<double> f) override {
        if (f) fractions.push_back(*f);
    }
    bool IsCanceled() const override { return false; }
    std::vector<double> fractions;
};

// A cycloid machining over [end, start] with the depth step, and a kernel
// stand-in: a layer run moves at its curve height from x = 0 to x = 10; a
// link run answers a straight move between the tie's ends unless told to fail.
struct CycloidFixture : testing::Test {
    void SetUp() override {
        machining.GetParameters().SetType(TwoAxisProfileParametersAccessor::GetType(), false);
        context = StrategyContext::Create(&machining, runner, log);
    }
    void Plan(double start, double end, double step, bool withTool = true) {
        if (withTool) machining.SetToolReference(std::make_unique<DirectToolReference>(&tool));
        auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
        parameters.Strategy->DepthStep.SetValue(DoubleValue(step, KVUnits::Millimeter));
        task.emplace(ToolPathTaskContext(machining));
        auto& heights = task->GetGeoLib()
                            .GetMachParam()
                            .GetTpCalcMethodsParams()
                            .GetWireframeBasedTpCalcParams()
                            .GetMachiningAreaHeightsParams();
        heights.SetStartHeight(start);
        heights.SetEndHeight(end);
    }
    std::shared_ptr<ToolpathData> Run() {
        LayerProgress layerProgress(progress);
        auto result = task->CalculateLayers(*context, [this](mwGeoLib& g) { return Kernel(g); }, layerProgress);
        count = layerProgress.GetGlobalCount();
        index = layerProgress.GetGlobalIndex();
        return result;
    }
    std::shared_ptr<ToolpathData> Kernel(mwGeoLib& g) {
        auto& methods = g.GetMachParam().GetTpCalcMethodsParams();
        auto data = std::make_shared<ToolpathData>();
        if (methods.GetMethod() == 4) {
            const auto& tie = methods.GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams();
            links.push_back({tie.GetFirstToolpathEndPosition(), tie.GetSecondToolpathStartPosition()});
            if (failLinks) return data;
            Line(*data, tie.GetSecondToolpathStartPosition().x(), tie.GetSecondToolpathStartPosition().z());
            return data;
        }
        const double h = methods.GetWireframeBasedTpCalcParams().GetMachiningAreaHeightsParams().GetCurveHeight();
        layers.push_back(h);
        if (failAtLayer && layers.size() == *failAtLayer) return data;
        auto start = std::make_unique<Convert::StartMoveData>();
        start->Point = {0, 0, h};
        data->Records.push_back(std::move(start));
        Line(*data, 10, h);
        return data;
    }
    static void Line(ToolpathData& data, double x, double z) {
        auto line = std::make_unique<Convert::LineData>();
        line->Point = {x, 0, z};
        data.Records.push_back(std::move(line));
    }
    // The positions of the result as "type:x,z".
    static std::vector<std::string> Moves(const ToolpathData& data) {
        std::vector<std::string> out;
        for (const auto& r : data.Records) {
            if (const auto* m = r->AsMoveToPoint())
                out.push_back(std::to_string(r->GetType()) + ":" + std::to_string(int(m->Point.x)) + "," +
                              std::to_string(int(m->Point.z)));
            else if (r->GetType() == Convert::kFeedrate)
                out.push_back(static_cast<const Convert::FeedrateData&>(*r).Rapid ? "rapid" : "feed");
        }
        return out;
    }

    ManualAsyncRunner runner;
    std::shared_ptr<MemoryLog> log = std::make_shared<MemoryLog>();
    Machining machining;
    Tool tool;
    std::shared_ptr<StrategyContext> context;
    std::optional<TwoAxisProfileCycloidTask> task;
    Progress progress;
    std::vector<double> layers;
    std::vector<std::pair<cadcam::mwTPoint3d<double>, cadcam::mwTPoint3d<double>>> links;
    bool failLinks = false;
    std::optional<std::size_t> failAtLayer;
    int count = 0, index = 0;
};

TEST_F(CycloidFixture, LayersFromTheTopDownTiedByLinks) {
    Plan(10, 0, 3);
    const auto result = Run();
    ASSERT_TRUE(result);
    EXPECT_EQ(layers, (std::vector<double>{9, 6, 3, 0}));
    EXPECT_EQ(count, 8);
    EXPECT_EQ(index, 8);
    ASSERT_EQ(links.size(), 3u);
    // From the end of the layer above to the start of the next one.
    EXPECT_DOUBLE_EQ(links[0].first.z(), 9);
    EXPECT_DOUBLE_EQ(links[0].first.x(), 10);
    EXPECT_DOUBLE_EQ(links[0].second.z(), 6);
    EXPECT_DOUBLE_EQ(links[0].second.x(), 0);
    // The first layer keeps its start move; later starts become lines.
    EXPECT_EQ(Moves(*result), (std::vector<std::string>{"4:0,9", "1:10,9", "1:0,6", "1:0,6", "1:10,6", "1:0,3",
                                                        "1:0,3", "1:10,3", "1:0,0", "1:0,0", "1:10,0"}));
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(CycloidFixture, AFailedLinkGoesUpAcrossAndDown) {
    Plan(10, 4, 3);
    failLinks = true;
    const auto result = Run();
    ASSERT_TRUE(result);
    // No feed from (10, 7) straight to (0, 4) through the material: up at
    // rapid to the link height (at least the higher end), across, down at feed.
    const std::vector<std::string> moves = Moves(*result);
    ASSERT_EQ(moves.size(), 9u);
    EXPECT_EQ(moves[2], "rapid");
    const std::string top = moves[3].substr(moves[3].find(',') + 1);
    EXPECT_GE(std::stoi(top), 7);
    EXPECT_EQ(moves[3], "1:10," + top);
    EXPECT_EQ(moves[4], "1:0," + top);
    EXPECT_EQ(moves[5], "feed");
    EXPECT_EQ(moves[6], "1:0,4");
    EXPECT_EQ(links.size(), 1u);  // the kernel was asked first
}

TEST_F(CycloidFixture, WithoutToolTheLayersAreTiedAboveThemselves) {
    Plan(6, 0, 3, false);
    const auto result = Run();
    ASSERT_TRUE(result);
    EXPECT_TRUE(links.empty());
    EXPECT_EQ(Moves(*result), (std::vector<std::string>{"4:0,3", "1:10,3", "rapid", "1:10,3", "1:0,3", "feed",
                                                        "1:0,0", "1:0,0", "1:10,0"}));
}

TEST_F(CycloidFixture, AFailedLayerGivesNoPathAndSaysWhy) {
    Plan(10, 0, 3);
    failAtLayer = 2;  // the layer at 6 mm
    EXPECT_FALSE(Run());
    EXPECT_EQ(layers, (std::vector<double>{9, 6}));  // the layers below are not computed
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, LogLevel::Error);
    EXPECT_NE(log->Entries()[0].text.str().find(L"layer at 6.0000 mm gave no moves"), std::wstring::npos);
}

TEST_F(CycloidFixture, ACancelledLayerGivesNoPath) {
    Plan(10, 0, 3);
    failAtLayer = 3;
    context->Cancel();
    EXPECT_FALSE(Run());
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_NE(log->Entries()[0].text.str().find(L"cancelled"), std::wstring::npos);
}

TEST_F(CycloidFixture, RefusedPlansRunNothing) {
    Plan(10, 0, 0);
    EXPECT_FALSE(Run());
    Plan(0, 10, 3);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(layers.empty());
    ASSERT_EQ(log->Entries().size(), 2u);
    EXPECT_NE(log->Entries()[0].text.str().find(L"depth step"), std::wstring::npos);
    EXPECT_NE(log->Entries()[1].text.str().find(L"above the start height"), std::wstring::npos);
}

TEST_F(CycloidFixture, ReportFolderNameIsMadeSafe) {
    machining.SetName(CString(L"../../evil/name"));
    Plan(10, 0, 3);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kavri-cycloid-report-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    task->WriteReport(CString(folder.string() + "/"));
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) made.push_back(entry.path());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(made[0]));
    EXPECT_EQ(made[0].filename().string().rfind(".._.._evil_name_", 0), 0u) << made[0];
    int dumps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(made[0])) {
        EXPECT_EQ(entry.path().extension(), ".bin");
        ++dumps;
    }
    EXPECT_EQ(dumps, 2);
    std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW::Wireframe
