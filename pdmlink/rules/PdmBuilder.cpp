#include "pdmlink/rules/PdmBuilder.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <set>

namespace Kavri::Cam::Pdm {

namespace Model = Kavri::Tarsk::Model;
using Model::ReferenceObjectPtr;

namespace {

std::vector<std::wstring> ClassTexts(const std::vector<Model::ClassObjectPtr>& classes, bool skipAbstract) {
    std::vector<std::wstring> texts;
    for (const auto& cls : classes)
        if (cls && !(skipAbstract && cls->IsAbstract())) texts.push_back(cls->Guid().ToString());
    return texts;
}

}  // namespace

Model::ParameterGroupPtr FindGroup(const std::vector<Model::ParameterGroupPtr>& groups, const std::wstring& key) {
    for (const auto& group : groups)
        if (group->Guid().ToString() == key) return group;
    return nullptr;
}

// --- functions of the unit -----------------------------------------------------------

ReferenceObjectPtr makeDatasetObject(const Model::ReferenceInfoPtr& reference, const Model::ClassObjectPtr& cls,
                                     const ReferenceObjectPtr& parent) {
    if (!reference) return nullptr;
    const auto opened = reference->CreateReference();
    if (!opened) return nullptr;
    return parent ? opened->CreateReferenceObject(cls, parent) : opened->CreateReferenceObject(cls);
}

Model::ClassObjectPtr getClassObject(const Model::ParameterGroup& group, const ParamNode& node) {
    std::vector<Model::ClassObjectPtr> candidates;
    int bestCount = 0;
    if (group.IsTableOneToMany()) {
        candidates = group.Classes().GetNotAbstractClasses();
        bestCount = -1;
    } else if (group.IsLinkGroup()) {
        const auto slave = group.SlaveGroup();
        const auto target = slave ? slave->ReferenceGroup() : nullptr;
        if (target)
            for (const auto& cls : target->Classes().GetRootClasses())
                if (cls && !cls->IsAbstract()) candidates.push_back(cls);
    } else {
        return nullptr;
    }
    Model::ClassObjectPtr best;
    for (const auto& candidate : candidates) {
        const auto groups = candidate->ParameterGroups();
        int wanted = 0;
        int found = 0;
        for (const auto& [key, sub] : node.children) {
            if (key.empty()) continue;
            ++wanted;
            if (FindGroup(groups, key)) ++found;
        }
        if (found == wanted) return candidate;
        if (found > bestCount) {
            best = candidate;
            bestCount = found;
        }
    }
    return best;
}

ClassCandidates getChildClasses(const ReferenceObjectPtr& parent, bool skipAbstract) {
    if (!parent || !Model::ServerGateway::IsConnected()) return {};
    const auto info = Model::ServerGateway::Connection().ReferenceCatalog().Find(parent->Reference()->Id());
    if (!info) return {};
    return {{info->Guid().ToString(), ClassTexts(parent->Class()->ChildObjectClasses(), skipAbstract)}};
}

ClassCandidates getRootClasses(const std::wstring& referenceGuid, bool skipAbstract) {
    if (!Model::ServerGateway::IsConnected()) return {};
    const auto& catalog = Model::ServerGateway::Connection().ReferenceCatalog();
    ClassCandidates result;
    auto add = [&](const Model::ReferenceInfoPtr& info) {
        result.emplace_back(info->Guid().ToString(), ClassTexts(info->Classes().GetRootClasses(), skipAbstract));
    };
    if (referenceGuid.empty()) {
        for (const auto& info : catalog.GetReferences()) add(info);
    } else if (const auto info = catalog.Find(std::wstring_view(referenceGuid))) {
        add(info);
    }
    return result;
}

std::optional<ChosenRule> findClassAndRuleForUpdate(const ReferenceObjectPtr& object, const IntegrationRules& rules) {
    const std::wstring reference = object->Reference()->ParameterGroup()->ReferenceGroup()->ReferenceInfo()->Guid().ToString();
    const std::wstring cls = object->Class()->Guid().ToString();
    for (const auto& [dataset, types] : rules.GetTypes()) {
        const auto params = rules.GetParams().find(dataset);
        if (params == rules.GetParams().end() || params->second.empty()) continue;
        for (const auto& type : types)
            if (type.plmType == cls) return ChosenRule{reference, &type, &dataset, &types, &params->second};
    }
    return std::nullopt;
}

std::optional<ChosenRule> findClassAndRuleForParent(const ReferenceObjectPtr& parent, const IntegrationRules& rules) {
    ClassCandidates candidates;
    if (parent) candidates = getChildClasses(parent, true);
    for (const auto& [dataset, types] : rules.GetTypes()) {
        if (!parent) candidates = getRootClasses(dataset.datasetGuid, true);
        for (const auto& [reference, classes] : candidates) {
            const auto type = std::find_if(types.begin(), types.end(), [&classes](const Types& t) {
                return std::find(classes.begin(), classes.end(), t.plmType) != classes.end();
            });
            if (type == types.end()) continue;
            const auto params = rules.GetParams().find(dataset);
            if (params != rules.GetParams().end() && !params->second.empty())
                return ChosenRule{reference, &*type, &dataset, &types, &params->second};
        }
    }
    return std::nullopt;
}

bool applyChangingLinks(const std::vector<ObjectLink>& links, std::vector<ReferenceObjectPtr>& committed) {
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        try {
            if (link->owner->IsNew() && !link->owner->IsModified()) continue;
            if (!link->linked->IsModified()) continue;
            if (!link->linked->ApplyChanges()) {
                ShowPdmMessage(L"ErrorOfCreatingReferenceLinkObject");
                return false;
            }
            if (link->group->IsLinkToMany()) {
                auto attached = link->owner->AddLinkedObject(*link->group, link->linked);
                if (!attached) {
                    ShowPdmMessage(L"ErrorOfCreatingReferenceLinkObject");
                    return false;
                }
                committed.push_back(std::move(attached));
            } else {
                link->owner->SetLinkedObject(*link->group, link->linked);
                committed.push_back(link->linked);
            }
        } catch (const std::exception& e) {
            ShowPdmMessage(L"ErrorOfCreatingReferenceLinkObject", e.what());
            return false;
        }
    }
    return true;
}

