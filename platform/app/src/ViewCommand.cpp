#include "CommandHelp.h"
#include "ViewCommand.h"

#include "HostSession.h"
#include "Interrupt.h"
#include "MachiningCommands.h"
#include "SimulationProgress.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <unistd.h>

#if KAVRICAM_SCENE
#include "kavri/host/Identification.h"
#include "kavri/kvpk/Error.h"
#include "kavri/pk/pk.h"
#include "kavri/scene/DocumentScene.h"

#include "ViewLibrary.h"
#endif

namespace Kavri::Cam::App {
namespace {
namespace fs = std::filesystem;

const std::string_view kViewUsage = UsageOf("view");

#if KAVRICAM_SCENE
using KVM::SSE::Vector3d;

Vector3d Point(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw std::runtime_error("a point is not three numbers");
    return Vector3d(j[0].get<double>(), j[1].get<double>(), j[2].get<double>()) / 1000.0;
}

// Why the machining a stages file names is none of the document's (the same
// id, strategy and tool), or nothing when it is one of them. The file's name
// of its document proves nothing: another job may be saved under that name.
std::optional<std::string> ForeignMachining(const nlohmann::json& j, const LoadedDocument& loaded) {
    const nlohmann::json* named = j.contains("machining") && j["machining"].is_object() ? &j["machining"] : nullptr;
    const auto text = [named](const char* key) {
        return named && named->contains(key) && (*named)[key].is_string() ? (*named)[key].get<std::string>() : std::string();
    };
    const std::string id = text("id"), strategy = text("strategy"), tool = text("tool");
    if (id.empty()) return std::string("names no machining");
    for (const auto& machining : loaded.document->GetMachinings()) {
        if (loaded.IdOf(machining.get()) != id) continue;
        const Tool* own = machining->GetTool().GetReferencedTool();
        // A file written by hand may leave out the strategy or the tool: what it names is compared.
        // The picture loads strategies as written, so one given by name has no identifier to compare.
        const std::string ownStrategy = StrategyText(*machining);
        const bool sameStrategy = !named->contains("strategy") || ownStrategy.empty() || ownStrategy == strategy;
        const bool sameTool = !named->contains("tool") || (own ? loaded.IdOf(own) : std::string()) == tool;
        if (sameStrategy && sameTool) return std::nullopt;
        return "was made for a machining \"" + Printable(id) + "\" of another strategy or tool than this document's";
    }
    return "was made for the machining \"" + Printable(id) + "\", which this document does not have";
}

// The moves of a stages file as polylines (model metres): feeds and rapids.
// A file made for another document than the one drawn is refused: its paths
// would be drawn over a part they were not made for.
Kavri::Scene::StageItem ReadStages(const fs::path& file, const LoadedDocument& loaded) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error("is no JSON");
    }
    if (!j.is_object() || j.value("format", "") != "kavricam-stages" || !j.contains("stages") || !j["stages"].is_array())
        throw std::runtime_error("is no stages file (docs/stages-format.md)");
    if (const auto foreign = ForeignMachining(j, loaded)) {
        const std::string document = loaded.file.filename().string();
        const std::string from = j.contains("document") && j["document"].is_string() ? j["document"].get<std::string>() : "";
        throw std::runtime_error(*foreign + (from.empty() ? std::string() : " (it names the document " + Printable(from) + ")") +
                                 ": view it with the document it was made from, or generate the stages of this one "
                                 "(kavricam generate " + Printable(document) + " --out DIR)");
    }
    Kavri::Scene::StageItem item;
    item.name = j.contains("machining") && j["machining"].is_object() ? j["machining"].value("id", file.stem().string())
                                                                       : file.stem().string();
    bool rapid = false;
    std::optional<Vector3d> at;
    std::vector<Vector3d> line;
    auto flush = [&] {
        if (line.size() > 1) (rapid ? item.rapids : item.feeds).push_back(line);
        line.clear();
        if (at) line.push_back(*at);
    };
    auto to = [&](const Vector3d& p) {
        if (!at) {
            at = p;
            line = {p};
            return;
        }
        line.push_back(p);
        at = p;
    };
    for (const nlohmann::json& stage : j["stages"]) {
        const std::string kind = stage.is_object() ? stage.value("kind", "") : "";
        if (kind == "MoveFrom3D") {
            flush();
            at = Point(stage["point"]);
            line = {*at};
        } else if (kind == "Rapid" || kind == "Feedrate") {
            if (rapid != (kind == "Rapid")) {
                flush();
                rapid = kind == "Rapid";
            }
        } else if (kind == "Line3D" || kind == "PositioningLine3D") {
            to(Point(stage["point"]));
        } else if ((kind == "Arc3D" || kind == "Helix") && at) {
            const Vector3d end = Point(stage["end"]), centre = Point(stage["center"]);
            Vector3d normal = Point(stage["normal"]) * 1000.0;
            if (normal.Length() < 1e-12) throw std::runtime_error("an arc has no normal");
            normal.Normalize();
            const Vector3d from = *at - centre - normal * (*at - centre).Dot(normal);
            const Vector3d toEnd = end - centre - normal * (end - centre).Dot(normal);
            double angle = std::atan2(normal.Dot(from.Cross(toEnd)), from.Dot(toEnd));
            if (angle <= 1e-9) angle += 2 * std::numbers::pi;
            angle += 2 * std::numbers::pi * (kind == "Helix" ? std::max(0.0, stage.value("turns", 0.0)) : 0.0);
            const double rise = (end - *at).Dot(normal);
            const Vector3d start = *at;
            const int steps = std::clamp(static_cast<int>(angle / (std::numbers::pi / 32)), 4, 4096);
            for (int s = 1; s <= steps; ++s) {
                const double a = angle * s / steps;
                const Vector3d radial = from * std::cos(a) + normal.Cross(from) * std::sin(a);
                to(s == steps ? end : centre + normal * ((start - centre).Dot(normal) + rise * s / steps) + radial);
            }
        }
    }
    flush();
    return item;
}

