#pragma once
// Test forms: a page with nothing on it, which a test form puts where a real
// form has pages the test does not look at, and a form of the pages a test
// hands in.

#include "kavri/forms/FormHost.h"
#include "kavri/host/Machining.h"
#include "ui/framework/StrategyForm.h"

#include <functional>
#include <memory>
#include <string>

namespace Kavri::Testing {

// The control named `name` below `parent` (not `parent` itself), or null.
inline kvpf::BaseControl* FindControl(kvpf::BaseControl* parent, const std::wstring& name) {
    kvpf::BaseControl* found = nullptr;
    parent->Visit([&](kvpf::BaseControl& c) {
        if (&c != parent && c.GetName() == CString(name.c_str())) found = &c;
        return !found;
    });
    return found;
}

class EmptyTab : public Kavri::Cam::MW::UI::IStrategyFormTab {
public:
    using IStrategyFormTab::IStrategyFormTab;
    void BuildUI(Kavri::Cam::MW::UI::StrategyFormBuilder&&) override {}
    void UpdateDialog() override {}
    void UpdateModel() override {}
};

// A form named `name` of the pages `addTabs` adds, in header order.
class LambdaUI : public Kavri::Cam::UI::IStrategyUI {
public:
    explicit LambdaUI(const wchar_t* name) : name_(name) {}
    std::function<void(Kavri::Cam::MW::UI::StrategyForm&)> addTabs;
    std::shared_ptr<Kavri::Cam::UI::BaseStrategyForm> CreateForm(
        std::shared_ptr<Kavri::Cam::UI::IStrategyFormContext> context) override {
        auto form = std::make_shared<Kavri::Cam::MW::UI::StrategyForm>(context, name_);
        if (addTabs) addTabs(*form);
        return form;
    }

private:
    const wchar_t* name_;
};

// Opens, as the host opens a form, a form of the one page `Tab` with the id
// given over the machining; `page` is kept pointing at the page the form
// builds.
template <class Tab>
Tab& OpenSinglePage(LambdaUI& ui, Tab*& page, const wchar_t* id, std::unique_ptr<Kavri::Cam::UI::FormHost>& host,
                    CKvw32Doc& document, Kavri::Cam::Machining& machining) {
    ui.addTabs = [&page, id](Kavri::Cam::MW::UI::StrategyForm& form) {
        auto tab = std::make_unique<Tab>(&form, id, form.GetCtx());
        page = tab.get();
        form.AddTab(std::move(tab));
    };
    host = std::make_unique<Kavri::Cam::UI::FormHost>(document, machining, ui);
    host->Open();
    return *page;
}

}  // namespace Kavri::Testing
