#include "engine/framework/ReportMwException.h"

#include "kavri/host/Log.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwException.h"

#include <cstdarg>
#include <string>

namespace Kavri::Cam::MW {

void ReportMwException(const misc::mwException& exception, StrategyContext& context) {
    CString text(exception.GetCompleteErrorMessage());
    if (int code = exception.GetErrorCode(); code != 0) {
        std::wstring key = L"KavriCAM.MW:exceptions." + std::to_wstring(code);
        CString translated = Kavri::I18n::Translate(key);
        if (translated.str() != key) text = translated;
    }
    context.GetLog().Write(LogLevel::Error, text);
}

void WriteStackTraceLog(int level, int skipFrames, int maxFrames, const wchar_t* format, ...) {
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    KVLog_WriteStackTraceV(level, skipFrames, maxFrames, L"%ls", text.GetString());
}

}  // namespace Kavri::Cam::MW
