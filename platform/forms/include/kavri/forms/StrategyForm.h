#pragma once
// The host's form library: the form base a strategy's form derives from, the
// context of the edited machining and the header pages.
//
// The host drives a form through its hooks (the Do... operations); FormHost
// (FormHost.h) does so in the documented order. The form's control tree
// hangs under one root group; each header page is a frame bound to a header
// item, shown only while its page is selected.

#include "kavri/forms/Controls.h"
#include "kavri/forms/Filters.h"
#include "kavri/forms/ListControl.h"
#include "kavri/forms/Manipulators.h"
#include "kavri/host/Machining.h"

#include <functional>
#include <memory>
#include <vector>

class CKvw32Doc;
class SelectableObject;
class TempTopolObject;
SelectableObject* RegisterTempTopolObject(CKvw32Doc* document, const TempTopolObject& object);

namespace Kavri::Cam::UI {

class StrategyFormBuilder;

// A page of the form header: caption, second text (tool tip) and icon.
class IHeaderSelectItem {
public:
    virtual ~IHeaderSelectItem() = default;
    virtual const CString& GetName() const = 0;
    virtual int GetPageIndex() const = 0;
    virtual kvpf::FrameControl* GetFrame() const = 0;
    virtual IHeaderSelectItem& SetText(const CString& text) = 0;
    virtual IHeaderSelectItem& SetSecondText(const CString& text) = 0;
    virtual IHeaderSelectItem& SetImage(const kvpf::Image& image) = 0;
    virtual const CString& GetText() const = 0;
    virtual const CString& GetSecondText() const = 0;
    virtual const kvpf::Image& GetImage() const = 0;
};

// The controls the host supplies for a tool's contact point (may be none).
struct ToolPointContactBlock {
    kvpf::Handle<kvpf::BaseControl> handle;
    std::vector<kvpf::BaseControl*> controls;
};

// The host's context of the edited machining.
class IStrategyFormContext {
public:
    virtual ~IStrategyFormContext() = default;
    virtual CKvw32Doc* GetDocument() const = 0;
    virtual Machining* GetMachining() const = 0;
    // The object registry: the document's model object of a temporary
    // topology object (kavri/host/ThreadHoles.h), or null.
    virtual SelectableObject* RegisterObject(const TempTopolObject& object) {
        return RegisterTempTopolObject(GetDocument(), object);
    }

    // The header-select registry: an item named `name`, bound to the frame,
    // becomes the next header page.
    virtual IHeaderSelectItem& CreateHeaderSelectItem(const CString& name, kvpf::FrameControl* frame) = 0;
    virtual IHeaderSelectItem* FindHeaderSelectItem(const CString& name) const = 0;
    virtual int GetHeaderSelectItemCount() const = 0;
    // Null outside 0 .. count-1.
    virtual IHeaderSelectItem* GetHeaderSelectItem(int index) const = 0;

    // The edited context changed (true: the edited geometry changed).
    virtual void NotifyContextChanged(bool geometryChanged) = 0;
    // A page wrote parameter values itself.
    virtual void NotifyValueChanged() = 0;
    void NotifyParametersChanged() { NotifyValueChanged(); }

    virtual ToolPointContactBlock GetToolPointContactControls() { return {}; }
};

// Controls shown above (or, secondary, below) the pages.
class ExternalControlsContext {
public:
    explicit ExternalControlsContext(kvpf::BaseControl* container) : container_(container) {}
    kvpf::BaseControl* GetContainer() const { return container_; }
    template <class T>
    T* Add(kvpf::Handle<T> control) {
        return container_->Add(std::move(control));
    }

private:
    kvpf::BaseControl* container_;
};

// Controls highlighted in the scene together; the mode is the host's.
struct MarkInSceneOptions {
    int mode = 0;
    std::vector<kvpf::BaseControl*> group;
};

// One control of the form with the path of the parameter it is bound to
// (empty for an unbound control).
class ControlIterator {
public:
    explicit ControlIterator(kvpf::BaseControl* control) : control_(control) {}
    kvpf::BaseControl* GetControl() const { return control_; }
    kvpf::BaseControl* operator->() const { return control_; }
    ParameterFullId GetFullParameterId() const;

private:
    kvpf::BaseControl* control_;
};

// What a form did, in order, for the dump and for tests: hooks the host ran,
// notifications, picks.
struct FormEvent {
    std::string what;
    std::string detail;
};

class BaseStrategyForm : public kvpf::IControlSurface {
public:
    BaseStrategyForm(std::shared_ptr<IStrategyFormContext> context, const CString& name);
    ~BaseStrategyForm() override;
    BaseStrategyForm(const BaseStrategyForm&) = delete;
    BaseStrategyForm& operator=(const BaseStrategyForm&) = delete;

    IStrategyFormContext* GetCtx() const { return context_.get(); }
    const std::shared_ptr<IStrategyFormContext>& GetCtxPtr() const { return context_; }
    const CString& GetName() const { return name_; }
    void SetCustomLocalizationID(const CString& prefix) { localizationId_ = prefix; }
    const CString& GetCustomLocalizationID() const { return localizationId_; }

    kvpf::GroupControl* GetRootControl() const { return root_.get(); }
    kvpf::GroupControl* GetExternalControls() const { return external_.get(); }
    kvpf::GroupControl* GetSecondaryExternalControls() const { return secondary_.get(); }
    // A builder into the form's page area.
    StrategyFormBuilder GetRoot();
    // A builder into the container (null: the page area).
    StrategyFormBuilder GetBuilder(kvpf::BaseControl* container = nullptr);

