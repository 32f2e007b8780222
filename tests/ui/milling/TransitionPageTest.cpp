// The transitions page on a test form over the mould's plunge rough machining
// (10 mm end mill). A test page answers the strategy's codes (kind, pass
// scheme, pass form, number of passes) and, when a test sets one, the tool
// diameter: the percentage/value pairs, the visibility and item rules of the
// six strategy kinds, and a refresh that settles in one run.

#include "TestData.h"

#include "tests/ui/framework/AuxiliaryPageUI.h"
#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/Country.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/milling/MillingFormTraits.h"
#include "ui/milling/TransitionMarkup.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::UI;
using Kavri::Cam::MW::UI::Milling::TransitionAccessor;
using Kavri::Cam::MW::UI::Milling::TransitionMarkup;

namespace {

constexpr int kWorkPlane = 2, kStartEndPoint = 3, kClearancePlane = 4, kNextLayer = 6;
constexpr int kHorizontal = 0, kArc = 2, kSurface = 3, kStep = 5;
constexpr int kEquidistant = 1, kAdaptive = 4, kCycloid = 5;

// What the strategy would answer; the tests set it.
struct Codes {
    int kind = TransitionMarkup::Plunge;
    int scheme = 1;
    std::optional<int> passForm;
    std::optional<int> passes;
    std::optional<double> diameterMm;  // else the machining's tool
    int dialogRefreshes = 0;
};

class TestTransitionPage : public TGeneralFormMarkup<Plunge::PlungeStrategy, TransitionMarkup> {
public:
    TestTransitionPage(StrategyForm* form, IStrategyFormContext* context, Codes* codes)
        : TGeneralFormMarkup(form, L"Transition", context), codes_(codes) {}

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& a) override {
        return {&a.AuxiliaryTransformation, &a.AuxiliaryTransformation->Transition};
    }
    void UpdateDialog() override {
        ++codes_->dialogRefreshes;
        TGeneralFormMarkup::UpdateDialog();
    }
    TransitionAccessor getTransitionAccessor() override {
        ParametersAccessor a = GetParametersAccessor();
        return TransitionAccessor(a.AuxiliaryTransformation->Transition);
    }
    DoubleValue getToolDiameter() override {
        if (codes_->diameterMm) return DoubleValue(*codes_->diameterMm, KVUnits::Millimeter);
        return ConverterFunctions::GetMillingToolDiameter(context_->GetMachining());
    }
    std::optional<int> getNumberOfPasses() override { return codes_->passes; }
    int getStrategyKind() override { return codes_->kind; }
    int getStrategyScheme() override { return codes_->scheme; }
    std::optional<int> getPassForm() override { return codes_->passForm; }
    void hideUnsupportedItems() override { hideUnsupportedItemsOf(codes_->kind); }

private:
    Codes* codes_;
};

class TransitionPage : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadExample("examples/mould/mould.kcam.json");
        machining = Kavri::Testing::FindMachining(loaded, "plunge-rough");
        ASSERT_NE(machining, nullptr);
    }
    void TearDown() override {
        if (host) host->Close();
        Kavri::Kernel::SetCOUNTRY(Kavri::Kernel::Country::International);
    }

    TransitionMarkup& Open() {
        host = std::make_unique<Kavri::Cam::UI::FormHost>(*loaded.document, *machining, ui);
        host->Open();
        user = std::make_unique<Kavri::Cam::UI::ScriptedUser>(*host);
        host->GetForm()->SelectHeaderPage(2);
        return *ui.page;
    }
    void Refresh() { host->GetForm()->UpdateDialog(); }
    const TransitionMarkup::Controls& C() { return ui.page->controls(); }
    TransitionAccessor Group() {
        Plunge::PlungeParametersAccessor a(&machining->GetParameters());
        return TransitionAccessor(a.AuxiliaryTransformation->Transition);
    }
    static bool ItemShown(const kvpf::SelectControl* select, int customId) {
        const int index = select->FindIndexByCustomId(customId);
        return index >= 0 && select->GetItem(index).visible;
    }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    Codes codes;
    // Header pages 0 and 1 stand before the transitions page.
    Kavri::Testing::HeaderPageUI<TestTransitionPage> ui{L"TransitionForm", [this](StrategyForm& form, IStrategyFormContext* context) {
        return std::make_unique<TestTransitionPage>(&form, context, &codes);
    }};
    std::unique_ptr<Kavri::Cam::UI::FormHost> host;
    std::unique_ptr<Kavri::Cam::UI::ScriptedUser> user;
};

