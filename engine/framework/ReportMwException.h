#pragma once
// How calculation failures reach the user and the diagnostics log.

namespace misc {
class mwException;
}  // namespace misc

namespace Kavri::Cam {
class StrategyContext;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {

// Writes the exception's complete message at level 500; when its code is not
// 0 and "KavriCAM.MW:exceptions.<code>" has a translation, the translation
// is written instead.
void ReportMwException(const misc::mwException& exception, StrategyContext& context);

// Writes the formatted text (wide printf) with the current stack trace to the
// host's diagnostics log.
void WriteStackTraceLog(int level, int skipFrames, int maxFrames, const wchar_t* format, ...);

}  // namespace Kavri::Cam::MW
