// The approach-and-retract page on the mould's plunge rough machining, in a
// form whose auxiliary tab control holds it and one other page, with the
// document's scene as the manipulator host: frames by entry type and use box,
// picked and dragged points in a turned frame, the inherited Z, the end as
// the entry, warnings, pick filters, activation and the markers.

#include "TestData.h"

#include "tests/ui/framework/AuxiliaryPageUI.h"
#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "tests/ui/framework/TestForms.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "kavri/scene/DocumentScene.h"
#include "tests/support/formplugin/MillingExpanders.h"
#include "ui/framework/ProxyTab.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::UI;
using Kavri::Testing::FormPlugin::PlungeEntryExitExpander;
using KVM::SSE::Vector3d;
using Markup = Kavri::Cam::MW::UI::Milling::ApproachRetractMarkup;

namespace {


// The approach page on an auxiliary tab control.
struct TestUI : Kavri::Testing::AuxiliaryPageUI<PlungeEntryExitExpander> {
    TestUI() : AuxiliaryPageUI(L"ApproachTestForm", L"Approach") {}
};

class ApproachRetractPage : public ::testing::Test {
protected:
    void SetUp() override {
        loaded_ = Kavri::Testing::LoadExample("examples/mould/mould.kcam.json");
        machining_ = Kavri::Testing::FindMachining(loaded_, "plunge-rough");
        ASSERT_NE(machining_, nullptr);
        point_ = &Kavri::Testing::AddPoint(loaded_, "test-point", Vector3d(0.03, 0.04, 0.06), L"Test point");
    }
    void TearDown() override {
        if (host_) host_->Close();
    }

    // Turns the machining's frame by `angle` about Z and moves it.
    void TurnFrame(double angle, const Vector3d& origin = Vector3d(0.01, 0.02, 0.0)) {
        const double c = std::cos(angle), s = std::sin(angle);
        auto& mcs = doc().AddObject(std::make_unique<MCS>(LCSystem(origin, Vector3d(c, s, 0), Vector3d(-s, c, 0), Vector3d(0, 0, 1))),
                                    UidOfDocumentId("turned-" + std::to_string(++frames_)), L"Turned");
        machining_->GetGeometrySet().SetModelObject(CommonGeometries::McsKind(), &mcs);
    }

    void Open() {
        Kavri::Testing::OpenOverScene(loaded_, *machining_, ui_, scene_, host_, user_);
    }
    void OpenOnPage() {
        Open();
        user_->Page(2);
        ASSERT_TRUE(markup().isActive());
    }

    CKvw32Doc& doc() { return *loaded_.document; }
    Markup& markup() { return *ui_.expander; }
    const Markup::PositionControls& start() { return markup().getStart(); }
    const Markup::PositionControls& end() { return markup().getEnd(); }
    MW::Milling::AuxiliaryApproachRetractParametersAccessor& group() {
        accessor_ = std::make_unique<Kavri::Cam::MW::UI::Milling::ApproachRetractAccessor>(markup().getApproachRetractAccessor());
        return *accessor_->Get();
    }
    static int ButtonIcon(const kvpf::NumericInputControl* input, int button) {
        return input->GetAdditionalButton(button).icon.GetResourceIcon();
    }
    double Millimetres(const Vector3d& world, int axis) {
        return globalToLocal(markup().getMCS(), world)[static_cast<size_t>(axis)] * 1000.0;
    }

