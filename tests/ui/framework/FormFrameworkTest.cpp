// The strategy form frame: tabs and their hooks, sub-page containers, the
// update guard, the validity marks, and the shared value and compensation
// blocks, over a machining typed as a two-axis profile whose validator the
// test scripts.

#include "SampleForm.h"
#include "ScriptedStrategy.h"

#include "tests/ui/framework/TestForms.h"
#include "engine/strategies/wireframe/TwoAxisProfileParametersAccessor.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/Text.h"
#include "ui/framework/CompensationControls.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormValidity.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/ValueMarkups.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace Kavri::Cam::MW::UI {
template <>
struct StrategyFormTraits<Testing::ScriptedStrategy> {
    using ParametersAccessor = Wireframe::TwoAxisProfileParametersAccessor;
};
}  // namespace Kavri::Cam::MW::UI

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::UI;
using Testing::ScriptedStrategy;
using Wireframe::TwoAxisProfileParametersAccessor;

namespace {

using Log = std::vector<std::string>;

// A tab that writes every hook into the log and builds what the test asks.
class RecordingTab : public TStrategyFormTab<ScriptedStrategy> {
public:
    RecordingTab(StrategyForm* form, CString id, IStrategyFormContext* context, Log* log)
        : TStrategyFormTab(form, std::move(id), context), log_(log) {}

    std::function<void(RecordingTab&, StrategyFormBuilder&)> build;
    std::function<void(RecordingTab&)> update;

    void BuildUI(StrategyFormBuilder&& builder) override {
        Note("BuildUI");
        if (build) build(*this, builder);
    }
    void AddExternalControls(ExternalControlsContext&) override { Note("External"); }
    void UpdateDialog() override {
        Note("UpdateDialog");
        if (update) update(*this);
    }
    void UpdateModel() override { Note("UpdateModel"); }
    void UpdateManips(IManipulatorContext&) override { Note("Manips"); }
    void UpdateSelectionFilters(kvpf::ObjectSelectControl*, CFilterOrSet&) override { Note("Filters"); }
    void ReactToHeaderSelectIndexChanged(int index, const IHeaderSelectItem*) override {
        Note("Header" + std::to_string(index));
    }

private:
    void Note(const std::string& what) {
        if (log_) log_->push_back(GetTabId().ToUtf8() + "." + what);
    }
    Log* log_;
};

using Kavri::Testing::LambdaUI;

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ResetScript();
        machining.GetParameters().SetType(TwoAxisProfileParametersAccessor::GetType(), false);
        machining.SetStrategy(ScriptedStrategy::UID, std::make_unique<ScriptedStrategy>());
        machining.SetDocument(&document);
    }

    StrategyForm& Open() {
        host = std::make_unique<Kavri::Cam::UI::FormHost>(document, machining, ui);
        host->Open();
        return static_cast<StrategyForm&>(*host->GetForm());
    }

    // `build` and `update` are set before the form builds the tab.
    RecordingTab& Add(StrategyForm& form, const wchar_t* id,
                      std::function<void(RecordingTab&, StrategyFormBuilder&)> build = {},
                      std::function<void(RecordingTab&)> update = {}) {
        auto tab = std::make_unique<RecordingTab>(&form, id, form.GetCtx(), &log);
        tab->build = std::move(build);
        tab->update = std::move(update);
        RecordingTab& made = *tab;
        form.AddTab(std::move(tab));
        return made;
    }

    TwoAxisProfileParametersAccessor Parameters() { return TwoAxisProfileParametersAccessor(&machining.GetParameters()); }

    CKvw32Doc document;
    Machining machining;
    LambdaUI ui{L"TestForm"};
    Log log;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host;
};

kvpf::BaseControl* Child(kvpf::BaseControl* parent, const wchar_t* name) {
    kvpf::BaseControl* found = nullptr;
    parent->Visit([&](kvpf::BaseControl& c) {
        if (&c != parent && c.GetName() == CString(name)) found = &c;
        return !found;
    });
    return found;
}

// ---------------------------------------------------------------- form and tabs

