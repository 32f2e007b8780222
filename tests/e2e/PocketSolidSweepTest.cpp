// The two-axis rough over pockets made from a seed as solids (drafted walls,
// open sides, islands, slots, L and T shapes): every pass form roughs each
// without a notch on the part or the stock (tests/support/PocketSolidSweep.h;
// bench/app holds the longer sweep).
#include "PocketSolidSweep.h"
#include "Sweeps.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

class PocketSolidSweep : public ::testing::TestWithParam<unsigned> {};

TEST_P(PocketSolidSweep, EveryPassFormRoughsThePocketWithoutANotch) {
    const ScratchFolder scratch("pocket-solids", std::to_string(GetParam()));
    EXPECT_EQ(JudgePocketSolid(scratch, GetParam()), "");
}

// Drafted walls (1, 5, 19, 23), open sides (1, 6, 19, 23), an island (23),
// a T (1), a slot (6), an L (19).
INSTANTIATE_TEST_SUITE_P(Seeds, PocketSolidSweep, ::testing::Values(1u, 5u, 6u, 19u, 23u), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, PocketSolidSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, kPocketSolidSweepSeeds))), SeedName);

}  // namespace KAVRI_UNIT_ID
