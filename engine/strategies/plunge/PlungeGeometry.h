#pragma once
// Kernel geometry steps of plunge milling that the wireframe strategies use
// as well: the outline of the stock cut at a level, collecting the loops of a
// nesting tree in order, and whether the region a loop bounds, swept along a
// direction, meets a body.

#include "engine/framework/ConverterFunctionsSheets.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/Values.h"
#include "kavri/kvpk/Entity.h"

namespace Kavri::Cam {
class Stock;
class MCS;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Plunge {

// The outline of the stock's section by the plane at `level` along the Z
// axis of the MCS (global without one), as one wire body in global
// coordinates owned by the caller; empty when there is no stock or the plane
// misses it. Level and tolerance are lengths (metres when without unit);
// the tolerance joins the section curves.
kvpk::UniqueEntityPtr<int> SectionStockOutline(const Stock* stock, const MCS* mcs, DoubleValue level,
                                               DoubleValue tolerance);

// Applies the collector to the node and then, depth first, to every node
// below it; false at the first node the collector refuses (the nodes after
// it are not visited).
bool CollectNestedWires(const Algorithms::PlanarWireNestedTree::Node& node,
                        Algorithms::OrientedNestedWireCollector& collector);
// The same from the tree's root.
bool CollectNestedWires(const Algorithms::PlanarWireNestedTree& tree,
                        Algorithms::OrientedNestedWireCollector& collector);

// Whether the region bounded by the loop (a loop tag placed by its matrix)
// swept along the extrusion data meets the body placed by its own placement.
// Every step that fails (no edges, no wire, no sheet, no swept solid, no
// intersection) answers true: only an intersection that was made and is
// empty answers false. Nothing made on the way stays behind; the body and
// the loop are not changed.
bool LoopBoundsMaterial(const PKBodyInfo& parent, int loop, const KVM::SSE::Matrix4d& loopPlacement,
                            const ConverterFunctions::ExtrudeData& extrude);

}  // namespace Kavri::Cam::MW::Plunge
