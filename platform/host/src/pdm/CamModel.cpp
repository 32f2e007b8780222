#include "kavri/host/CamModel.h"

#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentLoader.h"

#include <algorithm>

namespace Kavri::Cam {
namespace {

template <class T>
IGeometrySetOwner* GeometryHolderOf(const CKvw32Doc* document, const T* member) {
    if (!document) return nullptr;
    for (MachiningProject* project : document->GetObjectsOf<MachiningProject>()) {
        if constexpr (std::is_same_v<T, Machining>) {
            const auto& list = project->GetMachiningList();
            if (std::find(list.begin(), list.end(), member) != list.end()) return project;
        } else {
            const auto& list = project->GetMachiningGroups().GetAll();
            if (std::find(list.begin(), list.end(), member) != list.end()) return project;
        }
    }
    for (MachiningGroup* group : document->GetObjectsOf<MachiningGroup>()) {
        if constexpr (std::is_same_v<T, Machining>) {
            const auto& list = group->GetMachiningList();
            if (std::find(list.begin(), list.end(), member) != list.end()) return group;
        } else {
            const auto& list = group->GetChildGroups();
            if (std::find(list.begin(), list.end(), member) != list.end()) return group;
        }
    }
    return nullptr;
}

// What each class of new object is called, in the document file and on screen.
template <class T>
std::pair<const char*, const wchar_t*> NamingOf() {
    if constexpr (std::is_same_v<T, MachiningProject>) return {"project", L"Project"};
    if constexpr (std::is_same_v<T, MachiningGroup>) return {"group", L"Group"};
    if constexpr (std::is_same_v<T, Part>) return {"part", L"Part"};
    if constexpr (std::is_same_v<T, Fixture>) return {"fixture", L"Fixture"};
    if constexpr (std::is_same_v<T, Stock>) return {"stock", L"Stock"};
    if constexpr (std::is_same_v<T, SharedGeometrySet>) return {"geometry", L"Geometry set"};
}

template <class T>
std::unique_ptr<T> MakeFor(CKvw32Doc& document) {
    if constexpr (std::is_constructible_v<T, CKvw32Doc&>)
        return std::make_unique<T>(document);
    else
        return std::make_unique<T>();
}

CString Numbered(const wchar_t* name, size_t number) { return CString(std::wstring(name) + L" " + std::to_wstring(number)); }

}  // namespace

SharedGeometrySet* IGeometrySetOwner::GetSourceGeometrySet(int kind, bool flag) const {
    if (kind < 0 || kind > 1) return nullptr;
    if (sources_[kind]) return sources_[kind];
    // A parent chain never loops: each link points to the object that lists
    // this one, and lists form a tree; the bound only guards against a
    // parent set by hand.
    const IGeometrySetOwner* owner = GetParentGeometrySetOwner();
    for (int depth = 0; owner && depth < 1000; ++depth, owner = owner->GetParentGeometrySetOwner())
        if (owner->sources_[kind]) return owner->sources_[kind];
    (void)flag;
    return nullptr;
}

SharedGeometrySet* IGeometrySetOwner::GetOwnSourceGeometrySet(int kind) const {
    return kind == 0 || kind == 1 ? sources_[kind] : nullptr;
}

bool IGeometrySetOwner::SetSourceGeometrySet(SharedGeometrySet* set, int kind) {
    if (kind < 0 || kind > 1) return false;
    if (CKvw32Doc* document = OwnerDocument())
        document->RecordUndo([this, kind, before = sources_[kind]] { sources_[kind] = before; });
    sources_[kind] = set;
    return true;
}

bool IGeometrySetOwner::TrySetParentGeometrySetOwner(const CKVObject* parent) {
    auto* owner = dynamic_cast<IGeometrySetOwner*>(const_cast<CKVObject*>(parent));
    if (!owner || owner == this) return false;
    if (CKvw32Doc* document = OwnerDocument()) document->RecordUndo([this, before = parent_] { parent_ = before; });
    parent_ = owner;
    return true;
}

MachiningGroup* MachiningGroupsContainer::CreateNew() {
    MachiningGroup& group = AddNewObject(*document_, std::make_unique<MachiningGroup>(*document_), "group",
                                         Numbered(L"Group", document_->GetObjectsOf<MachiningGroup>().size() + 1));
    members_->push_back(&group);
    document_->RecordUndo([members = members_, added = &group] { std::erase(*members, added); });
    return &group;
}

MachiningProject::MachiningProject(CKvw32Doc& document)
    : document_(&document), machinings_(document, &members_), groups_(document, groupList_) {
    geometry_.SetDocument(&document);
    geometry_.SetType(CommonGeometries::GetGeometrySetType());
}

MachiningGroup::MachiningGroup(CKvw32Doc& document)
    : document_(&document), machinings_(document, &members_), childContainer_(document, children_) {
    geometry_.SetDocument(&document);
    geometry_.SetType(CommonGeometries::GetGeometrySetType());
}

GeometrySet* MachiningProject::GetGeometrySet() {
    if (SharedGeometrySet* source = GetSourceGeometrySet(0, true)) return &source->GetGeometrySet();
    return &geometry_;
}

GeometrySet* MachiningGroup::GetGeometrySet() {
    if (SharedGeometrySet* source = GetSourceGeometrySet(0, true)) return &source->GetGeometrySet();
    return &geometry_;
}

IGeometrySetOwner* MachiningGroup::GetParentGeometrySetOwner() const {
    return parent_ ? parent_ : GeometryHolderOf(document_, this);
}

IGeometrySetOwner* MachiningObject::GetParentGeometrySetOwner() const {
    return parent_ ? parent_ : GeometryHolderOf<Machining>(machining_->GetDocument(), machining_);
}

SharedGeometrySet::SharedGeometrySet(CKvw32Doc& document) {
    geometry_.SetDocument(&document);
    geometry_.SetType(GeometrySetTypeManager::Instance().FindType(GeometrySetTypeManager::SharedSetTypeId()));
}

bool SharedGeometrySet::GetBox(double box[6], bool exact) const {
    bool any = false;
    for (const UniqueIdentifier* kind : {&CommonGeometries::PartKind(), &CommonGeometries::StockKind(), &CommonGeometries::FixtureKind()}) {
        const auto* object = dynamic_cast<const SelScnObj*>(geometry_.GetModelObject(*kind, true));
        double b[6];
        if (!object || !object->GetBox(b, exact)) continue;
        for (int i = 0; i < 3; ++i) {
            box[i] = any ? std::min(box[i], b[i]) : b[i];
            box[3 + i] = any ? std::max(box[3 + i], b[3 + i]) : b[3 + i];
        }
        any = true;
    }
    return any;
}

GeometrySetTypeManager& GeometrySetTypeManager::Instance() {
    static GeometrySetTypeManager manager;
    return manager;
}

const UniqueIdentifier& GeometrySetTypeManager::SharedSetTypeId() {
    static const auto id = UniqueIdentifier::FromString(L"61d9cd76-5d7b-4517-b58b-ce57e5bbfcbe");
    return id;
}

std::shared_ptr<const GeometrySetType> GeometrySetTypeManager::FindType(const UniqueIdentifier& id) const {
    const auto& common = CommonGeometries::GetGeometrySetType();
    if (id == common->GetUID()) return common;
    if (id != SharedSetTypeId()) return nullptr;
    // The slots of a machining's set under the shared set's identifier.
    static const auto shared = std::make_shared<const GeometrySetType>(CString(L"SharedGeometrySet"), SharedSetTypeId(),
                                                                       1, common->GetDescriptors());
    return shared;
}

namespace {

// The list of the project or group that holds the item; null when none does.
template <class T>
std::vector<T*>* ListHolding(const CKvw32Doc& document, const T* item) {
    auto holds = [item](std::vector<T*>& list) { return std::find(list.begin(), list.end(), item) != list.end(); };
    for (MachiningProject* project : document.GetObjectsOf<MachiningProject>()) {
        if constexpr (std::is_same_v<T, Machining>) {
            if (holds(project->GetMachiningList())) return &project->GetMachiningList();
        } else {
            if (holds(project->GetGroupList())) return &project->GetGroupList();
        }
    }
    for (MachiningGroup* group : document.GetObjectsOf<MachiningGroup>()) {
        if constexpr (std::is_same_v<T, Machining>) {
            if (holds(group->GetMachiningList())) return &group->GetMachiningList();
        } else {
            if (holds(group->GetChildGroups())) return &group->GetChildGroups();
        }
    }
    return nullptr;
}

template <class T>
int OrderOf(const CKvw32Doc& document, const T* item) {
    const std::vector<T*>* list = ListHolding(document, item);
    return list ? static_cast<int>(std::find(list->begin(), list->end(), item) - list->begin()) + 1 : 0;
}

template <class T>
bool MoveTo(CKvw32Doc& document, T* item, int order) {
    std::vector<T*>* list = ListHolding(document, item);
    if (!list) return false;
    document.RecordUndo([list, before = *list] { *list = before; });
    std::erase(*list, item);
    const size_t at = static_cast<size_t>(std::clamp(order - 1, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), item);
    return true;
}

}  // namespace

int GetTreeOrder(const CKvw32Doc& document, const Machining* machining) { return OrderOf(document, machining); }
int GetTreeOrder(const CKvw32Doc& document, const MachiningGroup* group) { return OrderOf(document, group); }
bool SetTreeOrder(CKvw32Doc& document, Machining* machining, int order) { return MoveTo(document, machining, order); }
bool SetTreeOrder(CKvw32Doc& document, MachiningGroup* group, int order) { return MoveTo(document, group, order); }

std::string NewDocumentId(const CKvw32Doc& document, const std::string& prefix) {
    std::set<std::string> used;
    for (const auto& o : document.GetObjects()) used.insert(document.GetDocumentId(o.get()));
    for (const auto& t : document.GetTools()) used.insert(document.GetDocumentId(t.get()));
    for (const auto& m : document.GetMachinings()) used.insert(document.GetDocumentId(m.get()));
    for (size_t n = 1;; ++n) {
        std::string id = prefix + "-" + std::to_string(n);
        if (!used.contains(id) && !document.FindObject(UidOfDocumentId(id)) && !document.FindTool(UidOfDocumentId(id)))
            return id;
    }
}

template <class T>
T* Model::Container<T>::CreateNew() {
    if (!document_) return nullptr;
    const auto [prefix, name] = NamingOf<T>();
    return &AddNewObject(*document_, MakeFor<T>(*document_), prefix,
                         Numbered(name, document_->GetObjectsOf<T>().size() + 1));
}

template <class T>
std::vector<T*> Model::Container<T>::GetAll() const {
    return document_ ? document_->GetObjectsOf<T>() : std::vector<T*>{};
}

template class Model::Container<MachiningProject>;
template class Model::Container<MachiningGroup>;
template class Model::Container<Part>;
template class Model::Container<Fixture>;
template class Model::Container<Stock>;
template class Model::Container<SharedGeometrySet>;

Tool* Model::ToolsContainer::CreateNew() {
    if (!document_) return nullptr;
    const std::string id = NewDocumentId(*document_, "tool");
    auto tool = std::make_unique<Tool>();
    tool->SetUID(UidOfDocumentId(id));
    tool->SetName(Numbered(L"Tool", document_->GetTools().size() + 1));
    Tool& added = document_->AddTool(std::move(tool));
    document_->SetDocumentId(&added, id);
    return &added;
}

std::vector<Tool*> Model::ToolsContainer::GetAll() const {
    std::vector<Tool*> all;
    if (document_)
        for (const auto& t : document_->GetTools()) all.push_back(t.get());
    return all;
}

}  // namespace Kavri::Cam
