#pragma once
// The tables of the strategy parameter sweep: for each strategy, the example
// machinings it runs on, with values set first where a parameter only shows
// on a particular document.

#include <nlohmann/json.hpp>

#include <vector>

namespace Kavri::Testing {

struct StrategySweepCase {
    const char* example;    // folder under examples/
    const char* machining;  // the machining of that example
    // Values set in the example's machining first, where a parameter only
    // shows on a particular document ("@name": a member of the machining itself).
    nlohmann::json set = nlohmann::json::object();
    const char* variant = nullptr;  // names a second case of the same machining
    // Where set, only the parameters below these prefixes are tried (a case
    // that shows a few values on its own document; "*/..." names the path
    // below any top group, the auxiliary groups being named apart in each
    // strategy family).
    std::vector<const char*> only = {};
    // Only `make sweep` runs the case (tests/support/Sweeps.h); the suite runs the others.
    bool sweepOnly = false;
};

// The cases of each family, in the order they run.
std::vector<StrategySweepCase> MillingSweepCases();
std::vector<StrategySweepCase> HoleMakingSweepCases();
std::vector<StrategySweepCase> TurningSweepCases();

// A movement level's orientation turned 10 degrees about X, then 10 degrees
// about Y, under the group `level` ("AuxiliaryTransformation/MovementLevel/").
nlohmann::json TiltedLevel(const std::string& level);

}  // namespace Kavri::Testing
