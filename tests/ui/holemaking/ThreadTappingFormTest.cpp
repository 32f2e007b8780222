// The thread-tapping form as `kavricam form` shows it for the plate's
// tapping machining (one golden file per header page), and a script of picks
// into its hole list with the rows stored after each step
// (tests/ui/data/hole-thread-tapping-*.json; KAVRI_UPDATE_GOLDEN=1 rewrites them).

#include "GoldenFiles.h"
#include "FormDumps.h"
#include "HolePageFixture.h"

#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "kavri/host/Document.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace KAVRI_UNIT_ID {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace Kavri::Cam;
namespace HostUI = Kavri::Cam::UI;
using namespace Kavri::Cam::MW::HoleMaking;
using namespace Kavri::Testing;

const char* const kPageNames[] = {"Geometry", "Strategy", "AuxiliaryTransformation", "MachiningRegimes"};

// What a golden file keeps of a dump: the form's name, its header pages,
// the controls above the pages and the selected page (the auxiliary page as
// its tree down to each expander's own controls, the others as rows).
json Reduce(const json& dump, int page) {
    const json& form = dump["form"];
    json reduced;
    reduced["form"] = form["form"];
    reduced["headerPage"] = form["headerPage"];
    reduced["headerPages"] = form["headerPages"];
    reduced["external"] = ControlTree(form["external"], 1);
    const json* frame = FindNamedControl(form["pages"], kPageNames[page]);
    if (!frame) {
        reduced["page"] = nullptr;
    } else if (page == 2) {
        reduced["page"] = ControlTree(*frame, 4);
    } else {
        json rows = json::object();
        ControlRows(*frame, "", rows);
        reduced["page"] = rows;
    }
    return reduced;
}

void CompareWithGolden(const json& actual, const std::string& name) {
    const fs::path golden = SourcePath("tests/ui/data/" + name);
    Kavri::Testing::ExpectGoldenJson(actual, golden);
}

TEST(ThreadTappingFormCommand, EachHeaderPageMatchesItsGoldenFile) {
#ifndef KAVRI_KAVRICAM
    GTEST_SKIP() << "the host application is not built here";
#else
    const fs::path folder = fs::temp_directory_path() / ("kavricam-thread-tapping-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string document = SourcePath("examples/plate/plate.kcam.json").string();
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        json dump;
        std::string errors;
        ASSERT_TRUE(RunFormCommand(KAVRI_KAVRICAM, document, "tap", page, folder, dump, errors)) << errors;
        const json reduced = Reduce(dump, page);
        EXPECT_EQ(reduced["form"], "KavriCAM:HoleThreadTappingStrategyForm");
        EXPECT_FALSE(reduced["external"].contains("children") && !reduced["external"]["children"].empty())
            << "the tapping pages put no control above the pages";
        const json& rows = reduced["page"];
        if (page == 0)
            for (const char* thread : {"/Geometry/ThreadStandard", "/Geometry/ThreadPitch", "/Geometry/ThreadDirection"}) {
                EXPECT_EQ(rows[thread]["visible"], true) << thread;
                EXPECT_EQ(rows[thread]["enabled"], false) << thread;
            }
        if (page == 2) {
            ASSERT_TRUE(FindNamedControl(dump["form"]["pages"], "!Tab"));
            EXPECT_EQ(FindNamedControl(dump["form"]["pages"], "!Tab")->at("children").size(), 4u);
            EXPECT_TRUE(FindNamedControl(dump["form"]["pages"], "!MovementLevel"));
        }
        if (page == 3) {
            const std::string regimes = "/MachiningRegimes/!LocalizationWrapper/";
            EXPECT_EQ(rows[regimes + "!CalculationExpander/TurnFeed"]["enabled"], false);
            for (const char* plunge : {"!AuxillaryExpander/PlungeFeedRate", "!AuxillaryExpander/PlungeSpindleSpeed"})
                EXPECT_EQ(rows[regimes + plunge]["visible"], false) << plunge;
        }
        CompareWithGolden(reduced, "hole-thread-tapping-page-" + std::to_string(page) + ".json");
    }
    fs::remove_all(folder);
#endif
}

class ThreadTappingScript : public HolePageFixture {};

// The hole rows as stored: the picked object, diameter and depth in millimetres.
json HoleRows(Machining& machining, CKvw32Doc& document) {
    json rows = json::array();
    auto p = HoleThreadTappingStrategy::GetParameters(machining);
    auto& holes = p.Geometry->Holes;
    auto mm = [](const DoubleValue& value) { return std::round(value.GetValueAs(KVUnits::Millimeter) * 1e4) / 1e4; };
    for (int i = 0; i < holes.GetCount(); ++i) {
        auto hole = holes.GetAt(i);
        SelectableObject* object = hole->Point.GetObjectInfo(document).object;
        rows.push_back(json{{"point", object ? object->GetName().ToUtf8() : std::string()},
                            {"diameter", mm(hole->Diameter.GetValue())},
                            {"depth", mm(hole->Depth.GetValue())}});
    }
    return rows;
}

TEST_F(ThreadTappingScript, PickedThreadsAndWallsFillTheHoleListStepByStep) {
    Machining& machining = Named("Tap M8");
    Open(machining);
    const std::string script = ReadFile(SourcePath("tests/ui/data/hole-thread-tapping.script"));
    json actual = json::array();
    for (const HostUI::ScriptedUser::Step& step : HostUI::ScriptedUser::Parse(script, "hole-thread-tapping.script")) {
        user->RunStep(step);
        actual.push_back(json{{"step", step.Text()}, {"rows", HoleRows(machining, *loaded.document)}});
    }
    CompareWithGolden(actual, "hole-thread-tapping-steps.json");

    const json& rows = actual.back()["rows"];
    ASSERT_EQ(rows.size(), 4u) << "the face of no hole was refused";
    // The threaded hole and the thread: the thread's 8 mm and 10 mm, within
    // the blind hole (12 mm of wall and the drill point below it).
    for (int i : {0, 1}) {
        EXPECT_EQ(rows[i]["diameter"], 8.0);
        EXPECT_EQ(rows[i]["depth"], 10.0);
    }
    // The blind wall: 12 mm and the tap's 2.5 mm entry, cut at the drill
    // point's tip; the through wall: 20 mm and the entry.
    EXPECT_EQ(rows[2]["diameter"], 6.8);
    EXPECT_EQ(rows[2]["depth"], 14.0429);
    EXPECT_EQ(rows[3]["diameter"], 8.0);
    EXPECT_EQ(rows[3]["depth"], 22.5);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
