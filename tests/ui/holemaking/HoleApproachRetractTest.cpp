// The hole entry-and-exit page on the plate's drilling machining, in a form
// whose auxiliary tab control holds it and one other page, with the
// document's scene as the manipulator host: inherited positions over the
// first and last hole, typed and dragged coordinates, the end as the entry,
// pick filters and frames that turn, tilt or cannot be inverted.

#include "TestData.h"

// First: its strategy names must be read before the markups' namespace exists.
#include "tests/ui/framework/AuxiliaryPageUI.h"
#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "tests/ui/framework/TestForms.h"
#include "ui/holemaking/HoleFormTraits.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Machining.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ProxyTab.h"
#include "ui/holemaking/ApproachRetractMarkup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::UI;
using Kavri::Cam::MW::HoleMaking::HoleDrillingStrategy;
using KVM::SSE::Vector3d;
using Markup = Kavri::Cam::MW::UI::HoleMaking::ApproachRetractMarkup;
using Kavri::Cam::MW::UI::HoleMaking::ApproachRetractAccessor;

namespace {

// The entry-and-exit page of a drilling machining: positions over the first
// and last hole of its list, Z by the entry or exit kind over the movement level.
class DrillingEntryExit : public TGeneralFormMarkup<HoleDrillingStrategy, Markup> {
public:
    using TGeneralFormMarkup::TGeneralFormMarkup;

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        auto& entryAndExit = p.AuxiliaryTransformation->EntryAndExit;
        return {&p.AuxiliaryTransformation, &entryAndExit, &entryAndExit->ApproachRetract};
    }
    void UpdateModel() override { Markup::updateMarkupDialog(); }
    void UpdateManips(IManipulatorContext& context) override { updateManips(context); }

    SafetyZone* getSafetyZone() override { return geometry().GetSafetyZone(true); }
    MCS* getMCS() override { return geometry().GetMCS(true); }
    CKvw32Doc* getDocument() override { return GetContext()->GetDocument(); }
    void onActiveChanged() override { NotifyContextUnchanged(); }
    WireDrawStyleSettingsAccessor getToolPathStyle() override { return machining().GetToolPathStyle(); }
    std::optional<double> getDefaultStartX() override { return holeCoordinate(0, 0); }
    std::optional<double> getDefaultEndX() override { return holeCoordinate(0, -1); }
    std::optional<double> getDefaultStartY() override { return holeCoordinate(1, 0); }
    std::optional<double> getDefaultEndY() override { return holeCoordinate(1, -1); }
    std::optional<double> getDefaultStartZ(int kind) override { return holeZ(kind, 0); }
    std::optional<double> getDefaultEndZ(int kind) override { return holeZ(kind, -1); }
    ApproachRetractAccessor getApproachRetractAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformation->EntryAndExit->ApproachRetract;
    }

private:
    Machining& machining() const { return *GetContext()->GetMachining(); }
    MW::DirectGeometryAccessor geometry() const { return MW::DirectGeometryAccessor(&machining().GetGeometrySet()); }
    std::optional<double> holeCoordinate(int axis, int index) {
        ParametersAccessor p = GetParametersAccessor();
        const auto point = MW::HoleMaking::GetHolePoint(p.Geometry->Holes, index, *getDocument(), MW::ConverterFunctions::GetLcs(getMCS()));
        if (!point) return std::nullopt;
        return (*point)[static_cast<size_t>(axis)];
    }
    std::optional<double> holeZ(int kind, int index) {
        ParametersAccessor p = GetParametersAccessor();
        const auto z = MW::HoleMaking::GetMovementLevelZ(kind, p.Geometry->Holes, index, *p.AuxiliaryTransformation->MovementLevel.Get(),
                                                         *getDocument(), getMCS(), getSafetyZone());
        if (!z) return std::nullopt;
        return z->GetValueAs(KVUnits::Meter);
    }
};


// The entry-and-exit page on an auxiliary tab control.
struct TestUI : Kavri::Testing::AuxiliaryPageUI<DrillingEntryExit> {
    TestUI() : AuxiliaryPageUI(L"HoleEntryExitTestForm", L"EntryExit") {}
};

