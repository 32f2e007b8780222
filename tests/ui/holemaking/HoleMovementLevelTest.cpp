// The hole movement-level page on a test form over the plate's drilling
// machining, with the document's scene as the manipulator host: the safety
// zone bound at the first refresh, the inherited level, the warning beside Z
// (straight and tilted levels), and the plane and point handles.

#include "TestData.h"

#include "tests/ui/framework/AuxiliaryPageUI.h"
#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "engine/strategies/holemaking/HoleMakingAuxDefaultGetter.h"
#include "engine/strategies/holemaking/HoleMakingPoints.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/holemaking/HoleFormTraits.h"
#include "ui/holemaking/MovementLevelMarkup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::UI;
using Kavri::Cam::MW::HoleMaking::HoleDrillingStrategy;
using Kavri::Cam::MW::UI::HoleMaking::MovementLevelAccessor;
using Kavri::Cam::MW::UI::HoleMaking::MovementLevelMarkup;
using KVM::SSE::Vector3d;

namespace HostUI = Kavri::Cam::UI;

namespace {

constexpr const wchar_t* kDrilling = L"Drill the through holes";  // four holes on the plate's top, z 0 in its frame

// The drilling form's movement-level page, answered from the edited
// machining; the holes' top may be replaced.
class TestMovementLevelExpander : public TGeneralFormMarkup<HoleDrillingStrategy, MovementLevelMarkup> {
public:
    using TGeneralFormMarkup::TGeneralFormMarkup;
    std::optional<std::optional<double>> holesTopMillimetres;

    Machining& machining() { return *GetContext()->GetMachining(); }
    DirectGeometryAccessor geometry() { return DirectGeometryAccessor(&machining().GetGeometrySet()); }

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        return {&p.AuxiliaryTransformation, &p.AuxiliaryTransformation.Get()->MovementLevel};
    }
    void UpdateManips(IManipulatorContext& context) override { updateManips(context); }

    void notifyContextUnchanged() override { NotifyContextUnchanged(); }
    MovementLevelAccessor getAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformation.Get()->MovementLevel;
    }
    DoubleValue getToolDiameter() override { return ConverterFunctions::GetMillingToolDiameter(&machining()); }
    std::optional<DoubleValue> getInheritedZ() override {
        ParametersAccessor p = GetParametersAccessor();
        MW::HoleMaking::HoleDrillingDefaultGetter getter(machining());
        const VariantValue z = getter(p.AuxiliaryTransformation.Get()->MovementLevel.Get()->Z);
        if (!z.IsValid() || !z.HoldsDouble()) return std::nullopt;
        return z.AsDoubleValue();
    }
    SafetyZone* getSafetyZone() override { return geometry().GetSafetyZone(true); }
    MCS* getMCS() override { return geometry().GetMCS(true); }
    Part* getPart() override { return geometry().GetPart(true); }
    Fixture* getFixture() override { return geometry().GetFixture(true); }
    std::optional<DoubleValue> getLeadInOutHeight() override {
        ParametersAccessor p = GetParametersAccessor();
        return MW::HoleMaking::GetLeadInOutMaxHeight(p.AuxiliaryTransformation.Get()->LeadInOut);
    }
    std::optional<DoubleValue> getHolesTopZ() override {
        if (holesTopMillimetres) {
            if (!*holesTopMillimetres) return std::nullopt;
            return DoubleValue(**holesTopMillimetres, KVUnits::Millimeter);
        }
        ParametersAccessor p = GetParametersAccessor();
        return MW::HoleMaking::GetHolesExtent(getMCS(), p.Geometry.Get()->Holes, DocumentOf(machining()));
    }
    DoubleValue getSafeGap() override { return GetParametersAccessor().Geometry.Get()->SafeGap.GetValue(); }
    std::unique_ptr<DefaultValueGetter> createAuxDefaultGetter() override {
        return std::make_unique<MW::HoleMaking::HoleMakingAuxDefaultGetter<HoleDrillingStrategy>>(machining());
    }
    // The strategy's test: the straight one, then the tilted plane over each hole.
    bool isLevelTooLow() override {
        if (MovementLevelMarkup::isLevelTooLow()) return true;
        ParametersAccessor p = GetParametersAccessor();
        auto& holes = p.Geometry.Get()->Holes;
        const LCSystem& lcs = ConverterFunctions::GetLcs(getMCS());
        std::vector<Vector3d> starts;
        for (int i = 0; i < holes.GetCount(); ++i)
            if (auto hole = holes.GetAt(i))
                if (auto start = MW::HoleMaking::HoleStartIn(hole->Point.GetObjectInfo(DocumentOf(machining())).object, lcs))
                    starts.push_back(*start);
        return isPlaneBelowAnyHole(starts);
    }
};