std::string SurfaceWord(const SelectableObject* face) {
    auto* element = dynamic_cast<const AddSelScnObj*>(face);
    if (!element) return "";
    PK_SURF_t surf = PK_ENTITY_null;
    PK_CLASS_t klass = PK_CLASS_null;
    if (PK_FACE_ask_surf(element->GetEntity(), &surf) == PK_ERROR_no_errors) PK_ENTITY_ask_class(surf, &klass);
    kvpk::concurrency::Manager::flushLastError(false);
    return klass == PK_CLASS_plane ? " (plane)" : klass == PK_CLASS_cyl ? " (cylinder)" : klass == PK_CLASS_cone ? " (cone)"
                                                                                        : "";
}
#endif
}  // namespace

int ViewDocument(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!ParseCommandLine(args, {"--machining", "--stages", "--png", "--size", "--view", "--pick", "--show"}, line, err,
                          kViewUsage))
        return 2;
    if (line.positional.size() != 1)
        return UsageError(err, kViewUsage, line.positional.empty() ? "a document is needed" : "one document only, not '" + Printable(line.positional[1]) + "'"), 2;
    const auto png = line.Option("--png");
    if (!png || png->empty()) return UsageError(err, kViewUsage, "view needs --png OUT, the picture to write"), 2;
    if (line.Option("--machining") && line.Option("--stages"))
        return UsageError(err, kViewUsage, "give the tool paths by --machining or by --stages, not both"), 2;
    int width = 1280, height = 960;
    if (auto size = line.Option("--size"); size && !ParsePair(*size, 'x', 1, 8192, width, height))
        return UsageError(err, kViewUsage, "--size is WIDTHxHEIGHT in pixels, each 1 to 8192, not '" + Printable(*size) + "'"), 2;
    // Safety zones (clearance planes) lie over the part: shown only when asked.
    const auto show = line.Option("--show");
    if (show && *show != "zones") return UsageError(err, kViewUsage, "--show takes zones, not '" + Printable(*show) + "'"), 2;
    std::optional<std::pair<int, int>> pick;
    if (auto at = line.Option("--pick")) {
        int x = 0, y = 0;
        if (!ParsePair(*at, ',', 0, 8191, x, y) || x >= width || y >= height)
            return UsageError(err, kViewUsage, "--pick is X,Y, a pixel of the picture, not '" + Printable(*at) + "'"), 2;
        pick = std::make_pair(x, y);
    }
