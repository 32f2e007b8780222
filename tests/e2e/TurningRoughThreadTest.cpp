// Rough and thread as a person runs them on the shaft example: kavricam
// generate roughs the shaft from the bar and cuts the M20×1.5 thread on its
// Ø20 end through the real plug-ins and worker; the stages pass the turning
// rules of the path checker (with the tool on the other side of the spindle
// axis and with the job turned in space too); validate and defaults show the
// machinings' messages and values taken from the model.

#include "ScratchFolder.h"
#include "ShaftJobRuns.h"
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

namespace {

// The shaft's half-section in the machine frame (origin at the shaft's end,
// Z along the spindle), its ends chamfered 1 mm.
Region ShaftSection() {
    return Region{{{{0, -100}, {19, -100}, {20, -99}, {20, -70}, {15, -70}, {15, -52}, {13, -52}, {13, -48},
                    {15, -48}, {15, -30}, {9, -30}, {9, -27}, {10, -27}, {10, -1}, {9, 0}, {0, 0}}}};
}

// The bar: 45 mm across, from 5 mm behind the chuck end of the shaft to 2 mm
// beyond its free end.
Region Bar() { return Region{{{{0, -105}, {22.5, -105}, {22.5, 2}, {0, 2}}}}; }

TurningCheckOptions RoughRules() {
    TurningCheckOptions o;
    o.mcs = HoleFrame{{0, 0, 100}, {1, 0, 0}, {0, 0, 1}};
    o.part = ShaftSection();
    o.stock = Bar();
    o.allowance = 0.3;
    o.tolerance = 0.02;
    // Levels 1 mm apart (the default step); with the cusps removed the stock
    // left stands the allowance off the part, but in the groove and the
    // relief the insert cannot enter and in the corners its nose rounds.
    TurningRoughRule r;
    r.up = {1, 0};
    r.step = 1.0;
    r.within = 0.3;
    r.bridge = 2.5;
    r.cornerSlack = 1.6;
    r.from = -100;
    r.to = 0;
    o.rough = r;
    return o;
}

TEST(TurningEndToEnd, RoughPassesTheTurningRules) {
    for (Variant v : {Variant::AsWritten, Variant::OtherToolSide, Variant::TurnedFrame})
        ExpectPasses("rough", RoughRules(), v, true);
}

// The outer limit at Ø40, inside the Ø45 bar: the rough steps down from the
// bar to the limit no more than a step at a time and on from it, and leaves
// the bar beyond the limit where nothing within it lies under it (behind the
// Ø40 collar).
TEST(TurningEndToEnd, RoughWithItsOuterLimitInsideTheBarStepsDownToIt) {
    for (Variant v : {Variant::AsWritten, Variant::OtherToolSide}) {
        TurningCheckOptions o = RoughRules();
        o.rough->from = -70;
        ExpectPasses("rough", o, v, true, {}, [](nlohmann::json& job) {
            auto& parameters = job["machinings"][0]["parameters"];
            parameters["Geometry/FirstRadialLimitation/Numeric"] = 40;
            parameters["Geometry/FirstRadialLimitation/TotalOffsetMode"] = false;
        });
    }
}

// The shaft with an allowance of its own, 0.5 mm where the part's is 0.2
// across and 0.1 along: the finish with its allowance left to the part
// offsets the shaft's outline by it (where the allowance typed as 0 leaves
// none), and the document written again leaves the allowance to the part.
TEST(TurningEndToEnd, AnAllowanceLeftToThePartOffsetsEachBodyByItsOwn) {
    const ScratchFolder scratch("turning", "allowance-left-to-the-part");
    std::filesystem::copy_file(SourcePath("examples/shaft/shaft.step"), scratch.Folder() / "shaft.step");
    nlohmann::json job = ShaftJob("finish");
    job["part"]["bodyAllowances"] = {{"shaft", {{"common", 0.5}}}};
    auto& parameters = job["machinings"][0]["parameters"];
    parameters["Geometry/SourceGeometry"] = "Part";
    parameters.erase("Geometry/Elements");
    std::ofstream(scratch.Folder() / "typed.kcam.json") << job;
    for (const char* name : {"PartAllowance", "GlobalOffset", "RadialOffset", "AxialOffset"})
        parameters[std::string("Geometry/") + name] = {{"fromModel", true}};
    std::ofstream(scratch.Folder() / "left.kcam.json") << job;

    std::map<std::string, std::string> paths;
    for (const char* name : {"typed", "left"}) {
        std::filesystem::create_directories(scratch.Folder() / name);
        const Outcome run = scratch.Kavricam(std::string("generate ") + name + ".kcam.json --out " + name);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        paths[name] = ReadFile(scratch.Folder() / name / "finish.stages.txt");
    }
    EXPECT_NE(paths["typed"].substr(paths["typed"].find('\n')), paths["left"].substr(paths["left"].find('\n')));
    const Outcome check = scratch.Kavricam("simulate left.kcam.json --source part --check --stages left");
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;

    const Outcome saved = scratch.Kavricam("form left.kcam.json --machining finish --save again.kcam.json");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const nlohmann::json again = nlohmann::json::parse(ReadFile(scratch.Folder() / "again.kcam.json"));
    for (const char* name : {"PartAllowance", "GlobalOffset", "RadialOffset", "AxialOffset"})
        EXPECT_EQ(again["machinings"][0]["parameters"]["Geometry"][name], nlohmann::json({{"fromModel", true}})) << name;
}

TEST(TurningEndToEnd, RoughWithoutCuspRemovalLeavesAtMostAStep) {
    TurningCheckOptions o = RoughRules();
    o.rough->within = 1.0 + 0.3;
    nlohmann::json job = ShaftJob("rough");
    job["machinings"][0]["parameters"]["Strategy/RemoveCusps"] = false;
    const Kavri::Testing::Run run = Generate(job, "rough", "cusps-kept", true);
    ASSERT_TRUE(run.errors.empty()) << run.errors;
    if (run.insert) o.insert = *run.insert;
    const auto faults = CheckTurningPath(run.stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
    // Not within the allowance: the cusps are really left.
    o.rough->within = 0.3;
    EXPECT_FALSE(CheckTurningPath(run.stages, o).empty());
}

// The part itself as the rough's geometry: its outlines land on the tool's
// side as the picked shaft's do.
TEST(TurningEndToEnd, RoughOfThePartPassesTheTurningRules) {
    const auto fromPart = [](nlohmann::json& job) {
        auto& parameters = job["machinings"][0]["parameters"];
        parameters["Geometry/SourceGeometry"] = "Part";
        parameters.erase("Geometry/Elements");
    };
    for (Variant v : {Variant::AsWritten, Variant::OtherToolSide, Variant::TurnedFrame})
        ExpectPasses("rough", RoughRules(), v, true, {}, fromPart);
}

// A chuck over the shaft's first 3 mm: with a 1 mm safe gap the rough keeps
// the insert off it and still leaves no more than the allowance elsewhere.
TEST(TurningEndToEnd, RoughKeepsOffTheChuck) {
    for (Variant v : {Variant::AsWritten, Variant::OtherToolSide, Variant::TurnedFrame}) {
        TurningCheckOptions o = RoughRules();
        o.fixture = ChuckSection();
        o.rough->from = -90;
        ExpectPasses("rough", o, v, true, {}, [](nlohmann::json& job) { AddChuck(job, 1.0); });
    }
}

// A steady rest's arm standing over the bar (a box 24 to 40 mm off the
// axis, Z -60 to -52): the insert passes under it, the holder above the
// insert would run into it. The rough and the finish keep their holders off
// it (simulate --check finds nothing in the fixture) and say what they leave
// out there; with the fixture switched off the holder meets it.
TEST(TurningEndToEnd, RoughAndFinishKeepTheirHoldersOffASteadyRest) {
    const ScratchFolder scratch("turning", "steady-rest");
    std::filesystem::copy_file(SourcePath("examples/shaft/shaft.step"), scratch.Folder() / "shaft.step");
    struct Case {
        const char* machining;
        const char* says;  // where the fixture keeps it off
    };
    for (const Case& c : {Case{"rough", "the holder would meet the fixture"},
                          Case{"finish", "as the tool would meet the fixture there"}})
        for (const bool useFixture : {true, false}) {
            SCOPED_TRACE(std::string(c.machining) + (useFixture ? " kept off" : " switched off"));
            nlohmann::json job = ShaftJob(c.machining);
            job["bodies"].push_back(
                {{"id", "rest"}, {"name", "Steady rest"}, {"box", {{"min", {24, -6, 40}}, {"max", {40, 6, 48}}}}});
            job["fixtures"] = nlohmann::json::array({{{"id", "steady"}, {"name", "Steady rest"}, {"bodies", {"rest"}}}});
            job["machinings"][0]["geometry"]["fixture"] = "steady";
            job["machinings"][0]["parameters"]["Geometry/UseFixture"] = useFixture;
            job["machinings"][0]["parameters"]["Geometry/SafeGap"] = 1;
            std::ofstream(scratch.Folder() / "shaft.kcam.json") << job.dump(1);
            const Outcome generate = scratch.Kavricam("generate shaft.kcam.json --out out");
            ASSERT_EQ(generate.exitCode, 0) << generate.err;
            EXPECT_EQ(generate.err.find(c.says) != std::string::npos, useFixture) << generate.err;
            const Outcome fixture = scratch.Kavricam("simulate shaft.kcam.json --stages out --check --source fixture");
            EXPECT_EQ(fixture.exitCode, useFixture ? 0 : 4) << fixture.err;
            EXPECT_EQ(Notches(fixture.out) == 0, useFixture) << fixture.out;
        }
}

// M20×1.5 on the Ø20 end from Z -1 towards the chuck over 26 mm: depth
// 0.811899 mm, rough passes from 0.25 mm on to 0.761899 mm, one finishing pass.
TurningCheckOptions ThreadRules() {
    TurningCheckOptions o;
    o.mcs = HoleFrame{{0, 0, 100}, {1, 0, 0}, {0, 0, 1}};
    o.tolerance = 0.01;
    // The turned shaft is the material the thread is cut in: the infeed
    // crosses the air at rapid and feeds only within 1 mm of it.
    o.stock = ShaftSection();
    o.feedReach = 1.0;
    TurningThreadRule r;
    r.majorRadius = 10;
    r.startZ = -1;
    r.direction = -1;
    r.length = 26;
    r.clearance = 1e-6;
    r.overcut = 1e-6;
    r.first = 0.25;
    r.least = 0.05;
    r.rough = 0.761899;
    r.depth = 0.811899;
    r.finishing = 1;
    r.feed = 1.5 * 1000;  // the pitch at the cutter's 1000 rpm
    o.thread = r;
    return o;
}

TEST(TurningEndToEnd, ThreadPassesTheTurningRules) {
    for (Variant v : {Variant::AsWritten, Variant::TurnedFrame}) ExpectPasses("thread", ThreadRules(), v, true);
}

// A thread or threaded hole feature picked as the thread gives its own
// diameter and length; a conical (pipe) standard leaves the diameter at its
// default.
TEST(TurningEndToEnd, ThreadDefaultsFromAThreadFeature) {
    const struct {
        const char* list;
        const char* standard;
        const char* diameter;
    } cases[] = {{"threads", "MetricFine", "Geometry/Diameter\t20 mm"},
                 {"threads", "Pipe", "Geometry/Diameter\t10 mm"},
                 {"threadedHoles", "Metric", "Geometry/Diameter\t20 mm"},
                 {"threadedHoles", "Pipe", "Geometry/Diameter\t10 mm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.standard);
        nlohmann::json job = ShaftJob("thread");
        const nlohmann::json thread = {{"standard", c.standard}, {"diameter", 20}, {"pitch", 1.25}, {"length", 18}};
        nlohmann::json feature = {{"id", "m20"}, {"body", "shaft"}, {"faces", {12}}};
        if (std::string(c.list) == "threads") feature.update(thread);
        else feature["thread"] = thread;
        job[c.list] = nlohmann::json::array({feature});
        job["machinings"][0]["parameters"]["Geometry/Element"] = {{"object", "m20"}};
        const auto [code, out] = Kavricam(job, "defaults shaft.kcam.json --machining thread");
        EXPECT_EQ(code, 0) << out;
        // The cutter, set across its shank, cuts Left: the thread starts at its inner end.
        for (const char* line : {c.diameter, "Geometry/ThreadLength\t18 mm", "Geometry/Axis\t-27 mm"})
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
}

TEST(TurningEndToEnd, RoughAndThreadDefaultsAndMessages) {
    nlohmann::json job = ShaftJob("thread");
    job["machinings"].push_back(ShaftJob("rough")["machinings"][0]);
    {
        const auto [code, out] = Kavricam(job, "defaults shaft.kcam.json --machining thread");
        EXPECT_EQ(code, 0) << out;
        // A right-hand cutter set across its shank cuts an outside right-hand thread Left, from its inner end.
        for (const char* line : {"Geometry/CuttingDirection\t0 (Left)\t1 (Right)\ttool", "Geometry/Diameter\t20 mm",
                                 "Geometry/Axis\t-27 mm", "Geometry/ThreadLength\t26 mm", "Geometry/ThreadDepth\t0.811899 mm"})
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        // A left-hand thread it cuts Right, the parameter's own default: still the tool's.
        nlohmann::json left = job;
        left["machinings"][0]["parameters"]["Geometry/ThreadDirection"] = 1;
        const auto [leftCode, leftOut] = Kavricam(left, "defaults shaft.kcam.json --machining thread");
        EXPECT_EQ(leftCode, 0) << leftOut;
        EXPECT_NE(leftOut.find("Geometry/CuttingDirection\t1 (Right)\t1 (Right)\ttool"), std::string::npos) << leftOut;
    }
    const auto [clean, cleanOut] = Kavricam(job, "validate shaft.kcam.json");
    EXPECT_EQ(clean, 0) << cleanOut;
    // A first cut not below the thread depth and a cut tolerance not below
    // the step between layers.
    job["machinings"][0]["parameters"]["Strategy/DepthOfFirstCut"] = 0.9;
    job["machinings"][1]["parameters"]["Strategy/CutTolerance"] = 1.0;
    const auto [code, out] = Kavricam(job, "validate shaft.kcam.json");
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("thread\terror\tFirst cut depth < "), std::string::npos) << out;
    // A pitch whose thread depth (taken from it) reaches past the spindle
    // axis of the Ø20 thread (taken from the shaft): refused by validate, so
    // generate never gets it; a pitch of 10 (5.41 mm deep) is not.
    for (const double pitch : {10.0, 25.0, 30.0}) {
        SCOPED_TRACE(pitch);
        nlohmann::json deep = ShaftJob("thread");
        deep["machinings"][0]["parameters"]["Geometry/Pitch"] = pitch;
        const auto [refused, text] = Kavricam(deep, "validate shaft.kcam.json");
        EXPECT_EQ(text.find("thread\terror\tDiameter > ") != std::string::npos, pitch > 20) << text;
    }
    EXPECT_NE(out.find("rough\terror\tCut tolerance < Step between layers"),
              std::string::npos)
        << out;
}

// The bar necked down to Ø26 by a cut before, beside the shaft's groove: the
// stock falls into two regions. Cut region after region, the rapids down
// into the second come beside its stock; like every rapid they keep off it.
TEST(TurningEndToEnd, RoughOfANeckedBarKeepsItsRapidsOffTheStock) {
    for (const int priority : {0, 1}) {
        SCOPED_TRACE(priority ? "region after region" : "level after level");
        nlohmann::json job = ShaftJob("rough");
        for (nlohmann::json& body : job["bodies"])
            if (body["id"] == "bar") body["cylinder"]["height"] = 54;
        job["bodies"].push_back({{"id", "neck"}, {"cylinder", {{"base", {0, 0, 48}}, {"axis", {0, 0, 1}}, {"radius", 13}, {"height", 4}}}});
        job["bodies"].push_back({{"id", "bar-end"}, {"cylinder", {{"base", {0, 0, 51}}, {"axis", {0, 0, 1}}, {"radius", 22.5}, {"height", 51}}}});
        job["stock"]["bodies"] = {"bar", "neck", "bar-end"};
        nlohmann::json& parameters = job["machinings"][0]["parameters"];
        parameters["Strategy/MachiningPriority"] = priority;
        // Entered and left along the part, linked along it.
        parameters["AuxiliaryTransformations/EntryAndExit/ApproachRetract/FirstEntry"] = 3;
        parameters["AuxiliaryTransformations/EntryAndExit/ApproachRetract/LastExit"] = 4;
        parameters["AuxiliaryTransformations/Transition/Type"] = 3;
        const auto [code, out] = Kavricam(job, "simulate shaft.kcam.json --check");
        EXPECT_EQ(code, 0) << out;
        EXPECT_EQ(out.find("notch"), std::string::npos) << out;
    }
}

// No layer deeper than the insert's edge (the rhombic 80° insert of 12.7 mm
// inscribed circle: 12.896 mm): validate and generate refuse it alike.
TEST(TurningEndToEnd, RoughLayersNoDeeperThanTheInsertsEdge) {
    const std::string text =
        "rough\terror\tStep between layers \u2264 12.896 mm, the length of the insert's cutting edge";
    for (const double step : {12.8, 13.0, 100000.0}) {
        SCOPED_TRACE(step);
        nlohmann::json job = ShaftJob("rough");
        job["machinings"][0]["parameters"]["Strategy/StepBetweenLayers"] = step;
        const auto [code, out] = Kavricam(job, "validate shaft.kcam.json");
        EXPECT_EQ(code, step > 12.896 ? 1 : 0) << out;
        EXPECT_EQ(out.find(text) != std::string::npos, step > 12.896) << out;
        if (step < 1000) continue;
        const auto [generated, said] = Kavricam(job, "generate shaft.kcam.json --out .");
        EXPECT_NE(said.find(text.substr(text.find("Step"))), std::string::npos) << said;
    }
}

// A Ø20 thread face Z 20..40 by a Ø30 collar Z 0..20, its blank left Ø24
// over the face by the machining before it (a face at Z 40). Cut 3 mm off
// the collar, from it (right hand) or towards it (left hand), the thread's
// passes take the blank's 2 mm over the face from the thread's near end on:
// each hand's warning gives at least that ring over the 17 mm cut clear of
// the collar's 3 mm (34 mm²) and no more than the whole ring over the face
// (40 mm²), and the infeed comes down at rapid only to off the blank, so that
// the check finds no notch. A cutter whose V is set along its shank points it
// away from the thread, back into the part: validate and generate refuse it
// alike.
TEST(TurningEndToEnd, AThreadInABlankLeftOverItSaysWhatItCutsAndKeepsItsRapidsOffIt) {
    using namespace turned_sweep;
    const struct {
        const char* name;
        int hand;
        nlohmann::json cutter;  // beyond the 60° insert's own
        const char* refusal = nullptr;
    } cases[] = {
        {"right-hand", 1, nlohmann::json::object()},
        {"left-hand", -1, nlohmann::json::object()},
        {"left-hand-v-along-the-shank", -1, {{"Angle", 0}}, "its V pointing away from the material"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder scratch("turning", std::string("thread-in-blank-") + c.name);
        WriteTurnedSolid({{0, 0}, {15, 0}, {15, 20}, {10, 20}, {10, 39.5}, {9.5, 40}, {0, 40}}, scratch.Folder() / "part.brep");
        WriteTurnedSolid({{0, 0}, {15, 0}, {15, 20}, {12, 20}, {12, 41}, {0, 41}}, scratch.Folder() / "stock.brep");
        nlohmann::json cutter = {{"ProfileAngle", 60}, {"Depth", 1.5}, {"Hand", c.hand}};
        cutter.update(c.cutter);
        nlohmann::json thread = {{"Geometry/Pitch", 1.5}, {"Geometry/Diameter", 20}, {"Geometry/ThreadLength", 20},
                                 {"Geometry/Axis", c.hand == 1 ? 20.0 : 40.0}};
        thread[c.hand == 1 ? "Strategy/AxialClearance" : "Strategy/Overcut"] = -3;
        const nlohmann::json job = Document(
            {Tool("rhombic-80", "TurningCutter",
                  {{"PlateType", "Rhombic"}, {"Rhombic.InscribedCircle", 12.7}, {"Rhombic.RadiusCorner", 0.8}}),
             Tool("thread-60", "ThreadTurningCutter", cutter)},
            {Machining("face", kFace, "rhombic-80",
                       {{"Geometry/Axis/Numeric", 40}, {"Geometry/Axis/TotalOffsetMode", false},
                        {"MachiningRegimes/SpindleDirection", 1}}),
             Machining("thread", kThread, "thread-60", thread)});
        std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
        const Outcome validate = scratch.Kavricam("validate job.kcam.json --machining thread");
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        if (c.refusal) {
            EXPECT_EQ(validate.exitCode, 1) << validate.out;
            EXPECT_NE(validate.out.find(c.refusal), std::string::npos) << validate.out;
            EXPECT_NE(generate.err.find(c.refusal), std::string::npos) << generate.err;
            continue;
        }
        EXPECT_EQ(validate.exitCode, 0) << validate.out;
        const std::string said = "thread\twarning\tThe thread's passes cut ";
        const std::size_t at = validate.out.find(said);
        ASSERT_NE(at, std::string::npos) << validate.out;
        const double cut = std::stod(validate.out.substr(at + said.size()));
        EXPECT_GE(cut, 34.0) << validate.out;
        EXPECT_LE(cut, 40.0) << validate.out;
        ASSERT_EQ(generate.exitCode, 0) << generate.err;
        const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 0");
        EXPECT_EQ(simulate.exitCode, 0) << simulate.out << simulate.err;
        EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
    }
}

// An M24 × 1.5 inside thread Z 25..40 at the mouth of a blind bore Ø22.4
// (its minor diameter) in a Ø40 bar, the bore left Ø20 by the machinings
// before (a bore roughed short of size; the end faced). Started 3 mm in,
// the infeed comes out from the axis at rapid only to a clearance off that
// stock, the pull-out leaves it at the retract feed, and the links keep the
// bar off the stock across the axis: the check finds no notch on the stock.
// A bore left Ø12 leaves the bar no room beside it: validate and generate
// refuse the thread alike, saying to bore the stock first.
TEST(TurningEndToEnd, AnInsideThreadsInfeedKeepsOffStockLeftInTheBore) {
    using namespace turned_sweep;
    const struct {
        const char* name;
        double stockBore;  // radius
        bool refused;
    } cases[] = {{"bored-short", 10, false}, {"bored-narrower", 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder scratch("turning", std::string("inside-thread-in-stock-") + c.name);
        WriteTurnedSolid({{0, 0}, {20, 0}, {20, 40}, {11.2, 40}, {11.2, 10}, {0, 10}}, scratch.Folder() / "part.brep");
        WriteTurnedSolid({{0, 0}, {20, 0}, {20, 41}, {c.stockBore, 41}, {c.stockBore, 10}, {0, 10}},
                         scratch.Folder() / "stock.brep");
        const nlohmann::json bar = {{"Direction", "Axial"}, {"ToolSide", "Left"}, {"Angle", 0},
                                    {"HolderType", 1}, {"HolderDiameter", 10}, {"HolderWorkingWidth", 12}};
        nlohmann::json thread = {{"Strategy/StrategyType", 0}, {"Geometry/Pitch", 1.5}, {"Geometry/Diameter", 24},
                                 {"Geometry/ThreadLength", 15}, {"Geometry/Axis", 40}, {"Strategy/AxialClearance", -3}};
        const nlohmann::json job = Document(
            {Tool("rhombic-80", "TurningCutter",
                  {{"PlateType", "Rhombic"}, {"Rhombic.InscribedCircle", 12.7}, {"Rhombic.RadiusCorner", 0.8}}),
             Tool("thread-bar", "ThreadTurningCutter", bar)},
            {Machining("face", kFace, "rhombic-80",
                       {{"Geometry/Axis/Numeric", 40}, {"Geometry/Axis/TotalOffsetMode", false},
                        {"MachiningRegimes/SpindleDirection", 1}}),
             Machining("thread", kThread, "thread-bar", thread)});
        std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
        const Outcome validate = scratch.Kavricam("validate job.kcam.json --machining thread");
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        const std::string refusal = "bore the stock to the thread's minor diameter";
        if (c.refused) {
            EXPECT_EQ(validate.exitCode, 1) << validate.out;
            EXPECT_NE(validate.out.find(refusal), std::string::npos) << validate.out;
            EXPECT_NE(generate.err.find(refusal), std::string::npos) << generate.err;
            continue;
        }
        EXPECT_EQ(validate.exitCode, 0) << validate.out;
        ASSERT_EQ(generate.exitCode, 0) << generate.err;
        const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 0");
        EXPECT_EQ(simulate.exitCode, 0) << simulate.out << simulate.err;
        EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
