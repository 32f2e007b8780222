// The auxiliary pages of the profile, rough and threading forms on test
// forms over a rod of radius 15 mm in a bar of radius 25 mm: when an entry
// or exit position lies inside the machined area, the movement level's
// bounds (geometry, stock, gap) by strategy, and the adaptive link of rough
// transitions.

#include "TestNames.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "ui/turning/expanders/TurningExpanders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;
namespace HostUI = Kavri::Cam::UI;

namespace {

DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }
double InMm(const std::optional<DoubleValue>& value) { return value->GetValueAs(KVUnits::Millimeter); }

const char* kJob = R"({
  "format": "kavricam-job", "version": 1, "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [ { "id": "mcs", "kind": "machine", "origin": [0, 0, 0], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] } ],
  "bodies": [
    { "id": "rod", "cylinder": { "base": [0, 0, -50], "axis": [0, 0, 1], "radius": 15, "height": 50 } },
    { "id": "bar", "cylinder": { "base": [0, 0, -60], "axis": [0, 0, 1], "radius": 25, "height": 62 } } ],
  "part": { "id": "part", "bodies": ["rod"] },
  "stock": { "id": "stock", "bodies": ["bar"] },
  "tools": [ { "id": "insert", "logic": "TurningCutter", "parameters": { "PlateType": "Rhombic", "Rhombic.RadiusCorner": 0.4 } },
             { "id": "chaser", "logic": "ThreadTurningCutter", "parameters": { "ProfileAngle": 60, "Depth": 1.5 } } ],
  "machinings": [
    { "id": "finish", "strategy": "1FC6309F-143E-4262-AB29-FF2005268126", "tool": "insert",
      "parameters": { "Geometry/SourceGeometry": "Part", "Geometry/LimitsOffset": 2 } },
    { "id": "rough", "strategy": "19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB", "tool": "insert",
      "parameters": { "Geometry/SourceGeometry": "Part", "Geometry/LimitsOffset": 2, "Geometry/SafeGap": 1.5 } },
    { "id": "thread", "strategy": "638D40D2-BC12-406C-8039-146997213F17", "tool": "chaser",
      "parameters": { "Geometry/Element": { "object": "rod" } } }
  ]
})";

using Kavri::Testing::LambdaUI;

