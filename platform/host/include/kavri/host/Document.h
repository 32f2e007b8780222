#pragma once
// The host document: it owns the model objects of a job (bodies, sketch
// objects, part, stock, fixtures, zones, coordinate systems), its tools and
// its machinings, and resolves model references to objects.

#include "kavri/host/CamObjects.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Selection.h"
#include "kavri/host/Tool.h"
#include "kavri/host/Units.h"
#include "kavri/host/Values.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <tuple>
#include <vector>

// What a model reference's element kind names: 0 the object itself, else an
// element of a body object (its IdentifyType + 1).
namespace ModelElementKind {
inline constexpr int32_t Object = 0;
inline constexpr int32_t Vertex = 1;
inline constexpr int32_t Edge = 2;
inline constexpr int32_t Loop = 3;
inline constexpr int32_t Face = 4;
inline constexpr int32_t FromIdentifyType(IdentifyType type) { return static_cast<int32_t>(type) + 1; }
}  // namespace ModelElementKind

class CKvw32Doc {
public:
    // `folder` is where the document's files lie (empty: no files).
    explicit CKvw32Doc(std::filesystem::path folder = {});
    ~CKvw32Doc();
    CKvw32Doc(const CKvw32Doc&) = delete;
    CKvw32Doc& operator=(const CKvw32Doc&) = delete;

    const std::filesystem::path& GetFolder() const { return folder_; }
    // The unit the document's scene coordinates are given in.
    const kvtypes::Unit* GetLinearUnit() const { return linearUnit_; }
    void SetLinearUnit(const kvtypes::Unit* unit) { linearUnit_ = unit; }

    // Adds a model object owned by the document; its object id is the next
    // free one. Throws std::invalid_argument when the identifier is in use.
    template <class T>
    T& AddObject(std::unique_ptr<T> object, const Kavri::Cam::UniqueIdentifier& uid, CString name) {
        T& ref = *object;
        Register(std::move(object), uid, std::move(name));
        return ref;
    }
    CKVObject* FindObject(const Kavri::Cam::UniqueIdentifier& uid) const;
    CKVObject* FindObject(const KVObjectID& id) const;
    const std::vector<std::unique_ptr<CKVObject>>& GetObjects() const { return objects_; }
    template <class T>
    std::vector<T*> GetObjectsOf() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (auto* t = dynamic_cast<T*>(o.get())) out.push_back(t);
        return out;
    }

    // The picked element of a body object: `index` counts the elements of
    // the kind over the object's bodies in order. Made once and kept; null
    // when the object has no such element.
    AddSelScnObj* GetElement(CKVBodyRepresentation& body, IdentifyType type, int index);
    // How many elements of the kind the body object has.
    int CountElements(const CKVBodyRepresentation& body, IdentifyType type) const;

    Kavri::Cam::Tool& AddTool(std::unique_ptr<Kavri::Cam::Tool> tool);
    Kavri::Cam::Tool* FindTool(const Kavri::Cam::UniqueIdentifier& uid) const;
    const std::vector<std::unique_ptr<Kavri::Cam::Tool>>& GetTools() const { return tools_; }

    Kavri::Cam::Machining& AddMachining(std::unique_ptr<Kavri::Cam::Machining> machining);
    const std::vector<std::unique_ptr<Kavri::Cam::Machining>>& GetMachinings() const { return machinings_; }

    // The object a reference names, or null (also for an element index
    // outside the body, or an element kind on an object that is no body).
    SelectableObject* Resolve(const Kavri::Cam::ModelReference& reference);
    // The reference that names the object (a picked element by its body and
    // index); empty for null or for an object of another document.
    Kavri::Cam::ModelReference ReferenceOf(const SelectableObject* object) const;

    // The objects the user picked last, which commands run on.
    CSelectionContainer& GetStoreSelection() { return selection_; }

    // Change scopes: every change of the model made while one is open can be
    // taken back. Scopes nest; closing an inner scope hands what it changed to
    // the outer one, cancelling a scope undoes what it and the scopes closed
    // inside it changed, newest first. BeginChanges is refused (false) on a
    // read-only document and while a cancel is undoing changes.
    bool BeginChanges(const CString& title);
    // Closes the innermost scope; `keep` false cancels it. The flag asks
    // nothing different here.
    void EndChanges(bool keep = true, bool flag = false);
    void CancelChanges(bool flag = true);
    bool IsChanging() const { return !scopes_.empty(); }
    int GetChangesDepth() const { return static_cast<int>(scopes_.size()); }
    // The title of the innermost open scope (empty when none is open).
    CString GetChangesTitle() const;
    // Keeps the step that takes one change back, when a scope is open.
    void RecordUndo(std::function<void()> undo);
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Shows the changes in the 3D model; counted, since this host has no view.
    void Regenerate3D() { ++regenerations_; }
    int GetRegenerationCount() const { return regenerations_; }

    // Document ids (the names objects have in the document file) of model
    // objects, tools and machinings; empty for an object without one.
    std::string GetDocumentId(const void* object) const;
    void SetDocumentId(const void* object, std::string id);
    // Sections of the file kept as written (JSON text), by member name.
    const std::map<std::string, std::string>& GetKeptSections() const { return keptSections_; }
    void KeepSection(const std::string& name, std::string json) { keptSections_[name] = std::move(json); }

