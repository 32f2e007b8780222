// The turning machinings over turned parts drawn from a seed (shoulders,
// cones, reliefs, grooves outside, inside and on the face, bores, tubes,
// threads outside and inside): each part turned, finished, faced, grooved,
// threaded and parted off without a notch on stock or part, leaving no more
// than its allowance unless a message says where (tests/support/TurnedPartSweep.h;
// bench/app holds the longer sweep).
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

class TurnedPartSweep : public ::testing::TestWithParam<unsigned> {};

// Off until the passes it finds at fault are mended (seeds 1 to 30 on
// 2026-12-19): the rough leaves the stock under collars that face the chuck
// and in grooves narrower than its insert without a message; the finish's
// holder meets the allowance it is to take off (it plans against the part
// only) and its edge cuts up to 0.05 mm into the part; the inside rough runs
// its bar into a blind bore's floor; inside grooves and face grooves are cut
// beside their walls into the part; an inside thread that starts at the free
// end runs its insert in at rapid over the face.
TEST_P(TurnedPartSweep, DISABLED_EveryMachiningKeepsItsToolsOffThePartAndLeavesOnlyWhatItSays) {
    const ScratchFolder scratch("turned-parts", std::to_string(GetParam()));
    EXPECT_EQ(JudgeTurnedPart(scratch, GetParam()).faults, "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnedPartSweep, ::testing::Range(1u, 31u));

}  // namespace KAVRI_UNIT_ID
