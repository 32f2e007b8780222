#include "worker/ConnectionUpdateHandler.h"

#include "engine/task/ipc/Connection.h"
#include "engine/task/ipc/InterProcessData.h"

namespace Kavri::Cam::MW::Worker {

ConnectionUpdateHandler::ConnectionUpdateHandler(Ipc::Connection& connection) : connection_(connection) {
    connection_.SetOnClose([this] { alive_ = false; });
    // The callback runs once: a connection that closed before this handler
    // existed will not call it again.
    if (connection_.IsClosed()) alive_ = false;
}

ConnectionUpdateHandler::~ConnectionUpdateHandler() { connection_.SetOnClose(nullptr); }

void ConnectionUpdateHandler::ReportProgress(const mwProgressInfo& info, int overallPercentage) {
    Ipc::CInterProcessDataContainer message;
    message.SetLong(L"ProgressPercent", overallPercentage, true);
    message.SetInt(L"ProgressObjectId", info.objectId, true);
    message.SetInt(L"ProgressOperationId", info.operationId, true);
    message.SetInt(L"ProgressOperationPercentage", info.operationPercentage, true);
    message.SetUInt(L"ProgressTotalObjectCount", static_cast<std::uint32_t>(info.totalObjectCount), true);
    message.SetUInt(L"ProgressCurrentObjectNumber", static_cast<std::uint32_t>(info.currentObjectNumber), true);
    connection_.Send(message, false);
}

}  // namespace Kavri::Cam::MW::Worker