    // The host's update: every bound control shows its parameter again, then
    // the form's DoUpdateDialog, then OnUpdateDialogEvent.
    void UpdateDialog();
    // The form's DoUpdateModel.
    void UpdateModel();
    // Visits the form's controls (pages, external controls, list editors)
    // until the callback answers false.
    void ForeachControl(const std::function<bool(ControlIterator&)>& callback);

    kvpf::EventSetter<> OnUpdateDialogEvent() { return kvpf::EventSetter<>(updateDialog_); }
    kvpf::EventSetter<int, const IHeaderSelectItem*> OnHeaderSelectIndexChangedEvent() {
        return kvpf::EventSetter<int, const IHeaderSelectItem*>(headerChanged_);
    }
    kvpf::EventSetter<const GenericObjectInfo&> OnObjectSelectedInSceneEvent() {
        return kvpf::EventSetter<const GenericObjectInfo&>(objectSelected_);
    }
    kvpf::EventSetter<> OnPreDestroyEvent() { return kvpf::EventSetter<>(preDestroy_); }
    kvpf::EventSetter<> OnSuspendCommandEvent() { return kvpf::EventSetter<>(suspend_); }

    void SetMarkInSceneOptions(kvpf::BaseControl* control, const MarkInSceneOptions& options);
    const MarkInSceneOptions* GetMarkInSceneOptions(const kvpf::BaseControl* control) const;

    // --- what the host does (FormHost and the scripted user call these) ---
    void RunAddExternalControls();
    // Selects a header page (-1: none); runs DoReactToHeaderSelectIndexChanged,
    // then OnHeaderSelectIndexChangedEvent.
    void SelectHeaderPage(int index);
    int GetHeaderPageIndex() const { return headerPage_; }
    CFilterOrSet& GetFilterSet() { return filters_; }
    // DoUpdateSelectionFilters with the active select and the filter set.
    void RunUpdateSelectionFilters();
    void RunUpdateManips(IManipulatorContext& context);
    // A pick in the scene: handed to the active select when the filter set
    // accepts it. Answers whether it was taken; `why` says why not.
    bool Pick(const GenericObjectInfo& object, std::string* why = nullptr);
    void SuspendCommand();
    // The form is about to be destroyed: OnPreDestroyEvent, then the
    // controls' OnPreDestroy.
    void PreDestroy();
    const std::vector<FormEvent>& GetEventLog() const { return log_; }
    void Log(std::string what, std::string detail = {});

    // IControlSurface
    CString GetSurfaceName() const override { return name_; }
    void OnControlFocused(kvpf::BaseControl* control) override;
    kvpf::BaseControl* GetFocusedControl() const override { return focused_; }
    void ActivateObjectSelect(kvpf::ObjectSelectControl* select) override;
    kvpf::ObjectSelectControl* GetActiveObjectSelect() const override { return activeSelect_; }
    int GetCurrentHeaderPage() const override { return headerPage_; }
    CString GetHeaderPageCaption(int page) const override;
    void AfterUserChange(kvpf::BaseControl* control) override;

    // Options of the controls the builder made (regenerate, update dialog).
    struct ControlOptions {
        bool regenerateAfterChanges = false;
        bool updateDialogAfterChanges = false;
        int markInSceneMode = 0;
    };
    void SetControlOptions(kvpf::BaseControl* control, const ControlOptions& options);
    const ControlOptions* GetControlOptions(const kvpf::BaseControl* control) const;

protected:
    // The host's hooks, in the order of their slots.
    virtual void DoAddExternalControls(ExternalControlsContext&) {}
    virtual void DoAddSecondaryExternalControls(ExternalControlsContext&) {}
    virtual void DoUpdateDialog() {}
    virtual void DoUpdateModel() {}
    // The base resets the filter set for the active select.
    virtual void DoUpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters);
    virtual void DoUpdateManips(IManipulatorContext&) {}
    virtual void DoReactToControlChanged(kvpf::BaseControl*) {}
    virtual void DoReactToObjectSelectedInScene(const GenericObjectInfo&) {}
    virtual void DoReactToSuspendCommand() {}
    virtual void DoReactToControlChanged2(kvpf::BaseControl*) {}
    virtual void DoReactToHeaderSelectIndexChanged(int, const IHeaderSelectItem*) {}

private:
    std::shared_ptr<IStrategyFormContext> context_;
    CString name_;
    CString localizationId_;
    kvpf::Handle<kvpf::GroupControl> root_;
    kvpf::Handle<kvpf::GroupControl> external_;
    kvpf::Handle<kvpf::GroupControl> secondary_;
    int headerPage_ = -1;
    CFilterOrSet filters_;
    kvpf::ObjectSelectControl* activeSelect_ = nullptr;
    kvpf::BaseControl* focused_ = nullptr;
    std::vector<std::pair<const kvpf::BaseControl*, MarkInSceneOptions>> markInScene_;
    std::vector<std::pair<const kvpf::BaseControl*, ControlOptions>> options_;
    std::vector<FormEvent> log_;
    bool destroyed_ = false;
    kvpf::Event<> updateDialog_;
    kvpf::Event<int, const IHeaderSelectItem*> headerChanged_;
    kvpf::Event<const GenericObjectInfo&> objectSelected_;
    kvpf::Event<> preDestroy_;
    kvpf::Event<> suspend_;
};

}  // namespace Kavri::Cam::UI
