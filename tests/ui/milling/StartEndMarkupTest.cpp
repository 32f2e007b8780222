// The start-and-end page on the mould's plunge rough machining (whose
// movement zone runs from "home" to "park"), in a form whose auxiliary tab
// control holds it and one other page, with the document's scene as the
// manipulator host. A test expander answers the markup's getters over the
// plunge strategy's parameters; it can add the strategy's default values
// and the turning form's diameter X and hidden Y.

#include "TestData.h"

#include "tests/ui/framework/AuxiliaryPageUI.h"
#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "tests/ui/framework/TestForms.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "kavri/scene/DocumentScene.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/milling/MillingAuxDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/MillingFormTraits.h"
#include "ui/milling/StartEndMarkup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::UI;
using PlungeStrategy = Kavri::Cam::MW::Plunge::PlungeStrategy;
using KVM::SSE::Vector3d;
using Markup = Kavri::Cam::MW::UI::Milling::StartEndMarkup;
using Kavri::Cam::MW::UI::Milling::StartEndAccessor;

namespace {

constexpr const char* kKey = "KavriCAM:MillingAuxiliaryTransformationMarkups.StartEndMarkup.";

// What the test expander answers beyond the plunge strategy's own.
struct ExpanderOptions {
    bool defaultGetter = false;  // the strategy's default values of the coordinates
    bool turning = false;        // X as a diameter, Y hidden
    bool shortChain = false;     // two aggregate accessors: no page
};

class TestStartEndExpander : public TGeneralFormMarkup<PlungeStrategy, Markup> {
public:
    TestStartEndExpander(StrategyForm* form, CString id, IStrategyFormContext* context, ExpanderOptions options)
        : TGeneralFormMarkup(form, std::move(id), context), options_(options) {
        if (options_.turning) setHiddenAxis(1);
    }

    void UpdateModel() override { Markup::updateMarkupDialog(); }
    void UpdateManips(Kavri::Cam::UI::IManipulatorContext& context) override { updateManips(context); }

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        auto& entryAndExit = p.AuxiliaryTransformation->EntryAndExit;
        if (options_.shortChain) return {&p.AuxiliaryTransformation, &entryAndExit};
        return {&p.AuxiliaryTransformation, &entryAndExit, &entryAndExit->StartEndPoint};
    }
    MovementZone* getMovementZone() override { return geometry().GetMovementZone(true); }
    MCS* getMCS() override { return geometry().GetMCS(true); }
    CKvw32Doc* getDocument() override { return GetContext()->GetDocument(); }
    void notifyContextUnchanged() override {
        ++notified;
        NotifyContextUnchanged();
    }
    StartEndAccessor getStartEndAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformation->EntryAndExit->StartEndPoint;
    }
    double inputToModelX(double x) override { return options_.turning ? x / 2.0 : x; }
    double modelToInputX(double x) override { return options_.turning ? x * 2.0 : x; }
    std::unique_ptr<MW::DefaultValueGetter> createDefaultGetter() override {
        if (!options_.defaultGetter) return nullptr;
        return std::make_unique<MW::Milling::MillingAuxDefaultGetter<PlungeStrategy>>(machining());
    }

    int notified = 0;

private:
    Machining& machining() const { return *GetContext()->GetMachining(); }
    MW::DirectGeometryAccessor geometry() const { return MW::DirectGeometryAccessor(&machining().GetGeometrySet()); }

    ExpanderOptions options_;
};


// The start-and-end page, made with `options`, on an auxiliary tab control.
class TestUI : public Kavri::Testing::AuxiliaryPageUI<TestStartEndExpander> {
public:
    TestUI() : AuxiliaryPageUI(L"StartEndTestForm", L"StartEnd") {}
    ExpanderOptions options;

protected:
    TestStartEndExpander& AddPage(TabFormTab& tabs, const wchar_t* id, IStrategyFormContext* context) override {
        return tabs.SubTab<TestStartEndExpander>(id, &ReturnTrue, context, options);
    }
};

