#include "engine/task/ToolPathCalculator.h"

#include "engine/framework/EngineModule.h"
#include "engine/task/CalculationReplies.h"
#include "engine/task/ConvertToStages.h"
#include "engine/framework/ReportMwException.h"
#include "engine/task/WorkerProcess.h"
#include "engine/task/ipc/Connection.h"
#include "engine/task/ipc/InterProcessData.h"
#include "kavri/host/Log.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwMemoryIOStream.h"
#include "kavri/win/MfcExceptions.h"

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Kavri::Cam::MW {
namespace {

// Leading arguments of the stack-trace entry of an unexpected failure.
constexpr int kTraceLevel = 7;
constexpr int kTraceSkip = 0;
constexpr int kTraceFrames = 32;
// Level of the diagnostics lines of channel failures.
constexpr int kDiagnosticsLevel = 3;
// Longest a transfer may go without a byte moving: a message passes in
// pieces only while the peer reads or writes it.
constexpr std::chrono::milliseconds kTransferStallTimeout{30000};
// How often the polling loop looks at the worker beyond its queue.
constexpr std::chrono::milliseconds kWorkerCheckInterval{10};
// A worker stopped by a signal for this long has stopped answering.
constexpr std::chrono::milliseconds kStoppedWorkerLimit{500};

// Watches whether a running worker can still answer: it is connected to the
// channel and it is not held stopped. Looked at no more often than every
// check interval.
class AnswerWatch {
public:
    AnswerWatch(WorkerProcess& process, Ipc::Connection& connection) : process_(process), connection_(connection) {}

    // True once the worker has been held stopped for the limit (also asked by
    // the channel's waits, which take the queue's mutex a stopped worker may hold).
    bool HeldStopped() {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastStopCheck_ >= kWorkerCheckInterval) {
            lastStopCheck_ = now;
            const bool stopped = process_.IsStopped();
            if (stopped && !stopped_) stoppedSince_ = now;
            stopped_ = stopped;
        }
        return stopped_ && now - stoppedSince_ >= kStoppedWorkerLimit;
    }

    // Why the worker cannot answer; empty while it can.
    std::string Check() {
        if (HeldStopped()) return Describe("is held stopped");
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPeerCheck_ < kWorkerCheckInterval) return {};
        lastPeerCheck_ = now;
        if (!connection_.GetInbound().IsPeerConnected()) return Describe("is not connected to the channel");
        return {};
    }

    std::string Describe(const char* state) const {
        return "process " + std::to_string(process_.GetProcessId()) + " " + state;
    }

private:
    WorkerProcess& process_;
    Ipc::Connection& connection_;
    std::chrono::steady_clock::time_point lastStopCheck_{};
    std::chrono::steady_clock::time_point lastPeerCheck_{};
    bool stopped_ = false;
    std::chrono::steady_clock::time_point stoppedSince_{};
};

// A user-facing failure: its translation key and the untranslated text,
// a printf format with one %ls for the details.
struct FailureText {
    const wchar_t* key;
    const wchar_t* text;
};

constexpr FailureText kChannelNotCreated{
    L"KavriCAM:MW.ToolPathCalculator.Error.ChannelNotCreated",
    L"The tool path could not be calculated: the channel to the calculation program could not be created (%ls). "
    L"Check that the system's shared memory (/dev/shm) is available and not full, then generate the tool path again."};
constexpr FailureText kWorkerNotStarted{
    L"KavriCAM:MW.ToolPathCalculator.Error.WorkerNotStarted",
    L"The tool path could not be calculated: the calculation program could not be started (%ls). "
    L"Check that KavriCAM.DIZeri lies beside the engine library and may be run."};
constexpr FailureText kWorkerEnded{
    L"KavriCAM:MW.ToolPathCalculator.Error.WorkerEnded",
    L"The tool path could not be calculated: the calculation program ended without a result (%ls). "
    L"Generate the tool path again; if this repeats, the diagnostics log has the details."};