TEST_F(FormTest, TabsGetFrameAndHeaderItemAndEveryHookInOrder) {
    ui.addTabs = [&](StrategyForm& form) {
        Add(form, L"Geometry");
        Add(form, L"Strategy");
    };
    StrategyForm& form = Open();
    auto* root = form.GetRootControl();
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[0]->GetName(), CString(L"Geometry"));
    EXPECT_EQ(form.GetTabs()[0]->GetPageFrame(), root->GetChildren()[0].get());
    ASSERT_NE(form.GetCtx()->FindHeaderSelectItem(L"GeometryHeader"), nullptr);
    EXPECT_EQ(form.GetCtx()->FindHeaderSelectItem(L"StrategyHeader")->GetPageIndex(), 1);
    EXPECT_EQ(log, (Log{"Geometry.BuildUI", "Strategy.BuildUI", "Geometry.External", "Strategy.External",
                        "Geometry.UpdateDialog", "Strategy.UpdateDialog", "Geometry.Header0", "Strategy.Header0",
                        "Geometry.Filters", "Strategy.Filters", "Geometry.Manips", "Strategy.Manips"}));
    EXPECT_EQ(form.GetHelpTopicCommand(), 35);
}

TEST_F(FormTest, AFormWithoutTabsAnswersEveryHookAndStillChecksTheMachining) {
    StrategyForm& form = Open();
    EXPECT_GT(Testing::Script().validatorsCreated, 0);
    // A filter left from before goes even though no tab adds one.
    form.GetFilterSet().AddFilter(MakeTypeFilter(107));
    form.RunUpdateSelectionFilters();
    EXPECT_TRUE(form.GetFilterSet().IsEmpty());
    form.UpdateModel();
    host->Close();
}

TEST_F(FormTest, AnUpdateAskedDuringAnUpdateIsDroppedAndAThrowingOneLeavesTheFormUsable) {
    RecordingTab* tab = nullptr;
    int updates = 0;
    bool fail = false;
    ui.addTabs = [&](StrategyForm& form) {
        tab = &Add(form, L"Strategy", {}, [&](RecordingTab& self) {
            ++updates;
            EXPECT_TRUE(form.IsBusy() || updates == 1);
            self.UpdateDialogOrModel(false);  // nested: dropped
            if (fail) throw std::runtime_error("refresh failed");
        });
    };
    StrategyForm& form = Open();
    updates = 0;
    tab->UpdateDialogOrModel(false);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(form.IsBusy());

    fail = true;
    EXPECT_THROW(tab->UpdateDialogOrModel(false), std::runtime_error);
    EXPECT_FALSE(form.IsBusy());
    fail = false;
    tab->UpdateDialogOrModel(false);
    EXPECT_EQ(updates, 3);
}

// ---------------------------------------------------------------- sub-page containers

