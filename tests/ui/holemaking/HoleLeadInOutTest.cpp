// The hole lead-in and lead-out page on test forms over the plate's
// drilling, counterbore and thread-milling machinings: the page is header
// page 2 of a form whose first two pages are empty.

#include "TestData.h"

// First: its strategy names must be read before the markups' namespace exists.
#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "ui/holemaking/HoleFormTraits.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/Units.h"
#include "ui/holemaking/LeadInOutMarkup.h"

#include <gtest/gtest.h>

#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::UI;
using Kavri::Cam::MW::HoleMaking::HoleCounterboreStrategy;
using Kavri::Cam::MW::HoleMaking::HoleDrillingStrategy;
using Kavri::Cam::MW::HoleMaking::HoleThreadMillingStrategy;
using Kavri::Cam::MW::UI::HoleMaking::LeadInOutAccessor;
using Kavri::Cam::MW::UI::HoleMaking::LeadInOutMarkup;

namespace {

// The lead page of the strategy S: the strategy's LeadInOut group and tool,
// straight leads only unless a test says otherwise.
template <class S>
class Leads : public TGeneralFormMarkup<S, LeadInOutMarkup> {
public:
    using Base = TGeneralFormMarkup<S, LeadInOutMarkup>;
    using typename Base::ParametersAccessor;
    using Base::Base;

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        return {&p.AuxiliaryTransformation, &p.AuxiliaryTransformation->LeadInOut};
    }
    void UpdateModel() override { this->synchronizeFrames(); }
    LeadInOutAccessor getLeadInOutAccessor() override {
        ParametersAccessor p = this->GetParametersAccessor();
        return p.AuxiliaryTransformation->LeadInOut;
    }
    DoubleValue getToolDiameter() override { return MW::ConverterFunctions::GetMillingToolDiameter(&machining()); }
    bool isTangentExtensionVisible() override { return tangentShown; }
    bool isFlipVisible() override { return false; }
    void adjustControls() override { this->offerStraightLeadsOnly(); }

    bool tangentShown = true;

protected:
    Machining& machining() const { return *this->GetContext()->GetMachining(); }
};

// Counterbore: the heights count the tool's entry part (its pilot) whenever there is a tool.
class CounterboreLeads : public Leads<HoleCounterboreStrategy> {
public:
    using Leads::Leads;
    void adjustControls() override {
        offerStraightLeadsOnly();
        useEntryPartAlways();
    }
    void updateLeadInHeight() override { showHeightWithEntryPart(true, tool() != nullptr, entryPart()); }
    void updateLeadOutHeight() override { showHeightWithEntryPart(false, tool() != nullptr, entryPart()); }

private:
    Tool* tool() const { return machining().GetTool().GetReferencedTool(); }
    DoubleValue entryPart() const {
        if (auto accessor = MW::ToolAccessorOf<Tools2::CounterboreAxialToolParametersAccessor>(tool())) return accessor->PilotLength.GetValue();
        return DoubleValue(0.0, KVUnits::Meter);
    }
};

// Thread milling: the tangent extension for external threads only, helical
// leads kept, frames always checked, one height shown.
class ThreadMillingLeads : public Leads<HoleThreadMillingStrategy> {
public:
    using Leads::Leads;
    bool isTangentExtensionVisible() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.Geometry->ThreadMillingStrategy.GetValue() == 1;
    }
    bool isFlipVisible() override { return true; }
    void adjustControls() override { hideFrameCheckBoxes(); }
    void updateLeadInHeight() override { updateOneHeight(false); }
    void updateLeadOutHeight() override { updateOneHeight(false); }
};

using Kavri::Testing::EmptyTab;

class LambdaUI : public Kavri::Cam::UI::IStrategyUI {
public:
    std::function<void(StrategyForm&)> addPage;
    std::shared_ptr<Kavri::Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<IStrategyFormContext> context) override {
        auto form = std::make_shared<StrategyForm>(context, L"HoleLeadsTestForm");
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Geometry"));
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Strategy"));
        addPage(*form);
        return form;
    }
};

