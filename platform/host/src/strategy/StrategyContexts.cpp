#include "kavri/host/StrategyContexts.h"

#include <optional>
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

// Every stored group and list item below `here`, with the steps that lead to
// it from the root (`path` holds those taken so far), depth first.
void IndexSets(const Parameters& here, ParameterFullId& path,
               std::unordered_map<const Parameters*, ParameterFullId>& paths) {
    paths.emplace(&here, path);
    for (const Parameters::Entry& entry : here.GetEntries()) {
        if (!entry.value || !entry.descriptor) continue;
        const UniqueIdentifier& id = entry.descriptor->GetUID();
        if (const AggregateValue* group = entry.value->AsAggregate()) {
            path.push_back({id, -1});
            IndexSets(group->GetValue(), path, paths);
            path.pop_back();
        } else if (const CollectionValue* list = entry.value->AsCollection()) {
            for (int i = 0; i < list->GetCount(); ++i) {
                const BaseValue* value = list->GetAt(i);
                const AggregateValue* item = value ? value->AsAggregate() : nullptr;
                if (!item) continue;
                path.push_back({id, i});
                IndexSets(item->GetValue(), path, paths);
                path.pop_back();
            }
        }
    }
}

// The steps still lead from `root` to `set`: groups and items may have been
// replaced or moved since they were indexed.
bool Leads(const Parameters& root, const ParameterFullId& path, const Parameters& set) {
    Parameters* current = const_cast<Parameters*>(&root);
    for (const ParameterFullIdElement& element : path) {
        current = Descend(*current, element);
        if (!current) return false;
    }
    return current == &set;
}

// The paths of the sets of the last root searched. A check asks for the
// parameters of each of a list's items in turn (a hole's depth, then the
// next hole's): one walk of the tree serves them all, where a walk each
// would cost the square of the list's length.
struct SetIndex {
    const Parameters* root = nullptr;
    std::unordered_map<const Parameters*, ParameterFullId> paths;
};
thread_local SetIndex lastIndex;

std::optional<ParameterFullId> FindSet(const Parameters& root, const Parameters& set) {
    if (lastIndex.root == &root) {
        const auto known = lastIndex.paths.find(&set);
        if (known != lastIndex.paths.end() && Leads(root, known->second, set)) return known->second;
    }
    lastIndex.root = &root;
    lastIndex.paths.clear();
    ParameterFullId path;
    IndexSets(root, path, lastIndex.paths);
    const auto found = lastIndex.paths.find(&set);
    if (found == lastIndex.paths.end()) return std::nullopt;
    return found->second;
}
}  // namespace

ParameterFullId LocateParameter(const Parameters& root, const Parameters& set, const UniqueIdentifier& id) {
    if (id.IsNull()) return {};
    std::optional<ParameterFullId> path = FindSet(root, set);
    if (!path) return {};
    path->push_back({id, -1});
    return *path;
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
