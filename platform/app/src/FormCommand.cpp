#include "CommandHelp.h"
#include "FormCommand.h"

#include "HostSession.h"
#include "SimulationProgress.h"
#include "Interrupt.h"
#include "WholeFile.h"

#include "kavri/win/PrintableText.h"

#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentWriter.h"
#include "kavri/host/ParametersJson.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "ViewLibrary.h"

#if KAVRICAM_SCENE
#include "kavri/scene/DocumentScene.h"
#endif

namespace Kavri::Cam::App {
namespace {

const std::string_view kFormUsage = UsageOf("form");

bool WholeNumber(const std::string& text, int& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(digits) * (negative ? -1 : 1);
    return true;
}

// The machining's parameters as the developer command writes them.
nlohmann::json ParametersOf(CKvw32Doc& document, const Machining& machining) {
    const DocParametersJsonSerializer serializer(&document, ParametersJsonSerializer::Full);
    return nlohmann::json::parse(serializer.ToJson(machining.GetParameters()));
}

bool WriteJson(const std::string& file, const nlohmann::json& json, std::ostream& err) {
    const WritingScope writing;
    if (!WriteWhole(file, Kavri::Win::PrintableLines(json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)) + '\n'))
        return true;
    err << "kavricam: the dump " << Printable(file) << " cannot be written; check the folder exists and is writable\n";
    return false;
}
}  // namespace