TEST_F(FormTest, SubPagesFollowTheirPredicatesAndTheTabControlKeepsAShownPage) {
    bool showStart = true, showApproach = true;
    ProxyTab* tabs = nullptr;
    ui.addTabs = [&](StrategyForm& form) {
        auto multi = std::make_unique<MultiFormTab>(&form, L"Auxiliary");
        auto& tabbed = multi->SubTab<TabFormTab>(L"!Tab", {});
        tabbed.SubTab<RecordingTab>(L"StartAndEnd", [&](IStrategyFormTab&) { return showStart; }, form.GetCtx(), &log);
        tabbed.SubTab<RecordingTab>(L"Approach", [&](IStrategyFormTab&) { return showApproach; }, form.GetCtx(), &log);
        // No predicate on a plain page: always shown.
        multi->SubTab<RecordingTab>(L"Plain", {}, form.GetCtx(), &log);
        tabs = &tabbed;
        form.AddTab(std::move(multi));
    };
    StrategyForm& form = Open();
    auto* tabControl = static_cast<TabFormTab*>(tabs)->GetTabControl();
    kvpf::BaseControl* start = Child(form.GetRootControl(), L"!StartAndEnd");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetParent(), tabControl);
    EXPECT_EQ(start->GetLabelPosition(), 1);
    EXPECT_TRUE(tabControl->IsCurrentTabSerialized());
    kvpf::BaseControl* tabsContainer = Child(form.GetRootControl(), L"!!Tab");
    kvpf::BaseControl* plain = Child(form.GetRootControl(), L"!Plain");

    // Header pages and external controls stay with the container.
    for (const std::string& entry : log) {
        EXPECT_EQ(entry.find("Header"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("External"), std::string::npos) << entry;
    }

    struct Case {
        bool start, approach;
        int currentBefore, currentAfter;
        bool containerShown;
    };
    const Case cases[] = {
        {true, true, 1, 1, true},     // a shown current page stays
        {false, true, 0, 1, true},    // a hidden one gives way to the first shown
        {true, false, 1, 0, true},
        {false, false, 0, 1, false},  // none shown: the last page, and the container hides
    };
    for (const Case& c : cases) {
        tabControl->SetCurrentTab(c.currentBefore);
        showStart = c.start;
        showApproach = c.approach;
        form.UpdateDialog();
        EXPECT_EQ(tabControl->GetCurrentTab(), c.currentAfter) << c.start << c.approach;
        EXPECT_EQ(tabsContainer->IsVisible(), c.containerShown) << c.start << c.approach;
        EXPECT_TRUE(plain->IsVisible());
    }
}

// ---------------------------------------------------------------- markup tabs

struct PathMarkup : IFormMarkup {
    std::vector<std::string> path;
    int refreshes = 0;
    kvpf::NumericInputControl* input = nullptr;
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& groups) override {
        for (const AggregateParameterAccessor* group : groups)
            path.push_back(group->GetParameterDescriptor()->GetSystemName().ToUtf8());
        auto* speed = static_cast<const AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>*>(groups.back());
        input = builder.AddNumericInput(const_cast<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>*>(speed)
                                            ->Get()
                                            ->Total);
    }
    void updateMarkupDialog() override { ++refreshes; }
};

class ApproachPage : public TGeneralFormMarkup<ScriptedStrategy, PathMarkup> {
public:
    using TGeneralFormMarkup::TGeneralFormMarkup;
    int asked = 0;
    AggregateAccessorList GetAggregateAccessors(TwoAxisProfileParametersAccessor& accessor) override {
        ++asked;
        return {&accessor.MachiningRegimes, &accessor.MachiningRegimes->ApproachFeedRate};
    }
};

TEST_F(FormTest, AMarkupTabBuildsOverItsGroupPathAndRefreshesThroughItsTab) {
    ApproachPage* page = nullptr;
    ui.addTabs = [&](StrategyForm& form) {
        auto made = std::make_unique<ApproachPage>(&form, L"Regimes", form.GetCtx());
        page = made.get();
        form.AddTab(std::move(made));
    };
    Open();
    EXPECT_EQ(page->asked, 2);
    EXPECT_EQ(page->path, (std::vector<std::string>{"MachiningRegimes", "ApproachFeedRate"}));
    const auto id = page->input->GetBinding()->GetFullParameterId();
    ASSERT_EQ(id.size(), 3u);
    EXPECT_EQ(id[0].id, Parameters().MachiningRegimes.GetParameterUID());
    page->refreshes = 0;
    static_cast<IFormMarkup&>(*page).updateMarkupDialog();
    EXPECT_EQ(page->refreshes, 2);  // its own, then once more through the tab
}

// ---------------------------------------------------------------- small operations

