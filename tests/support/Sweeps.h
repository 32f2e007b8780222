#pragma once
// A sweep's cases in two sets: the few the suite runs, chosen to cover the
// sweep's kinds, and every case, which `make sweep` runs. A sweep instantiates
// its suite's cases under a name of its own and all of them under the name
// "Sweep":
//
//   INSTANTIATE_TEST_SUITE_P(Seeds, TurnedPartSweep, ::testing::Values(1u, 7u, 12u), SeedName);
//   INSTANTIATE_TEST_SUITE_P(Sweep, TurnedPartSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, 200))), SeedName);
//
// or, for a table whose rows say `sweepOnly` where only `make sweep` runs them,
// ValuesIn(SuiteCases(table)) and ValuesIn(SweepOnly(table)).
//
// The "Sweep" set is empty unless KAVRI_SWEEP is set in the environment, as
// it is for the tests ctest labels "sweep" (listed only when ctest itself
// runs with it set: tests/CMakeLists.txt), so a plain run of a test program
// or of ctest runs the suite's cases alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Kavri::Testing {

// Whether this run is `make sweep`'s: every case of every sweep.
inline bool FullSweep() {
    const char* set = std::getenv("KAVRI_SWEEP");
    return set && *set;
}

// The cases of a sweep's "Sweep" instantiation: all of them in `make sweep`, none otherwise.
template <class Case>
std::vector<Case> SweepOnly(std::vector<Case> all) {
    if (!FullSweep()) all.clear();
    return all;
}

// The cases of a table that the suite runs: those not marked `sweepOnly`.
template <class Case>
std::vector<Case> SuiteCases(std::vector<Case> all) {
    std::erase_if(all, [](const Case& c) { return c.sweepOnly; });
    return all;
}

// The seeds first to last, both included.
inline std::vector<unsigned> Seeds(unsigned first, unsigned last) {
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed <= last; ++seed) seeds.push_back(seed);
    return seeds;
}

// A seeded case's name in ctest's list: its seed, so that a case keeps its
// name in both sets ("Seeds/TurnedPartSweep.Every.../seed7").
inline std::string SeedName(const ::testing::TestParamInfo<unsigned>& info) {
    return "seed" + std::to_string(info.param);
}

}  // namespace Kavri::Testing
