// The feeds of a turning machining typed in a document as a CAM user types
// them, over every turning machining of the shaft: a plunge or retract feed
// given as a percentage of the feed rate is the feed `kavricam defaults`
// lists and the path runs at; a rapid feed given as a value is the feed the
// links run at; a count the strategy works out is checked as worked out.

#include "ScratchFolder.h"
#include "ShaftJobRuns.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using nlohmann::json;
using namespace Kavri::Testing;

namespace {

const char* const kTurning[] = {"face", "rough", "finish", "groove", "part-off", "thread"};

struct Listed {
    std::string value;
    bool inUse = false;
};

// `defaults`: "path<TAB>value<TAB>default<TAB>source<TAB>in use" after a header line.
std::map<std::string, Listed> Defaults(const json& job, const std::string& machining) {
    const auto [code, out] = Kavricam(job, "defaults shaft.kcam.json --machining " + machining);
    EXPECT_EQ(code, 0) << out;
    std::map<std::string, Listed> listed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        if (cells.size() == 5 && cells[0] != "parameter") listed[cells[0]] = {cells[1], cells[4] == "yes"};
    }
    return listed;
}

// The number of a listed value ("110 mm/min", "1 (Value)").
double NumberOf(const std::map<std::string, Listed>& listed, const std::string& path) {
    const auto found = listed.find(path);
    return found == listed.end() ? std::nan("") : std::stod(found->second.value);
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); }

// The feeds per minute the path sets.
std::set<double> FeedsOf(const StageList& path) {
    std::set<double> feeds;
    for (const CheckStage& stage : path.stages)
        if (stage.kind == "Feedrate" && stage.mode == 0) feeds.insert(stage.feed);
    return feeds;
}

json WithRegimes(const std::string& machining, const json& regimes) {
    json job = ShaftJob(machining);
    for (const auto& [name, value] : regimes.items())
        job["machinings"][0]["parameters"]["MachiningRegimes/" + name] = value;
    return job;
}

}  // namespace

// Percentages typed: the feeds follow the feed rate (a thread's: the feed
// per turn, the pitch while it is not typed, at the spindle speed); the path runs at each
// of the three feeds, and at no feed but those listed in use.
TEST(TurningValues, PercentageFeedsTypedInADocumentAreListedAndCut) {
    for (const char* machining : kTurning) {
        SCOPED_TRACE(machining);
        const bool thread = std::string(machining) == "thread";
        const json job =
            WithRegimes(machining, {{"FeedRate", 1000}, {"PlungeFeedRatePercent", 11}, {"ProcessFeedRatePercent", 13}});
        const auto listed = Defaults(job, machining);
        const double feed = NumberOf(listed, "MachiningRegimes/FeedRate");
        EXPECT_TRUE(Near(feed, thread ? NumberOf(listed, "Geometry/Pitch") * 1000.0 : 1000.0)) << feed;
        EXPECT_TRUE(Near(NumberOf(listed, "MachiningRegimes/PlungeFeedRate"), 0.11 * feed));
        EXPECT_TRUE(Near(NumberOf(listed, "MachiningRegimes/ProcessFeedRate"), 0.13 * feed));
        EXPECT_EQ(NumberOf(listed, "MachiningRegimes/PlungeFeedRatePar"), 1.0);

        const Kavri::Testing::Run run = Generate(job, machining, "percent", false);
        ASSERT_TRUE(run.errors.empty()) << run.errors;
        std::set<double> allowed;
        for (const char* name : {"FeedRate", "PlungeFeedRate", "ProcessFeedRate"}) {
            const std::string path = std::string("MachiningRegimes/") + name;
            if (listed.at(path).inUse) allowed.insert(NumberOf(listed, path));
        }
        const std::set<double> cut = FeedsOf(run.stages);
        // Each feed is in use and cut; a thread leaves each pass at its process feed.
        EXPECT_TRUE(listed.at("MachiningRegimes/ProcessFeedRate").inUse);
        for (const char* name : {"FeedRate", "PlungeFeedRate", "ProcessFeedRate"}) {
            if (!listed.at(std::string("MachiningRegimes/") + name).inUse) continue;
            EXPECT_TRUE(cut.contains(NumberOf(listed, std::string("MachiningRegimes/") + name)))
                << "the path never runs at the " << name << " listed";
        }
        for (double f : cut) {
            bool listedInUse = false;
            for (double a : allowed) listedInUse = listedInUse || Near(f, a);
            EXPECT_TRUE(listedInUse) << "the path runs at " << f << " mm/min";
        }
    }
}