TEST(FormBuilding, ParseUuidStringTakesBothFormsAndNamesWhatIsWrong) {
    const UniqueIdentifier expected = UniqueIdentifier::FromString(L"6FC33699-69FB-4C42-9E21-BBD2BD67E909");
    for (const char* text : {"6FC33699-69FB-4C42-9E21-BBD2BD67E909", "6fc33699-69fb-4c42-9e21-bbd2bd67e909",
                             "{6FC33699-69fb-4C42-9E21-BBD2BD67E909}"})
        EXPECT_EQ(ParseUuidString(text), expected) << text;
    EXPECT_EQ(ParseUuidString("6FC33699-69FB-4C42-9E21-BBD2BD67E909").bytes[0], 0x99);  // first group little-endian

    const std::string form = "a string of the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX or "
                             "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} is expected";
    const std::pair<const char*, std::string> bad[] = {
        {"6FC33699-69FB-4C42-9E21-BBD2BD67E90", form},                           // 35
        {"6FC33699-69FB-4C42-9E21-BBD2BD67E9099", form},                         // 37
        {"", form},
        {"(6FC33699-69FB-4C42-9E21-BBD2BD67E909)", "missing opening and/or closing brace"},
        {"{6FC33699-69FB-4C42-9E21-BBD2BD67E909 ", "missing opening and/or closing brace"},
        {"6FC33699+69FB-4C42-9E21-BBD2BD67E909", form},
        {"{6FC33699-69FB-4C42-9E21+BBD2BD67E909}", form},
        {"6FC33699-69FB-4C42-9E21-BBD2BD67E90G", "non-hex-digit character"},
    };
    for (const auto& [text, message] : bad) {
        try {
            ParseUuidString(text);
            ADD_FAILURE() << text << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), message) << text;
        }
    }
}

TEST(FormBuilding, PrecisionFollowsTheRangesLowerLimit) {
    const kvtypes::Unit* mm = KVUnits::Millimeter.GetUnit();
    const kvtypes::Unit* m = KVUnits::Meter.GetUnit();
    struct Case {
        double min;
        const kvtypes::Unit* rangeUnit;
        double precision;
    };
    const Case cases[] = {{2e-5, mm, 1e-5}, {1e-6, mm, 1e-6}, {0.0, mm, 0.0}, {0.5, mm, 0.0}, {2e-8, m, 1e-5}};
    for (const Case& c : cases) {
        auto input = kvpf::NumericInputControl::Create(L"In");
        input->SetUnit(mm);
        input->SetPrecision(0.25);
        input->SetMin(DoubleValue(c.min, c.rangeUnit));
        SetPrecisionFromRangeMin(input.get());
        EXPECT_NEAR(input->GetPrecision(), c.precision, c.precision * 1e-9) << c.min;
    }
    auto unitless = kvpf::NumericInputControl::Create(L"Count");
    unitless->SetPrecision(1);
    unitless->SetMin(2.0);
    SetPrecisionFromRangeMin(unitless.get());
    EXPECT_EQ(unitless->GetPrecision(), 1);
}

TEST(FormValidity, DigitCheckCountsSignificantDigits) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"1234567890123.45", true},    // fifteen digits
        {L"123456789012.45", false},    // fourteen
        {L"100000000000000", false},    // trailing zeros do not count
        {L"-0.000000000000001", true},  // the point then leads, the zeros after it count
        {L"12345678901234", false},     // 14 characters never
        {L"1234567890123456", true},
        {L"  12345678901.5  ", false},
    };
    for (const auto& [text, warns] : cases) EXPECT_EQ(MayExceedRelativeAccuracy(CString(text)), warns) << CString(text).ToUtf8();
}

// ---------------------------------------------------------------- validity marks

class MarksTest : public FormTest {
protected:
    // One page: the approach feed's total, the cutter offset, the elements list.
    void Build() {
        ui.addTabs = [this](StrategyForm& form) {
            Add(form, L"Strategy", [this](RecordingTab& self, StrategyFormBuilder& builder) {
                auto p = self.GetParametersAccessor();
                auto& feed = p.MachiningRegimes->ApproachFeedRate;
                total = builder.CreateSubBuilder({&p.MachiningRegimes, &feed}).AddNumericInput(feed->Total);
                total->SetMin(1e-6);
                auto& strategy = p.Strategy;
                auto& compensation = strategy->CutterRadiusCompensation;
                offset = builder.CreateSubBuilder({&strategy, &compensation}).AddNumericInput(compensation->Offset);
                elements = builder.CreateSubBuilder({&p.Geometry}).AddObjectSelect(p.Geometry->Elements);
            });
        };
        form = &Open();
    }
    void Fail(std::function<void(Auxiliary::BaseValidityChecker&, TwoAxisProfileParametersAccessor&)> checks) {
        Testing::Script().validate = [this, checks](Auxiliary::BaseValidityChecker& checker) {
            auto p = Parameters();
            checks(checker, p);
            return false;
        };
    }

