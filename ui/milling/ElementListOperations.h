#pragma once
// Operations on a geometry page's list of picked elements that several
// milling forms share: copying a part's geometries into the list and
// dropping repeated picks.
//
// Two references are the same pick when they name the same object (the
// stored reference: object, element kind and index) and their representation
// keys carry the same full chain. A reference that names nothing in the
// document is still told apart by what it stores, so references to objects
// that are missing for a moment are never merged with one another.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/parameters/CollectionParameterAccessors.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"

#include <cstdint>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam::MW::UI::Milling {

struct ElementIdentity {
    ModelReference reference;
    std::vector<uint32_t> chain;

    friend bool operator==(const ElementIdentity&, const ElementIdentity&) = default;
};

ElementIdentity IdentifyElement(const ModelRefValue& value, CKvw32Doc& document);

// Indices, ascending, of the entries whose identity an earlier entry has.
std::vector<int> FindRepeatedElements(const std::vector<ElementIdentity>& identities);

// Keeps the first reference of each pick, in order; answers whether any was dropped.
bool RemoveDuplicateElements(CollectionParameterAccessorT<ModelRefValue>& elements, CKvw32Doc& document);
// The same, and also drops the references whose object is gone from the
// document. The list is written only when something is dropped; the entries
// kept stay as stored.
bool RemoveMissingAndDuplicateElements(CollectionParameterAccessorT<ModelRefValue>& elements, CKvw32Doc& document);
// The same over target-element groups (by their Element): the surviving
// groups keep their other members (direction, joining, start points).
bool RemoveDuplicateElements(AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements,
                             CKvw32Doc& document);

// The key a copied geometry is referenced by: the body representation its
// object's top modelling operation has, else the geometry's own object.
GenericObjectKey CopiedGeometryKey(const CamGeometryWrap& geometry);
// Appends one reference per geometry, in order (repeats are left for
// RemoveDuplicateElements).
void AppendGeometries(CollectionParameterAccessorT<ModelRefValue>& elements,
                      const std::vector<CamGeometryWrap>& geometries);

// A picked edge between two faces (a body's edge, not a wire's): the only
// kind of element a list lets the user join with the one before it.
bool IsEdgeBetweenFaces(const GenericObjectInfo& info);

}  // namespace Kavri::Cam::MW::UI::Milling
