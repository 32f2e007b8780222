#include "kavri/host/StrategyContexts.h"

#include <mutex>
#include <unordered_map>

namespace Kavri::Cam {
namespace {
// One step down the path: into a stored nested group, or into one item of a
// stored list of groups. Defaults are never walked into: they belong to the
// type, and what is regenerated must be the machining's own value.
Parameters* Descend(Parameters& set, const ParameterFullIdElement& element) {
    BaseValue* value = set.GetValue(element.id);
    if (!value) return nullptr;
    if (element.index >= 0) {
        CollectionValue* list = value->AsCollection();
        value = list ? list->GetAt(element.index) : nullptr;
        if (!value) return nullptr;
    }
    AggregateValue* group = value->AsAggregate();
    return group ? &group->GetValue() : nullptr;
}

// Depth first through the stored groups and list items of `here`, `path`
// holding the steps taken so far: `visit` is called with each set and its
// path, and the walk stops where it answers true.
template <class Visit>
bool WalkSets(const Parameters& here, ParameterFullId& path, const Visit& visit) {
    if (visit(here, path)) return true;
    for (const Parameters::Entry& entry : here.GetEntries()) {
        if (!entry.value || !entry.descriptor) continue;
        const UniqueIdentifier& id = entry.descriptor->GetUID();
        if (const AggregateValue* group = entry.value->AsAggregate()) {
            path.push_back({id, -1});
            if (WalkSets(group->GetValue(), path, visit)) return true;
            path.pop_back();
        } else if (const CollectionValue* list = entry.value->AsCollection()) {
            for (int i = 0; i < list->GetCount(); ++i) {
                const BaseValue* value = list->GetAt(i);
                const AggregateValue* item = value ? value->AsAggregate() : nullptr;
                if (!item) continue;
                path.push_back({id, i});
                if (WalkSets(item->GetValue(), path, visit)) return true;
                path.pop_back();
            }
        }
    }
    return false;
}

// The set `path` leads to from `root` through stored values, or null.
const Parameters* Follow(const Parameters& root, const ParameterFullId& path) {
    Parameters* set = const_cast<Parameters*>(&root);  // only read: Descend changes nothing
    for (const ParameterFullIdElement& element : path)
        if (!(set = Descend(*set, element))) return nullptr;
    return set;
}

// The paths of every set of the last tree asked about. A check of each item
// of a long list (a machining's 100,000 holes) locates each item's
// parameters: a walk of the tree for each would take the square of the
// list's length. A path found here is followed from the root before it is
// answered, so a tree changed since the index was made is never misread:
// the index is made again when the set is found in the tree by a walk.
class SetIndex {
public:
    std::optional<ParameterFullId> Find(const Parameters& root, const Parameters& set) {
        std::lock_guard lock(mutex_);
        if (root_ == &root)
            if (const auto found = paths_.find(&set); found != paths_.end() && Follow(root, found->second) == &set)
                return found->second;
        ParameterFullId path;
        if (!WalkSets(root, path, [&set](const Parameters& here, const ParameterFullId&) { return &here == &set; }))
            return std::nullopt;
        Rebuild(root);
        return path;
    }

private:
    void Rebuild(const Parameters& root) {
        paths_.clear();
        root_ = &root;
        ParameterFullId path;
        WalkSets(root, path, [this](const Parameters& here, const ParameterFullId& at) {
            paths_.emplace(&here, at);
            return false;
        });
    }

    std::mutex mutex_;
    const Parameters* root_ = nullptr;
    std::unordered_map<const Parameters*, ParameterFullId> paths_;
};
}  // namespace

ParameterFullId LocateParameter(const Parameters& root, const Parameters& set, const UniqueIdentifier& id) {
    if (id.IsNull()) return {};
    static SetIndex index;
    std::optional<ParameterFullId> path = index.Find(root, set);
    if (!path) return {};
    path->push_back({id, -1});
    return std::move(*path);
}

const UniqueIdentifier& ValueFromSourceRegenerateContext::GetParameterId() const {
    return path_.empty() ? UniqueIdentifier::Null : path_.back().id;
}

Parameters* ValueFromSourceRegenerateContext::GetCurParameters() const {
    Parameters* current = parameters_;
    for (size_t i = 0; current && i + 1 < path_.size(); ++i) current = Descend(*current, path_[i]);
    return current;
}

const ParameterDescriptor* ValueFromSourceRegenerateContext::GetParameterDescriptor() const {
    Parameters* current = GetCurParameters();
    if (!current || !current->GetType() || path_.empty()) return nullptr;
    return current->GetType()->FindDescriptor(path_.back().id).get();
}

}  // namespace Kavri::Cam