    LoadedDocument loaded_;
    Machining* machining_ = nullptr;
    Point2Dto3D* point_ = nullptr;
    TestUI ui_;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene_;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host_;
    std::unique_ptr<Kavri::Cam::UI::ScriptedUser> user_;
    std::unique_ptr<Kavri::Cam::MW::UI::Milling::ApproachRetractAccessor> accessor_;
    int frames_ = 0;
};

TEST_F(ApproachRetractPage, BuildsBothFramesAndOffersNoAutomaticEntryOrExit) {
    Open();
    for (const Markup::PositionControls* c : {&start(), &end()}) {
        ASSERT_NE(c->frame, nullptr);
        EXPECT_EQ(c->grid->GetRowCount(), 5);
        EXPECT_EQ(c->z->GetAdditionalButtonCount(), 1);
        EXPECT_FALSE(c->symbol->IsVisible());
        EXPECT_FALSE(c->warning->IsVisible());
        EXPECT_EQ(c->size->GetRange().max, 100.0);
        const int autoIndex = c->type->FindIndexByCustomId(1);
        ASSERT_GE(autoIndex, 0);
        EXPECT_FALSE(c->type->GetItem(autoIndex).visible);
    }
    // The machining holds Auto, and keeps it: the page shows the start-and-end point the strategy makes of it.
    EXPECT_EQ(start().type->GetCustomId(), 3);
    EXPECT_EQ(group().FirstEntry.GetValue(), 1);
    EXPECT_EQ(end().type->GetIndex(), 0);  // as entry
    // Marker colours from the draw styles of the start and end points.
    const WireDrawStyleSettingsAccessor style;
    EXPECT_EQ(*start().color->GetDefaultValue(), ColorFromRgb(style.GetStyle(3).GetColor()));
    EXPECT_EQ(*end().color->GetDefaultValue(), ColorFromRgb(style.GetStyle(4).GetColor()));
    // Scene objects: made once, hidden while the page is not shown.
    const size_t manips = scene_->GetManips().size();
    EXPECT_EQ(manips, 4u);
    host_->GetForm()->RunUpdateManips(*scene_);
    EXPECT_EQ(scene_->GetManips().size(), manips);
    for (const Markup::PositionControls* c : {&start(), &end()}) {
        EXPECT_FALSE(c->ballManip->IsVisible());
        EXPECT_FALSE(c->pointManip->IsVisible());
    }
}

TEST_F(ApproachRetractPage, NoneLeavesOnlyTheTypeSelect) {
    OpenOnPage();
    user_->Check("StartPosUse", true);
    EXPECT_TRUE(start().ballManip->IsVisible());
    user_->Select("FirstEntry", "#10");
    EXPECT_FALSE(start().use->IsChecked());
    EXPECT_FALSE(group().StartPosUse.GetValue());
    for (kvpf::BaseControl* hidden : std::vector<kvpf::BaseControl*>{start().use, start().expander, start().point, start().x,
                                                                     start().y, start().z, start().sequence})
        EXPECT_FALSE(hidden->IsVisible()) << hidden->GetName().ToUtf8();
    EXPECT_TRUE(start().type->IsVisible());
    EXPECT_FALSE(start().ballManip->IsVisible());
    // The end follows the entry: no marker, no expander.
    EXPECT_FALSE(end().ballManip->IsVisible());
    EXPECT_FALSE(end().expander->IsVisible());
}

TEST_F(ApproachRetractPage, TheUseBoxShowsDefaultsAndThenFollowsTheStrategysZ) {
    OpenOnPage();
    const std::optional<DoubleValue> inheritedZ = markup().getInheritedStartPosZ();
    ASSERT_TRUE(inheritedZ);
    user_->Check("StartPosUse", true);
    for (kvpf::NumericInputControl* input : {start().x, start().y}) {
        EXPECT_TRUE(input->IsVisible() && input->IsEnabled());
        ASSERT_TRUE(input->GetDefaultValue());
        EXPECT_EQ(input->GetDefaultValue()->GetValue(), 0.0);
        EXPECT_EQ(input->GetValue(), 0.0);
    }
    EXPECT_NEAR(start().z->GetValue(), inheritedZ->GetValueAs(KVUnits::Millimeter), 1e-9);
    EXPECT_FALSE(start().z->HasOwnValue());
    EXPECT_TRUE(group().InheritedStartPosZ.GetValue());
    EXPECT_TRUE(group().StartPosZ.GetValue().IsFromSource());
    EXPECT_EQ(ButtonIcon(start().z, start().zButton), 40782);
    EXPECT_TRUE(start().z->IsAdditionalButtonVisible(start().zButton));

    // A Z of the user's own, then back to the strategy's.
    user_->Type("StartPosZ", "71");
    EXPECT_FALSE(group().InheritedStartPosZ.GetValue());
    EXPECT_EQ(ButtonIcon(start().z, start().zButton), 40783);
    EXPECT_NEAR(group().StartPosZ.GetValueAs(KVUnits::Millimeter), 71.0, 1e-9);
    user_->Button("StartPosZ", "0");
    EXPECT_TRUE(group().InheritedStartPosZ.GetValue());
    EXPECT_EQ(ButtonIcon(start().z, start().zButton), 40782);
    EXPECT_TRUE(start().z->HasFocus());
    EXPECT_NEAR(start().z->GetValue(), inheritedZ->GetValueAs(KVUnits::Millimeter), 1e-9);
}

TEST_F(ApproachRetractPage, APickedPointFillsTheFrameInTheTurnedSystemAndStaysWhenRemoved) {
    TurnFrame(0.3);
    OpenOnPage();
    user_->Check("StartPosUse", true);
    user_->Focus("StartPosElement");
    ASSERT_TRUE(user_->Pick("test-point"));
    const double expected[3] = {Millimetres(point_->GetPoint(), 0), Millimetres(point_->GetPoint(), 1),
                                Millimetres(point_->GetPoint(), 2)};
    kvpf::NumericInputControl* inputs[3] = {start().x, start().y, start().z};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(inputs[axis]->GetValue(), expected[axis], 1e-9) << axis;
        EXPECT_FALSE(inputs[axis]->IsEnabled());
    }
    EXPECT_FALSE(start().z->IsAdditionalButtonVisible(start().zButton));
    EXPECT_FALSE(group().InheritedStartPosZ.GetValue());
    EXPECT_TRUE(group().StartPosX.GetValue().IsFromSource());
    EXPECT_TRUE(group().StartPosZ.GetValue().IsFromSource());
    EXPECT_FALSE(start().pointManip->IsVisible());
    // The end repeats the start: the same object and coordinates.
    EXPECT_EQ(GetFirstSelectedObject(end().point), point_);
    EXPECT_NEAR(end().y->GetValue(), expected[1], 1e-9);

