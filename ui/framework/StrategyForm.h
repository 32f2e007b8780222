#pragma once
// The frame of every strategy form: a form made of tabs, each tab one header
// page (or a sub-page of a container tab), and reusable markups that a tab
// can carry as a second base.
//
// The form hands each of the host's hooks to its tabs in the order they were
// added, and after every dialog update and control change marks the controls
// whose parameters the strategy's validator rejects (FormValidity.cpp).

#include "kavri/forms/StrategyForm.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/ParameterAccessors.h"

#include <map>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW::UI {

using Cam::UI::ExternalControlsContext;
using Cam::UI::IHeaderSelectItem;
using Cam::UI::IManipulatorContext;
using Cam::UI::IStrategyFormContext;
using Cam::UI::StrategyFormBuilder;
using AggregateAccessorList = std::vector<const AggregateParameterAccessor*>;

class StrategyForm;

// One tab of a strategy form.
class IStrategyFormTab {
public:
    IStrategyFormTab(StrategyForm* form, CString tabId) : form_(form), tabId_(std::move(tabId)) {}
    virtual ~IStrategyFormTab() = default;
    IStrategyFormTab(const IStrategyFormTab&) = delete;
    IStrategyFormTab& operator=(const IStrategyFormTab&) = delete;

    virtual void BuildUI(StrategyFormBuilder&& builder) = 0;
    virtual void AddExternalControls(ExternalControlsContext&) {}
    virtual void AddSecondaryExternalControls(ExternalControlsContext&) {}
    // Refreshes the tab's controls (visibility, values, ranges, hints) from the parameters.
    virtual void UpdateDialog() = 0;
    virtual void UpdateModel() = 0;
    virtual void UpdateManips(IManipulatorContext&) {}
    virtual void UpdateSelectionFilters(kvpf::ObjectSelectControl*, CFilterOrSet&) {}
    // `index`: the selected header page, -1 for none.
    virtual void ReactToHeaderSelectIndexChanged(int, const IHeaderSelectItem*) {}

    // The form's model (true) or dialog update; dropped while the form runs
    // one already, so that handlers reacting to an update do not nest another.
    void UpdateDialogOrModel(bool model);
    kvpf::EventSetter<> OnUpdateDialogEvent();
    // The controls are highlighted in the scene together.
    void SetMarkInSceneGroup(const std::vector<kvpf::BaseControl*>& controls);
    void NotifyContextChanged();
    void NotifyContextUnchanged();

    StrategyForm* GetForm() const { return form_; }
    const CString& GetTabId() const { return tabId_; }
    kvpf::FrameControl* GetPageFrame() const { return frame_; }
    void SetPageFrame(kvpf::FrameControl* frame) { frame_ = frame; }

protected:
    StrategyForm* form_;
    CString tabId_;
    kvpf::FrameControl* frame_ = nullptr;
};

// Which parameter accessor a strategy's tabs work with: each strategy whose
// form uses TStrategyFormTab gives an entry
//   template <> struct StrategyFormTraits<S> { using ParametersAccessor = ...; };
template <class S>
struct StrategyFormTraits;

// A tab bound to the strategy S.
template <class S>
class TStrategyFormTab : public IStrategyFormTab {
public:
    using ParametersAccessor = typename StrategyFormTraits<S>::ParametersAccessor;

    TStrategyFormTab(StrategyForm* form, CString tabId, IStrategyFormContext* context)
        : IStrategyFormTab(form, std::move(tabId)), context_(context) {}

    // Made afresh over the edited machining's parameters on every call.
    ParametersAccessor GetParametersAccessor() const {
        return ParametersAccessor(&context_->GetMachining()->GetParameters());
    }
    IStrategyFormContext* GetContext() const { return context_; }

protected:
    IStrategyFormContext* context_;
};

// A reusable piece of a page that is no tab itself.
class IFormMarkup {
public:
    virtual ~IFormMarkup() = default;
    // Builds the controls for the group reached through `path` (outermost first).
    virtual void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) = 0;
    virtual void updateMarkupDialog() {}
    virtual void updateMarkupModel() {}
    virtual void updateSelectionFilters(kvpf::ObjectSelectControl*, CFilterOrSet&) {}
};

class StrategyForm : public Cam::UI::BaseStrategyForm {
public:
    StrategyForm(std::shared_ptr<IStrategyFormContext> context, const CString& name);
    ~StrategyForm() override;

    // Makes the tab's page frame (named by the tab id) and its header item
    // (the tab id followed by "Header"), then builds the tab on the frame.
    // The caller sets the item's caption, hint and image.
    IHeaderSelectItem& AddTab(std::unique_ptr<IStrategyFormTab> tab);

    const std::vector<std::shared_ptr<IStrategyFormTab>>& GetTabs() const { return tabs_; }
    // The help topic: the strategy's command id, -1 for a strategy of no module of ours.
    int GetHelpTopicCommand() const { return helpTopicCommand_; }
    // Set while a tab's UpdateDialogOrModel runs an update.
    bool IsBusy() const { return busy_; }

    // Clears every control's error text and blocking mark.
    void resetErrors();
    // Runs the strategy's validator and writes its messages into the
    // controls; `reset` clears the old marks first.
    void updateErrors(bool reset, kvpf::BaseControl* changed);

    // The range a numeric input was built with (its tab's BuildUI): the
    // limits the form's own range check examines; the empty range for an
    // input made later.
    kvpf::RangeWithUnit GetDefaultRangeFor(const kvpf::NumericInputControl* input) const;

protected:
    void DoAddExternalControls(ExternalControlsContext& context) override;
    void DoAddSecondaryExternalControls(ExternalControlsContext& context) override;
    void DoUpdateDialog() override;
    void DoUpdateModel() override;
    void DoUpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    void DoUpdateManips(IManipulatorContext& context) override;
    void DoReactToControlChanged(kvpf::BaseControl* control) override;
    void DoReactToControlChanged2(kvpf::BaseControl* control) override;
    void DoReactToHeaderSelectIndexChanged(int index, const IHeaderSelectItem* item) override;

private:
    friend class IStrategyFormTab;
    void RecordDefaultRanges(kvpf::BaseControl* container);

    std::vector<std::shared_ptr<IStrategyFormTab>> tabs_;
    int helpTopicCommand_ = -1;
    bool busy_ = false;
    std::map<const kvpf::NumericInputControl*, kvpf::RangeWithUnit> defaultRanges_;
};

}  // namespace Kavri::Cam::MW::UI

// The tab that carries a markup (TGeneralFormMarkup), for the pages that include this header.
#include "ui/framework/GeneralFormMarkup.h"
