// Turned parts drawn from a seed (shoulders up and down, cones both ways,
// reliefs and grooves at the shoulders, a bore from the free end), each
// roughed from a bar and finished by kavricam as a user runs it. Judged apart
// from the calculation: `simulate --check` finds no notch, and the stock the
// two leave beyond the part (on the simulation's grid, measured against the
// part run through the same path) is no more than the stock the messages of
// validate name, plus the grid's own error.

#include "ScratchFolder.h"
#include "Sweeps.h"
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace Kavri::Testing;

namespace {

using turned_sweep::kProfile;
using turned_sweep::kRough;
using turned_sweep::ReportedVolume;

// A half-section (radius, Z) from the chuck end at Z 0 to the free end: steps
// of 8..20 mm radius, joined by shoulders or cones, some shoulders with a
// relief before them; with `bore`, a bore from the free end.
struct DrawnShaft {
    std::vector<RZ> section;
    double radius = 0, length = 0;
};

DrawnShaft Draw(unsigned seed) {
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    DrawnShaft t;
    std::vector<RZ> outside;  // (r, z) from Z 0 up
    double z = 0, r = std::round(uniform(12, 20));
    outside.push_back({r, 0});
    const int steps = 2 + static_cast<int>(random() % 3);
    for (int i = 0; i < steps; ++i) {
        z += std::round(uniform(10, 20));
        outside.push_back({r, z});
        double next = std::round(uniform(8, 20));
        if (std::abs(next - r) < 1) next = r > 10 ? r - 2 : r + 2;
        if (chance(0.3)) {
            // A cone over 6..14 mm.
            z += std::round(uniform(6, 14));
        } else if (next < r && chance(0.5)) {
            // A relief 3..5 wide, 1 deep, in the smaller step by the shoulder.
            outside.push_back({next - 1, z});
            z += std::round(uniform(3, 5));
            outside.push_back({next - 1, z});
        }
        outside.push_back({next, z});
        r = next;
    }
    z += std::round(uniform(10, 20));
    outside.push_back({r, z});
    t.length = z;
    for (const RZ p : outside) t.radius = std::max(t.radius, p.r);
    t.section.push_back({0, 0});
    for (const auto& p : outside) t.section.push_back(p);
    t.section.push_back({0, z});
    // Drop repeated points.
    t.section.erase(std::unique(t.section.begin(), t.section.end()), t.section.end());
    return t;
}

json Job(const DrawnShaft& t, double bar) {
    const json rough80 = {{"id", "rhombic-80"},
                          {"logic", "TurningCutter"},
                          {"parameters",
                           {{"PlateType", "Rhombic"},
                            {"Rhombic.EnteringAngle", 95},
                            {"Rhombic.InscribedCircle", 12.7},
                            {"Rhombic.RadiusCorner", 0.8}}}};
    const json finish35 = {{"id", "rhombic-35"},
                           {"logic", "TurningCutter"},
                           {"parameters",
                            {{"PlateType", "Rhombic"},
                             {"Rhombic.SharpeningAngle", 35},
                             {"Rhombic.EnteringAngle", 93},
                             {"Rhombic.InscribedCircle", 9.525},
                             {"Rhombic.RadiusCorner", 0.4}}}};
    const json common = {{"Geometry/SourceGeometry", "Part"}, {"Geometry/CuttingSide", 1},
                         {"MachiningRegimes/SpindleDirection", 1}};
    json rough = common, finish = common;
    rough.update({{"Geometry/GlobalOffset", 0.3}, {"Strategy/RemoveCusps", true}});
    finish.update({{"Geometry/GlobalOffset", 0}, {"Strategy/CutTolerance", 0.02}});
    return {{"format", "kavricam-job"},
            {"version", 2},
            {"units", {{"length", "mm"}, {"angle", "deg"}}},
            {"coordinateSystems",
             {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
            {"bodies",
             {{{"id", "shaft"}, {"file", "shaft.brep"}},
              {{"id", "bar"},
               {"cylinder", {{"base", {0, 0, 0}}, {"axis", {0, 0, 1}}, {"radius", bar}, {"height", t.length}}}}}},
            {"parts", {{{"id", "part"}, {"bodies", {"shaft"}}}}},
            {"stocks", {{{"id", "stock"}, {"bodies", {"bar"}}}}},
            {"tools", {rough80, finish35}},
            {"machinings",
             {{{"id", "rough"}, {"strategy", kRough}, {"tool", "rhombic-80"}, {"parameters", rough}},
              {{"id", "finish"}, {"strategy", kProfile}, {"tool", "rhombic-35"}, {"parameters", finish}}}}};
}

}  // namespace

// Parts whose rough cuts a level short between two shoulders (its holder
// would meet the stock, seed 16): the stock left stands over the entries of
// the levels below, which are reached at rapid only down to it and fed on.
// Beside a shoulder that faces the chuck the insert's back edge leans over
// the stock left at its foot: the way down into each level keeps it off.
// Seeds 1 to 16 are the shafts below, whose check finds no notch of any
// machining on the same paths: the rough alone is played on the others.
class TurningSweepRough : public ::testing::TestWithParam<unsigned> {};

TEST_P(TurningSweepRough, TheRoughsRapidsKeepOffTheStockItLeavesBetweenShoulders) {
    const unsigned seed = GetParam();
    const DrawnShaft part = Draw(seed);
    const ScratchFolder scratch("sweep-rough", std::to_string(seed));
    WriteTurnedSolid(part.section, scratch.Folder() / "shaft.brep");
    std::ofstream(scratch.Folder() / "job.kcam.json") << Job(part, part.radius + 2);
    ASSERT_EQ(scratch.Kavricam("generate job.kcam.json --out out").exitCode, 0);
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1");
    std::istringstream lines(simulate.out);
    int roughNotches = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("notch") && line.find("machining rough,") != std::string::npos) ++roughNotches;
    EXPECT_EQ(roughNotches, 0) << simulate.out;
}

// Parts of a fixed seed: every path passes the check, and what the
// finish leaves beyond the part a message names (its holder, off the part or
// off the stock the rough left, or its edges in a corner), or it is within
// the grid's error over the part's length.
class TurningSweepShaft : public ::testing::TestWithParam<unsigned> {};

TEST_P(TurningSweepShaft, IsRoughedAndFinishedAsTheMessagesSay) {
    const unsigned seed = GetParam();
    const DrawnShaft part = Draw(seed);
    std::string drawn;
    for (const RZ p : part.section) drawn += "(" + std::to_string(p.r) + ", " + std::to_string(p.z) + ") ";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + drawn);
    const ScratchFolder scratch("sweep", std::to_string(seed));
    WriteTurnedSolid(part.section, scratch.Folder() / "shaft.brep");
    std::ofstream(scratch.Folder() / "job.kcam.json") << Job(part, part.radius + 2);
    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    ASSERT_EQ(validate.exitCode, 0) << validate.out;
    const bool named = validate.out.find("finish\twarning\tTurning profile:") != std::string::npos ||
                       validate.out.find("finish\tinformation\tTurning profile:") != std::string::npos;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    const Outcome simulate =
        scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1 --report stock.json");
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
    scratch.Kavricam("simulate job.kcam.json --stages out --source part --accuracy 1 --report part.json");
    const double left = ReportedVolume(scratch, "stock.json"), partLeft = ReportedVolume(scratch, "part.json");
    ASSERT_GT(left, 0.0);
    ASSERT_GT(partLeft, 0.0);
    // A film 0.05 mm thick over the part's outside: the grid's error.
    const double film = 2 * std::numbers::pi * part.radius * part.length * 0.05;
    if (!named) {
        EXPECT_LT(left - partLeft, film) << validate.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurningSweepRough, ::testing::ValuesIn(Seeds(17, 20)), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, TurningSweepRough, ::testing::ValuesIn(SweepOnly(Seeds(17, 20))), SeedName);
INSTANTIATE_TEST_SUITE_P(Seeds, TurningSweepShaft, ::testing::ValuesIn(Seeds(1, 6)), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, TurningSweepShaft, ::testing::ValuesIn(SweepOnly(Seeds(1, 16))), SeedName);

}  // namespace KAVRI_UNIT_ID
