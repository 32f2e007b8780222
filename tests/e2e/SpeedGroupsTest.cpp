// A feed or speed given as a total or as a percentage of the main one, typed
// in a document as a CAM user types it: for every such group a strategy uses,
// the total typed is what `kavricam defaults` lists and what the generated
// path runs at (a Feedrate or SpindleSpeed stage of that number), and a
// percentage typed gives the total `defaults` lists from it.

#include "ExampleCopy.h"
#include "PathChecker.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using nlohmann::json;

using namespace Kavri::Testing;

struct Case {
    const char* example;
    const char* machining;
    // A machining that cuts no lead arcs has no move to run at its lead feeds.
    bool leadArcs = true;
};

// One machining of each strategy that uses speed groups (tapping uses none).
const Case kCases[] = {
    {"milling", "pocket-offsets"}, {"milling", "slot"},       {"milling", "face-stock", false},
    {"milling", "slope-edge"},     {"mould", "rough-offsets"}, {"mould", "finish-cusp-offsets"},
    {"mould", "plunge-rough"},     {"plate", "centre-holes"},  {"plate", "countersink"},
    {"plate", "counterbore"},      {"plate", "drill-through"}, {"plate", "ream"},             {"plate", "thread-m8"},
};

namespace {

struct Listed {
    std::string value;
    bool inUse = false;
};

// `defaults`: "path<TAB>value<TAB>default<TAB>source<TAB>in use" after a header line.
std::map<std::string, Listed> ParseDefaults(const std::string& out) {
    std::map<std::string, Listed> listed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        if (cells.size() == 5 && cells[0] != "parameter") listed[cells[0]] = {cells[1], cells[4] == "yes"};
    }
    return listed;
}

// The number and unit of a listed value ("250 mm/min").
std::pair<double, std::string> NumberOf(const std::string& text) {
    size_t end = 0;
    const double number = std::stod(text, &end);
    std::string unit = text.substr(end);
    if (!unit.empty() && unit[0] == ' ') unit = unit.substr(1);
    return {number, unit};
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); }

std::map<std::string, Listed> Defaults(const ExampleCopy& copy, const std::string& machining) {
    const Outcome run = RunKavricam(copy.File().parent_path(),
                                    "defaults '" + copy.File().string() + "' --machining '" + machining + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ParseDefaults(run.out);
}

// The speed groups the machining uses: the paths of the groups whose Total `defaults` lists in use.
std::vector<std::string> GroupsInUse(const std::map<std::string, Listed>& listed) {
    std::vector<std::string> groups;
    for (const auto& [path, row] : listed) {
        if (!row.inUse || !path.ends_with("/Total")) continue;
        const std::string group = path.substr(0, path.size() - 6);
        if (listed.contains(group + "/Percentage") && listed.contains(group + "/IsTotal")) groups.push_back(group);
    }
    return groups;
}

// The feeds per minute and spindle speeds the generated path sets.
struct PathRegimes {
    std::vector<double> feeds, speeds;
    bool Has(const std::vector<double>& values, double wanted) const {
        for (double v : values)
            if (Near(v, wanted)) return true;
        return false;
    }
};

std::optional<PathRegimes> Generate(const ExampleCopy& copy, const std::string& machining) {
    const fs::path folder = copy.File().parent_path();
    fs::create_directories(folder / "out");
    const Outcome run = RunKavricam(folder, "generate '" + copy.File().string() + "' --machining '" + machining +
                                                "' --out out");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (run.exitCode != 0) return std::nullopt;
    PathRegimes regimes;
    for (const auto& entry : fs::directory_iterator(folder / "out")) {
        if (entry.path().extension() != ".json") continue;
        for (const CheckStage& stage : ReadStagesJson(entry.path()).stages) {
            if (stage.kind == "Feedrate" && stage.mode == 0) regimes.feeds.push_back(stage.feed);
            if (stage.kind == "SpindleSpeed") regimes.speeds.push_back(stage.speed);
        }
    }
    return regimes;
}

}  // namespace

// One machining of each strategy, a test of its own so that they run side by side.
// A row goes by its name in the test's listing.
void PrintTo(const Case& row, std::ostream* out) { *out << row.example << " " << row.machining; }

class SpeedGroupsOf : public ::testing::TestWithParam<Case> {};

