// The pieces the turning geometry pages share, on a small page over the
// cut-off group of examples/shaft's part-off machining.

#include "TestNames.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "tests/ui/framework/PageTexts.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Text.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/turning/geometry/TurningGeometryTabBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;
namespace HostUI = Kavri::Cam::UI;

namespace {

using namespace Kavri::Testing::PageTexts;

// The cut-off geometry controls the pieces work on: source, element or part
// with its button, the three limits, the part display with PartBtn and
// LockBtn, AxialOffset and UseStock.
class CutOffPiecesTab : public TurningGeometryTabBase<CutOffStrategy> {
public:
    using TurningGeometryTabBase::TurningGeometryTabBase;

    void BuildUI(MW::UI::StrategyFormBuilder&& builder) override {
        CutOffParametersAccessor p = GetParametersAccessor();
        CutOffGeometryParametersAccessor& g = *p.Geometry.Get();
        MW::UI::StrategyFormBuilder root = builder.CreateSubBuilder({&p.Geometry});
        sourceGeometrySelect = root.AddSelect(g.SourceGeometry);
        elementSelect = root.AddObjectSelect(g.Element);
        partGeometrySelect = root.Add(kvpf::ObjectSelectControl::Create());
        partElementsButton = partGeometrySelect->AddButton(CString());
        WireSourceGeometry();

        axis = AddLimitationMarkup(root, p.Geometry, g.Axis, [](CutOffParametersAccessor& a) -> CompoundMember& { return a.Geometry->Axis; }, false);
        outer = AddLimitationMarkup(root, p.Geometry, g.OuterDiameter,
                                    [](CutOffParametersAccessor& a) -> CompoundMember& { return a.Geometry->OuterDiameter; }, true);
        inside = AddLimitationMarkup(root, p.Geometry, g.InsideDiameter,
                                     [](CutOffParametersAccessor& a) -> CompoundMember& { return a.Geometry->InsideDiameter; }, true);
        SetManipulatorMarkups(axis, axis, outer, inside, true);

        allowanceGeometrySelect = root.Add(kvpf::ObjectSelectControl::Create());
        partButton = allowanceGeometrySelect->AddButton(CString(L"PartBtn"));
        lockButton = allowanceGeometrySelect->AddButton(CString(L"LockBtn"));
        WirePartButtons();
        lockableInput = root.AddNumericInput(g.AxialOffset);
        SetLockable([](CutOffParametersAccessor& a) -> DoubleParameterAccessor& { return a.Geometry->AxialOffset; });
        SetAllowanceFromModel(g.AxialOffset.GetValue().IsFromSource());
        useStockCheck = root.AddCheckBox(g.UseStock);
    }
    void UpdateDialog() override {
        CutOffParametersAccessor p = GetParametersAccessor();
        const bool userDefined = p.Geometry->SourceGeometry.GetValue() == kSourceUserDefined;
        partGeometrySelect->SetVisible(!userDefined);
        partElementsButton->SetVisible(!userDefined);
        elementSelect->SetVisible(userDefined);
        UpdateUseStock(p.Geometry->UseStock);
        UpdateLimitationMarkups();
        UpdatePartButtons();
        UpdateInheritedMarks();
    }
    void UpdateModel() override { UpdateDialog(); }

    Markup axis, outer, inside;
};

using Kavri::Testing::LambdaUI;

class TurningGeometryPieces : public ::testing::Test {
protected:
    void SetUp() override {
        kvpf::UiDispatcher::Instance().Reset();
        loaded = Kavri::Testing::LoadExample("examples/shaft/shaft.kcam.json");
        machining = Kavri::Testing::FindMachining(loaded, "part-off");
        ASSERT_NE(machining, nullptr);
    }
    void TearDown() override {
        if (host) host->Close();
        kvpf::UiDispatcher::Instance().Reset();
    }

