// The auxiliary pages of the cut-off, face and groove forms (start and end,
// entry and exit, leads, transitions, movement level) on test forms over the
// machinings of examples/shaft: the position warnings, the movement level's
// bounds, the pages each strategy leaves out, and what a page does when the
// strategy's getter has no answer or the parameters were replaced.

#include "TestNames.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/framework/ConverterFunctions.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/turning/expanders/TurningExpanders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace HostUI = Kavri::Cam::UI;
namespace TurningUI = Kavri::Cam::MW::UI::Turning;

namespace {

DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }

using Kavri::Testing::LambdaUI;

class TurningAuxPages : public ::testing::Test {
protected:
    void SetUp() override { Load(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json")); }
    void Load(const std::filesystem::path& file) {
        host.reset();
        loaded = Kavri::Testing::LoadModuleDocument(file);
    }
    Machining& Named(const char* id) {
        return Kavri::Testing::MachiningWithId(loaded, id);
    }
    // A form of one page T over the machining; with a scene, the page's manipulators live in it.
    template <class T>
    T& Open(Machining& machining, HostUI::IManipulatorContext* scene = nullptr) {
        T* made = nullptr;
        ui.addTabs = [&made](MW::UI::StrategyForm& form) {
            auto tab = std::make_unique<T>(&form, L"Page", form.GetCtx());
            made = tab.get();
            form.AddTab(std::move(tab));
        };
        host = std::make_unique<HostUI::FormHost>(*loaded.document, machining, ui);
        if (scene) host->SetManipulatorContext(scene);
        host->Open();
        return *made;
    }

    LoadedDocument loaded;
    LambdaUI ui{L"TurningTestForm"};
    std::unique_ptr<HostUI::FormHost> host;
};

// ---------------------------------------------------------------- entry and exit

// The axis position the cut-off inherits: where Z starts to lie inside.
DoubleValue AxisDefault(Machining& machining) {
    CutOffDefaultGetter getter(machining);
    auto p = CutOffStrategy::GetParameters(machining);
    return getter(p.Geometry->Axis).AsDoubleValue();
}

TEST_F(TurningAuxPages, CutOffPositionWarningIsStrictlyInsideTheMaterial) {
    Machining& partOff = Named("part-off");
    {
        auto p = CutOffStrategy::GetParameters(partOff);
        p.Geometry->OuterDiameter->Numeric.SetValue(Mm(40));
        p.Geometry->OuterDiameter->TotalOffsetMode.SetValue(false);
        p.AuxiliaryTransformations->EntryAndExit->ApproachRetract->StartPosUse.SetValue(true);
    }
    auto& page = Open<CutOffEntryExitExpander>(partOff);
    const double d = AxisDefault(partOff).GetValueAs(KVUnits::Millimeter);
    struct Case {
        double x, z;
        bool warns;
    };
    const Case cases[] = {
        {0, d - 1, true},    // on the axis counts as inside
        {20, d - 1, true},   //
        {40, d - 1, false},  // on the outer diameter: outside
        {20, d, false},      // on the axis position: outside
        {-1, d - 1, false},  // a negative diameter is no place in the material
        {20, d + 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page.isStartPosWarning(Mm(c.x), Mm(c.z)), c.warns) << "X " << c.x << " Z " << c.z - d << " from the axis";

    auto p = CutOffStrategy::GetParameters(partOff);
    p.AuxiliaryTransformations->EntryAndExit->ApproachRetract->StartPosUse.SetValue(false);
    EXPECT_FALSE(page.isStartPosWarning(Mm(20), Mm(d - 1))) << "an unused start is never in the way";
}

// The end reads the outer diameter as the start does: Numeric while
// TotalOffsetMode is off, whatever TotalOffset holds.
TEST_F(TurningAuxPages, EndWarningReadsTheOuterDiameterAsTheStartDoes) {
    Machining& partOff = Named("part-off");
    {
        auto p = CutOffStrategy::GetParameters(partOff);
        p.Geometry->OuterDiameter->Numeric.SetValue(Mm(40));
        p.Geometry->OuterDiameter->TotalOffset.SetValue(Mm(10));
        p.Geometry->OuterDiameter->TotalOffsetMode.SetValue(false);
        auto& approach = *p.AuxiliaryTransformations->EntryAndExit->ApproachRetract.Get();
        approach.StartPosUse.SetValue(true);
        approach.EndPosUse.SetValue(true);
    }
    auto& page = Open<CutOffEntryExitExpander>(partOff);
    const double d = AxisDefault(partOff).GetValueAs(KVUnits::Millimeter);
    for (double x : {20.0, 30.0}) {
        EXPECT_TRUE(page.isStartPosWarning(Mm(x), Mm(d - 1))) << x;
        EXPECT_TRUE(page.isEndPosWarning(Mm(x), Mm(d - 1))) << x;
    }
}

TEST_F(TurningAuxPages, GrooveWarningIsInsideTheLimitsInEitherOrder) {
    Machining& groove = Named("groove");
    const auto limits = [&](double a1, double a2, double r1, double r2) {
        auto p = GrooveStrategy::GetParameters(groove);
        auto& g = *p.Geometry.Get();
        const std::pair<AggregateParameterAccessorT<CompoundModelRefParametersAccessor>*, double> all[] = {
            {&g.FirstAxialLimitation, a1}, {&g.SecondAxialLimitation, a2}, {&g.FirstRadialLimitation, r1}, {&g.SecondRadialLimitation, r2}};
        for (auto& [limit, value] : all) {
            (*limit)->TotalOffsetMode.SetValue(false);
            (*limit)->Numeric.SetValue(Mm(value));
        }
        auto& approach = *p.AuxiliaryTransformations->EntryAndExit->ApproachRetract.Get();
        approach.StartPosUse.SetValue(true);
        approach.EndPosUse.SetValue(true);
    };
    limits(-47, -53, 30, 26);
    auto& page = Open<GrooveEntryExitExpander>(groove);
    struct Case {
        double x, z;
        bool warns;
    };
    const Case cases[] = {{28, -50, true}, {30, -50, false}, {26, -50, false}, {28, -47, false},
                          {28, -53, false}, {31, -50, false}, {28, -46, false}};
    for (bool swapped : {false, true}) {
        if (swapped) limits(-53, -47, 26, 30);
        for (const Case& c : cases) {
            EXPECT_EQ(page.isStartPosWarning(Mm(c.x), Mm(c.z)), c.warns) << c.x << " " << c.z << (swapped ? " swapped" : "");
            EXPECT_EQ(page.isEndPosWarning(Mm(c.x), Mm(c.z)), c.warns) << c.x << " " << c.z << (swapped ? " swapped" : "");
        }
    }
    limits(-47, -53, 28, 28);
    EXPECT_FALSE(page.isStartPosWarning(Mm(28), Mm(-50))) << "equal limits hold nothing";
}

// With the last exit as the entry the end shows no warning of its own,
// whatever the strategy would answer for it.
class AlwaysWarningEntryExit : public TurningUI::GeneralApproachRetractMarkup<CutOffStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
    bool isStartPosWarning(const DoubleValue&, const DoubleValue&) override { return true; }
    bool isEndPosWarning(const DoubleValue&, const DoubleValue&) override { return true; }
};

TEST_F(TurningAuxPages, EndWarningStaysHiddenWhileTheExitIsTheEntry) {
    auto& page = Open<AlwaysWarningEntryExit>(Named("part-off"));
    const auto& start = page.getStart();
    const auto& end = page.getEnd();
    start.use->UserSetChecked(true);
    end.kind->UserSelect(end.kind->FindIndexByCustomId(TurningUI::ApproachRetractMarkup::kAsEntry));
    EXPECT_TRUE(start.warning->IsVisible());
    EXPECT_FALSE(end.warning->IsVisible());
    EXPECT_FALSE(end.use->IsVisible());
    EXPECT_TRUE(end.expander->IsVisible()) << "the end's look stays editable while the start is used";

    end.kind->UserSelect(end.kind->FindIndexByCustomId(4));
    end.use->UserSetChecked(true);
    EXPECT_TRUE(end.warning->IsVisible());
}

TEST_F(TurningAuxPages, UncheckedStartHidesItsControlsAndFollowsTheSource) {
    Machining& partOff = Named("part-off");
    auto& page = Open<CutOffEntryExitExpander>(partOff);
    const auto& start = page.getStart();
    start.use->UserSetChecked(true);
    start.inputs[TurningUI::ApproachRetractMarkup::X]->UserType(L"30");
    start.use->UserSetChecked(false);
    for (kvpf::BaseControl* control : std::initializer_list<kvpf::BaseControl*>{
             start.element, start.inputs[0], start.inputs[1], start.expander, start.warning, start.sequence})
        EXPECT_FALSE(control->IsVisible());
    auto p = CutOffStrategy::GetParameters(partOff);
    auto& approach = *p.AuxiliaryTransformations->EntryAndExit->ApproachRetract.Get();
    EXPECT_TRUE(approach.StartPosX.GetValue().IsFromSource());
    EXPECT_TRUE(approach.StartPosZ.GetValue().IsFromSource());
    EXPECT_FALSE(start.symbol->IsVisible());
}

// ---------------------------------------------------------------- movement level

MW::Turning::AuxiliaryMovementLevelParametersAccessor& Level(CutOffParametersAccessor& p) {
    return *p.AuxiliaryTransformations->MovementLevel.Get();
}

// Entered at the clearance area, the path takes the level and its zone: the
// page's level controls are enabled (in the work plane they are not).
void EnterAtTheLevel(MW::Turning::AuxiliaryTransformationsParametersAccessor& aux) {
    aux.EntryAndExit->ApproachRetract->FirstEntry.SetValue(5);
}

// Without the stock, the part's largest diameter bounds the level: it lies
// between 30 and 42 mm on the shaft.
TEST_F(TurningAuxPages, LevelBelowThePartsDiameterWarns) {
    Machining& partOff = Named("part-off");
    {
        auto p = CutOffStrategy::GetParameters(partOff);
        p.Geometry->UseStock.SetValue(false);
        Level(p).SafetyZoneUse.SetValue(false);
        EnterAtTheLevel(*p.AuxiliaryTransformations.Get());
    }
    auto& page = Open<CutOffMovementLevelExpander>(partOff);
    const auto& c = page.controls();
    if (!c.xInput->IsEnabled()) {
        c.safetyZoneButton->UserSetChecked(false);
        c.elementSelect->UserClear();
    }
    ASSERT_TRUE(c.xInput->IsEnabled());
    EXPECT_FALSE(page.getStockLimitX());
    const std::optional<DoubleValue> bound = page.getGeometryLimitX();
    ASSERT_TRUE(bound);
    EXPECT_GT(bound->GetValueAs(KVUnits::Millimeter), 30.0);
    EXPECT_LE(bound->GetValueAs(KVUnits::Millimeter), 42.0);

    c.xInput->UserType(L"30");
    EXPECT_TRUE(c.xWarning->IsVisible());
    c.xInput->UserType(L"42");
    EXPECT_FALSE(c.xWarning->IsVisible());
}

TEST_F(TurningAuxPages, UnresolvedUserElementGivesNoBound) {
    Machining& partOff = Named("part-off");
    {
        auto p = CutOffStrategy::GetParameters(partOff);
        p.Geometry->SourceGeometry.SetValue(2);
    }
    auto& page = Open<CutOffMovementLevelExpander>(partOff);
    EXPECT_FALSE(page.getGeometryLimitX());
    EXPECT_FALSE(page.isXBelowLimit());
}

// A bar of radius 40 mm over a rod of radius 15 mm, cut off with a limits offset of 2 mm.
const char* kBarJob = R"({
  "format": "kavricam-job", "version": 1, "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [ { "id": "mcs", "kind": "machine", "origin": [0, 0, 0], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] } ],
  "bodies": [
    { "id": "rod", "cylinder": { "base": [0, 0, -50], "axis": [0, 0, 1], "radius": 15, "height": 50 } },
    { "id": "bar", "cylinder": { "base": [0, 0, -60], "axis": [0, 0, 1], "radius": 40, "height": 62 } } ],
  "part": { "id": "part", "bodies": ["rod"] },
  "stock": { "id": "stock", "bodies": ["bar"] },
  "tools": [ { "id": "blade", "logic": "GrooveTurningCutter", "parameters": { "InsertWidth": 3, "InsertLength": 26 } } ],
  "machinings": [ { "id": "cut", "strategy": "4D2E29A6-13D2-4F3E-8193-7A4983C0980E", "tool": "blade",
                    "parameters": { "Geometry/UseStock": true, "Geometry/LimitsOffset": 2 } } ]
})";

