#include "InfoCommand.h"

#include "CommandHelp.h"
#include "HostSession.h"
#include "SimulationProgress.h"

#include "kavri/host/ModelPrinter.h"
#include "kavri/host/StrategyCatalog.h"

#include <exception>
#include <filesystem>
#include <ostream>
#include <string>

#include <unistd.h>

namespace Kavri::Cam::App {

int ShowDocumentInfo(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    ModelPrintOptions print;
    std::string file;
    for (std::string_view arg : args) {
        if (arg == "--elements") {
            print.elements = true;
        } else if (file.empty() && !arg.starts_with("-")) {
            file = std::string(arg);
        } else {
            err << "kavricam: info takes [--elements] and one document, not '" << arg << "'\n"
                << "usage: " << UsageOf("info") << '\n';
            return 2;
        }
    }
    if (file.empty()) {
        err << "kavricam: info needs a document\nusage: " << UsageOf("info") << '\n';
        return 2;
    }
    // With the strategy plug-ins loaded the document's strategies and their
    // parameters are checked; without them the values are shown as written.
    const ModuleStrategyCatalog catalog;
    DocumentLoadOptions options;
    if (!catalog.IsEmpty()) options.strategies = &catalog;
    try {
        const auto loaded = LoadWatched(file, options, err);
        if (!loaded) return LoadFailedExit();
        // Listing a large body's faces takes seconds: a terminal is shown
        // that it goes on.
        SimulationProgress progress(err, &err == &std::cerr && isatty(STDERR_FILENO));
        StepHeartbeat step(progress);
        step.Step("listing the model of " + Printable(std::filesystem::path(file).filename().string()));
        PrintModel(out, *loaded, print);
    } catch (const std::exception& e) {
        // Anything else the model throws still ends in one line naming the file.
        err << "kavricam: " << DocumentError(std::filesystem::path(file).filename().string(), "",
                                             std::string("the document cannot be shown: ") + e.what())
                                   .what()
            << '\n';
        return 1;
    }
    return 0;
}

}  // namespace Kavri::Cam::App
