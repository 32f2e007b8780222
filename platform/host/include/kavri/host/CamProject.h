#pragma once
// The CAM objects of a document as the host's commands and menus meet them:
// the document as machining project (kind 287), machining groups (292), a
// machining (293) and a tool (289), each a scene object that can stand in the
// stored selection. Their kind is their group type; GetObjectTypeCode tells
// the type the host's menus ask for. The project and its groups make new
// machinings through their factory container.

#include "kavri/host/Machining.h"
#include "kavri/host/ModelObject.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace Kavri::Cam {
class Machining;
class Tool;
}  // namespace Kavri::Cam

class KVDocRegenContext;

namespace Kavri::Cam {

// Object kinds of the CAM model.
namespace CamObjectKind {
inline constexpr int MachiningProject = 287;
inline constexpr int Tool = 289;
inline constexpr int SharedGeometrySet = 291;
inline constexpr int MachiningGroup = 292;
inline constexpr int Machining = 293;
}  // namespace CamObjectKind

// The host's type query of an object: a CAM object's own type, else its
// group type.
int GetObjectTypeCode(const CKVObject& object);

class CamSceneObject : public SelScnObj {
public:
    // Refreshes the object's identification elements inside a regeneration
    // scope; the objects of this host keep none, so there is nothing to do.
    virtual void UpdateIdentifyElements(KVDocRegenContext& scope, bool flag);
    // Recomputes what the object shows; nothing to do for these objects.
    virtual void RegenerateSelf();
    // The type the host's menus ask for; the kind unless a class says otherwise.
    virtual int GetObjectType() const { return GetGroupType(); }
};

// Makes new machinings in a document (and in a group when one is given).
class MachiningsContainer {
public:
    MachiningsContainer(CKvw32Doc& document, std::vector<Machining*>* group = nullptr)
        : document_(&document), group_(group) {}
    // A new machining of the document, named "Machining N". While an undo
    // scope is open on the document the machining is held by the scope and
    // joins the document only when the scope closes without its changes
    // cancelled; otherwise it joins at once.
    Machining* CreateNew();
    // The machinings of the project or the group.
    std::vector<Machining*> GetAll() const;

private:
    CKvw32Doc* document_;
    std::vector<Machining*>* group_;
};

class SharedGeometrySet;
class MachiningGroup;

// An object whose machinings take part, stock and fixture from shared
// geometry sets: its own choice of set per kind (0 and 1), else the choice of
// the owner it stands in (its parent owner).
class IGeometrySetOwner {
public:
    virtual ~IGeometrySetOwner() = default;
    // The owner's own geometry set.
    virtual GeometrySet* GetGeometrySet() = 0;
    // The set of the kind (0 or 1) the owner takes its geometry from, its
    // own or its parent owner's; null when none. The flag asks nothing
    // different here.
    SharedGeometrySet* GetSourceGeometrySet(int kind, bool flag) const;
    // The owner's own choice (null clears it); false for a kind other than 0 or 1.
    bool SetSourceGeometrySet(SharedGeometrySet* set, int kind);
    SharedGeometrySet* GetOwnSourceGeometrySet(int kind) const;
    // Makes the object the parent owner when it is one; false otherwise.
    bool TrySetParentGeometrySetOwner(const CKVObject* parent);
    // The parent owner: the one set, else the project or group that holds
    // the object.
    virtual IGeometrySetOwner* GetParentGeometrySetOwner() const { return parent_; }

protected:
    virtual CKvw32Doc* OwnerDocument() const = 0;
    IGeometrySetOwner* parent_ = nullptr;

private:
    SharedGeometrySet* sources_[2] = {nullptr, nullptr};
};

// Makes new machining groups in a document and lists them in their parent
// (a project or a group), in tree order.
class MachiningGroupsContainer {
public:
    MachiningGroupsContainer(CKvw32Doc& document, std::vector<MachiningGroup*>& members)
        : document_(&document), members_(&members) {}
    // A new group named "Group N", appended to the parent's groups.
    MachiningGroup* CreateNew();
    const std::vector<MachiningGroup*>& GetAll() const { return *members_; }

private:
    CKvw32Doc* document_;
    std::vector<MachiningGroup*>* members_;
};

// A machining project: its machinings and groups in tree order.
class MachiningProject : public CamSceneObject, public IGeometrySetOwner {
public:
    explicit MachiningProject(CKvw32Doc& document);
    int GetGroupType() const override { return CamObjectKind::MachiningProject; }
    MachiningsContainer& GetMachinings() { return machinings_; }
    MachiningGroupsContainer& GetMachiningGroups() { return groups_; }
    // The set of its source shared geometry set, else its own.
    GeometrySet* GetGeometrySet() override;
    // The list itself, for code that reorders or appends (changes recorded by
    // the caller).
    std::vector<Machining*>& GetMachiningList() { return members_; }
    std::vector<MachiningGroup*>& GetGroupList() { return groupList_; }

protected:
    CKvw32Doc* OwnerDocument() const override { return document_; }

private:
    CKvw32Doc* document_;
    GeometrySet geometry_;
    std::vector<Machining*> members_;
    std::vector<MachiningGroup*> groupList_;
    MachiningsContainer machinings_;
    MachiningGroupsContainer groups_;
};

class MachiningGroup : public CamSceneObject, public IGeometrySetOwner {
public:
    explicit MachiningGroup(CKvw32Doc& document);
    int GetGroupType() const override { return CamObjectKind::MachiningGroup; }
    MachiningsContainer& GetMachinings() { return machinings_; }
    // The groups below this one, in tree order.
    std::vector<MachiningGroup*>& GetChildGroups() { return children_; }
    const std::vector<MachiningGroup*>& GetChildGroups() const { return children_; }
    MachiningGroupsContainer& GetMachiningGroups() { return childContainer_; }
    // The set of its source shared geometry set, else its own.
    GeometrySet* GetGeometrySet() override;
    std::vector<Machining*>& GetMachiningList() { return members_; }
    // The project or group that lists this group, when no parent owner was set.
    IGeometrySetOwner* GetParentGeometrySetOwner() const override;

protected:
    CKvw32Doc* OwnerDocument() const override { return document_; }

private:
    CKvw32Doc* document_;
    GeometrySet geometry_;
    std::vector<Machining*> members_;
    std::vector<MachiningGroup*> children_;
    MachiningsContainer machinings_;
    MachiningGroupsContainer childContainer_;
};

// A set of part, stock and fixture that the machinings of projects and
// groups share; its slots answer the kinds of CommonGeometries.
class SharedGeometrySet : public CamSceneObject {
public:
    explicit SharedGeometrySet(CKvw32Doc& document);
    int GetGroupType() const override { return CamObjectKind::SharedGeometrySet; }
    GeometrySet& GetGeometrySet() { return geometry_; }
    const GeometrySet& GetGeometrySet() const { return geometry_; }
    // The box around its part, stock and fixture; false when it holds none.
    bool GetBox(double box[6], bool exact) const override;

private:
    GeometrySet geometry_;
};

// The geometry-set types the host knows: that of a machining's set and that
// of a shared set ("61d9cd76-5d7b-4517-b58b-ce57e5bbfcbe").
class GeometrySetTypeManager {
public:
    static GeometrySetTypeManager& Instance();
    static const UniqueIdentifier& SharedSetTypeId();
    // Null for an identifier of no known type.
    std::shared_ptr<const GeometrySetType> FindType(const UniqueIdentifier& id) const;
};

class MachiningObject : public CamSceneObject, public IGeometrySetOwner {
public:
    explicit MachiningObject(Kavri::Cam::Machining& machining) : machining_(&machining) {}
    int GetGroupType() const override { return CamObjectKind::Machining; }
    Kavri::Cam::Machining& GetMachining() const { return *machining_; }
    GeometrySet* GetGeometrySet() override { return &machining_->GetGeometrySet(); }
    // The project or group that lists the machining, when no parent owner was set.
    IGeometrySetOwner* GetParentGeometrySetOwner() const override;

protected:
    CKvw32Doc* OwnerDocument() const override { return machining_->GetDocument(); }

private:
    Kavri::Cam::Machining* machining_;
};

class ToolObject : public CamSceneObject {
public:
    explicit ToolObject(Kavri::Cam::Tool& tool) : tool_(&tool) {}
    int GetGroupType() const override { return CamObjectKind::Tool; }
    Kavri::Cam::Tool& GetTool() const { return *tool_; }

private:
    Kavri::Cam::Tool* tool_;
};

}  // namespace Kavri::Cam

