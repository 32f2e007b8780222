// The turning machinings over turned parts drawn from a seed (shoulders,
// cones, reliefs, grooves outside, inside and on the face, bores, tubes,
// threads outside and inside): each part turned, finished, faced, grooved,
// threaded and parted off without a notch on stock or part, leaving no more
// than its allowance unless a message says where (tests/support/TurnedPartSweep.h;
// bench/app holds the longer sweep).
#include "Sweeps.h"
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

class TurnedPartSweep : public ::testing::TestWithParam<unsigned> {};

TEST_P(TurnedPartSweep, EveryMachiningKeepsItsToolsOffThePartAndLeavesOnlyWhatItSays) {
    const ScratchFolder scratch("turned-parts", std::to_string(GetParam()));
    EXPECT_EQ(JudgeTurnedPart(scratch, GetParam()).faults, "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnedPartSweep, ::testing::ValuesIn(Seeds(1, 30)), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, TurnedPartSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, kTurnedPartSweepSeeds))), SeedName);

}  // namespace KAVRI_UNIT_ID
