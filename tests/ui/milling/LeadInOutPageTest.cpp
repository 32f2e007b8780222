// The lead-in and lead-out page on a test form over the mould's plunge rough
// machining (10 mm end mill). A test page answers the strategy's codes (kind,
// pass scheme, pass form, number of passes) as each test sets them; the
// visibility listing over all kinds is kept in a golden file
// (tests/ui/data/lead-in-out-pages.json; KAVRI_UPDATE_GOLDEN=1 rewrites it).

#include "TestData.h"
#include "TestFiles.h"

#include "tests/ui/framework/AuxiliaryPageUI.h"
#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/Country.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Text.h"
#include "kavri/host/Units.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/milling/MillingFormTraits.h"
#include "ui/milling/RoughLeadInOutMarkup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::UI;
using Kavri::Cam::MW::UI::Milling::RoughLeadInOutMarkup;
namespace LeadUI = Kavri::Cam::MW::UI::Milling;
using nlohmann::json;

namespace {

// What the strategy would answer; the tests set it.
struct Codes {
    int kind = 6;
    int scheme = 1;
    std::optional<int> passForm;
    std::optional<int> passes;
    std::optional<DoubleValue> minZ;
};

class TestLeadPage : public TGeneralFormMarkup<Plunge::PlungeStrategy, RoughLeadInOutMarkup> {
public:
    TestLeadPage(StrategyForm* form, IStrategyFormContext* context, Codes* codes)
        : TGeneralFormMarkup(form, L"LeadInOut", context), codes_(codes) {}

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& a) override {
        return {&a.AuxiliaryTransformation, &a.AuxiliaryTransformation->ExtLeadInOut};
    }
    void UpdateManips(IManipulatorContext& context) override { updateManips(context); }

    MCS* getMCS() override { return DirectGeometryAccessor(&Machine().GetGeometrySet()).GetMCS(true); }
    CKvw32Doc* getDocument() override { return context_->GetDocument(); }
    WireDrawStyleSettingsAccessor getToolPathStyle() override { return Machine().GetToolPathStyle(); }
    LeadUI::LeadInOutGroup getLeadInOutAccessor() override {
        ParametersAccessor a = GetParametersAccessor();
        return LeadUI::LeadInOutGroup(a.AuxiliaryTransformation->ExtLeadInOut);
    }
    LeadUI::TransitionGroup getTransitionAccessor() override {
        ParametersAccessor a = GetParametersAccessor();
        return LeadUI::TransitionGroup(a.AuxiliaryTransformation->Transition);
    }
    DoubleValue getToolDiameter() override { return ConverterFunctions::GetMillingToolDiameter(&Machine()); }
    std::optional<DoubleValue> getLeadInOutMinZ() override { return codes_->minZ; }
    std::optional<int> getNumberOfPasses() override { return codes_->passes; }
    int getStrategyKind() override { return codes_->kind; }
    int getStrategyScheme() override { return codes_->scheme; }
    std::optional<int> getPassForm() override { return codes_->passForm; }

private:
    Machining& Machine() { return *context_->GetMachining(); }
    Codes* codes_;
};

std::string Utf8(const CString& text) { return text.ToUtf8(); }

class LeadPage : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadExample("examples/mould/mould.kcam.json");
        machining = Kavri::Testing::FindMachining(loaded, "plunge-rough");
        ASSERT_NE(machining, nullptr);
    }
    void TearDown() override {
        if (host) host->Close();
    }

    // With `inScene`, the document's scene hosts the manipulators and plays drags.
    RoughLeadInOutMarkup& Open(bool inScene = false) {
        host = std::make_unique<Kavri::Cam::UI::FormHost>(*loaded.document, *machining, ui);
        if (inScene) {
            scene = std::make_unique<Kavri::Scene::DocumentScene>(*loaded.document, &loaded);
            host->SetManipulatorContext(scene.get());
        }
        host->Open();
        user = std::make_unique<Kavri::Cam::UI::ScriptedUser>(*host);
        if (scene) {
            scene->SetForm(host->GetForm());
            scene->Connect(*user);
        }
        host->GetForm()->SelectHeaderPage(2);
        return *ui.page;
    }
    // Gives the machining a frame turned by `angle` about Z.
    void TurnFrame(double angle) {
        using KVM::SSE::Vector3d;
        const double c = std::cos(angle), sn = std::sin(angle);
        auto& mcs = loaded.document->AddObject(
            std::make_unique<MCS>(LCSystem(Vector3d(0, 0, 0), Vector3d(c, sn, 0), Vector3d(-sn, c, 0), Vector3d(0, 0, 1))),
            UidOfDocumentId("lead-frame-" + std::to_string(++frames)), L"Turned");
        machining->GetGeometrySet().SetModelObject(CommonGeometries::McsKind(), &mcs);
    }
    // The form's own refresh: bound controls load, then the pages refresh.
    void Refresh() { host->GetForm()->UpdateDialog(); }

    LeadUI::LeadInOutGroup Lead() {
        Plunge::PlungeParametersAccessor a(&machining->GetParameters());
        return LeadUI::LeadInOutGroup(a.AuxiliaryTransformation->ExtLeadInOut);
    }
    LeadUI::TransitionGroup Transition() {
        Plunge::PlungeParametersAccessor a(&machining->GetParameters());
        return LeadUI::TransitionGroup(a.AuxiliaryTransformation->Transition);
    }
    std::vector<std::pair<int, bool>> Activations() {
        std::vector<std::pair<int, bool>> out;
        auto lead = Lead();
        for (int i = 0; i < lead->LeadInActivations.GetCount(); ++i) {
            auto item = lead->LeadInActivations.GetAt(i);
            out.emplace_back(item->Type.GetValue(), item->Status.GetValue());
        }
        return out;
    }
    void SetActivations(const std::vector<std::pair<int, bool>>& items) {
        auto lead = Lead();
        lead->LeadInActivations.RemoveAll();
        for (const auto& [type, status] : items) lead->LeadInActivations.Add(RoughLeadInOutMarkup::makeLeadInActivation(type, status));
    }
    kvpf::BaseControl& Find(const std::string& path) { return user->Find(path); }
    kvpf::NumericInputControl& Input(const std::string& path) { return dynamic_cast<kvpf::NumericInputControl&>(Find(path)); }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    Codes codes;
    // Header pages 0 and 1 stand before the auxiliary page.
    Kavri::Testing::HeaderPageUI<TestLeadPage> ui{L"LeadForm", [this](StrategyForm& form, IStrategyFormContext* context) {
        return std::make_unique<TestLeadPage>(&form, context, &codes);
    }};
    std::unique_ptr<Kavri::Scene::DocumentScene> scene;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host;
    std::unique_ptr<Kavri::Cam::UI::ScriptedUser> user;
    int frames = 0;
};

