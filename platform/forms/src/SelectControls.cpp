// The select controls: the item list and the model-object list.

#include "kavri/forms/Controls.h"

#include "kavri/host/ModelObject.h"

#include <algorithm>

namespace kvpf {

// ---------------------------------------------------------------- select

Handle<SelectControl> SelectControl::Create(const CString& name) { return std::make_shared<SelectControl>(name); }

int SelectControl::AddItem(const CString& text, int customId, const CString& hint) {
    SelectItem item;
    item.customId = customId;
    item.text = text;
    item.hint = hint;
    items_.push_back(std::move(item));
    NotifyChanged();
    return static_cast<int>(items_.size()) - 1;
}

void SelectControl::ClearItems() {
    items_.clear();
    SetIndex(-1);
    NotifyChanged();
}

const SelectItem& SelectControl::GetItem(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size()))
        throw std::out_of_range(GetPath() + " has no item " + std::to_string(index));
    return items_[static_cast<size_t>(index)];
}

int SelectControl::FindIndexByCustomId(int customId) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].customId == customId) return static_cast<int>(i);
    return -1;
}

void SelectControl::SetItemVisible(int customId, bool visible) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return;
    items_[static_cast<size_t>(i)].visible = visible;
    NotifyChanged();
}

void SelectControl::SetItemEnabled(int customId, bool enabled) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return;
    items_[static_cast<size_t>(i)].enabled = enabled;
    NotifyChanged();
}

void SelectControl::SetItemHint(int customId, const CString& hint) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return;
    items_[static_cast<size_t>(i)].hint = hint;
    NotifyChanged();
}

void SelectControl::SetItemText(int customId, const CString& text) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return;
    items_[static_cast<size_t>(i)].text = text;
    NotifyChanged();
}

void SelectControl::SetIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
    if (index_ == index) return;
    index_ = index;
    Changed(indexChanged_, index_);
}

bool SelectControl::SetIndexByCustomId(int customId) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return false;
    SetIndex(i);
    return true;
}

int SelectControl::GetCustomId() const { return index_ >= 0 ? items_[static_cast<size_t>(index_)].customId : -1; }

void SelectControl::UserSelect(int index) {
    CheckUserCanEdit("choose in");
    if (index < 0 || index >= static_cast<int>(items_.size()))
        throw UserActionError("cannot choose item " + std::to_string(index) + " in " + GetPath() + ": it has " +
                              std::to_string(items_.size()) + " items");
    const SelectItem& item = items_[static_cast<size_t>(index)];
    if (!item.visible) throw UserActionError("cannot choose \"" + item.text.ToUtf8() + "\" in " + GetPath() + ": the item is hidden");
    if (!item.enabled)
        throw UserActionError("cannot choose \"" + item.text.ToUtf8() + "\" in " + GetPath() + ": the item is disabled");
    SetIndex(index);
    AfterUserChange();
}

bool SelectItemRef::IsValid() const { return select_ && select_->FindIndexByCustomId(customId_) >= 0; }

SelectItemRef& SelectItemRef::SetVisible(bool visible) {
    if (select_) select_->SetItemVisible(customId_, visible);
    return *this;
}

SelectItemRef& SelectItemRef::SetEnabled(bool enabled) {
    if (select_) select_->SetItemEnabled(customId_, enabled);
    return *this;
}

SelectItemRef& SelectItemRef::SetHint(const CString& hint) {
    if (select_) select_->SetItemHint(customId_, hint);
    return *this;
}

SelectItemRef& SelectItemRef::SetText(const CString& text) {
    if (select_) select_->SetItemText(customId_, text);
    return *this;
}

SelectItemRef& SelectItemRef::Select() {
    if (select_) select_->SetIndexByCustomId(customId_);
    return *this;
}

// ---------------------------------------------------------------- object select

bool SameObjects(const std::vector<Kavri::Cam::GenericObjectInfo>& a, const std::vector<Kavri::Cam::GenericObjectInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].SameElement(b[i])) return false;
    return true;
}

Handle<ObjectSelectControl> ObjectSelectControl::Create(const CString& name) {
    return std::make_shared<ObjectSelectControl>(name);
}

const Kavri::Cam::GenericObjectInfo* ObjectSelectControl::GetObjectAt(int index) const {
    if (index < 0 || index >= static_cast<int>(objects_.size())) return nullptr;
    return &objects_[static_cast<size_t>(index)];
}

void ObjectSelectControl::Replace(std::vector<Kavri::Cam::GenericObjectInfo> objects) {
    if (SameObjects(objects_, objects)) return;
    objects_ = std::move(objects);
    selectedRows_.clear();
    Changed(objectsChanged_);
}

