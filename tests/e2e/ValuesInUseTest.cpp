// Values whose use hangs on another's state: `defaults` lists each in use
// exactly where changing it changes the path. A face's or part-off's outer
// diameter while the stock is in use (the cut starts off the stock), a
// pocket's tool at the borders without area elements, the safety gap of a
// pocket whose level follows the safety zone, and of a drilling that neither
// enters nor leaves at the clearance plane nor moves safely between holes.

#include "PathChecker.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using nlohmann::json;
using namespace Kavri::Testing;

namespace {

struct UseCase {
    const char* name;
    const char* example;
    const char* machining;
    json state;        // written besides the value tried
    std::string value;  // its path
    json from, to;     // the two values tried
    bool inUse;
};

void PrintTo(const UseCase& c, std::ostream* os) { *os << c.name; }

const char* const kLevel = "AuxiliaryTransformations/MovementLevel/";
const char* const kHoleLevel = "AuxiliaryTransformation/MovementLevel/";

std::vector<UseCase> Cases() {
    const json noStock = {{"Geometry/UseStock", false}, {"Geometry/OuterDiameter/TotalOffsetMode", false}};
    const json ownDiameter = {{"Geometry/OuterDiameter/TotalOffsetMode", false}};
    const std::string gap = std::string(kLevel) + "SafetyMovementGap", holeGap = std::string(kHoleLevel) + "SafetyMovementGap";
    const std::string entry = "AuxiliaryTransformation/EntryAndExit/ApproachRetract/FirstEntry";
    const std::string movementType = std::string(kHoleLevel) + "SafetyMovementType";
    return {
        {"FaceOuterDiameterWithTheStock", "shaft", "face", ownDiameter, "Geometry/OuterDiameter/Numeric", 60, 40, false},
        {"FaceOuterDiameterWithoutTheStock", "shaft", "face", noStock, "Geometry/OuterDiameter/Numeric", 60, 40, true},
        // Within the blade's reach without the stock.
        {"PartOffOuterDiameterWithTheStock", "shaft", "part-off", ownDiameter, "Geometry/OuterDiameter/Numeric", 46, 40,
         false},
        {"PartOffOuterDiameterWithoutTheStock", "shaft", "part-off", noStock, "Geometry/OuterDiameter/Numeric", 46, 40,
         true},
        {"PocketBorderWithoutAreaElements", "plate", "pocket", json::object(), "Geometry/CommonBorder", "InsideLWA",
         "BeyondLWA", false},
        {"PocketSafetyGapUnderTheZone", "plate", "pocket", json::object(), gap, 10, 40, false},
        {"PocketSafetyGapWithoutTheZone", "plate", "pocket", {{std::string(kLevel) + "SafetyZoneUse", false}}, gap,
         10, 40, true},
        {"DrillSafetyGapFromTheStartPoint", "plate", "drill-through", json::object(), holeGap, 150, 40, false},
        {"DrillSafetyGapFromTheClearancePlane", "plate", "drill-through", {{entry, 4}}, holeGap, 150, 40, true},
        // A safe movement between areas runs at the incremental level the gap raises.
        {"DrillSafetyGapOfASafeMovementBetweenAreas", "plate", "drill-through",
         {{"AuxiliaryTransformation/Transition/AreaTransitionType", "SafeMovement"}}, holeGap, 150, 60, true},
        // Direct or horizontal is the way of a safe movement, between holes of unequal heights here.
        {"DrillSafetyMovementTypeWithoutSafeMovements", "plate", "drill-through", json::object(), movementType, "Direct",
         "Horizontal", false},
        {"DrillSafetyMovementTypeOfSafeMovements", "plate", "drill-through",
         {{"AuxiliaryTransformation/Transition/HoleTransitionType", "SafeMovement"},
          {"AuxiliaryTransformation/Transition/AreaTransitionType", "SafeMovement"},
          {"Geometry/Holes", json::parse(R"([{"Point": {"object": "hole-1"}, "Diameter": 8, "Depth": 20},
                                             {"Point": {"object": "boss-top"}, "Diameter": 8, "Depth": 6},
                                             {"Point": {"object": "hole-4"}, "Diameter": 8, "Depth": 20}])")}},
         movementType, "Direct", "Horizontal", true},
    };
}

// The document with only the machining, its state and the value.
json Job(const UseCase& c, const json& value) {
    std::ifstream in(ExamplesFolder() / c.example / (std::string(c.example) + ".kcam.json"));
    json document = json::parse(in);
    json kept = json::array();
    for (json m : document["machinings"]) {
        if (m["id"] != c.machining) continue;
        for (const auto& [path, v] : c.state.items()) m["parameters"][path] = v;
        m["parameters"][c.value] = value;
        kept.push_back(m);
    }
    document["machinings"] = kept;
    return document;
}

// `defaults`' "in use" of the path.
std::string ListedUse(const std::string& out, const std::string& path) {
    for (const std::string& line : Lines(out)) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        if (cells.size() == 5 && cells[0] == path) return cells[4];
    }
    return "not listed";
}

class ValuesInUse : public ::testing::TestWithParam<UseCase> {};

TEST_P(ValuesInUse, AValueIsListedInUseExactlyWhereItChangesThePath) {
    const UseCase& c = GetParam();
    const ScratchFolder scratch("values-in-use", c.name, "out", ExamplesFolder() / c.example);
    std::vector<std::string> paths;
    for (const json& value : {c.from, c.to}) {
        std::ofstream(scratch.Folder() / "job.kcam.json") << Job(c, value).dump(1);
        const Outcome listing = scratch.Kavricam(std::string("defaults job.kcam.json --machining ") + c.machining);
        ASSERT_EQ(listing.exitCode, 0) << listing.err;
        EXPECT_EQ(ListedUse(listing.out, c.value), c.inUse ? "yes" : "no") << value.dump();
        std::filesystem::remove_all(scratch.Folder() / "out");
        std::filesystem::create_directories(scratch.Folder() / "out");
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        ASSERT_EQ(generate.exitCode, 0) << generate.err;
        std::ifstream stages(scratch.Folder() / "out" / (std::string(c.machining) + ".stages.txt"));
        paths.push_back(std::string(std::istreambuf_iterator<char>(stages), {}));
        ASSERT_FALSE(paths.back().empty());
    }
    if (c.inUse) EXPECT_NE(paths[0], paths[1]) << c.value << " in use changes nothing";
    else EXPECT_EQ(paths[0], paths[1]) << c.value << " listed out of use changes the path";
}

INSTANTIATE_TEST_SUITE_P(Examples, ValuesInUse, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace KAVRI_UNIT_ID