constexpr FailureText kWorkerNotAnswering{
    L"KavriCAM:MW.ToolPathCalculator.Error.WorkerNotAnswering",
    L"The tool path could not be calculated: the calculation program stopped answering (%ls). "
    L"Generate the tool path again; if this repeats, the diagnostics log has the details."};
constexpr FailureText kChannelFailed{
    L"KavriCAM:MW.ToolPathCalculator.Error.ChannelFailed",
    L"The tool path could not be calculated: the exchange with the calculation program failed (%ls). "
    L"Generate the tool path again; if this repeats, the diagnostics log has the details."};

// Writes the failure to the strategy log (translated when a translation that
// takes the same arguments exists) and to the diagnostics log.
void LogFailure(StrategyContext& context, const FailureText& failure, const std::string& details) {
    const CString detailText(details);
    CString format(failure.text);
    const CString translated = Kavri::I18n::Translate(failure.key);
    if (translated != CString(failure.key)) format = CheckedFormat(format, translated);
    const CString text = FormatString(format.GetString(), detailText.GetString());
    context.GetLog().Write(LogLevel::Error, text);
    KVLog_WriteW(kDiagnosticsLevel, text.GetString(), text.GetLength());
}

// The kernel object with its checksum, as the "InitialData" item.
void PutInitialData(const mwGeoLib& geoLib, Ipc::CInterProcessDataContainer& message) {
    misc::mwMemoryIOStream stream;
    geoLib.Serialize(stream, true, true);
    misc::mwDataIntegrityUtils::AddChecksum(stream);
    message.SetByteArray(L"InitialData", const_cast<std::uint8_t*>(stream.GetBuffer()), stream.GetDataLength(), true,
                         true);
}

}  // namespace

std::filesystem::path ToolPathCalculator::GetDefaultWorkerProgram() {
    const CString folder = GetEngineModulePath();
    if (folder.IsEmpty()) return {};
    return std::filesystem::path(folder.ToUtf8()) / kWorkerFileName;
}

ToolPathCalculator::ToolPathCalculator() : ToolPathCalculator(GetDefaultWorkerProgram()) {}

ToolPathCalculator::ToolPathCalculator(const std::filesystem::path& workerProgram) {
    // Channels of engines that ended without closing them stay in the system's
    // shared memory until removed: the first calculation of a process removes them.
    static std::once_flag leftoversRemoved;
    std::call_once(leftoversRemoved, [] { Ipc::Connection::RemoveLeftovers(kConnectionBaseName); });
    // The queues exist before the worker does, so that it can open them at once.
    try {
        connection_ = std::make_unique<Ipc::Connection>(kConnectionBaseName, kQueueCapacity);
        connection_->SetWaitTimeout(kTransferStallTimeout);
    } catch (const std::exception& e) {
        setupError_ = e.what();
        connection_.reset();
        return;
    }
    process_ = std::make_unique<WorkerProcess>(workerProgram, connection_->GetName());
}

ToolPathCalculator::~ToolPathCalculator() {
    if (process_) process_->Terminate();
    progress_.reset();
    connection_.reset();
    process_.reset();
}

pid_t ToolPathCalculator::GetWorkerProcessId() const {
    return process_ && process_->WasStarted() ? process_->GetProcessId() : -1;
}

std::string ToolPathCalculator::GetConnectionName() const { return connection_ ? connection_->GetName() : std::string(); }

std::shared_ptr<Convert::ToolpathData> ToolPathCalculator::Calculate(StrategyContext& context, const mwGeoLib& geoLib) {
    try {
        IProgress& progress = progress_ ? *progress_ : context.GetProgress();
        return RunDialogue(context, geoLib, progress);
    } catch (const misc::mwException& e) {
        ReportMwException(e, context);
    } catch (const Ipc::ChannelError& e) {
        LogFailure(context, kChannelFailed, e.what());
    } catch (const CArchiveException& e) {
        LogFailure(context, kChannelFailed, e.what());
    } catch (...) {
        WriteStackTraceLog(kTraceLevel, kTraceSkip, kTraceFrames, L"ToolPathCalculator::Calculate catch(...)");
    }
    return nullptr;
}

