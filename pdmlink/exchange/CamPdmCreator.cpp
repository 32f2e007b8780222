#include "pdmlink/exchange/CamPdmCreator.h"

#include "pdmlink/exchange/CamValues.h"
#include "pdmlink/exchange/PdmCamComparator.h"
#include "pdmlink/plugin/Uri.h"
#include "pdmlink/rules/IntegrationManager.h"

#include "kavri/pdm/Core.h"
#include "kavri/pdm/Objects.h"

#include <deque>
#include <map>

namespace Kavri::Cam::Pdm {

namespace Model = Kavri::Tarsk::Model;

namespace {

struct Node {
    CamObjectRef object;
    Model::ReferenceObjectPtr pdmObject;
};

}  // namespace

Model::ReferenceInfoPtr HoldingReference(const Model::ReferenceObjectPtr& object) {
    if (!object) return nullptr;
    const auto reference = object->Reference();
    if (!reference) return nullptr;
    const auto group = reference->ParameterGroup();
    const auto referenceGroup = group ? group->ReferenceGroup() : nullptr;
    return referenceGroup ? referenceGroup->ReferenceInfo() : nullptr;
}

CamPdmCreator::CamPdmCreator(CamObjectRef object, GUID referenceGuid)
    : PdmBuilder(referenceGuid), object(std::move(object)) {}
CamPdmCreator::CamPdmCreator(CamObjectRef object, int referenceId)
    : PdmBuilder(referenceId), object(std::move(object)) {}
CamPdmCreator::CamPdmCreator(CamObjectRef object, int objectId, int referenceId)
    : PdmBuilder(objectId, referenceId), object(std::move(object)) {}

AppFilter CamPdmCreator::GetAppFilter() const { return CamObjectAppFilter(object); }

bool CamPdmCreator::ProcessRules(const IntegrationRules& rules) {
    const bool updating = GetUpdateDatasetObject() != nullptr;
    if (!PdmBuilder::ProcessRules(rules)) return false;
    if (recursive) {
        if (updating)
            UpdateChildren();
        else
            CreateChildren();
    }
    return true;
}

bool CamPdmCreator::FillData(Model::ReferenceObjectPtr pdmObject, const AppDataset&, const std::vector<Types>&,
                             const std::vector<Parameters>& params, const std::wstring&) {
    if (!pdmObject) return false;
    const CamObjectManager manager(object);
    bool wrote = false;
    for (const auto& row : params) {
        if (row.appParamType != ObjectParamType) continue;
        try {
            if (!row.plmTagParam.empty()) {
                const auto tag = Model::Guid::TryParse(row.plmTagParam);
                const auto value = tag ? pdmObject->ParameterValues().GetParameter(*tag) : nullptr;
                if (!value || value->ToString() != row.plmTagValue) continue;
            }
        } catch (const std::exception&) {
            continue;
        }
        if (!CamObjectManager::IsCamObject(object, L"")) continue;
        const auto value = manager.GetValue(row.appParam);
        if (!value) continue;
        const auto parameter = Model::Guid::TryParse(row.plmParam);
        if (!parameter) continue;
        try {
            auto& values = pdmObject->ParameterValues();
            bool set = false;
            switch (value->GetKind()) {
            case ValueKind::String:
                set = values.TrySetValue(*parameter, static_cast<const StringValue*>(value.get())->GetValue().str());
                break;
            case ValueKind::Int:
                set = values.TrySetValue(*parameter, static_cast<int32_t>(static_cast<const IntValue*>(value.get())->GetValue()));
                break;
            case ValueKind::Bool:
                set = values.TrySetValue(*parameter, static_cast<const BoolValue*>(value.get())->GetValue());
                break;
            case ValueKind::Double: {
                const auto target = values.GetParameter(*parameter);
                if (!target) break;
                const auto* number = static_cast<const DoubleValue*>(value.get());
                const kvtypes::Unit* pdmUnit = FromPdmUnit(target->ParameterInfo() ? target->ParameterInfo()->Unit() : nullptr);
                const kvtypes::Unit* camUnit = number->GetUnit();
                double written = number->GetValue();
                if (pdmUnit && camUnit) {
                    if (pdmUnit->GetType() != camUnit->GetType()) break;
                    written = kvtypes::Unit::Convert(written, camUnit, pdmUnit);
                }
                set = values.TrySetValue(*parameter, written);
                break;
            }
            default:
                break;
            }
            if (set) wrote = true;
        } catch (const std::exception&) {
            // One value the store refuses leaves the others.
        }
    }
    return wrote;
}

// The object a finished child run stands for is its root object: the first
// committed object is empty when nothing was committed and a linked object or
// row when those were committed first.
void CamPdmCreator::CreateChildren() {
    const auto root = GetRootObject();
    const auto info = HoldingReference(root);
    if (!info) return;
    const int referenceId = info->Id();
    const bool complex = info->HierarchyType() == 2;
    std::map<CamObjectId, Model::ReferenceObjectPtr> shared;

    std::deque<Node> queue{{object, root}};
    while (!queue.empty()) {
        Node node = std::move(queue.front());
        queue.pop_front();
        for (const auto& child : CamObjectManager(node.object).GetChildCamObjects(true)) {
            const CamObjectId id = CamObjectManager::GetId(child);
            const bool isShared = complex && IsSharedKind(child);
            if (isShared) {
                if (auto found = shared.find(id); found != shared.end()) {
                    bool linked = false;
                    try {
                        if (!node.pdmObject->IsChanging()) node.pdmObject->BeginChanges();
                        const auto link = node.pdmObject->CreateChildLink(found->second);
                        linked = link && link->EndChanges() && node.pdmObject->ApplyChanges();
                    } catch (const std::exception&) {
                        linked = false;
                    }
                    if (linked) continue;
                    try {
                        node.pdmObject->CancelChanges();
                    } catch (const std::exception&) {
                    }
                }
            }
            CamPdmCreator builder(child, referenceId);
            builder.SetParentDatasetObject(node.pdmObject);
            if (!IntegrationManager::MakeData(builder) || !builder.GetRootObject()) continue;
            queue.push_back({child, builder.GetRootObject()});
            if (isShared) shared[id] = builder.GetRootObject();
        }
    }
}

void CamPdmCreator::UpdateChildren() {
    const auto root = GetUpdateDatasetObject();
    const auto info = HoldingReference(root);
    std::deque<Node> queue{{object, root}};
    while (!queue.empty()) {
        Node node = std::move(queue.front());
        queue.pop_front();
        for (const auto& child : CamObjectManager(node.object).GetChildCamObjects(true)) {
            if (const auto ids = GetObjectIdFromUri(CamObjectManager::GetUri(child))) {
                const auto [referenceId, objectId] = *ids;
                CamPdmCreator builder(child, objectId, referenceId);
                // A link whose object is gone would make a new root: leave it.
                if (!builder.GetUpdateDatasetObject()) continue;
                IntegrationManager::MakeData(builder);
                queue.push_back({child, builder.GetUpdateDatasetObject()});
                continue;
            }
            if (!info) continue;
            CamPdmCreator builder(child, info->Id());
            builder.SetParentDatasetObject(node.pdmObject);
            if (!IntegrationManager::MakeData(builder) || !builder.GetRootObject()) continue;
            queue.push_back({child, builder.GetRootObject()});
        }
    }
}

}  // namespace Kavri::Cam::Pdm
