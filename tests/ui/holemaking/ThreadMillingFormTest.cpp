// The thread-milling form's geometry and strategy pages as `kavricam form`
// shows them for the plate's two thread-milling machinings, and a script of
// picks of the plate's thread features into the thread list, against golden
// files (tests/ui/data/hole-thread-milling-*.json; KAVRI_UPDATE_GOLDEN=1
// rewrites them).

#include "GoldenFiles.h"
#include "FormDumps.h"
#include "TestFiles.h"

#include "ThreadMillingForm.h"

#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/Document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace ThreadMillingTesting;

namespace {

using Kavri::Testing::FindNamedControl;
using Kavri::Testing::ReadFile;

// Every control below `control` as one row by its path of names: whether it
// is shown and enabled, what it displays, its limits and lock. Captions and
// hints of parameters come from catalogues that grow apart from these pages:
// only the page's own decisions are kept.
void Rows(const json& control, const std::string& parent, json& rows) {
    const std::string path = parent + "/" + control.value("name", "(" + control.value("kind", "") + ")");
    json row;
    for (const char* key : {"kind", "visible", "enabled", "readOnly", "display", "unit", "locked", "index", "checked",
                            "range", "columns", "rows", "items", "buttons", "icon"})
        if (control.contains(key)) row[key] = control[key];
    for (const char* list : {"items", "columns"})
        if (row.contains(list) && row[list].is_array())
            for (json& entry : row[list]) {
                if (!entry.is_object()) continue;
                entry.erase("text");
                entry.erase("header");
                entry.erase("hint");
            }
    rows[path] = row;
    if (control.contains("children"))
        for (const json& child : control["children"]) Rows(child, path, rows);
}

// What the golden file keeps of a dump: the header pages, the selected one,
// the external controls and the page's own controls.
json Reduce(const json& dump, const std::string& page) {
    const json& form = dump["form"];
    json reduced;
    reduced["headerPage"] = form["headerPage"];
    reduced["external"] = json::object();
    Rows(form["external"], "", reduced["external"]);
    reduced["page"] = json::object();
    if (const json* frame = FindNamedControl(form["pages"], page)) Rows(*frame, "", reduced["page"]);
    return reduced;
}

TEST(ThreadMillingFormCommand, GeometryAndStrategyPagesMatchTheGoldenFiles) {
#ifndef KAVRI_KAVRICAM
    GTEST_SKIP() << "the host application is not built here";
#else
    const fs::path folder = fs::temp_directory_path() / ("kavricam-thread-milling-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string document = Kavri::Testing::SourcePath("examples/plate/plate.kcam.json").string();
    for (int page : {0, 1}) {
        json actual;
        for (const char* machining : {"Mill the M8x1.25 threads", "Mill the M24x1.5 thread on the boss"}) {
            SCOPED_TRACE(std::string(machining) + ", page " + std::to_string(page));
            json dump;
            std::string errors;
            ASSERT_TRUE(Kavri::Testing::RunFormCommand(KAVRI_KAVRICAM, document, machining, page, folder, dump, errors)) << errors;
            actual[machining] = Reduce(dump, page == 0 ? "Geometry" : "Strategy");
        }
        const fs::path golden = Kavri::Testing::SourcePath("tests/ui/data/hole-thread-milling-page-" +
                                                           std::to_string(page) + ".json");
        Kavri::Testing::ExpectGoldenJson(actual, golden);
    }
    fs::remove_all(folder);
#endif
}

// The thread rows as the page stores them: the picked object, the sizes in
// millimetres, threads per inch and which values are taken from the model.
json ThreadRows(Machining& machining, CKvw32Doc& document) {
    json rows = json::array();
    auto holes = HoleThreadMillingStrategy::GetParameters(machining).Geometry->ThreadMillingHoles;
    auto mm = [](const DoubleValue& value) { return std::round(value.GetValueAs(KVUnits::Millimeter) * 1e4) / 1e4; };
    auto inherited = [](const BaseParameterAccessor& parameter) {
        const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
        return value && value->IsFromSource();
    };
    for (int i = 0; i < holes.GetCount(); ++i) {
        auto hole = holes.GetAt(i);
        SelectableObject* object = hole->Point.GetObjectInfo(document).object;
        rows.push_back(json{{"point", object ? object->GetName().ToUtf8() : std::string()},
                            {"diameter", mm(hole->Diameter.GetValue())},
                            {"depth", mm(hole->Depth.GetValue())},
                            {"pitch", mm(hole->Pitch.GetValue())},
                            {"pitchInherited", inherited(hole->Pitch)},
                            {"tpi", hole->TPI.GetValue().GetValue()},
                            {"tpiHasUnit", hole->TPI.GetValue().HasUnit()},
                            {"threadHeight", mm(hole->ThreadHeight.GetValue())}});
    }
    return rows;
}

using ThreadMillingTesting::ThreadMillingForm;

TEST_F(ThreadMillingForm, PickedThreadFeaturesFillTheThreadListStepByStep) {
    Machining& machining = Threads();
    Open(machining);
    UI::ScriptedUser user(*host);
    const std::string script = ReadFile(Kavri::Testing::SourcePath("tests/ui/data/hole-thread-milling.script"));
    json actual = json::array();
    for (const UI::ScriptedUser::Step& step : UI::ScriptedUser::Parse(script, "hole-thread-milling.script")) {
        user.RunStep(step);
        actual.push_back(json{{"step", step.Text()},
                              {"rows", ThreadRows(machining, *loaded.document)},
                              {"strategySelectEnabled", Geometry().GetStrategySelect()->IsEnabled()}});
    }
    const fs::path golden = Kavri::Testing::SourcePath("tests/ui/data/hole-thread-milling-steps.json");
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(golden) << actual.dump(1) << '\n';
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; KAVRI_UPDATE_GOLDEN=1 writes it";
    const json expected = json::parse(ReadFile(golden));
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(expected[i], actual[i]) << actual[i]["step"];

    // The M8 thread on row 0: its diameter, length and pitch, 20 threads per
    // inch and the 60 degree height.
    const json& m8 = actual[5]["rows"][0];
    EXPECT_EQ(m8["diameter"], 8.0);
    EXPECT_EQ(m8["depth"], 10.0);
    EXPECT_EQ(m8["pitch"], 1.25);
    EXPECT_EQ(m8["pitchInherited"], false);
    EXPECT_EQ(m8["tpi"], 20.0);
    EXPECT_EQ(m8["tpiHasUnit"], false);
    EXPECT_EQ(m8["threadHeight"], 0.6766);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
