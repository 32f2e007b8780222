#pragma once
// The worker's kernel update handler: every progress report becomes one
// progress message to the engine, and the calculation is asked to stop once
// the engine's process has gone (the connection has closed).

#include "kavri/kernel/mwUpdateHandler.h"

#include <atomic>

namespace Kavri::Cam::Ipc {
class Connection;
}  // namespace Kavri::Cam::Ipc

namespace Kavri::Cam::MW::Worker {

class ConnectionUpdateHandler final : public mwUpdateHandler {
public:
    // Installs itself as the connection's close callback.
    explicit ConnectionUpdateHandler(Ipc::Connection& connection);
    // Removes the close callback, so that the connection never calls into a
    // handler that no longer exists.
    ~ConnectionUpdateHandler() override;
    ConnectionUpdateHandler(const ConnectionUpdateHandler&) = delete;
    ConnectionUpdateHandler& operator=(const ConnectionUpdateHandler&) = delete;

    // Sends the six progress items (nothing is sent on a closed connection).
    void ReportProgress(const mwProgressInfo& info, int overallPercentage) override;
    // True once the engine's process has gone.
    bool IsAborted() override { return !alive_.load(); }
    void ReceiveToolPath(misc::mwAutoPointer<cadcam::mwToolPath>) override {}

private:
    Ipc::Connection& connection_;
    std::atomic<bool> alive_{true};
};

}  // namespace Kavri::Cam::MW::Worker