class ContourAuxPages : public ::testing::Test {
protected:
    void SetUp() override {
        const auto folder = std::filesystem::temp_directory_path() / ("turning-contour-aux-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "rod.kcam.json";
        std::ofstream(file) << kJob;
        loaded = Kavri::Testing::LoadModuleDocument(file);
        std::filesystem::remove_all(folder);
    }
    Machining& Named(const char* id) {
        return Kavri::Testing::MachiningWithId(loaded, id);
    }
    template <class T>
    T& Open(Machining& machining) {
        T* made = nullptr;
        ui.addTabs = [&made](MW::UI::StrategyForm& form) {
            auto tab = std::make_unique<T>(&form, L"Page", form.GetCtx());
            made = tab.get();
            form.AddTab(std::move(tab));
        };
        host = std::make_unique<HostUI::FormHost>(*loaded.document, machining, ui);
        host->Open();
        return *made;
    }

    LoadedDocument loaded;
    LambdaUI ui{L"TurningTestForm"};
    std::unique_ptr<HostUI::FormHost> host;
};

void SetLimit(AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& limit, double numeric, double total, bool totalMode) {
    limit->Numeric.SetValue(Mm(numeric));
    limit->TotalOffset.SetValue(Mm(total));
    limit->TotalOffsetMode.SetValue(totalMode);
}

// Strictly inside the limits' rectangle, limits in either order; the end
// reads each limit's effective value as the start does (Numeric while
// TotalOffsetMode is off, whatever TotalOffset holds).
TEST_F(ContourAuxPages, ProfilePositionIsInsideTheEffectiveLimitsStrictly) {
    Machining& finish = Named("finish");
    {
        auto p = ProfileStrategy::GetParameters(finish);
        SetLimit(p.Geometry->FirstAxialLimitation, 0, 500, false);
        SetLimit(p.Geometry->SecondAxialLimitation, -40, 500, false);
        SetLimit(p.Geometry->FirstRadialLimitation, 10, 500, false);
        SetLimit(p.Geometry->SecondRadialLimitation, 30, 500, false);
        auto& approach = *p.AuxiliaryTransformations->EntryAndExit->ApproachRetract.Get();
        approach.StartPosUse.SetValue(true);
        approach.EndPosUse.SetValue(true);
    }
    auto& page = Open<ProfileEntryExitExpander>(finish);
    struct Case {
        double x, z;
        bool inside;
    } cases[] = {
        {20, -20, true}, {10, -20, false}, {30, -20, false}, {20, 0, false}, {20, -40, false}, {40, -20, false}, {20, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("X " + std::to_string(c.x) + " Z " + std::to_string(c.z));
        EXPECT_EQ(page.isStartPosWarning(Mm(c.x), Mm(c.z)), c.inside);
        EXPECT_EQ(page.isEndPosWarning(Mm(c.x), Mm(c.z)), c.inside);
    }

    auto p = ProfileStrategy::GetParameters(finish);
    p.AuxiliaryTransformations->EntryAndExit->ApproachRetract->StartPosUse.SetValue(false);
    EXPECT_FALSE(page.isStartPosWarning(Mm(20), Mm(-20))) << "an unused start is never in the way";
    EXPECT_TRUE(page.isEndPosWarning(Mm(20), Mm(-20)));
}

TEST_F(ContourAuxPages, ThreadPositionIsInsideTheThreadsDiameter) {
    Machining& thread = Named("thread");
    {
        auto p = ThreadingStrategy::GetParameters(thread);
        p.Geometry->Diameter.SetValue(Mm(20));
        p.AuxiliaryTransformations->EntryAndExit->ApproachRetract->StartPosUse.SetValue(true);
    }
    auto& page = Open<ThreadingEntryExitExpander>(thread);
    ThreadingDefaultGetter getter(thread);
    auto p = ThreadingStrategy::GetParameters(thread);
    const VariantValue axis = getter(p.Geometry->Axis);
    ASSERT_TRUE(axis.IsValid() && axis.HoldsDouble()) << "the rod gives the thread's axis position";
    const double z = axis.AsDoubleValue().GetValueAs(KVUnits::Millimeter);
    EXPECT_TRUE(page.isStartPosWarning(Mm(0), Mm(z - 1)));
    EXPECT_TRUE(page.isStartPosWarning(Mm(19), Mm(z - 1)));
    EXPECT_FALSE(page.isStartPosWarning(Mm(20), Mm(z - 1)));
    EXPECT_FALSE(page.isStartPosWarning(Mm(-1), Mm(z - 1)));
    EXPECT_FALSE(page.isStartPosWarning(Mm(10), Mm(z)));
}

// The part's largest X is a radius: the level is a diameter, so the bound is
// twice it. The stock bounds a profile level only with UseStock, a rough one
// always; the rough gap is its safe gap.
TEST_F(ContourAuxPages, LevelBoundsByStrategy) {
    struct Case {
        const char* id;
        bool useStock;
        bool stockBound;
        double gap;
    } cases[] = {{"finish", false, false, 0}, {"finish", true, true, 0}, {"rough", false, true, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.useStock ? " with UseStock" : ""));
        Machining& m = Named(c.id);
        std::optional<DoubleValue> geometry, stock;
        DoubleValue gap;
        if (std::string(c.id) == "finish") {
            ProfileStrategy::GetParameters(m).Geometry->UseStock.SetValue(c.useStock);
            auto& page = Open<ProfileMovementLevelExpander>(m);
            geometry = page.getGeometryLimitX(), stock = page.getStockLimitX(), gap = page.getXOffset();
        } else {
            auto& page = Open<RoughMovementLevelExpander>(m);
            geometry = page.getGeometryLimitX(), stock = page.getStockLimitX(), gap = page.getXOffset();
        }
        ASSERT_TRUE(geometry);
        EXPECT_NEAR(InMm(geometry), 30.0, 1e-6);
        ASSERT_EQ(stock.has_value(), c.stockBound);
        if (stock) {
            EXPECT_NEAR(InMm(stock), 54.0, 1e-6) << "(25 + 2) x 2";
        }
        EXPECT_NEAR(gap.GetValueAs(KVUnits::Millimeter), c.gap, 1e-9);
    }
}

TEST_F(ContourAuxPages, ALevelBelowThePartsDiameterWarns) {
    Machining& finish = Named("finish");
    // Linked at the safety zone: the path takes the level, the page offers it.
    ProfileStrategy::GetParameters(finish).AuxiliaryTransformations->Transition->Type.SetValue(5);
    auto& page = Open<ProfileMovementLevelExpander>(finish);
    const auto& c = page.controls();
    if (!c.xInput->IsEnabled()) {
        c.safetyZoneButton->UserSetChecked(false);
        c.elementSelect->UserClear();
    }
    ASSERT_TRUE(c.xInput->IsEnabled());
    c.xInput->UserType(L"25");
    EXPECT_TRUE(c.xWarning->IsVisible()) << "25 lies between the rod's radius and its diameter";
    c.xInput->UserType(L"31");
    EXPECT_FALSE(c.xWarning->IsVisible());
}

TEST_F(ContourAuxPages, ThreadLevelIsBoundByItsElementOnly) {
    Machining& thread = Named("thread");
    auto& page = Open<ThreadingMovementLevelExpander>(thread);
    const std::optional<DoubleValue> geometry = page.getGeometryLimitX();
    ASSERT_TRUE(geometry);
    EXPECT_NEAR(InMm(geometry), 30.0, 1e-6);
    EXPECT_FALSE(page.getStockLimitX());
    EXPECT_FALSE(page.getStrategyLimitX());
}

TEST_F(ContourAuxPages, OnlyAdaptiveRoughPassesOfferTheAdaptiveLink) {
    Machining& rough = Named("rough");
    auto& page = Open<RoughTransitionExpander>(rough);
    auto p = RoughStrategy::GetParameters(rough);
    p.Strategy->PassForm.SetValue(static_cast<int>(PassForm::Adaptive));
    EXPECT_TRUE(page.showAdaptiveLinkLength());
    p.Strategy->PassForm.SetValue(static_cast<int>(PassForm::Equidistant));
    EXPECT_FALSE(page.showAdaptiveLinkLength());
    host.reset();
    EXPECT_FALSE(Open<ProfileTransitionExpander>(Named("finish")).showAdaptiveLinkLength());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
