#include "worker/Serve.h"

#include "engine/task/ipc/Connection.h"
#include "engine/task/ipc/InterProcessData.h"
#include "engine/task/ipc/MemoryStream.h"
#include "engine/task/ipc/ToolpathData.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwMemoryIOStream.h"
#include "kavri/win/MfcExceptions.h"
#include "worker/ConnectionUpdateHandler.h"
#include "worker/ToolPathRecords.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Kavri::Cam::MW::Worker {
namespace {

void SetKernelErrorReply(Ipc::CInterProcessDataContainer& reply, const misc::mwException& e) {
    reply.SetBool(L"Error", true, true);
    reply.SetString(L"ErrorType", L"MW", true);
    reply.SetString(L"ErrorMessage", CString(e.GetCompleteErrorMessage()), true);
    std::vector<std::uint8_t> stack = misc::EncodeExceptionStack(e.GetExceptionStackWithArguments());
    reply.SetByteArray(L"ErrorStack", stack.data(), stack.size(), true, true);
}

void SetSystemErrorReply(Ipc::CInterProcessDataContainer& reply, const std::exception& e) {
    reply.SetBool(L"Error", true, true);
    reply.SetString(L"ErrorType", L"System", true);
    reply.SetString(L"ErrorMessage", CString(e.what()), true);
}

void SetUnknownErrorReply(Ipc::CInterProcessDataContainer& reply) {
    reply.SetBool(L"Error", true, true);
    reply.SetString(L"ErrorType", L"...", true);
}

// Calculates the request's kernel object; the message becomes the reply.
void Calculate(Ipc::Connection& connection, Ipc::CInterProcessDataContainer& message, const std::uint8_t* request,
               std::uint64_t size) {
    mwGeoLib geoLib(1);
    misc::mwAutoPointer<cadcam::mwToolPath> toolPath;
    misc::mwMemoryIOStream stream(request, static_cast<std::size_t>(size));
    geoLib.Deserialize(stream, false, toolPath);
    message.Clear();
    message.SetBool(L"Error", false, true);
    ConnectionUpdateHandler handler(connection);
    geoLib.SetUpdateHandler(&handler);
    mwGeoLib::mwCollisionsReport report(0);
    const cadcam::mwToolPath path = geoLib.CalcToolPath(report, false);
    geoLib.SetUpdateHandler(nullptr);
    const Convert::StageDataList records = Convert::BuildRecords(path);
    kvio::MemoryStream bytes;
    Convert::WriteToolpathData(records, bytes);
    const std::uint64_t length = bytes.GetSize();
    message.SetByteArray(L"Result", bytes.TakeBuffer(), length, true);
    // What the calculation gave up on to keep the tool clear, one line each,
    // for the machining's log.
    std::wstring warnings;
    for (const misc::mwstring& line : report.GetCollisions()) warnings += (warnings.empty() ? L"" : L"\n") + line;
    if (!warnings.empty()) message.SetString(L"Warnings", CString(warnings.c_str()), true);
}

void ServeRequests(Ipc::Connection& connection) {
    for (;;) {
        Ipc::CInterProcessDataContainer message;
        try {
            if (!connection.Receive(message, true)) return;
        } catch (const CArchiveException& e) {
            // The message arrived whole but its content is malformed: the
            // channel stays usable, so the engine gets an error reply.
            Ipc::CInterProcessDataContainer reply;
            SetSystemErrorReply(reply, e);
            connection.Send(reply, false);
            continue;
        }
        const std::uint8_t* request = nullptr;
        std::uint64_t size = 0;
        if (!message.GetByteArray(L"InitialData", request, size)) return;
        try {
            Calculate(connection, message, request, size);
        } catch (const misc::mwException& e) {
            SetKernelErrorReply(message, e);
        } catch (const std::exception& e) {
            SetSystemErrorReply(message, e);
        } catch (...) {
            SetUnknownErrorReply(message);
        }
        connection.Send(message, false);
    }
}

}  // namespace

std::string ConnectionNameFromArguments(int argc, const char* const argv[]) {
    std::string name;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) name += ' ';
        name += argv[i];
    }
    return name;
}

int Serve(const std::string& connectionName, std::ostream& errors, std::chrono::milliseconds stallTimeout) {
    if (connectionName.empty()) return 0;
    std::unique_ptr<Ipc::Connection> connection;
    try {
        connection = std::make_unique<Ipc::Connection>(connectionName);
        // An engine that runs but neither sends nor reads must not hold the
        // worker for ever.
        connection->SetWaitTimeout(stallTimeout);
    } catch (const std::exception& e) {
        errors << "KavriCAM.DIZeri: cannot open the calculation channel \"" << connectionName << "\": " << e.what()
               << ". The engine starts this program for each calculation; it is not meant to be run by hand.\n";
        return 1;
    }
    try {
        ServeRequests(*connection);
    } catch (const std::exception& e) {
        errors << "KavriCAM.DIZeri: the calculation channel \"" << connectionName << "\" failed: " << e.what()
               << "\n";
    }
    return 1;
}

}  // namespace Kavri::Cam::MW::Worker