// The path scripts use: below the form.
std::string ScriptPath(const kvpf::BaseControl& control) {
    const std::string path = control.GetPath();
    return path.substr(path.find('/') + 1);
}

// Everything the refresh decides, one line per control, for comparisons.
std::string Listing(const kvpf::BaseControl& control) {
    std::ostringstream out;
    out << control.GetPath() << (control.IsVisible() ? " shown" : " hidden") << (control.IsEnabled() ? "" : " disabled");
    if (control.IsLockable()) out << (control.IsLocked() ? " locked" : " unlocked");
    if (auto* select = dynamic_cast<const kvpf::SelectControl*>(&control)) {
        out << " =" << select->GetCustomId() << " [";
        for (const auto& item : select->GetItems())
            if (item.visible) out << item.customId << ' ';
        out << ']';
    }
    if (auto* input = dynamic_cast<const kvpf::NumericInputControl*>(&control)) out << " =" << input->GetValue();
    if (auto* frame = dynamic_cast<const kvpf::FrameControl*>(&control)) out << " '" << frame->GetHeaderText().ToUtf8() << "'";
    out << " hint '" << control.GetHintText().ToUtf8() << "'\n";
    for (const auto& child : control.GetChildren()) out << Listing(*child);
    return out.str();
}

TEST_F(TransitionPage, PairsFollowTheirModeFromTheBuildOn) {
    // The out-group threshold is stored as a length, the others as percentages.
    Group()->OutGroupMinDistanceParams.SetValue(1);
    Open();
    for (int pair = 0; pair < 4; ++pair) {
        SCOPED_TRACE(pair);
        const auto& d = C().pairs[static_cast<size_t>(pair)];
        const bool byValue = pair == TransitionMarkup::OutGroupPair;
        EXPECT_EQ(d.valueToggle->IsLocked(), byValue);
        EXPECT_EQ(d.percentToggle->IsLocked(), !byValue);
        // The build-time lock reached its handler: only the locked side is typed.
        EXPECT_EQ(d.valueInput->IsEnabled(), byValue);
        EXPECT_EQ(d.percentInput->IsEnabled(), !byValue);
        EXPECT_EQ(d.valueToggle->GetName(), CString(L"AreaMinDistanceValueToggle"));
    }
    // The four value toggles share a name; their paths tell them apart.
    std::set<std::string> paths;
    for (const auto& d : C().pairs) paths.insert(d.valueToggle->GetPath());
    EXPECT_EQ(paths.size(), 4u);
    EXPECT_EQ(&user->Find(ScriptPath(*C().pairs[TransitionMarkup::LayerOutGroupPair].valueToggle)),
              C().pairs[TransitionMarkup::LayerOutGroupPair].valueToggle);
}

TEST_F(TransitionPage, TogglesSwitchTheModeAndOneAlwaysStaysLocked) {
    Open();
    const auto& d = C().pairs[TransitionMarkup::OutGroupPair];
    ASSERT_TRUE(d.percentToggle->IsLocked());
    user->Lock(*d.valueToggle);
    EXPECT_EQ(Group()->OutGroupMinDistanceParams.GetValue(), 1);
    EXPECT_TRUE(d.valueToggle->IsLocked());
    EXPECT_FALSE(d.percentToggle->IsLocked());
    EXPECT_TRUE(d.valueInput->IsEnabled());
    EXPECT_FALSE(d.percentInput->IsEnabled());

    // Unlocking the locked toggle is undone.
    user->Lock(*d.valueToggle);
    EXPECT_TRUE(d.valueToggle->IsLocked());
    EXPECT_EQ(Group()->OutGroupMinDistanceParams.GetValue(), 1);

    user->Lock(*d.percentToggle);
    EXPECT_EQ(Group()->OutGroupMinDistanceParams.GetValue(), 0);
    EXPECT_TRUE(d.percentInput->IsEnabled());
    EXPECT_FALSE(d.valueInput->IsEnabled());
    EXPECT_FALSE(d.valueToggle->IsLocked());
}

