// KavriCAM.DIZeri: the calculation worker. Its one argument is the name of the
// channel the engine created for this calculation.

#include "worker/Serve.h"

#include "kavri/kernel/ParallelThreads.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

namespace {

// The engine ends a worker it no longer needs by asking it to terminate;
// the worker leaves at once with exit code 1.
extern "C" void EndOnTerminate(int) { ::_exit(1); }

}  // namespace

int main(int argc, char* argv[]) {
    std::signal(SIGTERM, EndOnTerminate);
    const kvmw::ParallelThreadsOwner threads;
    return Kavri::Cam::MW::Worker::Serve(Kavri::Cam::MW::Worker::ConnectionNameFromArguments(argc, argv), std::cerr);
}