    CutOffPiecesTab& Open() {
        return Kavri::Testing::OpenSinglePage(ui, tab_, L"Geometry", host, *loaded.document, *machining);
    }
    CutOffParametersAccessor Parameters() { return CutOffStrategy::GetParameters(*machining); }
    void RemovePart() { machining->GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr); }
    void RemoveStock() { machining->GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), nullptr); }
    std::vector<GenericObjectInfo> PartItems() {
        const DirectGeometryAccessor geometry(&machining->GetGeometrySet());
        return CamGeometryWrap::ToObjectInfo(CutOffStrategyAux::GetGeometriesFromPart(geometry.GetPart(true), geometry.GetMCS(true)));
    }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    LambdaUI ui{L"TurningGeometryTestForm"};
    std::unique_ptr<HostUI::FormHost> host;
    CutOffPiecesTab* tab_ = nullptr;
};

// ------------------------------------------------------------ element list

TEST_F(TurningGeometryPieces, UserDefinedShowsTheElementSelectorTwentyMillisecondsLater) {
    CutOffPiecesTab& tab = Open();
    auto& dispatcher = kvpf::UiDispatcher::Instance();
    tab.sourceGeometrySelect->UserSelect(tab.sourceGeometrySelect->FindIndexByCustomId(kSourceUserDefined));
    EXPECT_NE(host->GetForm()->GetActiveObjectSelect(), tab.elementSelect);
    dispatcher.AdvanceAndRun(19);
    EXPECT_NE(host->GetForm()->GetActiveObjectSelect(), tab.elementSelect);
    dispatcher.AdvanceAndRun(1);
    EXPECT_TRUE(tab.elementSelect->IsVisible());
    EXPECT_EQ(host->GetForm()->GetActiveObjectSelect(), tab.elementSelect);

    tab.sourceGeometrySelect->UserSelect(tab.sourceGeometrySelect->FindIndexByCustomId(kSourcePart));
    EXPECT_EQ(dispatcher.GetWaitingCount(), 0u) << "back to the part posts nothing";
}

TEST_F(TurningGeometryPieces, AFormClosedBeforeTheDelayIsLeftUntouched) {
    Open();
    tab_->sourceGeometrySelect->UserSelect(tab_->sourceGeometrySelect->FindIndexByCustomId(kSourceUserDefined));
    ASSERT_EQ(kvpf::UiDispatcher::Instance().GetWaitingCount(), 1u);
    [[maybe_unused]] auto form = host->GetForm();  // outlives the host's close
    host->Close();
    kvpf::UiDispatcher::Instance().AdvanceAndRun(20);
    EXPECT_EQ(kvpf::UiDispatcher::Instance().GetWaitingCount(), 0u);
    host.reset();
}

// ------------------------------------------------------------ part buttons