TEST_F(TurningAuxPages, StockBoundIsTheBarsDiameterWithTheOffset) {
    const auto folder = std::filesystem::temp_directory_path() / ("turning-aux-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "bar.kcam.json";
    std::ofstream(file) << kBarJob;
    Load(file);
    std::filesystem::remove_all(folder);

    Machining& cut = Named("cut");
    auto& page = Open<CutOffMovementLevelExpander>(cut);
    const std::optional<DoubleValue> stock = page.getStockLimitX();
    ASSERT_TRUE(stock);
    EXPECT_NEAR(stock->GetValueAs(KVUnits::Millimeter), 84.0, 1e-6);
    const std::optional<DoubleValue> part = page.getGeometryLimitX();
    ASSERT_TRUE(part);
    EXPECT_NEAR(part->GetValueAs(KVUnits::Millimeter), 30.0, 1e-6) << "a diameter, like the level";
    EXPECT_FALSE(page.getStrategyLimitX());
    EXPECT_NEAR(page.getXOffset().GetValueAs(KVUnits::Meter), 0.0, 0.0);
}

// The face level is axial: the check runs along Z, to the side of the
// material that MaterialSide names (Auto as Right).
TEST_F(TurningAuxPages, FaceLevelIsCheckedAlongZByTheMaterialSide) {
    Machining& face = Named("face");
    {
        auto p = FaceStrategy::GetParameters(face);
        p.Geometry->UseStock.SetValue(false);
        p.Geometry->SourceGeometry.SetValue(0);
        p.AuxiliaryTransformations->MovementLevel->SafetyZoneUse.SetValue(false);
        EnterAtTheLevel(*p.AuxiliaryTransformations.Get());
    }
    auto& page = Open<FaceMovementLevelExpander>(face);
    const auto& c = page.controls();
    if (!c.xInput->IsEnabled()) {
        c.safetyZoneButton->UserSetChecked(false);
        c.elementSelect->UserClear();
    }
    ASSERT_TRUE(c.xInput->IsEnabled());
    EXPECT_TRUE(page.isFaceStrategy());

    Part* part = MW::DirectGeometryAccessor(&face.GetGeometrySet()).GetPart(true);
    ASSERT_NE(part, nullptr);
    MCS* mcs = MW::DirectGeometryAccessor(&face.GetGeometrySet()).GetMCS(true);
    const PK_BOX_s box = MW::ConverterFunctions::GetNABox(part, MW::ConverterFunctions::GetLcs(mcs));
    const double low = box.coord[2] * 1000.0, high = box.coord[5] * 1000.0;
    struct Case {
        int side;
        double level;
        bool warns;
    };
    const Case cases[] = {{0, low - 1, true},  {0, low + 1, false}, {1, low - 1, true},   {1, low + 1, false},
                          {2, high + 1, true}, {2, high - 1, false}, {2, low - 1, false}};
    for (const Case& k : cases) {
        {
            auto p = FaceStrategy::GetParameters(face);
            p.Geometry->MaterialSide.SetValue(k.side);
        }
        c.xInput->UserType(CString(std::to_wstring(k.level).c_str()));
        EXPECT_EQ(page.isXBelowLimit(), k.warns) << "side " << k.side << " level " << k.level;
    }
}

// A default getter that has no answer for anything.
class SilentGetter : public DefaultValueGetter {
public:
    using DefaultValueGetter::DefaultValueGetter;
    VariantValue GetDefaultValue(BaseParameterAccessor) override { return VariantValue(); }
};

class SilentLevel : public TurningUI::GeneralMovementLevelMarkup<CutOffStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
    std::unique_ptr<DefaultValueGetter> createDefaultGetter() override { return std::make_unique<SilentGetter>(machining()); }
};