constexpr int kFirstEntry = 0, kWithinGroup = 1, kBetweenGroups = 2, kBetweenLayers = 3, kBetweenAreas = 4;
using Rows = std::vector<std::pair<int, bool>>;
const Rows kDefaultActivations{{kFirstEntry, true}, {kWithinGroup, true}, {kBetweenGroups, true}, {kBetweenLayers, true}, {kBetweenAreas, true}};

// ---------------------------------------------------------------- visibility by strategy
// Cases of one kind follow each other on one form, as a user changes the
// pass scheme of one machining.

struct PageCase {
    const char* name;
    int kind;
    int scheme;
    std::optional<int> passForm;
    std::optional<int> passes;
    int leadInType;  // LeadInTypes
    int transitionType = 2;  // WorkPlane: nothing leaves
    int inGroupMovement = 0;
};

std::vector<std::string> ShownControls(RoughLeadInOutMarkup& m) {
    std::vector<std::pair<const char*, kvpf::BaseControl*>> controls{
        {"LeadInFrame", m.leadInFrame},
        {"LeadInType", m.leadInTypeSelect},
        {"LeadInTypePriorities", m.leadInTypePriorityList},
        {"LeadInAngle", m.leadInAngleInput},
        {"LeadInPitch", m.leadInPitchInput},
        {"LeadInConeAngle", m.leadInConeAngleInput},
        {"LeadInMaxDiameterGroup", m.leadInMaxDiameterGroup},
        {"LeadInMinDiameterGroup", m.leadInMinDiameterGroup},
        {"LeadInMaxLengthGroup", m.leadInMaxLengthGroup},
        {"LeadInMinLengthGroup", m.leadInMinLengthGroup},
        {"LeadInWidthGroup", m.leadInWidthGroup},
        {"LeadInLengthGroup", m.leadInLengthGroup},
        {"LeadInArcRadiusGroup", m.leadInArcRadiusGroup},
        {"LeadInArcSweep", m.leadInArcSweepInput},
        {"LeadInActivations", m.leadInActivationList},
        {"LeadOutFrame", m.leadOutFrame},
        {"LeadOutLengthGroup", m.leadOutLengthGroup},
        {"LeadOutArcRadiusGroup", m.leadOutArcRadiusGroup},
        {"LeadOutArcSweep", m.leadOutArcSweepInput},
        {"LeadHeightFrame", m.leadHeightFrame},
        {"LeadInCommonFrame", m.leadInCommonFrame},
        {"LeadOutCommonFrame", m.leadOutCommonFrame},
        {"LeadInOutActivationExpander", m.activationExpander},
        {"FirstLeadInFrame", m.firstLeadInFrame},
        {"LastLeadOutFrame", m.lastLeadOutFrame},
        {"BetweenGroupsFrame", m.betweenGroupsFrame},
        {"WithinGroupLeadInFrame", m.withinGroupLeadInFrame},
        {"WithinGroupLeadOutFrame", m.withinGroupLeadOutFrame},
        {"BetweenGroupsLeadInFrame", m.betweenGroupsLeadInFrame},
        {"BetweenGroupsLeadOutFrame", m.betweenGroupsLeadOutFrame},
        {"BetweenLayersFrame", m.betweenLayersFrame},
        {"BetweenLayersLeadInFrame", m.betweenLayersLeadInFrame},
        {"BetweenLayersLeadOutFrame", m.betweenLayersLeadOutFrame},
        {"BetweenLayersGroupLeadInFrame", m.betweenLayersGroupLeadInFrame},
        {"BetweenLayersGroupLeadOutFrame", m.betweenLayersGroupLeadOutFrame},
        {"BetweenAreasFrame", m.betweenAreasFrame},
        {"SmallAreaLeadInFrame", m.smallAreaLeadInFrame},
        {"SmallAreaLeadOutFrame", m.smallAreaLeadOutFrame},
        {"LargeAreaLeadInFrame", m.largeAreaLeadInFrame},
        {"LargeAreaLeadOutFrame", m.largeAreaLeadOutFrame},
    };
    std::vector<std::string> shown;
    for (const auto& [name, control] : controls)
        if (control->IsShown()) shown.push_back(name);
    return shown;
}

