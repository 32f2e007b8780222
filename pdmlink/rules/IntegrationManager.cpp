#include "pdmlink/rules/IntegrationManager.h"

#include "kavri/host/MessageBox.h"
#include "kavri/host/Text.h"
#include "kavri/win/Utf16.h"

#include <algorithm>
#include <deque>
#include <exception>

namespace Kavri::Cam::Pdm {

namespace Model = Kavri::Tarsk::Model;

bool IntegrationManager::MakeData(IntegrationBuilder& builder) {
    if (!Model::ServerGateway::IsConnected()) return false;
    auto rules = LoadIntegrationRules(Model::ServerGateway::Connection(), builder);
    if (!rules) return false;
    auto& types = rules->GetTypes();
    for (auto entry = types.begin(); entry != types.end();) {
        auto& list = entry->second;
        std::vector<Types> kept, dropped;
        for (auto& type : list)
            (builder.IsValidType(entry->first, type) ? kept : dropped).push_back(std::move(type));
        // The rules of entries that do not describe the object go with them.
        if (auto params = rules->GetParams().find(entry->first); params != rules->GetParams().end())
            params->second = RulesOfType(params->second, dropped, kept);
        list = std::move(kept);
        entry = list.empty() ? types.erase(entry) : entry + 1;
    }
    return builder.ProcessRules(*rules);
}

namespace {
// A rule bound to a product-data class belongs to the entry of that class;
// one bound to a CAM type only, to the entries of that type.
bool BelongsTo(const Parameters& rule, const Types& type) {
    if (!rule.plmType.empty()) return rule.plmType == type.plmType;
    return !rule.appType.empty() && rule.appType == type.appType;
}
}  // namespace

std::vector<Parameters> RulesOfType(const std::vector<Parameters>& params, const std::vector<Types>& others,
                                    const std::vector<Types>& own) {
    std::vector<Parameters> kept;
    for (const Parameters& rule : params) {
        const auto ofOwn = [&](const Types& t) { return BelongsTo(rule, t); };
        const bool other = std::any_of(others.begin(), others.end(), ofOwn) && !std::any_of(own.begin(), own.end(), ofOwn);
        if (!other) kept.push_back(rule);
    }
    return kept;
}

ParamNode BuildParamTree(const std::vector<Parameters>& params) {
    ParamNode root;
    for (const auto& rule : params) {
        if (rule.plmParamGroups.empty()) continue;
        ParamNode* node = &root;
        for (const auto& key : rule.plmParamGroups) node = &node->children[key];
        node->params.push_back(rule);
    }
    return root;
}

void ShowPdmMessage(std::wstring_view name, const std::optional<std::string>& error) {
    CString text = Kavri::I18n::Translate(std::wstring(L"KavriCAM:PDM.Message.") + std::wstring(name));
    if (error) text += CString(L"\n\n" + Kavri::Win::FromUtf8(*error));
    KVMessageBox::Show(text, 0);
}

bool HasTagValue(const Model::ReferenceObjectPtr& object, const std::wstring& tagParam, const std::wstring& tagValue) {
    if (tagParam.empty() || !object) return true;
    try {
        const auto parameter = object->ParameterValues().GetParameter(ToNetGuid(tagParam));
        return parameter && parameter->ToString() == tagValue;
    } catch (const std::exception&) {
        return false;
    }
}

PlmFilter PlmFilterOf(const Model::ReferenceObjectPtr& object) {
    if (!object) return {};
    const auto reference = object->Reference();
    if (!reference) return {};
    const auto description = reference->ParameterGroup();
    if (!description || !description->IsReference()) return {};
    return PlmFilter{{description->Guid().ToString(), {object->Class()->Guid().ToString()}}};
}

// --- the reading base ------------------------------------------------------------------

namespace {
Model::ReferenceObjectPtr FindObject(const Model::ReferenceInfoPtr& info, auto id) {
    if (!info) return nullptr;
    const auto reference = info->CreateReference();
    return reference ? reference->Find(id) : nullptr;
}
}  // namespace

AppBuilder::AppBuilder(GUID objectGuid, GUID referenceGuid) {
    if (!Model::ServerGateway::IsConnected()) return;
    const auto connection = Model::ServerGateway::Connection();
    datasetObject = FindObject(connection.ReferenceCatalog().Find(ToNetGuid(referenceGuid)), ToNetGuid(objectGuid));
}

AppBuilder::AppBuilder(int objectId, int referenceId) {
    if (!Model::ServerGateway::IsConnected()) return;
    const auto connection = Model::ServerGateway::Connection();
    datasetObject = FindObject(connection.ReferenceCatalog().Find(referenceId), int32_t{objectId});
}

PlmFilter AppBuilder::GetPlmFilter() const { return PlmFilterOf(datasetObject); }

bool AppBuilder::IsValidType(const AppDataset&, const Types& type) const {
    return HasTagValue(datasetObject, type.plmTagParam, type.plmTagValue);
}

bool AppBuilder::ProcessRules(const IntegrationRules& rules) {
    if (rules.GetTypes().empty()) return false;
    for (const auto& [dataset, types] : rules.GetTypes()) {
        const auto params = rules.GetParams().find(dataset);
        if (params == rules.GetParams().end() || params->second.empty()) continue;

        ParamNode root = BuildParamTree(params->second);
        if (!datasetObject) return false;
        bool result = false;
        root.object = datasetObject;
        std::deque<ParamNode> queue;
        queue.push_back(std::move(root));
        while (!queue.empty()) {
            ParamNode node = std::move(queue.front());
            queue.pop_front();
            const auto reference = node.object->Reference();
            if (!reference) return false;
            const auto description = reference->ParameterGroup();
            const auto groups = description->GetAllGroups();
            const auto hierarchy = description->HierarchyGroup();
            const auto cls = node.object->Class();

            for (const auto& [key, sub] : node.children) {
                ParamNode copy = sub;
                if (hierarchy && key == hierarchy->Guid().ToString()) {
                    copy.object = node.object;
                    queue.push_back(std::move(copy));
                    continue;
                }
                Model::ParameterGroupPtr group;
                for (const auto& g : groups)
                    if (g->Guid().ToString() == key) group = g;
                if (!group) continue;
                // A group the object's class does not have holds nothing of it.
                const bool held = cls->HasGroup(*group);
                if (group->IsLinkGroup()) {
                    try {
                        if (held && group->IsLinkToMany()) {
                            const auto linked = node.object->GetObjects(*group);
                            if (!linked.empty()) {
                                copy.object = linked.front();
                                queue.push_back(std::move(copy));
                            }
                        } else if (held) {
                            if (auto linked = node.object->GetObject(*group)) {
                                copy.object = std::move(linked);
                                queue.push_back(std::move(copy));
                            }
                        }
                    } catch (const std::exception& e) {
                        ShowPdmMessage(L"ErrorOfGettingReferenceLinkObject", e.what());
                        return false;
                    }
                } else if (group->IsTable()) {
                    try {
                        if (held && group->IsTableOneToMany()) {
                            for (const auto& row : node.object->GetObjects(*group)) {
                                ParamNode rowNode = sub;
                                rowNode.object = row;
                                queue.push_back(std::move(rowNode));
                            }
                        } else if (held) {
                            if (auto row = node.object->GetObject(*group)) {
                                copy.object = std::move(row);
                                queue.push_back(std::move(copy));
                            }
                        }
                    } catch (const std::exception& e) {
                        ShowPdmMessage(L"ErrorOfGettingReferenceListObject", e.what());
                        return false;
                    }
                } else {
                    // Plain groups hold values of the object itself: walked
                    // before the nodes already queued.
                    copy.object = node.object;
                    queue.push_front(std::move(copy));
                }
            }

            try {
                if (FillData(node.object, dataset, types, node.params, rules.GetUploadFolder())) result = true;
            } catch (const std::exception& e) {
                ShowPdmMessage(L"ErrorOfGettingReferenceObjectData", e.what());
                return false;
            }
        }
        return result;
    }
    return false;
}

}  // namespace Kavri::Cam::Pdm
