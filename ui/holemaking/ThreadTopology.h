#pragma once
// The faces of a thread feature found through the data laid on a body's
// topology: the thread-milling and thread-tapping pages use it to turn a
// picked thread into the faces it was cut on.

#include "kavri/host/ThreadHoles.h"

#include <memory>
#include <vector>

namespace Kavri::Cam::MW::HoleMaking {

// What a search collects for: the thread feature whose data is looked for
// and the topology identifiers found, appended in the order they are met.
struct ThreadTopologyCollection {
    const CKVThreadOper* thread = nullptr;
    std::vector<VariantTopologyId> ids;
};

// Host body states and the behaviour codes they give to the search of the
// parent bodies.
inline constexpr uint32_t kBodyStatePassed = 0x1100002;
inline constexpr uint32_t kBodyStateKeepsData = 1;
inline constexpr uint32_t kBodyStateOwnTopology = 16;

// Appends to the collection the identifiers of the faces of the body, and of
// its parent bodies when `searchParents` is set, whose data the filter (when
// given) accepts and the collection's thread owns. A body in state 0x1100002
// ends the search after it unless `passState` is set; each parent body is
// read through the behaviour filters its children add. `dataFlag` is handed
// to GeometricBody::DataOnTopols. Nothing is collected without a thread.
void CollectThreadTopologyIds(const GeometricBody* body, ThreadTopologyCollection& collection,
                              std::shared_ptr<const Kavri::DataOnTopol::TopolDataFilter> filter, bool searchParents,
                              bool passState, int dataFlag);

}  // namespace Kavri::Cam::MW::HoleMaking
