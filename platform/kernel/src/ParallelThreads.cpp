#include "kavri/kernel/ParallelThreads.h"

#include <oneapi/tbb/global_control.h>

#include <new>

namespace kvmw {

struct ParallelThreadsOwner::Handle {
    oneapi::tbb::task_scheduler_handle scheduler{oneapi::tbb::attach{}};
};

ParallelThreadsOwner::ParallelThreadsOwner() : handle_(std::make_unique<Handle>()) {}

ParallelThreadsOwner::~ParallelThreadsOwner() { End(); }

bool ParallelThreadsOwner::End() {
    if (!handle_) return true;
    const bool ended = oneapi::tbb::finalize(handle_->scheduler, std::nothrow);
    handle_.reset();
    return ended;
}

}  // namespace kvmw