class StartEndPage : public ::testing::Test {
protected:
    void SetUp() override {
        loaded_ = Kavri::Testing::LoadExample("examples/mould/mould.kcam.json");
        machining_ = Kavri::Testing::FindMachining(loaded_, "plunge-rough");
        ASSERT_NE(machining_, nullptr);
        point_ = &AddPoint("test-point", Vector3d(0.03, 0.04, 0.06));
        // A turned machining frame and a movement zone between two points of its own.
        auto& mcs = doc().AddObject(std::make_unique<MCS>(LCSystem(Vector3d(0.01, 0.02, 0.0), Vector3d(0.8, 0.6, 0),
                                                                   Vector3d(-0.6, 0.8, 0), Vector3d(0, 0, 1))),
                                    UidOfDocumentId("test-turned"), L"Turned");
        machining_->GetGeometrySet().SetModelObject(CommonGeometries::McsKind(), &mcs);
        zone_ = &doc().AddObject(std::make_unique<MovementZone>(), UidOfDocumentId("test-moves"), L"Moves");
        loaded_.ids[zone_] = "test-moves";
        doc().SetDocumentId(zone_, "test-moves");
        zone_->SetPoints(&AddPoint("test-begin", Vector3d(-0.04, -0.04, 0.12)), &AddPoint("test-end", Vector3d(0.16, 0.12, 0.12)));
        machining_->GetGeometrySet().SetModelObject(CommonGeometries::MovementZoneKind(), zone_);
        // Both points in use, each following the zone (the group's defaults).
        auto parameters = PlungeStrategy::GetParameters(*machining_);
        auto& points = *parameters.AuxiliaryTransformation->EntryAndExit->StartEndPoint.Get();
        points.StartUse.SetValue(true);
        points.EndUse.SetValue(true);
    }
    void TearDown() override {
        if (host_) host_->Close();
    }

    void Open(ExpanderOptions options = {}) {
        ui_.options = options;
        Kavri::Testing::OpenOverScene(loaded_, *machining_, ui_, scene_, host_, user_);
    }
    void OpenOnPage(ExpanderOptions options = {}) {
        Open(options);
        user_->Page(2);
        ASSERT_TRUE(markup().isActive());
    }
    // Neither point follows the zone (the page's own look of a fresh machining).
    void ReleaseZones() {
        if (start().zonePressed) user_->Click("StartMovementZoneUse");
        if (end().zonePressed) user_->Click("EndMovementZoneUse");
    }
    Point2Dto3D& AddPoint(const std::string& id, const Vector3d& position) {
        return Kavri::Testing::AddPoint(loaded_, id, position, CString(std::wstring(id.begin(), id.end())));
    }
    void RemoveZone() { machining_->GetGeometrySet().SetModelObject(CommonGeometries::MovementZoneKind(), nullptr); }

    CKvw32Doc& doc() { return *loaded_.document; }
    TestStartEndExpander& markup() { return *ui_.expander; }
    const Markup::PointControls& start() { return markup().getStart(); }
    const Markup::PointControls& end() { return markup().getEnd(); }
    kvpf::ToggleControl* link() { return markup().getLinkCheckBox(); }
    MW::AuxiliaryStartEndPointParametersAccessor& group() {
        accessor_ = std::make_unique<StartEndAccessor>(markup().getStartEndAccessor());
        return *accessor_->Get();
    }
    static bool FromSource(const DoubleParameterAccessor& parameter) { return parameter.GetValue().IsFromSource(); }
    static std::string Hint(const kvpf::BaseControl* control) { return control->GetHintText().ToUtf8(); }
    // The text the page shows for a key suffix.
    static std::string Key(const std::string& suffix) {
        const std::string key = kKey + suffix;
        return TranslateKey(std::wstring(key.begin(), key.end())).ToUtf8();
    }
    static int IconOf(const kvpf::ButtonControl* button) { return button->GetIcon().GetResourceIcon(); }
    static std::vector<kvpf::BaseControl*> Coordinates(const Markup::PointControls& c) { return {c.x, c.y, c.z}; }
    ModelReference ReferenceTo(SelectableObject* object) { return doc().ReferenceOf(object); }

