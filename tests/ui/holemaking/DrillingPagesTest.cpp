// The drilling form's geometry and strategy pages over examples/plate: picks
// into the hole list, what is shown for the cycle and the fixture, the cut
// tolerance capped by the tool, and the golden dumps of both pages as
// `kavricam form` writes them (KAVRI_UPDATE_GOLDEN=1 rewrites them).

#include "TestNames.h"
#include "GoldenFiles.h"
#include "FormDumps.h"
#include "TestFiles.h"

#include "HolePageFixture.h"

#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "ui/holemaking/forms/DrillingPages.h"
#include "ui/holemaking/forms/ReamingPages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Faces of the plate: the wall of the through hole at (10, 10), 8 mm across
// and 20 mm deep; the drill-point cone at the bottom of the blind 6.8 mm hole
// at (30, 40); the plate's top.
constexpr const char* kThroughHoleWall = "plate:face:6";
constexpr const char* kDrillPointCone = "plate:face:28";
constexpr const char* kTopFace = "plate:face:2";

constexpr const char* kDrilling = "Drill the through holes";

class DrillingPages : public Kavri::Testing::HolePageFixture {
protected:
    HoleDrillingGeometryTab& Geometry() const { return Page<HoleDrillingGeometryTab>(0); }
    HoleDrillingStrategyTab& Strategy() const { return Page<HoleDrillingStrategyTab>(1); }
    HoleDrillingParametersAccessor Parameters() const { return HoleDrillingStrategy::GetParameters(host->GetMachining()); }
    // The last row's Diameter and Depth as stored, in millimetres.
    std::pair<double, double> LastRowMillimetres() const {
        auto p = Parameters();
        auto row = p.Geometry->Holes.GetAt(p.Geometry->Holes.GetCount() - 1);
        return {row->Diameter.GetValue().GetValueAs(KVUnits::Millimeter),
                row->Depth.GetValue().GetValueAs(KVUnits::Millimeter)};
    }
    Tool* ToolNamed(const std::string& id) const {
        for (const auto& [object, name] : loaded.ids)
            if (name == id) return static_cast<Tool*>(const_cast<void*>(object));
        return nullptr;
    }
};

TEST_F(DrillingPages, APickedWallOrDrillPointFillsItsRowAndAFaceOfNoHoleIsRefused) {
    Machining& machining = Named(kDrilling);
    Open(machining);
    user->Focus(*Geometry().GetHoleList());
    const int rows = Parameters().Geometry->Holes.GetCount();

    ASSERT_TRUE(user->Pick(kThroughHoleWall));
    EXPECT_EQ(Parameters().Geometry->Holes.GetCount(), rows + 1) << "a pick appends a row";
    auto [diameter, depth] = LastRowMillimetres();
    EXPECT_NEAR(diameter, 8.0, 1e-6);
    EXPECT_NEAR(depth, 20.0, 1e-6);

    // The cone is sized by the conic-hole rule with the machining's 8 mm drill and the plate.
    ASSERT_TRUE(user->Pick(kDrillPointCone));
    const LCSystem frame =
        ConverterFunctions::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true));
    const auto expected = ConverterFunctions::GetDrillingParamsForConicHole(
        scene->Resolve(kDrillPointCone), frame, ToolOf(machining), DirectGeometryAccessor(&machining.GetGeometrySet()).GetPart(true));
    ASSERT_TRUE(expected);
    std::tie(diameter, depth) = LastRowMillimetres();
    EXPECT_GT(diameter, 0.0);
    EXPECT_NEAR(diameter, expected->second.GetValueAs(KVUnits::Millimeter), 1e-9);
    EXPECT_NEAR(depth, expected->first.GetValueAs(KVUnits::Millimeter), 1e-9);

    EXPECT_FALSE(user->Pick(kTopFace));
    EXPECT_EQ(Parameters().Geometry->Holes.GetCount(), rows + 2);
}

