#pragma once
// Chains of joined target elements turned into one wire body each.

#include "engine/parameters/CollectionParameterAccessors.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"

#include "kavri/kvpk/Entity.h"

#include <map>
#include <utility>

class CKvw32Doc;

namespace Kavri::Cam::MW::ConverterFunctions {

// A chain starts at a group whose element is an edge and takes the groups
// after it that have Joining set. Each chain becomes one wire body: every
// element in its own or (Reverse) reversed direction, gaps between
// consecutive elements bridged by straight lines. The answer maps the index
// of a chain's first group to the index of its last group and the wire.
// Chains whose first element is no edge, or that the kernel cannot join, are
// left out. Joining on the very first group starts the chain there.
std::map<int, std::pair<int, kvpk::SharedEntityPtr>> GetJoinedEdges(
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements, CKvw32Doc& doc);

}  // namespace Kavri::Cam::MW::ConverterFunctions
