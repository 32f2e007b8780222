// The turning machinings over turned parts drawn from a seed (shoulders,
// cones, reliefs, grooves outside, inside and on the face, bores stepped
// either way, tubes, threads outside and inside, parts up to Ø160 and
// slender ones): each part turned, finished, faced, grooved,
// threaded and parted off without a notch on stock or part, leaving no more
// than its allowance unless a message says where (tests/support/TurnedPartSweep.h;
// bench/app holds the longer sweep).
#include "Sweeps.h"
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

class TurnedPartSweep : public ::testing::TestWithParam<unsigned> {};

TEST_P(TurnedPartSweep, EveryMachiningKeepsItsToolsOffThePartAndLeavesOnlyWhatItSays) {
    const ScratchFolder scratch("turned-parts", std::to_string(GetParam()));
    EXPECT_EQ(JudgeTurnedPart(scratch, GetParam()).faults, "");
}

// The suite's parts: the first seed of the sweep's that draws each kind of
// feature, so that every kind the generator draws is machined; `make sweep`
// machines all of them.
std::vector<unsigned> SeedsOfEveryKind() {
    using Kind = bool (*)(const TurnedPart&);
    const auto cone = [](const TurnedPart& t) {
        for (std::size_t i = 1; i < t.outside.size(); ++i)
            if (t.outside[i].r != t.outside[i - 1].r && t.outside[i].z != t.outside[i - 1].z) return true;
        return false;
    };
    static const Kind kinds[] = {
        [](const TurnedPart& t) { return t.outsideGroove && t.outsideGroove->lean == 0; },
        [](const TurnedPart& t) { return t.outsideGroove && t.outsideGroove->lean > 0; },
        [](const TurnedPart& t) { return t.insideGroove.has_value(); },
        [](const TurnedPart& t) { return t.faceGroove.has_value(); },
        [](const TurnedPart& t) { return t.outsideThread && t.outsideThread->hand > 0; },
        [](const TurnedPart& t) { return t.outsideThread && t.outsideThread->hand < 0; },
        [](const TurnedPart& t) { return t.insideThread.has_value(); },
        [](const TurnedPart& t) { return t.tube; },
        [](const TurnedPart& t) { return !t.tube && !t.bore.empty(); },
        [](const TurnedPart& t) { return t.bore.size() > 2; },  // a stepped bore
        [](const TurnedPart& t) { return t.hexagonalBar.has_value(); },
        [](const TurnedPart& t) { return t.chuckRing > 0; },
        [](const TurnedPart& t) { return t.radius > 40; },          // grown
        [](const TurnedPart& t) { return t.radius <= 5; },          // slender
        cone,
    };
    std::vector<unsigned> seeds;
    for (const Kind kind : kinds)
        for (unsigned seed = 1; seed <= kTurnedPartSweepSeeds; ++seed)
            if (kind(DrawTurnedPart(seed))) {
                if (std::find(seeds.begin(), seeds.end(), seed) == seeds.end()) seeds.push_back(seed);
                break;
            }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnedPartSweep, ::testing::ValuesIn(SeedsOfEveryKind()), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, TurnedPartSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, kTurnedPartSweepSeeds))), SeedName);

// An allowance on a groove is left on its walls as on its floor; an outer
// limit inside the part keeps the rough's feeds within it, or validate names
// the stretch beyond it they cut.
class TurnedPartLimits : public ::testing::TestWithParam<unsigned> {};

// The first seeds whose parts have a groove outside.
std::vector<unsigned> SeedsWithAnOutsideGroove(std::size_t count) {
    std::vector<unsigned> seeds;
    for (unsigned seed = 1; seeds.size() < count; ++seed)
        if (DrawTurnedPart(seed).outsideGroove) seeds.push_back(seed);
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

}  // namespace KAVRI_UNIT_ID