class HoleEntryExitPage : public ::testing::Test {
protected:
    void SetUp() override {
        loaded_ = Kavri::Testing::LoadExample("examples/plate/plate.kcam.json");
        machining_ = Kavri::Testing::FindMachining(loaded_, "drill-through");
        ASSERT_NE(machining_, nullptr);
        point_ = &Kavri::Testing::AddPoint(loaded_, "test-point", Vector3d(0.03, 0.04, 0.06), L"Test point");
    }
    void TearDown() override {
        if (host_) host_->Close();
    }

    // Gives the machining a frame of these axes.
    void SetFrame(const Vector3d& origin, const Vector3d& x, const Vector3d& y, const Vector3d& z) {
        auto& mcs = doc().AddObject(std::make_unique<MCS>(LCSystem(origin, x, y, z)), UidOfDocumentId("frame-" + std::to_string(++frames_)),
                                    L"Test frame");
        machining_->GetGeometrySet().SetModelObject(CommonGeometries::McsKind(), &mcs);
    }
    void OpenOnPage() {
        Kavri::Testing::OpenOverScene(loaded_, *machining_, ui_, scene_, host_, user_);
        user_->Page(2);
        ASSERT_TRUE(markup().isActive());
    }

    CKvw32Doc& doc() { return *loaded_.document; }
    Markup& markup() { return *ui_.expander; }
    const Markup::PositionControls& start() { return markup().getStart(); }
    const Markup::PositionControls& end() { return markup().getEnd(); }
    MW::AuxiliaryApproachRetractParametersAccessor& group() {
        accessor_ = std::make_unique<ApproachRetractAccessor>(markup().getApproachRetractAccessor());
        return *accessor_->Get();
    }
    MW::AuxiliaryMovementLevelParametersAccessor& level() {
        level_ = std::make_unique<MW::HoleMaking::HoleDrillingParametersAccessor>(&machining_->GetParameters());
        return *level_->AuxiliaryTransformation->MovementLevel.Get();
    }
    static double Mm(const DoubleParameterAccessor& parameter) { return parameter.GetValueAs(KVUnits::Millimeter); }
    static double ShownMm(const kvpf::NumericInputControl* input) {
        return kvtypes::Unit::Convert(input->GetValue(), input->GetUnit(), KVUnits::Millimeter);
    }
    static int Icon(const kvpf::NumericInputControl* input, int button) { return input->GetAdditionalButton(button).icon.GetResourceIcon(); }
    std::array<bool, 3> StartFlags() {
        auto& g = group();
        return {g.InheritedStartPosX.GetValue(), g.InheritedStartPosY.GetValue(), g.InheritedStartPosZ.GetValue()};
    }
    std::array<bool, 3> EndFlags() {
        auto& g = group();
        return {g.InheritedEndPosX.GetValue(), g.InheritedEndPosY.GetValue(), g.InheritedEndPosZ.GetValue()};
    }

    LoadedDocument loaded_;
    Machining* machining_ = nullptr;
    Point2Dto3D* point_ = nullptr;
    TestUI ui_;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene_;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host_;
    std::unique_ptr<Kavri::Cam::UI::ScriptedUser> user_;
    std::unique_ptr<ApproachRetractAccessor> accessor_;
    std::unique_ptr<MW::HoleMaking::HoleDrillingParametersAccessor> level_;
    int frames_ = 0;
};

