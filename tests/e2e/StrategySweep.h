#pragma once
// The tables of the strategy parameter sweep: for each strategy, the example
// machinings it runs on (with values set first where a parameter only shows
// on a particular document) and the parameters still known to change nothing.

#include <nlohmann/json.hpp>

#include <vector>

namespace Kavri::Testing {

// Parameters whose change is known to leave the path as it is, by a path
// prefix ("*/..." names the path below any top group: the auxiliary groups
// are named apart in each strategy family).
struct Unmended {
    const char* prefix;
    const char* fault;
};

struct StrategySweepCase {
    const char* example;    // folder under examples/
    const char* machining;  // the machining of that example
    // Values set in the example's machining first, where a parameter only
    // shows on a particular document.
    nlohmann::json set = nlohmann::json::object();
    // Known to change nothing on any case of the strategy: the cases of one
    // machining share their lists.
    std::vector<Unmended> unmended = {};
    const char* variant = nullptr;  // names a second case of the same machining
    // Where set, only the parameters below these prefixes are tried (a case
    // that shows a few values on its own document).
    std::vector<const char*> only = {};
};

// The cases of each family, in the order they run.
std::vector<StrategySweepCase> MillingSweepCases();
std::vector<StrategySweepCase> HoleMakingSweepCases();
std::vector<StrategySweepCase> TurningSweepCases();

// A movement level's orientation turned 10 degrees about X, then 10 degrees
// about Y, under the group `level` ("AuxiliaryTransformation/MovementLevel/").
nlohmann::json TiltedLevel(const std::string& level);

// Why a value changes nothing yet, by kind of fault.
inline constexpr const char* kLevelShowsOnAnotherDocument =
    "a safe movement runs direct or horizontal only between holes of unequal height it links: the drill-through case "
    "over the boss shows it";
inline constexpr const char* kPlungePassLinksShort =
    "the links from one plunge pass to the next on the table's documents are 1.6 mm long or shorter: the default "
    "share of the tool diameter (20 mm) and the tried one (26 mm) count each of them small alike";
inline constexpr const char* kNeedsObstacle =
    "gouge, collision and fixture checks show only where the tool or a link meets the part or a fixture, which no "
    "document of the table has";
inline constexpr const char* kTolerance = "the tolerance or arc fitting changes nothing on this example's path";
inline constexpr const char* kChangesNothing = "changes nothing on this example";
inline constexpr const char* kNoMillTrackingPoint =
    "a user contact point is the machining's tool tracking point, which the host keeps for turning tools only: a "
    "mill's is its tip, which the kernel follows with the automatic contact as well";

}  // namespace Kavri::Testing
