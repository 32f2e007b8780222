// The turning machinings over turned parts drawn from a seed (shoulders,
// cones, reliefs, fillets and round edges, ball ends, grooves outside
// (square, dovetail, round-bottomed, on a cone), inside and on the face,
// bores stepped either way, tubes, threads outside and inside of either hand
// at pitches 0.5 to 4, parts up to Ø160 and slender ones): each part turned, finished, faced, grooved,
// threaded and parted off without a notch on stock or part, leaving no more
// than its allowance unless a message says where (tests/support/TurnedPartSweep.h;
// bench/app holds the longer sweep).
#include "Sweeps.h"
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

class TurnedPartSweep : public ::testing::TestWithParam<unsigned> {};

TEST_P(TurnedPartSweep, EveryMachiningKeepsItsToolsOffThePartAndLeavesOnlyWhatItSays) {
    const ScratchFolder scratch("turned-parts", std::to_string(GetParam()));
    EXPECT_EQ(JudgeTurnedPart(scratch, GetParam()).faults, "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnedPartSweep, ::testing::ValuesIn(Seeds(1, 30)), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, TurnedPartSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, kTurnedPartSweepSeeds))), SeedName);

// An allowance on a groove is left on its walls as on its floor; an outer
// limit inside the part keeps the rough's feeds within it, or validate names
// the stretch beyond it they cut.
class TurnedPartLimits : public ::testing::TestWithParam<unsigned> {};

// The first seeds whose parts have a square groove outside on a cylinder.
std::vector<unsigned> SeedsWithAnOutsideGroove(std::size_t count) {
    std::vector<unsigned> seeds;
    for (unsigned seed = 1; seeds.size() < count; ++seed) {
        const TurnedPart t = DrawTurnedPart(seed);
        if (t.outsideGroove && t.outsideGroove->lean == 0 && !t.outsideGroove->round &&
            std::abs(t.OutsideGrooveVolume() - t.outsideGroove->Volume()) < 1e-6 * t.outsideGroove->Volume())
            seeds.push_back(seed);
    }
    return seeds;
}

TEST_P(TurnedPartLimits, AGrooveKeepsItsAllowanceOnTheWalls) {
    const ScratchFolder scratch("turned-groove-allowance", std::to_string(GetParam()));
    EXPECT_EQ(JudgeGrooveAllowance(scratch, GetParam(), 0.3), "");
}

TEST_P(TurnedPartLimits, ARoughCutsBeyondItsRadialLimitOnlyWhereValidateSays) {
    const ScratchFolder scratch("turned-radial-limit", std::to_string(GetParam()));
    EXPECT_EQ(JudgeRoughRadialLimit(scratch, GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnedPartLimits, ::testing::ValuesIn(SeedsWithAnOutsideGroove(4)));

// A round Ø8 insert faces a solid Ø40 bar to the axis: its round edge's
// lowest point reaches the axis, its tip 4 mm beyond it.
TEST(TurnedPartHolder, ARoundInsertFacingASolidBarToTheAxisKeepsItsHolderOffTheStock) {
    using namespace turned_sweep;
    const ScratchFolder scratch("turning", "round-face-solid");
    WriteTurnedSolid({{0, 0}, {20, 0}, {20, 40}, {0, 40}}, scratch.Folder() / "part.brep");
    WriteTurnedSolid({{0, 0}, {20, 0}, {20, 41}, {0, 41}}, scratch.Folder() / "stock.brep");
    const nlohmann::json face = {{"Geometry/Axis/Numeric", 40}, {"Geometry/Axis/TotalOffsetMode", false},
                                 {"MachiningRegimes/SpindleDirection", 1}};
    const nlohmann::json job = Document({Tool("round-8", "TurningCutter", {{"PlateType", "Circle"}, {"Circle.InscribedCircle", 8}})},
                                        {Machining("face", kFace, "round-8", face)});
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    for (const char* accuracy : {"1", "2"}) {
        const Outcome simulate = scratch.Kavricam(std::string("simulate job.kcam.json --stages out --check --accuracy ") + accuracy);
        EXPECT_EQ(Notches(simulate.out), 0) << accuracy << simulate.out << simulate.err;
    }
}

}  // namespace KAVRI_UNIT_ID
