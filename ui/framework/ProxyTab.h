#pragma once
// Tabs made of sub-pages: a row of groups (MultiFormTab), a tab control with
// one page per sub-page (TabFormTab) or an expander holding them
// (ExpanderFormTab). Each sub-page is shown by its predicate and gets the
// form's dialog, model, filter and manipulator updates; header-page changes
// and external controls stay with the container.

#include "ui/framework/StrategyForm.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Kavri::Cam::MW::UI {

class ProxyTab : public IStrategyFormTab {
public:
    using Predicate = std::function<bool(IStrategyFormTab&)>;

    struct SubTabEntry {
        std::unique_ptr<IStrategyFormTab> tab;
        Predicate predicate;
        kvpf::BaseControl* container = nullptr;
    };

    ProxyTab(StrategyForm* form, CString tabId) : IStrategyFormTab(form, std::move(tabId)) {}

    // Appends a sub-page T made with this tab's form, `tabId` and the further
    // arguments. An empty predicate shows the sub-page always, or, for a
    // container, while one of its own sub-pages is shown.
    template <class T, class... A>
    T& SubTab(const CString& tabId, Predicate predicate, A&&... arguments) {
        auto tab = std::make_unique<T>(form_, tabId, std::forward<A>(arguments)...);
        T& made = *tab;
        if (!predicate) {
            if constexpr (std::is_base_of_v<ProxyTab, T>) predicate = &ProxyTab::AnySubTabShown;
        }
        entries_.push_back(SubTabEntry{std::move(tab), std::move(predicate), nullptr});
        return made;
    }

    void BuildUI(StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override;
    void UpdateManips(IManipulatorContext& context) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // Shows each built sub-page's container by its predicate.
    void updateSubTabsVisibility();
    const std::vector<SubTabEntry>& GetSubTabs() const { return entries_; }

protected:
    // The container of one sub-page, named "!" + its id.
    virtual kvpf::BaseControl* CreateSubTabControl(StrategyFormBuilder& builder, const CString& name) = 0;

private:
    // The default rule of a container: shown while one of its sub-pages is.
    static bool AnySubTabShown(IStrategyFormTab& tab);
    static bool IsShownBy(SubTabEntry& entry);

    std::vector<SubTabEntry> entries_;
};

// Sub-pages side by side in groups of the tab's page.
class MultiFormTab : public ProxyTab {
public:
    using ProxyTab::ProxyTab;

protected:
    kvpf::BaseControl* CreateSubTabControl(StrategyFormBuilder& builder, const CString& name) override;
};

// A tab control named by the tab id, one page per sub-page; the current page
// moves to the first shown one when it is hidden.
class TabFormTab : public ProxyTab {
public:
    using ProxyTab::ProxyTab;
    void BuildUI(StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    kvpf::TabControl* GetTabControl() const { return tabControl_; }

protected:
    kvpf::BaseControl* CreateSubTabControl(StrategyFormBuilder& builder, const CString& name) override;

private:
    kvpf::TabControl* tabControl_ = nullptr;
};

// An expander named by the tab id holding the sub-pages.
class ExpanderFormTab : public ProxyTab {
public:
    using ProxyTab::ProxyTab;
    void BuildUI(StrategyFormBuilder&& builder) override;
    kvpf::ExpanderControl* GetExpander() const { return expander_; }

protected:
    kvpf::BaseControl* CreateSubTabControl(StrategyFormBuilder& builder, const CString& name) override;

private:
    kvpf::ExpanderControl* expander_ = nullptr;
};

}  // namespace Kavri::Cam::MW::UI