json Page(RoughLeadInOutMarkup& m, const std::vector<std::pair<int, bool>>& activations) {
    json items = json::array();
    for (const kvpf::SelectItem& item : m.leadInTypeSelect->GetItems())
        if (item.visible) items.push_back(item.customId);
    json rows = json::array();
    for (const auto& [type, status] : activations) rows.push_back(json::array({type, status}));
    return json{{"shown", ShownControls(m)},
                {"leadInType", m.leadInTypeSelect->GetCustomId()},
                {"leadInTypes", items},
                {"activations", rows},
                {"captions",
                 {{"BetweenLayersLeadInFrame", Utf8(m.betweenLayersLeadInFrame->GetHeaderText())},
                  {"BetweenLayersGroupLeadInFrame", Utf8(m.betweenLayersGroupLeadInFrame->GetHeaderText())},
                  {"SmallAreaLeadInFrame", Utf8(m.smallAreaLeadInFrame->GetHeaderText())},
                  {"WithinGroupLeadInFrame", Utf8(m.withinGroupLeadInFrame->GetHeaderText())}}}};
}

using Kavri::Testing::ReadFile;

TEST_F(LeadPage, WhatThePageShowsByStrategyPassSchemeFormLeadInTypeAndLeavingTransitions) {
    constexpr int kAuto = 0, kLine = 1, kHelical = 3, kZigzag = 4, kProfile = 5;
    const PageCase cases[] = {
        {"rough, one pass", 1, 1, {}, {}, kAuto},
        {"rough, scheme 2, pass form 5", 1, 2, 5, {}, kAuto},
        {"rough, scheme 3", 1, 3, {}, {}, kAuto},
        {"rough, scheme 4", 1, 4, {}, {}, kAuto},
        {"rough, pass form 4, helical", 1, 2, 4, {}, kHelical},
        {"rough, helical", 1, 1, {}, {}, kHelical},
        {"rough, zigzag", 1, 1, {}, {}, kZigzag},
        {"rough, profile", 1, 1, {}, {}, kProfile},
        {"rough, scheme 2, every transition to the clearance plane", 1, 2, {}, {}, kAuto, 4},
        {"rough, scheme 2, in-group transition over the surface", 1, 2, {}, {}, kAuto, 2, 3},
        {"constant cusp", 2, 1, {}, {}, kAuto},
        {"constant cusp, scheme 5, pass form 1", 2, 5, 1, {}, kAuto},
        {"constant cusp, scheme 7", 2, 7, {}, {}, kAuto},
        {"face", 3, 1, {}, {}, kAuto},
        {"face, scheme 3", 3, 3, {}, {}, kLine},
        {"three-axis profile", 4, 1, {}, {}, kLine},
        {"three-axis profile, scheme 3", 4, 3, {}, {}, kAuto},
        {"two-axis profile, pass form 5, stored zigzag", 5, 1, 5, {}, kZigzag},
        {"two-axis profile, scheme 2, one layer", 5, 2, {}, 1, kProfile},
        {"two-axis profile, scheme 2, three layers", 5, 2, {}, 3, kHelical},
        {"plunge", 6, 1, {}, {}, kAuto},
        {"plunge, pass form 5", 6, 1, 5, {}, kHelical},
    };
    json actual = json::object();
    int openKind = 0;
    for (const PageCase& c : cases) {
        codes.kind = c.kind;
        codes.scheme = c.scheme;
        codes.passForm = c.passForm;
        codes.passes = c.passes;
        // A form serves one strategy: a new kind gets a new form.
        if (c.kind != openKind) {
            if (host) host->Close();
            Open();
            openKind = c.kind;
        }
        RoughLeadInOutMarkup& m = *ui.page;
        {
            auto lead = Lead();
            lead->LeadInType.SetValue(c.leadInType);
            auto t = Transition();
            for (IntParameterAccessor* type : {&t->InGroupTransitionType, &t->OutGroupTransitionType, &t->LayerInGroupTransitionType,
                                               &t->LayerOutGroupTransitionType, &t->AreaSmallTransitionType, &t->AreaLargeTransitionType})
                type->SetValue(c.transitionType);
            t->InGroupMovementType.SetValue(c.inGroupMovement);
        }
        SetActivations(kDefaultActivations);
        Refresh();
        actual[c.name] = Page(m, Activations());
    }
    const auto golden = Kavri::Testing::SourcePath("tests/ui/data/lead-in-out-pages.json");
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(golden) << actual.dump(1) << '\n';
    const json expected = json::parse(ReadFile(golden));
    for (const PageCase& c : cases) EXPECT_EQ(expected[c.name], actual[c.name]) << c.name;
}