TEST_F(DrillingPages, TheFixtureBoxShowsTheSafeGapAndTheCycleShowsItsInputs) {
    Open(Named(kDrilling));
    kvpf::ToggleControl* fixture = Geometry().GetFixtureControl()->GetCheckBox();
    ASSERT_TRUE(fixture->IsEnabled());
    user->Check(*fixture, true);
    EXPECT_TRUE(Geometry().GetSafeGapInput()->IsVisible());
    EXPECT_NEAR(Geometry().GetSafeGapInput()->GetValue(), 2.0, 1e-9) << "the vice's safety distance";
    user->Check(*fixture, false);
    EXPECT_FALSE(Geometry().GetSafeGapInput()->IsVisible());

    // Type: Common, BreakingChips, FullOutput; depth and bottom: Specified, Common / Exit.
    user->Page(1);
    HoleDrillingStrategyTab& page = Strategy();
    struct Case {
        int type, holeDepth, holeBottom;
        bool pecking, totalDepth, exitValue;
    };
    const Case cases[] = {
        {0, 0, 0, false, false, false},
        {1, 1, 0, true, true, false},
        {2, 0, 1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        user->SelectIndex(*page.GetTypeSelect(), page.GetTypeSelect()->FindIndexByCustomId(c.type));
        user->SelectIndex(*page.GetHoleDepthSelect(), page.GetHoleDepthSelect()->FindIndexByCustomId(c.holeDepth));
        user->SelectIndex(*page.GetHoleBottomSelect(), page.GetHoleBottomSelect()->FindIndexByCustomId(c.holeBottom));
        EXPECT_EQ(page.GetDiveStepInput()->IsVisible(), c.pecking);
        EXPECT_EQ(page.GetMinimumDistanceInput()->IsVisible(), c.pecking);
        EXPECT_EQ(page.GetTotalDepthInput()->IsVisible(), c.totalDepth);
        EXPECT_EQ(page.GetExitValueInput()->IsVisible(), c.exitValue);
    }
    EXPECT_TRUE(page.GetToolPointContactControl()->expander->IsVisible());
}

// A 10 mm mill caps the tolerance at 0.5 on whichever page is selected, but
// not when no page is; without a tool the built range comes back.
TEST_F(DrillingPages, TheToolCapsTheCutToleranceOnEveryPageChangeButNone) {
    Machining& machining = Named(kDrilling);
    Tool* mill = ToolNamed("mill-10");
    ASSERT_NE(mill, nullptr);
    machining.SetToolReference(std::make_unique<DirectToolReference>(mill));
    struct Case {
        double stored;
        int page;
        double shown;
    };
    const Case cases[] = {{0.8, 0, 0.5}, {0.8, 1, 0.5}, {0.8, 3, 0.5}, {0.3, 2, 0.3}, {0.8, -1, 0.8}};
    Open(machining);
    kvpf::NumericInputControl* tolerance = Strategy().GetCutToleranceInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " on page " + std::to_string(c.page));
        Form().SelectHeaderPage(-1);
        Parameters().Strategy->CutTolerance.SetValue(DoubleValue(c.stored));
        Form().UpdateDialog();
        ASSERT_NEAR(tolerance->GetValue(), c.stored, 1e-12);
        Form().SelectHeaderPage(c.page);
        EXPECT_NEAR(tolerance->GetValue(), c.shown, 1e-12);
        EXPECT_NEAR(Parameters().Strategy->CutTolerance.GetValue().GetValue(), c.shown, 1e-12);
        EXPECT_NEAR(*tolerance->GetRange().max, 0.5, 1e-12);
    }

    machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    user->Page(1);
    EXPECT_NEAR(*tolerance->GetRange().max, 1.0, 1e-12);
    Form().UpdateDialog();
    EXPECT_FALSE(Strategy().GetToolPointContactControl()->expander->IsVisible());
}