// A regeneration of the document: changes made inside are shown when it ends.
// Work done inside polls it for a cancel request, which may come from any thread.
class KVDocRegenContext {
public:
    KVDocRegenContext(CKvw32Doc* document, bool first, bool second, bool third)
        : document_(document), flags_{first, second, third} {}
    CKvw32Doc* GetDocument() const { return document_; }
    void RequestCancel() { cancel_ = true; }
    bool IsCancelRequested() const { return cancel_; }
    // The progress tasks run in the context so far, by their text.
    const std::vector<CString>& GetTasks() const { return tasks_; }
    void AddTask(const CString& text) { tasks_.push_back(text); }
    // How far a long task has come: `done` of the `total` steps of item `item`
    // (a machining of the simulation, say). Reported on the working thread.
    using ProgressListener = std::function<void(std::size_t item, std::size_t done, std::size_t total)>;
    void SetProgressListener(ProgressListener listener) { progress_ = std::move(listener); }
    void ReportProgress(std::size_t item, std::size_t done, std::size_t total) const {
        if (progress_) progress_(item, done, total);
    }

private:
    CKvw32Doc* document_;
    bool flags_[3];
    std::atomic<bool> cancel_{false};
    std::vector<CString> tasks_;
    ProgressListener progress_;
};

namespace Kavri {
// A progress task of a regeneration that the user can cancel; it lasts as long
// as the object. A null context runs no task.
class CancellableTask {
public:
    CancellableTask(KVDocRegenContext* context, const CString& text) : context_(context) {
        if (context_) context_->AddTask(text);
    }
    CancellableTask(const CancellableTask&) = delete;
    CancellableTask& operator=(const CancellableTask&) = delete;
    bool IsCancelled() const { return context_ && context_->IsCancelRequested(); }

private:
    KVDocRegenContext* context_;
};
}  // namespace Kavri

