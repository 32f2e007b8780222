#include "pdmlink/exchange/PdmCamCreator.h"

#include "pdmlink/exchange/CamPdmCreator.h"
#include "pdmlink/exchange/CamValues.h"
#include "pdmlink/exchange/PdmCamComparator.h"
#include "pdmlink/model/CamConsts.h"
#include "pdmlink/plugin/Uri.h"
#include "pdmlink/rules/PdmBuilder.h"

#include "kavri/host/Document.h"
#include "kavri/pdm/Filter.h"
#include "kavri/pdm/Objects.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace Kavri::Cam::Pdm {

namespace Model = Kavri::Tarsk::Model;

bool IsEmptyCamObject(const CamObjectRef& ref) {
    return std::visit(
        [](const auto& held) -> bool {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, ToolItemRef>) return held.first == nullptr;
            else return held == nullptr;
        },
        ref);
}

namespace {

// A product-data number as a CAM value of the current value's units: converted
// into the CAM unit when both units are of one type; without unit when only the
// product-data side has one; with the CAM unit when only the CAM side has one.
// Nothing when both units are known and of different types: a number of
// another quantity is no value of this parameter.
std::unique_ptr<BaseValue> NumberForCam(double number, const kvtypes::Unit* pdmUnit, const kvtypes::Unit* camUnit) {
    if (pdmUnit && camUnit) {
        if (pdmUnit->GetType() != camUnit->GetType()) return nullptr;
        return std::make_unique<DoubleValue>(kvtypes::Unit::Convert(number, pdmUnit, camUnit), camUnit);
    }
    if (camUnit) return std::make_unique<DoubleValue>(number, camUnit);
    return std::make_unique<DoubleValue>(number);
}

std::unique_ptr<BaseValue> ValueForCam(const Model::ParameterValue& pdm, const BaseValue& current) {
    switch (current.GetKind()) {
    case ValueKind::String: return std::make_unique<StringValue>(pdm.ToString());
    case ValueKind::Int: return std::make_unique<IntValue>(pdm.ToInt32());
    case ValueKind::Bool: return std::make_unique<BoolValue>(pdm.ToBoolean());
    case ValueKind::Double: {
        const auto& info = pdm.ParameterInfo();
        return NumberForCam(pdm.ToDouble(), FromPdmUnit(info ? info->Unit() : nullptr),
                            static_cast<const DoubleValue&>(current).GetUnit());
    }
    default: return nullptr;
    }
}

// The rows of a dataset filter: used rows are plain object parameters whose
// product-data parameter exists and whose tag, if any, the object shows.
Model::ParameterValuePtr UsableRowValue(const Model::ReferenceObjectPtr& object, const Parameters& row) {
    if (row.appParamType != ObjectParamType) return nullptr;
    try {
        auto value = FindPdmValue(object, row.plmParam);
        if (!value || !HasTagValue(object, row.plmTagParam, row.plmTagValue)) return nullptr;
        return value;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

PdmCamCreator::PdmCamCreator(Model::ReferenceObjectPtr object, CKvw32Doc* document, CamObjectRef parent)
    : AppBuilder(std::move(object)), document(document), parent(std::move(parent)) {}

PdmCamCreator::PdmCamCreator(GUID objectGuid, GUID referenceGuid, CKvw32Doc* document, CamObjectRef parent)
    : AppBuilder(objectGuid, referenceGuid), document(document), parent(std::move(parent)) {}

PdmCamCreator::PdmCamCreator(GUID objectGuid, GUID referenceGuid, CKvw32Doc* document, DragSpecialNode node)
    : AppBuilder(objectGuid, referenceGuid), document(document), specialNode(node) {}

PdmCamCreator::PdmCamCreator(int objectId, int referenceId, CamObjectRef target)
    : AppBuilder(objectId, referenceId), target(std::move(target)) {}

AppFilter PdmCamCreator::GetAppFilter() const {
    if (!IsEmptyCamObject(target)) return CamObjectAppFilter(target);
    std::set<std::wstring_view> keys;
    if (!IsEmptyCamObject(parent)) {
        keys = CamObjectManager(parent).GetChildAppTypes();
    } else {
        switch (specialNode) {
        case DragSpecialNodeMachiningProjects:
            keys = CamObjectManager::GetChildAppTypes(CamConsts::MachiningProjectsFolderInfo::Type);
            break;
        case DragSpecialNodeSharedGeometrySets:
            keys = CamObjectManager::GetChildAppTypes(CamConsts::SharedGeometrySetsFolderInfo::Type);
            break;
        case DragSpecialNodeTools: keys = CamObjectManager::GetChildAppTypes(CamConsts::ToolsFolderInfo::Type); break;
        default: {
            AppTypeSet all;
            for (const auto& key : CamObjectManager::GetAppTypes()) all.insert({key, AppDataType::Object});
            return AppFilter{{std::wstring(CamConsts::IntegrationInfo::AppCode), std::move(all)}};
        }
        }
    }
    AppTypeSet types;
    for (const auto key : keys) types.insert({std::wstring(key), AppDataType::Object});
    return AppFilter{{std::wstring(CamConsts::IntegrationInfo::AppCode), std::move(types)}};
}

bool PdmCamCreator::ProcessRules(const IntegrationRules& rules) {
    const bool update = !IsEmptyCamObject(target);
    CKvw32Doc* scopeDocument = nullptr;
    bool opened = false;
    if (!GetCreationTry()) {
        scopeDocument = document ? document : CamObjectManager::GetDocument(target);
        if (scopeDocument) opened = scopeDocument->BeginChanges(CString(L"Created cam objects from pdm"));
    }
    auto close = [&](bool success) {
        if (!opened) return;
        if (success) {
            scopeDocument->EndChanges(true, false);
            scopeDocument->Regenerate3D();
        } else {
            scopeDocument->CancelChanges(true);
        }
    };

    bool result = false;
    try {
        walkedRules = &rules;
        result = AppBuilder::ProcessRules(rules);
        walkedRules = nullptr;
        if (result && !GetCreationTry() && CamObjectManager::IsCamObject(target, L"")) {
            if (const std::wstring uri = getPdmUri(GetDatasetObject()); !uri.empty()) CamObjectManager::SetUri(target, uri);
            if (recursive) {
                if (update) UpdateChildren();
                else CreateChildren();
            }
        }
    } catch (...) {
        walkedRules = nullptr;
        close(false);
        if (!update) target = CamObjectRef{};
        throw;
    }
    close(result);
    // What a cancelled scope took back is no result of this run.
    if (!result && !update) target = CamObjectRef{};
    return result;
}

// The concrete CAM type the dataset object stands for. The row naming a
// generic type's kind sits in one group of the rule tree while every node
// comes here with its own rows, so it is looked for among all rows of the
// dataset.
std::wstring PdmCamCreator::NewObjectType(const AppDataset& dataset, const std::vector<Types>& types) const {
    const Types& first = types.front();
    if (!CamObjectManager::IsGenericAppType(first.appType)) return first.appType;
    if (CamObjectManager::GetAppTypeParam(first.appType).empty()) return first.appType;
    static const std::vector<Parameters> none;
    const std::vector<Parameters>* rows = &none;
    if (walkedRules)
        if (const auto found = walkedRules->GetParams().find(dataset); found != walkedRules->GetParams().end())
            rows = &found->second;
    return ResolveAppType(GetDatasetObject(), first, *rows);
}

bool PdmCamCreator::FillData(Model::ReferenceObjectPtr object, const AppDataset& dataset, const std::vector<Types>& types,
                             const std::vector<Parameters>& params, const std::wstring&) {
    if (types.empty() || !object) return false;
    if (IsEmptyCamObject(target)) {
        const std::wstring type = NewObjectType(dataset, types);
        if (type.empty()) return false;
        if (!GetCreationTry()) {
            target = CamObjectManager::MakeCamObject(document, type, parent);
            if (IsEmptyCamObject(target)) return false;
        }
    }

    bool wrote = false;
    for (const auto& row : params) {
        const auto pdmValue = UsableRowValue(object, row);
        if (!pdmValue) continue;
        // One usable row shows that the object can be made.
        if (GetCreationTry()) return true;
        if (!CamObjectManager::IsCamObject(target, L"")) continue;
        try {
            CamObjectManager manager(target);
            const auto current = manager.GetValue(row.appParam);
            if (!current) continue;
            const auto value = ValueForCam(*pdmValue, *current);
            if (!value) continue;
            if (manager.SetValue(row.appParam, *value)) wrote = true;
        } catch (const std::exception&) {
            // A value the store cannot give leaves the other rows.
        }
    }
    return wrote;
}

namespace {

// The children of a product-data object, loaded; null when the store cannot
// load them.
Model::LoaderPtr LoadChildren(const Model::ReferencePtr& reference, const Model::ReferenceObjectPtr& object) {
    Model::LoaderPtr loader;
    try {
        loader = reference->CreateLoader(nullptr, object, nullptr);
        loader->Load();
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!loader || loader->State() != Model::LoaderState::Loaded) return nullptr;
    return loader;
}

}  // namespace

// A stock, part or fixture a product-data object holds is made once for its
// whole subtree; a tool met again anywhere is attached, not made twice.
void PdmCamCreator::CreateChildren() {
    const auto root = GetDatasetObject();
    const auto reference = root ? root->Reference() : nullptr;
    const auto info = HoldingReference(root);
    if (!reference || !info) return;
    using Shared = std::array<std::wstring, 3>;  // stock, part, fixture
    struct Node {
        CamObjectRef object;
        Model::ReferenceObjectPtr pdmObject;
        std::shared_ptr<Shared> shared;
    };
    std::map<std::wstring, CamObjectRef> created;
    std::deque<Node> queue{{target, root, std::make_shared<Shared>()}};
    while (!queue.empty()) {
        Node node = std::move(queue.front());
        queue.pop_front();
        if (!info->HasHierarchy()) continue;
        const auto loader = LoadChildren(reference, node.pdmObject);
        if (!loader) continue;

        // Every child queued at this level shares one triple, so a stock, part
        // or fixture found after a sibling holds for that sibling's subtree too.
        auto shared = std::make_shared<Shared>(*node.shared);
        for (const auto& child : *loader) {
            const std::wstring guid = child->Guid().ToString();
            if (std::find(node.shared->begin(), node.shared->end(), guid) != node.shared->end()) continue;
            if (const auto found = created.find(guid);
                found != created.end() && CamObjectManager::IsCamObject(found->second, CamConsts::ToolInfo::Type)) {
                CamObjectRef tool = found->second;
                CamObjectManager::AddChild(node.object, tool);
                continue;
            }
            PdmCamCreator builder(child, document, node.object);
            if (!IntegrationManager::MakeData(builder)) continue;
            const CamObjectRef made = builder.GetCamObject();
            queue.push_back({made, child, shared});
            static constexpr std::array<std::wstring_view, 3> kinds{L"Stock", L"Part", L"Fixture"};
            bool slot = false;
            for (size_t i = 0; i < kinds.size() && !slot; ++i) {
                if (!CamObjectManager::IsCamObject(made, kinds[i])) continue;
                (*shared)[i] = guid;
                created[guid] = made;
                slot = true;
            }
            if (!slot && CamObjectManager::IsCamObject(made, CamConsts::ToolInfo::Type)) created[guid] = made;
        }
        // A level that brought in a part or fixture of its own still keeps the
        // stock and fixture of the level above.
        if (*shared != *node.shared) {
            for (size_t i : {size_t{0}, size_t{2}}) {
                if ((*shared)[i] != (*node.shared)[i]) continue;
                const auto found = created.find((*shared)[i]);
                if (found == created.end()) continue;
                CamObjectRef held = found->second;
                CamObjectManager::AddChild(node.object, held);
            }
        }
    }
}

// Linked CAM children are refreshed from their own objects, product-data
// children no CAM child links to become new CAM objects, and CAM children
// without a link stay as they are. New objects are made in the document of
// the CAM object they go under.
void PdmCamCreator::UpdateChildren() {
    const auto root = GetDatasetObject();
    const auto reference = root ? root->Reference() : nullptr;
    const auto info = HoldingReference(root);
    if (!reference || !info) return;
    struct Node {
        CamObjectRef object;
        Model::ReferenceObjectPtr pdmObject;
    };
    std::deque<Node> queue{{target, root}};
    while (!queue.empty()) {
        Node node = std::move(queue.front());
        queue.pop_front();
        if (!info->HasHierarchy() || !node.pdmObject) continue;
        const auto loader = LoadChildren(reference, node.pdmObject);
        if (!loader) continue;

        std::set<std::pair<int, int>> linked;
        for (const auto& child : CamObjectManager(node.object).GetChildCamObjects(true)) {
            const auto ids = GetObjectIdFromUri(CamObjectManager::GetUri(child));
            if (!ids) continue;
            const auto [referenceId, objectId] = *ids;
            PdmCamCreator builder(objectId, referenceId, child);
            IntegrationManager::MakeData(builder);
            linked.insert({referenceId, objectId});
            queue.push_back({builder.GetCamObject(), builder.GetDatasetObject()});
        }
        CKvw32Doc* nodeDocument = CamObjectManager::GetDocument(node.object);
        for (const auto& child : *loader) {
            const auto childReference = child->Reference();
            if (!childReference || linked.count({childReference->Id(), child->Id()})) continue;
            PdmCamCreator builder(child, nodeDocument, node.object);
            if (!IntegrationManager::MakeData(builder)) continue;
            queue.push_back({builder.GetCamObject(), child});
        }
    }
}

// --- the search filter ---------------------------------------------------------------

namespace {

// A parameter of the description or of any of its groups but link groups.
Model::ParameterInfoPtr FindGroupParameter(const Model::ParameterGroup& group, const Model::Guid& guid) {
    if (auto found = group.Parameters().Find(guid)) return found;
    for (const auto& sub : group.GetAllGroups())
        if (!sub->IsLinkGroup())
            if (auto found = sub->Parameters().Find(guid)) return found;
    return nullptr;
}

// The term's value from a CAM value; nothing for another kind. A number goes
// into the parameter's unit where both units are of one type.
std::optional<Model::Value> TermValue(const BaseValue& value, const Model::ParameterInfo& parameter) {
    switch (value.GetKind()) {
    case ValueKind::String: return Model::Value(static_cast<const StringValue&>(value).GetValue().str());
    case ValueKind::Int: return Model::Value(static_cast<int32_t>(static_cast<const IntValue&>(value).GetValue()));
    case ValueKind::Bool: return Model::Value(static_cast<const BoolValue&>(value).GetValue());
    case ValueKind::Double: {
        const auto& number = static_cast<const DoubleValue&>(value);
        const kvtypes::Unit* camUnit = number.GetUnit();
        const kvtypes::Unit* pdmUnit = FromPdmUnit(parameter.Unit());
        if (camUnit && pdmUnit && camUnit->GetType() == pdmUnit->GetType())
            return Model::Value(kvtypes::Unit::Convert(number.GetValue(), camUnit, pdmUnit));
        return Model::Value(number.GetValue());
    }
    default: return std::nullopt;
    }
}

// One term: the path from the reference's description through the groups
// named (link groups lead into their reference; a table or any other group
// ends the path; names of no group are passed over), then the parameter.
void AddTerm(const Model::ReferenceInfoPtr& info, Model::TermGroup& group, const std::vector<std::wstring>& path,
             const std::wstring& parameterGuid, const BaseValue& value) {
    if (parameterGuid.empty()) return;
    const auto guid = Model::Guid::TryParse(parameterGuid);
    if (!guid) return;
    Model::ReferenceObjectTerm& term = group.AddTerm(Model::LogicalOperator::And);
    try {
        Model::ParameterGroupPtr reached = info->Description();
        for (const auto& key : path) {
            const auto found = FindGroup(reached->GetAllGroups(), key);
            if (!found) continue;
            if (found->IsLinkGroup()) {
                const auto slave = found->SlaveGroup();
                if (!slave) break;
                term.Path.AddGroup(found, 0);
                reached = slave->ReferenceGroup();
                continue;
            }
            if (found->IsTableOneToMany()) {
                term.Path.AddGroup(found, 0);
                reached = found;
            }
            break;
        }
        const auto parameter = FindGroupParameter(*reached, *guid);
        const auto termValue = parameter ? TermValue(value, *parameter) : std::nullopt;
        if (!termValue) {
            group.Remove(term);
            return;
        }
        term.Path.AddParameter(parameter, 0);
        term.LogicalOperator = Model::LogicalOperator::And;
        term.Operator = Model::ComparisonOperator::Equal;
        term.Value = *termValue;
    } catch (const std::exception&) {
        group.Remove(term);
    }
}

}  // namespace

PdmCamFilterCreator::PdmCamFilterCreator(CamObjectRef object, GUID referenceGuid,
                                         std::unordered_set<std::wstring> parameterKeys)
    : object(std::move(object)), referenceGuid(referenceGuid), parameterKeys(std::move(parameterKeys)) {}

AppFilter PdmCamFilterCreator::GetAppFilter() const { return CamObjectAppFilter(object); }

bool PdmCamFilterCreator::ProcessRules(const IntegrationRules& rules) {
    const std::wstring reference = ToNetGuid(referenceGuid).ToString();
    const AppDataset* dataset = nullptr;
    const std::vector<Types>* types = nullptr;
    const std::vector<Parameters>* rows = nullptr;
    for (const auto& [key, list] : rules.GetTypes()) {
        const auto found = rules.GetParams().find(key);
        if (found == rules.GetParams().end() || found->second.empty() || key.datasetGuid != reference) continue;
        dataset = &key;
        types = &list;
        rows = &found->second;
        break;
    }
    if (!dataset) return false;

    std::map<std::wstring, std::vector<const Parameters*>> byType;
    for (const auto& row : *rows) byType[row.plmType].push_back(&row);

    if (!Model::ServerGateway::IsConnected()) return false;
    const auto info = Model::ServerGateway::Connection().ReferenceCatalog().Find(std::wstring_view(reference));
    if (!info || !info->CreateReference()) return false;

    Model::Filter search(info);
    const CamObjectManager manager(object);
    for (const auto& type : *types) {
        Model::TermGroup& group = search.Terms.AddGroup(Model::LogicalOperator::Or, 0);
        Model::ReferenceObjectTerm& classTerm = group.AddTerm(Model::LogicalOperator::And);
        classTerm.Path.AddParameter(info->Description()->ClassParameterInfo(), 0);
        classTerm.Operator = Model::ComparisonOperator::Equal;
        classTerm.Value = type.plmType;
        AddTerm(info, group, type.plmTagGroups, type.plmTagParam, StringValue(type.plmTagValue));

        std::vector<const Parameters*> taken;
        std::vector<std::wstring> keys{type.plmType};
        if (!type.plmType.empty()) keys.emplace_back();
        for (const auto& key : keys)
            if (const auto found = byType.find(key); found != byType.end())
                taken.insert(taken.end(), found->second.begin(), found->second.end());
        for (const Parameters* row : taken) {
            if (!parameterKeys.count(row->appParam) || row->appParamType != ObjectParamType) continue;
            // No term is ever built on a value the CAM object does not have.
            const auto value = manager.GetValue(row->appParam);
            if (!value) continue;
            AddTerm(info, group, row->plmTagGroups, row->plmTagParam, StringValue(row->plmTagValue));
            AddTerm(info, group, row->plmParamGroups, row->plmParam, *value);
        }
    }
    try {
        filter = search.ToString();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace Kavri::Cam::Pdm
