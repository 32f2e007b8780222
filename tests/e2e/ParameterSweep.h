#pragma once
// One machining of an example, alone in a document of its own, run through
// kavricam defaults, validate and generate with values changed: the pieces
// the parameter sweeps share.

#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Kavri::Testing {

struct Listed {
    std::string value, source;
    bool inUse = false;
};

// `defaults`: "path<TAB>value<TAB>default<TAB>source<TAB>in use" after a header line.
inline std::map<std::string, Listed> ParseDefaults(const std::string& out) {
    std::map<std::string, Listed> listed;
    for (const std::string& line : Lines(out)) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        if (cells.size() != 5 || cells[0] == "parameter") continue;
        listed[cells[0]] = {cells[1], cells[3], cells[4] == "yes"};
    }
    return listed;
}

// A listed number and its unit as `defaults` writes them ("500 mm/min", "40");
// nothing for a switch, a text or an enumeration's entry ("0 (Clockwise)").
struct Number {
    double value = 0.0;
    std::string unit;
};
inline std::optional<Number> ParseNumber(const std::string& text) {
    size_t end = 0;
    double value = 0.0;
    try {
        value = std::stod(text, &end);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::string rest = text.substr(end);
    if (!rest.empty() && rest[0] == ' ') rest = rest.substr(1);
    if (rest.starts_with("(")) return std::nullopt;
    return Number{value, rest};
}

// The value as a document writes it: units by their document names; a unit
// the document does not take (a feed per turn) leaves the plain number.
inline nlohmann::json DocumentValue(double value, const std::string& unit) {
    static const std::map<std::string, std::string> names = {
        {"mm/min", "mm/min"}, {"m/min", "m/min"}, {"in/min", "in/min"}, {"rev/min", "rpm"}, {"mm", "mm"}, {"in", "in"}};
    const auto name = names.find(unit);
    if (name == names.end()) return value;
    return nlohmann::json{{"value", value}, {"unit", name->second}};
}

inline bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); }

// The error lines of validate or generate, as "text" pieces without the
// machining's name, for comparing what the two say.
inline std::vector<std::string> ErrorTexts(const std::string& out) {
    std::vector<std::string> texts;
    for (const std::string& line : Lines(out)) {
        const size_t error = line.find("error\t");
        if (error != std::string::npos) texts.push_back(line.substr(error + 6));
    }
    return texts;
}

