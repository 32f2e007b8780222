// One value per parameter: over every machining of every example, the value
// a form shows for a parameter in use or left open to the user, the one
// `kavricam defaults` lists and the one the conversion hands the kernel are
// the same value in the same unit; no control a form offers sets a value
// `defaults` lists out of use; and `defaults` names where each kind of value
// comes from.

#include "ExampleCopy.h"
#include "ParameterSweep.h"
#include "ScratchFolder.h"

#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using nlohmann::json;

using namespace Kavri::Testing;

namespace {

// A number in a unit of some kind, in that kind's base unit (metre, radian,
// metre per minute, revolution per minute); the kind is empty for a plain number.
struct Quantity {
    double value = 0.0;
    std::string kind;
};

std::optional<Quantity> InBase(double number, const std::string& unit) {
    static const std::map<std::string, Quantity> units = {
        {"", {1.0, ""}},           {"%", {1.0, ""}},
        {"mm", {1e-3, "length"}},  {"cm", {1e-2, "length"}},
        {"m", {1.0, "length"}},    {"in", {0.0254, "length"}},
        {"deg", {M_PI / 180.0, "angle"}}, {"\u00b0", {M_PI / 180.0, "angle"}},
        {"rad", {1.0, "angle"}},   {"mm/min", {1e-3, "feed"}},
        {"m/min", {1.0, "feed"}},  {"in/min", {0.0254, "feed"}},
        {"rpm", {1.0, "spindle"}}, {"rev/min", {1.0, "spindle"}},
        {"s", {1.0, "time"}},      {"min", {60.0, "time"}},
        // Units of the forms' own that the values do not carry: the number stands.
        {"mm/rev", {1.0, ""}},     {"mm/tooth", {1.0, ""}},    {"in/tooth", {25.4, ""}}, {"in/rev", {25.4, ""}}};
    const auto found = units.find(unit);
    if (found == units.end()) return std::nullopt;
    return Quantity{number * found->second.value, found->second.kind};
}

bool Same(const Quantity& a, const Quantity& b) {
    return a.kind == b.kind && std::fabs(a.value - b.value) <= 1e-6 * std::max(1.0, std::fabs(a.value));
}

std::string Text(const Quantity& q) {
    std::ostringstream text;
    text << q.value << (q.kind.empty() ? "" : " (" + q.kind + ")");
    return text.str();
}

// A number with its unit as `defaults` writes it ("12.5 mm", "3 (Name)",
// "1.25 mm/rev"); nothing for a text, a reference or a switch.
std::optional<Quantity> ParseListed(const std::string& text) {
    size_t end = 0;
    double number = 0.0;
    try {
        number = std::stod(text, &end);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::string rest = text.substr(end);
    if (!rest.empty() && rest[0] == ' ') rest = rest.substr(1);
    if (rest.starts_with("(")) rest.clear();  // an enumeration's entry name
    return InBase(number, rest);
}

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

// A value a form shows: the number as written, and as a quantity where its
// unit is known, or the state of a check box; whether the user sees and can
// change it (it and every control above it visible and enabled).
struct Shown {
    double written = 0.0;
    std::optional<Quantity> quantity;
    std::optional<bool> checked;
    bool offered = false;
};

// A bound control of any kind that the user is offered: its parameter, and its
// caption as the user finds it.
struct OfferedControl {
    std::string parameter, caption;
};

// Each bound numeric input, select and check box of a form dump: the parameter's path and the value shown;
// and every bound control offered to the user, of whatever kind.
void CollectShown(const json& control, std::map<std::string, Shown>& shown, std::vector<OfferedControl>& offeredControls,
                  bool offered = true) {
    if (control.is_array()) {
        for (const json& child : control) CollectShown(child, shown, offeredControls, offered);
        return;
    }
    if (!control.is_object()) return;
    offered = offered && control.value("visible", true) && control.value("enabled", true);
    if (control.contains("parameter") && control["parameter"].is_string()) {
        const std::string path = control["parameter"];
        const std::string kind = control.value("kind", "");
        if (offered) offeredControls.push_back({path, control.value("label", control.value("name", kind))});
        if (kind == "NumericInput" && control.contains("value") && control["value"].is_number()) {
            const double number = control["value"].get<double>();
            shown[path] = {number, InBase(number, control.value("unit", "")), std::nullopt, offered};
        } else if (kind == "Select" && control.value("index", -1) >= 0) {
            const json& items = control["items"];
            const int index = control["index"];
            if (index < static_cast<int>(items.size())) {
                const double id = items[index].value("id", 0.0);
                shown[path] = {id, Quantity{id, ""}, std::nullopt, offered};
            }
        } else if (kind == "Toggle" && control.contains("checked")) {
            shown[path] = {0.0, std::nullopt, control["checked"].get<bool>(), offered};
        }
    }
    if (control.contains("children")) CollectShown(control["children"], shown, offeredControls, offered);
}

// The first value under `key` anywhere in the kernel object's dump, or null.
const json* FindValue(const json& node, const std::string& key) {
    if (node.is_object()) {
        if (node.contains(key)) return &node[key];
        for (const auto& [name, child] : node.items())
            if (const json* found = FindValue(child, key)) return found;
    } else if (node.is_array()) {
        for (const json& child : node)
            if (const json* found = FindValue(child, key)) return found;
    }
    return nullptr;
}

std::optional<double> Find(const json& node, const std::string& key) {
    const json* found = FindValue(node, key);
    if (!found || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

// The first object anywhere in the kernel object's dump that holds `key`.
const json* ObjectWith(const json& node, const std::string& key) {
    if (node.is_object() && node.contains(key)) return &node;
    if (node.is_object() || node.is_array())
        for (const auto& [name, child] : node.items())
            if (const json* found = ObjectWith(child, key)) return found;
    return nullptr;
}

// The roughing block of the calculation method the kernel object is set to, or null.
const json* RoughingBlockInUse(const json& kernel) {
    const json* methods = ObjectWith(kernel, "WireframeBasedTpCalcParams");
    if (!methods) return nullptr;
    static const std::map<int, std::string> blocks = {
        {1, "TriangleMeshBasedTpCalcParams"}, {3, "WireframeBasedTpCalcParams"}, {15, "TurningTpCalcParams"}};
    const auto block = blocks.find(methods->value("Method", -1));
    if (block == blocks.end() || !methods->contains(block->second)) return nullptr;
    const json& method = (*methods)[block->second];
    return method.contains("MachiningAreaRoughingParams") ? &method["MachiningAreaRoughingParams"] : nullptr;
}

// The kernel object the conversion makes of the machining, as its dump.
std::optional<json> KernelDump(const ScratchFolder& scratch, const fs::path& document, const std::string& id) {
    fs::remove_all(scratch.Folder() / "bin");
    fs::create_directories(scratch.Folder() / "bin");
    const Outcome run =
        scratch.Kavricam("--developer dev write-bin '" + document.string() + "' --machining '" + id + "' --out bin");
    if (run.exitCode != 0) return std::nullopt;
    // A machining cut in runs (thread milling, cycloids, plunging) writes a
    // folder of kernel files: one per run, and the prototypes of the links
    // between them, which carry no heights of the machining's own.
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Folder() / "bin"))
        if (entry.path().extension() == ".bin" && entry.path().filename().string().find("path_linker") == std::string::npos)
            files.push_back(entry.path());
    if (files.empty()) return std::nullopt;
    std::sort(files.begin(), files.end());
    mwGeoLib geoLib(1);
    try {
        geoLib.Deserialize(files.front().string());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return json::parse(geoLib.ToJson());
    return std::nullopt;
}
}  // namespace

// Every example document, a test of its own so that they run side by side.
class UsedValuesOf : public ::testing::TestWithParam<fs::path> {};

TEST(UsedValues, TheExamplesHoldEveryMachiningTheValuesAreComparedOn) {
    const std::vector<fs::path> documents = ExampleDocuments();
    ASSERT_GE(documents.size(), 6u);
    std::size_t machinings = 0;
    for (const fs::path& document : documents)
        machinings += json::parse(ReadFile(document)).value("machinings", json::array()).size();
    EXPECT_GE(machinings, 49u);
}

// Over every machining of `document`: the form, `defaults` and the kernel
// object agree on every parameter in use or offered to the user, and the form
// offers none out of use.
void ExpectFormDefaultsAndConversionAgree(const fs::path& document) {
    ScratchFolder scratch("used", "property-" + document.stem().stem().string(), "bin");
    int machinings = 0, compared = 0;
    {
        const json doc = json::parse(ReadFile(document));
        for (const json& machining : doc.value("machinings", json::array())) {
            const std::string id = machining.at("id");
            SCOPED_TRACE(document.filename().string() + " " + id);
            const Outcome defaults = scratch.Kavricam("defaults '" + document.string() + "' --machining '" + id + "'");
            ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
            const std::map<std::string, Listed> listed = ParseDefaults(defaults.out);
            ++machinings;

            // The form's dump holds every page's controls.
            const Outcome form =
                scratch.Kavricam("form '" + document.string() + "' --machining '" + id + "' --dump form.json");
            ASSERT_EQ(form.exitCode, 0) << form.err;
            const json dump = json::parse(ReadFile(scratch.Folder() / "form.json"));
            std::map<std::string, Shown> shown;
            std::vector<OfferedControl> offered;
            for (const char* part : {"pages", "external", "secondaryExternal"}) CollectShown(dump["form"][part], shown, offered);
            // A control the user can change sets a value the path takes: one
            // whose value is out of use is disabled or hidden.
            for (const OfferedControl& control : offered) {
                const auto entry = listed.find(control.parameter);
                EXPECT_TRUE(entry == listed.end() || entry->second.inUse)
                    << "\"" << control.caption << "\" (" << control.parameter
                    << ") is drawn enabled, but defaults lists it out of use";
            }
            // A value counts where the path uses it, and wherever the user is
            // offered it: a control left open to typing shows what is cut.
            for (const auto& [path, value] : shown) {
                const auto entry = listed.find(path);
                if (entry == listed.end() || !(entry->second.inUse || value.offered)) continue;
                if (value.checked) {
                    ++compared;
                    EXPECT_EQ(*value.checked ? "true" : "false", entry->second.value)
                        << path << ": the form's box is " << (*value.checked ? "ticked" : "clear");
                    continue;
                }
                if (!value.quantity) continue;
                const std::optional<Quantity> number = ParseListed(entry->second.value);
                if (!number) continue;
                // A number `defaults` lists without a unit has none to disagree
                // on: the form's number is compared as the input writes it, in
                // millimetres where the input shows a length or a length per
                // tooth (the plain numbers a tolerance and a feed per tooth are kept as).
                const Quantity onForm = !number->kind.empty()                   ? *value.quantity
                                        : value.quantity->kind == "length" ? Quantity{value.quantity->value * 1e3, ""}
                                        : value.quantity->kind.empty()     ? *value.quantity
                                                                           : Quantity{value.written, ""};
                ++compared;
                EXPECT_TRUE(Same(onForm, *number)) << path << ": the form shows " << Text(onForm)
                                                   << ", defaults lists " << entry->second.value;
            }

            // The conversion: what the kernel object gets under a key of its own.
            const std::optional<json> kernel = KernelDump(scratch, document, id);
            if (!kernel) continue;
            struct Sent {
                const char* path;
                const char* key;
                const char* unit;  // the unit the kernel takes the number in
            };
            const Sent sentValues[] = {
                {"MachiningRegimes/SpindleSpeed", "SpindleSpeed", "rpm"},
                {"MachiningRegimes/FeedRate", "FeedRate", "mm/min"},
                // The height the links rise to.
                {"AuxiliaryTransformation/MovementLevel/Z", "ClearancePlaneHeight", "mm"},
                {"AuxiliaryTransformations/MovementLevel/Z", "ClearancePlaneHeight", "mm"},
            };
            // A movement level on a tilted plane reaches the kernel as the plane's distance along its normal.
            const json* tilted = FindValue(*kernel, "ConnectToClearanceAlongToolAxisFlag");
            for (const Sent& row : sentValues) {
                const std::string path = row.path;
                if (path.ends_with("MovementLevel/Z") && tilted && tilted->is_boolean() && tilted->get<bool>())
                    continue;
                const auto entry = listed.find(path);
                if (entry == listed.end() || !entry->second.inUse) continue;
                const std::optional<Quantity> number = ParseListed(entry->second.value);
                const std::optional<double> sent = Find(*kernel, row.key);
                if (!number || !sent || number->kind.empty()) continue;
                ++compared;
                const Quantity kernelValue = *InBase(*sent, row.unit);
                EXPECT_TRUE(Same(kernelValue, *number))
                    << path << ": the kernel gets " << *sent << ", defaults lists " << entry->second.value;
            }
            // The layers of the calculation method's roughing block, where the two-axis and the mesh rough
            // strategies (the ones with a strategy type) hand them: the depth step in its mode 0, the layer
            // count in its mode 1.
            const auto listedInUse = [&listed](const char* path) {
                const auto entry = listed.find(path);
                return entry != listed.end() && entry->second.inUse;
            };
            const bool roughingLayers = listedInUse("Strategy/CalculateByDepth") &&
                                        (listed.contains("Strategy/StrategyType") || listed.contains("Strategy/Strategies"));
            if (const json* roughing = roughingLayers ? RoughingBlockInUse(*kernel) : nullptr) {
                const int mode = roughing->value("DepthStepMode", -1);
                for (const auto& [path, key, inMode] : {std::tuple<std::string, std::string, int>{"Strategy/DepthStep", "DepthStep", 0},
                                                        {"Strategy/LayersNumber", "NumberOfSlices4DepthStep", 1}}) {
                    const auto entry = listed.find(path);
                    if (mode != inMode || entry == listed.end() || !entry->second.inUse) continue;
                    const std::optional<Quantity> number = ParseListed(entry->second.value);
                    const std::optional<double> sent = Find(*roughing, key);
                    if (!number || !sent) continue;
                    ++compared;
                    const Quantity kernelValue = number->kind.empty() ? Quantity{*sent, ""} : *InBase(*sent, "mm");
                    EXPECT_TRUE(Same(kernelValue, *number))
                        << path << ": the kernel gets " << *sent << ", defaults lists " << entry->second.value;
                }
            }
            const json* turningBlock = FindValue(*kernel, "TurningTpCalcParams");
            // A thread's cutting direction, Left 0 and Right 1 for the kernel as for the parameter.
            if (turningBlock && turningBlock->value("Pattern", -1) == 6 && listedInUse("Geometry/CuttingDirection")) {
                const std::optional<Quantity> direction = ParseListed(listed.at("Geometry/CuttingDirection").value);
                ASSERT_TRUE(direction);
                ++compared;
                EXPECT_EQ(turningBlock->value("CuttingDirection", -1), static_cast<int>(direction->value))
                    << "the kernel cuts the thread the other way";
            }
            // A turning face's passes: the kernel cuts one more than the rough cuts it gets, a step apart,
            // and they cover the total depth listed.
            const json* multi = FindValue(*kernel, "MultiCutsRoughParams");
            if (turningBlock && multi && turningBlock->value("Pattern", -1) == 3 && listedInUse("Strategy/TotalDepth") &&
                listed.contains("Strategy/MultiPassesNumber")) {
                const int sentPasses =
                    multi->value("MultiCutsFlg", false) ? multi->value("NumberOfRoughCuts", 0) + 1 : 1;
                const std::optional<Quantity> passes = ParseListed(listed.at("Strategy/MultiPassesNumber").value);
                const std::optional<Quantity> depth = ParseListed(listed.at("Strategy/TotalDepth").value);
                ASSERT_TRUE(passes && depth);
                ++compared;
                EXPECT_EQ(sentPasses, static_cast<int>(passes->value)) << "the kernel cuts " << sentPasses << " passes";
                const double stepMm = sentPasses > 1 ? turningBlock->value("Stepover", 0.0) : depth->value * 1e3;
                EXPECT_GE(sentPasses * stepMm, depth->value * 1e3 - 1e-6) << "the passes leave stock";
                if (sentPasses > 1) {
                    EXPECT_LT((sentPasses - 1) * stepMm, depth->value * 1e3) << "a pass cuts air";
                }
            }
        }
    }
    if (machinings > 0) {
        EXPECT_GT(compared, machinings);
    }
}

TEST_P(UsedValuesOf, FormDefaultsAndConversionAgreeOnEveryParameterInUse) { ExpectFormDefaultsAndConversionAgree(GetParam()); }

// The same in documents measured in inches: the milling one with the face's
// height left to the top of the stock it faces, the hole-making one with its
// tap's feeds per turn, the turning one with its feeds per turn.
TEST(UsedValues, FormDefaultsAndConversionAgreeInInchDocuments) {
    const auto inches = [](json& document) { document["units"]["length"] = "in"; };
    const ExampleCopy milling("milling", "kavricam-e2e-used-inch-", [&inches](json& document) {
        inches(document);
        MachiningOf(document, "face-stock")["parameters"].erase("Geometry/DrivingPlane/Numeric");
    });
    const ExampleCopy plate("plate", "kavricam-e2e-used-inch-", inches);
    // The shaft's solid is read in the millimetres its file gives: the bar,
    // the frame and the points it is placed by are given in inches, so that
    // the job is the shaft's, not a 2.7 m bar with the shaft at its far end,
    // whose rough each later machining's conversion works out for the stock
    // it leaves.
    const ExampleCopy shaft("shaft", "kavricam-e2e-used-inch-", [&inches](json& document) {
        inches(document);
        const auto toInches = [](json& point) {
            for (json& v : point) v = v.get<double>() / 25.4;
        };
        for (json& frame : document["coordinateSystems"]) toInches(frame["origin"]);
        for (json& point : document["points"]) toInches(point["position"]);
        for (json& zone : document["safetyZones"])
            if (zone.contains("position")) toInches(zone["position"]);
        for (json& body : document["bodies"]) {
            if (!body.contains("cylinder")) continue;
            json& cylinder = body["cylinder"];
            toInches(cylinder["base"]);
            cylinder["radius"] = cylinder["radius"].get<double>() / 25.4;
            cylinder["height"] = cylinder["height"].get<double>() / 25.4;
        }
    });
    for (const ExampleCopy* job : {&milling, &plate, &shaft}) ExpectFormDefaultsAndConversionAgree(job->File());
}

INSTANTIATE_TEST_SUITE_P(Examples, UsedValuesOf, ::testing::ValuesIn(ExampleDocuments()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(UsedValues, DefaultsNamesEachSourceOfAValue) {
    struct Case {
        const char* document;
        const char* machining;
        const char* parameter;
        const char* value;
        const char* source;
    };
    const Case cases[] = {
        {"plate/plate.kcam.json", "pocket", "MachiningRegimes/PlungeFeedRate/Percentage", "40", "document"},
        {"plate/plate.kcam.json", "pocket", "MachiningRegimes/TeethNum", "3", "tool"},
        // 40 % of the 500 mm/min feed: what the path plunges at.
        {"plate/plate.kcam.json", "pocket", "MachiningRegimes/PlungeFeedRate/Total", "200 mm/min", "model"},
        {"plate/plate.kcam.json", "pocket", "MachiningRegimes/FeedRate", "500 mm/min", "type default"},
        {"pdm/shop.kcam.json", "rough", "Geometry/GlobalOffset", "0.2 mm", "part allowance"},
        // The vice asks for 2 mm between it and the tool.
        {"plate/plate.kcam.json", "countersink", "Geometry/SafeGap", "2 mm", "fixture"},
        // A tap's feed is a length per turn; it feeds by its pitch.
        {"plate/plate.kcam.json", "tap", "MachiningRegimes/FeedRate", "1.25 mm/rev", "document"},
        {"plate/plate.kcam.json", "tap", "MachiningRegimes/TurnFeed", "1.25 mm/rev", "tool"},
        // A two-axis pocket has no automatic entry: it starts from its start-and-end point.
        {"milling/milling.kcam.json", "pocket-offsets", "AuxiliaryTransformations/EntryAndExit/ApproachRetract/FirstEntry",
         "3 (StartEndPoint)", "strategy"},
        // 100 % of the 10 mm cutter: the length the conversion hands on.
        {"milling/milling.kcam.json", "pocket-offsets", "AuxiliaryTransformations/ExtLeadInOut/LeadInLengthValue",
         "10 mm", "tool"},
        // A rough clears the stock, whatever the switch holds.
        {"milling/milling.kcam.json", "pocket-offsets", "Geometry/UseStock", "true", "strategy"},
        // The blade parts off at the tilt its holder gives it.
        {"shaft/shaft.kcam.json", "part-off", "Strategy/TurningParams/TiltAngle", "180 \u00b0", "tool"},
        // A counterbore's leads always allow for its pilot.
        {"plate/plate.kcam.json", "counterbore", "AuxiliaryTransformation/LeadInOut/LeadInUseToolEntryPart", "true",
         "strategy"},
        // No safety zone for the movement level to follow.
        {"pdm/shop.kcam.json", "drill", "AuxiliaryTransformation/MovementLevel/SafetyZoneUse", "false", "model"},
    };
    ScratchFolder scratch("used", "sources", "bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machining) + " " + c.parameter);
        const fs::path document = Kavri::Testing::ExamplesFolder() / c.document;
        const Outcome run = scratch.Kavricam("defaults '" + document.string() + "' --machining " + c.machining);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto listed = ParseDefaults(run.out);
        const auto entry = listed.find(c.parameter);
        ASSERT_NE(entry, listed.end()) << run.out;
        EXPECT_EQ(entry->second.value, c.value);
        EXPECT_EQ(entry->second.source, c.source);
    }
}

// A check compares, and its message shows, the value used: a movement level
// taken from the model passes the clearance check it passes in `defaults`;
// a tap's feed is told in millimetres per turn.
TEST(UsedValues, ChecksCompareAndShowTheValueUsed) {
    struct Case {
        const char* machining;
        const char* parameter;
        nlohmann::json value;
        const char* unwanted;  // no line of validate's may hold this
        const char* wanted;    // empty: validate passes
    };
    const std::string entry = "AuxiliaryTransformation/EntryAndExit/ApproachRetract/";
    const Case cases[] = {
        {"drill-through", "FirstEntry", 4, "MovementLevel/Z", ""},
        {"tap", "FirstEntry", 5, "MovementLevel/Z", ""},
        {"thread-m8", "LastExit", 4, "MovementLevel/Z", ""},
        {"tap", "MachiningRegimes/FeedRate", 0, "FeedRate = 0 mm/min", "MachiningRegimes/FeedRate = 0 mm/rev"},
        // The spindle's check is filed under the spindle speed, not under the feed that follows it.
        {"tap", "MachiningRegimes/SpindleSpeed", {{"value", 0}, {"unit", "rpm"}}, "rev/min\tMachiningRegimes/FeedRate",
         "Spindle speed > 0 rev/min\tMachiningRegimes/SpindleSpeed = 0 rev/min"},
    };
    for (const Case& c : cases) {
        const std::string parameter =
            std::string(c.parameter).starts_with("Machining") ? c.parameter : entry + c.parameter;
        SCOPED_TRACE(std::string(c.machining) + " " + parameter);
        Kavri::Testing::ExampleCopy job("plate", "kavricam-e2e-used-checks-", [&](json& document) {
            Kavri::Testing::MachiningOf(document, c.machining)["parameters"][parameter] = c.value;
        });
        ScratchFolder scratch("used", "checks", "bin");
        const Outcome run = scratch.Kavricam("validate '" + job.File().string() + "' --machining " + c.machining);
        EXPECT_EQ(run.out.find(c.unwanted), std::string::npos) << run.out;
        if (*c.wanted) {
            EXPECT_NE(run.out.find(c.wanted), std::string::npos) << run.out;
            EXPECT_EQ(run.exitCode, 1);
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        }
    }
}

}  // namespace KAVRI_UNIT_ID

namespace KAVRI_UNIT_ID {

// A plain number that counts millimetres (a tolerance, a feed per turn)
// follows the document's length unit; a feed per turn takes the length-per-
// turn units and refuses units of another kind. The inch plate's tap has a
// pitch of 0.05 in, and its feed, 0.05 in per turn, fits it however written.
TEST(UsedValues, PlainNumbersFollowTheDocumentsLengthAndFeedsPerTurnTakeTheirUnits) {
    struct Case {
        nlohmann::json feed;
        const char* wanted;  // in validate's output; empty: validate passes
    };
    const Case cases[] = {
        {0.05, ""},
        {{{"value", 0.05}, {"unit", "in/rev"}}, ""},
        {{{"value", 1.27}, {"unit", "mm/rev"}}, ""},
        {{{"value", 1.25}, {"unit", "m/min"}}, "the unit \"m/min\" does not fit this value, a feed per turn; use one of"},
        {{{"value", 0.05}, {"unit", "in/min"}}, "the unit \"in/min\" does not fit this value, a feed per turn"},
        {{{"value", 400}, {"unit", "rpm"}}, "the unit \"rpm\" does not fit this value, a feed per turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed.dump());
        Kavri::Testing::ExampleCopy job("plate", "kavricam-e2e-used-inch-units-", [&c](json& document) {
            document["units"]["length"] = "in";
            for (json& tool : document["tools"])
                if (tool["id"] == "tap-m8") tool["parameters"] = {{"Diameter", 0.315}, {"Pitch", 0.05}, {"CoreDiameter", 0.26},
                                                                  {"ThreadStandard", "Metric"}, {"ThreadDirection", "Right"}};
            json& tap = Kavri::Testing::MachiningOf(document, "tap");
            tap["parameters"]["MachiningRegimes/FeedRate"] = c.feed;
            tap["parameters"]["Strategy/CutTolerance"] = 0.0008;
            for (json& hole : tap["parameters"]["Geometry/Holes"]) {
                hole["Diameter"] = 0.315;
                hole["Depth"] = 0.4;
            }
        });
        ScratchFolder scratch("used", "inch-units", "bin");
        const Outcome run = scratch.Kavricam("validate '" + job.File().string() + "' --machining tap");
        if (*c.wanted) {
            EXPECT_NE((run.out + run.err).find(c.wanted), std::string::npos) << run.out << run.err;
            EXPECT_NE(run.exitCode, 0);
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        const Outcome defaults = scratch.Kavricam("defaults '" + job.File().string() + "' --machining tap");
        ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
        const auto listed = ParseDefaults(defaults.out);
        EXPECT_EQ(listed.at("MachiningRegimes/FeedRate").value, "1.27 mm/rev");
        EXPECT_EQ(listed.at("Strategy/CutTolerance").value, "0.02032 mm");
    }
}

}  // namespace KAVRI_UNIT_ID

namespace KAVRI_UNIT_ID {

// A list written by number (the geometry quality scale has no value names):
// a name or a number outside it is refused with each entry's number and
// caption, never with empty names.
TEST(UsedValues, ANumberedListRefusesWithItsNumbersAndCaptions) {
    for (const nlohmann::json& value : {nlohmann::json("Rough"), nlohmann::json(7)}) {
        SCOPED_TRACE(value.dump());
        Kavri::Testing::ExampleCopy job("mould", "kavricam-e2e-used-numbered-", [&](json& document) {
            Kavri::Testing::MachiningOf(document, "plunge-rough")["parameters"]["Geometry/GeometryQuality"] = value;
        });
        ScratchFolder scratch("used", "numbered", "bin");
        const Outcome run = scratch.Kavricam("validate '" + job.File().string() + "' --machining plunge-rough");
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find("0 (Very high), 1 (High), 2 (Standard), 3 (Low), 4 (Very low)"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("\"\""), std::string::npos) << run.err;
    }
}

}  // namespace KAVRI_UNIT_ID

namespace KAVRI_UNIT_ID {

// A value changes the path exactly where `defaults` lists it in use: changed
// by itself on the example's machining, with the values first set that put
// it in the state the row names.
TEST(UsedValues, AValueChangesThePathExactlyWhereItIsListedInUse) {
    struct Case {
        const char* example;
        const char* machining;
        const char* what;
        json set;  // the state, set first
        const char* parameter;
        json value;
        bool inUse;
    };
    const json conicalFace = {{"Geometry/Element", {{"body", "shaft"}, {"face", 13}}}, {"Geometry/UseConicalThread", false}};
    const Case cases[] = {
        // An internal thread's approach and retract are fed: the form offers no rapid.
        {"plate", "thread-m8", "internal thread", json::object(), "MachiningRegimes/IsRapidApproachFeedRate", true, false},
        {"plate", "thread-m8", "internal thread", json::object(), "MachiningRegimes/IsRapidRetractFeedRate", true, false},
        // Beside an external thread each runs at rapid or at its feed as switched.
        {"plate", "thread-boss", "external thread", json::object(), "MachiningRegimes/IsRapidApproachFeedRate", true, true},
        {"plate", "thread-boss", "external thread", json::object(), "MachiningRegimes/IsRapidRetractFeedRate", true, true},
        {"plate", "thread-boss", "external thread", json::object(), "MachiningRegimes/ApproachFeedRate",
         {{"value", 250}, {"unit", "mm/min"}}, true},
        {"plate", "thread-boss", "external thread at rapid", {{"MachiningRegimes/IsRapidRetractFeedRate", true}},
         "MachiningRegimes/RetractFeedRate", {{"value", 250}, {"unit", "mm/min"}}, false},
        {"plate", "drill-through", "drilling", json::object(), "MachiningRegimes/IsRapidRetractFeedRate", false, true},
        // A thread on a cone not marked conical is measured the way it is cut.
        {"shaft", "thread", "cone not marked conical", conicalFace, "Geometry/ConicalThread", 0, false},
        // A two-axis rough clears the stock whatever its switch holds in the document: it takes the expansion.
        {"milling", "pocket-offsets", "rough, stock switch off", json::object(), "Geometry/GoingBeyondStock",
         {{"value", 5}, {"unit", "mm"}}, true},
        // A rough clears what its contours enclose: the side a profile cuts on is not its.
        {"milling", "pocket-offsets", "rough", json::object(), "Geometry/CutSide", "Inside", false},
        // A plunge rough cuts every layer at the section level, also from the part's own geometry.
        {"mould", "plunge-rough", "first layer's section, from the part", json::object(), "Geometry/SectionLevel/Numeric",
         30, true},
        {"mould", "plunge-rough", "the part's own geometry", json::object(), "Geometry/GeometryQuality", 3, false},
        // The links between a plunge's layers rise as the layer transition says.
        {"mould", "plunge-turned", "several layers", json::object(), "AuxiliaryTransformation/Transition/LayerTransitionType",
         "WorkPlane", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machining) + ", " + c.what + ": " + c.parameter);
        const Kavri::Testing::Sweep sweep(c.example, c.machining);
        json base = sweep.Base();
        for (const auto& [path, value] : c.set.items()) base["machinings"][0]["parameters"][path] = value;
        json changed = base;
        changed["machinings"][0]["parameters"][c.parameter] = c.value;
        const auto listed = sweep.Defaults(base);
        ASSERT_TRUE(listed.count(c.parameter));
        EXPECT_EQ(listed.at(c.parameter).inUse, c.inUse);
        std::string refusal;
        const auto before = sweep.Generate(base, refusal);
        ASSERT_TRUE(before) << refusal;
        const auto after = sweep.Generate(changed, refusal);
        ASSERT_TRUE(after) << refusal;
        EXPECT_EQ(*before != *after, c.inUse);
    }
}

}  // namespace KAVRI_UNIT_ID
