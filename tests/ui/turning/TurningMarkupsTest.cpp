// The turning auxiliary pages (lead-in and lead-out, transition) on test
// expanders over the machinings of examples/shaft.

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "ui/framework/StrategyForm.h"
#include "ui/turning/TurningFormTraits.h"
#include "ui/turning/markups/LeadInOutMarkup.h"
#include "ui/turning/markups/TransitionMarkup.h"

#include <gtest/gtest.h>

#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using MW::Turning::CutOffStrategy;
using MW::UI::Turning::LeadInOutMarkup;
using MW::UI::Turning::TransitionMarkup;

namespace HostUI = Kavri::Cam::UI;

namespace {

using Markup = LeadInOutMarkup;

class LeadExpander : public MW::UI::TGeneralFormMarkup<CutOffStrategy, LeadInOutMarkup> {
public:
    using TGeneralFormMarkup::TGeneralFormMarkup;
    MW::UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        return {&p.AuxiliaryTransformations, &p.AuxiliaryTransformations->LeadInOut};
    }
    LeadInOutAccessor getLeadInOutAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformations->LeadInOut;
    }
    // As a grooving form does: no exits after the pass.
    void onControlsBuilt() override {
        if (!hideExits) return;
        Controls(LastExit).frame->SetVisible(false);
        Controls(LeadOut).frame->SetVisible(false);
    }
    bool hideExits = false;
};

class TransitionExpander : public MW::UI::TGeneralFormMarkup<CutOffStrategy, TransitionMarkup> {
public:
    TransitionExpander(MW::UI::StrategyForm* form, CString id, HostUI::IStrategyFormContext* context, int entries)
        : TGeneralFormMarkup(form, std::move(id), context), entries_(entries) {}
    MW::UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        MW::UI::AggregateAccessorList all{&p.AuxiliaryTransformations, &p.AuxiliaryTransformations->Transition};
        all.resize(static_cast<size_t>(entries_));
        return all;
    }
    TransitionAccessor getTransitionAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformations->Transition;
    }
    bool showAdaptiveLinkLength() override { return showLink; }
    bool showLink = false;

private:
    int entries_;
};

using Kavri::Testing::LambdaUI;

class TurningMarkups : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadExample("examples/shaft/shaft.kcam.json");
        machining = Kavri::Testing::FindMachining(loaded, "part-off");
        ASSERT_NE(machining, nullptr);
    }
    template <class T, class... A>
    T& Open(A... arguments) {
        T* made = nullptr;
        ui.addTabs = [&made, arguments...](MW::UI::StrategyForm& form) {
            auto tab = std::make_unique<T>(&form, L"Page", form.GetCtx(), arguments...);
            made = tab.get();
            form.AddTab(std::move(tab));
        };
        host = std::make_unique<HostUI::FormHost>(*loaded.document, *machining, ui);
        host->Open();
        return *made;
    }
    MW::Turning::AuxiliaryLeadInOutParametersAccessor& Leads() {
        parameters.emplace(&machining->GetParameters());
        return *parameters->AuxiliaryTransformations->LeadInOut.Get();
    }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    LambdaUI ui{L"TurningTestForm"};
    std::unique_ptr<HostUI::FormHost> host;
    std::optional<MW::Turning::CutOffParametersAccessor> parameters;
};

// ---------------------------------------------------------------- lead-in and lead-out

TEST_F(TurningMarkups, UntickedFrameSwitchesItsMoveOff) {
    auto& page = Open<LeadExpander>();
    const auto& leadIn = page.GetMove(Markup::LeadIn);
    leadIn.frame->UserSetChecked(true);
    EXPECT_TRUE(Leads().LeadInUse.GetValue());
    EXPECT_TRUE(leadIn.inherited->IsEnabled());
    EXPECT_TRUE(leadIn.length->IsVisible());

    leadIn.frame->UserSetChecked(false);
    EXPECT_FALSE(Leads().LeadInUse.GetValue());
    EXPECT_FALSE(leadIn.inherited->IsEnabled());
    EXPECT_FALSE(leadIn.length->IsVisible());
    EXPECT_FALSE(leadIn.angle->IsVisible());

    leadIn.frame->UserSetChecked(true);
    EXPECT_TRUE(Leads().LeadInUse.GetValue());
    EXPECT_TRUE(leadIn.length->IsVisible());
}