class HoleMovementLevelPage : public ::testing::Test {
protected:
    void SetUp() override {
        loaded_ = Kavri::Testing::LoadExample("examples/plate/plate.kcam.json");
        machining_ = Kavri::Testing::FindMachiningByName(loaded_, kDrilling);
        ASSERT_NE(machining_, nullptr);
    }
    void TearDown() override {
        if (host_) host_->Close();
    }

    // The machining without its safety zone, and without part and fixture too.
    void WithoutZone() { machining_->GetGeometrySet().SetModelObject(CommonGeometries::SafetyZoneKind(), nullptr); }
    void WithoutObstacles() {
        WithoutZone();
        machining_->GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr);
        machining_->GetGeometrySet().SetModelObject(CommonGeometries::FixtureKind(), nullptr);
    }
    // The leads' height: none uses no lead.
    void Leads(std::optional<double> millimetres) {
        auto p = MW::HoleMaking::HoleDrillingStrategy::GetParameters(*machining_);
        auto& leads = *p.AuxiliaryTransformation.Get()->LeadInOut.Get();
        leads.LeadInUse.SetValue(millimetres.has_value());
        leads.LeadOutUse.SetValue(false);
        if (millimetres) leads.LeadInHeight.SetValue(DoubleValue(*millimetres, KVUnits::Millimeter));
    }

    void Open() {
        Kavri::Testing::OpenOverScene(loaded_, *machining_, ui_, scene_, host_, user_);
    }
    void OpenOnPage() {
        Open();
        user_->Page(2);
        ASSERT_TRUE(markup().isActive());
    }
    void Refresh() { host_->GetForm()->UpdateDialog(); }

    CKvw32Doc& doc() { return *loaded_.document; }
    TestMovementLevelExpander& markup() { return *ui_.page; }
    const MovementLevelMarkup::Controls& c() { return markup().controls(); }
    AuxiliaryMovementLevelParametersAccessor& group() {
        accessor_ = std::make_unique<MovementLevelAccessor>(markup().getAccessor());
        return *accessor_->Get();
    }
    static bool FromSource(const BaseParameterAccessor& parameter) {
        const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetStoredValue());
        return value && value->IsFromSource();
    }
    double Millimetres(const DoubleParameterAccessor& parameter) { return parameter.GetValueAs(KVUnits::Millimeter); }
    // A point of the plate's frame (millimetres) in the scene's coordinates (the frame's origin is at z 20).
    static Vector3d Scene(double x, double y, double z) { return Vector3d(x, y, z + 20.0); }

    LoadedDocument loaded_;
    Machining* machining_ = nullptr;
    // Header pages 0 and 1 empty, page 2 the movement-level page.
    Kavri::Testing::HeaderPageUI<TestMovementLevelExpander> ui_{
        L"HoleMovementLevelTestForm", [](StrategyForm& form, IStrategyFormContext* context) {
            return std::make_unique<TestMovementLevelExpander>(&form, L"MovementLevel", context);
        }};
    std::unique_ptr<Kavri::Scene::DocumentScene> scene_;
    std::unique_ptr<HostUI::FormHost> host_;
    std::unique_ptr<HostUI::ScriptedUser> user_;
    std::unique_ptr<MovementLevelAccessor> accessor_;
};

TEST_F(HoleMovementLevelPage, TheSafetyZoneIsBoundAtTheFirstRefreshAndDroppedWhenItGoes) {
    Open();
    SafetyZone* zone = markup().getSafetyZone();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(group().SafetyZoneUse.GetValue());
    EXPECT_EQ(group().Element.GetObjectInfo(doc()).object, zone);
    ASSERT_EQ(c().elementSelect->GetObjectCount(), 1);
    EXPECT_TRUE(c().elementButton->IsVisible());
    EXPECT_TRUE(c().elementButton->IsChecked());
    EXPECT_FALSE(c().elementSelect->IsUserClearAllowed());
    // X and Y at the low corner of the zone's box, Z its lowest point, all from the zone.
    const PK_BOX_s box = ConverterFunctions::GetNABox(zone, ConverterFunctions::GetLcs(markup().getMCS()));
    EXPECT_NEAR(group().X.GetValueAs(KVUnits::Meter), box.coord[0], 1e-12);
    EXPECT_NEAR(group().Y.GetValueAs(KVUnits::Meter), box.coord[1], 1e-12);
    EXPECT_NEAR(Millimetres(group().Z), ConverterFunctions::GetMinZ(*zone, markup().getMCS()).GetValueAs(KVUnits::Millimeter), 1e-9);
    EXPECT_TRUE(FromSource(group().Z));
    EXPECT_FALSE(group().InheritedZ.GetValue());
    EXPECT_FALSE(c().zInput->IsEnabled());
    for (kvpf::BaseControl* visual : std::initializer_list<kvpf::BaseControl*>{c().modeSelect, c().colorSelect, c().lengthInput})
        EXPECT_FALSE(visual->IsEnabled()) << visual->GetName().ToUtf8();
    EXPECT_TRUE(FromSource(group().SafetyZoneLength));

    // The zone leaves the machining: the next refresh unbinds it.
    WithoutZone();
    Refresh();
    EXPECT_FALSE(group().SafetyZoneUse.GetValue());
    EXPECT_EQ(c().elementSelect->GetObjectCount(), 0);
    EXPECT_FALSE(c().elementButton->IsVisible());
    EXPECT_TRUE(c().zInput->IsEnabled());
    EXPECT_TRUE(c().modeSelect->IsEnabled());
}

