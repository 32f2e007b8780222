#pragma once
// Bounds of a BREP text file checked before the modeller reads it: the
// modeller sizes its arrays by the counts a file gives and loops as often as
// a section header says, so a few bytes could ask for gigabytes or hours.

#include <cstdint>
#include <istream>
#include <string>

namespace kvgeom {

// Walks the geometry sections of the BREP text `in`, a file of `size` bytes,
// and answers why it cannot be read within bounds: a count that the file's
// size cannot hold, records nested deeper than any model needs, or text where
// a number belongs. Empty when every count fits (also for a file without the
// sections, which the modeller refuses by itself). Reads `in` up to the
// shapes' section only.
std::string CheckBrepCounts(std::istream& in, std::uintmax_t size);

}  // namespace kvgeom