    StrategyForm* form = nullptr;
    kvpf::NumericInputControl* total = nullptr;
    kvpf::NumericInputControl* offset = nullptr;
    kvpf::ObjectSelectControl* elements = nullptr;
};

TEST_F(MarksTest, MessagesLandOnTheControlsOfTheirParameters) {
    Build();
    Fail([](Auxiliary::BaseValidityChecker& checker, TwoAxisProfileParametersAccessor& p) {
        {
            auto path = checker.PushParametersPath(p.Strategy);
            auto inner = checker.PushParametersPath(p.Strategy->CutterRadiusCompensation);
            auto asserted = checker.ForceAssertedParameter(p.Strategy->CutterRadiusCompensation->Offset);
            checker.ExpectTrue(false, L"Offset too large");
        }
        {
            // Filed without its group path: found through the parameter's own id.
            auto warning = checker.Warning();
            auto asserted = checker.ForceAssertedParameter(p.MachiningRegimes->ApproachFeedRate->Total);
            checker.ExpectTrue(false, L"Slow approach");
        }
        {
            // An item of a list: the list as a whole shows it too.
            auto path = checker.PushParametersPath(p.Geometry);
            auto item = checker.PushParametersPath(p.Geometry->Elements, 0);
            auto asserted = checker.ForceAssertedParameter(p.Geometry->CutSide);
            checker.ExpectTrue(false, L"Open contour");
        }
    });
    form->UpdateDialog();
    EXPECT_EQ(offset->GetErrorText(), CString(L"Offset too large"));
    EXPECT_TRUE(offset->IsInBlockingError());
    EXPECT_EQ(total->GetErrorText(), CString(L"Slow approach"));
    EXPECT_FALSE(total->IsInBlockingError());
    EXPECT_EQ(elements->GetErrorText(), CString(L"Open contour"));

    Testing::Script().validate = [](Auxiliary::BaseValidityChecker&) { return true; };
    form->UpdateDialog();
    EXPECT_TRUE(offset->GetErrorText().IsEmpty());
    EXPECT_FALSE(offset->IsInBlockingError());
}

TEST_F(MarksTest, TheFormsOwnChecksRunOnlyWhenTheValidatorFails) {
    Build();
    total->UserType(L"0");
    offset->UserType(L"1234567890123.45");
    EXPECT_TRUE(total->GetErrorText().IsEmpty());  // a valid machining leaves no mark
    EXPECT_TRUE(offset->GetErrorText().IsEmpty());

    // The marks come with the change: the typed text is still in the box.
    Fail([](Auxiliary::BaseValidityChecker& checker, TwoAxisProfileParametersAccessor&) { checker.ExpectTrue(false, L"x"); });
    offset->UserType(L"1234567890123.45");
    EXPECT_EQ(total->GetErrorText().str().find(total->GetLabel().str() + L" \u2265 "), 0u) << total->GetErrorText().ToUtf8();
    EXPECT_TRUE(total->IsInBlockingError());
    EXPECT_EQ(offset->GetErrorText(),
              Kavri::I18n::Translate(L"KavriCAM:MW.UI.StrategyForm.UiValidityChecker.Error.RelativeAccuracyRealNumberMayBeExceeded"));
    EXPECT_FALSE(offset->IsInBlockingError());

    // A limit set after building is no default limit: not examined.
    total->SetMin(0.5);
    form->UpdateDialog();
    EXPECT_TRUE(total->GetErrorText().IsEmpty());
}

// ---------------------------------------------------------------- value markups

class MarkupTest : public FormTest {
protected:
    using Speed = AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>;
    using Retract = AggregateParameterAccessorT<Milling::RetractFeedRateWrapperParametersAccessor>;

    Speed ApproachGroup() { return Parameters().MachiningRegimes->ApproachFeedRate; }
    Retract RetractGroup() { return Parameters().MachiningRegimes->CompoundRetractFeedRate; }

