#pragma once
// What the kernel benchmarks share: reading the example meshes, and timing
// one tool-path calculation per iteration.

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

}  // namespace Kavri::Bench
