#!/bin/sh
# Every case of the planted-fault sweep through `kavricam simulate --check`, in
# three processes, and the tally of planted faults caught and missed, notches
# invented on clean twins, depths reported off and grazes of the bar within
# half a cell that passed (the check may): the full set behind the
# suite's Seeds/PlantedFaultSweep cases. Run from the source folder after a
# build: bench/simulate/planted-sweep.sh [BUILD_DIR]
build=${1:-build}
out=$(mktemp -d)
for shard in 0 1 2; do
  GTEST_TOTAL_SHARDS=3 GTEST_SHARD_INDEX=$shard KAVRI_SWEEP=1 \
    "$build/bin/test_e2e" --gtest_filter='Sweep/PlantedFaultSweep.*' > "$out/$shard.txt" 2>&1 &
done
wait
cat "$out"/*.txt | grep -E '^\[planted\]|^  (missed|invented):|planted, reported' | awk '!seen[$0]++' > "$out/tally"
# Each case that missed, invented or read a depth off, with what it expected and got.
awk '/^\[planted\]/ { shown = $0 !~ /missed 0 invented 0 depth-off 0 grazes-passed 0$/ } shown' "$out/tally"
grep '^\[planted\]' "$out/tally" | awk '
  { for (i = 1; i < NF; ++i) if ($i ~ /^(caught|missed|invented|depth-off|grazes-passed)$/) n[$i] += $(i + 1); ++cases }
  END { printf "%d cases: caught %d, missed %d, invented %d, depth off %d, grazes within half a cell passed %d\n",
        cases, n["caught"], n["missed"], n["invented"], n["depth-off"], n["grazes-passed"] }'
rm -rf "$out"