TEST_F(LeadPage, CaptionsOfTheBuiltInRussianTextsComeFromTheCatalogueOnlyUnderThatCountrySetting) {
    RoughLeadInOutMarkup& m = Open();
    codes.kind = 4;
    codes.scheme = 1;
    Refresh();
    const CString built = m.betweenLayersLeadInFrame->GetHeaderText();
    EXPECT_EQ(Utf8(m.betweenLayersGroupLeadInFrame->GetHeaderText()),
              Utf8(Lead()->BetweenLayersGroupLeadIn.GetParameterDescriptor()->GetName()));
    Kavri::Kernel::SetCOUNTRY(Kavri::Kernel::Country::Russia);
    Refresh();
    Kavri::Kernel::SetCOUNTRY(Kavri::Kernel::Country::International);
    const std::wstring keys = L"KavriCAM:MillingAuxiliaryTransformationMarkups.LeadInOutMarkup.";
    EXPECT_EQ(m.betweenLayersLeadInFrame->GetHeaderText(), Kavri::I18n::Translate(keys + L"WithinGroupLeadIn.Caption"));
    EXPECT_EQ(m.betweenLayersFrame->GetHeaderText(), Kavri::I18n::Translate(keys + L"PassesAndLayersFrame.Caption"));
    EXPECT_EQ(m.withinGroupLeadInFrame->GetHeaderText(), Kavri::I18n::Translate(keys + L"LeadIn.Caption"));
    EXPECT_NE(built, m.betweenLayersLeadInFrame->GetHeaderText());
}

// ---------------------------------------------------------------- the activation list

TEST_F(LeadPage, ActivationListIsFilledOnceAndKeptInTheOrderTheStrategyUses) {
    Open();
    EXPECT_EQ(Activations(), kDefaultActivations);
    host->Close();
    Open();
    EXPECT_EQ(Activations(), kDefaultActivations) << "opening the page again adds nothing";

    struct Step {
        const char* what;
        int kind;
        std::optional<int> passForm;
        Rows before;
        Rows after;
    };
    const Step steps[] = {
        {"rough without pass form: the missing two come back off", 1, {},
         {{kFirstEntry, true}, {kBetweenLayers, true}, {kBetweenAreas, false}},
         {{kFirstEntry, true}, {kWithinGroup, false}, {kBetweenGroups, false}, {kBetweenLayers, true}, {kBetweenAreas, false}}},
        {"pass form 4 drops within-group, keeps the rest with their status", 1, 4,
         {{kFirstEntry, false}, {kWithinGroup, true}, {kBetweenGroups, true}, {kBetweenLayers, false}, {kBetweenAreas, true}},
         {{kFirstEntry, false}, {kBetweenGroups, true}, {kBetweenLayers, false}, {kBetweenAreas, true}}},
        {"back from pass form 4: within-group off at position 1", 1, {},
         {{kFirstEntry, false}, {kBetweenGroups, true}, {kBetweenLayers, false}, {kBetweenAreas, true}},
         {{kFirstEntry, false}, {kWithinGroup, false}, {kBetweenGroups, true}, {kBetweenLayers, false}, {kBetweenAreas, true}}},
        {"pass form 4 without between-groups: one, off, at position 1", 1, 4,
         {{kFirstEntry, true}, {kBetweenLayers, true}, {kBetweenAreas, true}},
         {{kFirstEntry, true}, {kBetweenGroups, false}, {kBetweenLayers, true}, {kBetweenAreas, true}}},
        {"three-axis profile: three entries, none of the group ones", 4, {}, kDefaultActivations,
         {{kFirstEntry, true}, {kBetweenLayers, true}, {kBetweenAreas, true}}},
    };
    for (const Step& s : steps) {
        codes.kind = s.kind;
        codes.passForm = s.passForm;
        SetActivations(s.before);
        Refresh();
        EXPECT_EQ(Activations(), s.after) << s.what;
        Refresh();
        EXPECT_EQ(Activations(), s.after) << s.what << ", refreshed again";
    }
    // The list shows the rewritten rows.
    EXPECT_EQ(ui.page->leadInActivationList->GetRowCount(), 3);
}

// ---------------------------------------------------------------- the type-priority list

TEST_F(LeadPage, PriorityTypesStayUniqueAndAFullListTakesNoFurtherRow) {
    RoughLeadInOutMarkup& m = Open();
    codes.kind = 1;
    codes.scheme = 1;
    Refresh();
    kvpf::SimpleListControl* list = m.leadInTypePriorityList;
    ASSERT_TRUE(list->IsShown());
    for (int i = 0; i < 4; ++i) list->UserStandardButton(kvpf::ListStandardButton::Add);
    std::vector<int> types;
    auto lead = Lead();
    for (int i = 0; i < lead->LeadInTypePriorities.GetCount(); ++i) types.push_back(lead->LeadInTypePriorities.GetAt(i)->Type);
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3})) << "each added row takes the first type not used yet";

    // Add, up and down are the first three buttons; remove stays.
    for (int b = 0; b < 3; ++b) EXPECT_FALSE(list->IsButtonEnabled(b)) << b;
    EXPECT_TRUE(list->IsButtonEnabled(3));
    EXPECT_THROW(list->UserStandardButton(kvpf::ListStandardButton::Add), kvpf::UserActionError);
    list->UserSelectRow(3);
    list->UserStandardButton(kvpf::ListStandardButton::Remove);
    for (int b = 0; b < 3; ++b) EXPECT_TRUE(list->IsButtonEnabled(b)) << "below four rows the list is editable again: " << b;
}

