#pragma once
// What opening a CAM object's link hands to the shell: never the stored text
// itself (a shared document may carry any text there), only the link rebuilt
// from the ids and the server address read from it.

#include <optional>
#include <string>
#include <string_view>

namespace Kavri::Cam::Pdm {

// The link to open for a stored link text: rebuilt by GetUriFromObjectId
// from its reference and object ids and its host (a name, an IPv4 address or
// an [IPv6] address) with its port when it has one. Nothing when the text is
// no link with both ids or its server address is not of that form.
std::optional<std::wstring> OpenableLink(std::wstring_view stored);

// Hands the openable link of the stored text to the host's opener; false
// (nothing opened) when there is none.
bool OpenStoredLink(std::wstring_view stored);

}  // namespace Kavri::Cam::Pdm