    user_->Clear("StartPosElement");
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(inputs[axis]->GetValue(), expected[axis], 1e-9) << axis;
        EXPECT_TRUE(inputs[axis]->IsEnabled());
    }
    EXPECT_EQ(GetFirstSelectedObject(end().point), nullptr);
}

TEST_F(ApproachRetractPage, AsEntryTheEndRepeatsEveryStartEditWithTheSequencesExchanged) {
    OpenOnPage();
    user_->Check("StartPosUse", true);
    user_->Type("StartPosX", "5");
    user_->Type("StartPosY", "-6");
    user_->Type("StartPosZ", "77");
    EXPECT_TRUE(end().use->IsChecked());
    EXPECT_FALSE(end().use->IsVisible());
    EXPECT_EQ(end().x->GetValue(), 5.0);
    EXPECT_EQ(end().y->GetValue(), -6.0);
    EXPECT_EQ(end().z->GetValue(), 77.0);
    EXPECT_EQ(group().EndPosZ.GetValueAs(KVUnits::Millimeter), 77.0);
    EXPECT_FALSE(group().InheritedEndPosZ.GetValue());
    const int exchanged[3] = {0, 2, 1};
    for (int sequence = 0; sequence < 3; ++sequence) {
        user_->Select("StartMovementSequence", "#" + std::to_string(start().sequence->GetItem(sequence).customId));
        EXPECT_EQ(end().sequence->GetIndex(), exchanged[sequence]) << sequence;
    }
    // End Z shows only while it carries an error, never with its button.
    EXPECT_FALSE(end().z->IsVisible());
    end().z->SetErrorText(L"too low");
    markup().updateMarkupDialog();
    EXPECT_TRUE(end().z->IsVisible());
    EXPECT_FALSE(end().z->IsAdditionalButtonVisible(end().zButton));
}

TEST_F(ApproachRetractPage, AClearedEndUseBoxFollowsTheStrategysZLikeTheStart) {
    OpenOnPage();
    user_->Select("LastExit", "#4");
    user_->Check("EndPosUse", true);
    user_->Type("EndPosZ", "90");
    EXPECT_FALSE(group().InheritedEndPosZ.GetValue());
    user_->Check("EndPosUse", false);
    EXPECT_TRUE(group().InheritedEndPosZ.GetValue());
    EXPECT_FALSE(end().z->IsEnabled());
    EXPECT_EQ(ButtonIcon(end().z, end().zButton), 40782);
}

TEST_F(ApproachRetractPage, TheWarningNeedsAPickedObjectAndAnErrorOnZ) {
    OpenOnPage();
    user_->Check("StartPosUse", true);
    start().z->SetErrorText(L"below the part");
    EXPECT_FALSE(start().warning->IsVisible());
    start().z->SetErrorText(CString());
    user_->Focus("StartPosElement");
    ASSERT_TRUE(user_->Pick("test-point"));
    EXPECT_FALSE(start().warning->IsVisible());
    start().z->SetErrorText(L"below the part");
    EXPECT_TRUE(start().warning->IsVisible());
    start().z->SetErrorText(CString());
    EXPECT_FALSE(start().warning->IsVisible());
}