TEST_F(LeadPage, ARepeatedPriorityTypeBecomesTheFirstUnusedOne) {
    RoughLeadInOutMarkup& m = Open();
    {
        auto lead = Lead();
        for (int type : {2, 2, 0}) {
            lead->LeadInTypePriorities.AddNew();
            lead->LeadInTypePriorities.GetAt(lead->LeadInTypePriorities.GetCount() - 1)->Type.SetValue(type);
        }
    }
    m.updatePriorityTypeItems(1);
    auto lead = Lead();
    EXPECT_EQ(lead->LeadInTypePriorities.GetAt(0)->Type.GetValue(), 2);
    EXPECT_EQ(lead->LeadInTypePriorities.GetAt(1)->Type.GetValue(), 1) << "Helical: the first type no row uses";
    EXPECT_EQ(lead->LeadInTypePriorities.GetAt(2)->Type.GetValue(), 0);
    auto* editor = dynamic_cast<kvpf::SelectControl*>(m.leadInTypePriorityList->GetEditor(0));
    ASSERT_NE(editor, nullptr);
    std::vector<int> offered;
    for (const kvpf::SelectItem& item : editor->GetItems())
        if (item.visible) offered.push_back(item.customId);
    EXPECT_EQ(offered, (std::vector<int>{3})) << "only the unused type is offered";
    EXPECT_EQ(m.leadInTypePriorityList->GetRowCount(), 3);
}

// ---------------------------------------------------------------- the page's inputs

// Whether the value (in the input's unit) lies within the input's limits.
bool InRange(const kvpf::NumericInputControl& input, double value) {
    const kvpf::RangeWithUnit& range = input.GetRange();
    const auto limit = [&](double l) { return DoubleValue(l, range.unit).GetValueAs(input.GetUnit()); };
    if (range.min && (range.minExclusive ? value <= limit(*range.min) : value < limit(*range.min))) return false;
    if (range.max && (range.maxExclusive ? value >= limit(*range.max) : value > limit(*range.max))) return false;
    return true;
}

TEST_F(LeadPage, PercentagesOfTheToolDiameterAndTheirLimits) {
    RoughLeadInOutMarkup& m = Open();
    const kvtypes::Unit* mm = KVUnits::Millimeter.GetUnit();
    // 80 % of the 10 mm tool, computed when the page is built.
    EXPECT_NEAR(DoubleValue(m.leadInMaxDiameterValueInput->GetValue(), m.leadInMaxDiameterValueInput->GetUnit()).GetValueAs(mm), 8.0, 1e-9);
    EXPECT_FALSE(m.leadInMaxDiameterValueInput->IsEnabled());

    // Unlocking the percentage input hands the choice to the value input.
    codes.kind = 1;
    Lead()->LeadInType.SetValue(3);  // Helical: the diameter pairs are shown
    Refresh();
    user->Lock(*m.leadInMaxDiameterPercentInput);
    EXPECT_TRUE(m.leadInMaxDiameterValueInput->IsLocked());
    EXPECT_TRUE(m.leadInMaxDiameterValueInput->IsEnabled());
    EXPECT_FALSE(m.leadInMaxDiameterPercentInput->IsEnabled());
    EXPECT_FALSE(Lead()->IsLeadInMaxDiameterPercent.GetValue());

    Lead()->LeadInType.SetValue(5);  // Profile: the width pair is shown
    Refresh();
    ASSERT_TRUE(m.leadInWidthGroup->IsShown());
    user->Lock(*m.leadInWidthValueInput);
    EXPECT_TRUE(m.leadInWidthValueInput->IsEnabled());
    EXPECT_FALSE(m.leadInWidthPercentInput->IsEnabled());
    EXPECT_FALSE(Lead()->IsLeadInWidthPercent.GetValue());
    user->Type(*m.leadInWidthValueInput, "4 mm");
    EXPECT_NEAR(m.leadInWidthPercentInput->GetValue(), 40.0, 1e-9);
    EXPECT_NEAR(Lead()->LeadInWidthPercent.GetValue().GetValue(), 40.0, 1e-9);

    // The percentage limits of the three pairs with limits, none on the two minimum pairs.
    for (kvpf::NumericInputControl* limited :
         {m.leadInMaxDiameterPercentInput, m.leadInMaxLengthPercentInput, m.leadInWidthPercentInput}) {
        EXPECT_FALSE(InRange(*limited, 9.99));
        EXPECT_TRUE(InRange(*limited, 10.0));
        EXPECT_TRUE(InRange(*limited, 95.0));
        EXPECT_FALSE(InRange(*limited, 95.01));
    }
    EXPECT_TRUE(m.leadInMinDiameterPercentInput->GetRange().IsEmpty());
    EXPECT_TRUE(m.leadInMinLengthPercentInput->GetRange().IsEmpty());
}

TEST_F(LeadPage, ConeAngleBelowNinetyDegreesAndAPitchAboveZero) {
    RoughLeadInOutMarkup& m = Open();
    const kvpf::NumericInputControl& cone = *m.leadInConeAngleInput;
    const double deg = DoubleValue(1.0, KVUnits::Degree.GetUnit()).GetValueAs(cone.GetUnit());
    EXPECT_TRUE(InRange(cone, 89.999999 * deg));
    EXPECT_FALSE(InRange(cone, 90.0 * deg));
    EXPECT_TRUE(InRange(cone, 0.0));
    const kvpf::NumericInputControl& pitch = *m.leadInPitchInput;
    EXPECT_FALSE(InRange(pitch, 0.0));
    EXPECT_TRUE(InRange(pitch, DoubleValue(1e-6, KVUnits::Millimeter.GetUnit()).GetValueAs(pitch.GetUnit())));

    // Angle or pitch: the choice writes the switch only.
    codes.kind = 1;
    Lead()->LeadInType.SetValue(3);  // Helical
    Refresh();
    ASSERT_TRUE(m.leadInPitchInput->IsShown());
    const double angle = m.leadInAngleInput->GetValue();
    user->Lock(*m.leadInPitchInput);
    EXPECT_TRUE(Lead()->LeadInIsPitch.GetValue());
    EXPECT_FALSE(m.leadInAngleInput->IsLocked());
    EXPECT_NEAR(m.leadInAngleInput->GetValue(), angle, 1e-12);
}

