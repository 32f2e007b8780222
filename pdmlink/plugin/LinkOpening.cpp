#include "pdmlink/plugin/LinkOpening.h"

#include "pdmlink/plugin/Uri.h"

#include "kavri/host/ShellOpener.h"
#include "kavri/pdm/Store.h"
#include "kavri/win/CString.h"

namespace Kavri::Cam::Pdm {

std::optional<std::wstring> OpenableLink(std::wstring_view stored) {
    try {
        const auto ids = GetObjectIdFromUri(stored);
        if (!ids) return std::nullopt;
        const Uri uri(stored);
        std::wstring address = uri.GetHost();
        if (uri.GetPort() != 0) address += L":" + std::to_wstring(uri.GetPort());
        if (!Kavri::Tarsk::Model::IsServerAddress(CString(address).ToUtf8())) return std::nullopt;
        return GetUriFromObjectId(ids->first, ids->second, address);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool OpenStoredLink(std::wstring_view stored) {
    const auto link = OpenableLink(stored);
    if (!link) return false;
    GetShellOpener().Open(*link);
    return true;
}

}  // namespace Kavri::Cam::Pdm