class HoleLeadsPage : public ::testing::Test {
protected:
    void SetUp() override {
        loaded_ = Kavri::Testing::LoadExample("examples/plate/plate.kcam.json");
    }
    void TearDown() override {
        if (host_) host_->Close();
    }
    Machining& Named(const std::string& id) {
        return Kavri::Testing::MachiningWithId(loaded_, id);
    }
    // Opens the form with the page T as header page 2; `show` shows that page.
    template <class T>
    T& Open(Machining& machining, bool show = true, const std::function<void(T&)>& before = {}) {
        T* made = nullptr;
        ui_.addPage = [&made, &before](StrategyForm& form) {
            auto page = std::make_unique<T>(&form, L"LeadInOut", form.GetCtx());
            made = page.get();
            if (before) before(*made);
            form.AddTab(std::move(page));
        };
        host_ = std::make_unique<Kavri::Cam::UI::FormHost>(*loaded_.document, machining, ui_);
        host_->Open();
        user_ = std::make_unique<Kavri::Cam::UI::ScriptedUser>(*host_);
        if (show) user_->Page(2);
        return *made;
    }
    static MW::AuxiliaryLeadInOutParametersAccessor& Group(LeadInOutMarkup& markup, std::unique_ptr<LeadInOutAccessor>& holder) {
        holder = std::make_unique<LeadInOutAccessor>(markup.getLeadInOutAccessor());
        return *holder->Get();
    }
    static void SetToolDiameter(Machining& machining, double millimetres) {
        auto drill = MW::ToolAccessorOf<Tools2::DrillAxialToolParametersAccessor>(machining.GetTool().GetReferencedTool());
        ASSERT_TRUE(drill);
        drill->Diameter.SetValue(DoubleValue(millimetres, KVUnits::Millimeter));
    }

    LoadedDocument loaded_;
    LambdaUI ui_;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host_;
    std::unique_ptr<Kavri::Cam::UI::ScriptedUser> user_;
    std::unique_ptr<LeadInOutAccessor> group_;
};