// The plate's frame lies on the plate top (z 20 mm); the holes start there,
// the first at (10, 10), the last at (110, 70).
TEST_F(HoleEntryExitPage, WithTheUseBoxOffTheStartFollowsTheFirstHoleAndTheEntryKind) {
    OpenOnPage();
    user_->Select("FirstEntry", "#3");
    ASSERT_FALSE(start().use->IsChecked());
    const double rapid = level().RapidMovementGap.GetValueAs(KVUnits::Millimeter);
    const double safety = level().SafetyMovementGap.GetValueAs(KVUnits::Millimeter);
    ASSERT_GT(std::abs(safety - rapid), 1e-3) << "the example's gaps must differ for the kinds to be told apart";

    const double expected[] = {10.0, 10.0, rapid};
    for (size_t axis = 0; axis < 3; ++axis) {
        const kvpf::NumericInputControl* input = start().inputs[axis];
        EXPECT_FALSE(input->IsEnabled());
        EXPECT_FALSE(input->IsAdditionalButtonVisible(start().inheritButtons[axis]));
        EXPECT_NEAR(ShownMm(input), expected[axis], 1e-9) << axis;
        EXPECT_FALSE(input->HasOwnValue()) << "an inherited value is shown as the default";
        EXPECT_EQ(Icon(input, start().inheritButtons[axis]), kInheritedIcon);
    }
    EXPECT_EQ(StartFlags(), (std::array<bool, 3>{true, true, true}));
    EXPECT_NEAR(Mm(group().StartPosZ), rapid, 1e-9);
    // The exit as entry: the end shows the Z over the last hole for the entry's kind.
    EXPECT_EQ(end().kind->GetIndex(), 0);
    EXPECT_NEAR(ShownMm(end().inputs[2]), rapid, 1e-9);

    // The end repeats the start: none of it is offered, its Z only to show an error.
    for (const kvpf::BaseControl* hidden : {static_cast<const kvpf::BaseControl*>(end().use), static_cast<const kvpf::BaseControl*>(end().element),
                                            static_cast<const kvpf::BaseControl*>(end().inputs[0]),
                                            static_cast<const kvpf::BaseControl*>(end().inputs[1]),
                                            static_cast<const kvpf::BaseControl*>(end().inputs[2])})
        EXPECT_FALSE(hidden->IsVisible()) << hidden->GetName().ToUtf8();
    EXPECT_FALSE(end().inputs[2]->IsEnabled());
    EXPECT_FALSE(end().inputs[2]->IsAdditionalButtonVisible(end().inheritButtons[2]));
    // The marks were made once, hidden until the page showed them.
    const size_t manips = scene_->GetManips().size();
    host_->GetForm()->RunUpdateManips(*scene_);
    EXPECT_EQ(scene_->GetManips().size(), manips);
    EXPECT_TRUE(start().ballManip->IsVisible());
    EXPECT_FALSE(start().pointDriver->IsVisible());

    user_->Select("FirstEntry", "#4");
    EXPECT_NEAR(ShownMm(start().inputs[2]) - rapid, safety - rapid, 1e-9);
    EXPECT_NEAR(Mm(group().StartPosZ), safety, 1e-9);
    EXPECT_NEAR(ShownMm(end().inputs[2]), safety, 1e-9);
}