TEST_F(LeadPage, TheDefaultLeadInHeightIsTheDefaultOfEveryLeadInHeightOnly) {
    RoughLeadInOutMarkup& m = Open();
    user->Type(*m.leadInFeedInput, "7");
    auto all = m.groups();
    for (size_t i = 0; i < all.size(); ++i) {
        const auto def = all[i]->heightInput->GetDefaultValue();
        if (i % 2 == 0) {
            ASSERT_TRUE(def) << i;
            EXPECT_NEAR(def->GetValue(), 7.0, 1e-9) << i;
            EXPECT_NEAR(all[i]->helixHeightInput->GetDefaultValue()->GetValue(), 7.0, 1e-9) << i;
        } else {
            EXPECT_FALSE(def && std::fabs(def->GetValue() - 7.0) < 1e-9) << i;
        }
    }
    EXPECT_NEAR(m.leadOutFeedInput->GetDefaultValue()->GetValue(), 7.0, 1e-9);
    EXPECT_NEAR(Lead()->LeadInFeed.GetValue().GetValue(), 7.0, 1e-9);
}

// ---------------------------------------------------------------- the lead situations

// As the conversion hands the percentage on: the helix's share of the 10 mm tool.
TEST_F(LeadPage, HelixDiameterIsAShareOfTheToolDiameter) {
    RoughLeadInOutMarkup& m = Open();
    codes.kind = 1;
    codes.scheme = 2;
    Refresh();
    auto& common = m.leadInCommon;
    user->SelectIndex(*common.typeSelect, common.typeSelect->FindIndexByCustomId(3));
    ASSERT_TRUE(common.helixDiameterGroup->IsShown());
    user->Lock(*common.helixDiameterValueInput);
    user->Type(*common.helixDiameterValueInput, "5 mm");
    EXPECT_NEAR(common.helixDiameterPercentInput->GetValue(), 50.0, 1e-9);
    user->Lock(*common.helixDiameterPercentInput);
    user->Type(*common.helixDiameterPercentInput, "30");
    EXPECT_NEAR(DoubleValue(common.helixDiameterValueInput->GetValue(), common.helixDiameterValueInput->GetUnit())
                    .GetValueAs(KVUnits::Millimeter.GetUnit()),
                3.0, 1e-9);
    EXPECT_TRUE(Lead()->LeadInCommon->IsHelixDiameterPercent.GetValue());
}

TEST_F(LeadPage, AHiddenShapeFallsBackByLeadType) {
    RoughLeadInOutMarkup& m = Open();
    codes.kind = 1;
    codes.scheme = 2;
    struct Fallback {
        int kind;
        int scheme;
        int type;
        int stored;
        int shown;
    };
    constexpr int kVertical = 0, kHorizontal = 1, kTangential = 2, kSlant = 3, kSmooth = 5;
    const Fallback cases[] = {
        {1, 2, 1, kHorizontal, kSlant},      // Line
        {1, 2, 2, kSmooth, kHorizontal},     // Arc
        {1, 2, 5, kVertical, kTangential},   // Profile
        {2, 6, 1, kHorizontal, kTangential}, // Line under constant cusp, scheme 6: no Slant
    };
    auto& common = m.leadInCommon;
    for (const Fallback& c : cases) {
        codes.kind = c.kind;
        codes.scheme = c.scheme;
        Lead()->LeadInCommonType.SetValue(c.type);
        Lead()->LeadInCommon->Shape.SetValue(c.stored);
        Refresh();
        EXPECT_EQ(common.shapeSelect->GetCustomId(), c.shown) << c.type << " " << c.stored;
        EXPECT_EQ(Lead()->LeadInCommon->Shape.GetValue(), c.shown);
        const int slant = common.shapeSelect->FindIndexByCustomId(kSlant);
        EXPECT_EQ(common.shapeSelect->GetItem(slant).visible, c.kind != 2 && c.type == 1);
    }
}