// A feed given as a value sets the mode Value and the percentage follows it;
// both given without the mode, or the mode against the one given, is refused.
TEST(TurningValues, AFeedTypedAsAValueSetsItsModeAndAContradictionIsRefused) {
    const auto listed = Defaults(WithRegimes("rough", {{"FeedRate", 200}, {"PlungeFeedRate", 150}}), "rough");
    EXPECT_EQ(NumberOf(listed, "MachiningRegimes/PlungeFeedRatePar"), 0.0);
    EXPECT_TRUE(Near(NumberOf(listed, "MachiningRegimes/PlungeFeedRatePercent"), 75.0));
    EXPECT_TRUE(Near(NumberOf(listed, "MachiningRegimes/PlungeFeedRate"), 150.0));
    // The feed rate alone: the percentages of 100 follow it.
    const auto following = Defaults(WithRegimes("rough", {{"FeedRate", 240}}), "rough");
    EXPECT_TRUE(Near(NumberOf(following, "MachiningRegimes/ProcessFeedRate"), 240.0));

    struct Contradiction {
        json regimes;
        const char* says;
    };
    const Contradiction cases[] = {
        {{{"PlungeFeedRate", 150}, {"PlungeFeedRatePercent", 40}}, "set PlungeFeedRatePar too"},
        {{{"PlungeFeedRate", 150}, {"PlungeFeedRatePar", 1}}, "set PlungeFeedRatePar to Value"},
        {{{"ProcessFeedRatePercent", 40}, {"ProcessFeedRatePar", 0}}, "set ProcessFeedRatePar to Percent"},
    };
    for (const Contradiction& c : cases) {
        SCOPED_TRACE(c.regimes.dump());
        const auto [code, out] = Kavricam(WithRegimes("rough", c.regimes), "validate shaft.kcam.json");
        EXPECT_NE(code, 0);
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
}

// Rapid feed as a value: the rapid retract is off and every link after the
// first positioning runs at the rapid feed typed.
TEST(TurningValues, ARapidFeedValueIsTheFeedOfTheLinks) {
    for (const char* machining : kTurning) {
        SCOPED_TRACE(machining);
        const Kavri::Testing::Run run = Generate(WithRegimes(machining, {{"RapidFeedFlg", 1}, {"RapidFeed", 457}}), machining, "link",
                                 false);
        ASSERT_TRUE(run.errors.empty()) << run.errors;
        EXPECT_TRUE(FeedsOf(run.stages).contains(457.0));
        int rapids = 0;
        for (const CheckStage& stage : run.stages.stages) rapids += stage.kind == "Rapid";
        EXPECT_LE(rapids, 1);
        // Accelerated, as written: the links are rapids.
        const Kavri::Testing::Run accelerated = Generate(ShaftJob(machining), machining, "accelerated", false);
        EXPECT_FALSE(FeedsOf(accelerated.stages).contains(457.0));
    }
}

// A spindle speed above the spindle speed limit turns at the limit on every
// turning machining: `defaults` lists the speed cut, validate warns with both
// numbers. A thread with its feed per turn typed is cut at that feed per turn
// times the speed cut, the one feed rate `defaults` lists, and plunges into
// and lifts off each pass at it (the percentages of 100). Below the limit the
// spindle turns as typed and nothing is said.
TEST(TurningValues, TheSpindleTurnsNoFasterThanItsLimit) {
    for (const char* machining : kTurning) {
        const bool thread = std::string(machining) == "thread";
        for (const double typed : {1800.0, 3000.0}) {
            SCOPED_TRACE(std::string(machining) + " at " + std::to_string(typed));
            json regimes = {{"SpindleSpeed", typed}, {"SpindleSpeedLimit", 2500}};
            if (thread) regimes["TurnFeed"] = 1.25;
            const json job = WithRegimes(machining, regimes);
            const Kavri::Testing::Run run = Generate(job, machining, "limit", false);
            ASSERT_TRUE(run.errors.empty()) << run.errors;
            const double turns = std::min(typed, 2500.0);
            int spindles = 0;
            for (const CheckStage& stage : run.stages.stages) {
                if (stage.kind != "SpindleSpeed") continue;
                ++spindles;
                EXPECT_DOUBLE_EQ(stage.speed, turns);
            }
            EXPECT_GT(spindles, 0);
            const auto listed = Defaults(job, machining);
            EXPECT_TRUE(Near(NumberOf(listed, "MachiningRegimes/SpindleSpeed"), turns))
                << listed.at("MachiningRegimes/SpindleSpeed").value;
            const auto [code, out] = Kavricam(job, "validate shaft.kcam.json --machining " + std::string(machining));
            const bool warned = out.find("SpindleSpeed 3000 rev/min lies above SpindleSpeedLimit 2500 rev/min") !=
                                std::string::npos;
            EXPECT_EQ(warned, typed > 2500) << out;
            if (!thread) continue;
            const double feed = 1.25 * turns;
            EXPECT_TRUE(Near(NumberOf(listed, "MachiningRegimes/FeedRate"), feed));
            EXPECT_EQ(FeedsOf(run.stages), std::set<double>{feed});
        }
    }
}

// A thread's feed per turn typed other than the pitch cuts that lead (a
// thread of several starts): validate says so; every feed of the thread is
// that feed per turn at the speed, and changing it moves no pass.
TEST(TurningValues, AThreadIsCutItsFeedPerTurnAndSaysSoWhenItIsNotThePitch) {
    const auto [asPitchCode, asPitch] = Kavricam(ShaftJob("thread"), "validate shaft.kcam.json");
    EXPECT_EQ(asPitch.find("differs from the Pitch"), std::string::npos) << asPitch;
    std::vector<std::vector<double>> passes;
    for (const double perTurn : {3.0, 1.5, 0.75}) {
        SCOPED_TRACE(perTurn);
        const json job = WithRegimes("thread", {{"TurnFeed", perTurn}, {"SpindleSpeed", 800}});
        const auto [code, out] = Kavricam(job, "validate shaft.kcam.json");
        EXPECT_EQ(out.find("TurnFeed " + std::string(perTurn == 3.0 ? "3" : "0.75") + " mm/rev differs from the Pitch "
                           "1.5 mm") != std::string::npos,
                  perTurn != 1.5)
            << out;
        const Kavri::Testing::Run run = Generate(job, "thread", "per-turn", false);
        ASSERT_TRUE(run.errors.empty()) << run.errors;
        EXPECT_EQ(FeedsOf(run.stages), std::set<double>{perTurn * 800});
        std::vector<double> moves;
        for (const CheckStage& stage : run.stages.stages)
            if (stage.kind == "Line3D") moves.insert(moves.end(), {stage.point.x, stage.point.y, stage.point.z});
        passes.push_back(moves);
    }
    EXPECT_EQ(passes[0], passes[1]);
    EXPECT_EQ(passes[1], passes[2]);
}

// A count of zero that the strategy works out from the depth and the step is
// checked as worked out, by validate and generate alike.
TEST(TurningValues, ACountTheStrategyWorksOutIsCheckedAsWorkedOut) {
    struct Case {
        const char* machining;
        const char* parameter;
    };
    for (const Case& c : {Case{"groove", "Strategy/LayersNumber"}, Case{"face", "Strategy/MultiPassesNumber"}}) {
        SCOPED_TRACE(c.machining);
        json job = ShaftJob(c.machining);
        job["machinings"][0]["parameters"][c.parameter] = 0;
        const auto [code, out] = Kavricam(job, "validate shaft.kcam.json");
        EXPECT_EQ(code, 0) << out;
        const Kavri::Testing::Run run = Generate(job, c.machining, "count", false);
        EXPECT_TRUE(run.errors.empty()) << run.errors;
        EXPECT_GE(NumberOf(Defaults(job, c.machining), c.parameter), 1.0);
    }
}


// The movement level's gaps as `defaults` lists them: out of use as the
// shaft's machinings are written (every link in the work plane, which takes
// no height; the thread's safety gap is its radial clearance), in use once a
// link of their kind asks for them. Where those links then run:
// TurningLinkLevels.
TEST(TurningValues, TheGapsAreInUseWhereALinkAsksForThem) {
    const std::string level = "AuxiliaryTransformations/MovementLevel/";
    const std::string approach = "AuxiliaryTransformations/EntryAndExit/ApproachRetract/";
    for (const char* machining : kTurning) {
        SCOPED_TRACE(machining);
        const bool thread = std::string(machining) == "thread";
        const auto asWritten = Defaults(ShaftJob(machining), machining);
        EXPECT_FALSE(asWritten.at(level + "RapidMovementGap").inUse);
        EXPECT_EQ(asWritten.at(level + "SafetyMovementGap").inUse, thread);
        json job = ShaftJob(machining);
        job["machinings"][0]["parameters"][approach + "FirstEntry"] = 3;
        job["machinings"][0]["parameters"][approach + "LastExit"] = 4;
        const auto linked = Defaults(job, machining);
        EXPECT_TRUE(linked.at(level + "RapidMovementGap").inUse);
        EXPECT_TRUE(linked.at(level + "SafetyMovementGap").inUse);
    }
}

// A lead group read as the form keeps it: the default lead-out repeats the
// default lead-in while AsDefaultLeadIn is ticked, also after the form's
// document is saved and read again (the repeated value is not written); a
// lead taken from a default repeats its length and angle; a default
// lead-out written beside the tick is refused.
TEST(TurningValues, ALeadGroupIsReadAsTheFormKeepsIt) {
    const std::string leads = "AuxiliaryTransformations/LeadInOut/";
    json job = ShaftJob("rough");
    json& parameters = job["machinings"][0]["parameters"];
    parameters[leads + "DefaultLeadInLength"] = 4;
    parameters[leads + "DefaultLeadInAngle"] = 10;
    parameters[leads + "DefaultLeadOutLength"] = 6;
    parameters[leads + "LeadInUse"] = true;
    parameters[leads + "LeadInInherited"] = 1;  // the default lead-out
    const auto typed = Defaults(job, "rough");
    EXPECT_EQ(NumberOf(typed, leads + "LeadInLength"), 6.0);

    // Ticked in the form and saved: the lead-out and the lead-in taken from it follow.
    const ScratchFolder scratch("turning-values", "leads");
    std::filesystem::copy_file(SourcePath("examples/shaft/shaft.step"), scratch.Folder() / "shaft.step");
    std::ofstream(scratch.Folder() / "shaft.kcam.json") << job.dump(1);
    std::ofstream(scratch.Folder() / "tick.script") << "page 2\npage !Tab 2\ncheck AsDefaultLeadIn on\n";
    const Outcome ticked = scratch.Kavricam("form shaft.kcam.json --machining rough --script tick.script --save saved.kcam.json");
    ASSERT_EQ(ticked.exitCode, 0) << ticked.err;
    std::ifstream savedFile(scratch.Folder() / "saved.kcam.json");
    const json saved = json::parse(savedFile);
    EXPECT_FALSE(saved["machinings"][0]["parameters"].contains(leads + "DefaultLeadOutLength"));
    const auto repeated = Defaults(saved, "rough");
    for (const char* length : {"DefaultLeadOutLength", "LeadInLength"}) EXPECT_EQ(NumberOf(repeated, leads + length), 4.0) << length;
    EXPECT_EQ(NumberOf(repeated, leads + "DefaultLeadOutAngle"), 10.0);
    const Kavri::Testing::Run asTyped = Generate(saved, "rough", "repeated", false);
    json equal = saved;
    equal["machinings"][0]["parameters"][leads + "AsDefaultLeadIn"] = false;
    equal["machinings"][0]["parameters"][leads + "DefaultLeadOutLength"] = 4;
    equal["machinings"][0]["parameters"][leads + "DefaultLeadOutAngle"] = 10;
    const Kavri::Testing::Run byHand = Generate(equal, "rough", "typed", false);
    ASSERT_TRUE(asTyped.errors.empty() && byHand.errors.empty()) << asTyped.errors << byHand.errors;
    EXPECT_EQ(asTyped.stages.stages.size(), byHand.stages.stages.size());

    parameters[leads + "AsDefaultLeadIn"] = true;
    const auto [code, out] = Kavricam(job, "validate shaft.kcam.json");
    EXPECT_NE(code, 0);
    EXPECT_NE(out.find("makes the default lead-out repeat the default lead-in"), std::string::npos) << out;
}

// A thread linked at the clearance plane of its safety gap: an absolute gap
// is a diameter, kept a millimetre off the crests (the M20's radius 10), an
// incremental one counts from the thread; the work plane keeps the
// thread's own clearance, the safety gap beyond the major diameter.
TEST(TurningValues, AThreadLinksAtTheClearancePlaneItsSafetyGapGives) {
    const std::string level = "AuxiliaryTransformations/MovementLevel/";
    struct Case {
        int transition, type;
        double gap, links;  // the links' radius
    };
    const Case cases[] = {{4, 0, 30, 15}, {4, 0, 20, 11}, {4, 1, 20, 30}, {2, 0, 20, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.transition) + " " + std::to_string(c.type) + " " + std::to_string(c.gap));
        json job = ShaftJob("thread");
        json& parameters = job["machinings"][0]["parameters"];
        parameters["AuxiliaryTransformations/Transition/Type"] = c.transition;
        parameters[level + "SafetyMovementType"] = c.type;
        parameters[level + "SafetyMovementGap"] = c.gap;
        const Kavri::Testing::Run run = Generate(job, "thread", "links", false);
        ASSERT_TRUE(run.errors.empty()) << run.errors;
        // The rapids back along Z, at one radius; the last is the retract.
        std::vector<double> back;
        bool rapid = false;
        const CheckStage* before = nullptr;
        for (const CheckStage& stage : run.stages.stages) {
            if (stage.kind == "Rapid" || stage.kind == "Feedrate") rapid = stage.kind == "Rapid";
            if (stage.kind != "Line3D") continue;
            if (before && rapid && std::fabs(stage.point.x - before->point.x) < 1e-9 &&
                std::fabs(stage.point.z - before->point.z) > 5)
                back.push_back(std::round(std::fabs(stage.point.x) * 1000) / 1000);
            before = &stage;
        }
        ASSERT_GT(back.size(), 2u);
        back.pop_back();
        EXPECT_EQ(std::set<double>(back.begin(), back.end()), std::set<double>{c.links});
    }
}

