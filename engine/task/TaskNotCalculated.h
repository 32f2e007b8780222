#pragma once
// The diagnostic entry written when a strategy hands out no task for a
// machining: "<kind> machining "<name>" is not calculated: <reason>."

#include "engine/framework/PreparationProgress.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"

namespace Kavri::Cam::MW {

// The level of the diagnostic entry of a task that could not be prepared.
inline constexpr int kConversionFailureLevel = 500;

// Writes to the diagnostic log why a machining's task was not handed out,
// and, where a generation request asked for it, to the request's own log.
inline void LogTaskNotCalculated(const ToolPathTaskContext& context, const wchar_t* kind, const wchar_t* reason) {
    const Machining* machining = context.GetMachining();
    const CString name = machining ? machining->GetName() : CString();
    const CString text = FormatString(L"%ls machining \"%ls\" is not calculated: %ls.", kind, name.GetString(), reason);
    KVLog_WriteW(kConversionFailureLevel, text.GetString(), text.GetLength());
    if (const PreparationWatch* watch = context.GetPreparation()) watch->Refuse(text.GetString());
}

}  // namespace Kavri::Cam::MW
