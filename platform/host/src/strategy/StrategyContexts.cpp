#include "kavri/host/StrategyContexts.h"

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

// Depth first through the stored groups and list items of `here`; `path`
// holds the steps taken so far.
bool FindSet(const Parameters& here, const Parameters& set, ParameterFullId& path) {
    if (&here == &set) return true;
    for (const Parameters::Entry& entry : here.GetEntries()) {
        if (!entry.value || !entry.descriptor) continue;
        const UniqueIdentifier& id = entry.descriptor->GetUID();
        if (const AggregateValue* group = entry.value->AsAggregate()) {
            path.push_back({id, -1});
            if (FindSet(group->GetValue(), set, path)) return true;
            path.pop_back();
        } else if (const CollectionValue* list = entry.value->AsCollection()) {
            for (int i = 0; i < list->GetCount(); ++i) {
                const BaseValue* value = list->GetAt(i);
                const AggregateValue* item = value ? value->AsAggregate() : nullptr;
                if (!item) continue;
                path.push_back({id, i});
                if (FindSet(item->GetValue(), set, path)) return true;
                path.pop_back();
            }
        }
    }
    return false;
}
}  // namespace

ParameterFullId LocateParameter(const Parameters& root, const Parameters& set, const UniqueIdentifier& id) {
    ParameterFullId path;
    if (id.IsNull() || !FindSet(root, set, path)) return {};
    path.push_back({id, -1});
    return path;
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