// The look of a level follows the strategy; a getter with no answer leaves
// what the controls show.
TEST_F(TurningAuxPages, LevelLookKeepsItsValuesWhenTheGetterHasNoAnswer) {
    Machining& partOff = Named("part-off");
    auto& page = Open<SilentLevel>(partOff);
    const auto& c = page.controls();
    const double size = c.sizeInput->GetValue();
    const int colour = c.colorSelect->GetValue();
    EXPECT_NO_THROW(page.UpdateDialog());
    EXPECT_NO_THROW(c.modeSelect->UserSelect(c.modeSelect->FindIndexByCustomId(TurningUI::MovementLevelMarkup::kPointMode)));
    EXPECT_DOUBLE_EQ(c.sizeInput->GetValue(), size);
    EXPECT_EQ(c.colorSelect->GetValue(), colour);
    EXPECT_FALSE(page.getInheritedX());
}

TEST_F(TurningAuxPages, ModeShowsItsOwnLookControls) {
    {
        auto p = CutOffStrategy::GetParameters(Named("part-off"));
        Level(p).SafetyZoneUse.SetValue(false);
        EnterAtTheLevel(*p.AuxiliaryTransformations.Get());
    }
    auto& page = Open<CutOffMovementLevelExpander>(Named("part-off"));
    const auto& c = page.controls();
    if (!c.xInput->IsEnabled()) {
        c.safetyZoneButton->UserSetChecked(false);
        c.elementSelect->UserClear();
    }
    for (int mode : {TurningUI::MovementLevelMarkup::kPointMode, TurningUI::MovementLevelMarkup::kPlaneMode}) {
        const bool point = mode == TurningUI::MovementLevelMarkup::kPointMode;
        {
            auto p = CutOffStrategy::GetParameters(Named("part-off"));
            MW::UI::SetParameterFromSource(Level(p).SafetyZoneMode, false);
        }
        c.modeSelect->UserSelect(c.modeSelect->FindIndexByCustomId(mode));
        EXPECT_EQ(c.sizeInput->IsVisible(), point) << mode;
        EXPECT_EQ(c.transparentGroup->IsVisible(), !point) << mode;
        EXPECT_EQ(c.lengthInput->IsVisible(), !point) << mode;
        EXPECT_EQ(c.widthInput->IsVisible(), !point) << mode;
        EXPECT_FALSE(c.symbolSelect->IsVisible()) << mode;
    }
}

