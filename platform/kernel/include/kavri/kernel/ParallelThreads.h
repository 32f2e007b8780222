#pragma once
// The calculators run their loops on a pool of threads (TBB) that outlives
// them: the pool's threads stay asleep until the program ends, and a program
// that simply returns from main leaves them ending while the process ends
// (the leak checker of a sanitized build dies tracing such a thread). Made
// first in main, an owner ends the pool's threads and waits for them when it
// goes out of scope, so that the program's own thread is its last.

#include <memory>

namespace kvmw {

class ParallelThreadsOwner {
public:
    ParallelThreadsOwner();
    ~ParallelThreadsOwner();
    ParallelThreadsOwner(const ParallelThreadsOwner&) = delete;
    ParallelThreadsOwner& operator=(const ParallelThreadsOwner&) = delete;

    // Ends the pool's threads now and waits for them; false when some could
    // not be ended (work still running on another thread). The destructor
    // does it once, if not done before.
    bool End();

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

}  // namespace kvmw
