#include "CommandHelp.h"
#include "SimulateCommand.h"

#include "HostSession.h"
#include "Interrupt.h"
#include "WholeFile.h"
#include "MachiningCommands.h"
#include "SimulationProgress.h"
#include "StagesInput.h"
#include "StagesOutput.h"

#include "kavri/host/CamProject.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentWriter.h"
#include "kavri/host/ExtructionStrategy.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Modules.h"
#include "kavri/host/Text.h"
#include "kavri/win/PrintableText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include <unistd.h>

#if KAVRICAM_SCENE
#include "ViewLibrary.h"
#include "kavri/scene/DocumentScene.h"

#include <stdexcept>
#endif

namespace Kavri::Cam::App {
namespace {
namespace fs = std::filesystem;
using namespace Kavri::Cam::Simulation;

const std::string_view kSimulateUsage = UsageOf("simulate");

struct Options {
    CommandLine line;
    SourceBodyType source = SourceBodyType::Stock;
    Accuracy accuracy = AccuracyMedium;
    bool fourAxis = false;
    bool check = false;
    std::optional<double> to;  // in the document's unit
};

const char* SourceName(SourceBodyType type) {
    switch (type) {
    case SourceBodyType::Part: return "part";
    case SourceBodyType::Fixture: return "fixture";
    default: return "stock";
    }
}

// The tool parts of a collision, by their bits.
std::vector<std::string> PartNames(CollisionParts parts) {
    static const char* const names[] = {"cutting", "non-cutting", "shank", "extension", "holder",
                                        "turning holder"};
    std::vector<std::string> out;
    for (int bit = 0; bit < 6; ++bit)
        if (parts & (1 << bit)) out.emplace_back(names[bit]);
    return out;
}

// The bodies the command simulates: those the simulated machinings' geometry
// sets name, else the document's first of each kind.
class SourceBodies : public ISourceBodiesPresentation {
public:
    SourceBodies(const CKvw32Doc& document, const std::vector<Machining*>& machinings) {
        for (Machining* machining : machinings) {
            CommonGeometries::BasicAccessor basic(&machining->GetGeometrySet());
            Take(SourceBodyType::Stock, basic.stock.GetModelObject(true));
            Take(SourceBodyType::Part, basic.part.GetModelObject(true));
            Take(SourceBodyType::Fixture, basic.fixture.GetModelObject(true));
        }
        auto first = [](auto objects) -> SelScnObj* { return objects.empty() ? nullptr : objects.front(); };
        Take(SourceBodyType::Stock, first(document.GetObjectsOf<Stock>()));
        Take(SourceBodyType::Part, first(document.GetObjectsOf<Part>()));
        Take(SourceBodyType::Fixture, first(document.GetObjectsOf<Fixture>()));
    }
    // The same bodies with another fixture.
    SourceBodies WithFixture(SelScnObj* fixture) const {
        SourceBodies other = *this;
        other.objects_[Index(SourceBodyType::Fixture)] = fixture;
        return other;
    }
    SelScnObj* GetSceneObject(SourceBodyType type) const override { return objects_[Index(type)]; }
    std::vector<GeometricBody*> GetBodies(SourceBodyType type) const override {
        SelScnObj* object = objects_[Index(type)];
        return object ? object->GetSolids() : std::vector<GeometricBody*>{};
    }
    SourceBodyAppearance GetAppearance(SourceBodyType) const override { return {}; }

private:
    static std::size_t Index(SourceBodyType type) { return static_cast<std::size_t>(type); }
    void Take(SourceBodyType type, SelectableObject* object) {
        if (!objects_[Index(type)] && object) objects_[Index(type)] = object->AsSelScnObj();
    }
    SelScnObj* objects_[3] = {nullptr, nullptr, nullptr};
};

// The fixture each machining is checked against: the one its geometry set
// names, else `fallback` (the fixture of the simulated bodies).
std::vector<SelScnObj*> FixturesOf(const std::vector<Machining*>& machinings, SelScnObj* fallback) {
    std::vector<SelScnObj*> fixtures;
    for (Machining* machining : machinings) {
        CommonGeometries::BasicAccessor basic(&machining->GetGeometrySet());
        SelectableObject* named = basic.fixture.GetModelObject(true);
        fixtures.push_back(named ? named->AsSelScnObj() : fallback);
    }
    return fixtures;
}

struct Event {
    const char* kind;
    double position;  // metres along the project's path
    CollisionParts parts;
    std::size_t machining;
    int stage;
    SourceBodyType body = SourceBodyType::Stock;  // the body the tool met
    double depthMm = -1.0;  // how deep a notch reaches, -1 when not known
};

// The machining and stage index of a path position: the first stage of some
// length that holds it (start exclusive, finish inclusive). The stages lie end
// to end, so they are found by their finishes in a list made once: a check that
// reports thousands of events on a path of hundreds of thousands of stages looks
// each up in a few steps.
class StageIndex {
public:
    explicit StageIndex(const ProjectToolPathPresentation& project) {
        for (std::size_t m = 0; m < project.GetCount(); ++m) {
            const ToolPathPresentation& path = project.GetAt(m);
            for (std::size_t s = 0; s < path.GetCount(); ++s) {
                const StagePresentation& stage = path.GetAt(s);
                if (stage.GetFinishPosition() - stage.GetStartPosition() <= 0.0) continue;
                stages_.push_back({stage.GetStartPosition(), stage.GetFinishPosition(), m, stage.GetIndex()});
            }
        }
    }
    std::pair<std::size_t, int> At(double position) const {
        auto it = std::lower_bound(stages_.begin(), stages_.end(), position,
                                   [](const Entry& e, double p) { return e.finish + 1e-9 < p; });
        for (; it != stages_.end() && position > it->start + 1e-12; ++it)
            if (position <= it->finish + 1e-9) return {it->machining, it->index};
        return {0, -1};
    }

private:
    struct Entry {
        double start, finish;
        std::size_t machining;
        int index;
    };
    std::vector<Entry> stages_;
};

// Where the play pauses to show its progress: after every kChunk stages of a
// machining and at its end, up to the target. Pauses fall on stages' ends, so
// the moves played are those of one play to the target.
struct Pause {
    double position;
    std::size_t machining, done, total;  // stages of the machining played, of all its stages
};

std::vector<Pause> Pauses(const ProjectToolPathPresentation& project, double target) {
    constexpr std::size_t kChunk = 512;
    std::vector<Pause> pauses;
    for (std::size_t m = 0; m < project.GetCount(); ++m) {
        const ToolPathPresentation& path = project.GetAt(m);
        const std::size_t count = path.GetCount();
        for (std::size_t s = 0; s < count; ++s) {
            if ((s + 1) % kChunk != 0 && s + 1 != count) continue;
            const double finish = path.GetAt(s).GetFinishPosition();
            if (finish >= target) {
                pauses.push_back({target, m, s + 1, count});
                return pauses;
            }
            pauses.push_back({finish, m, s + 1, count});
        }
    }
    if (pauses.empty() || pauses.back().position < target)
        pauses.push_back({target, pauses.empty() ? 0 : pauses.back().machining, 1, 1});
    return pauses;
}

// Plays 0..target as the host's player does: each notch or touch stops the
// play at its stage's end, is recorded, and the play resumes there. In
// four-axis mode the player walks the stages' ends, where the recorded events
// show first.
std::vector<Event> Play(IExtructionStrategy& strategy, const MachiningPresentation& presentation, double target,
                        bool fourAxis, const std::function<void(const Pause&)>& progress) {
    const ProjectToolPathPresentation& project = presentation.GetProjectToolPathPresentation();
    std::vector<Event> events;
    const StageIndex stages(project);
    auto collect = [&] {
        double position = 0.0;
        CollisionParts parts = 0;
        for (const char* kind : {"notch", "touch"}) {
            const bool has = std::strcmp(kind, "notch") == 0 ? strategy.GetNotchParameter(position, parts)
                                                             : strategy.GetTouchParameter(position, parts);
            if (!has) continue;
            const auto [machining, stage] = stages.At(position);
            double depth = -1.0;
            if (std::strcmp(kind, "notch") == 0 && !strategy.GetNotchDepth(depth)) depth = -1.0;
            events.push_back({kind, position, parts, machining, stage, strategy.GetSourceBodyType(), depth});
        }
    };
    // Stepping: a turning set-up turns the stock, so every step leaves the
    // turned body (playing would only sweep the tool for the display).
    strategy.OnPlayerStatusChanged(PlayStepping);
    if (fourAxis) {
        std::set<double> stops;
        for (std::size_t m = 0; m < project.GetCount(); ++m)
            for (std::size_t s = 0; s < project.GetAt(m).GetCount(); ++s) {
                const double finish = project.GetAt(m).GetAt(s).GetFinishPosition();
                if (finish > 0.0 && finish < target) stops.insert(finish);
            }
        stops.insert(target);
        double from = 0.0;
        for (double stop : stops) {
            double to = stop;
            strategy.Execute(from, to);
            collect();
            from = stop;
        }
    } else {
        double from = 0.0;
        for (const Pause& pause : Pauses(project, target)) {
            while (pause.position - from > 1e-9) {
                double to = pause.position;
                strategy.Execute(from, to);
                // An event stops the play at its stage's end; it resumes from there.
                double stop = -1.0, position = 0.0;
                CollisionParts parts = 0;
                if (strategy.GetNotchParameter(position, parts)) stop = std::max(stop, position);
                if (strategy.GetTouchParameter(position, parts)) stop = std::max(stop, position);
                collect();
                from = stop > from + 1e-12 ? stop : pause.position;
            }
            progress(pause);
        }
    }
    strategy.OnPlayerStatusChanged(PlayStopped);
    return events;
}

// The simulated body as it is handed over: binary STL into each file asked for
// (its unit is the document's), written through a file beside it that takes its
// name once complete, and the volume it encloses.
class ResultWriter : public ISimulationResultSink {
public:
    // A file to write; false with the error where it cannot be opened.
    bool Add(const fs::path& file, std::string& error) {
        File f{file, file.string() + ".part", {}};
        f.out.open(f.temporary, std::ios::binary | std::ios::trunc);
        if (!f.out) {
            error = "cannot write " + Printable(file.string());
            return false;
        }
        // The triangle count after the header is written once the body is complete.
        char header[84] = {};
        std::snprintf(header, 80, "kavricam simulation result");
        f.out.write(header, sizeof header);
        files_.push_back(std::move(f));
        return true;
    }
    void Triangles(const std::vector<float>& v, const std::int32_t* t, std::size_t count) override {
        triangles_ += count;
        // Records of 50 bytes gathered into one buffer per block of triangles.
        constexpr std::size_t kRecord = 50;
        buffer_.resize(kRecord * count);
        for (std::size_t k = 0; k < count; ++k) {
            const float* a = &v[3 * static_cast<std::size_t>(t[3 * k])];
            const float* b = &v[3 * static_cast<std::size_t>(t[3 * k + 1])];
            const float* c = &v[3 * static_cast<std::size_t>(t[3 * k + 2])];
            if (measure_)
                six_ += double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                        double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                        double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]);
            if (files_.empty()) continue;
            // The normal in three scalars, each stored on its own: kept in an
            // array it went through memory, and a wider copy of it would stall
            // on the three stores just made.
            float nx = (b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]);
            float ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
            float nz = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length > 0.0f) nx /= length, ny /= length, nz /= length;
            char* record = buffer_.data() + kRecord * k;
            std::memcpy(record, &nx, 4);
            std::memcpy(record + 4, &ny, 4);
            std::memcpy(record + 8, &nz, 4);
            std::memcpy(record + 12, a, 12);
            std::memcpy(record + 24, b, 12);
            std::memcpy(record + 36, c, 12);
            std::memset(record + 48, 0, 2);
        }
        for (File& f : files_) f.out.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    }
    // Closes file k and gives it its name; false with the error where it could
    // not be written (nothing is left under either name then).
    bool Finish(std::size_t k, std::string& error) {
        File& f = files_[k];
        const auto count = static_cast<std::uint32_t>(triangles_);
        f.out.seekp(80);
        f.out.write(reinterpret_cast<const char*>(&count), 4);
        f.out.close();
        std::error_code ec;
        if (f.out) fs::rename(f.temporary, f.target, ec);
        if (!f.out || ec) {
            fs::remove(f.temporary, ec);
            error = "cannot write " + Printable(f.target.string());
            return false;
        }
        return true;
    }
    // Closes every file not finished and removes it (the body could not be made).
    void Abandon() {
        for (File& f : files_) {
            if (!f.out.is_open()) continue;
            f.out.close();
            std::error_code ec;
            fs::remove(f.temporary, ec);
        }
    }
    std::size_t TriangleCount() const { return triangles_; }
    // Adds up the volume the body encloses as its triangles come (only a
    // report reads it).
    void MeasureVolume() { measure_ = true; }
    // The volume the body encloses (triangles turned outwards), in its unit
    // cubed; 0 unless measured.
    double Volume() const { return six_ / 6.0; }