// ---------------------------------------------------------------- leads, transitions, start and end

TEST_F(TurningAuxPages, GrooveOffersNoLeadOut) {
    auto& page = Open<GrooveLeadInOutExpander>(Named("groove"));
    {
        auto p = GrooveStrategy::GetParameters(Named("groove"));
        p.AuxiliaryTransformations->LeadInOut->LeadOutUse.SetValue(true);
        p.AuxiliaryTransformations->LeadInOut->LastExitLeadOutUse.SetValue(true);
    }
    page.UpdateModel();
    page.UpdateDialog();
    EXPECT_FALSE(page.GetMove(TurningUI::LeadInOutMarkup::LastExit).frame->IsVisible());
    EXPECT_FALSE(page.GetMove(TurningUI::LeadInOutMarkup::LeadOut).frame->IsVisible());
    EXPECT_TRUE(page.GetMove(TurningUI::LeadInOutMarkup::LeadIn).frame->IsVisible());

    auto& cutOff = Open<CutOffLeadInOutExpander>(Named("part-off"));
    EXPECT_TRUE(cutOff.GetMove(TurningUI::LeadInOutMarkup::LeadOut).frame->IsVisible());
}

TEST_F(TurningAuxPages, TransitionsHideTheLinkLength) {
    for (int strategy = 0; strategy < 3; ++strategy) {
        TurningUI::TransitionMarkup* page = nullptr;
        if (strategy == 0) page = &Open<CutOffTransitionExpander>(Named("part-off"));
        if (strategy == 1) page = &Open<FaceTransitionExpander>(Named("face"));
        if (strategy == 2) page = &Open<GrooveTransitionExpander>(Named("groove"));
        page->setActive(true);
        EXPECT_FALSE(page->GetAdaptiveLinkLengthInput()->IsVisible()) << strategy;
        EXPECT_TRUE(page->GetTypeSelect()->IsVisible()) << strategy;
    }
}