// The cut tolerance is a plain number of millimetres in any document (the
// conversion reads it so): in an inch document the input shows it in inches,
// the cap stays a twentieth of the 10 mm mill, 0.5 mm, and a tolerance cut
// down to the cap is kept as 0.5.
TEST_F(DrillingPages, InAnInchDocumentTheCapIsStillATwentiethOfTheToolInMillimetres) {
    loaded.document->SetLinearUnit(KVUnits::Inch.GetUnit());
    Machining& machining = Named(kDrilling);
    machining.SetToolReference(std::make_unique<DirectToolReference>(ToolNamed("mill-10")));
    Open(machining);
    kvpf::NumericInputControl* tolerance = Strategy().GetCutToleranceInput();
    EXPECT_EQ(tolerance->GetUnit(), KVUnits::Inch.GetUnit());
    tolerance->SetValue(1.0);
    user->Page(1);
    const kvpf::RangeWithUnit& range = tolerance->GetRange();
    ASSERT_TRUE(range.max.has_value());
    EXPECT_NEAR(DoubleValue(*range.max, range.unit).GetValueAs(KVUnits::Millimeter), 0.5, 1e-12);
    EXPECT_NEAR(tolerance->GetAuxParameter().GetValueAs(KVUnits::Millimeter), 0.5, 1e-12);
    EXPECT_NEAR(Parameters().Strategy->CutTolerance.GetValue().GetValue(), 0.5, 1e-12);
}

// ------------------------------------------------------------- golden dumps

using Kavri::Testing::FindNamedControl;
using Kavri::Testing::ReadFile;

// Every named control below `control` as one row: whether it is shown and
// enabled, what it displays and its limits.
void Rows(const json& control, const std::string& parent, json& rows) {
    const std::string path = parent + "/" + control.value("name", "(" + control.value("kind", "") + ")");
    if (control.contains("name")) {
        json row;
        for (const char* key : {"kind", "visible", "enabled", "label", "header", "display", "unit", "range", "index",
                                "checked", "columns", "rows"})
            if (control.contains(key)) row[key] = control[key];
        rows[path] = row;
    }
    if (control.contains("children"))
        for (const json& child : control["children"]) Rows(child, path, rows);
}

json Reduce(const json& dump, const char* pageName) {
    const json& form = dump["form"];
    json reduced;
    reduced["form"] = form["form"];
    reduced["headerPage"] = form["headerPage"];
    json external = json::object(), page = json::object();
    Rows(form["external"], "", external);
    if (const json* frame = FindNamedControl(form["pages"], pageName)) Rows(*frame, "", page);
    reduced["external"] = external;
    reduced["page"] = page;
    return reduced;
}

TEST(DrillingAndReamingDumps, FormCommandDumpsOfBothPagesMatchTheGoldenFiles) {
#ifndef KAVRI_KAVRICAM
    GTEST_SKIP() << "the host application is not built here";
#else
    const fs::path folder = fs::temp_directory_path() / ("kavricam-hole-pages-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string document = Kavri::Testing::SourcePath("examples/plate/plate.kcam.json").string();
    struct Case {
        const char* golden;
        const char* machining;
    };
    for (const Case& c : {Case{"hole-drilling", kDrilling}, Case{"hole-reaming", "Ream the 8 mm holes"}}) {
        for (int page : {0, 1}) {
            SCOPED_TRACE(std::string(c.machining) + ", page " + std::to_string(page));
            json dump;
            std::string errors;
            ASSERT_TRUE(Kavri::Testing::RunFormCommand(KAVRI_KAVRICAM, document, c.machining, page, folder, dump, errors)) << errors;
            const json actual = Reduce(dump, page == 0 ? "Geometry" : "Strategy");
            const fs::path golden = Kavri::Testing::SourcePath(std::string("tests/ui/data/") + c.golden + "-page-" +
                                                               std::to_string(page) + ".json");
            Kavri::Testing::ExpectGoldenJson(actual, golden);
        }
    }
    fs::remove_all(folder);
#endif
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