    LoadedDocument loaded_;
    Machining* machining_ = nullptr;
    MovementZone* zone_ = nullptr;
    Point2Dto3D* point_ = nullptr;
    TestUI ui_;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene_;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host_;
    std::unique_ptr<Kavri::Cam::UI::ScriptedUser> user_;
    std::unique_ptr<StartEndAccessor> accessor_;
};

TEST_F(StartEndPage, BuildsBothFramesFromTheParametersAndNothingForAShortChain) {
    {
        auto parameters = PlungeStrategy::GetParameters(*machining_);
        parameters.AuxiliaryTransformation->EntryAndExit->StartEndPoint->EndUse.SetValue(false);
    }
    Open();
    ASSERT_NE(start().frame, nullptr);
    EXPECT_TRUE(start().frame->IsChecked());
    EXPECT_FALSE(end().frame->IsChecked());
    for (const Markup::PointControls* c : {&start(), &end()}) {
        EXPECT_EQ(c->grid->GetRowCount(), 1);
        EXPECT_EQ(c->grid->GetColumnCount(), 2);
        EXPECT_FALSE(c->symbol->IsVisible());
        ASSERT_GT(c->symbol->GetItemCount(), 1);
        const std::string item = c->symbol->GetItem(1).text.ToUtf8();
        EXPECT_EQ(item.front(), '[');
        EXPECT_EQ(item.back(), ']');
        EXPECT_EQ(c->size->GetRange().max, 100.0);
        EXPECT_EQ(IconOf(c->copyButton), 645);
    }
    EXPECT_EQ(*start().color->GetDefaultValue(), 14);
    EXPECT_EQ(*end().color->GetDefaultValue(), 2);
    // Scene objects: made once, hidden while the page is not shown.
    EXPECT_EQ(scene_->GetManips().size(), 4u);
    host_->GetForm()->RunUpdateManips(*scene_);
    EXPECT_EQ(scene_->GetManips().size(), 4u);
    EXPECT_FALSE(start().marker->IsVisible());
    EXPECT_FALSE(start().driver->IsVisible());
    host_->Close();

    ExpanderOptions shortChain;
    shortChain.shortChain = true;
    Open(shortChain);
    EXPECT_EQ(start().frame, nullptr);
    EXPECT_EQ(end().frame, nullptr);
    markup().updateMarkupDialog();  // nothing to refresh
}

TEST_F(StartEndPage, AFrameSwitchesItsPointOffAndBackOntoTheZone) {
    OpenOnPage();
    ASSERT_TRUE(start().frame->IsChecked());
    user_->Check("StartPointFrame", false);
    EXPECT_FALSE(group().StartUse.GetValue());
    EXPECT_TRUE(group().StartMovementZoneUse.GetValue());
    auto& points = group();  // one accessor: each call rebuilds it
    for (auto* member : {&points.StartX, &points.StartY, &points.StartZ}) EXPECT_TRUE(FromSource(*member));
    EXPECT_FALSE(start().select->IsEnabled());
    EXPECT_EQ(start().select->GetObjectCount(), 0);
    for (kvpf::BaseControl* hidden : std::vector<kvpf::BaseControl*>{start().x, start().y, start().z, start().expander,
                                                                     start().zoneButton, start().copyButton, start().warning})
        EXPECT_FALSE(hidden->IsVisible()) << hidden->GetName().ToUtf8();
    EXPECT_FALSE(start().marker->IsVisible());
    EXPECT_FALSE(start().driver->IsVisible());
    EXPECT_FALSE(link()->IsVisible()) << "the link needs both points";

    // Back on with the machining's zone: the point follows it.
    user_->Check("StartPointFrame", true);
    EXPECT_TRUE(group().StartUse.GetValue());
    EXPECT_TRUE(start().zonePressed);
    EXPECT_TRUE(group().StartMovementZoneUse.GetValue());
    EXPECT_EQ(GetFirstSelectedObject(start().select), zone_);
    EXPECT_TRUE(start().expander->IsVisible());
    EXPECT_EQ(IconOf(start().zoneButton), 40782);
    EXPECT_EQ(Hint(start().zoneButton), Key("StartPointInherited.Hint"));
    EXPECT_FALSE(start().select->IsUserCreateAllowed());

    // The end frame: the link is hidden and cleared, the coordinates' marks stay.
    user_->Check("AsStart", true);
    SetParameterFromSource(group().EndX, false);
    user_->Check("EndPointFrame", false);
    EXPECT_FALSE(group().EndUse.GetValue());
    EXPECT_FALSE(link()->IsVisible());
    EXPECT_FALSE(link()->IsChecked());
    EXPECT_FALSE(group().AsStart.GetValue());
    EXPECT_TRUE(FromSource(group().EndX)) << "the frame's handler marks them; the refresh leaves them";
    EXPECT_TRUE(group().EndMovementZoneUse.GetValue());
    EXPECT_FALSE(end().expander->IsVisible());
    EXPECT_FALSE(end().marker->IsVisible());
}

