// The mesh calculations swept over reliefs made from a few fixed seeds
// (blocks with steep walls taller than the rough's flutes, ridges, bumps):
// layered rough, plunge roughs from one section and layer by layer, and the
// even-scallop finish, each judged by `simulate --check` on the stock and on
// the part and by the stock the roughs leave. bench/app's sweep runs more seeds.

#include "MeshSweep.h"
#include "Sweeps.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

class MeshSweep : public ::testing::TestWithParam<unsigned> {};

TEST_P(MeshSweep, EveryMeshPassKeepsOffThePartAndRoughsClearTheStock) {
    const SeededRelief relief(GetParam());
    const ScratchFolder scratch("mesh-sweep", std::to_string(GetParam()));
    WriteMeshSweepJob(scratch, relief);
    for (const MeshSweepRun& run : MeshSweepRuns()) {
        SCOPED_TRACE(run.machining);
        const MeshSweepOutcome o = RunMeshSweep(scratch, relief, run);
        ASSERT_EQ(o.failure, "");
        EXPECT_EQ(o.partNotches, 0);
        EXPECT_EQ(o.stockNotches, 0);
        EXPECT_LE(o.left, o.bound);
    }
}

// Seed 1 draws every kind of feature (three blocks, two ridges, a bump).
INSTANTIATE_TEST_SUITE_P(Seeds, MeshSweep, ::testing::Values(1u), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, MeshSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, kMeshSweepSeeds))), SeedName);

}  // namespace KAVRI_UNIT_ID