void ObjectSelectControl::SetObjects(std::vector<Kavri::Cam::GenericObjectInfo> objects) {
    if (single_ && objects.size() > 1) objects.resize(1);
    Replace(std::move(objects));
}

void ObjectSelectControl::SetSingleObject(const Kavri::Cam::GenericObjectInfo& object, bool) { Replace({object}); }

void ObjectSelectControl::SetSingleObject(SelectableObject* object, bool asUser) {
    if (!object) {
        RemoveAll(asUser);
        return;
    }
    SetSingleObject(Kavri::Cam::GenericObjectInfo(object), asUser);
}

void ObjectSelectControl::AddObject(const Kavri::Cam::GenericObjectInfo& object) {
    if (single_) {
        Replace({object});
        return;
    }
    for (const auto& o : objects_)
        if (o.SameElement(object)) return;
    std::vector<Kavri::Cam::GenericObjectInfo> objects = objects_;
    objects.push_back(object);
    Replace(std::move(objects));
}

void ObjectSelectControl::RemoveAll(bool) { Replace({}); }

void ObjectSelectControl::SetMode(int mode) {
    mode_ = mode;
    NotifyChanged();
}

void ObjectSelectControl::SetAllowUserCreate(bool on) {
    allowCreate_ = on;
    NotifyChanged();
}

void ObjectSelectControl::SetCreationCommand(int command) { creationCommand_ = command; }

void ObjectSelectControl::SetAllowUserRemove(bool on) {
    allowRemove_ = on;
    NotifyChanged();
}

void ObjectSelectControl::SetAllowUserClear(bool on) {
    allowClear_ = on;
    NotifyChanged();
}

ObjectSelectControlButton* ObjectSelectControl::AddButton(const CString& name) {
    auto button = std::make_shared<ObjectSelectControlButton>(name);
    ObjectSelectControlButton* raw = button.get();
    AdoptChild(button);
    return raw;
}

bool ObjectSelectControl::IsActiveSelect() const {
    IControlSurface* surface = GetSurface();
    return surface && surface->GetActiveObjectSelect() == this;
}

void ObjectSelectControl::SetActive(bool active) {
    IControlSurface* surface = GetSurface();
    if (!surface) {
        BaseControl::SetActive(active);
        return;
    }
    if (active)
        surface->ActivateObjectSelect(this);
    else if (surface->GetActiveObjectSelect() == this)
        surface->ActivateObjectSelect(nullptr);
}

void ObjectSelectControl::UserPick(const Kavri::Cam::GenericObjectInfo& object) {
    CheckUserCanEdit("pick into");
    if (!pickHook_ || !pickHook_(object)) AddObject(object);
    AfterUserChange();
}

void ObjectSelectControl::UserRemoveAt(int index) {
    CheckUserCanEdit("remove an object from");
    if (!allowRemove_) throw UserActionError("cannot remove an object from " + GetPath() + ": removing is not allowed");
    if (index < 0 || index >= static_cast<int>(objects_.size()))
        throw UserActionError("cannot remove object " + std::to_string(index) + " from " + GetPath() + ": it holds " +
                              std::to_string(objects_.size()));
    const std::vector<Kavri::Cam::GenericObjectInfo> removed{objects_[static_cast<size_t>(index)]};
    std::vector<Kavri::Cam::GenericObjectInfo> objects = objects_;
    objects.erase(objects.begin() + index);
    Replace(std::move(objects));
    objectRemove_.Raise(removed);
    AfterUserChange();
}

void ObjectSelectControl::SetSelectedRows(std::vector<int> rows) {
    std::erase_if(rows, [this](int row) { return row < 0 || row >= static_cast<int>(objects_.size()); });
    if (rows == selectedRows_) return;
    selectedRows_ = std::move(rows);
    NotifyChanged();
}

void ObjectSelectControl::UserSelectRows(std::vector<int> rows) {
    CheckUserCanEdit("select rows of");
    for (int row : rows)
        if (row < 0 || row >= static_cast<int>(objects_.size()))
            throw UserActionError("cannot select row " + std::to_string(row) + " of " + GetPath() + ": it holds " +
                                  std::to_string(objects_.size()));
    SetSelectedRows(std::move(rows));
}

void ObjectSelectControl::UserClear() {
    CheckUserCanEdit("clear");
    if (!allowClear_) throw UserActionError("cannot clear " + GetPath() + ": clearing is not allowed");
    const std::vector<Kavri::Cam::GenericObjectInfo> removed = objects_;
    Replace({});
    if (!removed.empty()) objectRemove_.Raise(removed);
    AfterUserChange();
}

}  // namespace kvpf
