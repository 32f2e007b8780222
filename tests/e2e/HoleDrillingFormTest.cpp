// A hole picked on the drilling form is drilled: kavricam form empties the
// plate's drilling list, picks the point over one through hole, types its
// diameter and depth and saves the document; kavricam generate then drills
// that hole, through the real plug-ins and worker.

#include "PathChecker.h"
#include "PathCheckerHoles.h"
#include "TestData.h"
#include "TestFiles.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

// The point over the plate's through hole at (110, 70), 8 mm across, from Z 20 down to 0.
constexpr const char* kHolePoint = "hole-4";
// The wall of the plate's through hole at (10, 10), 8 mm across, from Z 20 down to 0.
constexpr const char* kHoleWall = "plate:face:6";

using Kavri::Testing::ReadFile;

int RunKavricam(const fs::path& folder, const std::string& arguments, std::string* out) {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string command = "cd '" + folder.string() + "' && TMPDIR='" + folder.string() + "' timeout 300 '" +
                                (bin / "kavricam").string() + "' " + arguments + " >'" + (folder / "stdout").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    *out = ReadFile(folder / "stdout");
    return Kavri::Testing::ExitCode(status);
}

// A copy of the plate job in a folder of its own, with an out folder.
fs::path PlateJobIn(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "out");
    fs::copy_file(SourcePath("examples/plate/plate.kcam.json"), folder / "plate.kcam.json");
    fs::copy_file(SourcePath("examples/plate/plate.step"), folder / "plate.step");
    return folder;
}

// Plays on the drilling form: the list emptied, `pick` picked into it, then
// `after`; the document saved as picked.kcam.json.
void PickIntoEmptiedListAndSave(const fs::path& folder, const std::string& pick, const std::string& after) {
    std::ofstream(folder / "pick.script") << "row Holes 0\n"
                                             "list Holes remove\nlist Holes remove\nlist Holes remove\nlist Holes remove\n"
                                             "focus Holes\n"
                                             "pick "
                                          << pick << "\n"
                                          << after;
    std::string out;
    ASSERT_EQ(RunKavricam(folder,
                  "form plate.kcam.json --machining 'Drill the through holes' --page 0 --script pick.script "
                  "--dump form.json --save picked.kcam.json",
                  &out),
              0)
        << out;
}

// The rapid gap in millimetres the saved drilling sets (written as a tree of
// groups, a length as a value with its unit), or the machining's default of 20 mm.
double SavedRapidGap(const fs::path& document) {
    const nlohmann::json saved = nlohmann::json::parse(ReadFile(document));
    const nlohmann::json::json_pointer path("/AuxiliaryTransformation/MovementLevel/RapidMovementGap");
    for (const auto& machining : saved["machinings"]) {
        if (machining["id"] != "drill-through" || !machining["parameters"].contains(path)) continue;
        const nlohmann::json& gap = machining["parameters"][path];
        if (gap.is_number()) return gap.get<double>();
        EXPECT_EQ(gap.value("unit", ""), "mm") << gap.dump();
        return gap.at("value").get<double>();
    }
    return 20.0;
}

// Generates the saved drilling and checks it drills one 8 mm hole at
// `centre`: through the plate by the drill's point (118 degrees), from R
// the document's rapid gap over the top at 20.
void ExpectOneHoleDrilledAt(const fs::path& folder, const std::array<double, 2>& centre) {
    std::string out;
    ASSERT_EQ(RunKavricam(folder, "generate picked.kcam.json --machining drill-through --out out", &out), 0) << out;
    const StageList stages = ReadStagesJson(folder / "out" / "drill-through.stages.json");
    const double pointHeight = 4.0 / std::tan(59.0 * std::numbers::pi / 180.0);
    const double r = 20.0 + SavedRapidGap(folder / "picked.kcam.json");
    DrillCheckOptions o;
    o.holes = {{{centre[0], centre[1]}, -pointHeight, r, 20.0}};
    o.linkLevel = r;
    o.toolDiameter = 8;
    const DrillCheckResult result = CheckDrillingPath(stages, o);
    EXPECT_TRUE(result.faults.empty()) << DescribeThreadFaults(result.faults);
    EXPECT_EQ(result.holeSections, 1);
}

TEST(HoleDrillingForm, APickedHoleIsSavedAndDrilled) {
    const fs::path folder = PlateJobIn("drill-pick");
    ASSERT_NO_FATAL_FAILURE(PickIntoEmptiedListAndSave(folder, kHolePoint, "cell Holes 0 2 8\ncell Holes 0 3 20\n"));
    const nlohmann::json saved = nlohmann::json::parse(ReadFile(folder / "picked.kcam.json"));
    // The document is saved as a tree of groups. A const json's [] of a
    // member it lacks reads past its end: look the list up with contains.
    const nlohmann::json::json_pointer holesPath("/Geometry/Holes");
    const nlohmann::json* holes = nullptr;
    for (const auto& machining : saved.at("machinings"))
        if (machining.value("id", "") == "drill-through" && machining.at("parameters").contains(holesPath))
            holes = &machining.at("parameters").at(holesPath);
    ASSERT_NE(holes, nullptr) << "the saved drilling has no hole list";
    // A pick the form refused is named in its event log.
    ASSERT_EQ(holes->size(), 1u) << holes->dump() << "\nthe form's events: "
                                 << nlohmann::json::parse(ReadFile(folder / "form.json"))["form"]["log"].dump();
    ASSERT_NO_FATAL_FAILURE(ExpectOneHoleDrilledAt(folder, {110, 70}));
    fs::remove_all(folder);
}

// A hole wall picked into the list fills its diameter and depth; the saved
// document holds the wall, loads again and drills that hole.
TEST(HoleDrillingForm, APickedWallIsSavedLoadsAgainAndIsDrilled) {
    const fs::path folder = PlateJobIn("drill-wall");
    ASSERT_NO_FATAL_FAILURE(PickIntoEmptiedListAndSave(folder, kHoleWall, ""));
    std::string out;
    ASSERT_EQ(RunKavricam(folder, "info picked.kcam.json", &out), 0) << out;
    ASSERT_NO_FATAL_FAILURE(ExpectOneHoleDrilledAt(folder, {10, 10}));
    fs::remove_all(folder);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
