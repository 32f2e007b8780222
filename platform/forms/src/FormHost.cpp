#include "kavri/forms/FormHost.h"

#include <algorithm>
#include <stdexcept>

namespace Kavri::Cam::UI {

IHeaderSelectItem& HeaderSelectItem::SetText(const CString& text) {
    text_ = text;
    if (frame_) frame_->NotifyChanged();
    return *this;
}

IHeaderSelectItem& HeaderSelectItem::SetSecondText(const CString& text) {
    secondText_ = text;
    if (frame_) frame_->NotifyChanged();
    return *this;
}

IHeaderSelectItem& HeaderSelectItem::SetImage(const kvpf::Image& image) {
    image_ = image;
    if (frame_) frame_->NotifyChanged();
    return *this;
}

IHeaderSelectItem& StrategyFormContext::CreateHeaderSelectItem(const CString& name, kvpf::FrameControl* frame) {
    const int index = static_cast<int>(items_.size());
    items_.push_back(std::make_unique<HeaderSelectItem>(name, index, frame));
    if (frame) frame->SetHeaderPage(index);
    return *items_.back();
}

IHeaderSelectItem* StrategyFormContext::FindHeaderSelectItem(const CString& name) const {
    for (const auto& item : items_)
        if (item->GetName() == name) return item.get();
    return nullptr;
}

IHeaderSelectItem* StrategyFormContext::GetHeaderSelectItem(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

void StrategyFormContext::NotifyContextChanged(bool geometryChanged) {
    notifications_.push_back(geometryChanged ? "ContextChanged(true)" : "ContextChanged(false)");
}

void StrategyFormContext::NotifyValueChanged() { notifications_.push_back("ValueChanged"); }

void FormManipHost::Detach(mnp3d::Manip& manip) {
    manips_.erase(std::remove(manips_.begin(), manips_.end(), &manip), manips_.end());
}

// The module registered last answers first: a plug-in loaded on purpose
// after the program's own (KAVRICAM_PLUGINS, a test's sample plug-in) lends
// its form even to a strategy the program's plug-in has one for.
IStrategyUI* FormHost::FindStrategyUI(const Machining& machining) {
    const auto& modules = Modules::Instance().GetModules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        IModule* module = *it;
        IStrategyUISource* source = module ? module->GetStrategyUISource() : nullptr;
        if (!source) continue;
        if (IStrategyUI* ui = source->GetStrategyUI(machining.GetStrategyId())) return ui;
    }
    return nullptr;
}

FormHost::FormHost(CKvw32Doc& document, Machining& machining, IStrategyUI& ui)
    : document_(document), machining_(machining), ui_(ui),
      context_(std::make_shared<StrategyFormContext>(&document, &machining)), manipHost_(&document) {}

FormHost::~FormHost() {
    try {
        Close();
    } catch (...) {
        // A handler that throws while the form goes must not end the program.
    }
}

void FormHost::Open() {
    if (form_) return;
    std::shared_ptr<BaseStrategyForm> form = ui_.CreateForm(context_);
    if (!form)
        throw std::runtime_error("the strategy of machining \"" + machining_.GetName().ToUtf8() + "\" made no form");
    form_ = std::move(form);
    form_->RunAddExternalControls();
    form_->UpdateDialog();
    form_->SelectHeaderPage(context_->GetHeaderSelectItemCount() > 0 ? 0 : -1);
    form_->RunUpdateSelectionFilters();
    form_->RunUpdateManips(manipContext_ ? *manipContext_ : manipHost_);
}

void FormHost::Close() {
    if (!form_) return;
    std::shared_ptr<BaseStrategyForm> form = std::move(form_);
    form->SuspendCommand();
    form->PreDestroy();
}

}  // namespace Kavri::Cam::UI
