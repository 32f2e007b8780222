#pragma once
// Forms for one page under test: header pages 0 and 1 empty, page 2 the page
// itself (HeaderPageUI) or the auxiliary tab control with the page and a page
// "Other" after it, or before it to test a page that is not the first
// (AuxiliaryPageUI).

#include "tests/ui/framework/TestForms.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/ProxyTab.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Kavri::Testing {

template <class Page>
class HeaderPageUI : public Cam::UI::IStrategyUI {
public:
    using Maker = std::function<std::unique_ptr<Page>(Cam::MW::UI::StrategyForm&, Cam::UI::IStrategyFormContext*)>;
    HeaderPageUI(const wchar_t* formName, Maker make) : formName_(formName), make_(std::move(make)) {}

    Page* page = nullptr;

    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override {
        auto form = std::make_shared<Cam::MW::UI::StrategyForm>(context, formName_);
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Geometry"));
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Strategy"));
        std::unique_ptr<Page> made = make_(*form, context.get());
        page = made.get();
        form->AddTab(std::move(made));
        return form;
    }

private:
    const wchar_t* formName_;
    Maker make_;
};

template <class Page>
class AuxiliaryPageUI : public Cam::UI::IStrategyUI {
public:
    AuxiliaryPageUI(const wchar_t* formName, const wchar_t* pageId, bool otherFirst = false)
        : formName_(formName), pageId_(pageId), otherFirst_(otherFirst) {}

    Page* expander = nullptr;

    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override {
        using namespace Cam::MW::UI;
        auto form = std::make_shared<StrategyForm>(context, formName_);
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Geometry"));
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Strategy"));
        auto auxiliary = std::make_unique<MultiFormTab>(form.get(), L"AuxiliaryTransformation");
        auto& tabs = auxiliary->SubTab<TabFormTab>(L"!Tab", {});
        if (otherFirst_) tabs.SubTab<EmptyTab>(L"Other", &ReturnTrue);
        expander = &AddPage(tabs, pageId_, context.get());
        if (!otherFirst_) tabs.SubTab<EmptyTab>(L"Other", &ReturnTrue);
        form->AddTab(std::move(auxiliary));
        return form;
    }

protected:
    // A page whose constructor wants more than the context overrides this.
    virtual Page& AddPage(Cam::MW::UI::TabFormTab& tabs, const wchar_t* id, Cam::UI::IStrategyFormContext* context) {
        if constexpr (std::is_constructible_v<Page, Cam::MW::UI::StrategyForm*, CString, Cam::UI::IStrategyFormContext*>)
            return tabs.SubTab<Page>(id, &Cam::MW::UI::ReturnTrue, context);
        else
            throw std::logic_error("this page is made with more than its context: the test form overrides AddPage");
    }

private:
    const wchar_t* formName_;
    const wchar_t* pageId_;
    bool otherFirst_;
};

}  // namespace Kavri::Testing