// The start-and-end page shows X as a diameter: the point lies at half of it.
TEST_F(TurningAuxPages, StartPointLiesAtHalfTheDiameterShown) {
    Machining& partOff = Named("part-off");
    Kavri::Scene::DocumentScene scene(*loaded.document, &loaded);
    auto& page = Open<CutOffStartEndExpander>(partOff, &scene);
    const auto& start = page.getStart();
    ASSERT_NE(start.driver, nullptr);
    if (!start.frame->IsChecked()) start.frame->UserSetChecked(true);
    if (!start.x->IsEnabled()) {
        // Taken from the movement zone: switch that off first.
        ASSERT_NE(start.zoneButton, nullptr);
        start.zoneButton->UserClick();
    }
    ASSERT_TRUE(start.x->IsEnabled());
    start.x->UserType(L"20");
    MCS* mcs = MW::DirectGeometryAccessor(&partOff.GetGeometrySet()).GetMCS(true);
    const KVM::SSE::Vector3d local = MW::UI::globalToLocal(mcs, start.driver->GetOrigin());
    EXPECT_NEAR(local.x * 1000.0, 10.0, 1e-6);
    EXPECT_FALSE(start.y->IsVisible());
    page.UpdateDialog();
    EXPECT_FALSE(start.y->IsVisible());
    EXPECT_FALSE(page.getEnd().y->IsVisible());
}

// ---------------------------------------------------------------- lead-in and lead-out markup

// A frame's tick reaches the machining's lead group as it is now, also when
// the group's set was replaced after the page was built.
TEST_F(TurningAuxPages, FrameTickReachesTheReplacedLeadGroup) {
    Machining& partOff = Named("part-off");
    auto& page = Open<CutOffLeadInOutExpander>(partOff);
    {
        auto p = CutOffStrategy::GetParameters(partOff);
        auto& holder = p.AuxiliaryTransformations->LeadInOut;
        const AggregateValue* now = holder.GetValue();
        ASSERT_NE(now, nullptr);
        const AggregateValue copy(*now);
        holder.SetValue(copy);
    }
    const auto& leadIn = page.GetMove(TurningUI::LeadInOutMarkup::LeadIn);
    leadIn.frame->UserSetChecked(!leadIn.frame->IsChecked());
    const bool ticked = leadIn.frame->IsChecked();
    auto p = CutOffStrategy::GetParameters(partOff);
    EXPECT_EQ(p.AuxiliaryTransformations->LeadInOut->LeadInUse.GetValue(), ticked);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
