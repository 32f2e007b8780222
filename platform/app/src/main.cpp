// kavricam: the host application on the command line.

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
#include "kavri/pdm/Store.h"
#include "kavri/win/MemoryUse.h"

#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {
namespace App = Kavri::Cam::App;

struct AppCommand {
    std::string_view name;
    std::string_view help;
    // Gets the arguments after the command's name; answers the exit code
    // (2 for wrong arguments).
    int (*run)(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
    // Whether the command has nothing to do without the plug-ins.
    bool needsPlugins;
};

const AppCommand kCommands[] = {
    {"strategies", "the registered strategies: identifier, command number, name", &App::ListStrategies, true},
    {"commands", "the registered commands: number, name, caption, description", &App::ListCommands, true},
    {"info", "[--elements] DOC: a job document's model tree", &App::ShowDocumentInfo, false},
    {"generate", "DOC [--machining NAME] [--out DIR]: tool paths written as DIR/<id>.stages.json and .stages.txt",
     &App::GenerateToolPaths, true},
    {"validate", "DOC [--machining NAME]: the strategies' messages with their level; an error also names its "
     "parameter and that parameter's value", &App::ValidateMachinings, true},
    {"defaults", "DOC --machining NAME: each parameter's value, default, source and use",
     &App::ShowParameterDefaults, true},
    {"pdm",
     "init STORE [--fixture F] [--server S] [--address A] | show STORE [--json]: the product-data store; "
     "add-to|update-to|add-from|update-from|xml|drop|sync|link DOC --store S ...: the product-data link on a document",
     &App::RunPdm, false},
    {"simulate",
     "DOC [--machining NAME] [--source stock|part|fixture] [--accuracy 0|1|2] [--four-axis] [--check] [--stages DIR] "
     "[--to POS] [--out S.stl] [--png V.png] [--report R.json] [--save DOC2]: material removal, notches and touches",
     &App::SimulateMachinings, true},
    {"form",
     "DOC --machining NAME [--page N] [--script S] [--dump F.json] [--png F.png] [--scene-png S.png] [--save DOC2] "
     "[--size WxH] [--interactive]: a machining's form as JSON and picture, driven by a script",
     &App::ShowMachiningForm, true},
    {"view", "DOC [--machining NAME | --stages DIR] --png OUT [--size WxH] [--view iso|top|front] [--pick X,Y] "
             "[--show zones]: a picture",
     &App::ViewDocument, false},
};

// Whether --developer came first: the host runs in developer mode and the
// developer commands can be run.
bool developerMode = false;

int RunDev(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    return App::RunDeveloperCommand(args, developerMode, out, err);
}

void PrintUsage(std::ostream& out) {
    out << "usage: kavricam [--developer] COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const AppCommand& command : kCommands) out << "  " << command.name << "  " << command.help << '\n';
    out << "  dev  write-bin|read-bin|params-json ...: the developer commands, after --developer\n";
}

const AppCommand kDevCommand = {"dev", "", &RunDev, true};

const AppCommand* Find(std::string_view name) {
    for (const AppCommand& command : kCommands)
        if (command.name == name) return &command;
    if (name == kDevCommand.name) return &kDevCommand;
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
    App::InstallInterruptHandler();
    App::SendDiagnosticsTo(App::DiagnosticLogFile());
    if (auto error = App::LoadPlugins(App::ProgramFolder())) {
        if (command->needsPlugins) {
            std::cerr << "kavricam: " << *error << '\n';
            return 1;
        }
        // The document is shown all the same, its strategies unchecked.
        std::cerr << "kavricam: note: " << *error << "; strategies and their parameters are not checked\n";
    }
    try {
        return command->run({args.begin() + 1, args.end()}, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Whatever the command held is let go of by now.
        std::cerr << "kavricam: " << Kavri::Win::MemoryRanOutText() << "; give the program more memory, or use smaller inputs\n";
        return 1;
    }
}