TEST_F(StartEndPage, WithoutAZoneTheFrameLeavesTheElementToTheUser) {
    RemoveZone();
    OpenOnPage();
    user_->Check("StartPointFrame", false);
    user_->Check("StartPointFrame", true);
    EXPECT_FALSE(start().zonePressed);
    EXPECT_FALSE(group().StartMovementZoneUse.GetValue());
    EXPECT_FALSE(start().zoneButton->IsVisible());
    EXPECT_TRUE(start().select->IsUserCreateAllowed());
    EXPECT_TRUE(start().copyButton->IsVisible());
}

// The start marker follows the page's activity also when the strategy gives
// no default values (as the end marker always did).
TEST_F(StartEndPage, WithoutDefaultValuesTheStartMarkerFollowsThePage) {
    OpenOnPage();
    ReleaseZones();
    EXPECT_TRUE(start().marker->IsVisible());
    user_->Check("StartPointFrame", false);
    EXPECT_FALSE(start().marker->IsVisible());
    user_->Check("StartPointFrame", true);
    EXPECT_TRUE(start().marker->IsVisible());
    EXPECT_TRUE(end().marker->IsVisible());
    user_->Page("!Tab", 1);
    EXPECT_FALSE(start().marker->IsVisible());
    markup().updateMarkupDialog();
    EXPECT_FALSE(start().marker->IsVisible());
    EXPECT_FALSE(end().marker->IsVisible());
}

TEST_F(StartEndPage, TheZoneButtonAndTheSelectAreKeptInStep) {
    OpenOnPage();
    // Released by a click: the zone leaves the select, the user may pick.
    user_->Click("StartMovementZoneUse");
    EXPECT_FALSE(start().zonePressed);
    EXPECT_FALSE(group().StartMovementZoneUse.GetValue());
    EXPECT_EQ(start().select->GetObjectCount(), 0);
    EXPECT_TRUE(start().select->IsActiveSelect());
    EXPECT_EQ(IconOf(start().zoneButton), 40783);
    EXPECT_EQ(Hint(start().zoneButton), Key("StartPointNotInherited.Hint"));
    EXPECT_TRUE(start().copyButton->IsVisible());
    EXPECT_TRUE(start().select->IsUserCreateAllowed());
    EXPECT_TRUE(start().select->IsUserClearAllowed());

    // The zone alone in the released select presses the button.
    start().select->SetSingleObject(zone_, false);
    markup().updateMarkupDialog();
    EXPECT_TRUE(start().zonePressed);
    EXPECT_TRUE(group().StartMovementZoneUse.GetValue());
    // Pressed with another object in the select: the zone comes back alone.
    start().select->SetSingleObject(point_, false);
    markup().updateMarkupDialog();
    EXPECT_EQ(start().select->GetObjectCount(), 1);
    EXPECT_EQ(GetFirstSelectedObject(start().select), zone_);

    // The zone taken from the machining while the page is shown: released.
    RemoveZone();
    markup().updateMarkupDialog();
    EXPECT_FALSE(start().zonePressed);
    EXPECT_FALSE(group().StartMovementZoneUse.GetValue());
    EXPECT_EQ(start().select->GetObjectCount(), 0);
    EXPECT_FALSE(start().zoneButton->IsVisible());
}