TEST_F(HoleMovementLevelPage, ATypedLevelStopsInheritingAndTheButtonBringsItBack) {
    WithoutZone();
    OpenOnPage();
    const auto inherited = markup().getInheritedZ();
    ASSERT_TRUE(inherited);
    EXPECT_TRUE(group().InheritedZ.GetValue());
    EXPECT_NEAR(Millimetres(group().Z), inherited->GetValueAs(KVUnits::Millimeter), 1e-9);

    user_->Type("Z", "33");
    EXPECT_FALSE(group().InheritedZ.GetValue());
    EXPECT_FALSE(markup().isAutoBindZone());
    EXPECT_NEAR(Millimetres(group().Z), 33.0, 1e-9);
    EXPECT_FALSE(FromSource(group().Z));
    EXPECT_EQ(c().zInput->GetAdditionalButton(markup().zInheritButtonId()).icon.GetResourceIcon(), kNotInheritedIcon);

    user_->Button("Z", "Inherit");
    EXPECT_TRUE(group().InheritedZ.GetValue());
    EXPECT_NEAR(Millimetres(group().Z), inherited->GetValueAs(KVUnits::Millimeter), 1e-9);
    EXPECT_TRUE(FromSource(group().Z));
    EXPECT_EQ(c().zInput->GetAdditionalButton(markup().zInheritButtonId()).icon.GetResourceIcon(), kInheritedIcon);

    user_->Button("Z", "Inherit");
    EXPECT_FALSE(group().InheritedZ.GetValue());
    EXPECT_NEAR(Millimetres(group().Z), inherited->GetValueAs(KVUnits::Millimeter), 1e-9);
    EXPECT_FALSE(FromSource(group().Z));
}

// The obstacle is the highest of the part, the fixture and the holes with
// their leads, taken up to a whole millimetre.
TEST_F(HoleMovementLevelPage, TheWarningShowsForALevelBelowTheObstacle) {
    WithoutObstacles();
    OpenOnPage();
    struct Case {
        std::optional<double> holesTop;
        std::optional<double> lead;
        const char* z;
        bool warns;
    };
    const Case cases[] = {
        {12.01, std::nullopt, "12.4", true},  {12.01, std::nullopt, "13", false}, {5.0, 3.0, "7.9", true},
        {5.0, 3.0, "8", false},               {-10.0, 3.0, "-0.5", true},         {-10.0, 3.0, "0", false},
        {std::nullopt, 3.0, "2.5", true},     {std::nullopt, std::nullopt, "-100", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("Z ") + k.z);
        markup().holesTopMillimetres = k.holesTop;
        Leads(k.lead);
        user_->Type("Z", k.z);
        Refresh();
        EXPECT_EQ(c().zWarning->IsVisible(), k.warns);
    }
}

TEST_F(HoleMovementLevelPage, ThePlatesPartAndViceAreObstacles) {
    WithoutZone();
    OpenOnPage();
    user_->Type("Z", "-5");
    EXPECT_TRUE(c().zWarning->IsVisible());
    user_->Type("Z", "200");
    EXPECT_FALSE(c().zWarning->IsVisible());
}

// A level above every hole may still tilt below one of them; an upright
// plane is no level and never warns.
TEST_F(HoleMovementLevelPage, ATiltedLevelBelowAHoleWarns) {
    WithoutObstacles();
    Leads(std::nullopt);
    OpenOnPage();
    user_->Type("Z", "10");
    ASSERT_FALSE(c().zWarning->IsVisible());
    struct Case {
        double degrees;  // turn about the frame's Y axis
        bool warns;
    };
    for (const Case k : {Case{45.0, true}, Case{1.0, false}, Case{90.0, false}, Case{0.0, false}}) {
        SCOPED_TRACE(k.degrees);
        const double a = k.degrees * std::numbers::pi / 180.0;
        auto& o = *group().Orientation.Get();
        const double rows[9] = {std::cos(a), 0, -std::sin(a), 0, 1, 0, std::sin(a), 0, std::cos(a)};
        const DoubleParameterAccessor* members[9] = {&o.Rxx, &o.Rxy, &o.Rxz, &o.Ryx, &o.Ryy, &o.Ryz, &o.Rzx, &o.Rzy, &o.Rzz};
        for (int i = 0; i < 9; ++i) members[i]->SetValue(rows[i]);
        Refresh();
        EXPECT_EQ(c().zWarning->IsVisible(), k.warns);
    }
}