    void Build() {
        ui.addTabs = [this](StrategyForm& form) {
            auto build = [this](RecordingTab& self, StrategyFormBuilder& builder) {
                auto onChanged = [this, &self] {
                    ++changes;
                    self.UpdateDialogOrModel(false);
                };
                approach = std::make_unique<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>>(
                    [this] { return ApproachGroup(); }, builder, onChanged);
                auto retractSpeed = std::make_unique<VPMarkupWithAltHint>(
                    [this] { return RetractGroup()->RetractFeedRate; }, builder, onChanged, [] { return false; });
                retract = std::make_unique<FeedRateModeLabels>(
                    std::move(retractSpeed), [this] { return RetractGroup()->IsRapidRetractFeedRate; },
                    [this] { return RetractGroup()->UseLeadOutFeedRate; });
            };
            Add(form, L"Regimes", build, [this](RecordingTab&) {
                if (approach) approach->UpdateLocks();
                if (retract) retract->UpdateLocks();
            });
        };
        form = &Open();
    }

    StrategyForm* form = nullptr;
    std::unique_ptr<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>> approach;
    std::unique_ptr<FeedRateModeLabels> retract;
    int changes = 0;
};

TEST_F(MarkupTest, LockingChoosesBetweenValueAndPercentage) {
    ApproachGroup()->IsTotal.SetValue(false);
    Build();
    auto* percentage = approach->GetPercentageInput();
    auto* total = approach->GetTotalInput();
    ASSERT_TRUE(percentage->IsLocked());
    ASSERT_FALSE(total->IsLocked());
    EXPECT_EQ(approach->GetGrid()->GetName(), CString(L"ApproachFeedRate"));
    EXPECT_EQ(percentage->GetFakeUnit(), CString(L"%"));

    const DoubleValue before = ApproachGroup()->Total.GetValue();
    percentage->UserToggleLock();  // the chosen one stays chosen
    EXPECT_TRUE(percentage->IsLocked());
    EXPECT_FALSE(ApproachGroup()->IsTotal.GetValue());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ApproachGroup()->Total.GetValue().GetValue(), before.GetValue());

    total->UserToggleLock();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ApproachGroup()->IsTotal.GetValue());
    EXPECT_TRUE(ApproachGroup()->Percentage.GetValue().IsFromSource());
    EXPECT_FALSE(ApproachGroup()->Total.GetValue().IsFromSource());
    EXPECT_TRUE(total->IsLocked());
    EXPECT_FALSE(percentage->IsLocked());
}

TEST_F(MarkupTest, SetValueWritesTheTotalAndKeepsTheMode) {
    ApproachGroup()->IsTotal.SetValue(false);
    Build();
    approach->SetValue(DoubleValue(250, KVUnits::MillimeterPerMinute));
    EXPECT_FALSE(ApproachGroup()->IsTotal.GetValue());
    EXPECT_NEAR(ApproachGroup()->Total.GetValue().GetValueAs(KVUnits::MillimeterPerMinute), 250, 1e-9);
    EXPECT_TRUE(ApproachGroup()->Total.GetValue().IsFromSource());
    EXPECT_EQ(changes, 1);
}