private:
    void Register(std::unique_ptr<CKVObject> object, const Kavri::Cam::UniqueIdentifier& uid, CString name);

    std::filesystem::path folder_;
    const kvtypes::Unit* linearUnit_ = KVUnits::Millimeter.GetUnit();
    std::vector<std::unique_ptr<CKVObject>> objects_;
    std::map<Kavri::Cam::UniqueIdentifier, CKVObject*> byUid_;
    std::map<KVObjectID, CKVObject*> byId_;
    std::map<std::tuple<const CKVBodyRepresentation*, int, int>, std::unique_ptr<AddSelScnObj>> elements_;
    // The elements of one kind of a body object in index order (each with
    // the index of its body), listed once for the bodies it was made from.
    struct ElementList {
        std::vector<PK_BODY_t> bodies;
        std::vector<std::pair<int, PK_ENTITY_t>> elements;
    };
    const ElementList& ListElements(const CKVBodyRepresentation& body, IdentifyType type) const;
    mutable std::map<std::pair<const CKVBodyRepresentation*, int>, ElementList> elementLists_;
    uint32_t nextId_ = 1;
    std::vector<std::unique_ptr<Kavri::Cam::Tool>> tools_;
    std::vector<std::unique_ptr<Kavri::Cam::Machining>> machinings_;
    CSelectionContainer selection_;

    struct ChangeScope {
        CString title;
        std::vector<std::function<void()>> undo;
    };
    void Discard(const CKVObject* object);
    std::vector<ChangeScope> scopes_;
    bool undoing_ = false;
    bool readOnly_ = false;
    int regenerations_ = 0;
    // What a cancel took out of the model lives on until the document goes:
    // the commands that made it may still hold it.
    std::vector<std::unique_ptr<CKVObject>> discardedObjects_;
    std::vector<std::unique_ptr<Kavri::Cam::Tool>> discardedTools_;
    std::vector<std::unique_ptr<Kavri::Cam::Machining>> discardedMachinings_;
    std::map<const void*, std::string> documentIds_;
    std::map<std::string, std::string> keptSections_;
};

// The document the user works on (null when none is open); the window
// argument is not examined.
CKvw32Doc* KVGetActiveDoc(void* window = nullptr);
void KVSetActiveDoc(CKvw32Doc* document);

namespace Kavri::Cam {
// Told when a document closes (from its destructor, while its objects still
// exist), so that whoever keeps a document or its objects can let go.
using DocumentClosingObserver = std::function<void(CKvw32Doc* document)>;
// Answers a token for RemoveDocumentClosingObserver.
int AddDocumentClosingObserver(DocumentClosingObserver observer);
void RemoveDocumentClosingObserver(int token);
}  // namespace Kavri::Cam
