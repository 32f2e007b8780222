#include "kavri/host/Document.h"

#include "KernelHelpers.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The body's elements of one kind in kernel order; empty on a kernel error.
std::vector<PK_ENTITY_t> ElementsOf(PK_BODY_t body, IdentifyType type) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    PK_ERROR_code_t error = PK_ERROR_no_errors;
    switch (type) {
        case IdentifyType::Face: error = PK_BODY_ask_faces(body, &n, &tags); break;
        case IdentifyType::Edge: error = PK_BODY_ask_edges(body, &n, &tags); break;
        case IdentifyType::Loop: error = PK_BODY_ask_loops(body, &n, &tags); break;
        case IdentifyType::Vertex: error = PK_BODY_ask_vertices(body, &n, &tags); break;
    }
    std::vector<PK_ENTITY_t> out;
    if (error != PK_ERROR_no_errors) {
        Kavri::Cam::Kernel::Flush();
    } else {
        out.assign(tags, tags + n);
    }
    PK_MEMORY_free(tags);
    return out;
}

}  // namespace

CKvw32Doc::CKvw32Doc(std::filesystem::path folder) : folder_(std::move(folder)) {}

namespace {
struct ClosingObservers {
    std::mutex mutex;
    int next = 1;
    std::vector<std::pair<int, Kavri::Cam::DocumentClosingObserver>> observers;
};
ClosingObservers& Closing() {
    static ClosingObservers observers;
    return observers;
}
}  // namespace

namespace Kavri::Cam {
int AddDocumentClosingObserver(DocumentClosingObserver observer) {
    ClosingObservers& closing = Closing();
    std::lock_guard lock(closing.mutex);
    closing.observers.emplace_back(closing.next, std::move(observer));
    return closing.next++;
}

void RemoveDocumentClosingObserver(int token) {
    ClosingObservers& closing = Closing();
    std::lock_guard lock(closing.mutex);
    std::erase_if(closing.observers, [token](const auto& entry) { return entry.first == token; });
}
}  // namespace Kavri::Cam

CKvw32Doc::~CKvw32Doc() {
    if (KVGetActiveDoc() == this) KVSetActiveDoc(nullptr);
    std::vector<Kavri::Cam::DocumentClosingObserver> observers;
    {
        ClosingObservers& closing = Closing();
        std::lock_guard lock(closing.mutex);
        for (const auto& entry : closing.observers) observers.push_back(entry.second);
    }
    for (const auto& observer : observers) observer(this);
}

namespace {
std::atomic<CKvw32Doc*> activeDocument{nullptr};
}  // namespace

CKvw32Doc* KVGetActiveDoc(void*) { return activeDocument.load(); }
void KVSetActiveDoc(CKvw32Doc* document) { activeDocument.store(document); }

bool CKvw32Doc::BeginChanges(const CString& title) {
    if (readOnly_ || undoing_) return false;
    scopes_.push_back({title, {}});
    return true;
}

void CKvw32Doc::EndChanges(bool keep, bool) {
    if (scopes_.empty()) return;
    if (!keep) {
        CancelChanges(true);
        return;
    }
    ChangeScope closed = std::move(scopes_.back());
    scopes_.pop_back();
    if (!scopes_.empty())
        for (auto& undo : closed.undo) scopes_.back().undo.push_back(std::move(undo));
}

void CKvw32Doc::CancelChanges(bool) {
    if (scopes_.empty()) return;
    ChangeScope cancelled = std::move(scopes_.back());
    scopes_.pop_back();
    // Undoing records nothing and opens no scope.
    undoing_ = true;
    for (auto it = cancelled.undo.rbegin(); it != cancelled.undo.rend(); ++it) (*it)();
    undoing_ = false;
}

CString CKvw32Doc::GetChangesTitle() const { return scopes_.empty() ? CString() : scopes_.back().title; }

void CKvw32Doc::RecordUndo(std::function<void()> undo) {
    if (scopes_.empty() || undoing_) return;
    scopes_.back().undo.push_back(std::move(undo));
}

std::string CKvw32Doc::GetDocumentId(const void* object) const {
    const auto it = documentIds_.find(object);
    return it == documentIds_.end() ? std::string() : it->second;
}

void CKvw32Doc::SetDocumentId(const void* object, std::string id) {
    if (id.empty())
        documentIds_.erase(object);
    else
        documentIds_[object] = std::move(id);
}

void CKvw32Doc::Discard(const CKVObject* object) {
    const auto it = std::find_if(objects_.begin(), objects_.end(), [object](const auto& o) { return o.get() == object; });
    if (it == objects_.end()) return;
    if (!object->uid_.IsNull()) byUid_.erase(object->uid_);
    byId_.erase(object->id_);
    documentIds_.erase(object);
    discardedObjects_.push_back(std::move(*it));
    objects_.erase(it);
}

void CKvw32Doc::Register(std::unique_ptr<CKVObject> object, const Kavri::Cam::UniqueIdentifier& uid, CString name) {
    if (!uid.IsNull() && byUid_.contains(uid)) {
        throw std::invalid_argument("the identifier " + CString(uid.ToString()).ToUtf8() +
                                    " is already used by another object of the document");
    }
    object->uid_ = uid;
    object->id_ = KVObjectID(nextId_++);
    object->name_ = std::move(name);
    object->document_ = this;
    if (!uid.IsNull()) byUid_[uid] = object.get();
    byId_[object->id_] = object.get();
    RecordUndo([this, added = object.get()] { Discard(added); });
    objects_.push_back(std::move(object));
}

