#include "ui/framework/ProxyTab.h"

#include "ui/framework/FormBuilding.h"

namespace Kavri::Cam::MW::UI {

bool ProxyTab::IsShownBy(SubTabEntry& entry) {
    // No predicate: always shown.
    return !entry.predicate || entry.predicate(*entry.tab);
}

bool ProxyTab::AnySubTabShown(IStrategyFormTab& tab) {
    for (SubTabEntry& entry : static_cast<ProxyTab&>(tab).entries_)
        if (IsShownBy(entry)) return true;
    return false;
}

void ProxyTab::BuildUI(StrategyFormBuilder&& builder) {
    for (SubTabEntry& entry : entries_) {
        entry.container = CreateSubTabControl(builder, CString(L"!") + entry.tab->GetTabId());
        if (entry.container) entry.container->SetLabelPosition(1);
        kvpf::AddStandardControl adder(entry.container);
        entry.tab->BuildUI(builder.CreateSubBuilder({}, entry.container ? &adder : nullptr));
    }
}

void ProxyTab::updateSubTabsVisibility() {
    for (SubTabEntry& entry : entries_)
        if (entry.container) entry.container->SetVisible(IsShownBy(entry));
}

void ProxyTab::UpdateDialog() {
    updateSubTabsVisibility();
    for (SubTabEntry& entry : entries_) entry.tab->UpdateDialog();
}

void ProxyTab::UpdateModel() {
    updateSubTabsVisibility();
    for (SubTabEntry& entry : entries_) entry.tab->UpdateModel();
}

void ProxyTab::UpdateManips(IManipulatorContext& context) {
    for (SubTabEntry& entry : entries_) entry.tab->UpdateManips(context);
}

void ProxyTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    updateSubTabsVisibility();
    for (SubTabEntry& entry : entries_) entry.tab->UpdateSelectionFilters(active, filters);
}

kvpf::BaseControl* MultiFormTab::CreateSubTabControl(StrategyFormBuilder& builder, const CString& name) {
    return AddGroup(builder, name, 0);
}

void TabFormTab::BuildUI(StrategyFormBuilder&& builder) {
    tabControl_ = AddTabControl(builder, tabId_);
    tabControl_->SetCurrentTabSerialized(true);
    ProxyTab::BuildUI(std::move(builder));
}

void TabFormTab::UpdateDialog() {
    ProxyTab::UpdateDialog();
    if (!tabControl_) return;
    const auto& pages = tabControl_->GetChildren();
    for (int i = 0; i < static_cast<int>(GetSubTabs().size()); ++i) {
        const int current = tabControl_->GetCurrentTab();
        if (current >= 0 && current < static_cast<int>(pages.size()) && pages[static_cast<size_t>(current)]->IsVisible())
            break;
        tabControl_->SetCurrentTab(i);
    }
}

kvpf::BaseControl* TabFormTab::CreateSubTabControl(StrategyFormBuilder&, const CString& name) {
    kvpf::GroupControl* page = AddGroup(tabControl_, name, 0);
    // The page's label is its tab's caption; the page is named "!" + the sub-page id.
    page->SetLabel(TranslateKey(L"KavriCAM:MW.TabFormTab." + name.str().substr(1)));
    return page;
}

void ExpanderFormTab::BuildUI(StrategyFormBuilder&& builder) {
    expander_ = AddExpander(builder, tabId_);
    expander_->SetHeaderText(TranslateKey(L"KavriCAM:MW.ExpanderFormTab." + CString(tabId_).str()));
    ProxyTab::BuildUI(std::move(builder));
}

kvpf::BaseControl* ExpanderFormTab::CreateSubTabControl(StrategyFormBuilder&, const CString& name) {
    return AddGroup(expander_, name, 0);
}

}  // namespace Kavri::Cam::MW::UI