TEST_F(StartEndPage, WarningsForAZoneWithoutItsPoint) {
    struct Case {
        bool begin, end, linked;
        bool startWarning, endWarning;
        const char* endHint;
    };
    const Case cases[] = {
        {true, true, false, false, false, "EndPointWarning.Hint"},
        {false, true, false, true, false, "EndPointWarning.Hint"},
        {true, false, false, false, true, "EndPointWarning.Hint"},
        {false, true, true, true, true, "EndPointWarning.Hint1"},
        {true, false, true, false, false, "EndPointWarning.Hint"},
    };
    SelScnObj* begin = zone_->GetBeginPoint();
    SelScnObj* finish = zone_->GetEndPoint();
    OpenOnPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "begin " << c.begin << " end " << c.end << " linked " << c.linked);
        zone_->SetPoints(c.begin ? begin : nullptr, c.end ? finish : nullptr);
        user_->Check("AsStart", c.linked);
        markup().updateMarkupDialog();
        EXPECT_EQ(start().warning->IsVisible(), c.startWarning);
        EXPECT_EQ(start().x->IsVisible(), !c.startWarning);
        EXPECT_EQ(start().marker->IsVisible(), !c.startWarning);
        EXPECT_EQ(end().warning->IsVisible(), c.endWarning);
        EXPECT_EQ(end().z->IsVisible(), !c.endWarning);
        EXPECT_EQ(end().marker->IsVisible(), !c.endWarning);
        if (c.endWarning) {
            EXPECT_EQ(Hint(end().warning), Key(c.endHint));
        }
    }
}

TEST_F(StartEndPage, TheLinkedEndFollowsTheStartsZoneOrObject) {
    OpenOnPage();
    user_->Check("AsStart", true);
    auto& points = group();  // one accessor: each call rebuilds it
    for (auto* member : {&points.EndX, &points.EndY, &points.EndZ}) EXPECT_TRUE(FromSource(*member));
    EXPECT_FALSE(end().select->IsEnabled());
    EXPECT_TRUE(end().zonePressed);
    EXPECT_EQ(IconOf(end().zoneButton), 40782);
    EXPECT_EQ(Hint(end().zoneButton), Key("EndPointInherited.LinkHint"));
    EXPECT_TRUE(group().EndMovementZoneUse.GetValue());
    EXPECT_FALSE(end().copyButton->IsVisible());

    // The start takes a picked point: the end shows it and references it.
    user_->Click("StartMovementZoneUse");
    ASSERT_TRUE(user_->Pick("test-point"));
    EXPECT_FALSE(end().zonePressed);
    EXPECT_EQ(Hint(end().zoneButton), Key("EndPointNotInherited.Hint"));
    EXPECT_FALSE(group().EndMovementZoneUse.GetValue());
    EXPECT_EQ(GetFirstSelectedObject(end().select), point_);
    EXPECT_EQ(group().EndElement.GetValue(), ReferenceTo(point_));
    // Replaced on every refresh.
    group().EndElement.SetValue(ModelReference{});
    markup().updateMarkupDialog();
    EXPECT_EQ(group().EndElement.GetValue(), ReferenceTo(point_));

    user_->Check("AsStart", false);
    auto& unlinked = group();  // one accessor: each call rebuilds it
    for (auto* member : {&unlinked.EndX, &unlinked.EndY, &unlinked.EndZ}) EXPECT_FALSE(FromSource(*member));
    EXPECT_TRUE(end().select->IsEnabled());
}

TEST_F(StartEndPage, CopyButtonsTakeTheOtherPointsObject) {
    OpenOnPage();
    ReleaseZones();
    user_->Focus("EndElement");
    ASSERT_TRUE(user_->Pick("test-point"));
    ASSERT_EQ(GetFirstSelectedObject(end().select), point_);
    user_->Click("!StartPointCopying");
    EXPECT_EQ(GetFirstSelectedObject(start().select), point_);
    EXPECT_EQ(group().StartElement.GetValue(), ReferenceTo(point_));
    EXPECT_TRUE(start().select->IsActiveSelect());

    // Removing the end's object hands its coordinates back to the user.
    user_->Clear("EndElement");
    for (kvpf::BaseControl* input : Coordinates(end())) EXPECT_TRUE(input->IsEnabled());
    user_->Click("!EndPointCopying");
    EXPECT_EQ(GetFirstSelectedObject(end().select), point_);
    EXPECT_EQ(group().EndElement.GetValue(), ReferenceTo(point_));
}

