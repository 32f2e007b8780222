#pragma once
// kavricam form DOC --machining NAME [--page N] [--script S] [--dump F.json]
//   [--png F.png] [--scene-png S.png] [--save DOC2] [--size WxH] [--interactive]
//
// Opens the machining's form as the host does, without a window: selects
// header page N, plays the script (docs/forms.md), then writes the dump (the
// form's controls with their error texts and blocking marks, the scene's
// objects of the form, the machining's parameters as the developer command
// writes them), the pictures and the document. --interactive shows the form
// in a window afterwards (a display is needed).
//
// Answers 0; 1 when the document cannot be loaded or saved, the machining is
// missing, its strategy has no form, or a script line is refused (named);
// 2 for wrong arguments and for --interactive without a display.

#include <iosfwd>
#include <string_view>
#include <vector>

namespace Kavri::Cam::App {

int ShowMachiningForm(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace Kavri::Cam::App