int ShowMachiningForm(const std::vector<std::string_view>& all, std::ostream& out, std::ostream& err) {
    // --interactive is a switch; every other option takes a value.
    std::vector<std::string_view> args;
    bool interactive = false;
    for (std::string_view arg : all) (arg == "--interactive" ? interactive = true : (args.push_back(arg), false));
    CommandLine line;
    if (!ParseCommandLine(args,
                          {"--machining", "--page", "--script", "--dump", "--png", "--scene-png", "--save", "--size"},
                          line, err, kFormUsage))
        return 2;
    if (line.positional.size() != 1)
        return UsageError(err, kFormUsage, line.positional.empty() ? "a document is needed"
                                                  : "one document only, not '" + Printable(line.positional[1]) + "'");
    const auto machiningName = line.Option("--machining");
    if (!machiningName || machiningName->empty()) return UsageError(err, kFormUsage, "form needs --machining NAME, the machining to show");
    int width = 900, height = 1000;
    if (auto size = line.Option("--size"); size && !ParsePair(*size, 'x', 1, 8192, width, height))
        return UsageError(err, kFormUsage, "--size is WIDTHxHEIGHT in pixels, each 1 to 8192, not '" + Printable(*size) + "'");
    std::optional<int> page;
    if (auto text = line.Option("--page")) {
        int value = 0;
        if (!WholeNumber(*text, value) || value < -1)
            return UsageError(err, kFormUsage, "--page is a header page number (-1 for none), not '" + Printable(*text) + "'");
        page = value;
    }
    std::optional<std::string> script;
    if (auto file = line.Option("--script")) {
        script = ReadText(*file);
        if (!script) return UsageError(err, kFormUsage, "the script " + Printable(*file) + " cannot be read");
    }
#if KAVRICAM_FORM_VIEW
    // The drawing library, where the form or the scene is drawn.
    const ViewLibrary* views = nullptr;
    if (interactive || line.Option("--png") || line.Option("--scene-png")) {
        std::string why;
        if (!(views = Views(why))) {
            err << "kavricam: " << Printable(why) << '\n';
            return 1;
        }
    }
    if (interactive && !views->HasDisplay())
        return UsageError(err, kFormUsage, "--interactive needs a display (DISPLAY or WAYLAND_DISPLAY); write a picture with --png instead");
#else
    if (interactive || line.Option("--png"))
        return UsageError(err, kFormUsage, "the form view is not built here: it needs Qt 5 Widgets (scripts/install-deps)");
#endif
#if !KAVRICAM_SCENE
    if (line.Option("--scene-png"))
        return UsageError(err, kFormUsage, "the scene's picture is not built here: it needs Coin3D, EGL, OpenGL and libpng");
#endif

    SimulationProgress progress(err, &err == &std::cerr && isatty(STDERR_FILENO));
    StepHeartbeat step(progress);
    step.Step("loading " + Printable(line.positional[0]));
    auto loaded = LoadJob(line.positional[0], err);
    if (!loaded) return LoadFailedExit();
    auto machinings = FindMachinings(*loaded, *machiningName, err);
    if (!machinings) return 1;
    Machining& machining = *machinings->front();
    const std::string shownName = "\"" + Printable(machining.GetName()) + "\"";
    CKvw32Doc& document = *loaded->document;
    UI::IStrategyUI* ui = UI::FormHost::FindStrategyUI(machining);
    if (!ui) {
        err << "kavricam: the strategy of machining \"" << Printable(machining.GetName())
            << "\" has no form: no loaded plug-in offers one (KAVRICAM_PLUGINS lists further plug-ins)\n";
        return 1;
    }

    UI::FormHost host(document, machining, *ui);
#if KAVRICAM_SCENE
    Kavri::Scene::DocumentScene scene(document, &*loaded);
    host.SetManipulatorContext(&scene);
#endif
    step.Step("opening the form of " + shownName);
    try {
        host.Open();
    } catch (const std::exception& e) {
        err << "kavricam: the form of machining \"" << Printable(machining.GetName())
            << "\" cannot be opened: " << Printable(std::string(e.what())) << '\n';
        return 1;
    }
    UI::ScriptedUser user(host);
#if KAVRICAM_SCENE
    scene.SetForm(host.GetForm());
    scene.Connect(user);
#endif
    try {
        if (page) {
            const int pages = host.GetContext().GetHeaderSelectItemCount();
            if (*page >= pages)
                return UsageError(err, kFormUsage, "--page " + std::to_string(*page) + ": the form has " + std::to_string(pages) +
                                      " header pages (0 to " + std::to_string(pages - 1) + ")");
            step.Step("showing page " + std::to_string(*page) + " of the form of " + shownName);
            user.Page(*page);
        }
        if (script) {
            step.Step("playing " + Printable(*line.Option("--script")) + " on the form of " + shownName);
            user.Run(*script, line.Option("--script").value());
        }
    } catch (const std::exception& e) {
        err << "kavricam: " << Printable(std::string(e.what())) << '\n';
        return 1;
    }

    // The dump is taken before the view is made, and written after the picture,
    // whose widgets' places it then holds as well.
    nlohmann::json dump;
    const auto dumpFile = line.Option("--dump");
    if (dumpFile) {
        step.Step("reading the form of " + shownName + " and its parameters");
        dump["form"] = user.Dump();
#if KAVRICAM_SCENE
        const nlohmann::json shown = scene.Dump();
        for (const char* key : {"manipulators", "labels", "highlighted"})
            if (shown.contains(key)) dump["scene"][key] = shown[key];
#endif
        dump["parameters"] = ParametersOf(document, machining);
    }
#if KAVRICAM_FORM_VIEW
    std::unique_ptr<FormWindow> view;
    if (line.Option("--png") || interactive) view = views->Open(*host.GetForm(), user);
    if (auto file = line.Option("--png")) {
        step.Step("drawing " + Printable(*file));
        std::string error;
        int drawnWidth = width, drawnHeight = height;
        if (!view->SavePng(*file, drawnWidth, drawnHeight, &error)) {
            err << "kavricam: the picture " << Printable(*file) << " cannot be written: " << Printable(error) << '\n';
            return 1;
        }
        out << "wrote " << Printable(*file) << " (" << drawnWidth << "x" << drawnHeight << ")\n";
        if (dumpFile) dump["view"] = view->ListWidgets(true);
    }
#endif
    if (dumpFile) {
        step.Step("writing " + Printable(*dumpFile));
        if (!WriteJson(*dumpFile, dump, err)) return 1;
        out << "wrote " << Printable(*dumpFile) << '\n';
    }
#if KAVRICAM_SCENE
    if (auto file = line.Option("--scene-png")) {
        step.Step("drawing " + Printable(*file));
        if (!scene.FitView(Kavri::Scene::ViewKind::Iso)) err << "kavricam: note: the document shows nothing with an extent\n";
        try {
            std::string why;
            const ViewLibrary* drawing = Views(why);
            if (!drawing) throw std::runtime_error(why);
            if (auto error = drawing->Draw(scene)->SavePng(*file, width, height)) {
                err << "kavricam: " << Printable(*error) << '\n';
                return 1;
            }
        } catch (const std::exception& e) {
            err << "kavricam: cannot draw the scene: " << Printable(std::string(e.what())) << '\n';
            return 1;
        }
        out << "wrote " << Printable(*file) << " (" << width << "x" << height << ")\n";
    }
#endif
    if (auto file = line.Option("--save")) {
        step.Step("saving " + Printable(*file));
        try {
            const WritingScope writing;
            SaveDocument(document, *file);
        } catch (const DocumentError& e) {
            err << "kavricam: " << Printable(std::string(e.what())) << '\n';
            return 1;
        }
        out << "wrote " << Printable(*file) << '\n';
    }
#if KAVRICAM_FORM_VIEW
    if (interactive) {
        step.Step("");
        view->Show();
        views->RunWindows();
    }
#endif
    return 0;
}

}  // namespace Kavri::Cam::App
