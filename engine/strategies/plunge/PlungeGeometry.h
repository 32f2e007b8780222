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
#include "kavri/pk/pk.h"

#include <optional>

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

// A picked face or loop seen in the body it lies on, in a frame: what
// deciding on which side of it the material lies needs.
struct ElementInOwner {
    int entity = 0;  // the face or loop
    KVM::SSE::Matrix4d entityPlacement;
    PKBodyInfo owner;      // the first parent whose first body gives an instance
    PK_BOX_s elementBox{};  // in the frame
    // Along the frame's Z axis from the element's top up to the owner's.
    ConverterFunctions::ExtrudeData sweep;
    bool isLoop = false;
};

// Empty when the element has no kernel entity or no owner body.
std::optional<ElementInOwner> FindElementInOwner(const GenericObjectInfo& element, const LCSystem& frame);

// Whether the owner cut at the element's bottom (a plane of the frame) lies
// within the element's box in X and Y; false when the cut is empty.
bool OwnerSectionWithinElement(const ElementInOwner& element, const LCSystem& frame);

// Inner, winding and likely-inner loops: the loops that may bound material.
bool IsInnerLikeLoop(int loop);

// A box whose six values all lie within 1e-8 of 0: nothing was boxed.
bool IsEmptyBox(const PK_BOX_s& box);

// Whether the contour of a picked face or loop encloses the material of the
// body it lies on, seen along the Z axis of the frame (the machining frame):
// an inner-like loop by whether the region it bounds meets the body; any
// other element when the body's cut at its bottom lies within it and none of
// its inner loops bounds material. False when it cannot be decided (no
// entity, no owner body, an empty cut, a cut wider than the element).
bool EnclosesMaterial(const GenericObjectInfo& element, const LCSystem& frame);

}  // namespace Kavri::Cam::MW::Plunge