TEST_F(TurningMarkups, InheritedLeadTakesTheDefaultsValuesAndUnits) {
    auto& page = Open<LeadExpander>();
    const auto& leadIn = page.GetMove(Markup::LeadIn);
    leadIn.frame->UserSetChecked(true);
    page.GetAsDefaultLeadInBox()->UserSetChecked(false);
    page.GetDefaultLeadOutLength()->UserType(L"0.25 in");
    page.GetDefaultLeadOutAngle()->UserType(L"30");

    leadIn.inherited->UserSelect(leadIn.inherited->FindIndexByCustomId(Markup::AsDefaultLeadOut));
    EXPECT_EQ(leadIn.length->GetUnit(), page.GetDefaultLeadOutLength()->GetUnit());
    EXPECT_NEAR(Leads().LeadInLength.GetValueAs(KVUnits::Millimeter), 6.35, 1e-9);
    EXPECT_NEAR(leadIn.angle->GetValue(), 30.0, 1e-9);
    EXPECT_FALSE(leadIn.length->IsEnabled());
    EXPECT_TRUE(Leads().LeadInLength.GetValue().IsFromSource());

    leadIn.inherited->UserSelect(leadIn.inherited->FindIndexByCustomId(Markup::User));
    EXPECT_TRUE(leadIn.length->IsEnabled());
    EXPECT_TRUE(leadIn.angle->IsEnabled());
    EXPECT_FALSE(Leads().LeadInLength.GetValue().IsFromSource());
    EXPECT_FALSE(Leads().LeadInAngle.GetValue().IsFromSource());
}

TEST_F(TurningMarkups, DefaultLeadOutCanRepeatTheLeadIn) {
    auto& page = Open<LeadExpander>();
    page.GetAsDefaultLeadInBox()->UserSetChecked(false);
    page.GetDefaultLeadInLength()->UserType(L"4");
    page.GetDefaultLeadInAngle()->UserType(L"15");
    EXPECT_TRUE(page.GetDefaultLeadOutLength()->IsEnabled());

    page.GetAsDefaultLeadInBox()->UserSetChecked(true);
    EXPECT_NEAR(Leads().DefaultLeadOutLength.GetValueAs(KVUnits::Millimeter), 4.0, 1e-9);
    EXPECT_NEAR(page.GetDefaultLeadOutAngle()->GetValue(), 15.0, 1e-9);
    EXPECT_FALSE(page.GetDefaultLeadOutLength()->IsEnabled());
    EXPECT_FALSE(page.GetDefaultLeadOutAngle()->IsEnabled());
    EXPECT_TRUE(Leads().DefaultLeadOutLength.GetValue().IsFromSource());
}

TEST_F(TurningMarkups, RefreshInAgreementRaisesNoCheckEvents) {
    auto& page = Open<LeadExpander>();
    int raised = 0;
    for (auto move : {Markup::FirstEntry, Markup::LastExit, Markup::LeadIn, Markup::LeadOut})
        page.GetMove(move).frame->OnCheckedChanged() += [&raised](kvpf::CheckState) { ++raised; };
    page.UpdateDialog();
    page.UpdateDialog();
    EXPECT_EQ(raised, 0);
}

TEST_F(TurningMarkups, GrooveLikeFormHidesTheExits) {
    ui.addTabs = {};
    LeadExpander* made = nullptr;
    ui.addTabs = [&made](MW::UI::StrategyForm& form) {
        auto tab = std::make_unique<LeadExpander>(&form, L"Page", form.GetCtx());
        tab->hideExits = true;
        made = tab.get();
        form.AddTab(std::move(tab));
    };
    host = std::make_unique<HostUI::FormHost>(*loaded.document, *machining, ui);
    host->Open();
    EXPECT_FALSE(made->GetMove(Markup::LastExit).frame->IsVisible());
    EXPECT_FALSE(made->GetMove(Markup::LeadOut).frame->IsVisible());
    EXPECT_TRUE(made->GetMove(Markup::LeadIn).frame->IsVisible());
}

// ---------------------------------------------------------------- transition

TEST_F(TurningMarkups, TransitionNeedsItsGroupInThePath) {
    EXPECT_EQ(Open<TransitionExpander>(1).GetFrame(), nullptr);
    EXPECT_NE(Open<TransitionExpander>(2).GetFrame(), nullptr);
}

TEST_F(TurningMarkups, LinkLengthShownAsTheStrategyAsksFromTheStartAndOnEnteringThePage) {
    auto& page = Open<TransitionExpander>(2);
    kvpf::NumericInputControl* link = page.GetAdaptiveLinkLengthInput();
    EXPECT_FALSE(link->IsVisible()) << "hidden before the page is first entered";
    page.setActive(true);
    EXPECT_FALSE(link->IsVisible());

    // Leaving changes nothing; entering again asks again.
    page.showLink = true;
    page.setActive(false);
    EXPECT_FALSE(link->IsVisible());
    page.setActive(true);
    EXPECT_TRUE(link->IsVisible());

    const auto range = link->GetRange();
    ASSERT_TRUE(range.min.has_value());
    EXPECT_DOUBLE_EQ(*range.min, 1e-6);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
