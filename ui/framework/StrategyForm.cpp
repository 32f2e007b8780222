#include "ui/framework/StrategyForm.h"

#include "engine/framework/BaseMwStrategy.h"
#include "ui/framework/FormBuilding.h"

namespace Kavri::Cam::MW::UI {

// ---------------------------------------------------------------- tab

void IStrategyFormTab::UpdateDialogOrModel(bool model) {
    if (!form_ || form_->busy_) return;
    form_->busy_ = true;
    // Cleared on every way out: a flag left set would drop every later update.
    struct Clear {
        bool& busy;
        ~Clear() { busy = false; }
    } clear{form_->busy_};
    if (model)
        form_->UpdateModel();
    else
        form_->UpdateDialog();
}

kvpf::EventSetter<> IStrategyFormTab::OnUpdateDialogEvent() { return form_->OnUpdateDialogEvent(); }

void IStrategyFormTab::SetMarkInSceneGroup(const std::vector<kvpf::BaseControl*>& controls) {
    const Cam::UI::MarkInSceneOptions options{3, controls};
    for (kvpf::BaseControl* control : controls) form_->SetMarkInSceneOptions(control, options);
}

void IStrategyFormTab::NotifyContextChanged() {
    if (IStrategyFormContext* context = form_ ? form_->GetCtx() : nullptr) context->NotifyContextChanged(true);
}

void IStrategyFormTab::NotifyContextUnchanged() {
    if (IStrategyFormContext* context = form_ ? form_->GetCtx() : nullptr) context->NotifyContextChanged(false);
}

// ---------------------------------------------------------------- form

StrategyForm::StrategyForm(std::shared_ptr<IStrategyFormContext> context, const CString& name)
    : Cam::UI::BaseStrategyForm(std::move(context), name) {
    const Machining* machining = GetCtx() ? GetCtx()->GetMachining() : nullptr;
    if (const auto* strategy = machining ? dynamic_cast<const BaseMwStrategy*>(machining->GetStrategy()) : nullptr)
        helpTopicCommand_ = static_cast<int>(strategy->GetCommandId());
}

StrategyForm::~StrategyForm() {
    for (auto& tab : tabs_) tab.reset();
}

IHeaderSelectItem& StrategyForm::AddTab(std::unique_ptr<IStrategyFormTab> tab) {
    std::shared_ptr<IStrategyFormTab> shared(std::move(tab));
    tabs_.push_back(shared);
    StrategyFormBuilder root = GetRoot();
    kvpf::FrameControl* frame = AddFrame(root, shared->GetTabId());
    shared->SetPageFrame(frame);
    IHeaderSelectItem& item = GetCtx()->CreateHeaderSelectItem(shared->GetTabId() + L"Header", frame);
    shared->BuildUI(GetBuilder(frame));
    RecordDefaultRanges(frame);
    return item;
}

void StrategyForm::RecordDefaultRanges(kvpf::BaseControl* container) {
    container->Visit([this](kvpf::BaseControl& control) {
        if (auto* input = dynamic_cast<kvpf::NumericInputControl*>(&control)) defaultRanges_.emplace(input, input->GetRange());
        return true;
    });
}

kvpf::RangeWithUnit StrategyForm::GetDefaultRangeFor(const kvpf::NumericInputControl* input) const {
    const auto found = defaultRanges_.find(input);
    return found != defaultRanges_.end() ? found->second : kvpf::RangeWithUnit{};
}

void StrategyForm::DoAddExternalControls(ExternalControlsContext& context) {
    for (const auto& tab : tabs_) tab->AddExternalControls(context);
}

void StrategyForm::DoAddSecondaryExternalControls(ExternalControlsContext& context) {
    for (const auto& tab : tabs_) tab->AddSecondaryExternalControls(context);
}

void StrategyForm::DoUpdateDialog() {
    resetErrors();
    for (const auto& tab : tabs_) tab->UpdateDialog();
    updateErrors(false, nullptr);
}

void StrategyForm::DoUpdateModel() {
    for (const auto& tab : tabs_) tab->UpdateModel();
}

void StrategyForm::DoUpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    filters.Reset(active);
    for (const auto& tab : tabs_) tab->UpdateSelectionFilters(active, filters);
}

void StrategyForm::DoUpdateManips(IManipulatorContext& context) {
    for (const auto& tab : tabs_) tab->UpdateManips(context);
}

void StrategyForm::DoReactToControlChanged(kvpf::BaseControl* control) { updateErrors(true, control); }

void StrategyForm::DoReactToControlChanged2(kvpf::BaseControl* control) { updateErrors(true, control); }

void StrategyForm::DoReactToHeaderSelectIndexChanged(int index, const IHeaderSelectItem* item) {
    for (const auto& tab : tabs_) tab->ReactToHeaderSelectIndexChanged(index, item);
}

}  // namespace Kavri::Cam::MW::UI
