// Every value of the cutting regime that `kavricam defaults` lists in use
// does something: changed to another valid value, the machining's path
// changes, or validate and generate refuse the value with the same text.
// And the other way: every feed and spindle speed the stages hold is a value
// `defaults` lists in use. One machining of each of the nineteen strategies,
// and the turned parts, pockets and reliefs their families' generators draw.

#include "ParameterSweep.h"
#include "StrategySweep.h"
#include "Sweeps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace Kavri::Testing;

namespace {

// A value that acts only in a document of its own (a rapid feed only where
// the links are to run at it): the parameters written into the machining,
// by their paths, before the value is changed and the path compared.
struct Need {
    const char* parameter;  // below MachiningRegimes/
    nlohmann::json values;
};

struct SweepCase {
    const char* example;    // folder under examples/
    const char* machining;  // the machining of that example
    std::vector<Need> needs = {};
    // Only `make sweep` runs the case (tests/support/Sweeps.h); the suite runs the others.
    bool sweepOnly = false;
    // A document of the machining's strategy its family's generator draws, in place of the example's.
    std::optional<GeneratedSweepDocument> generated = std::nullopt;
};

std::ostream& operator<<(std::ostream& out, const SweepCase& c) {
    return out << c.example << " " << c.machining << (c.generated ? " " + c.generated->name : std::string());
}

// Values whose effect is not on the path itself but on what the kernel is
// given, in every strategy: a rapid stage carries no feed (the machine moves
// at its own rapid), so the rapid feed shows in the kernel's input alone.
const std::set<std::string> kKernelOnly = {"RapidFeedRate"};

// The regime's calculation data and the input whose calculate buttons read
// them: the spindle speed from the cutting speed, the feed from the feed per
// tooth or per turn. Changed, they take effect through those buttons.
const std::map<std::string, std::string> kCalculatedFrom = {
    {"MachiningRegimes/CuttingSpeed", "MachiningRegimes/SpindleSpeed"},
    {"MachiningRegimes/TeethFeedRate", "MachiningRegimes/FeedRate"},
    {"MachiningRegimes/TurnFeed", "MachiningRegimes/FeedRate"},
};

// Values the form sets by a choice that clears another: the retract at the
// lead-out feed chosen clears the rapid retract. Each is changed by clicking
// its control (by its path on the regimes page) and saving the machining.
const std::map<std::string, std::string> kChosenInTheForm = {
    {"MachiningRegimes/CompoundRetractFeedRate/UseLeadOutFeedRate",
     "MachiningFits/!LocalizationWrapper/!AuxillaryExpander/!ApproachAndRetractFrame/RetractFeedRate/IsBottomStaticText"},
};

// The index of the form's regimes page among its header pages, or -1.
int RegimesPage(const json& dump) {
    const json& pages = dump["form"]["headerPages"];
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::string name = pages[i].value("name", "");
        if (name.ends_with("MachiningRegimesHeader") || name.ends_with("MachiningFitsHeader")) return static_cast<int>(i);
    }
    return -1;
}

