// The control tree: every control's place, state, binding and observers.

#include "kavri/forms/Controls.h"

#include "ControlAssign.h"
#include "kavri/host/ModelObject.h"

#include <algorithm>

namespace kvpf {
namespace {
std::string Utf8(const CString& text) { return text.ToUtf8(); }
}  // namespace

// ---------------------------------------------------------------- BaseControl

BaseControl::BaseControl(CString name) : name_(std::move(name)) {}

BaseControl::~BaseControl() {
    for (auto& child : children_) child->parent_ = nullptr;
}

int BaseControl::IndexInParent() const {
    if (!parent_) return -1;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

BaseControl* BaseControl::Add(Handle<BaseControl> child, int index) {
    if (!child) throw std::logic_error("no control to add to " + GetPath());
    if (!IsContainer())
        throw std::logic_error("control " + GetPath() + " (" + GetKindName() + ") holds no other controls");
    if (child->parent_) throw std::logic_error("control " + child->GetPath() + " is already in a container");
    child->parent_ = this;
    BaseControl* raw = child.get();
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    NotifyChildrenChanged();
    return raw;
}

void BaseControl::AdoptChild(Handle<BaseControl> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    NotifyChildrenChanged();
}

Handle<BaseControl> BaseControl::Take(BaseControl* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            Handle<BaseControl> keep = *it;
            children_.erase(it);
            keep->parent_ = nullptr;
            NotifyChildrenChanged();
            return keep;
        }
    return nullptr;
}

bool BaseControl::Remove(BaseControl* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            Handle<BaseControl> keep = *it;
            keep->PreDestroyTree();
            // Focus and activation must not point at a control that is gone.
            if (IControlSurface* surface = GetSurface()) {
                bool holdsFocus = false;
                for (BaseControl* c = surface->GetFocusedControl(); c; c = c->parent_) holdsFocus |= c == child;
                if (holdsFocus) surface->OnControlFocused(nullptr);
                for (BaseControl* c = surface->GetActiveObjectSelect(); c; c = c->parent_)
                    if (c == child) {
                        surface->ActivateObjectSelect(nullptr);
                        break;
                    }
            }
            children_.erase(it);
            keep->parent_ = nullptr;
            NotifyChildrenChanged();
            return true;
        }
    return false;
}