TEST(TurningPartButtons, TheElementButtonNamesWhatIsLeftOfThePart) {
    struct Case {
        int left;
        bool empty;
        const wchar_t* key;
        int icon;
        bool locked;
    } cases[] = {
        {0, true, L"KavriCAM:MW.TriangeBased.Rough.ElementBtnEmpty.Hint", 4348, true},
        {0, false, L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint", 4152, false},
        {1, false, L"KavriCAM:MW.TriangeBased.Rough.ElementBtn.Hint", 4360, false},
        {2, false, L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.ElementBtnMultiple.Hint", 4152, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + (c.empty ? " of none" : ""));
        const auto state = TurningElementButtonState(c.left, c.empty);
        EXPECT_EQ(std::wstring(state.hintKey), std::wstring(c.key));
        EXPECT_EQ(state.icon, c.icon);
        EXPECT_EQ(state.locked, c.locked);
    }
}

TEST_F(TurningGeometryPieces, ThePartButtonsFollowTheExclusionsAndThePart) {
    CutOffPiecesTab& tab = Open();
    const auto items = PartItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(IconOf(tab.partElementsButton), 4360);
    EXPECT_EQ(Text(tab.partElementsButton->GetHintText()), Key(L"KavriCAM:MW.TriangeBased.Rough.ElementBtn.Hint"));

    auto p = Parameters();
    p.Geometry->ExcludedGeometries.SetValue(HostUI::PartInfoDialog::ObjectIdString(items[0]));
    tab.UpdateDialog();
    EXPECT_EQ(IconOf(tab.partElementsButton), 4152);
    EXPECT_EQ(Text(tab.partElementsButton->GetHintText()), Key(L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint"));
    EXPECT_FALSE(tab.partElementsButton->IsLocked());

    RemovePart();
    tab.UpdateDialog();
    const auto& partItem = tab.sourceGeometrySelect->GetItem(tab.sourceGeometrySelect->FindIndexByCustomId(kSourcePart));
    EXPECT_FALSE(partItem.enabled);
    EXPECT_EQ(Text(partItem.hint), Key(L"KavriCAM:RequiredPart"));
    EXPECT_EQ(IconOf(tab.partElementsButton), 4348);
    EXPECT_TRUE(tab.partElementsButton->IsLocked());
    tab.partElementsButton->UserClick();
    EXPECT_EQ(tab.partInfoDialog, nullptr) << "a locked button opens no dialog";
    tab.partButton->UserClick();
    EXPECT_EQ(tab.partInfoDialog, nullptr);
}

TEST_F(TurningGeometryPieces, ExclusionsEditedAfterTheClickReachTheMachining) {
    CutOffPiecesTab& tab = Open();
    tab.partElementsButton->UserClick();
    ASSERT_NE(tab.partInfoDialog, nullptr);
    // The click handler has returned; its accessors are gone.
    tab.partInfoDialog->GetList()->UserEditCell(0, HostUI::PartInfoDialog::kIncludeColumn, CString(L"0"));
    auto p = Parameters();
    EXPECT_EQ(Text(p.Geometry->ExcludedGeometries.GetValue()), Text(HostUI::PartInfoDialog::ObjectIdString(PartItems()[0])));
    EXPECT_EQ(IconOf(tab.partElementsButton), 4152) << "the dialog's callback refreshed the buttons";

    tab.partButton->UserClick();
    EXPECT_TRUE(tab.partInfoDialog->IsColumnIncludeUsed());
    host->GetForm()->SuspendCommand();
    EXPECT_EQ(tab.partInfoDialog, nullptr);
}

// ------------------------------------------------------------ the lock

TEST_F(TurningGeometryPieces, TheLockFlipsBetweenTheModelAndAFixedValueKeepingTheValue) {
    CutOffPiecesTab& tab = Open();
    auto p = Parameters();
    auto& offset = p.Geometry->AxialOffset;
    tab.SetAllowanceFromModel(true);
    tab.UpdateDialog();
    const double inherited = offset.GetValueAs(KVUnits::Millimeter);
    EXPECT_NEAR(inherited, 0.1, 1e-12) << "the part's axial allowance";
    const std::string mark = " " + Key(L"KavriCAM:parameters.Inherited");

    struct Expect {
        bool fromModel;
        int icon;
        const wchar_t* hint;
    };
    bool first = true;
    for (const Expect e : {Expect{false, MW::UI::kNotInheritedIcon, L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint"},
                           Expect{true, MW::UI::kInheritedIcon, L"KavriCAM:MW.Parameters.GeometryBase.FixValueButton.Hint"}}) {
        SCOPED_TRACE(e.fromModel ? "from the model" : "fixed");
        tab.lockButton->UserClick();
        EXPECT_EQ(offset.GetValue().IsFromSource(), e.fromModel);
        EXPECT_EQ(IconOf(tab.lockButton), e.icon);
        EXPECT_EQ(tab.lockableInput->IsEnabled(), !e.fromModel);
        EXPECT_EQ(Text(tab.lockableInput->GetCustomStringValue()), e.fromModel ? mark : "");
        EXPECT_EQ(Text(tab.lockableInput->GetHintText()), Key(e.hint));
        EXPECT_NEAR(offset.GetValueAs(KVUnits::Millimeter), inherited, 1e-12) << "the shown value is kept";
        if (first) {
            offset.SetValue(DoubleValue(0.7, KVUnits::Millimeter));
            first = false;
        }
        if (!e.fromModel) continue;
        EXPECT_NEAR(offset.GetValueAs(KVUnits::Millimeter), 0.1, 1e-12) << "the model's value comes back";
    }
}

TEST_F(TurningGeometryPieces, AHeaderChangeWithoutAPartFixesTheOffsetAndTurnsToUserDefined) {
    CutOffPiecesTab& tab = Open();
    tab.SetAllowanceFromModel(true);
    RemovePart();
    host->GetForm()->SelectHeaderPage(-1);
    auto p = Parameters();
    EXPECT_TRUE(p.Geometry->AxialOffset.GetValue().IsFromSource()) << "index -1 does nothing";
    host->GetForm()->SelectHeaderPage(0);
    EXPECT_FALSE(p.Geometry->AxialOffset.GetValue().IsFromSource());
    EXPECT_EQ(p.Geometry->SourceGeometry.GetValue(), kSourceUserDefined);
    EXPECT_EQ(tab.sourceGeometrySelect->GetCustomId(), kSourceUserDefined);
}

// ------------------------------------------------------------ stock and limits

TEST_F(TurningGeometryPieces, UseStockNeedsAStock) {
    CutOffPiecesTab& tab = Open();
    auto p = Parameters();
    p.Geometry->UseStock.SetValue(true);
    tab.UpdateDialog();
    EXPECT_TRUE(tab.useStockCheck->IsEnabled());
    RemoveStock();
    tab.UpdateDialog();
    EXPECT_FALSE(tab.useStockCheck->IsEnabled());
    EXPECT_FALSE(p.Geometry->UseStock.GetValue());
    EXPECT_EQ(Text(tab.useStockCheck->GetHintText()), Text(MW::UI::StrategyFormBuilder::PrepareHint(MW::UI::TranslateKey(L"KavriCAM:RequiredStock"))));
}

TEST_F(TurningGeometryPieces, AnInheritedLimitShowsTheStrategysDefault) {
    // With the stock in use the outer limit follows the 45 mm bar; the
    // inherited input shows that, not what is stored.
    CutOffPiecesTab& tab = Open();
    auto p = Parameters();
    p.Geometry->UseStock.SetValue(true);
    p.Geometry->LimitsOffset.SetValue(DoubleValue(0.0, KVUnits::Millimeter));
    DoubleValue held(42.0, KVUnits::Millimeter);
    held.SetFromSource(true);
    p.Geometry->OuterDiameter->Numeric.SetValue(held);
    EXPECT_NO_THROW(host->GetForm()->UpdateDialog());
    EXPECT_NEAR(tab.outer->GetValueInput()->GetAuxParameter().GetValueAs(KVUnits::Millimeter), 45.0, 1e-9);
}

TEST_F(TurningGeometryPieces, TheRadialLimitsCannotGoBelowMinusTheirGeometry) {
    CutOffPiecesTab& tab = Open();
    tab.UpdateRadialLimitationMinimums();
    const MCS* mcs = DirectGeometryAccessor(&machining->GetGeometrySet()).GetMCS(true);
    for (const auto& markup : {tab.outer, tab.inside}) {
        const double fixed = markup->GetModel().GetFixedOffsetFromGeometry(mcs).GetValueAs(markup->GetValueInput()->GetUnit());
        const auto& range = markup->GetValueInput()->GetRange();
        ASSERT_TRUE(range.min.has_value());
        EXPECT_NEAR(*range.min, -fixed, 1e-12);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
