#pragma once
// kavricam info [--elements] DOC: loads a job document and prints its model tree.

#include <iosfwd>
#include <string_view>
#include <vector>

namespace Kavri::Cam::App {

// The arguments after "info". Answers 0, 1 when the document cannot be
// loaded (the error names the place in the file) or 2 for wrong arguments.
int ShowDocumentInfo(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace Kavri::Cam::App
