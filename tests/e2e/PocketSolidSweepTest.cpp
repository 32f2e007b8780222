// The two-axis rough over pockets made from a seed as solids (drafted walls,
// open sides, islands, slots, L and T shapes): every pass form roughs each
// without a notch on the part or the stock (tests/support/PocketSolidSweep.h;
// bench/app holds the longer sweep).
#include "PocketSolidSweep.h"
#include "Sweeps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

class PocketSolidSweep : public ::testing::TestWithParam<unsigned> {};

TEST_P(PocketSolidSweep, EveryPassFormRoughsThePocketWithoutANotch) {
    const ScratchFolder scratch("pocket-solids", std::to_string(GetParam()));
    EXPECT_EQ(JudgePocketSolid(scratch, GetParam()), "");
}

// A drafted pocket whose levels are linked at the work plane: a level's
// walls stand further in than the one's above, so where the tool ends a
// level lies outside the next one's area. It goes across the level above,
// which it cleared, and down there: between its first cut and its last the
// tool never rises above the pocket's top (before, it went up to the
// clearance plane between every two levels).
TEST(PocketSolidLinks, LevelsLinkedAtTheWorkPlaneStayInADraftedPocket) {
    for (unsigned seed : {1u, 5u}) {
        SCOPED_TRACE(seed);
        const PocketSolid solid(seed);
        ASSERT_GT(solid.pocket.draftDeg, 0);
        ASSERT_GT(solid.links, 0);
        const ScratchFolder scratch("pocket-links", std::to_string(seed));
        solid.WriteBrep(scratch.Folder() / "pocket.brep");
        std::ofstream(scratch.Folder() / "job.kcam.json") << solid.Document().dump(1);
        const Outcome run = scratch.Kavricam("generate job.kcam.json --machining Equidistant --out out");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json stages =
            nlohmann::json::parse(ReadFile(scratch.Folder() / "out" / "Equidistant.stages.json"))["stages"];
        // The heights the path reaches from its first working section to its last.
        std::vector<double> heights;
        size_t first = std::numeric_limits<size_t>::max(), last = 0;
        bool working = false;
        for (const nlohmann::json& stage : stages) {
            const std::string kind = stage["kind"];
            if (kind == "SectionBegin") working = stage["section"] == 4;
            const nlohmann::json& at = stage.contains("point") ? stage["point"] : stage.contains("end") ? stage["end"] : nlohmann::json();
            if (at.is_null()) continue;
            if (working) first = std::min(first, heights.size()), last = heights.size();
            heights.push_back(at[2].get<double>());
        }
        ASSERT_LT(first, last);
        EXPECT_LE(*std::max_element(heights.begin() + static_cast<long>(first), heights.begin() + static_cast<long>(last)),
                  PocketSolid::kTop + 1e-6);
    }
}

// Drafted walls (1, 5, 19, 23), open sides (1, 6, 19, 23), an island (23),
// a T (1), a slot (6), an L (19).
INSTANTIATE_TEST_SUITE_P(Seeds, PocketSolidSweep, ::testing::Values(1u, 5u, 6u, 19u, 23u), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, PocketSolidSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, kPocketSolidSweepSeeds))), SeedName);

}  // namespace KAVRI_UNIT_ID
