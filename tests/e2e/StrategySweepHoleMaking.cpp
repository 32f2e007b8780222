// The hole-making machinings of the strategy parameter sweep.

#include "StrategySweep.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace Kavri::Testing {

using nlohmann::json;

namespace {

// Holes linked both closer and farther than the gap (a share of the tool's
// diameter), the closer ones by a line at the feed, the farther ones by a
// spline (in chords within the cut tolerance), entered at the safety gap's
// level and left at the movement level, which is tilted and not the safety
// zone's: the gap, both transitions and movements, the tolerance, the safety
// gap, the last exit and the level's point and orientation show.
json HolesLinked(int gapPercent) {
    json set = {{"AuxiliaryTransformation/Transition/HoleTransitionType", 2},
                {"AuxiliaryTransformation/Transition/HoleMovementType", 0},
                {"AuxiliaryTransformation/Transition/AreaTransitionType", 2},
                {"AuxiliaryTransformation/Transition/AreaMovementType", 1},
                {"AuxiliaryTransformation/Transition/AreaMinDistancePercent", gapPercent},
                {"AuxiliaryTransformation/EntryAndExit/ApproachRetract/FirstEntry", 4},
                {"AuxiliaryTransformation/EntryAndExit/ApproachRetract/LastExit", 5},
                {"AuxiliaryTransformation/MovementLevel/InheritedZ", false},
                {"AuxiliaryTransformation/MovementLevel/Z", 50}};
    set.update(TiltedLevel("AuxiliaryTransformation/MovementLevel/"));
    return set;
}

// The same with the machining's holes replaced by these, where the example
// has one hole: 18 mm and 20.6 mm apart, either side of the gap.
json HolesLinked(int gapPercent, const json& holes) {
    json set = HolesLinked(gapPercent);
    set["Geometry/Holes"] = holes;
    return set;
}

// The thread mill's holes replaced by threads 20.6 mm and 60 mm apart,
// linked as above, the farther ones by `farther` (a transition kind).
json ThreadsLinked(int gapPercent, int farther) {
    // (Their pitch is left to the geometry's, so that the geometry's shows.)
    json set = HolesLinked(gapPercent);
    set["AuxiliaryTransformation/Transition/AreaTransitionType"] = farther;
    set["Geometry/ThreadMillingHoles"] = json::array();
    for (const char* hole : {"sink-top", "thread-1", "thread-2"})
        set["Geometry/ThreadMillingHoles"].push_back(
            {{"Point", {{"object", hole}}}, {"Diameter", 8}, {"Depth", 10}, {"ThreadHeight", 0.6766}});
    return set;
}

// Holes either side of the plate's clamp, one beside the boss (which the tool
// standing above it meets), the boss's top and holes 51.4 mm and 69.3 mm from
// it: linked by safe movements where closer than 56 mm (a share of the tool's
// diameter), the links between holes of unequal height, the fixture kept off
// and the hole the tool cannot reach without cutting the boss show.
StrategySweepCase ObstaclesInTheWay(const char* machining, double toolDiameter, double diameter, double depth) {
    json holes = json::array();
    for (const char* hole : {"thread-1", "thread-2", "boss-side", "hole-1", "boss-top", "hole-4"})
        holes.push_back({{"Point", {{"object", hole}}}, {"Diameter", diameter}, {"Depth", depth}});
    json set = HolesLinked(static_cast<int>(std::lround(5600 / toolDiameter)), holes);
    set["AuxiliaryTransformation/Transition/HoleTransitionType"] = 4;
    return {"plate", machining, set, "obstacles", {"Geometry/", "*/MovementLevel/SafetyMovementType"}};
}

// The example's holes, linked as HolesLinked says, where the tool standing
// on each hole and every move between them keep clear of the part and the
// fixture: the checks that keep the tool off them change nothing.
std::vector<Unseen> ClearOfPartAndFixture() {
    return {{"Geometry/GougeCheck", HolesClearOfPartAndFixture("plate")},
            {"Geometry/CollisionControl", HolesClearOfPartAndFixture("plate")},
            {"Geometry/UseFixture", HolesClearOfPartAndFixture("plate")}};
}
StrategySweepCase Plain(const char* machining, json set) {
    return {"plate", machining, std::move(set), nullptr, {}, ClearOfPartAndFixture()};
}

}  // namespace

std::vector<StrategySweepCase> HoleMakingSweepCases() {
    return {
    Plain("drill-through", HolesLinked(1300)),
    Plain("centre-holes", HolesLinked(1000)),
    Plain("countersink",
     HolesLinked(120, json::parse(R"([{"Point": {"object": "hole-1"}, "Diameter": 12, "Depth": 5},
                                      {"Point": {"object": "sink-top"}, "Diameter": 12, "Depth": 5},
                                      {"Point": {"object": "thread-1"}, "Diameter": 12, "Depth": 5}])"))),
    Plain("counterbore",
     HolesLinked(175, json::parse(R"([{"Point": {"object": "hole-2"}, "Diameter": 11, "Depth": 6},
                                      {"Point": {"object": "cbore-top"}, "PairObject": {"object": "cbore-floor"},
                                       "Diameter": 11, "Depth": 6},
                                      {"Point": {"object": "thread-2"}, "Diameter": 11, "Depth": 6}])"))),
    // The tap's holes 20.6 mm and 60 mm apart, either side of the gap (48 mm, 62.4 mm once moved).
    Plain("tap",
     HolesLinked(600, json::parse(R"([{"Point": {"object": "sink-top"}, "Diameter": 8, "Depth": 10},
                                      {"Point": {"object": "thread-1"}, "Diameter": 8, "Depth": 10},
                                      {"Point": {"object": "thread-2"}, "Diameter": 8, "Depth": 10}])"))),
    Plain("ream", HolesLinked(1300)),
    // Threads 20.6 mm and 60 mm apart, either side of the gap (48 mm, 62.4 mm once moved), the
    // farther ones linked by a safe movement.
    {"plate", "thread-m8", ThreadsLinked(800, 4)},
    // The boss's top, 6 mm above the holes, 51.4 mm from the hole before it
    // and 69.3 mm from the one after, either side of the gap (56 mm, 72.8 mm
    // once moved): the closer holes linked by a safe movement along their
    // incremental levels, direct or horizontal.
    {"plate", "drill-through", [] {
         json set = HolesLinked(700, json::parse(R"([{"Point": {"object": "hole-1"}, "Diameter": 8, "Depth": 20},
                                                    {"Point": {"object": "boss-top"}, "Diameter": 8, "Depth": 6},
                                                    {"Point": {"object": "hole-4"}, "Diameter": 8, "Depth": 20}])"));
         set["AuxiliaryTransformation/Transition/HoleTransitionType"] = 4;
         return set;
     }(),
     "unequal_heights", {}, ClearOfPartAndFixture()},
    // The spindle turned the other way round: the pass starts at the thread's
    // top, where the lead-in's height sets the safe point.
    {"plate", "thread-m8", [] {
         json set = ThreadsLinked(800, 4);
         set["MachiningRegimes/SpindleDirection"] = 1;
         return set;
     }(),
     "counter_clockwise"},
    ObstaclesInTheWay("drill-through", 8, 8, 20),
    ObstaclesInTheWay("centre-holes", 10, 8, 2),
    ObstaclesInTheWay("countersink", 16, 12, 5),
    ObstaclesInTheWay("counterbore", 11, 11, 6),
    ObstaclesInTheWay("tap", 8, 8, 10),
    ObstaclesInTheWay("ream", 8, 8, 20),
    };
}

}  // namespace Kavri::Testing
