#pragma once
// What the kernel benchmarks share: reading the example meshes, timing one
// tool-path calculation per iteration, and the feeds they cut at.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Bench {

// The triangles of a binary STL file; throws naming the file when it is
// missing or ends early.
cadcam::mwTMesh<double> ReadStlMesh(const std::filesystem::path& file);

// Calculates the kernel object's tool path once per iteration and reports
// the number of moves of the last path as the "moves" counter.
void TimeToolPath(benchmark::State& state, mwGeoLib& geo);

// The feeds the benchmarks cut at (1000 mm/min, plunging at 300, rapids at
// 10000) and the clearance plane's height.
void SetFeedsAndClearance(mw5axParams& mp, double clearancePlane);

}  // namespace Kavri::Bench