bool applyChangingObjects(const std::vector<ReferenceObjectPtr>& objects, std::vector<ReferenceObjectPtr>& committed) {
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
        try {
            if (!(*object)->IsModified()) continue;
            if (!(*object)->ApplyChanges()) {
                ShowPdmMessage(L"ErrorOfCreatingReferenceListObject");
                return false;
            }
            committed.push_back(*object);
        } catch (const std::exception& e) {
            ShowPdmMessage(L"ErrorOfCreatingReferenceListObject", e.what());
            return false;
        }
    }
    return true;
}

// --- the builder ---------------------------------------------------------------------

PdmBuilder::PdmBuilder(GUID referenceGuid) {
    if (Model::ServerGateway::IsConnected())
        referenceInfo = Model::ServerGateway::Connection().ReferenceCatalog().Find(ToNetGuid(referenceGuid));
}

PdmBuilder::PdmBuilder(int referenceId) {
    if (Model::ServerGateway::IsConnected()) referenceInfo = Model::ServerGateway::Connection().ReferenceCatalog().Find(referenceId);
}

PdmBuilder::PdmBuilder(int objectId, int referenceId) {
    if (!Model::ServerGateway::IsConnected()) return;
    const auto info = Model::ServerGateway::Connection().ReferenceCatalog().Find(referenceId);
    const auto reference = info ? info->CreateReference() : nullptr;
    if (reference) updateDatasetObject = reference->Find(int32_t{objectId});
}

PlmFilter PdmBuilder::GetPlmFilter() const {
    if (updateDatasetObject) return PlmFilterOf(updateDatasetObject);
    Model::ReferencePtr reference;
    if (parentDatasetObject) reference = parentDatasetObject->Reference();
    else if (referenceInfo) reference = referenceInfo->CreateReference();
    if (!reference) return {};
    const auto description = reference->ParameterGroup();
    if (!description || !description->IsReference()) return {};
    const bool parentPresent = parentDatasetObject && parentDatasetObject->Id() != 0;
    const auto classes =
        parentPresent ? parentDatasetObject->Class()->ChildObjectClasses() : reference->Classes().GetRootClasses();
    const auto texts = ClassTexts(classes, false);
    return PlmFilter{{description->Guid().ToString(), std::set<std::wstring>(texts.begin(), texts.end())}};
}

bool PdmBuilder::IsValidType(const AppDataset&, const Types& type) const {
    return HasTagValue(updateDatasetObject, type.plmTagParam, type.plmTagValue);
}

bool PdmBuilder::ProcessRules(const IntegrationRules& rules) {
    rootObject.reset();
    // Everything the run opens or makes; a failed run leaves none of it
    // pending, so the next commit of any of them writes nothing of this run.
    std::vector<ReferenceObjectPtr> touched;
    auto cancel = [&touched] {
        for (auto it = touched.rbegin(); it != touched.rend(); ++it) (*it)->CancelChanges();
    };
    bool done = false;
    try {
        done = Run(rules, touched);
    } catch (...) {
        cancel();
        throw;
    }
    if (!done) cancel();
    return done;
}