namespace UndoImpl_2 {

// One step of the document's undo history. Changes made while it is open
// form the step; CancelChanges drops them: machinings made in the scope never
// join the document, and they are deleted when the scope closes. Scopes of
// one document nest; the innermost one holds the new machinings.
class UndoScope {
public:
    UndoScope(CKvw32Doc* document, const CString& name, bool flag);
    ~UndoScope();
    UndoScope(const UndoScope&) = delete;
    UndoScope& operator=(const UndoScope&) = delete;

    void CancelChanges();
    bool IsCancelled() const { return cancelled_; }
    const CString& GetName() const { return name_; }

    // The innermost scope open on the document, or null.
    static UndoScope* Current(const CKvw32Doc* document);
    // Holds a machining made in the scope until the scope closes.
    Kavri::Cam::Machining* Adopt(std::unique_ptr<Kavri::Cam::Machining> machining);
    int PendingCount() const { return static_cast<int>(pending_.size()); }

private:
    CKvw32Doc* document_;
    CString name_;
    bool cancelled_ = false;
    bool opened_ = false;
    UndoScope* outer_ = nullptr;
    std::vector<std::unique_ptr<Kavri::Cam::Machining>> pending_;
    std::vector<std::function<void()>> joins_;
    friend class Kavri::Cam::MachiningsContainer;
};

// The changes of one object within an undo scope.
class ChangesScope {
public:
    explicit ChangesScope(SelScnObj* object) : object_(object) {}
    void Commit() { committed_ = true; }
    bool IsCommitted() const { return committed_; }

private:
    SelScnObj* object_;
    bool committed_ = false;
};

}  // namespace UndoImpl_2