#if KAVRICAM_SCENE
    Kavri::Scene::ViewKind view = Kavri::Scene::ViewKind::Iso;
    if (auto v = line.Option("--view"); v && !Kavri::Scene::ParseViewKind(*v, view))
        return UsageError(err, kViewUsage, "--view is iso, top or front, not '" + Printable(*v) + "'"), 2;
    if (auto stages = line.Option("--stages"); stages && !fs::is_directory(*stages))
        return UsageError(err, kViewUsage, "the stages folder " + Printable(*stages) + " is no folder"), 2;

    // Folders of earlier runs killed outright go first.
    constexpr std::string_view kScratchPrefix = "kavricam-view-";
    RunFolder::RemoveStale(kScratchPrefix);

    // The picture needs the model only: strategies the plug-ins do not know
    // are kept as written (generating checks them).
    SimulationProgress progress(err, &err == &std::cerr && isatty(STDERR_FILENO));
    StepHeartbeat step(progress);
    step.Step("loading " + Printable(line.positional[0]));
    const std::optional<LoadedDocument> loaded = LoadWatched(line.positional[0], DocumentLoadOptions{}, err);
    if (!loaded) return LoadFailedExit();
    Kavri::Scene::DocumentScene scene(*loaded->document, &*loaded);
    scene.SetZonesShown(show.has_value());

    // The stages: from a folder, or generated into a folder of our own.
    fs::path folder;
    std::optional<RunFolder> scratch;
    if (auto stages = line.Option("--stages")) {
        folder = *stages;
    } else if (auto machining = line.Option("--machining")) {
        scratch.emplace(kScratchPrefix);
        const std::string out = scratch->Path().string();
        std::ostringstream quiet;
        step.Step("generating the tool paths of " + Printable(*machining));
        const int generated =
            GenerateToolPaths({line.positional[0], "--machining", *machining, "--out", out}, quiet, err);
        if (generated != 0) return generated;
        folder = scratch->Path();
    }
    int failed = 0;
    if (!folder.empty()) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().string().ends_with(".stages.json")) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        step.Step("reading the stages in " + Printable(folder.string()));
        for (const fs::path& file : files) {
            try {
                scene.AddStage(ReadStages(file, *loaded));
            } catch (const std::exception& e) {
                err << "kavricam: the stages file " << Printable(file.string()) << " " << e.what() << '\n';
                failed = 1;
            }
        }
        if (files.empty()) err << "kavricam: note: " << Printable(folder.string()) << " holds no stages files\n";
        scratch.reset();
    }
    if (failed) return 1;

    step.Step("drawing " + Printable(*png));
    if (!scene.FitView(view)) err << "kavricam: note: the document shows nothing with an extent\n";
    try {
        std::string why;
        const ViewLibrary* views = Views(why);
        if (!views) {
            err << "kavricam: " << Printable(why) << '\n';
            return 1;
        }
        const std::unique_ptr<SceneDrawing> renderer = views->Draw(scene);
        if (auto error = renderer->SavePng(*png, width, height)) {
            err << "kavricam: " << Printable(*error) << '\n';
            return 1;
        }
        out << "wrote " << Printable(*png) << " (" << width << "x" << height << ")\n";
        if (pick) {
            SelectableObject* face = renderer->PickFace(pick->first, pick->second, width, height);
            out << pick->first << "," << pick->second << ": "
                << (face ? Printable(scene.NameOf(face)) + SurfaceWord(face) : std::string("nothing")) << '\n';
        }
    } catch (const std::exception& e) {
        err << "kavricam: cannot draw the picture: " << Printable(std::string(e.what())) << '\n';
        return 1;
    }
    return 0;
#else
    (void)out;
    (void)pick;
    err << "kavricam: view is not built here: it needs Coin3D, EGL, OpenGL and libpng (scripts/install-deps)\n";
    return 1;
#endif
}

}  // namespace Kavri::Cam::App