private:
    struct File {
        fs::path target, temporary;
        std::ofstream out;
    };
    std::vector<File> files_;
    std::vector<char> buffer_;
    std::size_t triangles_ = 0;
    bool measure_ = false;
    double six_ = 0.0;
};

bool ParseOptions(const std::vector<std::string_view>& args, Options& options, std::ostream& err) {
    std::vector<std::string_view> rest;
    for (std::string_view arg : args) {
        if (arg == "--four-axis") {
            options.fourAxis = true;
        } else if (arg == "--check") {
            options.check = true;
        } else {
            rest.push_back(arg);
        }
    }
    if (!ParseCommandLine(rest,
                          {"--machining", "--source", "--accuracy", "--stages", "--to", "--out", "--png", "--report",
                           "--save"},
                          options.line, err, kSimulateUsage))
        return false;
    const CommandLine& line = options.line;
    if (line.positional.size() != 1) {
        UsageError(err, kSimulateUsage, line.positional.empty() ? "a document is needed"
                                           : "one document only, not '" + Printable(line.positional[1]) + "'");
        return false;
    }
    if (auto source = line.Option("--source")) {
        if (*source == "stock") options.source = SourceBodyType::Stock;
        else if (*source == "part") options.source = SourceBodyType::Part;
        else if (*source == "fixture") options.source = SourceBodyType::Fixture;
        else return UsageError(err, kSimulateUsage, "--source is stock, part or fixture, not '" + Printable(*source) + "'"), false;
    }
    if (auto accuracy = line.Option("--accuracy")) {
        if (*accuracy != "0" && *accuracy != "1" && *accuracy != "2")
            return UsageError(err, kSimulateUsage, "--accuracy is 0 (coarse), 1 or 2 (fine), not '" + Printable(*accuracy) + "'"), false;
        options.accuracy = static_cast<Accuracy>((*accuracy)[0] - '0');
    }
    if (auto to = line.Option("--to")) {
        double value = 0.0;
        std::size_t used = 0;
        try {
            value = std::stod(*to, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != to->size() || !std::isfinite(value) || value < 0.0)
            return UsageError(err, kSimulateUsage, "--to is a path length of at least 0 in the document's unit, not '" + Printable(*to) + "'"),
                   false;
        options.to = value;
    }
    if (auto stages = line.Option("--stages"); stages && !fs::is_directory(*stages))
        return UsageError(err, kSimulateUsage, "the stages folder " + Printable(*stages) + " is no folder"), false;
    if (auto save = line.Option("--save")) {
        std::error_code ec;
        const fs::path document = fs::weakly_canonical(fs::absolute(line.positional[0]), ec);
        const fs::path target = fs::weakly_canonical(fs::absolute(*save), ec);
        if (target.parent_path() != document.parent_path() || !target.filename().string().ends_with(".kcam.json"))
            return UsageError(err, kSimulateUsage, "--save names a .kcam.json file in the document's own folder, not '" + Printable(*save) +
                                  "'"),
                   false;
        if (target == document) return UsageError(err, kSimulateUsage, "--save would overwrite the document itself; name another file"), false;
    }
    return true;
}

// The tool paths: read from the stages files, or computed. A machining that
// gets none (generate refuses it, or its stages file is missing) is named on
// `err` and left out of `machinings`, its id in `leftOut`; the others are
// simulated. False when a stages file cannot be read.
bool LoadPaths(const LoadedDocument& loaded, std::vector<Machining*>& machinings, std::string_view document,
               const std::optional<std::string>& folder, std::vector<std::string>& leftOut, std::ostream& err) {
    std::vector<Machining*> kept;
    for (Machining* machining : machinings) {
        const std::string id = loaded.IdOf(machining);
        if (!folder) {
            // ComputeToolPath has said why on `err`.
            if (ComputeToolPath(loaded, *machining, err)) {
                kept.push_back(machining);
            } else if (Interrupted()) {
                return false;
            } else {
                err << "kavricam: " << Printable(id) << ": left out of the simulation\n";
                leftOut.push_back(id);
            }
            continue;
        }
        const fs::path file = fs::path(*folder) / (StagesFileStem(id) + ".stages.json");
        if (!fs::exists(file)) {
            err << "kavricam: " << Printable(id) << ": " << Printable(file.string())
                << " is missing, so the machining is left out of the simulation; kavricam generate "
                << Printable(std::string(document)) << " --machining " << Printable(id) << " --out "
                << Printable(*folder) << " writes it or says why it cannot\n";
            leftOut.push_back(id);
            continue;
        }
        try {
            StagesFile stages = ReadStagesFile(file);
            machining->SetToolPath(stages.path);
        } catch (const std::exception& e) {
            err << "kavricam: the stages file " << Printable(file.string()) << " " << Printable(std::string(e.what()))
                << '\n';
            return false;
        }
        kept.push_back(machining);
    }
    machinings = std::move(kept);
    return true;
}

// How machinings whose paths are not computed here are simulated all the
// same: from stages files, named by the folder beside the document that holds
// them when there is one.
std::string ReplayHint(std::string_view document, const std::vector<std::string>& leftOut) {
    const fs::path beside = fs::path(document).parent_path() / "stages";
    const bool found = !leftOut.empty() && fs::exists(beside / (StagesFileStem(leftOut.front()) + ".stages.json"));
    const std::string folder = found ? beside.string() : std::string("DIR");
    std::string hint = found ? "these machinings are replayed from their stages files in " + Printable(folder)
                             : "a machining whose path is not computed here is replayed from its stages file";
    return hint + ": kavricam simulate " + Printable(std::string(document)) + " --stages " + Printable(folder) +
           (found ? std::string() : " (DIR/<id>.stages.json, as kavricam generate --out DIR writes them)");
}

IExtructionStrategy* CreateStrategy(const ExtructionStrategyArgs& args) {
    for (IModule* module : Modules::Instance().GetModules()) {
        IExtructionStrategyFactory* factory = module->GetExtructionStrategyFactory();
        if (!factory) continue;
        VectorAddOnlyContainer<ExtructionStrategyInfo> listed;
        factory->GetSupportedStrategies(listed);
        for (const ExtructionStrategyInfo& info : listed.Items())
            if (IExtructionStrategy* strategy = factory->CreateStrategy(info.id, args)) return strategy;
    }
    return nullptr;
}

// A strategy of the loaded plug-ins for the body, set up (which, for a
// four-axis run, simulates the whole job); null with the reason on `err`.
// Throws InterruptedError when stopped.
std::unique_ptr<IExtructionStrategy> StartStrategy(const ExtructionStrategyArgs& args, Accuracy accuracy,
                                                   KVDocRegenContext& context, std::ostream& err) {
    std::unique_ptr<IExtructionStrategy> strategy(CreateStrategy(args));
    if (!strategy) {
        err << "kavricam: no loaded plug-in offers a material-removal simulation\n";
        return nullptr;
    }
    try {
        strategy->SetAccuracy(accuracy);
        strategy->SetSaveType(SaveAsMesh);
        strategy->Init(&context);
    } catch (const InterruptedError&) {
        throw;
    } catch (const std::exception& e) {
        err << "kavricam: the simulation cannot start: " << Printable(std::string(e.what())) << '\n';
        return nullptr;
    }
    if (!strategy->IsCorrect()) {
        err << "kavricam: the " << SourceName(args.type)
            << " gives nothing to simulate (no closed body with volume); check its bodies\n";
        return nullptr;
    }
    return strategy;
}

// The document plus one body read from the STL file beside it.
bool SaveWithResult(LoadedDocument& loaded, const fs::path& target, const fs::path& stl, std::ostream& err) {
    CKvw32Doc& document = *loaded.document;
    nlohmann::json bodies = nlohmann::json::array();
    if (auto kept = document.GetKeptSections().find("bodies"); kept != document.GetKeptSections().end())
        bodies = nlohmann::json::parse(kept->second);
    std::set<std::string> ids;
    for (const auto& body : bodies)
        if (body.is_object() && body.contains("id") && body["id"].is_string()) ids.insert(body["id"]);
    std::string id = "simulation-result";
    for (int n = 2; ids.contains(id); ++n) id = "simulation-result-" + std::to_string(n);
    nlohmann::json body;
    body["id"] = id;
    body["name"] =
        Kavri::I18n::Translate(L"KavriCAM:MW.Simulation.MwExtructionStrategy.CreateSelScnObj.SimulationResult").ToUtf8();
    body["file"] = stl.filename().string();
    bodies.push_back(body);
    document.KeepSection("bodies", bodies.dump());
    try {
        SaveDocument(document, target);
    } catch (const std::exception& e) {
        err << "kavricam: " << Printable(std::string(e.what())) << '\n';
        return false;
    }
    return true;
}

}  // namespace

