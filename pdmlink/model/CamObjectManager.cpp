#include "pdmlink/model/CamObjectManager.h"

#include "pdmlink/model/CamConsts.h"
#include "pdmlink/model/CamObjectTools.h"
#include "pdmlink/model/HostObjects.h"
#include "pdmlink/model/KvUid.h"

#include "kavri/host/CamModel.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"

#include <string>

namespace Kavri::Cam::Pdm {
namespace {

using namespace HostObjects;

bool IsMemberOfGeneric(std::wstring_view generic, std::wstring_view key) {
    for (const auto& [g, entry] : GenericCamTypes())
        if (g == generic) return entry.first.contains(key);
    return false;
}

void AddChildEntries(std::wstring_view key, std::set<std::wstring_view>& out) {
    const auto& children = ChildCamTypes();
    const auto it = children.find(key);
    if (it == children.end()) return;
    for (std::wstring_view child : it->second) {
        for (const auto& [generic, entry] : GenericCamTypes())
            if (generic == child) out.insert(entry.first.begin(), entry.first.end());
        out.insert(child);
    }
}

constexpr UniqueIdentifier kStockSlotId = "b9c98044-f266-4990-bba1-8cb35dd972f2"_kvuid;
constexpr UniqueIdentifier kFixtureSlotId = "e0717ec0-b61a-45d9-bcb7-bfe5482285c9"_kvuid;
constexpr UniqueIdentifier kPartSlotId = "7eaf7d26-20e1-4f10-90e5-8a1dbc6dfaa9"_kvuid;

// The children a geometry set holds: stock, fixture, part. The set is the
// object's own when it is a geometry-set owner, else its shared set.
void AddGeometrySetChildren(CKVObject* object, bool flag, std::vector<CamObjectRef>& out) {
    const GeometrySet* set = nullptr;
    if (IGeometrySetOwner* owner = AsOwner(object))
        set = owner->GetGeometrySet();
    else if (SharedGeometrySet* shared = FindSharedGeometrySet(nullptr, object, false, flag))
        set = &shared->GetGeometrySet();
    if (!set) return;
    if (auto* stock = AsStock(set->GetModelObject(kStockSlotId, flag))) out.emplace_back(stock);
    if (auto* fixture = AsFixture(set->GetModelObject(kFixtureSlotId, flag))) out.emplace_back(fixture);
    if (auto* part = AsPart(set->GetModelObject(kPartSlotId, flag))) out.emplace_back(part);
}

void AddMachinings(const std::vector<Machining*>& machinings, std::vector<CamObjectRef>& out) {
    for (Machining* machining : machinings)
        if (CKVObject* tree = TreeObjectOf(machining->GetDocument(), machining)) out.emplace_back(tree);
}

template <class View>
std::shared_ptr<View> CopyPartInto(const std::shared_ptr<View>& view, Tool* target) {
    if (!view || !view->GetOwner()) return nullptr;
    if constexpr (std::is_same_v<View, ToolShankProp>) view->MakeShankCopy(target);
    if constexpr (std::is_same_v<View, ToolHolderProp>) view->MakeHolderCopy(target);
    if constexpr (std::is_same_v<View, ToolExtensionProp>) view->MakeExtensionCopy(target);
    return std::make_shared<View>(target);
}

}  // namespace

size_t CamObjectIdHash::operator()(const CamObjectId& id) const noexcept {
    uint64_t seed = 0;
    auto combine = [&seed](size_t h) { seed ^= h + 0x9e3779b9ull + (seed << 6) + (seed >> 2); };
    combine(std::hash<uint64_t>{}(std::get<0>(id).GetValue()));
    combine(std::hash<uint8_t>{}(static_cast<uint8_t>(std::get<1>(id))));
    combine(std::hash<int>{}(std::get<2>(id)));
    return static_cast<size_t>(seed);
}

CamObjectManager::CamObjectManager(CamObjectRef ref) : ref_(std::move(ref)) {
    for (const auto& [key, type] : CamTypes()) {
        if (type.isOfType(ref_)) {
            type_ = std::wstring(key);
            break;
        }
    }
}

bool CamObjectManager::IsNull(const CamObjectRef& ref) { return ref.index() == 0 && !std::get<0>(ref); }

bool CamObjectManager::IsCamObject(const CamObjectRef& ref, std::wstring_view key) {
    for (const auto& [k, type] : CamTypes()) {
        if (!type.isOfType(ref)) continue;
        if (key.empty() || key == k || IsMemberOfGeneric(key, k)) return true;
    }
    return false;
}

bool CamObjectManager::IsGenericAppType(std::wstring_view key) {
    for (const auto& [generic, entry] : GenericCamTypes())
        if (generic == key) return true;
    return false;
}

std::wstring_view CamObjectManager::GetAppTypeParam(std::wstring_view key) {
    for (const auto& [generic, entry] : GenericCamTypes())
        if (generic == key) return entry.second;
    for (const auto& [generic, entry] : GenericCamTypes())
        if (entry.first.contains(key)) return entry.second;
    return {};
}

const GenericCamTypeTable& CamObjectManager::GetGenericCamTypes() { return Pdm::GenericCamTypes(); }

std::vector<std::wstring> CamObjectManager::GetAppTypes() {
    std::vector<std::wstring> keys;
    for (const auto& [key, type] : CamTypes()) keys.emplace_back(key);
    return keys;
}

std::set<std::wstring_view> CamObjectManager::GetChildAppTypes(std::wstring_view key) {
    std::set<std::wstring_view> out;
    if (key.empty()) return out;
    AddChildEntries(key, out);
    AddChildEntries(CamConsts::AnyObjectInfo::Type, out);
    for (const auto& [generic, entry] : GenericCamTypes())
        if (entry.first.contains(key)) AddChildEntries(generic, out);
    return out;
}

CamObjectRef CamObjectManager::MakeCamObject(CKvw32Doc* document, std::wstring_view key, const CamObjectRef& parent) {
    const PdmCamType* type = FindCamType(key);
    if (!type) return CamObjectRef{};
    return type->create(document, parent);
}

CKvw32Doc* CamObjectManager::GetDocument(const CamObjectRef& ref) {
    switch (ref.index()) {
    case 0: {
        const CKVObject* object = std::get<0>(ref);
        return object ? object->GetDocumentPtr() : nullptr;
    }
    case 1:
    case 2:
    case 3: {
        const Tool* tool = OwnerOf(ref);
        return tool ? tool->GetDocument() : nullptr;
    }
    default: return nullptr;
    }
}

CamObjectId CamObjectManager::GetId(const CamObjectRef& ref) {
    switch (ref.index()) {
    case 0: {
        const CKVObject* object = std::get<0>(ref);
        return object ? CamObjectId{object->GetObjectID(), SubTool::None, 0} : CamObjectId{};
    }
    case 1:
    case 2:
    case 3: {
        Tool* tool = OwnerOf(ref);
        const CKVObject* tree = tool ? TreeObjectOf(tool->GetDocument(), tool) : nullptr;
        if (!tree) return {};
        return {tree->GetObjectID(), static_cast<SubTool>(ref.index()), 0};
    }
    default: {
        const auto place = LocateElement(std::get<4>(ref));
        const CKVObject* tree = place ? TreeObjectOf(place->tool->GetDocument(), place->tool) : nullptr;
        if (!tree) return {};
        return {tree->GetObjectID(), place->part, place->position + 1};
    }
    }
}

std::wstring CamObjectManager::idToString(const CamObjectId& id) {
    std::wstring text = std::get<0>(id).toString().str();
    if (std::get<1>(id) == SubTool::None) return text;
    text += L"_" + std::to_wstring(static_cast<unsigned>(static_cast<uint8_t>(std::get<1>(id))));
    text += L"_" + std::to_wstring(static_cast<unsigned>(static_cast<uint8_t>(std::get<2>(id))));
    return text;
}

CamObjectId CamObjectManager::idFromString(std::wstring_view text) {
    const size_t first = text.find(L'_');
    const KVObjectID object = KVObjectID::fromString(CString(text.substr(0, first)));
    if (first == std::wstring_view::npos || first + 1 == text.size()) return {object, SubTool::None, 0};
    const size_t second = text.find(L'_', first + 1);
    // The standard conversion: leading digits count, a text without them raises.
    const auto part = static_cast<uint8_t>(std::stoi(std::wstring(text.substr(first + 1, second - first - 1))));
    uint8_t element = 0;
    if (second != std::wstring_view::npos && second + 1 < text.size())
        element = static_cast<uint8_t>(std::stoi(std::wstring(text.substr(second + 1))));
    return {object, static_cast<SubTool>(part), element};
}

kvpf::Image CamObjectManager::GetIcon(const CamObjectRef& ref, std::initializer_list<int> sizes) {
    static const wchar_t* const kFiles[] = {nullptr, L"CamToolShank.svg", L"CamToolHolder.svg", L"CamToolExtension.svg",
                                            L"CamToolAdditionalParams.svg"};
    // Host objects of this host carry no icon of their own.
    if (ref.index() == 0) return {};
    const CString path = Kavri::Images::ResourceManager::Instance().GetImagePath(kFiles[ref.index()]);
    return kvpf::Image::FromFilePath(path, sizes);
}

std::vector<CamObjectRef> CamObjectManager::GetChildCamObjects(bool flag) const {
    std::vector<CamObjectRef> children;
    switch (ref_.index()) {
    case 0: {
        CKVObject* object = std::get<0>(ref_);
        if (auto* project = AsProject(object)) {
            AddMachinings(project->GetMachinings().GetAll(), children);
            for (MachiningGroup* group : project->GetMachiningGroups().GetAll()) children.emplace_back(group);
            AddGeometrySetChildren(object, flag, children);
        } else if (auto* group = AsGroup(object)) {
            AddMachinings(group->GetMachinings().GetAll(), children);
            for (MachiningGroup* child : group->GetChildGroups()) children.emplace_back(child);
            AddGeometrySetChildren(object, flag, children);
        } else if (Machining* machining = AsMachining(object)) {
            if (Tool* tool = machining->GetTool().GetReferencedTool())
                if (CKVObject* tree = TreeObjectOf(tool->GetDocument(), tool)) children.emplace_back(tree);
            AddGeometrySetChildren(object, flag, children);
        } else if (AsSharedSet(object)) {
            AddGeometrySetChildren(object, flag, children);
        } else if (Tool* tool = AsTool(object)) {
            if (tool->HasShank()) children.emplace_back(std::make_shared<ToolShankProp>(tool));
            if (tool->HasHolder()) children.emplace_back(std::make_shared<ToolHolderProp>(tool));
            if (tool->HasExtension()) children.emplace_back(std::make_shared<ToolExtensionProp>(tool));
        }
        break;
    }
    case 2:
    case 3: {
        ToolItemOwner owner = ref_.index() == 2 ? ToolItemOwner(std::get<2>(ref_)) : ToolItemOwner(std::get<3>(ref_));
        const ToolAdditionalProp* view = ref_.index() == 2 ? static_cast<const ToolAdditionalProp*>(std::get<2>(ref_).get())
                                                           : std::get<3>(ref_).get();
        ToolAdditionalParamsProp* list = view ? view->GetParamsProp() : nullptr;
        for (int i = 0; list && i < list->GetParamsCount(); ++i)
            children.emplace_back(ToolItemRef{std::shared_ptr<ToolAdditionalParams>(list->GetParams(i), [](ToolAdditionalParams*) {}), owner});
        break;
    }
    default: break;
    }
    return children;
}

bool CamObjectManager::AddChild(const CamObjectRef& parent, CamObjectRef& child) {
    Tool* parentTool = AsTool(Object(parent));
    switch (child.index()) {
    case 0: {
        CKVObject* object = std::get<0>(child);
        if (!object) return false;
        if (Tool* tool = AsTool(object)) {
            Machining* machining = AsMachining(Object(parent));
            if (!machining) return false;
            RecordState(parent);
            machining->SetToolReference(std::make_unique<DirectToolReference>(tool));
            return true;
        }
        const UniqueIdentifier* slot = AsStock(object) ? &kStockSlotId
                                       : AsFixture(object) ? &kFixtureSlotId
                                       : AsPart(object)    ? &kPartSlotId
                                                           : nullptr;
        CKVObject* parentObject = Object(parent);
        if (!slot || !parentObject) return false;
        SharedGeometrySet* set = FindSharedGeometrySet(object->GetDocumentPtr(), parentObject, true, false);
        if (!set) return false;
        set->GetGeometrySet().SetModelObject(*slot, object->AsSelectableObject());
        return true;
    }
    case 1: {
        if (!parentTool) return false;
        RecordState(parent);
        auto copy = CopyPartInto(std::get<1>(child), parentTool);
        if (!copy) return false;
        copy->SetNeedShank(true);
        child = copy;
        return true;
    }
    case 2: {
        if (!parentTool) return false;
        RecordState(parent);
        auto copy = CopyPartInto(std::get<2>(child), parentTool);
        if (!copy) return false;
        child = copy;
        return true;
    }
    case 3: {
        if (!parentTool) return false;
        RecordState(parent);
        auto copy = CopyPartInto(std::get<3>(child), parentTool);
        if (!copy) return false;
        child = copy;
        return true;
    }
    default: {
        const auto& item = std::get<4>(child).first;
        ToolItemOwner owner;
        ToolAdditionalProp* view = nullptr;
        if (const auto* holder = std::get_if<2>(&parent); holder && *holder && (*holder)->GetOwner()) {
            view = holder->get();
            owner = *holder;
        } else if (const auto* extension = std::get_if<3>(&parent); extension && *extension && (*extension)->GetOwner()) {
            view = extension->get();
            owner = *extension;
        }
        ToolAdditionalParamsProp* list = view ? view->GetParamsProp() : nullptr;
        if (!list || !item) return false;
        RecordState(parent);
        ToolAdditionalParams* added = list->AddParam();
        *added = *item;
        child = ToolItemRef{std::shared_ptr<ToolAdditionalParams>(added, [](ToolAdditionalParams*) {}), owner};
        return true;
    }
    }
}

std::wstring CamObjectManager::GetUri(const CamObjectRef& ref) {
    const auto place = LinkPlace(ref);
    return place ? place->first->GetTextAttrib(place->second).str() : std::wstring();
}

bool CamObjectManager::SetUri(const CamObjectRef& ref, std::wstring_view uri) {
    const auto place = LinkPlace(ref);
    if (!place) return false;
    return place->first->SetTextAttrib(place->second, uri, place->first->GetDocumentPtr() != nullptr);
}

void CamObjectManager::RemoveUri(const CamObjectRef& ref) {
    if (const auto place = LinkPlace(ref)) place->first->DeleteAttrib(place->second, true);
}

UniqueIdentifier CamObjectManager::GetParamId(std::wstring_view key) const {
    const PdmCamType* type = FindCamType(type_);
    if (!type) return UniqueIdentifier::Null;
    const auto it = type->paramIds.find(key);
    return it == type->paramIds.end() ? UniqueIdentifier::Null : it->second;
}

bool IsSharedKind(const CamObjectRef& object) {
    for (const wchar_t* kind : {L"Stock", L"Part", L"Fixture", L"Tool"})
        if (CamObjectManager::IsCamObject(object, kind)) return true;
    return false;
}

}  // namespace Kavri::Cam::Pdm