std::shared_ptr<Convert::ToolpathData> ToolPathCalculator::RunDialogue(StrategyContext& context,
                                                                       const mwGeoLib& geoLib, IProgress& progress) {
    if (!connection_) {
        LogFailure(context, kChannelNotCreated, setupError_);
        return nullptr;
    }
    if (!process_ || !process_->WasStarted()) {
        LogFailure(context, kWorkerNotStarted, process_ ? process_->GetStartError() : std::string("no program"));
        return nullptr;
    }
    auto result = std::make_shared<Convert::ToolpathData>();
    AnswerWatch watch(*process_, *connection_);
    auto workerEnded = [&]() -> std::shared_ptr<Convert::ToolpathData> {
        LogFailure(context, kWorkerEnded, "process " + std::to_string(process_->GetProcessId()) + ", " +
                                              process_->DescribeEnd());
        return nullptr;
    };
    // A worker whose main thread has ended is seen as ended before the system
    // lets it be reaped: it is then waited for, and logged as ended.
    auto notAnswering = [&](const std::string& reason) -> std::shared_ptr<Convert::ToolpathData> {
        if (process_->HasEnded()) return workerEnded();
        LogFailure(context, kWorkerNotAnswering, reason);
        return nullptr;
    };
    // A wait of the channel was given up: the user cancelled, or the worker
    // ended or is held stopped.
    auto waitGivenUp = [&]() -> std::shared_ptr<Convert::ToolpathData> {
        if (progress.IsCanceled()) return result;
        return notAnswering(watch.Describe(watch.HeldStopped() ? "is held stopped" : "did not answer"));
    };

    Ipc::CInterProcessDataContainer message;
    PutInitialData(geoLib, message);
    // Every wait of the channel ends once the worker has ended or is held
    // stopped, or the user cancels; the check refers to this call's progress
    // target and watch, so it goes with them.
    connection_->SetKeepWaiting(
        [this, &progress, &watch] { return process_->IsRunning() && !progress.IsCanceled() && !watch.HeldStopped(); });
    struct KeepWaitingReset {
        Ipc::Connection& connection;
        ~KeepWaitingReset() { connection.SetKeepWaiting(nullptr); }
    } keepWaitingReset{*connection_};
    if (process_->IsRunning()) {
        try {
            connection_->Send(message, true);
        } catch (const Ipc::PeerLostError&) {
            return waitGivenUp();
        }
    }
    message.Clear();

    CalculationProgress relay(progress, context.GetLog());
    for (;;) {
        const bool running = process_->IsRunning();
        if (!running && !connection_->HasData()) return workerEnded();
        if (progress.IsCanceled()) return result;
        if (!connection_->HasData()) {
            std::string reason;
            try {
                reason = watch.Check();
            } catch (const Ipc::PeerLostError&) {
                return waitGivenUp();
            }
            if (!reason.empty() && !connection_->HasData()) return notAnswering(reason);
            // Asleep until the worker writes, and awake at least as often as the
            // worker, the user's cancel and the answer watch are looked at.
            connection_->WaitForData(kWorkerCheckInterval);
            continue;
        }
        message.Clear();
        try {
            if (!connection_->Receive(message, false)) continue;
        } catch (const Ipc::PeerLostError&) {
            // Also a message cut short because the worker died while writing it.
            return waitGivenUp();
        }
        relay.Handle(message);
        if (HandleErrorReply(message)) return result;
        if (Convert::ReadToolpathData(message, L"Result", result)) {
            // Records that cannot become stages are refused here, where the
            // machining's old tool path is still intact.
            try {
                Convert::CheckStageData(*result);
            } catch (const std::invalid_argument& e) {
                LogFailure(context, kChannelFailed, e.what());
                return nullptr;
            }
            CString warnings;
            if (message.GetString(L"Warnings", warnings))
                for (const CString& line : SplitString(warnings, CString(L"\n")))
                    if (!line.IsEmpty()) context.GetLog().Write(LogLevel::Warning, line);
            return result;
        }
    }
}

}  // namespace Kavri::Cam::MW
