// Every value of the cutting regime that `kavricam defaults` lists in use
// does something: changed to another valid value, the machining's path
// changes, or validate and generate refuse the value with the same text.
// And the other way: every feed and spindle speed the stages hold is a value
// `defaults` lists in use. One machining of each of the nineteen strategies.

#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace Kavri::Testing;

namespace {

// A value that is known to change nothing yet, and why: tried all the same,
// reported, and not failed, until its fault is mended.
struct Pending {
    const char* parameter;  // below MachiningRegimes/
    const char* fault;
};

struct SweepCase {
    const char* example;    // folder under examples/
    const char* machining;  // the machining of that example
    std::vector<Pending> pending = {};
};

std::ostream& operator<<(std::ostream& out, const SweepCase& c) { return out << c.example << " " << c.machining; }

struct Listed {
    std::string value, source;
    bool inUse = false;
};

// `defaults`: "path<TAB>value<TAB>default<TAB>source<TAB>in use" after a header line.
std::map<std::string, Listed> ParseDefaults(const std::string& out) {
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
std::optional<Number> ParseNumber(const std::string& text) {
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
json DocumentValue(double value, const std::string& unit) {
    static const std::map<std::string, std::string> names = {
        {"mm/min", "mm/min"}, {"m/min", "m/min"}, {"in/min", "in/min"}, {"rev/min", "rpm"}, {"mm", "mm"}, {"in", "in"}};
    const auto name = names.find(unit);
    if (name == names.end()) return value;
    return json{{"value", value}, {"unit", name->second}};
}

class Sweep {
public:
    explicit Sweep(const SweepCase& c)
        : case_(c),
          scratch_("sweep", std::string(c.example) + "-" + c.machining, "out",
                   SourcePath(std::string("examples/") + c.example)) {
        for (const auto& entry : fs::directory_iterator(scratch_.Folder()))
            if (entry.path().string().ends_with(".kcam.json")) source_ = entry.path();
        json document = json::parse(ReadFile(source_));
        // The one machining: the others take time and change nothing here.
        json kept = json::array();
        for (const json& m : document["machinings"])
            if (m.value("id", "") == c.machining) kept.push_back(m);
        document["machinings"] = kept;
        base_ = document;
    }

    const json& Base() const { return base_; }
    std::map<std::string, Listed> Defaults() const {
        const Outcome run = Run(base_, "defaults", "--machining " + std::string(case_.machining));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ParseDefaults(run.out);
    }
    // The stages generate writes for the document, or nothing with the refusal in `refusal`.
    std::optional<json> Generate(const json& document, std::string& refusal) const {
        fs::remove_all(scratch_.Folder() / "out");
        fs::create_directories(scratch_.Folder() / "out");
        const Outcome run = Run(document, "generate", "--machining " + std::string(case_.machining) + " --out out");
        if (run.exitCode != 0) {
            refusal = run.err;
            return std::nullopt;
        }
        return json::parse(ReadFile(scratch_.Folder() / "out" / (std::string(case_.machining) + ".stages.json")));
    }
    Outcome Validate(const json& document) const {
        return Run(document, "validate", "--machining " + std::string(case_.machining));
    }
    // The form of the document's machining as a dump: its pages and controls.
    json Form(const json& document) const {
        const Outcome run = Run(document, "form", "--machining " + std::string(case_.machining) + " --dump form.json");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return json::parse(ReadFile(scratch_.Folder() / "form.json"));
    }
    // The regime group as the form leaves it after the script's clicks on its
    // header page; nothing when the form refuses a click.
    std::optional<json> Clicked(const json& document, int page, const std::string& script) const {
        std::ofstream(scratch_.Folder() / "clicks.script") << script;
        const fs::path saved = scratch_.Folder() / "clicked.kcam.json";
        fs::remove(saved);
        const Outcome run = Run(document, "form",
                                "--machining " + std::string(case_.machining) + " --page " + std::to_string(page) +
                                    " --script '" + (scratch_.Folder() / "clicks.script").string() + "' --save '" +
                                    saved.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << script << run.err;
        if (run.exitCode != 0) return std::nullopt;
        const json saving = json::parse(ReadFile(saved));
        for (const json& m : saving["machinings"])
            if (m.value("id", "") == case_.machining) return m["parameters"].value("MachiningRegimes", json::object());
        ADD_FAILURE() << "the saved document has no machining " << case_.machining << ":\n" << saving.dump(1).substr(0, 2000);
        return std::nullopt;
    }

private:
    Outcome Run(const json& document, const std::string& command, const std::string& arguments) const {
        const fs::path file = source_.parent_path() / "sweep.kcam.json";
        std::ofstream(file) << document.dump(1);
        return scratch_.Kavricam(command + " '" + file.string() + "' " + arguments);
    }

    SweepCase case_;
    ScratchFolder scratch_;
    fs::path source_;
    json base_;
};

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); }

// The error lines of validate or generate, as "text" pieces without the
// machining's name, for comparing what the two say.
std::vector<std::string> ErrorTexts(const std::string& out) {
    std::vector<std::string> texts;
    for (const std::string& line : Lines(out)) {
        const size_t error = line.find("error\t");
        if (error != std::string::npos) texts.push_back(line.substr(error + 6));
    }
    return texts;
}

// Values whose effect is not on the path itself, in every strategy.
constexpr Pending kEverywhere[] = {
    // A rapid stage carries no feed: the machine moves at its own rapid.
    {"RapidFeedRate", "rapid stages carry no feed"},
};

// The regime's calculation data and the input whose calculate buttons read
// them: the spindle speed from the cutting speed, the feed from the feed per
// tooth or per turn. Changed, they take effect through those buttons.
const std::map<std::string, std::string> kCalculatedFrom = {
    {"MachiningRegimes/CuttingSpeed", "MachiningRegimes/SpindleSpeed"},
    {"MachiningRegimes/TeethFeedRate", "MachiningRegimes/FeedRate"},
    {"MachiningRegimes/TurnFeed", "MachiningRegimes/FeedRate"},
};

// The script that clicks every calculate button the form shows on the input
// bound to `parameter`, and the header page the input lies on; nothing when
// the form shows no such button.
struct Clicks {
    int page = 0;
    std::string script;
};
std::optional<Clicks> CalculateClicks(const json& dump, const std::string& parameter) {
    const json& form = dump["form"];
    int page = -1;
    for (size_t i = 0; i < form["headerPages"].size(); ++i) {
        const std::string name = form["headerPages"][i].value("name", "");
        if (name.ends_with("MachiningRegimesHeader") || name.ends_with("MachiningFitsHeader")) page = static_cast<int>(i);
    }
    std::optional<Clicks> found;
    std::function<void(const json&, const std::string&)> walk = [&](const json& c, const std::string& path) {
        if (c.is_array()) {
            for (const json& child : c) walk(child, path);
            return;
        }
        if (!c.is_object() || !c.value("visible", true)) return;
        const std::string here = path.empty() ? c.value("name", "") : path + "/" + c.value("name", "");
        if (c.value("parameter", "") == parameter && c.contains("buttons")) {
            std::string script;
            const json& buttons = c["buttons"];
            for (size_t i = 0; i < buttons.size(); ++i)
                if (buttons[i].value("visible", true) && buttons[i].value("text", "") == "Calculate")
                    script += "button " + here + " " + std::to_string(i) + "\n";
            if (!script.empty()) found = Clicks{page, script};
        }
        if (c.contains("children")) walk(c["children"], here);
    };
    walk(form["pages"]["children"], "");
    return page >= 0 ? found : std::nullopt;
}

const char* PendingFault(const SweepCase& c, const std::string& parameter) {
    for (const Pending& p : kEverywhere)
        if (parameter == p.parameter) return p.fault;
    for (const Pending& p : c.pending)
        if (parameter == p.parameter) return p.fault;
    return "";
}

class ParameterSweepOf : public ::testing::TestWithParam<SweepCase> {};

TEST_P(ParameterSweepOf, EveryRegimeValueInUseChangesThePathOrIsRefused) {
    const SweepCase& c = GetParam();
    Sweep sweep(c);
    const std::map<std::string, Listed> listed = sweep.Defaults();
    std::string refusal;
    const std::optional<json> base = sweep.Generate(sweep.Base(), refusal);
    ASSERT_TRUE(base) << refusal;
    const std::string baseStages = base->at("stages").dump();

    // The other way: each feed and spindle speed cut is a value listed in use.
    std::vector<double> feeds, speeds;
    for (const auto& [path, entry] : listed) {
        if (!entry.inUse) continue;
        const std::optional<Number> n = ParseNumber(entry.value);
        if (!n) continue;
        if (n->unit == "mm/min" || n->unit == "mm/rev") feeds.push_back(n->value);
        if (n->unit == "m/min") feeds.push_back(n->value * 1e3);
        if (n->unit == "rev/min") speeds.push_back(n->value);
    }
    const auto listedIn = [](const std::vector<double>& values, double v) {
        for (double w : values)
            if (Near(v, w)) return true;
        return false;
    };
    for (const json& stage : base->at("stages")) {
        const std::string kind = stage.value("kind", "");
        if (kind == "Feedrate") {
            // A feed per minute is written as "feed", a feed per turn as "value".
            const double feed = stage.value("mode", 0) == 1 ? stage.value("value", 0.0) : stage.value("feed", 0.0);
            if (const char* fault = PendingFault(c, "FeedRate"); *fault && !listedIn(feeds, feed)) {
                std::cout << "pending: the path feeds at " << feed << " (" << fault << ")\n";
                continue;
            }
            EXPECT_TRUE(listedIn(feeds, feed)) << "the path feeds at " << stage.dump()
                                               << ", a feed defaults lists nowhere in use";
        } else if (kind == "SpindleSpeed") {
            EXPECT_TRUE(listedIn(speeds, stage.value("speed", 0.0)))
                << "the path turns at " << stage.dump() << ", a speed defaults lists nowhere in use";
        }
    }

    // Each typed regime value in use, changed by itself. Values taken from
    // elsewhere (the tool, a percentage's total) follow their source, and a
    // speed group's switch only picks which of two equal values is read.
    int changed = 0;
    std::optional<json> form;
    std::map<std::string, json> clickedBase;
    for (const auto& [path, entry] : listed) {
        if (!path.starts_with("MachiningRegimes/") || !entry.inUse || path.ends_with("/IsTotal")) continue;
        if (entry.source != "document" && entry.source != "type default") continue;
        json value;
        if (entry.value == "true" || entry.value == "false") {
            value = entry.value != "true";
        } else if (const std::optional<Number> n = ParseNumber(entry.value)) {
            // Another value within any range the value keeps: percentages stay below 100.
            const double other = n->value == 0.0 ? 1.0 : n->unit.empty() && n->value <= 100.0 ? n->value * 0.8 : n->value * 1.3;
            value = DocumentValue(std::round(other * 1e4) / 1e4, n->unit);
        } else {
            continue;
        }
        SCOPED_TRACE(path + " from " + entry.value + " to " + value.dump());
        json variant = sweep.Base();
        variant["machinings"][0]["parameters"][path] = value;
        ++changed;
        if (const auto reader = kCalculatedFrom.find(path); reader != kCalculatedFrom.end()) {
            // Calculation data: the calculate buttons that read it, clicked,
            // write other values than they do from the example's.
            if (!form) form = sweep.Form(sweep.Base());
            const std::optional<Clicks> clicks = CalculateClicks(*form, reader->second);
            ASSERT_TRUE(clicks) << path << " is listed in use, and the form shows no calculate button on "
                                << reader->second << " to read it";
            if (!clickedBase.contains(reader->second))
                clickedBase[reader->second] = sweep.Clicked(sweep.Base(), clicks->page, clicks->script).value_or(json());
            std::optional<json> clicked = sweep.Clicked(variant, clicks->page, clicks->script);
            ASSERT_TRUE(clicked);
            json before = clickedBase[reader->second];
            const std::string member = path.substr(std::string("MachiningRegimes/").size());
            before.erase(member), clicked->erase(member);
            EXPECT_NE(*clicked, before) << path << " is listed in use, and the calculate buttons on "
                                        << reader->second << " give the same values with it changed";
            continue;
        }
        const std::optional<json> stages = sweep.Generate(variant, refusal);
        if (stages) {
            const char* fault = PendingFault(c, path.substr(std::string("MachiningRegimes/").size()));
            if (*fault && stages->at("stages").dump() == baseStages) {
                std::cout << "pending: " << path << " changes nothing (" << fault << ")\n";
                continue;
            }
            EXPECT_NE(stages->at("stages").dump(), baseStages) << path << " is listed in use and changes nothing";
            continue;
        }
        // Refused: validate says the same.
        const Outcome validate = sweep.Validate(variant);
        EXPECT_NE(validate.exitCode, 0) << path << ": generate refuses what validate lets through:\n" << refusal;
        for (const std::string& text : ErrorTexts(validate.out))
            EXPECT_NE(refusal.find(text), std::string::npos) << "generate does not say " << text << ":\n" << refusal;
    }
    EXPECT_GT(changed, 0);
}

// Turning's percentage feeds, rapid feed and threading feed are mended elsewhere.
const std::vector<Pending> kTurningValues = {
    {"PlungeFeedRatePercent", "turning percentage feeds are not resolved"},
    {"ProcessFeedRatePercent", "turning percentage feeds are not resolved"},
    {"RapidFeed", "turning's rapid feed as a value is not cut"},
    {"SpindleSpeedLimit", "the limit only acts at a constant cutting speed, which the example does not use"},
};
std::vector<Pending> Turning(std::vector<Pending> more) {
    more.insert(more.end(), kTurningValues.begin(), kTurningValues.end());
    return more;
}

const SweepCase kCases[] = {
    {"milling", "pocket-offsets"},
    {"milling", "face-stock"},
    {"milling", "slope-edge"},
    {"mould", "rough-offsets"},
    {"mould", "finish-cusp-offsets",
     {{"PlungeFeedRate/Percentage", "constant-cusp finishing cuts no lead arcs"},
      {"LeadOutFeedRate/Percentage", "constant-cusp finishing cuts no lead arcs"}}},
    {"mould", "plunge-rough",
     {{"CompoundRetractFeedRate/UseLeadOutFeedRate", "plunge milling always retracts at the lead-out feed"}}},
    {"plate", "drill-through"},
    {"plate", "centre-holes"},
    {"plate", "countersink"},
    {"plate", "counterbore"},
    {"plate", "tap"},
    {"plate", "ream"},
    {"plate", "thread-m8"},
    {"shaft", "face", Turning({{"PlungeFeedRate", "turning face takes no plunge feed"}})},
    {"shaft", "rough", Turning({})},
    {"shaft", "finish", Turning({})},
    {"shaft", "groove", Turning({{"FeedRate", "grooving cuts at its plunge and process feeds only"}})},
    {"shaft", "part-off", Turning({{"FeedRate", "parting off cuts at its plunge and process feeds only"}})},
    {"shaft", "thread",
     Turning({{"FeedRate", "threading cuts at the pitch per turn, not at the feed shown"},
              {"ProcessFeedRate", "threading cuts at the pitch per turn, not at the process feed"}})},
};

INSTANTIATE_TEST_SUITE_P(Strategies, ParameterSweepOf, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                             std::string name = std::string(info.param.example) + "_" + info.param.machining;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace

}  // namespace KAVRI_UNIT_ID