TEST_F(MarkupTest, RapidAndBottomRowsExcludeEachOtherAndTheInputs) {
    Build();
    kvpf::StaticTextControl* rapid = retract->GetRapidText();
    kvpf::StaticTextControl* bottom = retract->GetBottomText();
    EXPECT_EQ(rapid->GetText(), Kavri::I18n::Translate(L"KavriCAM:MW.HoleMakingMachiningFitsForm.RapidFeedRateMode"));
    EXPECT_EQ(retract->GetMarkup().GetGrid()->GetRowCount(), 2);

    rapid->UserToggleLock();
    EXPECT_TRUE(RetractGroup()->IsRapidRetractFeedRate.GetValue());
    EXPECT_FALSE(RetractGroup()->UseLeadOutFeedRate.GetValue());
    EXPECT_FALSE(retract->GetMarkup().GetPercentageInput()->IsLocked());
    EXPECT_FALSE(retract->GetMarkup().GetTotalInput()->IsLocked());

    bottom->UserToggleLock();
    EXPECT_TRUE(RetractGroup()->UseLeadOutFeedRate.GetValue());
    EXPECT_FALSE(RetractGroup()->IsRapidRetractFeedRate.GetValue());
    EXPECT_TRUE(bottom->IsLocked());
    EXPECT_FALSE(rapid->IsLocked());

    retract->GetMarkup().GetTotalInput()->UserToggleLock();
    EXPECT_FALSE(RetractGroup()->UseLeadOutFeedRate.GetValue());
    EXPECT_FALSE(RetractGroup()->IsRapidRetractFeedRate.GetValue());
    EXPECT_FALSE(bottom->IsLocked());
    EXPECT_TRUE(retract->GetMarkup().GetTotalInput()->IsLocked());
}

TEST_F(FormTest, RapidOrFeedOffersTheRapidTraverseWhileItIsAvailable) {
    std::unique_ptr<RapidOrFeedRateMarkup> leadOut;
    int changes = 0;
    auto regimes = [this] { return Parameters().MachiningRegimes; };
    ui.addTabs = [&](StrategyForm& form) {
        Add(form, L"Regimes", [&](RecordingTab& self, StrategyFormBuilder& builder) {
            auto p = self.GetParametersAccessor();
            leadOut = std::make_unique<RapidOrFeedRateMarkup>(
                [regimes] { return regimes()->IsRapidLeadOutFeedRate; }, p.MachiningRegimes->ZNegFeedRate,
                std::function<DoubleValue()>{}, builder, [&] { ++changes; }, 0);
        }, [&](RecordingTab&) {
            if (leadOut) leadOut->UpdateLocks();
        });
    };
    StrategyForm& form = Open();
    EXPECT_EQ(leadOut->GetGrid()->GetName(), CString(L"ZNegFeedRateGrid"));
    EXPECT_EQ(leadOut->GetGrid()->FindCell(leadOut->GetRapidText())->GetColumn(), 0);
    EXPECT_TRUE(leadOut->GetFeedInput()->IsLocked());

    leadOut->GetRapidText()->UserToggleLock();
    EXPECT_TRUE(regimes()->IsRapidLeadOutFeedRate.GetValue());
    EXPECT_EQ(changes, 1);
    form.UpdateDialog();
    EXPECT_FALSE(leadOut->GetFeedInput()->IsLocked());

    // Without the rapid choice the feed is chosen before the text goes.
    leadOut->SetRapidAvailable(false);
    EXPECT_FALSE(regimes()->IsRapidLeadOutFeedRate.GetValue());
    EXPECT_FALSE(leadOut->GetRapidText()->IsVisible());
    EXPECT_FALSE(leadOut->GetFeedInput()->IsLockable());
}

TEST_F(FormTest, MarkupsFollowTheHeaderPage) {
    ui.addTabs = [&](StrategyForm& form) {
        Add(form, L"Geometry");
        Add(form, L"Strategy");
    };
    StrategyForm& form = Open();
    std::vector<bool> plain, captured;
    PageActivation::FollowPage(form, [] { return 1; }, [&](bool on) { plain.push_back(on); });
    PageActivation::FollowPageCaptured(form, [] { return 1; }, [&](bool on) { captured.push_back(on); });
    form.SelectHeaderPage(1);
    form.SelectHeaderPage(0);
    EXPECT_EQ(plain, (std::vector<bool>{true, false}));
    // Captured on page 0: page 1 is the markup's, but the captured page is no longer current.
    EXPECT_EQ(captured, (std::vector<bool>{false, false}));
    EXPECT_TRUE(PageActivation::IsCapturedPageCurrent(form, 0));
}

// ---------------------------------------------------------------- compensation and contact