TEST_F(TransitionPage, PercentageAndValueConvertThroughTheToolDiameter) {
    codes.diameterMm = 10.0;
    Open();
    const auto& d = C().pairs[TransitionMarkup::OutGroupPair];
    const kvtypes::Unit* unit = d.valueInput->GetUnit();
    user->Type(*d.percentInput, "50");
    EXPECT_NEAR(d.valueInput->GetValue(), kvtypes::Unit::Convert(5.0, KVUnits::Millimeter, unit), 1e-9);
    EXPECT_NEAR(Group()->OutGroupMinDistanceValue.GetValueAs(KVUnits::Millimeter), 5.0, 1e-9);

    // Typed as a length: the percentage follows; with no diameter it is 0.
    user->Lock(*d.valueToggle);
    user->Type(*d.valueInput, "2.5");
    EXPECT_NEAR(d.percentInput->GetValue(),
                kvtypes::Unit::Convert(2.5, unit, KVUnits::Millimeter) * 10.0, 1e-9);
    codes.diameterMm = 0.0;
    user->Type(*d.valueInput, "3");
    EXPECT_EQ(d.percentInput->GetValue(), 0.0);
    Refresh();
    EXPECT_EQ(d.percentInput->GetValue(), 0.0);

    // The refresh brings a pair typed as a percentage into step with a new tool.
    user->Lock(*d.percentToggle);
    user->Type(*d.percentInput, "40");
    codes.diameterMm = 20.0;
    Refresh();
    EXPECT_NEAR(d.valueInput->GetValue(), kvtypes::Unit::Convert(8.0, KVUnits::Millimeter, unit), 1e-9);
    // The single thresholds default to the tool diameter in millimetres.
    ASSERT_TRUE(C().areaLargeMinValue->GetDefaultValue());
    EXPECT_NEAR(C().areaLargeMinValue->GetDefaultValue()->GetValueAs(KVUnits::Millimeter), 20.0, 1e-9);
}

