#pragma once
// Helpers shared by the PK_ topology functions.

#include <TopoDS_Shape.hxx>

#include <vector>

#include "kavri/pk/pk.h"

namespace kvgeom {

// The tag of a face, loop, edge or vertex of the body (0 when it is not one).
int TagOfSub(int bodyTag, const TopoDS_Shape& sub);
// 1-based edge indices of a loop, in loop order, each once.
std::vector<int> LoopEdgeIndices(int bodyTag, int loopIndex);
// Sets whether the body's edge runs against its OCC edge's FORWARD direction.
void SetEdgeFlags(int bodyTag, const TopoDS_Shape& edge, bool reversed);
// Fills a count and, when wanted, a kernel array.
PK_ERROR_code_t OutTags(const std::vector<int>& tags, int* n, int** arr);

}  // namespace kvgeom
