#pragma once
// How deep a tool part reached into the body, normal to the surface it went in
// by: along the columns its overlap says how far below a top or above a bottom
// it reached, across them how far in from a side, so that a graze along a wall
// reads as the graze it is and not as the wall's height.

#include <array>
#include <vector>

#include "Grid.h"
#include "Sweep.h"

namespace kvv {

// A column a part met on a move: its overlap along the column (`along`, from
// `where` down) with the material it met.
struct ColumnContact {
    int i, j;
    float along, where;
};

struct ContactDepth {
    float depth = -1;  // -1: none
    float point[3] = {};
};

// The deepest contact of a part: per column the least of its overlap along the
// column and how far its overlap reaches across the columns from the body's
// side, along X, Y and the two diagonals. A side is where the next column holds no material at the
// contact's height (the side of a box stock exactly, another body's midway
// between the columns); where the next column holds material the part did not
// reach, the part's own sweep ends there (found on `m` between the columns).
// `contacts` are sorted in place. The tiles are the body after the move.
ContactDepth DeepestContact(std::vector<ColumnContact>& contacts, const PreparedMove& m, int group,
                            const GridDesc& g, const std::vector<TilePtr>& tiles, double tolerance);

// How far the part reaches in from a box stock's side: the furthest distance
// from the side, `from` to `to` along the unit (dx, dy) pointing in from the
// side point (x, y), at which its sweep still overlaps the column's material by
// more than the tolerance (`from` when it does nowhere further in).
double ReachFromSide(const PreparedMove& m, int group, const Seg& column, double x, double y, double dx, double dy,
                     double from, double to, double tolerance);

}  // namespace kvv