TEST_F(ApproachRetractPage, FiltersOnlyForTheActivePagesPointSelectWithItsUseBox) {
    auto types = [&](kvpf::ObjectSelectControl* active) {
        CFilterOrSet filters;
        markup().updateSelectionFilters(active, filters);
        std::vector<int> out;
        for (const auto& filter : filters.GetFilters()) out.push_back(filter->GetObjectType());
        return out;
    };
    const std::vector<int> all{107, 23, 313, 308};
    Open();
    start().use->SetChecked(true);
    EXPECT_TRUE(types(start().point).empty()) << "page not shown";
    user_->Page(2);
    EXPECT_EQ(types(start().point), all);
    EXPECT_TRUE(types(nullptr).empty());
    user_->Select("LastExit", "#4");
    user_->Check("EndPosUse", false);
    EXPECT_TRUE(types(end().point).empty()) << "end use box cleared";
    user_->Check("EndPosUse", true);
    EXPECT_EQ(types(end().point), all);
    user_->Check("StartPosUse", false);
    EXPECT_TRUE(types(start().point).empty());

    // Focusing a coordinate hands the picks to the frame's point select,
    // whose filters the form then holds.
    user_->Focus("EndPosY");
    EXPECT_TRUE(end().point->IsActiveSelect());
    EXPECT_TRUE(end().y->HasFocus());
    std::vector<int> held;
    for (const auto& filter : host_->GetForm()->GetFilterSet().GetFilters()) held.push_back(filter->GetObjectType());
    EXPECT_EQ(held, all);
}

TEST_F(ApproachRetractPage, ActivationFollowsTheHeaderPageAndTheTabAndIgnoresTheSameState) {
    Open();
    auto notifications = [&] { return host_->GetContext().GetNotifications().size(); };
    user_->Page(2);
    EXPECT_TRUE(markup().isActive());
    EXPECT_TRUE(start().ballManip->IsVisible());
    const size_t before = notifications();
    markup().setActive(true);
    EXPECT_EQ(notifications(), before);
    user_->Page("!Tab", 1);
    EXPECT_FALSE(markup().isActive());
    EXPECT_FALSE(start().ballManip->IsVisible());
    user_->Page("!Tab", 0);
    EXPECT_TRUE(markup().isActive());
    user_->Page(0);
    EXPECT_FALSE(markup().isActive());
}

TEST_F(ApproachRetractPage, DragsKeepOrClearTheInheritedZAndADropOnAVertexTakesIt) {
    TurnFrame(0.0);
    OpenOnPage();
    user_->Check("StartPosUse", true);
    user_->Focus("StartPosElement");
    markup().updateMarkupDialog();
    ASSERT_TRUE(start().pointManip->IsVisible());
    const std::string handle = start().pointManip->GetName();
    const double z = start().z->GetValue();

    // Sideways: the Z stays the strategy's.
    user_->DragTo(handle, Vector3d(20, 30, z), "");
    EXPECT_NEAR(start().x->GetValue(), 20.0 - 10.0, 1e-6);
    EXPECT_NEAR(start().y->GetValue(), 30.0 - 20.0, 1e-6);
    EXPECT_TRUE(group().InheritedStartPosZ.GetValue());
    // Up: the flag goes before the new Z is written.
    user_->DragTo(handle, Vector3d(20, 30, z + 15.0), "");
    EXPECT_FALSE(group().InheritedStartPosZ.GetValue());
    EXPECT_NEAR(start().z->GetValue(), z + 15.0, 1e-6);
    EXPECT_NEAR(group().StartPosZ.GetValueAs(KVUnits::Millimeter), z + 15.0, 1e-6);

    // Dropped on a vertex of the part: the element is taken and the driver hides.
    user_->DragTo(handle, Vector3d(0, 0, 0), "mould:vertex:0");
    ASSERT_NE(GetFirstSelectedObject(start().point), nullptr);
    EXPECT_FALSE(group().StartPosElement.GetValue() == ModelReference{});
    EXPECT_FALSE(start().pointManip->IsVisible());
    EXPECT_FALSE(start().x->IsEnabled());
}

TEST_F(ApproachRetractPage, ATurnBelow1e8ReorientsNothing) {
    TurnFrame(0.0);
    OpenOnPage();
    const KVM::SSE::Matrix4d before = start().pointManip->GetOrientationMatrix();
    TurnFrame(0.5e-8);
    markup().updateManipOrientation();
    EXPECT_EQ(start().pointManip->GetOrientationMatrix(), before);
    TurnFrame(0.25);
    markup().updateManipOrientation();
    EXPECT_NEAR(start().pointManip->GetOrientationMatrix()(0, 1), std::sin(0.25), 1e-12);
    EXPECT_NEAR(end().pointManip->GetOrientationMatrix()(0, 1), std::sin(0.25), 1e-12);
}

TEST_F(ApproachRetractPage, MarkersTakeTheSizeAsShownAndTheColourPacked) {
    OpenOnPage();
    for (const auto& [colour, packed] : std::vector<std::pair<int, int>>{{255, 255}, {65280, 65280}, {16711680, 16711680}}) {
        start().color->UserSetValue(colour);
        EXPECT_EQ(start().ball->GetColor(), packed);
    }
    user_->Type("StartPosSize", "42");
    EXPECT_EQ(start().ball->GetSize(), 42.0);
    user_->Type("EndPosSize", "7");
    EXPECT_EQ(end().ball->GetSize(), 7.0);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
