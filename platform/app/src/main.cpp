// kavricam: the host application on the command line.

#include "CommandHelp.h"
#include "DevCommand.h"
#include "DiagnosticLog.h"
#include "FormCommand.h"
#include "InfoCommand.h"
#include "Interrupt.h"
#include "MachiningCommands.h"
#include "PdmLinkCommand.h"
#include "PluginHost.h"
#include "RegistryCommands.h"
#include "SimulateCommand.h"
#include "ViewCommand.h"
#include "kavri/kernel/ParallelThreads.h"
#include "kavri/pdm/Store.h"
#include "kavri/win/MemoryUse.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {
namespace App = Kavri::Cam::App;

struct AppCommand {
    std::string_view name;
    // Gets the arguments after the command's name; answers the exit code
    // (2 for wrong arguments).
    int (*run)(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
    // Whether the command has nothing to do without the plug-ins.
    bool needsPlugins;
};

// Whether --developer came first: the host runs in developer mode and the
// developer commands can be run.
bool developerMode = false;

int RunDev(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    return App::RunDeveloperCommand(args, developerMode, out, err);
}

// In the order of the help's table; `dev` is listed last.
const AppCommand kCommands[] = {
    {"strategies", &App::ListStrategies, true},
    {"commands", &App::ListCommands, true},
    {"info", &App::ShowDocumentInfo, false},
    {"generate", &App::GenerateToolPaths, true},
    {"validate", &App::ValidateMachinings, true},
    {"defaults", &App::ShowParameterDefaults, true},
    {"pdm", &App::RunPdm, false},
    {"simulate", &App::SimulateMachinings, true},
    {"form", &App::ShowMachiningForm, true},
    {"view", &App::ViewDocument, false},
    {"dev", &RunDev, true},
};

void PrintUsage(std::ostream& out) {
    out << "usage: kavricam [--developer] COMMAND [ARGUMENTS]\n\ncommands:\n";
    std::size_t width = 0;
    for (const App::CommandHelp& help : App::CommandHelps()) width = std::max(width, help.name.size());
    for (const App::CommandHelp& help : App::CommandHelps())
        out << "  " << help.name << std::string(width - help.name.size() + 2, ' ') << help.summary << '\n';
    out << "\nkavricam COMMAND --help shows the command's usage and options\n";
}

const AppCommand* Find(std::string_view name) {
    for (const AppCommand& command : kCommands)
        if (command.name == name) return &command;
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--developer") {
        developerMode = true;
        args.erase(args.begin());
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        PrintUsage(std::cout);
        return 0;
    }
    const AppCommand* command = args.empty() ? nullptr : Find(args[0]);
    if (!command) {
        if (!args.empty()) std::cerr << "kavricam: unknown command '" << args[0] << "'\n";
        PrintUsage(std::cerr);
        return 2;
    }
    const std::vector<std::string_view> rest(args.begin() + 1, args.end());
    if (App::AsksForHelp(rest)) {
        App::PrintCommandHelp(*App::FindCommandHelp(command->name), std::cout);
        return 0;
    }
    // The calculators' threads end, and are waited for, when main returns.
    const kvmw::ParallelThreadsOwner parallelThreads;
    App::InstallInterruptHandler();
    App::SendDiagnosticsTo(App::DiagnosticLogFile());
    if (auto error = App::LoadPlugins(App::ProgramFolder())) {
        if (command->needsPlugins) {
            std::cerr << "kavricam: " << *error << '\n';
            App::RemoveInterruptHandler();
            return 1;
        }
        // The document is shown all the same, its strategies unchecked.
        std::cerr << "kavricam: note: " << *error << "; strategies and their parameters are not checked\n";
    }
    int status = 1;
    try {
        status = command->run(rest, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Whatever the command held is let go of by now.
        std::cerr << "kavricam: " << Kavri::Win::MemoryRanOutText() << "; give the program more memory, or use smaller inputs\n";
    }
    App::RemoveInterruptHandler();
    return status;
}