BaseControl* BaseControl::GetRoot() {
    BaseControl* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

const BaseControl* BaseControl::GetRoot() const {
    const BaseControl* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

IControlSurface* BaseControl::GetSurface() const { return GetRoot()->surface_; }

void BaseControl::PreDestroyTree() {
    preDestroy_.Raise();
    const std::vector<Handle<BaseControl>> children = children_;
    for (const auto& child : children) child->PreDestroyTree();
}

bool BaseControl::Visit(const std::function<bool(BaseControl&)>& visit) {
    if (!visit(*this)) return false;
    const std::vector<Handle<BaseControl>> children = children_;
    for (const auto& child : children)
        if (!child->Visit(visit)) return false;
    return true;
}

void BaseControl::SetVisible(bool visible) { Assign(*this, visible_, visible); }

void BaseControl::SetEnabled(bool enabled) { Assign(*this, enabled_, enabled); }

void BaseControl::SetReadOnly(bool readOnly) { Assign(*this, readOnly_, readOnly); }

bool BaseControl::IsShown() const {
    if (!visible_) return false;
    if (headerPage_ >= 0) {
        IControlSurface* surface = GetSurface();
        if (!surface || surface->GetCurrentHeaderPage() != headerPage_) return false;
    }
    if (!parent_) return true;
    return parent_->IsChildShown(this) && parent_->IsShown();
}

bool BaseControl::IsEffectivelyEnabled() const {
    for (const BaseControl* c = this; c; c = c->parent_)
        if (!c->IsEnabled()) return false;
    return true;
}

void BaseControl::SetLabel(const CString& label) { Assign(*this, label_, label); }

void BaseControl::SetLabelPosition(int position) { Assign(*this, labelPosition_, position); }

void BaseControl::SetMinLabelWidth(int width) { Assign(*this, minLabelWidth_, width); }

void BaseControl::SetHintText(const CString& hint) { Assign(*this, hint_, hint); }

void BaseControl::SetErrorText(const CString& text) {
    if (!Assign(*this, errorText_, text)) return;
    errorTextChanged_.Raise();
}

void BaseControl::SetBlockingError(bool on) { Assign(*this, blockingError_, on); }

void BaseControl::SetRequired(bool on) { Assign(*this, required_, on); }

void BaseControl::SetActive(bool active) {
    if (!Assign(*this, active_, active)) return;
    if (active) activated_.Raise();
}

void BaseControl::SetLockable(bool lockable) { Assign(*this, lockable_, lockable); }

void BaseControl::SetLockAppearance(int appearance) { Assign(*this, lockAppearance_, appearance); }

void BaseControl::SetLockBehavior(int behavior) { Assign(*this, lockBehavior_, behavior); }

void BaseControl::SetLocked(bool locked) {
    if (!Assign(*this, locked_, locked)) return;
    if (AreUserEventsSuppressed()) return;
    lockedChanged_.SetLabel(EventLabel("lock change"));
    lockedChanged_.Raise(GetLockState());
}

void BaseControl::SetFocus() {
    if (IControlSurface* surface = GetSurface()) surface->OnControlFocused(this);
}

bool BaseControl::HasFocus() const {
    IControlSurface* surface = GetSurface();
    return surface && surface->GetFocusedControl() == this;
}

void BaseControl::RaiseFocusEvent(bool gained) {
    NotifyChanged();
    if (gained)
        gotFocus_.Raise();
    else
        lostFocus_.Raise();
}

void BaseControl::RaiseActivated() { activated_.Raise(); }

void BaseControl::LoadFromBinding() {
    if (!binding_) return;
    loading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    binding_->Load(*this);
}

void BaseControl::StoreToBinding() {
    if (binding_ && !loading_) binding_->Store(*this);
}

void BaseControl::CheckUserCanEdit(const char* action) const {
    const std::string what = std::string("cannot ") + action + " " + Describe() + ": ";
    if (!IsShown()) throw UserActionError(what + "it is hidden");
    if (!IsEffectivelyEnabled()) throw UserActionError(what + "it is disabled");
    if (readOnly_) throw UserActionError(what + "it is read-only");
}

void BaseControl::UserToggleLock() {
    if (lockBehavior_ == 2 && lockable_ && !locked_ && enabled_) {
        // The lock of an unlocked control of behaviour 2 is the way to choose it.
        const std::string what = "cannot lock " + Describe() + ": ";
        if (!IsShown()) throw UserActionError(what + "it is hidden");
        if (parent_ && !parent_->IsEffectivelyEnabled()) throw UserActionError(what + "it is disabled");
        if (readOnly_) throw UserActionError(what + "it is read-only");
    } else {
        CheckUserCanEdit("lock or unlock");
    }
    if (!lockable_) throw UserActionError("cannot lock or unlock " + Describe() + ": it is not lockable");
    SetLocked(!locked_);
    AfterUserChange();
}

void BaseControl::UserFocus() {
    if (!IsShown()) throw UserActionError("cannot focus " + Describe() + ": it is hidden");
    if (!IsEffectivelyEnabled()) throw UserActionError("cannot focus " + Describe() + ": it is disabled");
    SetFocus();
}

void BaseControl::AfterUserChange() {
    if (IControlSurface* surface = GetSurface()) surface->AfterUserChange(this);
}

void BaseControl::AddObserver(IControlObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void BaseControl::RemoveObserver(IControlObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void BaseControl::NotifyChanged() {
    for (BaseControl* c = this; c; c = c->parent_) {
        const std::vector<IControlObserver*> observers = c->observers_;
        for (IControlObserver* o : observers) o->OnControlChanged(*this);
    }
}

void BaseControl::NotifyChildrenChanged() {
    for (BaseControl* c = this; c; c = c->parent_) {
        const std::vector<IControlObserver*> observers = c->observers_;
        for (IControlObserver* o : observers) o->OnChildrenChanged(*this);
    }
}

std::string BaseControl::GetPath() const {
    std::string path;
    for (const BaseControl* c = this; c; c = c->parent_) {
        std::string part = c->name_.IsEmpty() ? std::string("(") + c->GetKindName() + ")" : Utf8(c->name_);
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

namespace {
// What the user reads on the control: its label, else a button's text or a
// frame's or expander's header.
CString ControlCaption(const BaseControl& control) {
    if (!control.GetLabel().IsEmpty()) return control.GetLabel();
    if (auto* button = dynamic_cast<const ButtonControl*>(&control)) return button->GetText();
    if (auto* frame = dynamic_cast<const FrameControl*>(&control)) return frame->GetHeaderText();
    if (auto* expander = dynamic_cast<const ExpanderControl*>(&control)) return expander->GetHeaderText();
    return CString();
}
}  // namespace

std::string BaseControl::Describe() const {
    const CString caption = ControlCaption(*this);
    if (caption.IsEmpty()) return GetPath();
    std::string text = "\"" + Utf8(caption) + "\"";
    // The innermost tab page and the header page around the control.
    CString tabPage, headerPage;
    for (const BaseControl* c = this; c; c = c->parent_) {
        if (tabPage.IsEmpty() && c->parent_ && dynamic_cast<const TabControl*>(c->parent_)) tabPage = c->label_;
        if (c->headerPage_ >= 0) {
            if (IControlSurface* surface = GetSurface()) headerPage = surface->GetHeaderPageCaption(c->headerPage_);
            break;
        }
    }
    if (!tabPage.IsEmpty() && tabPage != caption) text += " on the tab \"" + Utf8(tabPage) + "\"";
    if (!headerPage.IsEmpty()) text += " on the page \"" + Utf8(headerPage) + "\"";
    return text;
}

std::string BaseControl::EventLabel(const char* event) const { return GetPath() + " " + event; }

}  // namespace kvpf
