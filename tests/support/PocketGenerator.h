#pragma once
// Pockets made up from a seed, for sweeps of the two-axis clearing: square
// and round-cornered rectangles, rectangles round islands, slots 1.1 to 2
// tool diameters wide, L and T shapes. The same seed gives the same pocket.

#include <string>
#include <vector>

#include "PathChecker.h"

namespace Kavri::Testing {

struct GeneratedPocket {
    std::string name;                    // what it is, with its sizes and seed
    std::vector<std::vector<P2>> loops;  // the outline first, then the islands (even-odd)
    double stepoverShare = 0.1;          // of the tool's diameter: 5, 10 or 20 %
};

GeneratedPocket GeneratePocket(unsigned seed, double toolDiameter);

}  // namespace Kavri::Testing
