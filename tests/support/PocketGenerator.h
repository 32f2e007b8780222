#pragma once
// Pockets made up from a seed, for sweeps of the two-axis clearing: square
// and round-cornered rectangles, rectangles round islands, slots 1.1 to 2
// tool diameters wide, L and T shapes; some open on one side (their outline
// runs out past the stock's edge there), some with drafted walls (for sweeps
// on solids). The same seed gives the same pocket.

#include <string>
#include <vector>

#include "PathChecker.h"

namespace Kavri::Testing {

struct GeneratedPocket {
    std::string name;                    // what it is, with its sizes and seed
    std::vector<std::vector<P2>> loops;  // the outline first, then the islands (even-odd)
    double stepoverShare = 0.1;          // of the tool's diameter: 5, 10 or 20 %
    // Open on one side: the stock's outline (a rectangle, counter-clockwise),
    // whose edge there crosses the pocket; empty: the stock surrounds it.
    std::vector<P2> stock;
    // How far the walls slant in going down, in degrees (the islands' out).
    double draftDeg = 0;
    // What the clearing takes: the loops within the stock.
    std::vector<std::vector<P2>> Area() const;
    // The loops as the walls stand `inset` further in (a drafted wall lower
    // down): the outline shrunk, the islands grown, by mitred corners
    // (repeated points left out).
    std::vector<std::vector<P2>> LoopsInset(double inset) const;
};

GeneratedPocket GeneratePocket(unsigned seed, double toolDiameter);

// Outlines no rectangle makes, from a seed: random simple polygons with
// reflex vertices and corners down to 25 degrees, stars, polygons round
// polygon islands, two rooms joined by a neck 1.1 to 1.6 tool diameters
// wide, islands 1.0 to 1.6 diameters off a wall, outlines of lines and convex
// and concave arcs; every coordinate written to three decimals, at stepovers
// of 5 to 40 %. The stock surrounds them; no drafts.
GeneratedPocket GenerateOutline(unsigned seed, double toolDiameter);

// The polygon clipped to the convex polygon `clip` (both counter-clockwise).
std::vector<P2> ClipToConvex(const std::vector<P2>& polygon, const std::vector<P2>& clip);

}  // namespace Kavri::Testing
