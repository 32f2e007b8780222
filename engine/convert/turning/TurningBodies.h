#pragma once
// The kernel bodies of selected elements, placed in model space: whole body
// objects, profiles and paths, picked faces and edges (with the bodies they
// belong to), scene objects, and the part, stock and fixture. Each body comes
// with its placement and shares ownership of bodies made for the query
// (sheets of faces, wires of edges); bodies of the model stay the model's.

#include "engine/framework/CamGeometryWrap.h"

#include "kavri/host/AutoBodyArray.h"
#include "kavri/host/ObjectInfo.h"

#include <vector>

namespace Kavri::Cam::MW {

using PlacedBodies = std::vector<PKBodyInfo>;

// The bodies of every element, in order, without removing repeats; a picked
// face, loop or edge gives the body made of it.
void GetBodiesOfElements(const std::vector<GenericObjectInfo>& elements, PlacedBodies& out);
// The bodies of one model object (the part, stock and fixture give their
// referenced bodies).
void GetBodiesOfModelObject(SelectableObject* object, PlacedBodies& out);
// The bodies of the elements, each element once; a picked face adds the
// bodies of the body object it lies on, a picked edge those of the profiles
// it belongs to.
void GetBodiesOfObject(const std::vector<GenericObjectInfo>& elements, PlacedBodies& out);

// Tags and placements of placed bodies (0 for a record without body).
void SplitPlacedBodies(const PlacedBodies& bodies, std::vector<int>& tags, std::vector<KVM::SSE::Matrix4d>& placements);
// The bodies of the wrapped elements (the wrappers keep them alive).
void SplitBodiesAndTransforms(const std::vector<CamGeometryWrap>& geometry, std::vector<int>& tags,
                              std::vector<KVM::SSE::Matrix4d>& placements);
// Copies of the wrapped bodies (0 for a copy the kernel refuses) and their placements.
void CopyBodiesAndTransforms(const std::vector<CamGeometryWrap>& geometry, AutoBodyArray& bodies,
                             std::vector<KVM::SSE::Matrix4d>& placements);

// The key an element is counted once by: the last object of its body
// representation chain, else the object's own id.
uint64_t ElementIdentifier(const GenericObjectInfo& info);

}  // namespace Kavri::Cam::MW
