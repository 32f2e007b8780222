#pragma once
// kavricam pdm: the product-data store commands, and the product-data link
// used on a document as a user would use it: connect, open the context menu
// of an object and choose the link's entry, drag objects out of or into the
// CAM tree, run the synchronisation dialog, open an object's link.

#include <ostream>
#include <string_view>
#include <vector>

namespace Kavri::Cam::App {

// Answers the exit code: 0 done, 1 failed (one message on err), 2 wrong arguments.
int RunPdm(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace Kavri::Cam::App