TEST_F(HoleEntryExitPage, ATypedStartYIsTheUsersAndTheEndRepeatsTheStartMirrored) {
    OpenOnPage();
    user_->Check("StartPosUse", true);
    EXPECT_TRUE(start().inputs[1]->IsEnabled());
    user_->Type("StartPosY", "25");
    EXPECT_EQ(StartFlags(), (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(Icon(start().inputs[1], start().inheritButtons[1]), kNotInheritedIcon);
    EXPECT_NEAR(Mm(group().StartPosY), 25.0, 1e-9);
    // The start mark moved there (the frame is shifted by the plate top only).
    EXPECT_NEAR(start().pointDriver->GetOrigin().y, 0.025, 1e-12);

    // Copied to the end: value, flags and use box.
    EXPECT_TRUE(end().use->IsChecked());
    EXPECT_NEAR(ShownMm(end().inputs[1]), 25.0, 1e-9);
    EXPECT_NEAR(Mm(group().EndPosY), 25.0, 1e-9);
    EXPECT_EQ(EndFlags(), (std::array<bool, 3>{true, false, true}));

    // Movement sequences: XYZ 0, XY_Z 1, Z_XY 2; the end travels them backwards.
    for (const auto& [startSequence, endSequence] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {0, 0}}) {
        user_->Select("StartMovementSequence", "#" + std::to_string(startSequence));
        EXPECT_EQ(group().EndMovementSequence.GetValue(), endSequence) << startSequence;
    }

    // The inherit button gives the Y back to the hole.
    user_->Button("StartPosY", "0");
    EXPECT_TRUE(group().InheritedStartPosY.GetValue());
    EXPECT_NEAR(ShownMm(start().inputs[1]), 10.0, 1e-9);
}

TEST_F(HoleEntryExitPage, AnEndDragClearsTheFlagsOfTheAxesItMovesOnly) {
    OpenOnPage();
    user_->Select("LastExit", "#3");
    user_->Check("EndPosUse", true);
    user_->Focus("EndPosElement");
    markup().updateMarkupDialog();
    ASSERT_TRUE(end().pointDriver->IsVisible());
    ASSERT_EQ(EndFlags(), (std::array<bool, 3>{true, true, true}));
    const double y = ShownMm(end().inputs[1]);
    const double z = ShownMm(end().inputs[2]);
    ASSERT_NEAR(y, 70.0, 1e-9);

    // Global millimetres; the frame's origin is at z 20.
    user_->DragTo(end().pointDriver->GetName(), Vector3d(80.0, y, 20.0 + z + 15.0), "");
    EXPECT_EQ(EndFlags(), (std::array<bool, 3>{false, true, false}));
    EXPECT_NEAR(ShownMm(end().inputs[0]), 80.0, 1e-6);
    EXPECT_NEAR(ShownMm(end().inputs[1]), y, 1e-6);
    EXPECT_NEAR(Mm(group().EndPosZ), z + 15.0, 1e-6);
    // The start is left alone.
    EXPECT_EQ(StartFlags(), (std::array<bool, 3>{true, true, true}));
}

TEST_F(HoleEntryExitPage, ADragSnappedToAVertexMakesItThePositionsElement) {
    OpenOnPage();
    user_->Check("StartPosUse", true);
    user_->Focus("StartPosElement");
    markup().updateMarkupDialog();
    ASSERT_TRUE(start().pointDriver->IsVisible());
    user_->DragTo(start().pointDriver->GetName(), Vector3d(0, 0, 0), "plate:vertex:0");
    ASSERT_NE(GetFirstSelectedObject(start().element), nullptr);
    EXPECT_FALSE(group().StartPosElement.GetValue() == ModelReference{});
    EXPECT_FALSE(start().pointDriver->IsVisible());
    for (size_t axis = 0; axis < 3; ++axis) EXPECT_FALSE(start().inputs[axis]->IsEnabled());
    EXPECT_EQ(StartFlags(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(HoleEntryExitPage, PickFiltersOfferOnlyTheMachiningsOwnZoneAndOnlyWithTheUseBoxOn) {
    OpenOnPage();
    SafetyZone* own = markup().getSafetyZone();
    ASSERT_NE(own, nullptr);
    auto& other = doc().AddObject(std::make_unique<SafetyZone>(SafetyZoneType::Plane, LCSystem()), UidOfDocumentId("other-zone"), L"Other");
    auto& ownSet = doc().AddObject(std::make_unique<SharedGeometrySet>(doc()), UidOfDocumentId("own-set"), L"Own set");
    ownSet.GetGeometrySet().SetModelObject(CommonGeometries::SafetyZoneKind(), own);
    auto& otherSet = doc().AddObject(std::make_unique<SharedGeometrySet>(doc()), UidOfDocumentId("other-set"), L"Other set");
    otherSet.GetGeometrySet().SetModelObject(CommonGeometries::SafetyZoneKind(), &other);

    CFilterOrSet filters;
    markup().updateSelectionFilters(end().element, filters);
    EXPECT_TRUE(filters.IsEmpty()) << "end use box off";
    user_->Check("StartPosUse", true);
    markup().updateSelectionFilters(start().element, filters);
    ASSERT_EQ(filters.GetFilters().size(), 4u);
    EXPECT_TRUE(filters.CanSelect(GenericObjectInfo(&ownSet)));
    EXPECT_FALSE(filters.CanSelect(GenericObjectInfo(&otherSet)));
    EXPECT_TRUE(filters.CanSelect(GenericObjectInfo(point_)));
    // Through the form: a vertex of the part is taken.
    user_->Focus("StartPosElement");
    ASSERT_TRUE(user_->Pick("plate:vertex:0"));
    EXPECT_FALSE(start().inputs[0]->IsEnabled());
}

TEST_F(HoleEntryExitPage, PositionsRoundTripThroughATurnedTiltedFrame) {
    // Turned 30 degrees about Z, then tilted 20 degrees about its X.
    const double turn = 30.0 * M_PI / 180.0, tilt = 20.0 * M_PI / 180.0;
    const Vector3d x(std::cos(turn), std::sin(turn), 0.0);
    const Vector3d y0(-std::sin(turn), std::cos(turn), 0.0);
    const Vector3d y = y0 * std::cos(tilt) + Vector3d(0, 0, 1) * std::sin(tilt);
    const Vector3d z = Vector3d(0, 0, 1) * std::cos(tilt) - y0 * std::sin(tilt);
    SetFrame(Vector3d(0.05, -0.02, 0.03), x, y, z);
    OpenOnPage();
    user_->Check("StartPosUse", true);
    user_->Type("StartPosX", "12");
    user_->Type("StartPosY", "-7");
    user_->Type("StartPosZ", "33");
    const Vector3d world = start().pointDriver->GetOrigin();
    const Vector3d back = markup().globalToLocal(world);
    EXPECT_NEAR(back.x, 0.012, 1e-12);
    EXPECT_NEAR(back.y, -0.007, 1e-12);
    EXPECT_NEAR(back.z, 0.033, 1e-12);

    // A picked point comes back in the frame's coordinates, taken from the object.
    user_->Focus("StartPosElement");
    ASSERT_TRUE(user_->Pick("test-point"));
    const Vector3d local = markup().globalToLocal(Vector3d(0.03, 0.04, 0.06));
    for (size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(ShownMm(start().inputs[axis]), local[axis] * 1000.0, 1e-9) << axis;
        EXPECT_FALSE(start().inputs[axis]->IsEnabled()) << axis;
    }
    EXPECT_EQ(StartFlags(), (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(dynamic_cast<const CalculatedValue&>(*group().StartPosX.GetStoredValue()).IsFromSource());
    EXPECT_LT((start().pointDriver->GetOrigin() - Vector3d(0.03, 0.04, 0.06)).Length(), 1e-12);
    // Removed again: the coordinates are the user's to edit.
    user_->Clear("StartPosElement");
    for (size_t axis = 0; axis < 3; ++axis) EXPECT_TRUE(start().inputs[axis]->IsEnabled()) << axis;
}

TEST_F(HoleEntryExitPage, APickedPositionBelowTheInheritedZIsWarnedOf) {
    OpenOnPage();
    user_->Select("FirstEntry", "#3");
    const double rapid = level().RapidMovementGap.GetValueAs(KVUnits::Meter);
    // The holes start on the plate top at z 20 mm; the level lies the rapid gap above.
    const std::tuple<std::string, double, bool> cases[] = {{"low-point", 0.02 + rapid / 2.0, true}, {"high-point", 0.02 + rapid * 2.0, false}};
    user_->Check("StartPosUse", true);
    for (const auto& [id, z, warned] : cases) {
        Kavri::Testing::AddPoint(loaded_, id, Vector3d(0.03, 0.04, z), L"Point");
        user_->Focus("StartPosElement");
        ASSERT_TRUE(user_->Pick(id));
        markup().updateMarkupDialog();
        EXPECT_EQ(start().warning->IsVisible(), warned) << z;
        user_->Clear("StartPosElement");
        EXPECT_FALSE(start().warning->IsVisible());
    }
}

TEST_F(HoleEntryExitPage, AFrameWithoutInverseLeavesTheShownValuesAndIsLoggedOnce) {
    std::vector<std::wstring> log;
    Kavri::Diagnostics::SetSink([&log](int, std::wstring_view text) { log.emplace_back(text); });
    // X and Y axes the same: no inverse.
    SetFrame(Vector3d(0, 0, 0.02), Vector3d(1, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 0, 1));
    OpenOnPage();
    user_->Check("StartPosUse", true);
    user_->Type("StartPosX", "12");
    user_->Focus("StartPosElement");
    ASSERT_TRUE(user_->Pick("test-point"));
    markup().updateMarkupDialog();
    Kavri::Diagnostics::SetSink({});

    for (size_t axis = 0; axis < 3; ++axis) EXPECT_TRUE(std::isfinite(start().inputs[axis]->GetValue())) << axis;
    EXPECT_NEAR(ShownMm(start().inputs[0]), 12.0, 1e-9);
    EXPECT_NEAR(Mm(group().StartPosX), 12.0, 1e-9);
    size_t entries = 0;
    for (const std::wstring& text : log) entries += text.find(L"cannot be inverted") != std::wstring::npos;
    EXPECT_EQ(entries, 1u);
    EXPECT_FALSE(TryGlobalToLocal(markup().getMCS(), Vector3d(1, 2, 3)));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