TEST_F(LeadPage, ExtensionControlsShowOnlyWhileTheExtensionIsOn) {
    RoughLeadInOutMarkup& m = Open();
    codes.kind = 1;
    codes.scheme = 2;
    Refresh();
    auto& common = m.leadInCommon;
    ASSERT_TRUE(common.extensionFrame->IsShown());
    EXPECT_FALSE(common.extensionTypeSelect->IsShown());
    user->Check(*common.extensionFrame, true);
    EXPECT_TRUE(Lead()->LeadInCommon->IsExtension.GetValue());
    EXPECT_TRUE(common.extensionTypeSelect->IsShown());
    EXPECT_TRUE(common.extensionFlipCheck->IsShown()) << "an arc extension";
    EXPECT_TRUE(common.extensionWidthInput->IsShown());
    user->SelectIndex(*common.extensionTypeSelect, common.extensionTypeSelect->FindIndexByCustomId(2));
    EXPECT_TRUE(common.extensionLengthInput->IsShown());
    EXPECT_FALSE(common.extensionWidthInput->IsShown()) << "a line extension has a length only";
    EXPECT_FALSE(common.extensionFlipCheck->IsShown());
    user->Type(*common.extensionLengthInput, "3");
    user->Check(*common.extensionFrame, false);
    EXPECT_FALSE(Lead()->LeadInCommon->IsExtension.GetValue());
    EXPECT_FALSE(common.extensionTypeSelect->IsShown());
    EXPECT_EQ(Lead()->LeadInCommon->ExtensionType.GetValue(), 1) << "switched off, the extension is reset";
    EXPECT_NEAR(Lead()->LeadInCommon->ExtensionLength.GetValue().GetValueAs(KVUnits::Millimeter.GetUnit()), 10.0, 1e-9);
}

TEST_F(LeadPage, ASituationSwitchedOffShowsCommonAndOneLeavingCommonStartsFromTheCommonValues) {
    RoughLeadInOutMarkup& m = Open();
    codes.kind = 1;
    codes.scheme = 2;
    Refresh();
    auto& layers = m.betweenLayersLeadIn;
    // A situation off by default makes no lead: its type is not offered.
    EXPECT_FALSE(Lead()->IsWithinGroupLeadIn.GetValue());
    EXPECT_FALSE(m.withinGroupLeadIn.typeSelect->IsEnabled());
    user->Check(*m.betweenLayersLeadInFrame, true);
    EXPECT_TRUE(Lead()->IsBetweenLayersLeadIn.GetValue());
    EXPECT_TRUE(layers.typeSelect->IsEnabled());
    EXPECT_FALSE(layers.shapeSelect->IsShown()) << "Common shows the type only";

    user->Check(*m.leadInCommon.extensionFrame, true);
    user->Type(*m.leadInCommon.extensionArcSweepInput, "30");
    user->SelectIndex(*layers.typeSelect, layers.typeSelect->FindIndexByCustomId(2));  // Arc
    EXPECT_TRUE(layers.shapeSelect->IsShown());
    EXPECT_TRUE(layers.extensionFrame->IsChecked()) << "copied from the common lead-in";
    EXPECT_TRUE(Lead()->BetweenLayersLeadIn->IsExtension.GetValue());
    EXPECT_NEAR(Lead()->BetweenLayersLeadIn->ExtensionArcSweep.GetValue().GetValueAs(KVUnits::Degree.GetUnit()), 30.0, 1e-9);
    // Leaving Common once is enough: a further type change copies nothing.
    user->Type(*layers.extensionArcSweepInput, "40");
    user->SelectIndex(*layers.typeSelect, layers.typeSelect->FindIndexByCustomId(1));  // Line
    EXPECT_NEAR(Lead()->BetweenLayersLeadIn->ExtensionArcSweep.GetValue().GetValueAs(KVUnits::Degree.GetUnit()), 40.0, 1e-9);

    user->Check(*m.betweenLayersLeadInFrame, false);
    EXPECT_FALSE(Lead()->IsBetweenLayersLeadIn.GetValue());
    EXPECT_EQ(layers.typeSelect->GetCustomId(), 10);
    EXPECT_EQ(Lead()->BetweenLayersLeadInType.GetValue(), 10);
    EXPECT_FALSE(layers.typeSelect->IsEnabled());
}

TEST_F(LeadPage, AUserPointOfTheFirstLeadInInheritsItsHeightUntilTyped) {
    RoughLeadInOutMarkup& m = Open();
    codes.kind = 1;
    codes.scheme = 2;
    codes.minZ = DoubleValue(12.0, KVUnits::Millimeter.GetUnit());
    Refresh();
    auto& first = m.firstLeadIn;
    user->SelectIndex(*first.typeSelect, first.typeSelect->FindIndexByCustomId(6));  // User
    EXPECT_TRUE(Lead()->FirstLeadInInheritedZ.GetValue());
    EXPECT_TRUE(first.zInput->IsShown());
    EXPECT_FALSE(first.zInput->HasOwnValue()) << "an inherited value shows as the default";
    EXPECT_NEAR(first.zInput->GetValue(), 12.0, 1e-9);
    EXPECT_EQ(first.zInput->GetAdditionalButton(m.firstLeadInZButtonIndex).icon, kvpf::Image::FromResourceIcon(40782, 16));
    const DoubleValue z = Lead()->FirstLeadIn->Z.GetValue();
    EXPECT_TRUE(z.IsFromSource());
    EXPECT_NEAR(z.GetValueAs(KVUnits::Millimeter.GetUnit()), 12.0, 1e-9);

    // Another situation's point starts at 0 and inherits nothing.
    auto& layers = m.betweenLayersLeadIn;
    user->Check(*m.betweenLayersLeadInFrame, true);
    user->SelectIndex(*layers.typeSelect, layers.typeSelect->FindIndexByCustomId(6));
    EXPECT_NEAR(layers.zInput->GetValue(), 0.0, 1e-9);

    user->Type(*first.zInput, "20");
    EXPECT_FALSE(Lead()->FirstLeadInInheritedZ.GetValue());
    EXPECT_TRUE(first.zInput->HasOwnValue());
    EXPECT_NEAR(first.zInput->GetValue(), 20.0, 1e-9);
    EXPECT_EQ(first.zInput->GetAdditionalButton(m.firstLeadInZButtonIndex).icon, kvpf::Image::FromResourceIcon(40783, 16));
    user->Button(*first.zInput, m.firstLeadInZButtonIndex);
    EXPECT_TRUE(Lead()->FirstLeadInInheritedZ.GetValue());
    EXPECT_NEAR(first.zInput->GetValue(), 12.0, 1e-9);
}

