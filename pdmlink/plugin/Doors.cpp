#include "pdmlink/plugin/Doors.h"

#include "kavri/host/Document.h"
#include "kavri/host/Log.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/pdm/KVPDMWorkMix.h"

#include <exception>
#include <string>

namespace Kavri::Cam::Pdm {

bool RunDoor(std::wstring_view door, CKvw32Doc* document, const std::function<void()>& action,
             const std::function<void()>& onError) {
    const int depth = document ? document->GetChangesDepth() : 0;
    std::wstring reason;
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        reason = CString(e.what()).str();
    } catch (...) {
        reason = L"unknown error";
    }
    if (document)
        while (document->GetChangesDepth() > depth) document->CancelChanges(true);
    if (onError) onError();
    const std::wstring text = L"Product-data link: " + std::wstring(door) + L" ended on an error: " + reason;
    KVLog_WriteW(LogLevel::Error, text.c_str(), -1);
    return false;
}

bool ConnectToPdm() {
    KVPDMWorkMix& mix = KVPDMWorkMix::Instance();
    if (mix.Connected()) return true;
    mix.Connect(true, L"");
    return mix.Connected();
}

}  // namespace Kavri::Cam::Pdm