TEST_P(SpeedGroupsOf, ATypedTotalIsListedAndCutAtAndATypedPercentageIsListed) {
    const Case c = GetParam();
    const ExampleCopy original(c.example, "speed-groups-");
    const std::vector<std::string> groups = GroupsInUse(Defaults(original, c.machining));
    ASSERT_FALSE(groups.empty()) << "the machining uses no speed group";
    int distinct = 0;
    for (const std::string& group : groups) {
        SCOPED_TRACE(group);
        const bool spindle = group.find("Spindle") != std::string::npos;
        // A number no default of any example holds, set with IsTotal as a user would.
        const double total = (spindle ? 1733.0 : 137.0) + 2.0 * distinct++;
        const char* unit = spindle ? "rpm" : "mm/min";
        for (const bool withFlag : {true, false}) {
            SCOPED_TRACE(withFlag ? "with IsTotal true" : "the total alone");
            const ExampleCopy typed(c.example, "speed-groups-", [&](json& document) {
                json& parameters = MachiningOf(document, c.machining)["parameters"];
                parameters.erase(group + "/Percentage");
                parameters[group + "/Total"] = {{"value", total}, {"unit", unit}};
                if (withFlag) parameters[group + "/IsTotal"] = true;
            });
            const std::map<std::string, Listed> listed = Defaults(typed, c.machining);
            ASSERT_TRUE(listed.contains(group + "/Total"));
            const auto [number, listedUnit] = NumberOf(listed.at(group + "/Total").value);
            EXPECT_TRUE(Near(number, total) && listedUnit == (spindle ? "rev/min" : unit))
                << "typed " << total << " " << unit << ", defaults lists " << listed.at(group + "/Total").value;
            EXPECT_EQ(listed.at(group + "/IsTotal").value, "true");
            if (!withFlag) continue;
            if (!c.leadArcs && (group.ends_with("/PlungeFeedRate") || group.ends_with("/LeadOutFeedRate"))) continue;
            const std::optional<PathRegimes> path = Generate(typed, c.machining);
            ASSERT_TRUE(path);
            EXPECT_TRUE(path->Has(spindle ? path->speeds : path->feeds, total))
                << "the path never runs at the " << total << " " << unit << " typed";
        }

        // A percentage typed: the total follows it, and the group counts by the percentage.
        const ExampleCopy byPercentage(c.example, "speed-groups-", [&](json& document) {
            json& parameters = MachiningOf(document, c.machining)["parameters"];
            parameters.erase(group + "/Total");
            parameters[group + "/Percentage"] = 50;
        });
        const std::map<std::string, Listed> listed = Defaults(byPercentage, c.machining);
        EXPECT_EQ(listed.at(group + "/IsTotal").value, "false");
        EXPECT_TRUE(Near(NumberOf(listed.at(group + "/Percentage").value).first, 50.0));
    }
}

TEST(SpeedGroups, ADocumentThatSetsBothSidesOrContradictsIsTotalIsRefusedWithTheWayOut) {
    struct Contradiction {
        json parameters;
        const char* says;
    };
    const std::string group = "MachiningRegimes/PlungeFeedRate";
    const Contradiction cases[] = {
        {{{group + "/Total", 150}, {group + "/Percentage", 40}}, "set its IsTotal too"},
        {{{group + "/Total", 150}, {group + "/IsTotal", false}}, "set IsTotal true or leave it out"},
        {{{group + "/Percentage", 40}, {group + "/IsTotal", true}}, "set IsTotal false or leave it out"},
    };
    for (const Contradiction& contradiction : cases) {
        const ExampleCopy copy("plate", "speed-groups-", [&](json& document) {
            json& parameters = MachiningOf(document, "thread-m8")["parameters"];
            parameters.erase(group + "/Total");
            for (const auto& [path, value] : contradiction.parameters.items()) parameters[path] = value;
        });
        const Outcome run = RunKavricam(copy.File().parent_path(), "validate '" + copy.File().string() + "'");
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(contradiction.says), std::string::npos) << run.err;
    }
    // Both sides with IsTotal saying which: read, the flag deciding.
    const ExampleCopy both("plate", "speed-groups-", [&](json& document) {
        json& parameters = MachiningOf(document, "thread-m8")["parameters"];
        parameters[group + "/Percentage"] = 40;
        parameters[group + "/IsTotal"] = true;
    });
    const std::map<std::string, Listed> listed = Defaults(both, "thread-m8");
    EXPECT_EQ(listed.at(group + "/Total").value, "200 mm/min");
}

INSTANTIATE_TEST_SUITE_P(Strategies, SpeedGroupsOf, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = std::string(info.param.example) + "_" + info.param.machining;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace KAVRI_UNIT_ID