// The script that clicks every calculate button the form shows on the input
// bound to `parameter`, and the header page the input lies on; nothing when
// the form shows no such button.
struct Clicks {
    int page = 0;
    std::string script;
};
std::optional<Clicks> CalculateClicks(const json& dump, const std::string& parameter) {
    const json& form = dump["form"];
    const int page = RegimesPage(dump);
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

class ParameterSweepOf : public ::testing::TestWithParam<SweepCase> {};

TEST_P(ParameterSweepOf, EveryRegimeValueInUseChangesThePathOrIsRefused) {
    const SweepCase& c = GetParam();
    const std::unique_ptr<Sweep> made =
        c.generated ? std::make_unique<Sweep>(std::string(c.machining) + "-" + c.generated->name, c.generated->id,
                                              c.generated->write)
                    : std::make_unique<Sweep>(c);
    const Sweep& sweep = *made;
    // The names the tables of known faults give the strategy and the document.
    std::string strategy = std::string(c.example) + "_" + c.machining;
    for (char& ch : strategy)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    const std::string documentName = c.generated ? c.generated->name : "example";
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
    // A value whose path is compared: its variant among the documents, and
    // the one it is compared with (the base's path, or its need's document).
    struct Judged {
        std::string what, path;
        size_t before, variant;
    };
    constexpr size_t kBase = static_cast<size_t>(-1);
    std::vector<Judged> judged;
    std::vector<json> documents;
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
        const std::string what = path + " from " + entry.value + " to " + value.dump();
        if (const KnownFault* f = FullSweep() ? nullptr : KnownSweepFault(strategy, documentName, path)) {
            std::cout << "not judged here, make sweep judges it: " << what << ": " << f->fault << "\n";
            continue;
        }
        SCOPED_TRACE(what);
        const std::string name = path.substr(std::string("MachiningRegimes/").size());
        json document = sweep.Base();
        bool needed = false;
        for (const Need& need : c.needs) {
            if (name != need.parameter) continue;
            for (const auto& [needs, v] : need.values.items()) document["machinings"][0]["parameters"][needs] = v;
            needed = true;
        }
        json variant = document;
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
        if (const auto chosen = kChosenInTheForm.find(path); chosen != kChosenInTheForm.end()) {
            if (!form) form = sweep.Form(sweep.Base());
            const std::optional<json> saved = sweep.Played(document, RegimesPage(*form), "click " + chosen->second + "\n");
            ASSERT_TRUE(saved);
            variant["machinings"][0] = *saved;
            const json::json_pointer member("/" + path);  // the form saves the groups nested
            ASSERT_TRUE(saved->at("parameters").contains(member) && saved->at("parameters").at(member) == value)
                << "the click on " << chosen->second << " does not set " << path << ":\n" << saved->dump(1);
        }
        if (kKernelOnly.contains(name)) {
            EXPECT_NE(sweep.KernelInput(variant), sweep.KernelInput(document))
                << path << " is listed in use and changes nothing the kernel is given";
            continue;
        }
        judged.push_back({what, path, needed ? documents.size() : kBase, documents.size() + (needed ? 1 : 0)});
        if (needed) documents.push_back(document);
        documents.push_back(variant);
    }
    EXPECT_GT(changed, 0);

    // The documents generated side by side, then each value judged on them.
    const std::vector<Generated> runs = GenerateEach(sweep, documents);
    for (const Judged& j : judged) {
        SCOPED_TRACE(j.what);
        std::string before = baseStages;
        if (j.before != kBase) {
            const Generated& needed = runs[j.before];
            if (!needed.stages) {
                ADD_FAILURE() << "the document " << j.path << " needs is refused: " << needed.refusal;
                continue;
            }
            before = needed.stages->at("stages").dump();
        }
        const Generated& g = runs[j.variant];
        if (g.stages) {
            EXPECT_NE(g.stages->at("stages").dump(), before) << j.path << " is listed in use and changes nothing";
            continue;
        }
        // Refused: validate says the same.
        const Outcome validate = g.validate ? *g.validate : sweep.Validate(documents[j.variant]);
        EXPECT_NE(validate.exitCode, 0) << j.path << ": generate refuses what validate lets through:\n" << g.refusal;
        for (const std::string& text : ErrorTexts(validate.out))
            EXPECT_NE(g.refusal.find(text), std::string::npos) << "generate does not say " << text << ":\n" << g.refusal;
    }
}

// The rapid feed as a value is the links' feed where they are set to run at
// it; the spindle speed limit holds a spindle speed above it.
const std::vector<Need> kTurningNeeds = {
    {"RapidFeed", {{"MachiningRegimes/RapidFeedFlg", 1}}},
    {"SpindleSpeedLimit", {{"MachiningRegimes/SpindleSpeed", {{"value", 3000}, {"unit", "rpm"}}}}},
};

const std::vector<SweepCase> kCases = {
    {"milling", "pocket-offsets"},
    {"milling", "face-stock"},
    {"milling", "slope-edge"},
    {"mould", "rough-offsets"},
    {"mould", "finish-cusp-offsets"},
    // Plunge milling retracts at rapid or at the lead-out feed: with the
    // rapid retract on, choosing the lead-out feed turns it off.
    {"mould", "plunge-rough",
     {{"CompoundRetractFeedRate/UseLeadOutFeedRate",
       {{"MachiningRegimes/CompoundRetractFeedRate/IsRapidRetractFeedRate", true}}}}},
    {"plate", "drill-through"},
    {"plate", "centre-holes"},
    {"plate", "countersink"},
    {"plate", "counterbore"},
    {"plate", "tap"},
    {"plate", "ream"},
    {"plate", "thread-m8"},
    {"shaft", "face", kTurningNeeds},
    {"shaft", "rough", kTurningNeeds},
    {"shaft", "finish", kTurningNeeds},
    {"shaft", "groove", kTurningNeeds},
    {"shaft", "part-off", kTurningNeeds},
    {"shaft", "thread", kTurningNeeds},
};

// The example machinings, then the generated documents of their strategies.
std::vector<SweepCase> AllCases() {
    std::vector<SweepCase> cases = kCases;
    std::vector<GeneratedSweepDocument> generated = MillingGeneratedDocuments();
    for (GeneratedSweepDocument& g : TurningGeneratedDocuments()) generated.push_back(std::move(g));
    for (const GeneratedSweepDocument& g : generated)
        for (const SweepCase& c : kCases)
            if (std::string(c.example) == g.example && std::string(c.machining) == g.machining)
                cases.push_back({c.example, c.machining, c.needs, g.sweepOnly, g});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info) {
    std::string name = std::string(info.param.example) + "_" + info.param.machining +
                       (info.param.generated ? "_" + info.param.generated->name : std::string());
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}
INSTANTIATE_TEST_SUITE_P(Strategies, ParameterSweepOf, ::testing::ValuesIn(SuiteCases(AllCases())), CaseName);
INSTANTIATE_TEST_SUITE_P(Sweep, ParameterSweepOf, ::testing::ValuesIn(SweepOnly(AllCases())), CaseName);

}  // namespace

}  // namespace KAVRI_UNIT_ID
