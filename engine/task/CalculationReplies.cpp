#include "engine/task/CalculationReplies.h"

#include "engine/parameters/TranslateKey.h"
#include "engine/task/ipc/InterProcessData.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/kernel/mwException.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Kavri::Cam::MW {
namespace {

// Level of the diagnostics line of a failed calculation.
constexpr int kDiagnosticsLevel = 3;

CString NumberedKey(const wchar_t* prefix, long long number) {
    return CString(std::wstring(prefix) + std::to_wstring(number));
}

// The kernel's messages of the stack, each template translated by its code
// when a translation exists, run together; none when the stack is missing,
// empty or unreadable.
std::optional<misc::mwstring> FormatKernelStack(const Ipc::CInterProcessDataContainer& message) {
    const std::uint8_t* bytes = nullptr;
    std::uint64_t size = 0;
    if (!message.GetByteArray(L"ErrorStack", bytes, size)) return std::nullopt;
    misc::mwExceptionStack stack;
    try {
        stack = misc::DecodeExceptionStack(bytes, static_cast<std::size_t>(size));
    } catch (const misc::mwException&) {
        return std::nullopt;  // the plain message stands in for a stack that cannot be read
    }
    if (stack.empty()) return std::nullopt;
    misc::mwstring text;
    for (auto& entry : stack) {
        const CString key =
            NumberedKey(L"KavriCAM.MW:exceptions.", static_cast<long long>(static_cast<std::uint32_t>(entry.code)));
        const CString translated = TranslateKey(key);
        if (translated != key) entry.messageTemplate = translated.str();
        text += misc::mwMessageFormat::Format(entry.messageTemplate, entry.arguments);
    }
    return text;
}

}  // namespace

void CalculationProgress::Handle(const Ipc::CInterProcessDataContainer& message) {
    CString operation;
    CString detail;
    CString logText;
    std::int32_t operationId = 0;
    message.GetInt(L"ProgressOperationId", operationId);
    if (operationId != 0) {
        operation = TranslateKey(NumberedKey(L"KavriCAM:Progress.Operation.", operationId));
        logText = operation;
        std::int32_t objectId = 0;
        message.GetInt(L"ProgressObjectId", objectId);
        if (objectId != 0) operation += L": " + TranslateKey(NumberedKey(L"KavriCAM:Progress.Object.", objectId));
        std::uint32_t current = 0;
        std::uint32_t total = 0;
        message.GetUInt(L"ProgressCurrentObjectNumber", current);
        message.GetUInt(L"ProgressTotalObjectCount", total);
        if (total != 0) detail = FormatString(L"%u / %u", current, total);
        std::int32_t percentage = -1;
        if (message.GetInt(L"ProgressOperationPercentage", percentage) && percentage != -1)
            detail = FormatString(L"%ls (%d %%)", detail.GetString(), percentage);
    }
    if (!operation.IsEmpty()) target_.Update(operation, std::nullopt, std::nullopt);
    if (!detail.IsEmpty()) target_.Update(std::nullopt, detail, std::nullopt);
    std::int32_t percent = 0;
    if (message.GetLong(L"ProgressPercent", percent)) target_.Update(std::nullopt, std::nullopt, percent / 100.0);
    if (!logText.IsEmpty() && logText != lastLogged_) {
        log_.Write(LogLevel::Information, logText);
        lastLogged_ = logText;
    }
}

bool HandleErrorReply(const Ipc::CInterProcessDataContainer& message) {
    bool error = false;
    if (!message.GetBool(L"Error", error) || !error) return false;
    CString type = L"...";
    CString text = L"Unknown message";
    message.GetString(L"ErrorType", type);
    message.GetString(L"ErrorMessage", text);
    const CString line = L"Caught exception while Calculating CAM Machining: Type=" + type + L"; Message=" + text;
    KVLog_WriteW(kDiagnosticsLevel, line.GetString(), line.GetLength());
    // The worker ran out of memory: said as that, not as a path that came out empty.
    if (text.Find(L"bad_alloc") >= 0)
        throw misc::mwException(0, L"memory ran out in the calculation: give the program more memory, or values that "
                                   L"make less work (a larger stepover or step, a coarser tolerance)");
    if (type != L"MW") return true;
    const std::optional<misc::mwstring> stack = FormatKernelStack(message);
    throw misc::mwException(0, stack ? *stack : text.str());
}

}  // namespace Kavri::Cam::MW