bool PdmBuilder::Run(const IntegrationRules& rules, std::vector<ReferenceObjectPtr>& touched) {
    const bool update = updateDatasetObject != nullptr;
    const auto chosen = update ? findClassAndRuleForUpdate(updateDatasetObject, rules)
                               : findClassAndRuleForParent(parentDatasetObject, rules);
    if (!chosen) return false;
    ParamNode root = BuildParamTree(*chosen->params);

    if (!Model::ServerGateway::IsConnected()) return false;
    const auto connection = Model::ServerGateway::Connection();
    const auto info = connection.ReferenceCatalog().Find(std::wstring_view(chosen->referenceGuid));
    if (!info) return false;
    const auto cls = info->Classes().Find(ToNetGuid(chosen->type->plmType));
    if (!cls) return false;

    ReferenceObjectPtr rootObj;
    if (update) {
        rootObj = updateDatasetObject;
        rootObj->BeginChanges();
        touched.push_back(rootObj);
    } else {
        rootObj = makeDatasetObject(info, cls, parentDatasetObject);
        if (!rootObj) return false;
        touched.push_back(rootObj);
        if (!chosen->type->plmTagParam.empty()) {
            try {
                if (!rootObj->ParameterValues().TrySetValue(ToNetGuid(chosen->type->plmTagParam), chosen->type->plmTagValue)) {
                    ShowPdmMessage(L"ErrorOfSettingTypePlmTag");
                    return false;
                }
            } catch (const std::exception& e) {
                ShowPdmMessage(L"ErrorOfSettingTypePlmTag", e.what());
                return false;
            }
        }
    }

    const AppDataset& dataset = *chosen->dataset;
    const std::vector<Types>& types = *chosen->types;
    const std::wstring& folder = rules.GetUploadFolder();
    std::deque<std::pair<ParamNode, std::optional<ObjectLink>>> queue;
    root.object = rootObj;
    queue.emplace_back(std::move(root), std::nullopt);
    std::vector<ObjectLink> links;
    std::vector<ReferenceObjectPtr> objects;
    bool rootFilled = false;
    bool atRoot = true;

    while (!queue.empty()) {
        auto [node, link] = std::move(queue.front());
        queue.pop_front();
        const ReferenceObjectPtr obj = node.object;
        const auto reference = obj->Reference();
        if (!reference) return false;
        const auto description = reference->ParameterGroup();
        const auto groups = description->GetAllGroups();
        const auto hierarchy = description->HierarchyGroup();
        const std::wstring hierarchyKey = hierarchy ? hierarchy->Guid().ToString() : std::wstring();

        // Fill: the object's own groups (plain groups, tables of one row,
        // the hierarchy group) and the node's own rules.
        bool filled = false;
        try {
            for (auto& [key, sub] : node.children) {
                const auto group = FindGroup(groups, key);
                const bool own = (!hierarchyKey.empty() && key == hierarchyKey) ||
                                 (group && !group->IsLinkGroup() && !group->IsTableOneToMany());
                if (!own) continue;
                sub.object = obj;
                if (FillData(obj, dataset, types, sub.params, folder)) filled = true;
            }
            if (FillData(obj, dataset, types, node.params, folder)) filled = true;
        } catch (const std::exception& e) {
            ShowPdmMessage(L"ErrorOfGettingReferenceObjectData", e.what());
            return false;
        }
        if (atRoot) rootFilled = filled;
        atRoot = false;
        if (filled) {
            if (link) links.push_back(*link);
            else objects.push_back(obj);
        } else if (obj->IsNew()) {
            continue;   // nothing below a new object that received no value
        }

        // Expand: linked objects and table rows.
        const auto cls = obj->Class();
        for (const auto& [key, sub] : node.children) {
            const auto group = FindGroup(groups, key);
            if (!group) continue;
            // A group the object's class does not have holds nothing of it.
            if ((group->IsLinkGroup() || group->IsTable()) && !cls->HasGroup(*group)) continue;
            ParamNode copy = sub;
            if (group->IsLinkGroup()) {
                ReferenceObjectPtr existing;
                if (update) {
                    try {
                        if (group->IsLinkToMany()) {
                            const auto linked = obj->GetObjects(*group);
                            if (!linked.empty()) existing = linked.front();
                        } else {
                            existing = obj->GetObject(*group);
                        }
                    } catch (const std::exception& e) {
                        ShowPdmMessage(L"ErrorOfGettingReferenceLinkObject", e.what());
                        return false;
                    }
                }
                if (existing) {
                    existing->BeginChanges();
                    touched.push_back(existing);
                    copy.object = existing;
                    queue.emplace_back(std::move(copy), std::nullopt);
                    continue;
                }
                const auto linkedClass = getClassObject(*group, copy);
                if (!linkedClass) continue;
                ReferenceObjectPtr made;
                try {
                    made = makeDatasetObject(group->SlaveGroup()->ReferenceGroup()->ReferenceInfo(), linkedClass, nullptr);
                } catch (const std::exception& e) {
                    ShowPdmMessage(L"ErrorOfCreatingReferenceLinkObject", e.what());
                    return false;
                }
                if (!made) {
                    ShowPdmMessage(L"ErrorOfCreatingReferenceLinkObject");
                    return false;
                }
                touched.push_back(made);
                copy.object = made;
                queue.emplace_back(std::move(copy), ObjectLink{obj, made, group});
            } else if (group->IsTable()) {
                try {
                    if (group->IsTableOneToOne()) {
                        if (auto row = obj->GetObject(*group)) {
                            row->BeginChanges();
                            touched.push_back(row);
                            copy.object = std::move(row);
                            queue.emplace_back(std::move(copy), std::nullopt);
                        }
                        continue;
                    }
                    // Rows the tags of the rules ask for; existing rows take
                    // their tagged pairs first, then untagged pairs take the
                    // rows left, in row order. A row is made per pair left.
                    std::set<std::pair<std::wstring, std::wstring>> wanted;
                    for (const auto& rule : copy.params) wanted.insert({rule.plmTagParam, rule.plmTagValue});
                    const auto rows = obj->GetObjects(*group);
                    std::vector<bool> taken(rows.size(), false);
                    for (size_t i = 0; i < rows.size(); ++i) {
                        for (auto pair = wanted.begin(); pair != wanted.end(); ++pair) {
                            if (pair->first.empty()) continue;
                            const auto tag = rows[i]->ParameterValues().GetParameter(ToNetGuid(pair->first));
                            if (tag && tag->ToString() == pair->second) {
                                wanted.erase(pair);
                                taken[i] = true;
                                break;
                            }
                        }
                    }
                    for (auto pair = wanted.begin(); pair != wanted.end();) {
                        const auto free = std::find(taken.begin(), taken.end(), false);
                        if (!pair->first.empty() || free == taken.end()) {
                            ++pair;
                            continue;
                        }
                        *free = true;
                        pair = wanted.erase(pair);
                    }
                    for (const auto& row : rows) {
                        ParamNode rowNode = sub;
                        rowNode.object = row;
                        queue.emplace_back(std::move(rowNode), std::nullopt);
                        row->BeginChanges();
                        touched.push_back(row);
                    }
                    const auto rowClass = getClassObject(*group, copy);
                    if (!rowClass) continue;
                    for (const auto& [tagParam, tagValue] : wanted) {
                        auto row = obj->CreateListObject(*group, rowClass);
                        if (!row) {
                            ShowPdmMessage(L"ErrorOfCreatingReferenceListObject");
                            return false;
                        }
                        touched.push_back(row);
                        ParamNode rowNode = sub;
                        rowNode.object = row;
                        if (tagParam.empty() || row->ParameterValues().TrySetValue(ToNetGuid(tagParam), tagValue))
                            queue.emplace_back(std::move(rowNode), std::nullopt);
                    }
                } catch (const std::exception& e) {
                    ShowPdmMessage(L"ErrorOfGettingReferenceListObject", e.what());
                    return false;
                }
            }
        }
    }

    // A new object that received no value is no result.
    if (!update && !rootFilled) return false;
    // An existing owner that got no value of its own still has to store the
    // links made to its new linked objects.
    for (const auto& link : links)
        if (!link.owner->IsNew() && std::find(objects.begin(), objects.end(), link.owner) == objects.end())
            objects.insert(objects.begin(), link.owner);

    // All commits in one batch: a refusal anywhere leaves the store as it was.
    std::vector<ReferenceObjectPtr> committed;
    Model::BatchScope batch(connection);
    if (!applyChangingLinks(links, committed)) return false;
    if (!applyChangingObjects(objects, committed)) return false;
    try {
        batch.Commit();
    } catch (const std::exception& e) {
        ShowPdmMessage(L"ErrorOfCreatingReferenceListObject", e.what());
        return false;
    }
    datasetObjects.insert(datasetObjects.end(), committed.begin(), committed.end());
    rootObject = rootObj;
    return true;
}

}  // namespace Kavri::Cam::Pdm