// ---------------------------------------------------------------- active page and manipulators

TEST_F(LeadPage, ThePageIsActiveOnItsHeaderPageAndItsUserPointsHaveManipulators) {
    RoughLeadInOutMarkup& m = Open();
    EXPECT_TRUE(m.active);
    host->GetForm()->SelectHeaderPage(0);
    EXPECT_FALSE(m.active);
    ASSERT_TRUE(m.firstLeadIn.pointDriver) << "the form's manipulator update made them";
    EXPECT_EQ(host->GetManipHost().GetManipCount(), 32u);

    codes.kind = 1;
    codes.scheme = 2;
    host->GetForm()->SelectHeaderPage(2);
    auto& first = m.firstLeadIn;
    user->SelectIndex(*first.typeSelect, first.typeSelect->FindIndexByCustomId(6));
    EXPECT_FALSE(first.pointDriver->IsVisible()) << "shown only while its element select takes the picks";
    user->Focus(*first.elementSelect);
    Refresh();
    EXPECT_TRUE(first.pointDriver->IsVisible());
    EXPECT_TRUE(first.ballManip->IsVisible());
    EXPECT_FALSE(m.lastLeadOut.pointDriver->IsVisible());

    user->Type(*first.xInput, "15");
    EXPECT_NEAR(first.pointDriver->GetOrigin().x, 0.015, 1e-12) << "the mould's frame sits at the origin";

    CFilterOrSet filters;
    m.updateSelectionFilters(first.elementSelect, filters);
    ASSERT_EQ(filters.GetFilters().size(), 2u);
}

TEST_F(LeadPage, DragsOfAUserPointKeepOrClearTheInheritedHeightAndADropOnAVertexTakesIt) {
    using KVM::SSE::Vector3d;
    codes.kind = 1;
    codes.scheme = 2;
    codes.minZ = DoubleValue(12.0, KVUnits::Millimeter.GetUnit());
    RoughLeadInOutMarkup& m = Open(true);
    auto& first = m.firstLeadIn;
    user->SelectIndex(*first.typeSelect, first.typeSelect->FindIndexByCustomId(6));
    user->Focus(*first.elementSelect);
    m.updateMarkupDialog();
    ASSERT_TRUE(first.pointDriver->IsVisible());
    const std::string handle = first.pointDriver->GetName();

    user->DragTo(handle, Vector3d(20, 30, 12), "");
    EXPECT_NEAR(first.xInput->GetValue(), 20.0, 1e-6);
    EXPECT_NEAR(first.yInput->GetValue(), 30.0, 1e-6);
    EXPECT_TRUE(Lead()->FirstLeadInInheritedZ.GetValue()) << "a sideways drag keeps the inherited height";
    user->DragTo(handle, Vector3d(20, 30, 27), "");
    EXPECT_FALSE(Lead()->FirstLeadInInheritedZ.GetValue());
    EXPECT_NEAR(first.zInput->GetValue(), 27.0, 1e-6);
    EXPECT_NEAR(Lead()->FirstLeadIn->Z.GetValue().GetValueAs(KVUnits::Millimeter.GetUnit()), 27.0, 1e-6);

    user->DragTo(handle, Vector3d(0, 0, 0), "mould:vertex:0");
    ASSERT_NE(GetFirstSelectedObject(first.elementSelect), nullptr);
    EXPECT_FALSE(Lead()->FirstLeadIn->Element.GetValue().IsEmpty());
    EXPECT_FALSE(first.pointDriver->IsVisible());
    EXPECT_FALSE(first.xInput->IsEnabled());
    EXPECT_FALSE(first.zInput->IsEnabled());
    EXPECT_FALSE(first.zInput->IsAdditionalButtonVisible(m.firstLeadInZButtonIndex));

    // Clearing the element gives X, Y and Z back, at the element's place.
    user->Clear(*first.elementSelect);
    EXPECT_TRUE(first.xInput->IsEnabled());
    EXPECT_TRUE(first.zInput->IsEnabled());
}

TEST_F(LeadPage, ATurnOfTheFrameBelow1e8ReorientsNoManipulator) {
    TurnFrame(0.0);
    RoughLeadInOutMarkup& m = Open(true);
    const KVM::SSE::Matrix4d before = m.firstLeadIn.pointDriver->GetOrientationMatrix();
    TurnFrame(0.5e-8);
    m.updateManipOrientation();
    EXPECT_EQ(m.firstLeadIn.pointDriver->GetOrientationMatrix(), before);
    TurnFrame(0.25);
    m.updateManipOrientation();
    for (RoughLeadInOutMarkup::LeadCommonControls* group : m.groups())
        EXPECT_NEAR(group->pointDriver->GetOrientationMatrix()(0, 1), std::sin(0.25), 1e-12);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