TEST_F(StartEndPage, InheritedCoordinatesComeFromTheZoneAndThePickedObject) {
    ExpanderOptions options;
    options.defaultGetter = true;
    OpenOnPage(options);
    const auto local = [&](SelScnObj* object, int axis) {
        const Vector3d world = dynamic_cast<Point2Dto3D*>(object)->GetPoint();
        return globalToLocal(markup().getMCS(), world)[static_cast<size_t>(axis)] * 1000.0;
    };
    // Following the zone: the zone's begin point, marked as the strategy's.
    ASSERT_TRUE(start().zonePressed);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(dynamic_cast<kvpf::NumericInputControl*>(Coordinates(start())[axis])->GetValue(),
                    local(zone_->GetBeginPoint(), axis), 1e-6)
            << axis;
        EXPECT_FALSE(Coordinates(start())[axis]->IsEnabled());
    }
    EXPECT_TRUE(FromSource(group().StartX));
    EXPECT_TRUE(FromSource(group().StartZ));

    // A picked point.
    user_->Click("StartMovementZoneUse");
    ASSERT_TRUE(user_->Pick("test-point"));
    EXPECT_NEAR(start().y->GetValue(), local(point_, 1), 1e-6);
    EXPECT_TRUE(FromSource(group().StartY));
    EXPECT_FALSE(start().y->IsEnabled());
    user_->Clear("StartElement");
    EXPECT_TRUE(start().y->IsEnabled());
}

TEST_F(StartEndPage, TypedPointsPlaceTheManipulatorsInTheMachiningFrame) {
    OpenOnPage();
    ReleaseZones();
    user_->Type("StartPointFrame/StartX", "10");
    user_->Type("StartPointFrame/StartY", "20");
    user_->Type("StartPointFrame/StartZ", "30");
    const Vector3d expected = localToGlobal(markup().getMCS(), Vector3d(0.010, 0.020, 0.030));
    const Vector3d origin = start().driver->GetOrigin();
    for (size_t axis = 0; axis < 3; ++axis) EXPECT_NEAR(origin[axis], expected[axis], 1e-12) << axis;
    EXPECT_NEAR(group().StartY.GetValueAs(KVUnits::Millimeter), 20.0, 1e-9);
    // The linked end takes the start's numbers.
    user_->Check("AsStart", true);
    user_->Type("StartPointFrame/StartX", "11");
    EXPECT_EQ(end().x->GetValue(), 11.0);
    EXPECT_EQ(end().z->GetValue(), 30.0);
    const Vector3d endOrigin = end().driver->GetOrigin();
    EXPECT_NEAR(endOrigin.z, expected.z, 1e-12);
}

TEST_F(StartEndPage, DragsWriteTheInputsAndADropOnAnObjectTakesIt) {
    OpenOnPage();
    ReleaseZones();
    const Vector3d local(0.015, -0.025, 0.070);
    const Vector3d world = localToGlobal(markup().getMCS(), local) * 1000.0;

    // The end first: the start never follows it.
    user_->Focus("EndPointFrame/EndX");
    ASSERT_TRUE(end().driver->IsVisible());
    user_->DragTo(end().driver->GetName(), world, "");
    EXPECT_NEAR(end().x->GetValue(), 15.0, 1e-6);
    EXPECT_NEAR(end().y->GetValue(), -25.0, 1e-6);
    EXPECT_NE(start().x->GetValue(), end().x->GetValue());

    // The start, linked: the end moves along.
    user_->Check("AsStart", true);
    user_->Focus("StartPointFrame/StartY");
    EXPECT_TRUE(start().select->IsActiveSelect()) << "focusing a coordinate hands the picks to its select";
    EXPECT_TRUE(start().y->HasFocus());
    markup().updateMarkupDialog();
    ASSERT_TRUE(start().driver->IsVisible());
    user_->DragTo(start().driver->GetName(), world + Vector3d(0, 0, 5), "");
    EXPECT_NEAR(start().z->GetValue(), 75.0, 1e-6);
    EXPECT_NEAR(end().z->GetValue(), 75.0, 1e-6);
    EXPECT_NEAR(group().StartZ.GetValueAs(KVUnits::Millimeter), 75.0, 1e-6);
    EXPECT_EQ(start().select->GetObjectCount(), 0) << "ended in empty space";

    user_->DragTo(start().driver->GetName(), world, "test-point");
    EXPECT_EQ(GetFirstSelectedObject(start().select), point_);
    EXPECT_EQ(group().StartElement.GetValue(), ReferenceTo(point_));
    EXPECT_FALSE(start().driver->IsVisible());
}

