#pragma once
// Commands that list what the plug-ins registered with the host. Both take no
// arguments (else they answer 2).

#include <iosfwd>
#include <string_view>
#include <vector>

namespace Kavri::Cam::App {

// One line per strategy of every registered module, in the order the modules
// offer them: identifier, command number, name.
int ListStrategies(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
// One line per registered command, in registration order: number, name, caption.
int ListCommands(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace Kavri::Cam::App
