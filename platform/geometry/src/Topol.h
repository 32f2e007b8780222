#pragma once
// Helpers shared by the PK_ topology functions.

#include <TopoDS_Shape.hxx>

#include <vector>

#include "kavri/geometry/ReadProgress.h"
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
// PK_TOPOL_facet, watched: it tells how far it is through the faces and
// fails with PK_ERROR_interrupted once the progress says stop.
PK_ERROR_code_t FacetTopols(int n_topols, const PK_TOPOL_t* topols, const PK_TRANSF_t* transfs,
                            const PK_TOPOL_facet_o_t* options, PK_TOPOL_facet_r_t* facets,
                            const Kavri::Geometry::ReadProgress& progress);

}  // namespace kvgeom