TEST_F(StartEndPage, TurningShowsXAsADiameterAndHidesY) {
    ExpanderOptions options;
    options.turning = true;
    OpenOnPage(options);
    ReleaseZones();
    EXPECT_FALSE(start().y->IsVisible());
    EXPECT_FALSE(end().y->IsVisible());
    EXPECT_TRUE(start().x->IsVisible());
    user_->Type("StartPointFrame/StartX", "40");
    user_->Type("StartPointFrame/StartZ", "0");
    const Vector3d placed = globalToLocal(markup().getMCS(), start().driver->GetOrigin());
    EXPECT_NEAR(placed.x, 0.020, 1e-12);
    EXPECT_NEAR(placed.y, start().y->GetValue() / 1000.0, 1e-12);

    user_->Focus("StartPointFrame/StartZ");
    markup().updateMarkupDialog();
    ASSERT_TRUE(start().driver->IsVisible());
    const Vector3d world = localToGlobal(markup().getMCS(), Vector3d(0.015, 0.0, 0.005)) * 1000.0;
    user_->DragTo(start().driver->GetName(), world, "");
    EXPECT_NEAR(start().x->GetValue(), 30.0, 1e-6);
    EXPECT_NEAR(start().z->GetValue(), 5.0, 1e-6);
}

TEST_F(StartEndPage, ATurnBelow1e8ReorientsNothing) {
    OpenOnPage();
    const KVM::SSE::Matrix4d before = start().driver->GetOrientationMatrix();
    auto turn = [&](double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        auto& mcs = doc().AddObject(std::make_unique<MCS>(LCSystem(Vector3d(0.01, 0.02, 0.0), Vector3d(c, s, 0),
                                                                   Vector3d(-s, c, 0), Vector3d(0, 0, 1))),
                                    UidOfDocumentId("turn-" + std::to_string(angle)), L"Turned");
        machining_->GetGeometrySet().SetModelObject(CommonGeometries::McsKind(), &mcs);
        markup().updateManipOrientation();
    };
    turn(std::atan2(0.6, 0.8) + 0.5e-8);
    EXPECT_EQ(start().driver->GetOrientationMatrix(), before);
    turn(0.25);
    EXPECT_NEAR(start().driver->GetOrientationMatrix()(0, 1), std::sin(0.25), 1e-12);
    EXPECT_NEAR(end().driver->GetOrientationMatrix()(0, 1), std::sin(0.25), 1e-12);
}