CKVObject* CKvw32Doc::FindObject(const Kavri::Cam::UniqueIdentifier& uid) const {
    const auto it = byUid_.find(uid);
    return it == byUid_.end() ? nullptr : it->second;
}

CKVObject* CKvw32Doc::FindObject(const KVObjectID& id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

const CKvw32Doc::ElementList& CKvw32Doc::ListElements(const CKVBodyRepresentation& body, IdentifyType type) const {
    std::vector<PK_BODY_t> bodies;
    for (int i = 0; i < body.GetBodyCount(); ++i) bodies.push_back(body.GetBody(i)->GetBodyTag());
    ElementList& list = elementLists_[{&body, static_cast<int>(type)}];
    if (list.bodies != bodies || (list.elements.empty() && !bodies.empty())) {
        list.bodies = std::move(bodies);
        list.elements.clear();
        for (int b = 0; b < static_cast<int>(list.bodies.size()); ++b)
            for (PK_ENTITY_t tag : ElementsOf(list.bodies[static_cast<size_t>(b)], type)) list.elements.emplace_back(b, tag);
    }
    return list;
}

int CKvw32Doc::CountElements(const CKVBodyRepresentation& body, IdentifyType type) const {
    return static_cast<int>(ListElements(body, type).elements.size());
}

AddSelScnObj* CKvw32Doc::GetElement(CKVBodyRepresentation& body, IdentifyType type, int index) {
    if (index < 0) return nullptr;
    const auto key = std::make_tuple(static_cast<const CKVBodyRepresentation*>(&body), static_cast<int>(type), index);
    if (const auto it = elements_.find(key); it != elements_.end()) return it->second.get();
    const ElementList& list = ListElements(body, type);
    if (index >= static_cast<int>(list.elements.size())) return nullptr;
    const auto [b, tag] = list.elements[static_cast<size_t>(index)];
    GeometricBody& instance = *body.GetBody(b);
    std::unique_ptr<AddSelScnObj> element;
    if (type == IdentifyType::Face) {
        element = std::make_unique<SelFace>(body, instance, index, tag);
    } else {
        element = std::make_unique<AddSelScnObj>(body, instance, type, index, tag);
    }
    element->id_ = KVObjectID(nextId_++);
    element->name_ =
        body.GetName() + L"." + CString(IdentifyTypeName(type)) + L"[" + CString(std::to_wstring(index)) + L"]";
    element->document_ = this;
    byId_[element->id_] = element.get();
    AddSelScnObj* raw = element.get();
    elements_[key] = std::move(element);
    return raw;
}

Kavri::Cam::Tool& CKvw32Doc::AddTool(std::unique_ptr<Kavri::Cam::Tool> tool) {
    tool->SetDocument(this);
    RecordUndo([this, added = tool.get()] {
        const auto it = std::find_if(tools_.begin(), tools_.end(), [added](const auto& t) { return t.get() == added; });
        if (it == tools_.end()) return;
        documentIds_.erase(added);
        discardedTools_.push_back(std::move(*it));
        tools_.erase(it);
    });
    tools_.push_back(std::move(tool));
    return *tools_.back();
}

Kavri::Cam::Tool* CKvw32Doc::FindTool(const Kavri::Cam::UniqueIdentifier& uid) const {
    for (const auto& t : tools_)
        if (t->GetUID() == uid) return t.get();
    return nullptr;
}

Kavri::Cam::Machining& CKvw32Doc::AddMachining(std::unique_ptr<Kavri::Cam::Machining> machining) {
    machining->SetDocument(this);
    RecordUndo([this, added = machining.get()] {
        const auto it = std::find_if(machinings_.begin(), machinings_.end(), [added](const auto& m) { return m.get() == added; });
        if (it == machinings_.end()) return;
        documentIds_.erase(added);
        discardedMachinings_.push_back(std::move(*it));
        machinings_.erase(it);
    });
    machinings_.push_back(std::move(machining));
    return *machinings_.back();
}

SelectableObject* CKvw32Doc::Resolve(const Kavri::Cam::ModelReference& reference) {
    if (reference.IsEmpty()) return nullptr;
    CKVObject* object = FindObject(reference.object);
    if (!object) return nullptr;
    if (reference.elementKind == ModelElementKind::Object) return object->AsSelectableObject();
    auto* body = dynamic_cast<CKVBodyRepresentation*>(object);
    if (!body || reference.elementKind < ModelElementKind::Vertex || reference.elementKind > ModelElementKind::Face)
        return nullptr;
    return GetElement(*body, static_cast<IdentifyType>(reference.elementKind - 1), reference.elementIndex);
}

Kavri::Cam::ModelReference CKvw32Doc::ReferenceOf(const SelectableObject* object) const {
    Kavri::Cam::ModelReference reference;
    if (!object || object->GetDocumentPtr() != this) return reference;
    if (const auto* element = dynamic_cast<const AddSelScnObj*>(object)) {
        reference.object = element->GetOwnerObject().GetUID();
        reference.elementKind = ModelElementKind::FromIdentifyType(element->AsIdentify()->GetIdentifyType());
        reference.elementIndex = element->AsIdentify()->GetIndex();
    } else {
        reference.object = object->GetUID();
    }
    return reference;
}
