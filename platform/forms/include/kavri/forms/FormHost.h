#pragma once
// The host side of a form: the context of the edited machining and the host
// that opens a machining's form through its strategy UI and drives its hooks.
//
// Opening runs, in this order:
//   1. IStrategyUI::CreateForm(context)       the form builds its pages
//   2. DoAddExternalControls, DoAddSecondaryExternalControls
//   3. UpdateDialog                           bound controls load, DoUpdateDialog, OnUpdateDialogEvent
//   4. header page 0                          DoReactToHeaderSelectIndexChanged(0), OnHeaderSelectIndexChangedEvent
//   5. DoUpdateSelectionFilters               with the active select (none yet)
//   6. DoUpdateManips                         with the host's manipulator context
// A user change of a control runs, after the control's own handlers:
//   UpdateModel (bound controls), DoReactToControlChanged, the second
//   control-changed hook, UpdateDialog when the control was made with
//   WithUpdateDialogAfterChangesOn, NotifyValueChanged of the context
//   (bound controls).
// Closing runs DoReactToSuspendCommand and OnSuspendCommandEvent, then
// OnPreDestroyEvent and every control's OnPreDestroy, then releases the form.

#include "kavri/forms/StrategyForm.h"
#include "kavri/host/Modules.h"

#include <memory>
#include <string>
#include <vector>

namespace Kavri::Cam::UI {

class HeaderSelectItem : public IHeaderSelectItem {
public:
    HeaderSelectItem(CString name, int index, kvpf::FrameControl* frame) : name_(std::move(name)), index_(index), frame_(frame) {}
    const CString& GetName() const override { return name_; }
    int GetPageIndex() const override { return index_; }
    kvpf::FrameControl* GetFrame() const override { return frame_; }
    IHeaderSelectItem& SetText(const CString& text) override;
    IHeaderSelectItem& SetSecondText(const CString& text) override;
    IHeaderSelectItem& SetImage(const kvpf::Image& image) override;
    const CString& GetText() const override { return text_; }
    const CString& GetSecondText() const override { return secondText_; }
    const kvpf::Image& GetImage() const override { return image_; }

private:
    CString name_;
    int index_;
    kvpf::FrameControl* frame_;
    CString text_;
    CString secondText_;
    kvpf::Image image_;
};

// The host's context of one machining's form.
class StrategyFormContext : public IStrategyFormContext {
public:
    StrategyFormContext(CKvw32Doc* document, Machining* machining) : document_(document), machining_(machining) {}

    CKvw32Doc* GetDocument() const override { return document_; }
    Machining* GetMachining() const override { return machining_; }
    IHeaderSelectItem& CreateHeaderSelectItem(const CString& name, kvpf::FrameControl* frame) override;
    IHeaderSelectItem* FindHeaderSelectItem(const CString& name) const override;
    int GetHeaderSelectItemCount() const override { return static_cast<int>(items_.size()); }
    IHeaderSelectItem* GetHeaderSelectItem(int index) const override;
    void NotifyContextChanged(bool geometryChanged) override;
    void NotifyValueChanged() override;

    // "ContextChanged(true)", "ValueChanged" in the order they came.
    const std::vector<std::string>& GetNotifications() const { return notifications_; }

private:
    CKvw32Doc* document_;
    Machining* machining_;
    std::vector<std::unique_ptr<HeaderSelectItem>> items_;
    std::vector<std::string> notifications_;
};

// The scene host of a form without a scene: it counts the manipulators that
// pages attach, so that a page's manipulator update can run headless.
class FormManipHost : public mnp3d::IManipHost, public IManipulatorContext {
public:
    explicit FormManipHost(CKvw32Doc* document) : document_(document) {}
    CKvw32Doc* GetDocument() const override { return document_; }
    void Attach(mnp3d::Manip& manip) override { manips_.push_back(&manip); }
    void Detach(mnp3d::Manip& manip) override;
    mnp3d::IManipHost* GetManipHost() override { return this; }
    size_t GetManipCount() const { return manips_.size(); }

private:
    CKvw32Doc* document_;
    std::vector<mnp3d::Manip*> manips_;
};

class FormHost {
public:
    // The strategy UI that the registered modules offer for the machining's
    // strategy, the module registered last first; null when none offers one.
    static IStrategyUI* FindStrategyUI(const Machining& machining);

    FormHost(CKvw32Doc& document, Machining& machining, IStrategyUI& ui);
    ~FormHost();
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;

    // Throws std::runtime_error when the strategy UI makes no form.
    void Open();
    void Close();
    bool IsOpen() const { return static_cast<bool>(form_); }

    BaseStrategyForm* GetForm() const { return form_.get(); }
    StrategyFormContext& GetContext() const { return *context_; }
    FormManipHost& GetManipHost() { return manipHost_; }
    // The manipulator context the form's pages get (null: the headless
    // FormManipHost); set it before Open.
    void SetManipulatorContext(IManipulatorContext* context) { manipContext_ = context; }
    CKvw32Doc& GetDocument() const { return document_; }
    Machining& GetMachining() const { return machining_; }

private:
    CKvw32Doc& document_;
    Machining& machining_;
    IStrategyUI& ui_;
    std::shared_ptr<StrategyFormContext> context_;
    FormManipHost manipHost_;
    IManipulatorContext* manipContext_ = nullptr;
    std::shared_ptr<BaseStrategyForm> form_;
};

}  // namespace Kavri::Cam::UI
