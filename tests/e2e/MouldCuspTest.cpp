// Constant-cusp finishing as a person runs it on the mould example: kavricam
// generate finishes the mould in offset passes and on its slopes between 30
// and 90 degrees through the real plug-ins and worker, and the stages pass the
// path checker: no gouge of the part within its allowance, cuts over the
// part's outline, rapids above the clearance, and the slope cuts in their band.
// kavricam validate takes the height limits from the part wherever the part
// lies, and names a limit in the document's unit.

#include "MouldJobRuns.h"
#include "PathChecker.h"
#include "PathCheckerFeeds.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

struct Expected {
    const char* id;
    std::optional<SlopeBand> band;
};

// A row goes by its name in the test's listing.
void PrintTo(const Expected& row, std::ostream* out) { *out << row.id; }

class MouldCusp : public ::testing::TestWithParam<Expected> {};

TEST_P(MouldCusp, FinishesWithoutGougingInsideTheOutline) {
    const Expected e = GetParam();
    static const MouldScene scene;
    MouldJob job("cusp");
    std::string err;
    ASSERT_EQ(job.Generate(e.id, err), 0) << err;
    const StageList stages = job.Stages(e.id);
    ASSERT_FALSE(stages.stages.empty());

    CheckOptions o = MouldCheckOptions(scene, ToolShape::Ball(8));
    o.slopeBand = e.band;
    const auto faults = CheckPath(stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);

    int cuts = 0;
    for (const CheckStage& s : stages.stages) cuts += s.kind == "Line3D";
    EXPECT_GT(cuts, 100);

    const FeedCheckResult feeds = CheckFeeds(stages, kMouldFeeds);
    EXPECT_TRUE(feeds.faults.empty()) << DescribeFeedFaults(feeds.faults);
    EXPECT_GT(feeds.plunges, 0);
}

INSTANTIATE_TEST_SUITE_P(Machinings, MouldCusp,
                         ::testing::Values(Expected{"finish-cusp-offsets", std::nullopt},
                                           Expected{"finish-cusp-angles", SlopeBand{30, 90, false, 2.0}}),
                         [](const auto& info) {
                             std::string name = info.param.id;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The mould raised above machine zero (the machine frame's origin lowered):
// limits taken from the part validate by any lift, however small; a lower
// limit the user puts above the part's top is refused, written in millimetres.
TEST(MouldCuspLimits, APartAboveMachineZeroValidatesAndALimitIsWrittenInTheDocumentsUnit) {
    struct Case {
        double lift;
        std::optional<double> minZ;
        const char* answer;
    };
    const Case cases[] = {
        {5, std::nullopt, "finish-cusp-offsets\tok\n"},
        {0.000041, std::nullopt, "finish-cusp-offsets\tok\n"},
        {5, 60, "Upper limit >= Lower limit (60 mm)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lift);
        MouldJob job("cusp-limits");
        const fs::path file = job.Folder() / "mould.kcam.json";
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        doc["coordinateSystems"][0]["origin"] = {0, 0, -c.lift};
        if (c.minZ)
            for (auto& m : doc["machinings"])
                if (m["id"] == "finish-cusp-offsets") {
                    m["parameters"]["Geometry/MinZ/Numeric"] = *c.minZ;
                    m["parameters"]["Geometry/MinZ/TotalOffset"] = *c.minZ;
                    m["parameters"]["Geometry/MinZ/TotalOffsetMode"] = false;
                }
        std::ofstream(file) << doc.dump(2);
        std::string out, err;
        const int status = job.Run("validate mould.kcam.json --machining finish-cusp-offsets", out, err);
        EXPECT_NE(out.find(c.answer), std::string::npos) << out << err;
        EXPECT_EQ(status, c.minZ ? 1 : 0) << out << err;
    }
}

// The mould raised 5 mm by its placement, with only the upper limit's offset
// written (its total left to the model): the offset is the limit that
// validate checks, defaults lists and the path keeps; one below the part's
// bottom is refused as lying below it.
TEST(MouldCuspLimits, AnUpperLimitGivenByItsOffsetAloneIsTheLimitUsed) {
    const struct {
        double maxZ;
        const char* answer;
    } cases[] = {
        {35, "finish-cusp-offsets\tok\n"},
        {3, "The upper height limit must not lie below the bottom of the machined geometry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxZ);
        MouldJob job("cusp-offset-only");
        const fs::path file = job.Folder() / "mould.kcam.json";
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        for (auto& body : doc["bodies"])
            if (body["id"] == "mould") body["placement"] = {{"translate", {0, 0, 5}}};
            else if (body.contains("box")) body["box"]["max"][2] = 50;
        for (auto& m : doc["machinings"])
            if (m["id"] == "finish-cusp-offsets") m["parameters"]["Geometry/MaxZ/Numeric"] = c.maxZ;
        std::ofstream(file) << doc.dump(2);
        std::string out, err;
        const int status = job.Run("validate mould.kcam.json --machining finish-cusp-offsets", out, err);
        EXPECT_NE(out.find(c.answer), std::string::npos) << out << err;
        if (c.maxZ < 5) {
            EXPECT_EQ(status, 1) << out << err;
            continue;
        }
        EXPECT_EQ(status, 0) << out << err;
        ASSERT_EQ(job.Run("defaults mould.kcam.json --machining finish-cusp-offsets", out, err), 0) << err;
        EXPECT_NE(out.find("Geometry/MaxZ/TotalOffset\t35 mm\t"), std::string::npos) << out;

        ASSERT_EQ(job.Generate("finish-cusp-offsets", err), 0) << err;
        const StageList stages = ReadStagesJson(job.Folder() / "out" / "finish-cusp-offsets.stages.json");
        int cuts = 0;
        double top = -1e9;
        for (const PathMove& move : WalkMoves(stages))
            if (!move.rapid && move.section >= 0 && move.source->kind == "Line3D") {
                ++cuts;
                top = std::max(top, move.start.z);
            }
        EXPECT_GT(cuts, 100);
        // The limit lifted by the part's 0.5 mm allowance, with the cut tolerance's slack.
        EXPECT_LE(top, c.maxZ + 0.5 + 0.06);
    }
}

// A lower limit above the part's top: the mesh finish may reach the top
// itself and says the limit must not lie above it, the slope finish must
// stay below it and says so.
TEST(MouldCuspLimits, ALowerLimitAboveTheTopIsToldAsEachGeometryChecksIt) {
    const struct {
        const char* id;
        const char* says;
        const char* never;
    } cases[] = {
        {"finish-cusp-offsets", "The lower height limit must not lie above the top", "must lie below the top"},
        {"finish-cusp-angles", "The lower height limit must lie below the top", "must not lie above the top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        MouldJob job("cusp-top");
        const fs::path file = job.Folder() / "mould.kcam.json";
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        for (auto& m : doc["machinings"])
            if (m["id"] == c.id) {
                m["parameters"]["Geometry/MinZ/Numeric"] = 60;
                m["parameters"]["Geometry/MinZ/TotalOffset"] = 60;
                m["parameters"]["Geometry/MinZ/TotalOffsetMode"] = false;
            }
        std::ofstream(file) << doc.dump(2);
        std::string out, err;
        EXPECT_EQ(job.Run(std::string("validate mould.kcam.json --machining ") + c.id, out, err), 1) << out << err;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(out.find(c.never), std::string::npos) << out;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
