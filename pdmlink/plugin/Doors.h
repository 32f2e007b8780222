#pragma once
// The entry points through which the host reaches the link (command handlers
// and their update handlers, drag-and-drop callbacks, dialog actions) run
// their work through RunDoor: an error of the product-data system, of a link
// text or of a GUID ends the action instead of leaving the link, the change
// scopes the action opened are cancelled, and the error is logged.

#include <functional>
#include <string_view>

class CKvw32Doc;

namespace Kavri::Cam::Pdm {

// Runs `action`. On an exception: cancels every change scope of `document`
// opened since the action began, runs `onError` (which must not throw),
// writes the door's name and the error to the host's diagnostic log, and
// answers false.
bool RunDoor(std::wstring_view door, CKvw32Doc* document, const std::function<void()>& action,
             const std::function<void()>& onError = {});

// The host's product-data connection, connected once more when it is not up.
bool ConnectToPdm();

}  // namespace Kavri::Cam::Pdm
