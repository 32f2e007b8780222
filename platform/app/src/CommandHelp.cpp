#include "CommandHelp.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

namespace Kavri::Cam::App {
namespace {

constexpr OptionHelp kInfoOptions[] = {
    {"--elements", "also list each body's faces, edges and vertices, counted from 0 as picks name them, with "
                   "their kind and position (default: the model tree alone)"},
};

constexpr OptionHelp kGenerateOptions[] = {
    {"--machining NAME", "the machining to compute, by id or name (default: every machining, in document order)"},
    {"--out DIR", "the existing folder the stages files go to, DIR/<id>.stages.json and .stages.txt "
                  "(default: the current folder)"},
};

constexpr OptionHelp kValidateOptions[] = {
    {"--machining NAME", "the machining to check, by id or name (default: every machining, in document order)"},
};

constexpr OptionHelp kDefaultsOptions[] = {
    {"--machining NAME", "the machining whose parameters are listed, by id or name (needed)"},
};

constexpr OptionHelp kSimulateOptions[] = {
    {"--machining NAME", "the machining to play, by id or name (default: every machining, in document order)"},
    {"--source stock|part|fixture", "the body simulated: the stock has material removed, the part or a fixture is "
                                    "checked against the tools (default: stock)"},
    {"--accuracy 0|1|2", "how fine the body is made: 0 coarse (1 mm cells), 1 (0.5 mm), 2 fine (0.1 mm) "
                         "(default: 1)"},
    {"--four-axis", "simulate the job once, stage by stage, then play back from the recorded frames "
                    "(default: the ordinary play)"},
    {"--check", "report notches and touches; a notch makes the exit code 4 (default: off)"},
    {"--stages DIR", "play the stages files DIR/<id>.stages.json that generate wrote (default: generate the "
                     "tool paths first)"},
    {"--to POS", "stop the play at this path length, in the document's length unit, over the paths laid end to "
                 "end (default: the end of the last path)"},
    {"--out S.stl", "write the simulated body as a binary STL file (default: none)"},
    {"--png V.png", "write a picture of the scene with the simulated body (default: none)"},
    {"--report R.json", "write the events and the result as JSON (default: none)"},
    {"--save DOC2", "write the document again as DOC2, a .kcam.json file beside DOC, with the simulated body "
                    "(default: none)"},
};

constexpr OptionHelp kFormOptions[] = {
    {"--machining NAME", "the machining whose form is opened, by id or name (needed)"},
    {"--page N", "show header page N, counted from 0; -1 for none (default: the page the form opens on)"},
    {"--script S", "play the steps of the file S on the form (default: none)"},
    {"--dump F.json", "write the form, its scene and the machining's parameters as JSON (default: none)"},
    {"--png F.png", "write a picture of the form (default: none)"},
    {"--scene-png S.png", "write a picture of the scene the form shows (default: none)"},
    {"--save DOC2", "write the document with the form's changes as DOC2 (default: none)"},
    {"--size WxH", "the smallest size of the form's picture in pixels, grown until the page shows whole "
                   "(default: 900x1000)"},
    {"--interactive", "then show the form in a window; needs a display (default: off)"},
};

constexpr OptionHelp kViewOptions[] = {
    {"--machining NAME", "generate that machining's tool paths and draw them (default: no tool path)"},
    {"--stages DIR", "draw the stages files of DIR that generate wrote (default: no tool path)"},
    {"--png OUT", "the picture to write (needed)"},
    {"--size WxH", "the picture's size in pixels (default: 1280x960)"},
    {"--view iso|top|front", "the direction of the view (default: iso)"},
    {"--pick X,Y", "print the face under that pixel (default: none)"},
    {"--show zones", "draw the safety zones as well (default: hidden)"},
};

constexpr OptionHelp kPdmOptions[] = {
    {"--fixture F", "init: the catalogue the store is made from, as JSON (default: a store with no references)"},
    {"--server S", "init: the server name kept in the store (default: the fixture's, else local)"},
    {"--address A", "init: the server address kept in the store, HOST[:PORT] (default: the fixture's, else localhost)"},
    {"--json", "show: the store as JSON (default: as text)"},
    {"--store S", "the product-data store to work on (default: the environment variable KAVRI_PDM_STORE)"},
    {"--object ID", "the document's object, by id (needed by add-to, update-to, add-from, update-from, xml and "
                    "link)"},
    {"--reference GUID", "the answer to the store's question which reference (default: none, the store asks)"},
    {"--pick GUID", "the answer to the store's question which object (default: none, the store asks)"},
    {"--host NAME", "the host name the link records (default: the store's server name)"},
    {"--text F", "drop: the dragged text (needed by drop)"},
    {"--onto ID", "drop: the document's object the text is dropped on (either this or --node)"},
    {"--node 1|2|4", "drop: the tree node dropped on, 1 projects, 2 shared geometry sets, 4 tools (either this "
                     "or --onto)"},
    {"--script F", "sync: the steps played on the synchronisation dialog (default: none, the dialog is "
                   "cancelled)"},
    {"--dump F.json", "sync: write the dialog as JSON; needs --script (default: none)"},
    {"--save DOC2", "write the changed document as DOC2 (default: none)"},
};

constexpr OptionHelp kDevOptions[] = {
    {"--machining NAME", "the machining, by id or name (needed by write-bin; params-json takes it or --tool)"},
    {"--tool NAME", "params-json: the tool, by id or name (either this or --machining)"},
    {"--out DIR", "the folder the files are written to (default: the current folder)"},
};

constexpr CommandHelp kHelps[] = {
    {"strategies", "kavricam strategies", "the registered strategies: identifier, command number, name", {}},
    {"commands", "kavricam commands", "the registered commands: number, name, caption, description", {}},
    {"info", "kavricam info [--elements] DOC.kcam.json", "a job document's model tree", kInfoOptions},
    {"generate", "kavricam generate DOC [--machining NAME] [--out DIR]",
     "tool paths written as DIR/<id>.stages.json and .stages.txt (docs/stages-format.md)", kGenerateOptions},
    {"validate", "kavricam validate DOC [--machining NAME]",
     "the strategies' messages with their level; an error also names its parameter and that parameter's value",
     kValidateOptions},
    {"defaults", "kavricam defaults DOC --machining NAME", "each parameter's value, default, source and use",
     kDefaultsOptions},
    {"pdm",
     "kavricam pdm init STORE [--fixture F] [--server S] [--address A] | show STORE [--json]\n"
     "       kavricam pdm add-to|update-to|add-from|update-from DOC --object ID --store S [--reference GUID] "
     "[--pick GUID] [--host NAME] [--save DOC2]\n"
     "       kavricam pdm xml DOC --object ID --store S\n"
     "       kavricam pdm drop DOC --text F (--onto ID | --node 1|2|4) --store S [--save DOC2]\n"
     "       kavricam pdm sync DOC --store S [--script F] [--pick GUID] [--dump F.json] [--save DOC2]\n"
     "       kavricam pdm link DOC --object ID --store S [--host NAME]",
     "the product-data store, and the link between a document and it (docs/pdm-store.md)", kPdmOptions},
    {"simulate",
     "kavricam simulate DOC [--machining NAME] [--source stock|part|fixture] [--accuracy 0|1|2] [--four-axis] "
     "[--check] [--stages DIR] [--to POS] [--out S.stl] [--png V.png] [--report R.json] [--save DOC2]",
     "material removal, notches and touches (docs/simulate.md)", kSimulateOptions},
    {"form",
     "kavricam form DOC --machining NAME [--page N] [--script S] [--dump F.json] [--png F.png] [--scene-png S.png] "
     "[--save DOC2] [--size WxH] [--interactive]",
     "a machining's form as JSON and picture, driven by a script (docs/forms.md)", kFormOptions},
    {"view",
     "kavricam view DOC [--machining NAME | --stages DIR] --png OUT [--size WxH] [--view iso|top|front] "
     "[--pick X,Y] [--show zones]",
     "a picture of the part, stock, fixtures and tool paths (docs/forms.md)", kViewOptions},
    {"dev",
     "kavricam --developer dev write-bin DOC --machining NAME [--out DIR]\n"
     "       kavricam --developer dev read-bin DOC FILE.bin [--out DIR]\n"
     "       kavricam --developer dev params-json DOC (--machining NAME | --tool NAME) [--out DIR]",
     "the developer commands: the kernel's input as a .bin file, read back, and parameters as JSON; after "
     "--developer",
     kDevOptions},
};

}  // namespace

std::span<const CommandHelp> CommandHelps() { return kHelps; }

const CommandHelp* FindCommandHelp(std::string_view name) {
    for (const CommandHelp& help : kHelps)
        if (help.name == name) return &help;
    return nullptr;
}

std::string_view UsageOf(std::string_view name) {
    const CommandHelp* help = FindCommandHelp(name);
    return help ? help->usage : std::string_view();
}

bool AsksForHelp(const std::vector<std::string_view>& args) {
    return std::any_of(args.begin(), args.end(), [](std::string_view arg) { return arg == "--help" || arg == "-h"; });
}

void PrintCommandHelp(const CommandHelp& command, std::ostream& out) {
    out << "usage: " << command.usage << "\n\n" << command.summary << '\n';
    if (command.options.empty()) {
        out << "\nno options\n";
        return;
    }
    std::size_t width = 0;
    for (const OptionHelp& option : command.options) width = std::max(width, option.option.size());
    out << "\noptions:\n";
    for (const OptionHelp& option : command.options)
        out << "  " << option.option << std::string(width - option.option.size() + 2, ' ') << option.text << '\n';
    out << "  " << "-h, --help" << std::string(width > 10 ? width - 10 + 2 : 2, ' ') << "this help\n";
}

}  // namespace Kavri::Cam::App
