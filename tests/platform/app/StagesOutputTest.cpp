// The stages files: their header shows a hostile name or id escaped, and files
// left behind by a killed writer never stop the next write.

#include "StagesOutput.h"

#include "TestFiles.h"

#include "kavri/host/Stages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using Kavri::Cam::ToolPath;
using Kavri::Cam::App::StagesHeader;
using Kavri::Cam::App::ComposeStages;
using Kavri::Cam::App::WriteStages;
using Kavri::Testing::ReadFile;

class StagesFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("kavricam-stages-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// Bytes that act on a terminal or hide themselves: C0, DEL, C1 and the
// zero-width and bidirectional marks.
bool HasRawControl(const std::string& text, bool lineFeedsAllowed) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && !(lineFeedsAllowed && c == '\n')) || c == 0x7f) return true;
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f) return true;
        if (c == 0xe2 && text.compare(i, 2, "\xe2\x80") == 0) return true;  // U+2000..U+203F (only marks below)
    }
    return false;
}

TEST_F(StagesFiles, HeaderAndJsonShowHostileTextEscaped) {
    const std::string id = "m\x7f\xc2\x9b" "1\xe2\x80\x8b";
    const std::string name = "n\x1b[31m\r\n\xc2\x85\xe2\x80\xae" "x";
    ASSERT_EQ(WriteStages(folder_, StagesHeader{"d.kcam.json", id, name, "", ""}, ToolPath()), std::nullopt);
    const std::string stem = Kavri::Cam::App::StagesFileStem(id);
    const std::string listing = ReadFile(folder_ / (stem + ".stages.txt"));
    EXPECT_FALSE(HasRawControl(listing, true)) << listing;
    EXPECT_EQ(listing.rfind("# m\\u007f\\u009b1\\u200b \"n\\u001b[31m\\r\\n\\u0085\\u202ex\": 0 stages", 0), 0u) << listing;
    const std::string json = ReadFile(folder_ / (stem + ".stages.json"));
    EXPECT_FALSE(HasRawControl(json, true)) << json;
    // Escaped or not, the JSON holds the texts as they were.
    const auto document = nlohmann::json::parse(json);
    EXPECT_EQ(document["machining"]["id"], id);
    EXPECT_EQ(document["machining"]["name"], name);
}

TEST_F(StagesFiles, FilesLeftByAKilledWriterNeverStopAWrite) {
    const std::string pid = std::to_string(::getpid());
    // What a writer killed between making its temporary file and renaming it
    // leaves, under this process's id as a later process may get it again;
    // a folder and a dangling link where a temporary name could be.
    for (const char* extension : {".stages.json", ".stages.txt"}) {
        const fs::path stale = folder_ / ("job" + std::string(extension) + ".tmp-" + pid);
        std::ofstream(stale) << "half";
        fs::create_directory(stale.string() + "-dir");
        fs::create_symlink(folder_ / "nowhere", stale.string() + "-link");
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(WriteStages(folder_, StagesHeader{"d.kcam.json", "job", "Job", "", ""}, ToolPath()), std::nullopt);
        EXPECT_EQ(nlohmann::json::parse(ReadFile(folder_ / "job.stages.json"))["machining"]["id"], "job");
    }
    // Each write leaves its two files and no temporary of its own.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) files += entry.path().filename().string().starts_with("job.stages.") ? 1 : 0;
    EXPECT_EQ(files, 2u + 6u);
}

// The stages are composed one by one into the document's text, as its whole
// dump lays them out; a step that throws stops the composing, writing nothing.
TEST_F(StagesFiles, StagesComposedOneByOneReadAsTheWholeDumpAndStopWhenAsked) {
    ToolPath path;
    Kavri::Cam::StagesBuilder stages = path.GetStagesBuilder();
    for (int k = 0; k < 5000; ++k) {
        stages.AddStage<Kavri::Cam::FeedrateStage>().SetFeedrateAs(100 + k, KVUnits::MillimeterPerMinute);
        stages.AddStage<Kavri::Cam::Line3DStage>().SetPointAs({0.001 * k, 0.5, -0.25}, KVUnits::Meter);
        stages.AddStage<Kavri::Cam::HelixStage>()
            .SetCenterAs({0, 0, 0}, KVUnits::Meter)
            .SetEndAs({0.001 * k, 0, -0.001}, KVUnits::Meter)
            .SetNormal({0, 0, 1})
            .SetRadiusAs(0.002, KVUnits::Meter);
    }
    const StagesHeader header{"d.kcam.json", "job", "Job", "{6FC33699-69FB-4C42-9E21-BBD2BD67E909}", "mill"};
    Kavri::Cam::App::StagesTexts texts;
    std::vector<std::pair<size_t, size_t>> steps;
    ASSERT_EQ(ComposeStages(header, path, texts, [&](size_t done, size_t total) { steps.emplace_back(done, total); }),
              std::nullopt);
    const auto document = nlohmann::ordered_json::parse(texts.json);
    EXPECT_EQ(texts.json, document.dump(1) + "\n");
    ASSERT_EQ(document["stages"].size(), 15000u);
    EXPECT_EQ(document["stages"][14998]["point"][0], 4999.0);
    ASSERT_GT(steps.size(), 2u);
    EXPECT_EQ(steps.back(), std::make_pair(size_t{15000}, size_t{15000}));
    // An empty path, too.
    ASSERT_EQ(ComposeStages(header, ToolPath(), texts), std::nullopt);
    EXPECT_EQ(texts.json, nlohmann::ordered_json::parse(texts.json).dump(1) + "\n");

    struct Stop {};
    EXPECT_THROW(ComposeStages(header, path, texts, [](size_t done, size_t) {
                     if (done > 0) throw Stop();
                 }),
                 Stop);
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace KAVRI_UNIT_ID