int SimulateMachinings(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    Options options;
    if (!ParseOptions(args, options, err)) return 2;
    const CommandLine& line = options.line;
    auto loaded = LoadJob(line.positional[0], err);
    if (!loaded) return LoadFailedExit();
    auto machinings = FindMachinings(*loaded, line.Option("--machining").value_or(""), err);
    if (!machinings) return 1;
    if (machinings->empty()) {
        err << "kavricam: the document has no machining to simulate\n";
        return 1;
    }
    std::vector<std::string> leftOut;
    if (!LoadPaths(*loaded, *machinings, line.positional[0], line.Option("--stages"), leftOut, err))
        return Interrupted() ? kInterruptedExit : 1;
    if (machinings->empty()) {
        err << "kavricam: no machining is left to simulate";
        if (!line.Option("--stages")) err << "; " << ReplayHint(line.positional[0], leftOut);
        err << '\n';
        return 1;
    }

    CKvw32Doc& document = *loaded->document;
    const kvtypes::Unit* unit = document.GetLinearUnit();
    const double metresPerUnit = kvtypes::Unit::Convert(1.0, unit, KVUnits::Meter);
    MachiningPresentation presentation;
    auto simulation = std::make_shared<MachiningSimulation>();
    simulation->GetOptionsProp().fixtureExtruction = options.check;
    simulation->GetOptionsProp().markToolTouching = options.check;
    // Each event once per stage: a four-axis play shows a recorded event at
    // every position after it, the stage's end first.
    simulation->GetOptionsProp().actionType = 2;
    // The stock in a colour of its own (tan, 204/153/102), apart from the white
    // background, the grey fixtures and the colour of the cuts.
    simulation->GetBaseProp().SetBodyColor(SourceBodyType::Stock, 180);
    presentation.SetSimulation(simulation);
    for (Machining* machining : *machinings) presentation.AddMachining(*machining, {});
    SourceBodies sources(document, *machinings);
    if (!sources.GetSceneObject(options.source)) {
        err << "kavricam: the document has no " << SourceName(options.source) << " to simulate; name one in it or choose"
            << " another with --source\n";
        return 1;
    }

    KVDocRegenContext context(&document, true, false, false);
    SimulationProgress progress(err, &err == &std::cerr && isatty(STDERR_FILENO));
    // A four-axis simulation runs the whole job while it is set up, and says how far it has come.
    context.SetProgressListener([&](std::size_t machining, std::size_t done, std::size_t total) {
        if (Interrupted()) throw InterruptedError();
        progress.Update(Printable(loaded->IdOf(&presentation.GetMachining(machining))), done, total);
    });
    // Ctrl-C stops the material removal at its next progress point.
    std::optional<InterruptPoll> poll(std::in_place);
    std::unique_ptr<IExtructionStrategy> strategy;
    try {
        strategy = StartStrategy({&presentation, &sources, options.source, options.fourAxis, false}, options.accuracy,
                                 context, err);
    } catch (const InterruptedError&) {
        ReportInterrupted(err, "the simulation");
        EndInterrupted();
    }
    if (!strategy) return 1;

    const double length = presentation.GetProjectToolPathPresentation().GetLength();
    const double target = options.to ? std::min(length, *options.to * metresPerUnit) : length;
    std::vector<Event> events;
    auto showProgress = [&](const Pause& pause) {
        if (Interrupted()) throw InterruptedError();
        context.ReportProgress(pause.machining, pause.done, pause.total);
    };
    // The check judges every machining against its own fixture too, whatever
    // the source: each fixture is played on its own, as --source fixture plays
    // it, and keeps the events of the machinings that name it.
    const std::vector<SelScnObj*> fixtureOf =
        FixturesOf(*machinings, sources.GetSceneObject(SourceBodyType::Fixture));
    auto machiningsOf = [&](SelScnObj* fixture) {
        return [&fixtureOf, fixture](const Event& e) { return fixtureOf[e.machining] == fixture; };
    };
    try {
        events = Play(*strategy, presentation, target, options.fourAxis, showProgress);
        if (options.check && options.source == SourceBodyType::Fixture)
            std::erase_if(events, std::not_fn(machiningsOf(sources.GetSceneObject(SourceBodyType::Fixture))));
        std::vector<SelScnObj*> played;
        if (options.source == SourceBodyType::Fixture) played.push_back(sources.GetSceneObject(SourceBodyType::Fixture));
        for (SelScnObj* fixture : fixtureOf) {
            if (!options.check || !fixture || std::find(played.begin(), played.end(), fixture) != played.end()) continue;
            played.push_back(fixture);
            SourceBodies theirs = sources.WithFixture(fixture);
            auto fixturePlay = StartStrategy({&presentation, &theirs, SourceBodyType::Fixture, false, false},
                                             options.accuracy, context, err);
            if (!fixturePlay) return 1;
            auto stopped = [](const Pause&) {
                if (Interrupted()) throw InterruptedError();
            };
            std::vector<Event> more = Play(*fixturePlay, presentation, target, false, stopped);
            std::erase_if(more, std::not_fn(machiningsOf(fixture)));
            events.insert(events.end(), more.begin(), more.end());
        }
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& a, const Event& b) { return a.position < b.position; });
    } catch (const InterruptedError&) {
        ReportInterrupted(err, "the simulation");
        EndInterrupted();
    } catch (const std::exception& e) {
        err << "kavricam: the simulation failed: " << Printable(std::string(e.what())) << '\n';
        return 1;
    }
    poll.reset();
    if (Interrupted()) {
        ReportInterrupted(err, "the simulation");
        EndInterrupted();
    }
    const std::string unitName = CString(unit ? unit->GetSymbol() : L"m").ToUtf8();
    // A notch's depth in the document's unit, to a thousandth of a millimetre.
    auto DepthInUnit = [&](const Event& e) {
        const double depth = std::round(e.depthMm * 1000.0) / 1000.0 / 1000.0 / metresPerUnit;
        return std::round(depth * 1e6) / 1e6;
    };
    for (const Event& e : events) {
        std::string parts;
        for (const std::string& name : PartNames(e.parts)) parts += (parts.empty() ? "" : ", ") + name;
        out << e.kind << (e.body == options.source ? "" : std::string(" in the ") + SourceName(e.body)) << " at "
            << e.position / metresPerUnit << " " << unitName << ": machining "
            << Printable(loaded->IdOf(&presentation.GetMachining(e.machining))) << ", stage " << e.stage << ", "
            << parts;
        if (e.depthMm >= 0.0) out << ", " << DepthInUnit(e) << " " << unitName << " deep";
        out << '\n';
    }

    // The simulated body, when an output needs it, written out as the strategy
    // hands it over: the outputs only read it, and neither a mesh object in the
    // document nor a list of all its triangles is held for them.
    const WritingScope writing;
    const auto outFile = line.Option("--out");
    const auto saveFile = line.Option("--save");
    int failed = 0;
    std::string error;
    ResultWriter result;
    bool writeOut = false;
    fs::path saveTarget, saveStl;
    bool writeSave = false;
    if (outFile) {
        writeOut = result.Add(*outFile, error);
        if (!writeOut) {
            err << "kavricam: " << error << '\n';
            failed = 1;
        }
    }
    if (saveFile) {
        saveTarget = fs::absolute(*saveFile);
        std::string stem = saveTarget.filename().string();
        stem.resize(stem.size() - std::string_view(".kcam.json").size());
        saveStl = saveTarget.parent_path() / (stem + "-result.stl");
        writeSave = result.Add(saveStl, error);
        if (!writeSave) {
            err << "kavricam: " << error << '\n';
            failed = 1;
        }
    }
    if (line.Option("--report")) result.MeasureVolume();
    if (outFile || saveFile || line.Option("--report")) {
        auto* source = dynamic_cast<ISimulationResultSource*>(strategy.get());
        if (!source || !source->WriteResultMesh(document, result)) {
            result.Abandon();
            err << "kavricam: the simulated body could not be made\n";
            return 1;
        }
    }
    std::size_t finished = 0;
    bool outWritten = false;
    if (writeOut) {
        if (!result.Finish(finished++, error)) {
            err << "kavricam: " << error << '\n';
            failed = 1;
        } else {
            outWritten = true;
            out << "wrote " << Printable(*outFile) << " (" << result.TriangleCount() << " triangles)\n";
        }
    }
    if (writeSave) {
        if (!result.Finish(finished++, error)) {
            err << "kavricam: " << error << '\n';
            failed = 1;
        } else if (!SaveWithResult(*loaded, saveTarget, saveStl, err)) {
            failed = 1;
        } else {
            out << "wrote " << Printable(saveTarget.string()) << " with the result body in "
                << Printable(saveStl.filename().string()) << '\n';
        }
    }
    if (auto report = line.Option("--report")) {
        nlohmann::json j = {{"format", "kavricam-simulation"},
                            {"version", 1},
                            {"document", loaded->file.filename().string()},
                            {"source", SourceName(options.source)},
                            {"fourAxis", options.fourAxis},
                            {"check", options.check},
                            {"unit", unitName},
                            {"length", length / metresPerUnit},
                            {"position", target / metresPerUnit},
                            {"volume", result.Volume()}};
        j["machinings"] = nlohmann::json::array();
        for (std::size_t i = 0; i < presentation.GetCount(); ++i)
            j["machinings"].push_back(loaded->IdOf(&presentation.GetMachining(i)));
        j["leftOut"] = leftOut;
        j["events"] = nlohmann::json::array();
        for (const Event& e : events)
            j["events"].push_back({{"kind", e.kind},
                                   {"position", e.position / metresPerUnit},
                                   {"machining", loaded->IdOf(&presentation.GetMachining(e.machining))},
                                   {"stage", e.stage},
                                   {"parts", PartNames(e.parts)},
                                   {"body", SourceName(e.body)}});
        for (std::size_t k = 0; k < events.size(); ++k)
            if (events[k].depthMm >= 0.0) j["events"][k]["depth"] = DepthInUnit(events[k]);
        // Written after the STL it describes, which it names with its size:
        // a run stopped between the two leaves a report that does not match.
        if (outWritten)
            j["out"] = {{"file", fs::path(*outFile).filename().string()},
                        {"bytes", 84 + 50 * static_cast<std::uintmax_t>(result.TriangleCount())}};
        const std::string text =
            Kavri::Win::PrintableLines(j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)) + '\n';
        if (WriteWhole(*report, text)) {
            err << "kavricam: cannot write " << Printable(*report) << "; check the folder exists and is writable\n";
            failed = 1;
        }
    }
    if (auto png = line.Option("--png")) {
#if KAVRICAM_SCENE
        try {
            Kavri::Scene::DocumentScene scene(document, &*loaded);
            SelScnObj* owner = sources.GetSceneObject(options.source);
            // The simulated body stands in for the source body's objects while it is shown.
            std::vector<const CKVObject*> replaced;
            if (auto* referencing = dynamic_cast<Kavri::Cam::ReferencingObject*>(owner))
                for (const auto& info : referencing->GetReferencedObjects()) replaced.push_back(info.object);
            // A simulated stock lies on the part wherever it was cut to size: the part
            // is left out of that picture, as are the zones, which the machining does not touch.
            if (options.source == SourceBodyType::Stock)
                for (const auto* part : document.GetObjectsOf<Kavri::Cam::Part>())
                    if (auto* referencing = dynamic_cast<const Kavri::Cam::ReferencingObject*>(part))
                        for (const auto& info : referencing->GetReferencedObjects())
                            if (std::find(replaced.begin(), replaced.end(), info.object) == replaced.end())
                                replaced.push_back(info.object);
            for (const CKVObject* object : replaced) scene.SetBodyShown(object, false);
            scene.SetZonesShown(false);
            strategy->AddToScene(scene, *owner);
            strategy->UpdateInScene(scene, *owner);
            scene.FitView(Kavri::Scene::ViewKind::Iso);
            std::string why;
            const ViewLibrary* views = Views(why);
            if (!views) throw std::runtime_error(why);
            if (auto problem = views->Draw(scene)->SavePng(*png, 1280, 960)) {
                err << "kavricam: " << Printable(*problem) << '\n';
                failed = 1;
            } else {
                out << "wrote " << Printable(*png) << " (1280x960)\n";
            }
            strategy->RemoveFromScene(scene, *owner);
            for (const CKVObject* object : replaced) scene.SetBodyShown(object, true);
        } catch (const std::exception& e) {
            err << "kavricam: cannot draw the picture: " << Printable(std::string(e.what())) << '\n';
            failed = 1;
        }
#else
        (void)png;
        err << "kavricam: --png is not built here: it needs Coin3D, EGL, OpenGL and libpng (scripts/install-deps)\n";
        failed = 1;
#endif
    }
    if (!leftOut.empty()) {
        std::string names;
        for (const std::string& id : leftOut) names += (names.empty() ? "" : ", ") + Printable(id);
        err << "kavricam: simulated without " << names << " (left out, see above)";
        if (!line.Option("--stages")) err << "; " << ReplayHint(line.positional[0], leftOut);
        err << '\n';
    }
    std::set<SourceBodyType> notched;
    for (const Event& e : events)
        if (std::strcmp(e.kind, "notch") == 0) notched.insert(e.body);
    const auto notches = std::count_if(events.begin(), events.end(), [](const Event& e) { return std::strcmp(e.kind, "notch") == 0; });
    if (notches > 0) {
        std::string bodies;
        for (SourceBodyType body : notched) bodies += (bodies.empty() ? "the " : " or the ") + std::string(SourceName(body));
        err << "kavricam: the check found " << notches << (notches == 1 ? " notch" : " notches")
            << " (listed above): a tool part that must not cut reaches into " << bodies
            << ", or the tool cuts at rapid, at no feed or, a hole-making tool, across its axis; mend the tool path or the tool before machining\n";
    }
    if (failed) return 1;
    return notches > 0 ? 4 : leftOut.empty() ? 0 : 3;
}

}  // namespace Kavri::Cam::App
