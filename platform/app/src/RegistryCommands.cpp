#include "RegistryCommands.h"

#include "HostSession.h"

#include "kavri/host/Commands.h"
#include "kavri/host/Modules.h"

#include <memory>
#include <string>
#include <ostream>

namespace Kavri::Cam::App {
namespace {
bool NoArguments(const char* command, const std::vector<std::string_view>& args, std::ostream& err) {
    if (args.empty()) return true;
    err << "kavricam: '" << command << "' takes no arguments\nusage: kavricam " << command << '\n';
    return false;
}
}  // namespace

int ListStrategies(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    if (!NoArguments("strategies", args, err)) return 2;
    int failures = 0;
    for (IModule* module : Modules::Instance().GetModules()) {
        IStrategyFactory* factory = module->GetStrategyFactory();
        if (!factory) continue;
        VectorAddOnlyContainer<UniqueIdentifier> ids;
        factory->GetSupportedStrategies(ids);
        for (const UniqueIdentifier& id : ids.Items()) {
            std::unique_ptr<IStrategy> strategy(factory->CreateStrategy(id));
            std::string text = CString(id.ToString()).ToUtf8();
            if (!strategy) {
                err << "kavricam: strategy {" << text << "} is listed but cannot be created\n";
                ++failures;
                continue;
            }
            out << '{' << text << "}\t" << static_cast<int>(strategy->GetCommandId()) << '\t'
                << strategy->GetInfo().Name.ToUtf8() << '\n';
        }
    }
    return failures ? 1 : 0;
}

int ListCommands(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    if (!NoArguments("commands", args, err)) return 2;
    // A display name holds the description, a line feed, then the caption:
    // the caption comes first, the description in a column of its own.
    for (const CommandInfo& command : CommandRegisterHandler::Instance().GetCommands()) {
        const std::string text = command.Caption.ToUtf8();
        const size_t feed = text.rfind('\n');
        out << command.LocalId << '\t' << Printable(command.Name) << '\t'
            << Printable(feed == std::string::npos ? text : text.substr(feed + 1));
        if (feed != std::string::npos) out << '\t' << Printable(text.substr(0, feed));
        out << '\n';
    }
    return 0;
}

}  // namespace Kavri::Cam::App