TEST_F(HoleMovementLevelPage, ThePlaneAndThePointAreDragged) {
    WithoutZone();
    OpenOnPage();
    // The element select takes the picks: the plane's handle is offered.
    user_->Focus("Element");
    Refresh();
    ASSERT_NE(markup().planeDriver(), nullptr);
    EXPECT_TRUE(markup().planeDriver()->IsPlaneVisible());
    const double z = Millimetres(group().Z);
    ASSERT_TRUE(group().InheritedZ.GetValue());

    // Sideways the level stays inherited; up it becomes the user's.
    user_->DragTo("plane1", Scene(30, 40, z));
    EXPECT_NEAR(Millimetres(group().X), 30.0, 1e-6);
    EXPECT_NEAR(Millimetres(group().Y), 40.0, 1e-6);
    EXPECT_TRUE(group().InheritedZ.GetValue());
    user_->DragTo("plane1", Scene(30, 40, z + 5.0));
    EXPECT_FALSE(group().InheritedZ.GetValue());
    EXPECT_NEAR(Millimetres(group().Z), z + 5.0, 1e-6);

    // Point mode puts the point where the plane was; its drag moves the ball too.
    user_->Select("SafetyZoneMode", "#1");
    EXPECT_TRUE(c().sizeInput->IsVisible());
    EXPECT_FALSE(c().lengthInput->IsVisible());
    const Vector3d planeOrigin = markup().planeDriver()->GetOrigin();
    EXPECT_NEAR((markup().pointDriver()->GetOrigin() - planeOrigin).Length(), 0.0, 1e-12);
    EXPECT_TRUE(markup().pointDriver()->IsVisible());
    user_->DragTo("point1", Scene(50, 60, 25));
    EXPECT_NEAR(Millimetres(group().X), 50.0, 1e-6);
    EXPECT_NEAR(Millimetres(group().Y), 60.0, 1e-6);
    EXPECT_NEAR(Millimetres(group().Z), 25.0, 1e-6);
    EXPECT_NEAR((markup().ball()->GetPosition() - Scene(50, 60, 25)).Length(), 0.0, 1e-6);
    user_->Select("SafetyZoneMode", "#0");
    EXPECT_NEAR((markup().planeDriver()->GetOrigin() - markup().pointDriver()->GetOrigin()).Length(), 0.0, 1e-12);

    // Dropped onto a point of the plate: the point becomes the element, and
    // the level comes from the strategy.
    user_->Select("SafetyZoneMode", "#1");
    user_->DragTo("point1", Scene(10, 10, 0), "hole-1");
    ASSERT_EQ(c().elementSelect->GetObjectCount(), 1);
    EXPECT_EQ(group().Element.GetObjectInfo(doc()).object, c().elementSelect->GetObjectAt(0)->object);
    EXPECT_FALSE(c().zInput->IsEnabled());
    EXPECT_TRUE(FromSource(group().Z));

    // Cleared again: the level lies level over the middle of the part, Z the user's.
    auto& o = *group().Orientation.Get();
    o.Rxz.SetValue(-0.6);
    o.Rzx.SetValue(0.6);
    o.Rzz.SetValue(0.8);
    user_->Clear("Element");
    const PK_BOX_s part = Algorithms::NABoxCalculator::Get(*markup().getPart(), ConverterFunctions::GetLcs(markup().getMCS()));
    EXPECT_NEAR(group().X.GetValueAs(KVUnits::Meter), (part.coord[0] + part.coord[3]) / 2, 1e-12);
    EXPECT_NEAR(group().Y.GetValueAs(KVUnits::Meter), (part.coord[1] + part.coord[4]) / 2, 1e-12);
    auto& turned = *group().Orientation.Get();
    EXPECT_EQ(turned.Rzz.GetValue().GetValue(), 1.0);
    EXPECT_EQ(turned.Rzx.GetValue().GetValue(), 0.0);
    EXPECT_EQ(turned.Rxz.GetValue().GetValue(), 0.0);
    EXPECT_FALSE(group().InheritedZ.GetValue());
    EXPECT_FALSE(FromSource(group().Z));
    EXPECT_TRUE(c().zInput->IsEnabled());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
