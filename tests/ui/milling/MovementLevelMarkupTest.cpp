// The movement-level page over the mould's plunge machinings, in a form whose
// auxiliary page holds it alone, with the document's scene as the manipulator
// host: following the machining's safety zone, picked and dropped elements in
// a turned frame, the inherited level, the zone's modes, drags of the plane
// and the point, and default getters that have no answer.

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/milling/MillingAuxDefaultGetter.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ProxyTab.h"
#include "ui/milling/MillingFormTraits.h"
#include "ui/milling/MovementLevelMarkup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::UI;
using KVM::SSE::Vector3d;
using Markup = Kavri::Cam::MW::UI::Milling::MovementLevelMarkup;
using Kavri::Cam::MW::UI::Milling::MovementLevelAccessor;
using PlungeStrategy = Kavri::Cam::MW::Plunge::PlungeStrategy;

namespace {

constexpr const wchar_t* kKeyPrefix = L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.MovementLevelMarkup.";

// The page of a plunge machining, answered from its parameters; a test may
// replace the default getter and take the inherited level away.
class TestMovementLevelExpander : public TGeneralFormMarkup<PlungeStrategy, Markup> {
public:
    using TGeneralFormMarkup::TGeneralFormMarkup;

    std::function<std::unique_ptr<MW::DefaultValueGetter>(Machining&)> getter;
    bool withoutInheritedLevel = false;

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        return {&p.AuxiliaryTransformation, &p.AuxiliaryTransformation->MovementLevel};
    }
    void UpdateModel() override {
        Markup::updateMarkupModel();
        Markup::updateMarkupDialog();
    }
    void UpdateManips(IManipulatorContext& context) override { updateManips(context); }

    void notifyContextUnchanged(bool) override { NotifyContextUnchanged(); }
    MovementLevelAccessor getMovementLevelAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformation->MovementLevel;
    }
    DoubleValue getToolDiameter() override { return MW::ConverterFunctions::GetMillingToolDiameter(&machining()); }
    std::optional<DoubleValue> getInheritedLevel() override {
        if (withoutInheritedLevel) return std::nullopt;
        MW::Plunge::PlungeDefaultGetter defaults(machining());
        const MW::VariantValue answer = defaults(getMovementLevelAccessor()->Z);
        if (!answer.IsValid() || !answer.HoldsDouble()) return std::nullopt;
        return answer.AsDoubleValue();
    }
    SafetyZone* getSafetyZone() override { return geometry().GetSafetyZone(true); }
    MCS* getMCS() override { return geometry().GetMCS(true); }
    Part* getPart() override { return geometry().GetPart(true); }
    Fixture* getFixture() override { return geometry().GetFixture(true); }
    bool isWorkingMovementGapVisible() override {
        return PlungeStrategy::GetParameters(machining()).Strategy->Strategy.GetValue() == 0;
    }
    std::unique_ptr<MW::DefaultValueGetter> createDefaultGetter() override {
        if (getter) return getter(machining());
        return std::make_unique<MW::Milling::MillingAuxDefaultGetter<PlungeStrategy>>(machining());
    }

private:
    Machining& machining() const { return *GetContext()->GetMachining(); }
    MW::DirectGeometryAccessor geometry() const { return MW::DirectGeometryAccessor(&machining().GetGeometrySet()); }
};

using Kavri::Testing::EmptyTab;

// Header pages 0 and 1 empty, page 2 the movement-level page.
class TestUI : public Kavri::Cam::UI::IStrategyUI {
public:
    TestMovementLevelExpander* expander = nullptr;
    std::shared_ptr<Kavri::Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<IStrategyFormContext> context) override {
        auto form = std::make_shared<StrategyForm>(context, L"MovementLevelTestForm");
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Geometry"));
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Strategy"));
        auto auxiliary = std::make_unique<MultiFormTab>(form.get(), L"AuxiliaryTransformation");
        expander = &auxiliary->SubTab<TestMovementLevelExpander>(L"MovementLevel", &ReturnTrue, context.get());
        if (prepare) prepare(*expander);
        form->AddTab(std::move(auxiliary));
        return form;
    }
    std::function<void(TestMovementLevelExpander&)> prepare;
};

// Marks the value (the default, when the parameter holds none) as taken from source.
void MarkFromSource(const BaseParameterAccessor& parameter) {
    std::unique_ptr<BaseValue> value = parameter.GetValueOrDefault()->Copy();
    dynamic_cast<CalculatedValue&>(*value).SetFromSource(true);
    parameter.SetBaseValue(*value);
}

