#include "kavri/forms/StrategyForm.h"

#include "Bindings.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/ModelObject.h"

namespace Kavri::Cam::UI {

ParameterFullId ControlIterator::GetFullParameterId() const {
    if (!control_ || !control_->GetBinding()) return {};
    return control_->GetBinding()->GetFullParameterId();
}

BaseStrategyForm::BaseStrategyForm(std::shared_ptr<IStrategyFormContext> context, const CString& name)
    : context_(std::move(context)), name_(name), root_(kvpf::GroupControl::Create(name)),
      external_(kvpf::GroupControl::Create(L"!ExternalControls")),
      secondary_(kvpf::GroupControl::Create(L"!SecondaryExternalControls")) {
    for (auto* root : {root_.get(), external_.get(), secondary_.get()}) root->SetSurface(this);
}

BaseStrategyForm::~BaseStrategyForm() {
    // Controls may outlive the form in a caller's handle: they must not reach it.
    for (auto* root : {root_.get(), external_.get(), secondary_.get()}) root->SetSurface(nullptr);
}

StrategyFormBuilder BaseStrategyForm::GetRoot() { return StrategyFormBuilder(this, root_.get()); }

StrategyFormBuilder BaseStrategyForm::GetBuilder(kvpf::BaseControl* container) {
    return StrategyFormBuilder(this, container ? container : root_.get());
}

void BaseStrategyForm::Log(std::string what, std::string detail) { log_.push_back(FormEvent{std::move(what), std::move(detail)}); }

void BaseStrategyForm::UpdateDialog() {
    Log("UpdateDialog");
    ForeachControl([](ControlIterator& it) {
        it->LoadFromBinding();
        return true;
    });
    DoUpdateDialog();
    updateDialog_.Raise();
}

void BaseStrategyForm::UpdateModel() {
    Log("UpdateModel");
    DoUpdateModel();
}

void BaseStrategyForm::ForeachControl(const std::function<bool(ControlIterator&)>& callback) {
    for (auto* root : {root_.get(), external_.get(), secondary_.get()}) {
        const bool goOn = root->Visit([&](kvpf::BaseControl& control) {
            ControlIterator it(&control);
            return callback(it);
        });
        if (!goOn) return;
    }
}

void BaseStrategyForm::SetMarkInSceneOptions(kvpf::BaseControl* control, const MarkInSceneOptions& options) {
    for (auto& entry : markInScene_)
        if (entry.first == control) {
            entry.second = options;
            return;
        }
    markInScene_.emplace_back(control, options);
}

const MarkInSceneOptions* BaseStrategyForm::GetMarkInSceneOptions(const kvpf::BaseControl* control) const {
    for (const auto& entry : markInScene_)
        if (entry.first == control) return &entry.second;
    return nullptr;
}

void BaseStrategyForm::SetControlOptions(kvpf::BaseControl* control, const ControlOptions& options) {
    for (auto& entry : options_)
        if (entry.first == control) {
            entry.second = options;
            return;
        }
    options_.emplace_back(control, options);
}

const BaseStrategyForm::ControlOptions* BaseStrategyForm::GetControlOptions(const kvpf::BaseControl* control) const {
    for (const auto& entry : options_)
        if (entry.first == control) return &entry.second;
    return nullptr;
}

void BaseStrategyForm::RunAddExternalControls() {
    Log("AddExternalControls");
    ExternalControlsContext primary(external_.get());
    DoAddExternalControls(primary);
    Log("AddSecondaryExternalControls");
    ExternalControlsContext secondary(secondary_.get());
    DoAddSecondaryExternalControls(secondary);
}

CString BaseStrategyForm::GetHeaderPageCaption(int page) const {
    if (!context_ || page < 0 || page >= context_->GetHeaderSelectItemCount()) return CString();
    const IHeaderSelectItem* item = context_->GetHeaderSelectItem(page);
    return item ? item->GetText() : CString();
}

void BaseStrategyForm::SelectHeaderPage(int index) {
    const int count = context_ ? context_->GetHeaderSelectItemCount() : 0;
    if (index < -1 || index >= count) index = -1;
    headerPage_ = index;
    const IHeaderSelectItem* item = index >= 0 ? context_->GetHeaderSelectItem(index) : nullptr;
    Log("HeaderSelectIndexChanged", std::to_string(index));
    root_->NotifyChanged();
    // A select on a page no longer shown receives no picks.
    if (activeSelect_ && !activeSelect_->IsShown()) ActivateObjectSelect(nullptr);
    DoReactToHeaderSelectIndexChanged(index, item);
    headerChanged_.Raise(index, item);
}

void BaseStrategyForm::DoUpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    filters.Reset(active);
}

