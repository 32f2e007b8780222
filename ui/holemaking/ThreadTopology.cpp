#include "ui/holemaking/ThreadTopology.h"

#include <algorithm>
#include <optional>

namespace Kavri::Cam::MW::HoleMaking {

namespace {
constexpr uint32_t kBehaviourPassed = 9;
constexpr uint32_t kBehaviourDerived = 8;
constexpr uint32_t kBehaviourOwn = 0;
}  // namespace

void CollectThreadTopologyIds(const GeometricBody* body, ThreadTopologyCollection& collection,
                              std::shared_ptr<const Kavri::DataOnTopol::TopolDataFilter> filter, bool searchParents,
                              bool passState, int dataFlag) {
    if (!collection.thread) return;
    const int64_t owner = collection.thread->GetIdentifier();
    std::vector<std::shared_ptr<const Kavri::DataOnTopol::TopolDataFilter>> filters;
    filters.reserve(5);
    if (filter) filters.push_back(std::move(filter));

    uint32_t gathered = 0;
    for (const GeometricBody* current = body; current; current = current->GetParentBody()) {
        for (const auto& entry : current->DataOnTopols(dataFlag)) {
            for (const auto& item : entry.items) {
                const bool accepted = std::all_of(filters.begin(), filters.end(), [&](const auto& f) {
                    return f->Accept(entry.topology, item.id, item.data.get());
                });
                if (accepted && item.GetOwner() == owner) collection.ids.push_back(entry.topology);
            }
        }
        if (!searchParents) return;
        if (!passState && current->IsBodyFlagSet(kBodyStatePassed)) return;

        // What this body tells of its parents' data applies to them only.
        std::optional<uint32_t> code;
        if (gathered != kBehaviourPassed && !current->IsBodyFlagSet(kBodyStateKeepsData)) {
            if (current->IsBodyFlagSet(kBodyStatePassed))
                code = kBehaviourPassed;
            else
                code = current->IsBodyFlagSet(kBodyStateOwnTopology) ? kBehaviourOwn : kBehaviourDerived;
            if (*code == gathered) code.reset();
        }
        if (code) {
            filters.push_back(std::make_shared<Kavri::DataOnTopol::BehaviourFilter>(*code, 0));
            gathered |= *code;
        }
    }
}

}  // namespace Kavri::Cam::MW::HoleMaking
