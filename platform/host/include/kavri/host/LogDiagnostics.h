#pragma once
// The host's diagnostic log: texts meant for whoever investigates a failure,
// not for the user. By default it goes to the standard error stream.

#include <functional>
#include <string_view>

namespace Kavri::Diagnostics {

// Receives each diagnostic entry (level and complete text, stack included).
using Sink = std::function<void(int level, std::wstring_view text)>;

// Replaces the destination; an empty sink restores the standard error stream.
// Answers the previous sink.
Sink SetSink(Sink sink);

// The current call stack, one frame a line, innermost first, after skipping
// `skip` frames of the caller's own; at most `maxFrames` lines.
std::wstring CaptureStackTrace(int skip, int maxFrames);

}  // namespace Kavri::Diagnostics

// Writes `length` characters of `text` at `level` (a negative length: up to the terminating zero).
void KVLog_WriteW(int level, const wchar_t* text, int length);

// Writes the formatted text (wide printf) followed by the current stack trace.
// `level` is the entry's level, `skipFrames` the innermost frames left out and
// `maxFrames` the most frames written (0: all).
void KVLog_WriteStackTraceV(int level, int skipFrames, int maxFrames, const wchar_t* format, ...);
