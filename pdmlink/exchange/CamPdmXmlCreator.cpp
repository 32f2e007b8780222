#include "pdmlink/exchange/CamPdmXmlCreator.h"

#include "pdmlink/exchange/CamValues.h"
#include "pdmlink/exchange/PdmCamComparator.h"
#include "pdmlink/rules/PdmBuilder.h"

#include "kavri/pdm/Connection.h"
#include "kavri/pdm/Objects.h"
#include "kavri/win/PrintableText.h"
#include "kavri/win/Utf16.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <set>

namespace Kavri::Cam::Pdm {

namespace Model = Kavri::Tarsk::Model;
using NodeObjectPtr = std::shared_ptr<CamPdmXmlCreator::NodeObject>;

namespace {

Model::ReferenceInfoPtr FindReference(const std::wstring& guid) {
    if (!Model::ServerGateway::IsConnected()) return nullptr;
    return Model::ServerGateway::Connection().ReferenceCatalog().Find(std::wstring_view(guid));
}

// The class of a node object: among the reference's classes, or for a table
// row among the classes of its table (one of several rows, else one row).
Model::ClassObjectPtr FindClass(const std::wstring& referenceGuid, const std::wstring& classGuid, const std::wstring& tableKey) {
    try {
        const auto info = FindReference(referenceGuid);
        const auto cls = Model::Guid::TryParse(classGuid);
        if (!info || !cls) return nullptr;
        if (tableKey.empty()) return info->Classes().Find(*cls);
        if (!info->CreateReference()) return nullptr;
        const auto groups = info->Description()->GetAllGroups();
        Model::ParameterGroupPtr table;
        for (const auto& group : groups)
            if (group->IsTableOneToMany() && group->Guid().ToString() == tableKey) table = group;
        if (!table)
            for (const auto& group : groups)
                if (group->IsTableOneToOne() && group->Guid().ToString() == tableKey) table = group;
        return table ? table->Classes().Find(*cls) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The parameter of that GUID text among those of the reference (its own and
// those of every group).
Model::ParameterInfoPtr FindParameter(const Model::ReferenceInfo& info, const std::wstring& guidText) {
    const auto guid = Model::Guid::TryParse(guidText);
    if (!guid) return nullptr;
    const auto description = info.Description();
    if (auto found = description->Parameters().Find(*guid)) return found;
    for (const auto& group : description->GetAllGroups())
        if (auto found = group->Parameters().Find(*guid)) return found;
    return nullptr;
}

bool HasValue(const CamPdmXmlCreator::NodeObject& object, const std::wstring& parameter, const std::wstring& text) {
    return std::any_of(object.values.begin(), object.values.end(), [&](const auto& value) {
        const auto* held = std::get_if<std::wstring>(&value.second);
        return value.first == parameter && held && *held == text;
    });
}

std::wstring TypeName(const CamPdmXmlCreator::Value& value) {
    static constexpr std::array<const wchar_t*, 4> names{L"string", L"double", L"int", L"bool"};
    return names[value.index()];
}

std::wstring ValueText(const CamPdmXmlCreator::Value& value) {
    switch (value.index()) {
    case 0: return std::get<std::wstring>(value);
    case 1: return kvaux::xml::FormatFixed(std::get<double>(value));
    case 2: return std::to_wstring(std::get<int32_t>(value));
    default: return std::get<bool>(value) ? L"true" : L"false";
    }
}

// Why the value cannot be written: the field, the value as a terminal shows
// it, and the character.
std::string UncarriedText(const std::wstring& field, const std::wstring& text, size_t at) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(text[at]));
    return "the value of " + Kavri::Win::ToUtf8(field) + ", \"" + Kavri::Win::PrintableText(Kavri::Win::ToUtf8(text)) +
           "\", holds the character " + code + " at its position " + std::to_string(at + 1) +
           ", which XML cannot carry; remove the character from the value";
}

void WriteValues(kvaux::xml::Node element, const CamPdmXmlCreator::NodeObject& object) {
    for (const auto& [parameter, value] : object.values) {
        auto node = element.AddChild(L"Value");
        node.SetAttribute(L"guid", parameter);
        node.SetAttribute(L"type", TypeName(value));
        node.SetText(ValueText(value));
    }
}

kvaux::xml::Node ObjectsNode(const kvaux::xml::Document& document) {
    const auto root = document.GetRoot();
    return root ? root.GetChild(L"Objects") : kvaux::xml::Node();
}

}  // namespace

CamPdmXmlCreator::CamPdmXmlCreator(CamObjectRef object) : object(std::move(object)) {}

AppFilter CamPdmXmlCreator::GetAppFilter() const { return CamObjectAppFilter(object); }

std::wstring CamPdmXmlCreator::GetXmlValue() const {
    if (!document) return {};
    const auto root = document->GetRoot();
    if (!root) return {};
    return root.GetXml().value_or(std::wstring());
}

bool CamPdmXmlCreator::ProcessRules(const IntegrationRules& rules) {
    if (!Model::ServerGateway::IsConnected()) return false;
    bool result = false;
    for (const auto& [dataset, types] : rules.GetTypes()) {
        const auto params = rules.GetParams().find(dataset);
        if (params == rules.GetParams().end() || params->second.empty()) continue;
        for (const auto& type : types) {
            if (type.plmType.empty()) continue;
            const auto rootClass = FindClass(dataset.datasetGuid, type.plmType, L"");
            if (!rootClass || rootClass->IsAbstract()) continue;

            // Each type entry writes its own rules, not those of the dataset's other entries.
            std::vector<Types> others;
            for (const auto& t : types)
                if (t.plmType != type.plmType) others.push_back(t);
            ParamNode tree = BuildParamTree(RulesOfType(params->second, others, {type}));
            auto root = std::make_shared<NodeObject>();
            root->referenceGuid = dataset.datasetGuid;
            root->classGuid = type.plmType;
            if (!type.plmTagParam.empty()) root->values.emplace_back(type.plmTagParam, type.plmTagValue);

            struct Entry {
                ParamNode node;
                NodeObjectPtr object;
                std::optional<std::pair<NodeObjectPtr, std::wstring>> link;  // owner, link group GUID text
            };
            std::deque<Entry> queue;
            queue.push_back({std::move(tree), root, std::nullopt});
            while (!queue.empty()) {
                Entry entry = std::move(queue.front());
                queue.pop_front();
                const auto info = FindReference(entry.object->referenceGuid);
                if (!info || !info->CreateReference()) return false;
                const auto description = info->Description();
                const auto groups = description->GetAllGroups();
                const auto hierarchy = description->HierarchyGroup();
                const std::wstring hierarchyKey = hierarchy ? hierarchy->Guid().ToString() : std::wstring();

                bool filled = false;
                for (const auto& [key, sub] : entry.node.children) {
                    const auto group = FindGroup(groups, key);
                    const bool own = (!hierarchyKey.empty() && key == hierarchyKey) ||
                                     (group && !group->IsLinkGroup() && !group->IsTableOneToMany());
                    if (own && FillData(entry.object, dataset, types, sub.params, rules.GetUploadFolder())) filled = true;
                }
                if (FillData(entry.object, dataset, types, entry.node.params, rules.GetUploadFolder())) filled = true;

                if (entry.object->values.empty()) continue;
                if (entry.link && (entry.object->tableKey.empty() || filled))
                    entry.link->first->children.emplace_back(entry.link->second, entry.object);

                for (const auto& [key, sub] : entry.node.children) {
                    const auto group = FindGroup(groups, key);
                    if (!group) continue;
                    if (group->IsLinkGroup()) {
                        const auto cls = getClassObject(*group, sub);
                        const auto slave = group->SlaveGroup();
                        const auto target = slave ? slave->ReferenceGroup() : nullptr;
                        const auto targetInfo = target ? target->ReferenceInfo() : nullptr;
                        if (!cls || !targetInfo) continue;
                        auto linked = std::make_shared<NodeObject>();
                        linked->referenceGuid = targetInfo->Guid().ToString();
                        linked->classGuid = cls->Guid().ToString();
                        queue.push_back({sub, linked, std::make_pair(entry.object, key)});
                    } else if (group->IsTableOneToMany()) {
                        const auto cls = getClassObject(*group, sub);
                        if (!cls) continue;
                        for (const auto& row : sub.params) {
                            auto made = std::make_shared<NodeObject>();
                            made->referenceGuid = entry.object->referenceGuid;
                            made->classGuid = cls->Guid().ToString();
                            made->tableKey = key;
                            if (!row.plmTagParam.empty()) made->values.emplace_back(row.plmTagParam, row.plmTagValue);
                            queue.push_back({sub, made, std::make_pair(entry.object, key)});
                        }
                    }
                }
            }
            if (WriteObject(root)) result = true;
        }
    }
    if (result && recursive) CreateChildren();
    return result;
}

bool CamPdmXmlCreator::FillData(const NodeObjectPtr& target, const AppDataset&, const std::vector<Types>&,
                                const std::vector<Parameters>& params, const std::wstring&) {
    if (!target) return false;
    const auto cls = FindClass(target->referenceGuid, target->classGuid, target->tableKey);
    const auto info = cls ? FindReference(target->referenceGuid) : nullptr;
    if (!info) return false;
    const CamObjectManager manager(object);
    bool wrote = false;
    for (const auto& row : params) {
        if (row.appParamType != ObjectParamType) continue;
        if (!row.plmTagParam.empty() && !HasValue(*target, row.plmTagParam, row.plmTagValue)) continue;
        if (!CamObjectManager::IsCamObject(object, L"")) continue;
        const auto value = manager.GetValue(row.appParam);
        if (!value) continue;
        const auto parameter = FindParameter(*info, row.plmParam);
        if (!parameter || !cls->HasParameter(*parameter) || parameter->Group()->IsLinkGroup()) continue;
        const std::wstring guid = parameter->Guid().ToString();
        switch (value->GetKind()) {
        case ValueKind::String: {
            std::wstring text = static_cast<const StringValue&>(*value).GetValue().str();
            if (const auto at = kvaux::xml::FirstUncarried(text)) throw UncarriedValue(UncarriedText(row.appParam, text, *at));
            target->values.emplace_back(guid, std::move(text));
            break;
        }
        case ValueKind::Int: target->values.emplace_back(guid, static_cast<int32_t>(static_cast<const IntValue&>(*value).GetValue())); break;
        case ValueKind::Bool: target->values.emplace_back(guid, static_cast<const BoolValue&>(*value).GetValue()); break;
        case ValueKind::Double: {
            const auto& number = static_cast<const DoubleValue&>(*value);
            const kvtypes::Unit* camUnit = number.GetUnit();
            const kvtypes::Unit* pdmUnit = FromPdmUnit(parameter->Unit());
            double written = number.GetValue();
            if (camUnit && pdmUnit) {
                if (camUnit->GetType() != pdmUnit->GetType()) continue;
                written = kvtypes::Unit::Convert(written, camUnit, pdmUnit);
            }
            target->values.emplace_back(guid, written);
            break;
        }
        default: continue;
        }
        wrote = true;
    }
    return wrote;
}

bool CamPdmXmlCreator::WriteObject(const NodeObjectPtr& root) {
    if (!root) return false;
    if (!document) document = std::make_shared<kvaux::xml::Document>();
    auto rootElement = document->GetRoot();
    if (!rootElement) rootElement = document->AddRoot(L"Root");
    auto objects = rootElement.GetChild(L"Objects");
    if (!objects) objects = rootElement.AddChild(L"Objects");

    auto rootObject = objects.AddChild(L"RootObject");
    rootObject.SetAttribute(L"id", CamObjectManager::idToString(CamObjectManager::GetId(object)));
    auto element = rootObject.AddChild(L"Object");
    element.SetAttribute(L"referenceGuid", root->referenceGuid);
    element.SetAttribute(L"classGuid", root->classGuid);
    WriteValues(element, *root);

    // Depth first; children are pushed last to first so they come out in order.
    struct Pending {
        kvaux::xml::Node parent;
        std::wstring link;
        NodeObjectPtr object;
    };
    std::vector<Pending> stack;
    auto pushChildren = [&stack](kvaux::xml::Node parent, const NodeObject& owner) {
        for (auto child = owner.children.rbegin(); child != owner.children.rend(); ++child)
            stack.push_back({parent, child->first, child->second});
    };
    pushChildren(element, *root);
    while (!stack.empty()) {
        Pending next = std::move(stack.back());
        stack.pop_back();
        auto node = next.parent.AddChild(next.object->tableKey.empty() ? L"LinkObject" : L"ListObject");
        node.SetAttribute(L"referenceGuid", next.object->referenceGuid);
        node.SetAttribute(L"classGuid", next.object->classGuid);
        if (!next.link.empty()) node.SetAttribute(L"linkGuid", next.link);
        WriteValues(node, *next.object);
        pushChildren(node, *next.object);
    }
    return true;
}

// Every described object once, flat under "Objects", each with the CAM
// parents it was met under; a shared stock, part, fixture or tool lists all.
void CamPdmXmlCreator::CreateChildren() {
    struct Node {
        CamObjectRef object;
        bool taken = false;
        std::shared_ptr<kvaux::xml::Document> own;
        std::shared_ptr<kvaux::xml::Document> parent;
    };
    std::map<CamObjectId, std::vector<CamObjectId>> parents;
    std::set<CamObjectId> described;
    std::vector<Node> stack{{object, false, document, nullptr}};
    while (!stack.empty()) {
        if (stack.back().taken) {
            Node done = std::move(stack.back());
            stack.pop_back();
            if (done.parent && done.own) {
                auto target = ObjectsNode(*done.parent);
                for (const auto& element : ObjectsNode(*done.own).GetChildren()) target.CloneTree(element);
            }
            continue;
        }
        stack.back().taken = true;
        const CamObjectRef current = stack.back().object;
        const auto currentDocument = stack.back().own;
        const CamObjectId currentId = CamObjectManager::GetId(current);
        for (const auto& child : CamObjectManager(current).GetChildCamObjects(true)) {
            const CamObjectId id = CamObjectManager::GetId(child);
            parents[id].push_back(currentId);
            const bool shared = IsSharedKind(child);
            if (shared && described.count(id)) continue;
            CamPdmXmlCreator creator(child);
            if (!IntegrationManager::MakeData(creator) || !creator.document) continue;
            stack.push_back({child, false, creator.document, currentDocument});
            if (shared) described.insert(id);
        }
    }

    for (auto element : ObjectsNode(*document).GetChildren()) {
        const auto text = element.GetAttribute(L"id");
        if (!text) continue;
        CamObjectId id;
        try {
            id = CamObjectManager::idFromString(*text);
        } catch (const std::exception&) {
            continue;
        }
        const auto found = parents.find(id);
        if (found == parents.end()) continue;
        auto list = element.AddChild(L"Parents");
        for (const auto& parent : found->second)
            list.AddChild(L"Parent").SetAttribute(L"id", CamObjectManager::idToString(parent));
    }
}

}  // namespace Kavri::Cam::Pdm