// A copy of an example's folder holding its document cut down to the one
// machining (the others take time and change nothing here), or a folder a
// generator wrote a document of one machining into. `copy` names a further
// copy of its own, for running documents beside another's.
class Sweep {
public:
    Sweep(const std::string& example, const std::string& machining, int copy = 0)
        : name_(example + "-" + machining),
          machining_(machining),
          scratch_("sweep", name_ + (copy ? "-" + std::to_string(copy) : std::string()), "out",
                   SourcePath("examples/" + example)) {
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.Folder()))
            if (entry.path().string().ends_with(".kcam.json")) source_ = entry.path();
        nlohmann::json document = nlohmann::json::parse(ReadFile(source_));
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& m : document["machinings"])
            if (m.value("id", "") == machining) kept.push_back(m);
        document["machinings"] = kept;
        base_ = document;
    }
    template <class Case>
    explicit Sweep(const Case& c, int copy = 0) : Sweep(c.example, c.machining, copy) {}
    // A generated document: `write` puts the files it refers to into the
    // folder and gives the document, holding `machining` alone.
    Sweep(const std::string& name, const std::string& machining,
          const std::function<nlohmann::json(const std::filesystem::path&)>& write)
        : name_(name), machining_(machining), scratch_("sweep", name) {
        base_ = write(scratch_.Folder());
        source_ = scratch_.Folder() / "generated.kcam.json";
    }
    // A copy of another's folder, for running its documents beside it.
    Sweep(const Sweep& of, int copy)
        : name_(of.name_),
          machining_(of.machining_),
          scratch_("sweep", name_ + "-" + std::to_string(copy), "out", of.scratch_.Folder()),
          source_(scratch_.Folder() / of.source_.filename()),
          base_(of.base_) {}

    const nlohmann::json& Base() const { return base_; }
    // Where the document is written, its files beside it.
    std::filesystem::path Folder() const { return source_.parent_path(); }
    std::map<std::string, Listed> Defaults() const { return Defaults(base_); }
    std::map<std::string, Listed> Defaults(const nlohmann::json& document) const {
        const Outcome run = Run(document, "defaults", "--machining " + machining_);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ParseDefaults(run.out);
    }
    // The stages generate writes for the document, or nothing with the refusal in `refusal`.
    std::optional<nlohmann::json> Generate(const nlohmann::json& document, std::string& refusal) const {
        std::filesystem::remove_all(scratch_.Folder() / "out");
        std::filesystem::create_directories(scratch_.Folder() / "out");
        const Outcome run = Run(document, "generate", "--machining " + machining_ + " --out out");
        if (run.exitCode != 0) {
            refusal = run.err;
            return std::nullopt;
        }
        return nlohmann::json::parse(ReadFile(scratch_.Folder() / "out" / (machining_ + ".stages.json")));
    }
    // The simulation's check of the document's path as `simulate --report`
    // writes it; null where it wrote no report.
    nlohmann::json Checked(const nlohmann::json& document) const {
        const std::filesystem::path report = scratch_.Folder() / "check.json";
        std::filesystem::remove(report);
        Run(document, "simulate", "--machining " + machining_ + " --check --report '" + report.string() + "'");
        if (!std::filesystem::exists(report)) return nullptr;
        return nlohmann::json::parse(ReadFile(report));
    }
    Outcome Validate(const nlohmann::json& document) const {
        return Run(document, "validate", "--machining " + machining_);
    }
    // The kernel's input for the document as the developer command writes
    // it: each file's bytes by its name, the time stamps in the names taken out.
    std::map<std::string, std::string> KernelInput(const nlohmann::json& document) const {
        const std::filesystem::path out = scratch_.Folder() / "kernel";
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const Outcome run =
            Run(document, "--developer dev write-bin", "--machining " + machining_ + " --out '" + out.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        static const std::regex stamp("_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}");
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
            if (entry.is_regular_file())
                files[std::regex_replace(entry.path().filename().string(), stamp, "")] = ReadFile(entry.path());
        return files;
    }
    // The form of the document's machining as a dump: its pages and controls.
    nlohmann::json Form(const nlohmann::json& document) const {
        const Outcome run = Run(document, "form", "--machining " + machining_ + " --dump form.json");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(ReadFile(scratch_.Folder() / "form.json"));
    }
    // The regime group as the form leaves it after the script's clicks on its
    // header page; nothing when the form refuses a click.
    std::optional<nlohmann::json> Clicked(const nlohmann::json& document, int page, const std::string& script) const {
        const std::optional<nlohmann::json> machining = Played(document, page, script);
        if (!machining) return std::nullopt;
        return (*machining)["parameters"].value("MachiningRegimes", nlohmann::json::object());
    }
    // The machining as the form saves it after the script's steps on its
    // header page; nothing when the form refuses a step.
    std::optional<nlohmann::json> Played(const nlohmann::json& document, int page, const std::string& script) const {
        std::ofstream(scratch_.Folder() / "clicks.script") << script;
        const std::filesystem::path saved = scratch_.Folder() / "clicked.kcam.json";
        std::filesystem::remove(saved);
        const Outcome run = Run(document, "form",
                                "--machining " + machining_ + " --page " + std::to_string(page) + " --script '" +
                                    (scratch_.Folder() / "clicks.script").string() + "' --save '" + saved.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << script << run.err;
        if (run.exitCode != 0) return std::nullopt;
        const nlohmann::json saving = nlohmann::json::parse(ReadFile(saved));
        for (const nlohmann::json& m : saving["machinings"])
            if (m.value("id", "") == machining_) return m;
        ADD_FAILURE() << "the saved document has no machining " << machining_ << ":\n" << saving.dump(1).substr(0, 2000);
        return std::nullopt;
    }

private:
    Outcome Run(const nlohmann::json& document, const std::string& command, const std::string& arguments) const {
        const std::filesystem::path file = source_.parent_path() / "sweep.kcam.json";
        std::ofstream(file) << document.dump(1);
        return scratch_.Kavricam(command + " '" + file.string() + "' " + arguments);
    }

    std::string name_, machining_;
    ScratchFolder scratch_;
    std::filesystem::path source_;
    nlohmann::json base_;
};

// What generate made of one document, and on a refusal what validate said.
struct Generated {
    std::optional<nlohmann::json> stages;
    std::string refusal;
    std::optional<Outcome> validate;
};

// How many kavricam runs a sweep's test keeps going at once: the processors
// ctest gives it (its PROCESSORS, tests/CMakeLists.txt), built in.
inline size_t SweepRunners() {
#ifdef KAVRI_SWEEP_RUNNERS
    return std::max<size_t>(1, KAVRI_SWEEP_RUNNERS);
#else
    return std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
#endif
}

// Each document generated, several side by side, each runner in a copy of
// the sweep's folder of its own: a strategy's table is hundreds of runs of
// seconds each. A refusal is validated too unless the path is unknown.
inline std::vector<Generated> GenerateEach(const Sweep& of, const std::vector<nlohmann::json>& documents) {
    std::vector<Generated> generated(documents.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (size_t r = 0; r < std::min(SweepRunners(), documents.size()); ++r)
        threads.emplace_back([&, r] {
            const Sweep sweep(of, static_cast<int>(r) + 1);
            for (size_t i = next++; i < documents.size(); i = next++) {
                Generated& g = generated[i];
                g.stages = sweep.Generate(documents[i], g.refusal);
                if (!g.stages && g.refusal.find("is no parameter of") == std::string::npos)
                    g.validate = sweep.Validate(documents[i]);
            }
        });
    for (std::thread& thread : threads) thread.join();
    return generated;
}
}  // namespace Kavri::Testing
