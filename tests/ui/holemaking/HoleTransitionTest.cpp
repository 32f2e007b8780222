// The hole transitions page on test forms over the machinings of
// examples/plate: the page lies in the auxiliary tab control beside another
// page, and a test expander answers its getters from the edited machining
// (its tool diameter may be replaced).

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/AuxiliaryPageUI.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/FormBuilding.h"
#include "ui/holemaking/HoleFormTraits.h"
#include "ui/holemaking/TransitionMarkup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::UI;
using Kavri::Cam::MW::UI::HoleMaking::TransitionAccessor;
using Kavri::Cam::MW::UI::HoleMaking::TransitionMarkup;

namespace HostUI = Kavri::Cam::UI;

namespace {

constexpr const wchar_t* kDrilling = L"Drill the through holes";  // an 8 mm drill


// The drilling form's transitions page; the tool diameter may be replaced.
class TestTransitionExpander : public TGeneralFormMarkup<MW::HoleMaking::HoleDrillingStrategy, TransitionMarkup> {
public:
    using TGeneralFormMarkup::TGeneralFormMarkup;
    std::optional<double> toolMillimetres;

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        return {&p.AuxiliaryTransformation, &p.AuxiliaryTransformation.Get()->Transition};
    }
    TransitionAccessor getTransitionAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformation.Get()->Transition;
    }
    DoubleValue getToolDiameter() override {
        if (toolMillimetres) return DoubleValue(*toolMillimetres, KVUnits::Millimeter);
        return ConverterFunctions::GetMillingToolDiameter(GetContext()->GetMachining());
    }
};

// The transitions page after another page on an auxiliary tab control; the
// page takes the tool diameter the test sets.
class TestUI : public Kavri::Testing::AuxiliaryPageUI<TestTransitionExpander> {
public:
    TestUI() : AuxiliaryPageUI(L"HoleTransitionTestForm", L"Transition", true) {}
    std::optional<double> toolMillimetres;

protected:
    TestTransitionExpander& AddPage(TabFormTab& tabs, const wchar_t* id, IStrategyFormContext* context) override {
        TestTransitionExpander& page = AuxiliaryPageUI::AddPage(tabs, id, context);
        page.toolMillimetres = toolMillimetres;
        return page;
    }
};

class HoleTransitionPage : public ::testing::Test {
protected:
    void SetUp() override {
        loaded_ = Kavri::Testing::LoadExample("examples/plate/plate.kcam.json");
        machining_ = Kavri::Testing::FindMachiningByName(loaded_, kDrilling);
        ASSERT_NE(machining_, nullptr);
    }
    void TearDown() override {
        if (host_) host_->Close();
    }
    void Open(std::optional<double> toolMillimetres = std::nullopt) {
        ui_.toolMillimetres = toolMillimetres;
        host_ = std::make_unique<HostUI::FormHost>(*loaded_.document, *machining_, ui_);
        host_->Open();
        user_ = std::make_unique<HostUI::ScriptedUser>(*host_);
    }
    // The auxiliary page with the transitions page as the current tab.
    void ShowPage() {
        user_->Page(2);
        user_->Page("!Tab", 1);
        ASSERT_TRUE(markup().isActive());
    }
    TestTransitionExpander& markup() { return *ui_.expander; }
    const TransitionMarkup::Controls& c() { return markup().controls(); }
    AuxiliaryTransitionParametersAccessor& group() {
        accessor_ = std::make_unique<TransitionAccessor>(markup().getTransitionAccessor());
        return *accessor_->Get();
    }

    LoadedDocument loaded_;
    Machining* machining_ = nullptr;
    TestUI ui_;
    std::unique_ptr<HostUI::FormHost> host_;
    std::unique_ptr<HostUI::ScriptedUser> user_;
    std::unique_ptr<TransitionAccessor> accessor_;
};

// Opening a machining must not derive the stored percentage from the empty
// length: the build's locks enable the percentage input, so showing the page
// derives the length from it.
TEST_F(HoleTransitionPage, OpeningKeepsTheStoredPercentageAndDerivesTheLength) {
    for (const double stored : {200.0, 20.0}) {
        SCOPED_TRACE(stored);
        if (stored != 200.0) {
            auto p = MW::HoleMaking::HoleDrillingStrategy::GetParameters(*machining_);
            p.AuxiliaryTransformation.Get()->Transition.Get()->AreaMinDistancePercent.SetValue(stored);
        }
        Open();
        EXPECT_TRUE(c().percentToggle->IsLocked());
        EXPECT_FALSE(c().valueToggle->IsLocked());
        EXPECT_TRUE(c().percentInput->IsEnabled());
        EXPECT_FALSE(c().valueInput->IsEnabled());
        ASSERT_TRUE(c().valueInput->GetDefaultValue());
        EXPECT_NEAR(c().valueInput->GetDefaultValue()->GetValueAs(KVUnits::Millimeter), 16.0, 1e-9);

        // Shown while another page of the tab control is current: not active.
        user_->Page(2);
        EXPECT_FALSE(markup().isActive());
        user_->Page("!Tab", 1);
        EXPECT_TRUE(markup().isActive());
        EXPECT_EQ(group().AreaMinDistanceParams.GetValue(), 0);
        EXPECT_NEAR(group().AreaMinDistancePercent.GetValue().GetValue(), stored, 1e-9);
        // The length shown is the one the percentage gives, as the conversion uses it.
        EXPECT_NEAR(DoubleValue(c().valueInput->GetValue(), c().valueInput->GetUnit()).GetValueAs(KVUnits::Millimeter.GetUnit()),
                    8.0 * stored / 100.0, 1e-9);
        host_->Close();
        host_.reset();
    }
}