void BaseStrategyForm::RunUpdateSelectionFilters() {
    Log("UpdateSelectionFilters", activeSelect_ ? activeSelect_->GetPath() : std::string());
    DoUpdateSelectionFilters(activeSelect_, filters_);
}

void BaseStrategyForm::RunUpdateManips(IManipulatorContext& context) {
    Log("UpdateManips");
    DoUpdateManips(context);
}

namespace {
// A select bound to a model reference admits the types its parameter names.
bool AdmittedByParameter(const kvpf::ObjectSelectControl& select, const GenericObjectInfo& object) {
    const kvpf::IControlBinding* binding = select.GetBinding();
    if (!binding || !object.object) return false;
    const auto& descriptor = binding->GetAccessor().GetParameterDescriptor();
    const auto& filter = descriptor ? descriptor->GetModelRefDescriptor() : nullptr;
    return filter && filter->Admits(object.object->GetGroupType());
}
}  // namespace

bool BaseStrategyForm::Pick(const GenericObjectInfo& object, std::string* why) {
    auto refuse = [&](std::string reason) {
        Log("PickRefused", reason);
        if (why) *why = std::move(reason);
        return false;
    };
    const std::string name = object.object ? object.object->GetName().ToUtf8() : std::string("(nothing)");
    if (!object.object) return refuse("nothing to pick");
    if (!activeSelect_) return refuse(name + ": no object select is active (focus one first)");
    if (!activeSelect_->IsShown()) return refuse(name + ": the active select " + activeSelect_->GetPath() + " is hidden");
    if (!activeSelect_->IsEffectivelyEnabled())
        return refuse(name + ": the active select " + activeSelect_->GetPath() + " is disabled");
    // No filter: the select takes what its parameter admits.
    const bool accepted = filters_.IsEmpty() ? AdmittedByParameter(*activeSelect_, object) : filters_.CanSelect(object);
    if (!accepted) return refuse(name + ": no pick filter of " + activeSelect_->GetPath() + " accepts it");
    Log("Pick", name + " into " + activeSelect_->GetPath());
    activeSelect_->UserPick(object);
    DoReactToObjectSelectedInScene(object);
    objectSelected_.Raise(object);
    return true;
}

void BaseStrategyForm::SuspendCommand() {
    Log("SuspendCommand");
    DoReactToSuspendCommand();
    suspend_.Raise();
}

void BaseStrategyForm::PreDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    Log("PreDestroy");
    preDestroy_.Raise();
    for (auto* root : {root_.get(), external_.get(), secondary_.get()}) root->PreDestroyTree();
}

void BaseStrategyForm::OnControlFocused(kvpf::BaseControl* control) {
    kvpf::BaseControl* previous = focused_;
    if (previous == control) return;
    focused_ = control;
    if (previous) previous->RaiseFocusEvent(false);
    if (!control) return;
    control->RaiseFocusEvent(true);
    // Focus activates an object select (a list promotes its object editor).
    if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(control)) {
        ActivateObjectSelect(select);
    } else if (auto* list = dynamic_cast<kvpf::SimpleListControl*>(control)) {
        if (list->GetModel())
            if (kvpf::ObjectSelectControl* promoted = list->GetModel()->GetPromotedSelect()) {
                // The list edits its promoted select's cell.
                list->SetCurrentColumn(list->GetEditorColumn(promoted));
                ActivateObjectSelect(promoted);
            }
    }
}

void BaseStrategyForm::ActivateObjectSelect(kvpf::ObjectSelectControl* select) {
    if (activeSelect_ == select) return;
    kvpf::ObjectSelectControl* previous = activeSelect_;
    activeSelect_ = select;
    if (previous) previous->kvpf::BaseControl::SetActive(false);
    if (select) select->kvpf::BaseControl::SetActive(true);
    Log("ActiveSelect", select ? select->GetPath() : std::string());
    RunUpdateSelectionFilters();
}

void BaseStrategyForm::AfterUserChange(kvpf::BaseControl* control) {
    Log("UserChange", control->GetPath());
    const bool bound = control->GetBinding() != nullptr;
    if (bound) UpdateModel();
    DoReactToControlChanged(control);
    DoReactToControlChanged2(control);
    if (const ControlOptions* options = GetControlOptions(control)) {
        if (options->regenerateAfterChanges) Log("Regenerate", control->GetPath());
        if (options->markInSceneMode != 0) Log("MarkInScene", control->GetPath());
        if (options->updateDialogAfterChanges) UpdateDialog();
    }
    if (bound && context_) context_->NotifyValueChanged();
}

}  // namespace Kavri::Cam::UI