TEST_F(FormTest, CompensationTypeDecidesWhichControlsShow) {
    std::shared_ptr<CutterCompensationControl> block;
    ToolPointContactControls contact;
    ui.addTabs = [&](StrategyForm& form) {
        auto build = [&](RecordingTab& self, StrategyFormBuilder& builder) {
            auto p = self.GetParametersAccessor();
            StrategyFormBuilder inStrategy = builder.CreateSubBuilder({&p.Strategy});
            block = CutterCompensationControl::InExpander(L"Compensation", self, inStrategy, p.Strategy->CutterRadiusCompensation);
            contact = BuildToolPointContactExpander(inStrategy, *self.GetContext(), p.Strategy->ToolPointContact);
        };
        Add(form, L"Strategy", build, [&](RecordingTab&) {
            if (block) block->UpdateVisibility(true);
        });
    };
    Open();
    struct Case {
        int type;
        bool side, offset;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, true}, Case{3, false, false}}) {
        block->GetTypeSelect()->UserSelect(block->GetTypeSelect()->FindIndexByCustomId(c.type));
        host->GetForm()->UpdateDialog();
        EXPECT_EQ(Parameters().Strategy->CutterRadiusCompensation->CutterRadiusCompensationType.GetValue(), c.type);
        EXPECT_EQ(block->GetSideSelect()->IsVisible(), c.side) << c.type;
        EXPECT_EQ(block->GetOffsetInput()->IsVisible(), c.offset) << c.type;
    }
    // The two-axis profile knows the automatic contact point only.
    EXPECT_EQ(contact.expander->GetName(), CString(L"!ToolPointContactExpander"));
    EXPECT_FALSE(contact.select->IsEnabled());
    EXPECT_TRUE(contact.hint->IsVisible());
}

TEST(ToolPointContact, SeveralContactModesLeaveTheSelectEnabledAndTheHintHidden) {
    auto mode = FormsTest::Descriptor(L"ToolPointContact", std::make_unique<IntValue>(0));
    mode->SetEnumValues(ParameterEnumMode::Restricted, FormsTest::Enum(L"ToolPointContact", {{0, L"Auto"}, {1, L"Center"}}));
    auto type = std::make_shared<ParametersType>(CString(L"T"), UniqueIdentifier::FromWords(7, 7, 7, 7), 1,
                                                 std::vector<std::shared_ptr<ParameterDescriptor>>{mode});
    Kavri::Cam::Parameters set(type);
    Kavri::Cam::UI::StrategyFormContext context(nullptr, nullptr);
    auto container = kvpf::GroupControl::Create(L"Page");
    StrategyFormBuilder builder(nullptr, container.get());
    ToolPointContactControls contact = BuildToolPointContactExpander(builder, context, IntParameterAccessor(&set, mode));
    EXPECT_TRUE(contact.select->IsEnabled());
    EXPECT_FALSE(contact.hint->IsVisible());
    EXPECT_EQ(contact.select->GetItemCount(), 2);
}

}  // namespace

namespace {
TEST(FormTexts, EveryKeyTheFormFrameShowsHasAnEnglishText) {
    for (const wchar_t* key : {
             L"KavriCAM:MW.UI.StrategyForm.UiValidityChecker.Error.RelativeAccuracyRealNumberMayBeExceeded",
             L"KavriCAM:MW.HoleMakingMachiningFitsForm.RapidFeedRateMode",
             L"KavriCAM:MW.MillingMachiningFitsForm.BottomFeedRateMode",
             L"KavriCAM:MW.HoleMakingMachiningFitsForm.FixValueButton.Hint",
             L"KavriCAM:MW.HoleMakingMachiningFitsForm.ClearValueButton.Hint",
             L"KavriCAM:MW.Parameters.StrategyBase.CutterRadiusCompensation.Hint",
             L"KavriCAM:MW.Parameters.Trace",
             L"KavriCAM:MW.Parameters.MachiningOnlyAutoPointContactSupported",
             L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.MovementLevelMarkup.ZInherited.Hint",
             L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.MovementLevelMarkup.ZNotInherited.Hint",
         })
        EXPECT_NE(Kavri::I18n::Translate(key), CString(key)) << CString(key).ToUtf8();
}
}  // namespace

}  // namespace KAVRI_UNIT_ID
