// The calculators' pool of threads ends with its owner: a program whose main
// holds one ends with its own thread alone.

#include "kavri/kernel/ParallelThreads.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

namespace KAVRI_UNIT_ID {

// The threads of this process, as the system lists them.
std::size_t Threads() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST(ParallelThreads, TheOwnerEndsThePoolsThreadsAndWaitsForThem) {
    const std::size_t before = Threads();
    {
        const kvmw::ParallelThreadsOwner owner;
        std::atomic<int> done{0};
        oneapi::tbb::parallel_for(0, 64, [&](int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++done;
        });
        EXPECT_EQ(done.load(), 64);
        // Where the pool has threads of its own, they stay once the loop is done.
        if (oneapi::tbb::info::default_concurrency() > 1) {
            EXPECT_GT(Threads(), before);
        }
    }
    EXPECT_EQ(Threads(), before);
}

TEST(ParallelThreads, EndingTwiceIsEndingOnce) {
    kvmw::ParallelThreadsOwner owner;
    oneapi::tbb::parallel_for(0, 8, [](int) {});
    EXPECT_TRUE(owner.End());
    EXPECT_TRUE(owner.End());
}

}  // namespace KAVRI_UNIT_ID