// The facing strategy's own axial offset is stock left on the face, over the
// part's axial allowance: the path is the one that allowance gives.
TEST(TurningValues, TheFacingAxialOffsetLeavesStockOnTheFace) {
    json plain = ShaftJob("face");
    json offset = plain, allowance = plain;
    offset["machinings"][0]["parameters"]["Strategy/AxialOffset"] = 0.5;
    allowance["machinings"][0]["parameters"]["Geometry/AxialOffset"] = 0.5;
    const auto listed = Defaults(offset, "face");
    ASSERT_TRUE(listed.count("Strategy/AxialOffset"));
    EXPECT_TRUE(listed.at("Strategy/AxialOffset").inUse);
    EXPECT_TRUE(Near(NumberOf(listed, "Strategy/AxialOffset"), 0.5));
    auto points = [](const json& job) {
        const Kavri::Testing::Run run = Generate(job, "face", "", false);
        EXPECT_TRUE(run.errors.empty()) << run.errors;
        std::vector<P3> moves;
        for (const CheckStage& stage : run.stages.stages)
            if (stage.kind == "Line3D") moves.push_back(stage.point);
        return moves;
    };
    const std::vector<P3> atZero = points(plain), atOffset = points(offset), atAllowance = points(allowance);
    ASSERT_FALSE(atOffset.empty());
    auto same = [](const std::vector<P3>& a, const std::vector<P3>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].x - b[i].x) + std::fabs(a[i].y - b[i].y) + std::fabs(a[i].z - b[i].z) > 1e-6)
                return false;
        return true;
    };
    EXPECT_TRUE(same(atOffset, atAllowance));
    EXPECT_FALSE(same(atOffset, atZero));
}

}  // namespace KAVRI_UNIT_ID