TEST_F(StartEndPage, FiltersOnlyForTheShownPagesReleasedSelectAndNeverAfterTheMarkup) {
    auto types = [&](kvpf::ObjectSelectControl* active) {
        CFilterOrSet filters;
        markup().updateSelectionFilters(active, filters);
        std::vector<int> out;
        for (const auto& filter : filters.GetFilters()) out.push_back(filter->GetObjectType());
        return out;
    };
    const std::vector<int> all{107, 23, 312, 308};
    Open();
    EXPECT_TRUE(types(start().select).empty()) << "page not shown";
    user_->Page(2);
    ASSERT_TRUE(start().zonePressed);
    EXPECT_TRUE(types(start().select).empty()) << "zone button pressed";
    EXPECT_TRUE(types(nullptr).empty());
    user_->Click("StartMovementZoneUse");
    EXPECT_EQ(types(start().select), all);
    EXPECT_TRUE(types(end().select).empty()) << "the end still follows the zone";
    user_->Check("StartPointFrame", false);
    EXPECT_TRUE(types(start().select).empty());
    user_->Check("StartPointFrame", true);
    user_->Click("StartMovementZoneUse");

    // The movement zone itself is the one object of type 312 taken.
    CFilterOrSet filters;
    markup().updateSelectionFilters(start().select, filters);
    ASSERT_EQ(filters.GetFilters().size(), 4u);
    const auto zoneFilter = filters.GetFilters()[2];
    MovementZone other;
    EXPECT_TRUE(zoneFilter->CanSelect(GenericObjectInfo(zone_)));
    EXPECT_FALSE(zoneFilter->CanSelect(GenericObjectInfo(&other)));
    EXPECT_FALSE(zoneFilter->CanSelect(GenericObjectInfo(point_)));

    // The form, and the markup with it, goes; the filters stay with their set.
    host_->Close();
    ui_.expander = nullptr;
    for (const auto& filter : filters.GetFilters()) EXPECT_FALSE(filter->CanSelect(GenericObjectInfo(zone_)));
}

TEST_F(StartEndPage, ActivationNotifiesOnceAndHidesTheSceneWithThePage) {
    Open();
    user_->Page(2);
    const int notified = markup().notified;
    EXPECT_EQ(notified, 1);
    markup().setActive(true);
    EXPECT_EQ(markup().notified, notified);
    EXPECT_TRUE(start().marker->IsVisible());
    user_->Page("!Tab", 1);
    EXPECT_FALSE(markup().isActive());
    EXPECT_FALSE(start().marker->IsVisible());
    EXPECT_FALSE(end().marker->IsVisible());
    user_->Page("!Tab", 0);
    EXPECT_TRUE(markup().isActive());
    user_->Page(0);
    EXPECT_FALSE(markup().isActive());
}

// The shared sets that stand for zones: the movement-zone filter takes the
// set of the markup's own zone (answering the zone), and both zone filters
// refuse everything once the markup's lifetime ended.
TEST(ZoneSetFilters, TakeOnlyTheOwnZonesSetAndNothingAfterTheMarkup) {
    CKvw32Doc document;
    auto id = [](int n) { return UniqueIdentifier::FromString(L"00000000-0000-0000-0000-0000000000" + std::to_wstring(n)); };
    auto& own = document.AddObject(std::make_unique<MovementZone>(), id(21), L"Own");
    auto& other = document.AddObject(std::make_unique<MovementZone>(), id(22), L"Other");
    auto& safety = document.AddObject(std::make_unique<SafetyZone>(SafetyZoneType::Plane, LCSystem()), id(23), L"Safety");
    auto& ownSet = document.AddObject(std::make_unique<SharedGeometrySet>(document), id(24), L"S1");
    ownSet.GetGeometrySet().SetModelObject(CommonGeometries::MovementZoneKind(), &own);
    ownSet.GetGeometrySet().SetModelObject(CommonGeometries::SafetyZoneKind(), &safety);
    auto& otherSet = document.AddObject(std::make_unique<SharedGeometrySet>(document), id(25), L"S2");
    otherSet.GetGeometrySet().SetModelObject(CommonGeometries::MovementZoneKind(), &other);

    auto lifetime = std::make_unique<MarkupLifetime>();
    const MovementZonesFilter movement(lifetime->Watch(), [&own] { return &own; });
    const ZonesFilter safetyZones(lifetime->Watch(), [&safety] { return &safety; });
    EXPECT_EQ(movement.GetObjectType(), 308);
    EXPECT_EQ(movement.Accept(GenericObjectInfo(&ownSet)), &own);
    EXPECT_FALSE(movement.CanSelect(GenericObjectInfo(&otherSet)));
    EXPECT_FALSE(movement.CanSelect(GenericObjectInfo(&own)));
    EXPECT_TRUE(safetyZones.CanSelect(GenericObjectInfo(&ownSet)));

    lifetime.reset();
    EXPECT_FALSE(movement.CanSelect(GenericObjectInfo(&ownSet)));
    EXPECT_FALSE(safetyZones.CanSelect(GenericObjectInfo(&ownSet)));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
