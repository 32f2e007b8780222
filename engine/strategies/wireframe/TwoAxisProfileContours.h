#pragma once
// The contours a two-axis profile machining cuts: the machined elements made
// oriented planar wires (outer loops counter-clockwise about the machining
// direction, islands the other way), the whole bodies that are cut at the
// section level, and the bodies the tool is checked against. Lengths are
// metres, as the model stores them.

#include "engine/framework/CamGeometryWrap.h"

#include "kavri/host/Enumerable.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/Values.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/LCSystem.h"
#include "kavri/math/Vector.h"
#include "kavri/win/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam::MW::Wireframe {

// What CollectContours works on.
struct ContourRequest {
    std::vector<CamGeometryWrap> PartGeometries;  // every element of the part
    std::vector<CamGeometryWrap> Geometries;      // the machined elements
    std::vector<CString> ExcludedIds;             // part elements left out
    CKvw32Doc* Document = nullptr;
    LCSystem Lcs;                                 // the machining frame; Z is the machining direction
    DoubleValue Offset{0.0};                      // (tool diameter + allowance), negative to cut inside
    std::int32_t CutSide = 0;                     // Auto 0, Inside 1, Outside 2
    bool IsCycloid = false;                       // contours are widened by Offset
    bool CheckCollisions = false;                 // gouge check or collision control is on
    bool SourceIsPart = false;
};

// What CollectContours gives.
struct ContourSet {
    // Machined elements that are whole bodies; they are cut at the section level.
    std::shared_ptr<IEnumerable<PKBodyInfo>> Bodies;
    // The bodies the tool must not touch; empty unless collisions are checked.
    std::shared_ptr<IEnumerable<PKBodyInfo>> CheckBodies;
    // One oriented planar wire per contour, identity placement, in element order.
    std::vector<PKBodyInfo> Wires;
};

ContourSet CollectContours(const ContourRequest& request);

// The bodies the tool must not touch while machining the elements: the
// part's bodies (kinds 0, 1, 3, 2 in this order) when every element is a
// contour and the part has such bodies; else the machined bodies themselves
// when the elements come from the part; else the picked elements' own bodies
// (a face or loop: its parents', unless a parent is picked as well).
std::shared_ptr<IEnumerable<PKBodyInfo>> SelectCheckBodies(const std::vector<CamGeometryWrap>& elements,
                                                           const std::vector<CamGeometryWrap>& partGeometries,
                                                           bool sourceIsPart,
                                                           const std::shared_ptr<IEnumerable<PKBodyInfo>>& machinedBodies);

// A new wire body of the pieces of the wire, the outer piece (the one whose
// box holds the others) turned so that its normal runs against the direction
// (along it when againstDirection is false) and every other piece the other
// way. Empty when the pieces cannot be put together again.
kvpk::SharedEntityPtr OrientLoops(int wire, const KVM::SSE::Vector3d& direction, bool againstDirection);

// Whether the material of the body a picked face or loop lies on is inside
// it, seen along the frame's Z axis. False when the element has no kernel
// entity or no parent body.
bool IsMaterialInside(const GenericObjectInfo& element, const LCSystem& lcs);

}  // namespace Kavri::Cam::MW::Wireframe