TEST_F(HoleLeadsPage, TheDrivingTangentQuantityGivesTheOtherFromTheToolDiameter) {
    struct Case {
        const char* name;
        double toolDiameter;  // mm; negative: no tool
        bool lengthDrives;
        const char* typed;
        double percent;
        double length;  // mm
    };
    const Case cases[] = {
        {"length 3 mm of a 10 mm tool", 10.0, true, "3", 30.0, 3.0},
        {"50 % of a 10 mm tool", 10.0, false, "50", 50.0, 5.0},
        {"length without tool", -1.0, true, "3", 0.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machining& machining = Named("drill-through");
        if (c.toolDiameter < 0)
            machining.SetToolReference(nullptr);
        else
            SetToolDiameter(machining, c.toolDiameter);
        auto& page = Open<Leads<HoleDrillingStrategy>>(machining);
        const auto& in = page.getLeadIn();
        // Clicking the toggle of the quantity to drive (a locked one stays locked).
        user_->Lock(c.lengthDrives ? "LeadInTanExtValueToggle" : "LeadInTanExtPercentToggle");
        EXPECT_EQ(Group(page, group_).LeadInTanExtParams.GetValue(), c.lengthDrives ? 1 : 0);
        EXPECT_EQ(in.tanExtValue->IsEnabled(), c.lengthDrives);
        EXPECT_EQ(in.tanExtPercent->IsEnabled(), !c.lengthDrives);
        user_->Type(c.lengthDrives ? "LeadInTanExtValue" : "LeadInTanExtPercent", c.typed);
        auto& group = Group(page, group_);
        EXPECT_NEAR(group.LeadInTanExtPercent.GetValue().GetValue(), c.percent, 1e-9);
        EXPECT_NEAR(group.LeadInTanExtValue.GetValueAs(KVUnits::Millimeter), c.length, 1e-9);
        host_->Close();
        host_.reset();
    }
}

TEST_F(HoleLeadsPage, OpeningKeepsTheStoredDrivingQuantities) {
    // The tangent percent 20 drives (the stored length 0 mm would give 0 %).
    Machining& machining = Named("drill-through");
    SetToolDiameter(machining, 10.0);
    auto& page = Open<Leads<HoleDrillingStrategy>>(machining);
    auto& group = Group(page, group_);
    EXPECT_EQ(group.LeadInTanExtParams.GetValue(), 0);
    EXPECT_NEAR(group.LeadInTanExtPercent.GetValue().GetValue(), 20.0, 1e-9);
    const auto* shown = page.getLeadIn().tanExtValue;
    EXPECT_NEAR(DoubleValue(shown->GetValue(), shown->GetUnit()).GetValueAs(KVUnits::Millimeter.GetUnit()), 2.0, 1e-9);
    EXPECT_NEAR(group.LeadOutTanExtPercent.GetValue().GetValue(), 20.0, 1e-9);
    EXPECT_TRUE(page.getLeadIn().lineToggle->IsLocked());
    EXPECT_FALSE(page.getLeadIn().arcToggle->IsLocked());
    EXPECT_TRUE(page.getLeadIn().percentToggle->IsLocked());
    EXPECT_FALSE(page.getLeadIn().valueToggle->IsLocked());

    // A stored length drives likewise: 3 mm of the 10 mm tool reopen as 30 %.
    group.LeadOutTanExtParams.SetValue(1);
    group.LeadOutTanExtValue.SetValue(DoubleValue(3.0, KVUnits::Millimeter));
    group.LeadOutTanExtPercent.SetValue(DoubleValue(200.0));
    host_->Close();
    host_.reset();
    auto& reopened = Open<Leads<HoleDrillingStrategy>>(machining);
    auto& again = Group(reopened, group_);
    EXPECT_NEAR(again.LeadOutTanExtValue.GetValueAs(KVUnits::Millimeter), 3.0, 1e-9);
    EXPECT_NEAR(again.LeadOutTanExtPercent.GetValue().GetValue(), 30.0, 1e-9);
    EXPECT_NEAR(again.LeadInTanExtPercent.GetValue().GetValue(), 20.0, 1e-9);
}

TEST_F(HoleLeadsPage, DrillingOffersTheStraightLeadOnly) {
    auto& page = Open<Leads<HoleDrillingStrategy>>(Named("drill-through"));
    for (const LeadInOutMarkup::LeadControls* lead : {&page.getLeadIn(), &page.getLeadOut()}) {
        EXPECT_EQ(lead->type->GetCustomId(), LeadInOutMarkup::kLine);
        for (const kvpf::SelectItem& item : lead->type->GetItems()) EXPECT_EQ(item.visible, item.customId == LeadInOutMarkup::kLine);
        EXPECT_FALSE(lead->grid->IsVisible());
        EXPECT_FALSE(lead->flip->IsVisible());
        EXPECT_FALSE(lead->type->IsEnabled()) << "the line is shown, not offered";
    }
    // The held helix stays: the strategy makes a line of it.
    EXPECT_EQ(Group(page, group_).LeadInType.GetValue(), LeadInOutMarkup::kHelical);
    // Switching the lead off and on again enables its height, not its type.
    user_->Check("LeadInFrame", false);
    user_->Check("LeadInFrame", true);
    EXPECT_TRUE(page.getLeadIn().height->IsEnabled());
    EXPECT_FALSE(page.getLeadIn().type->IsEnabled());
}

TEST_F(HoleLeadsPage, CounterboreShowsTheHeightWithTheToolsEntryPart) {
    Machining& machining = Named("counterbore");
    auto tool = MW::ToolAccessorOf<Tools2::CounterboreAxialToolParametersAccessor>(machining.GetTool().GetReferencedTool());
    ASSERT_TRUE(tool);
    tool->PilotLength.SetValue(DoubleValue(1.0, KVUnits::Millimeter));
    auto& page = Open<CounterboreLeads>(machining);
    user_->Type("LeadInHeight", "2");
    EXPECT_TRUE(page.getLeadIn().height->IsManyValues());
    EXPECT_EQ(page.getLeadIn().height->GetManyValuesText(), CString(L"3.00 (2.00 + 1.00)"));
    EXPECT_NEAR(Group(page, group_).LeadInHeight.GetValueAs(KVUnits::Millimeter), 2.0, 1e-9) << "the height itself stays";

    // Without a tool the height shows its own value.
    host_->Close();
    host_.reset();
    machining.SetToolReference(nullptr);
    auto& toolless = Open<CounterboreLeads>(machining);
    EXPECT_FALSE(toolless.getLeadIn().height->IsManyValues());
    EXPECT_FALSE(toolless.getLeadOut().height->IsManyValues());
}

TEST_F(HoleLeadsPage, ACounterboreLeadCheckedAgainCountsTheEntryPartAgain) {
    auto& page = Open<CounterboreLeads>(Named("counterbore"));
    EXPECT_TRUE(Group(page, group_).LeadInUseToolEntryPart.GetValue());
    user_->Check("LeadInFrame", false);
    EXPECT_FALSE(Group(page, group_).LeadInUse.GetValue());
    EXPECT_FALSE(Group(page, group_).LeadInUseToolEntryPart.GetValue());
    EXPECT_FALSE(page.getLeadIn().height->IsEnabled());
    user_->Check("LeadInFrame", true);
    EXPECT_TRUE(Group(page, group_).LeadInUse.GetValue());
    EXPECT_TRUE(Group(page, group_).LeadInUseToolEntryPart.GetValue());
    EXPECT_TRUE(page.getLeadIn().height->IsEnabled());
    EXPECT_TRUE(Group(page, group_).LeadOutUseToolEntryPart.GetValue()) << "the other lead untouched";
}

TEST_F(HoleLeadsPage, ThreadMillingShowsTheTangentExtensionForExternalThreadsOnly) {
    Machining& machining = Named("thread-m8");
    for (int strategy : {0, 1}) {
        SCOPED_TRACE(strategy);
        MW::HoleMaking::HoleThreadMillingParametersAccessor(&machining.GetParameters()).Geometry->ThreadMillingStrategy.SetValue(strategy);
        auto& page = Open<ThreadMillingLeads>(machining);
        EXPECT_EQ(page.getLeadIn().tanExtGrid->IsVisible(), strategy == 1);
        EXPECT_EQ(page.getLeadOut().tanExtGrid->IsVisible(), strategy == 1);
        EXPECT_EQ(page.getLeadIn().frame->GetCheckMode(), kvpf::ToolVisibility::Hidden);
        host_->Close();
        host_.reset();
    }
}

TEST_F(HoleLeadsPage, ThreadMillingShowsOneHeightThatTheOtherFollows) {
    // A path that starts at the hole's top: the lead-in height is shown.
    auto& page = Open<ThreadMillingLeads>(Named("thread-m8"));
    ASSERT_TRUE(page.getLeadIn().height->IsVisible());
    EXPECT_FALSE(page.getLeadOut().height->IsVisible());
    user_->Type("LeadInHeight", "3.5");
    EXPECT_NEAR(Group(page, group_).LeadOutHeight.GetValueAs(KVUnits::Millimeter), 3.5, 1e-9);
}

TEST_F(HoleLeadsPage, TheArcTogglesChooseWhatDrivesTheHelicalLead) {
    Machining& machining = Named("thread-m8");
    auto& page = Open<ThreadMillingLeads>(machining);
    const auto& in = page.getLeadIn();
    user_->Select("LeadInType", "#3");
    ASSERT_TRUE(in.arcToggle->IsVisible());
    EXPECT_TRUE(in.flip->IsVisible());
    user_->Lock("LeadInLineToggle");
    EXPECT_EQ(Group(page, group_).LeadInMovementParams.GetValue(), 0);
    EXPECT_TRUE(in.width->IsEnabled());
    EXPECT_FALSE(in.arcDiameter->IsEnabled());
    user_->Lock("LeadInArcToggle");
    EXPECT_EQ(Group(page, group_).LeadInMovementParams.GetValue(), 1);
    EXPECT_FALSE(in.lineToggle->IsLocked());
    EXPECT_FALSE(in.width->IsEnabled());
    EXPECT_TRUE(in.arcSweep->IsEnabled());
    // Clicking the locked toggle keeps the choice.
    user_->Lock("LeadInArcToggle");
    EXPECT_TRUE(in.arcToggle->IsLocked());
    EXPECT_EQ(Group(page, group_).LeadInMovementParams.GetValue(), 1);
    // Back to a line: the arc controls go, the stored choice stays.
    user_->Select("LeadInType", "#1");
    EXPECT_FALSE(in.arcToggle->IsVisible());
    EXPECT_FALSE(in.flip->IsVisible());
    EXPECT_EQ(Group(page, group_).LeadInMovementParams.GetValue(), 1);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