TEST_F(TransitionPage, VisibilityFollowsTheStrategyCodes) {
    Open();
    struct Case {
        const char* name;
        int kind, scheme;
        std::optional<int> passForm, passes;
        int transitionType;  // stored before the refresh
        bool typeShown, moveShown, adaptiveShown, groupsShown, pageShown, layerTypeShown, layerFrameShown;
    };
    using T = TransitionMarkup;
    const Case cases[] = {
        {"plunge adaptive", T::Plunge, 1, kAdaptive, {}, kWorkPlane, true, false, true, true, true, true, true},
        {"cusp adaptive", T::ConstantCusp, 5, kAdaptive, {}, kWorkPlane, false, false, true, true, true, false, true},
        {"two-axis scheme 2, two passes", T::TwoAxisProfile, 2, 0, 2, kWorkPlane, true, true, false, false, true, false,
         true},
        {"two-axis scheme 2, one pass", T::TwoAxisProfile, 2, 0, 1, kWorkPlane, true, true, false, false, false, true, true},
        // A two-axis rough's passes take no group pairs: only its layer and area frames show.
        {"two-axis rough", T::TwoAxisProfile, 1, kEquidistant, {}, kStartEndPoint, false, false, false, false, false,
         true, true},
        {"face", T::Face, 0, {}, {}, kWorkPlane, true, false, false, false, true, false, false},
        {"rough cycloid scheme 2", T::Rough, 2, kCycloid, {}, kWorkPlane, false, false, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codes.kind = c.kind;
        codes.scheme = c.scheme;
        codes.passForm = c.passForm;
        codes.passes = c.passes;
        Group()->TransitionType.SetValue(c.transitionType);
        Refresh();
        EXPECT_EQ(C().transitionType->IsVisible(), c.typeShown);
        EXPECT_EQ(C().movementType->IsVisible(), c.moveShown);
        EXPECT_EQ(C().adaptiveFrame->IsVisible(), c.adaptiveShown);
        EXPECT_EQ(C().inGroupFrame->IsVisible(), c.groupsShown);
        EXPECT_EQ(C().outGroupFrame->IsVisible(), c.groupsShown);
        EXPECT_EQ(C().frame->IsVisible(), c.pageShown);
        EXPECT_EQ(C().layerTransitionType->IsVisible(), c.layerTypeShown);
        EXPECT_EQ(C().layerFrame->IsVisible(), c.layerFrameShown);
    }
}

TEST_F(TransitionPage, RoughFirstSchemeReplacesWhatItDoesNotOffer) {
    Group()->InGroupTransitionType.SetValue(kClearancePlane);
    Group()->OutGroupTransitionType.SetValue(kNextLayer);
    Group()->OutGroupMovementType.SetValue(kSurface);
    codes.kind = TransitionMarkup::Rough;
    codes.scheme = 1;
    Open();
    EXPECT_FALSE(ItemShown(C().inGroupTransitionType, kClearancePlane));
    EXPECT_FALSE(ItemShown(C().inGroupTransitionType, kNextLayer));
    EXPECT_FALSE(ItemShown(C().outGroupTransitionType, kNextLayer));
    EXPECT_EQ(Group()->InGroupTransitionType.GetValue(), kStartEndPoint);
    EXPECT_EQ(Group()->OutGroupTransitionType.GetValue(), kStartEndPoint);
    EXPECT_FALSE(ItemShown(C().outGroupMovementType, kSurface));
    // Rough offers no Step but keeps Arc with this scheme.
    EXPECT_FALSE(ItemShown(C().inGroupMovementType, kStep));

    // A hidden movement select ends on Horizontal whatever it held.
    user->SelectIndex(*C().outGroupTransitionType, C().outGroupTransitionType->FindIndexByCustomId(kWorkPlane));
    EXPECT_TRUE(C().outGroupMovementType->IsVisible());
    codes.scheme = 2;
    codes.passForm = 0;
    Refresh();
    user->SelectIndex(*C().outGroupMovementType, C().outGroupMovementType->FindIndexByCustomId(kSurface));
    C().inGroupMovementType->SetIndexByCustomId(kArc);
    user->SelectIndex(*C().outGroupTransitionType, C().outGroupTransitionType->FindIndexByCustomId(kStartEndPoint));
    EXPECT_FALSE(C().outGroupMovementType->IsVisible());
    EXPECT_EQ(Group()->OutGroupMovementType.GetValue(), kHorizontal);
    EXPECT_EQ(Group()->InGroupMovementType.GetValue(), kHorizontal);
}

TEST_F(TransitionPage, LayerTextsOfTheHomeCountry) {
    const auto text = [](const wchar_t* name) {
        return Kavri::Cam::MW::UI::TranslateKey(std::wstring(L"KavriCAM:MillingAuxiliaryTransformationMarkups.TransitionMarkup.") + name);
    };
    codes.kind = TransitionMarkup::ThreeAxisProfile;
    codes.scheme = 0;
    Open();
    const CString translated = C().layerFrame->GetHeaderText();
    EXPECT_EQ(translated, text(L"LayerFrame"));
    Kavri::Kernel::SetCOUNTRY(Kavri::Kernel::Country::Russia);
    Refresh();
    EXPECT_EQ(C().layerFrame->GetHeaderText(), text(L"PassLayerFrame"));
    EXPECT_NE(C().layerFrame->GetHeaderText(), translated);
    EXPECT_EQ(C().layerFrame->GetHintText(), C().layerFrame->GetHeaderText());
    EXPECT_EQ(C().layerOutGroupMovementType->GetHintText(), text(L"PassLayerOutGroupMovementType.Hint"));
    codes.kind = TransitionMarkup::Face;
    Refresh();
    EXPECT_EQ(C().layerFrame->GetHeaderText(), translated);
    EXPECT_FALSE(C().layerFrame->IsVisible());
}

TEST_F(TransitionPage, SecondRefreshChangesNothing) {
    Open();
    // The schemes each kind answers; every refresh also runs the nested ones its selections raise.
    const std::vector<std::pair<int, std::vector<int>>> kinds{
        {1, {1, 2, 3, 4}}, {2, {5, 6, 7}}, {3, {0}}, {4, {0}}, {5, {1, 2}}, {6, {1, 2}}};
    const std::optional<int> forms[] = {kEquidistant, kAdaptive, kCycloid};
    const int stored[] = {kWorkPlane, kNextLayer};
    for (const auto& [kind, schemes] : kinds)
        for (int scheme : schemes)
            for (const auto& form : forms)
                for (int passes : {1, 2})
                    for (int type : stored) {
                        if (passes == 2 && kind != 2 && kind != 5) continue;
                        codes = Codes{kind, scheme, form, passes, {}, 0};
                        auto g = Group();
                        for (auto* member : {&g->TransitionType, &g->InGroupTransitionType, &g->OutGroupTransitionType,
                                             &g->LayerTransitionType, &g->AreaTransitionType})
                            member->SetValue(type);
                        g->InGroupMovementType.SetValue(kArc);
                        g->LayerMovementType.SetValue(kSurface);
                        Refresh();
                        const std::string first = Listing(*C().frame) + Listing(*C().layerFrame) + Listing(*C().areaFrame);
                        Refresh();
                        const std::string second = Listing(*C().frame) + Listing(*C().layerFrame) + Listing(*C().areaFrame);
                        ASSERT_EQ(first, second) << "kind " << kind << " scheme " << scheme << " form "
                                                 << form.value_or(-1) << " passes " << passes << " type " << type;
                    }
}

TEST_F(TransitionPage, RefreshRunsThroughTheTab) {
    Open();
    codes.dialogRefreshes = 0;
    // A transition-type change refreshes through the markup's interface, so the tab refreshes too.
    user->SelectIndex(*C().inGroupTransitionType, C().inGroupTransitionType->FindIndexByCustomId(kStartEndPoint));
    EXPECT_GE(codes.dialogRefreshes, 1);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