TEST_F(HoleTransitionPage, TheLockedToggleChoosesWhichInputDrives) {
    Open(5.0);
    ShowPage();
    // Unlocking the locked toggle is undone at once.
    user_->Lock("LeadInTanExtPercentToggle");
    EXPECT_TRUE(c().percentToggle->IsLocked());
    EXPECT_EQ(group().AreaMinDistanceParams.GetValue(), 0);

    user_->Lock("AreaMinDistanceValueToggle");
    EXPECT_EQ(group().AreaMinDistanceParams.GetValue(), 1);
    EXPECT_FALSE(c().percentToggle->IsLocked());
    EXPECT_TRUE(c().valueInput->IsEnabled());
    EXPECT_FALSE(c().percentInput->IsEnabled());
    user_->Type("AreaMinDistanceValue", "10");
    EXPECT_NEAR(c().percentInput->GetValue(), 200.0, 1e-9);
    EXPECT_NEAR(group().AreaMinDistancePercent.GetValue().GetValue(), 200.0, 1e-9);

    // Back to the percentage: typing it derives the length.
    user_->Lock("LeadInTanExtPercentToggle");
    EXPECT_EQ(group().AreaMinDistanceParams.GetValue(), 0);
    EXPECT_FALSE(c().valueToggle->IsLocked());
    user_->Type("AreaMinDistancePercent", "50");
    EXPECT_NEAR(group().AreaMinDistanceValue.GetValueAs(KVUnits::Millimeter), 2.5, 1e-9);
}

TEST_F(HoleTransitionPage, AToolWithoutDiameterGivesZeroNotInfinity) {
    Open(0.0);
    ShowPage();
    user_->Lock("AreaMinDistanceValueToggle");
    user_->Type("AreaMinDistanceValue", "10");
    EXPECT_EQ(c().percentInput->GetValue(), 0.0);
    // Showing the page again derives the percentage once more.
    user_->Page("!Tab", 0);
    user_->Page("!Tab", 1);
    EXPECT_TRUE(std::isfinite(group().AreaMinDistancePercent.GetValue().GetValue()));
    EXPECT_EQ(group().AreaMinDistancePercent.GetValue().GetValue(), 0.0);
    user_->Lock("LeadInTanExtPercentToggle");
    user_->Type("AreaMinDistancePercent", "150");
    EXPECT_EQ(group().AreaMinDistanceValue.GetValueAs(KVUnits::Millimeter), 0.0);
}

// A movement shape is offered only for the Movement transition; any other
// transition puts the shape back to Line.
TEST_F(HoleTransitionPage, TheShapeFollowsTheTransitionKind) {
    Open();
    ShowPage();
    struct Case {
        const char* transition;
        const char* shape;
        kvpf::SelectControl* TransitionMarkup::Controls::*movement;
        IntParameterAccessor AuxiliaryTransitionParametersAccessor::*parameter;
    };
    const Case cases[] = {
        {"HoleTransitionType", "HoleMovementType", &TransitionMarkup::Controls::holeMovementSelect,
         &AuxiliaryTransitionParametersAccessor::HoleMovementType},
        {"AreaTransitionType", "AreaMovementType", &TransitionMarkup::Controls::areaMovementSelect,
         &AuxiliaryTransitionParametersAccessor::AreaMovementType},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.transition);
        kvpf::SelectControl* movement = c().*k.movement;
        EXPECT_FALSE(movement->IsVisible()) << "rapid movement is the default";
        user_->Select(k.transition, "#2");
        EXPECT_TRUE(movement->IsVisible());
        user_->Select(k.shape, "#1");
        EXPECT_EQ((group().*k.parameter).GetValue(), 1);
        user_->Select(k.transition, "#5");
        EXPECT_FALSE(movement->IsVisible());
        EXPECT_EQ((group().*k.parameter).GetValue(), 0);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