// Answers nothing, or an integer for every parameter.
class SilentGetter : public MW::DefaultValueGetter {
public:
    SilentGetter(Machining& machining, bool answerIntegers) : DefaultValueGetter(machining), integers_(answerIntegers) {}
    MW::VariantValue GetDefaultValue(BaseParameterAccessor) override {
        return integers_ ? MW::VariantValue(IntValue(7)) : MW::VariantValue();
    }

private:
    bool integers_;
};

class MovementLevelPage : public ::testing::Test {
protected:
    void Load(const std::string& machining) {
        accessor_.reset();
        machining_ = nullptr;
        loaded_ = Kavri::Testing::LoadExample("examples/mould/mould.kcam.json");
        machining_ = Kavri::Testing::FindMachining(loaded_, machining);
        ASSERT_NE(machining_, nullptr);
    }
    void TearDown() override {
        if (host_) host_->Close();
    }

    // Turns the machining's frame by `angle` about Z and moves it.
    void TurnFrame(double angle, const Vector3d& origin = Vector3d(0.01, 0.02, 0.0)) {
        const double c = std::cos(angle), s = std::sin(angle);
        auto& mcs = doc().AddObject(std::make_unique<MCS>(LCSystem(origin, Vector3d(c, s, 0), Vector3d(-s, c, 0), Vector3d(0, 0, 1))),
                                    UidOfDocumentId("turned-test"), L"Turned");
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
    // The page shown again while its element select takes the picks: the
    // zone's handles can be dragged.
    void OpenForDragging() {
        OpenOnPage();
        user_->Focus("Element");
        user_->Page(0);
        user_->Page(2);
        ASSERT_TRUE(markup().isActive());
    }

    CKvw32Doc& doc() { return *loaded_.document; }
    Markup& markup() { return *ui_.expander; }
    const Markup::Controls& c() { return markup().controls(); }
    MW::Milling::AuxiliaryMovementLevelParametersAccessor& group() {
        accessor_ = std::make_unique<MovementLevelAccessor>(markup().getMovementLevelAccessor());
        return *accessor_->Get();
    }
    CKVObject* Object(const std::string& id) {
        for (const auto& object : doc().GetObjects())
            if (doc().GetDocumentId(object.get()) == id) return object.get();
        return nullptr;
    }
    double LevelMillimetres() { return group().Z.GetValueAs(KVUnits::Millimeter); }
    static bool FromSource(const DoubleParameterAccessor& p) { return p.GetValue().IsFromSource(); }
    static int ButtonIcon(const kvpf::NumericInputControl* input, int button) {
        return input->GetAdditionalButton(button).icon.GetResourceIcon();
    }
    std::vector<int> FilterTypes() {
        CFilterOrSet filters;
        markup().updateSelectionFilters(c().element, filters);
        std::vector<int> types;
        for (const auto& filter : filters.GetFilters()) types.push_back(filter->GetObjectType());
        return types;
    }
    static void ExpectAt(const Vector3d& actual, const Vector3d& expected, const char* what) {
        EXPECT_TRUE(actual.IsEqual(expected, 1e-9)) << what << ": " << actual << " instead of " << expected;
    }

    LoadedDocument loaded_;
    Machining* machining_ = nullptr;
    TestUI ui_;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene_;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host_;
    std::unique_ptr<Kavri::Cam::UI::ScriptedUser> user_;
    std::unique_ptr<MovementLevelAccessor> accessor_;
};

TEST_F(MovementLevelPage, FollowsTheSafetyZoneUntilTheButtonIsClicked) {
    Load("plunge-turned");
    OpenOnPage();
    auto* zone = dynamic_cast<SafetyZone*>(Object("clearance"));
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(c().element->GetObjectCount(), 1);
    EXPECT_EQ(GetFirstSelectedObject(c().element), zone);
    EXPECT_EQ(group().Element.GetObjectInfo(doc()).object, zone);
    EXPECT_TRUE(group().SafetyZoneUse.GetValue());
    EXPECT_TRUE(markup().isSafetyZoneButtonPressed());
    EXPECT_TRUE(markup().isFollowingSafetyZone());
    EXPECT_EQ(c().useSafetyZone->GetIcon().GetResourceIcon(), 40782);
    EXPECT_EQ(c().useSafetyZone->GetHintText(), TranslateKey((CString(kKeyPrefix) + L"ElementInherited.Hint").str()));
    EXPECT_FALSE(c().element->IsUserCreateAllowed());
    EXPECT_FALSE(c().element->IsUserClearAllowed());
    EXPECT_TRUE(FilterTypes().empty()) << "the zone is taken, nothing to pick";

    // The zone's element: level and look come from it, X and Y from its box in the turned frame.
    EXPECT_FALSE(c().level->IsEnabled());
    EXPECT_FALSE(c().level->IsAdditionalButtonVisible(markup().getInheritButton()));
    EXPECT_FALSE(group().InheritedZ.GetValue());
    const PK_BOX_s box = MW::ConverterFunctions::GetNABox(zone, MW::ConverterFunctions::GetLcs(markup().getMCS()));
    EXPECT_NEAR(group().X.GetValueAs(KVUnits::Meter), box.coord[0], 1e-12);
    EXPECT_NEAR(group().Y.GetValueAs(KVUnits::Meter), box.coord[1], 1e-12);
    EXPECT_NEAR(c().level->GetValue(), markup().getInheritedLevel()->GetValueAs(KVUnits::Millimeter), 1e-9);
    EXPECT_TRUE(group().SafetyZoneMode.GetIntValue().IsFromSource());
    EXPECT_TRUE(FromSource(group().SafetyZoneLength));
    EXPECT_FALSE(c().mode->IsEnabled());
    EXPECT_FALSE(c().length->IsEnabled());

    user_->Click("SafetyZoneUse");
    EXPECT_FALSE(markup().isFollowingSafetyZone());
    EXPECT_FALSE(markup().isSafetyZoneButtonPressed());
    EXPECT_FALSE(group().SafetyZoneUse.GetValue());
    EXPECT_EQ(c().useSafetyZone->GetIcon().GetResourceIcon(), 40783);
    EXPECT_TRUE(c().element->IsUserClearAllowed());
    EXPECT_TRUE(c().element->IsActiveSelect());
    EXPECT_EQ(FilterTypes(), (std::vector<int>{107, 23, 24, 25, 166, 27, 313}));
    // Cleared by the user, the zone is not forced back.
    user_->Clear("Element");
    markup().updateMarkupDialog();
    EXPECT_EQ(c().element->GetObjectCount(), 0);
    EXPECT_TRUE(c().level->IsEnabled());
    EXPECT_TRUE(c().mode->IsEnabled());
    // Pressed again, it follows the zone again.
    user_->Click("SafetyZoneUse");
    EXPECT_EQ(GetFirstSelectedObject(c().element), zone);
    EXPECT_TRUE(markup().isFollowingSafetyZone());
}

TEST_F(MovementLevelPage, APickedElementTakesTheLevelAndItsBoxCornerInTheTurnedFrame) {
    Load("plunge-rough");
    TurnFrame(0.4);
    OpenOnPage();
    EXPECT_FALSE(c().useSafetyZone->IsVisible()) << "no safety zone on this machining";
    EXPECT_FALSE(group().SafetyZoneUse.GetValue());
    EXPECT_TRUE(c().level->IsEnabled());
    EXPECT_TRUE(group().InheritedZ.GetValue());

    user_->Focus("Element");
    ASSERT_TRUE(user_->Pick("home"));
    auto* home = dynamic_cast<Point2Dto3D*>(Object("home"));
    ASSERT_NE(home, nullptr);
    const Vector3d local = globalToLocal(markup().getMCS(), home->GetPoint());
    EXPECT_FALSE(c().level->IsEnabled());
    EXPECT_FALSE(c().level->IsAdditionalButtonVisible(markup().getInheritButton()));
    EXPECT_FALSE(group().InheritedZ.GetValue());
    EXPECT_NEAR(group().X.GetValueAs(KVUnits::Meter), local.x, 1e-12);
    EXPECT_NEAR(group().Y.GetValueAs(KVUnits::Meter), local.y, 1e-12);
    EXPECT_FALSE(markup().isFollowingSafetyZone());
    EXPECT_TRUE(c().mode->IsEnabled()) << "a point is no zone: its look stays the user's";
    // The scene objects stand at the corner; the plane and its handle go.
    ExpectAt(markup().getPointDriver()->GetOrigin(), home->GetPoint(), "point driver");
    EXPECT_FALSE(markup().getPlaneDriver()->IsPlaneVisible());
    EXPECT_FALSE(markup().getPlaneDriver()->GetPointElem().IsVisible());
}

TEST_F(MovementLevelPage, TheModeShowsItsControlsAndScenObjectsAndJoinsTheDrivers) {
    Load("plunge-rough");
    OpenOnPage();
    user_->Focus("Element");
    struct Case {
        int mode;
        bool point;
    };
    for (const Case& test : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(test.mode);
        // Apart first, so that joining them shows.
        markup().getPlaneDriver()->SetOrigin(Vector3d(1, 2, 3));
        user_->Select("SafetyZoneMode", "#" + std::to_string(test.mode));
        EXPECT_EQ(c().size->IsVisible(), test.point);
        for (kvpf::BaseControl* plane : std::vector<kvpf::BaseControl*>{c().transparencyGroup, c().length, c().width})
            EXPECT_EQ(plane->IsVisible(), !test.point) << plane->GetName().ToUtf8();
        EXPECT_FALSE(c().symbol->IsVisible());
        EXPECT_EQ(markup().getBallManip()->IsVisible(), test.point);
        EXPECT_EQ(markup().getPointDriver()->IsVisible(), test.point);
        EXPECT_EQ(markup().getPlaneDriver()->IsPlaneVisible(), !test.point);
        EXPECT_EQ(markup().getPlaneDriver()->GetPointElem().IsVisible(), !test.point);
        ExpectAt(markup().getPointDriver()->GetOrigin(), markup().getPlaneDriver()->GetOrigin(), "drivers");
    }
    // The symbol select, though hidden, shows its item 1 in brackets.
    const CString symbol = c().symbol->GetItem(1).text;
    EXPECT_EQ(symbol.Left(1), CString(L"["));
    EXPECT_EQ(symbol.Right(1), CString(L"]"));
}

TEST_F(MovementLevelPage, ATypedLevelThenTheInheritButtonTwice) {
    Load("plunge-rough");
    OpenOnPage();
    const std::optional<DoubleValue> inherited = markup().getInheritedLevel();
    ASSERT_TRUE(inherited);
    const double inheritedMm = inherited->GetValueAs(KVUnits::Millimeter);
    const int button = markup().getInheritButton();
    EXPECT_TRUE(FromSource(group().Z));
    EXPECT_EQ(ButtonIcon(c().level, button), 40782);
    EXPECT_FALSE(c().level->HasOwnValue());

    user_->Type("Z", "77");
    EXPECT_FALSE(group().InheritedZ.GetValue());
    EXPECT_NEAR(LevelMillimetres(), 77.0, 1e-9);
    EXPECT_FALSE(FromSource(group().Z));
    EXPECT_EQ(ButtonIcon(c().level, button), 40783);

    user_->Button("Z", "Inherit");
    EXPECT_TRUE(group().InheritedZ.GetValue());
    EXPECT_NEAR(LevelMillimetres(), inheritedMm, 1e-9);
    EXPECT_TRUE(FromSource(group().Z));
    EXPECT_NEAR(c().level->GetValue(), inheritedMm, 1e-9);
    EXPECT_FALSE(c().level->HasOwnValue());
    EXPECT_EQ(ButtonIcon(c().level, button), 40782);
    EXPECT_TRUE(c().level->HasFocus());

    user_->Button("Z", "Inherit");
    EXPECT_FALSE(group().InheritedZ.GetValue());
    EXPECT_NEAR(LevelMillimetres(), inheritedMm, 1e-9) << "the inherited level stays, as the user's own";
    EXPECT_FALSE(FromSource(group().Z));
    EXPECT_TRUE(c().level->HasOwnValue());
    EXPECT_EQ(ButtonIcon(c().level, button), 40783);
}

TEST_F(MovementLevelPage, DragsKeepTheInheritedLevelOnlyWhileTheLevelStays) {
    Load("plunge-rough");
    TurnFrame(0.0, Vector3d(0.01, 0.02, 0.0));
    OpenForDragging();
    struct Case {
        const char* what;
        int mode;      // plane or point zone, which decides the driver shown
        double rise;   // millimetres
        bool inherited;
    };
    const Case cases[] = {{"plane sideways", 0, 0.0, true},
                          {"plane up by less than 1e-8", 0, 0.5e-8, true},
                          {"plane up", 0, 5.0, false},
                          {"point sideways", 1, 0.0, true},
                          {"point up", 1, 5.0, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        if (!group().InheritedZ.GetValue()) user_->Button("Z", "Inherit");
        ASSERT_TRUE(group().InheritedZ.GetValue());
        user_->Select("SafetyZoneMode", "#" + std::to_string(test.mode));
        const std::string handle =
            test.mode == 0 ? markup().getPlaneDriver()->GetName() : markup().getPointDriver()->GetName();
        const double z = c().level->GetValue();
        user_->DragTo(handle, Vector3d(40, 30, z + test.rise));
        EXPECT_EQ(group().InheritedZ.GetValue(), test.inherited);
        // X and Y in the frame moved by 10, 20 mm.
        EXPECT_NEAR(group().X.GetValueAs(KVUnits::Millimeter), 30.0, 1e-6);
        EXPECT_NEAR(group().Y.GetValueAs(KVUnits::Millimeter), 10.0, 1e-6);
        if (!test.inherited) {
            EXPECT_NEAR(LevelMillimetres(), z + test.rise, 1e-6);
        }
    }
}

TEST_F(MovementLevelPage, ADropOnAnObjectTakesItAndRemovingItRecentresOverThePart) {
    Load("plunge-rough");
    TurnFrame(0.3);
    OpenForDragging();
    user_->Select("SafetyZoneMode", "#1");
    CKVObject* park = Object("park");
    user_->DragTo(markup().getPointDriver()->GetName(), Vector3d(160, 120, 120), "park");
    ASSERT_EQ(GetFirstSelectedObject(c().element), park);
    EXPECT_EQ(group().Element.GetObjectInfo(doc()).object, park);
    EXPECT_FALSE(c().level->IsEnabled());

    // A turned zone, then the element goes.
    {
        auto& o = *group().Orientation.Get();
        for (const DoubleParameterAccessor* entry : {&o.Rxx, &o.Ryy}) entry->SetValue(0.0);
        o.Rxy.SetValue(1.0);
        o.Ryx.SetValue(-1.0);
    }
    user_->Clear("Element");
    const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*markup().getPart(), MW::ConverterFunctions::GetLcs(markup().getMCS()));
    EXPECT_NEAR(group().X.GetValueAs(KVUnits::Meter), (box.coord[0] + box.coord[3]) * 0.5, 1e-12);
    EXPECT_NEAR(group().Y.GetValueAs(KVUnits::Meter), (box.coord[1] + box.coord[4]) * 0.5, 1e-12);
    auto& o = *group().Orientation.Get();
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const DoubleParameterAccessor* entries[9] = {&o.Rxx, &o.Rxy, &o.Rxz, &o.Ryx, &o.Ryy, &o.Ryz, &o.Rzx, &o.Rzy, &o.Rzz};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(entries[i]->GetValue().GetValue(), identity[i]) << i;
    EXPECT_FALSE(group().InheritedZ.GetValue());
    EXPECT_FALSE(FromSource(group().Z));
    EXPECT_TRUE(c().level->IsEnabled());
    // The plane's drag does not bring back what the point was dropped onto.
    user_->Select("SafetyZoneMode", "#0");
    user_->DragTo(markup().getPlaneDriver()->GetName(), Vector3d(20, 20, c().level->GetValue()));
    EXPECT_EQ(c().element->GetObjectCount(), 0);
}

// Default getters with no answer, or one of another kind, leave the controls
// as they are: no exception, no mode or size taken from nowhere.
TEST_F(MovementLevelPage, AGetterWithoutAnAnswerLeavesTheControlsAsTheyAre) {
    for (const bool integers : {false, true}) {
        SCOPED_TRACE(integers ? "integers for everything" : "no answers");
        Load("plunge-rough");
        ui_.prepare = [integers](TestMovementLevelExpander& expander) {
            expander.getter = [integers](Machining& m) { return std::make_unique<SilentGetter>(m, integers); };
            expander.withoutInheritedLevel = true;
        };
        OpenOnPage();
        user_->Select("SafetyZoneMode", "#1");
        user_->Type("Z", "33");
        const auto defaultOf = [](const kvpf::NumericInputControl* input) {
            const std::optional<DoubleValue> value = input->GetDefaultValue();
            return value ? value->GetValue() : -1.0;
        };
        const double sizeDefault = defaultOf(c().size);
        const double lengthDefault = defaultOf(c().length);
        // Taken from source again, as a safety-zone element would mark them.
        auto& level = group();
        for (const BaseParameterAccessor* p :
             std::initializer_list<const BaseParameterAccessor*>{&level.SafetyZoneMode, &level.SafetyZoneSize, &level.SafetyZoneLength})
            MarkFromSource(*p);
        user_->Button("Z", "Inherit");
        ASSERT_NO_THROW(markup().updateMarkupDialog());
        ASSERT_NO_THROW(markup().setActive(true));
        EXPECT_EQ(c().mode->GetCustomId(), 1);
        EXPECT_EQ(defaultOf(c().size), sizeDefault);
        EXPECT_EQ(defaultOf(c().length), lengthDefault);
        EXPECT_NEAR(c().level->GetValue(), 33.0, 1e-9);
        host_->Close();
        user_.reset();
        host_.reset();
        scene_.reset();
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
