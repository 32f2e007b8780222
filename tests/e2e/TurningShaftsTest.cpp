// Turning on shafts the test makes: each a half-section spun about Z,
// machined from a bar through kavricam as a user runs it and judged by
// `simulate --check` (no notch) and by the material it leaves, apart from the
// calculation.

#include "PathChecker.h"
#include "ScratchFolder.h"
#include "Sweeps.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <gp_Ax1.hxx>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace Kavri::Testing;

namespace {

const char* const kGroove = "DC547BD5-C2D7-4C46-BBA0-38429396A8E9";
const char* const kThread = "638D40D2-BC12-406C-8039-146997213F17";
const char* const kRough = "19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB";
const char* const kProfile = "1FC6309F-143E-4262-AB29-FF2005268126";

// The solid the half-section (radius, Z) makes spun about the Z axis.
void WriteShaft(const std::vector<std::pair<double, double>>& section, const fs::path& file) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const auto& [r, z] : section) polygon.Add(gp_Pnt(r, 0, z));
    polygon.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), true);
    const TopoDS_Shape shaft = BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape();
    ASSERT_TRUE(BRepTools::Write(shaft, file.string().c_str()));
}

// The shaft in shaft.brep turned from a bar of the radius over Z 0 to `length`,
// the spindle along Z through the origin.
json ShaftJob(double barRadius, double length, const json& tool, const json& machining) {
    return {{"format", "kavricam-job"},
            {"version", 2},
            {"units", {{"length", "mm"}, {"angle", "deg"}}},
            {"coordinateSystems",
             {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
            {"bodies",
             {{{"id", "shaft"}, {"file", "shaft.brep"}},
              {{"id", "bar"},
               {"cylinder", {{"base", {0, 0, 0}}, {"axis", {0, 0, 1}}, {"radius", barRadius}, {"height", length}}}}}},
            {"parts", {{{"id", "part"}, {"bodies", {"shaft"}}}}},
            {"stocks", {{{"id", "stock"}, {"bodies", {"bar"}}}}},
            {"tools", {tool}},
            {"machinings", {machining}}};
}

// The simulated stock's volume after the machining, checked for notches.
double VolumeLeft(const ScratchFolder& scratch, const std::string& machining) {
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out --machining " + machining);
    EXPECT_EQ(generate.exitCode, 0) << generate.err;
    const Outcome simulate =
        scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1 --report report.json");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
    std::ifstream report(scratch.Folder() / "report.json");
    return report ? json::parse(report).value("volume", 0.0) : 0.0;
}

// A 3 mm groove blade, 12 long.
const json kBlade = {{"id", "groove-3"},
                     {"logic", "GrooveTurningCutter"},
                     {"parameters", {{"InsertWidth", 3}, {"InsertLength", 12}, {"FirstRadius", 0.2}}}};

json GrooveMachining(double first, double second) {
    json p = {{"Geometry/SourceGeometry", "UserDefined"},
              {"Geometry/Elements", {{{"object", "shaft"}}}},
              {"Geometry/CuttingSide", 1},
              {"Geometry/FirstRadialLimitation/Numeric", 24},
              {"Geometry/SecondRadialLimitation/Numeric", 18},
              {"MachiningRegimes/SpindleDirection", 1}};
    for (const auto& [name, value] : {std::pair{"First", first}, {"Second", second}}) {
        p[std::string("Geometry/") + name + "AxialLimitation/Numeric"] = value;
        p[std::string("Geometry/") + name + "AxialLimitation/TotalOffsetMode"] = false;
    }
    return {{"id", "groove"}, {"strategy", kGroove}, {"tool", "groove-3"}, {"parameters", p}};
}

}  // namespace

// A groove Z 66..70 to radius 9 in a Ø24 shaft, cut with a 3 mm blade: limits
// on its walls, given either way round, cut its whole width, as limits 1 mm
// beyond them do. Judged by the material the simulation leaves: a width short
// by one blade's reach would leave a ring of some 200 mm³.
TEST(TurningShafts, AGrooveWhoseLimitsAreItsWallsIsCutItsWholeWidth) {
    const auto volumeLeft = [](const char* name, double first, double second) {
        const ScratchFolder scratch("shafts", name);
        WriteShaft({{0, 0}, {12, 0}, {12, 66}, {9, 66}, {9, 70}, {12, 70}, {12, 100}, {0, 100}},
                   scratch.Folder() / "shaft.brep");
        std::ofstream(scratch.Folder() / "job.kcam.json") << ShaftJob(12, 100, kBlade, GrooveMachining(first, second));
        const Outcome validate = scratch.Kavricam("validate job.kcam.json");
        EXPECT_EQ(validate.exitCode, 0) << validate.out;
        return VolumeLeft(scratch, "groove");
    };
    const double beyond = volumeLeft("groove-beyond", 71, 65);
    const double bar = std::numbers::pi * 12 * 12 * 100;
    const double groove = std::numbers::pi * (12 * 12 - 9 * 9) * 4;
    // The simulation's own error over the whole bar is some hundreds of mm³;
    // the groove's width is told by comparing runs on the same grid.
    EXPECT_GT(bar - beyond, 0.9 * groove);
    for (const auto& [name, first, second] : {std::tuple{"groove-walls", 70.0, 66.0}, {"groove-walls-low-first", 66.0, 70.0}}) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(volumeLeft(name, first, second), beyond, 20.0);
    }
}

// Grooves a radial plunge cannot cut as drawn: a dovetail Z 66..70 in a Ø24
// shaft, its walls leaning 15° out over a bottom at radius 9 (Z 65.196 ..
// 70.804), its limits on the mouth or on the bottom; and a groove in a 15°
// cone of a tube. Validate and generate agree: either both refuse, generate
// with the reason in its own words (not only in the diagnostic log), or the
// groove is cut without a notch on the stock or the part, saying what it
// leaves under the dovetail's walls where its limits reach under them.
TEST(TurningShafts, AGrooveTheBladeCannotCutAsDrawnIsCutOrRefusedAlike) {
    struct Row {
        const char* name;
        std::vector<std::pair<double, double>> section;
        double first, second, outer, inner;  // the limits: Z, then diameters
        const char* leaves = nullptr;  // words of the warning of what is left
    };
    const double lean = 3 * std::tan(15 * std::numbers::pi / 180);
    const Row rows[] = {
        {"dovetail-limits-on-the-mouth",
         {{0, 0}, {12, 0}, {12, 66}, {9, 66 - lean}, {9, 70 + lean}, {12, 70}, {12, 100}, {0, 100}}, 70, 66, 24, 18,
         "the blade cannot reach under the groove's walls where they overhang its mouth: it leaves 2.4 mm\u00b2"},
        // Under each wall a triangle 3 mm high and 0.804 mm wide at the bottom.
        {"dovetail-limits-on-the-bottom",
         {{0, 0}, {12, 0}, {12, 66}, {9, 66 - lean}, {9, 70 + lean}, {12, 70}, {12, 100}, {0, 100}}, 70 + lean, 66 - lean,
         24, 18, "the blade cannot reach under the groove's walls where they overhang its mouth: it leaves 2.4 mm\u00b2"},
        // On a tube (bore r 6) the cone rises from r 8 at Z 40 to r 12 at Z
        // 54.93; the groove's walls stand square to the axis, its bottom r 8.
        {"groove-in-a-cone",
         {{6, 0}, {8, 0}, {8, 40}, {10.143, 48}, {8, 48}, {8, 52}, {11.214, 52}, {12, 54.928}, {12, 100}, {6, 100}}, 52,
         48, 24, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ScratchFolder scratch("shafts", row.name);
        WriteShaft(row.section, scratch.Folder() / "shaft.brep");
        json machining = GrooveMachining(row.first, row.second);
        machining["parameters"]["Geometry/FirstRadialLimitation/Numeric"] = row.outer;
        machining["parameters"]["Geometry/SecondRadialLimitation/Numeric"] = row.inner;
        std::ofstream(scratch.Folder() / "job.kcam.json") << ShaftJob(12, 100, kBlade, machining);
        const Outcome validate = scratch.Kavricam("validate job.kcam.json");
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        EXPECT_EQ(validate.exitCode == 0, generate.exitCode == 0) << validate.out << generate.err;
        EXPECT_EQ(generate.err.find("the diagnostic log"), std::string::npos) << generate.err;
        if (row.leaves) {
            EXPECT_NE(validate.out.find(std::string("groove\twarning\tGrooving: ") + row.leaves), std::string::npos)
                << validate.out;
            EXPECT_NE(generate.err.find(std::string("groove: warning: Grooving: ") + row.leaves), std::string::npos)
                << generate.err;
        }
        if (generate.exitCode != 0) continue;
        // Played on the stock and on the part: the blade cuts neither wall.
        for (const char* source : {"", " --source part"}) {
            const Outcome simulate =
                scratch.Kavricam(std::string("simulate job.kcam.json --stages out --check --accuracy 1") + source);
            EXPECT_TRUE(simulate.exitCode == 0 || simulate.exitCode == 4) << simulate.err;
            EXPECT_EQ(Notches(simulate.out), 0) << source << simulate.out;
        }
    }
}

// A thread picked on a cone (Ø20 to Ø21 over Z 20..36) is cut straight, its
// passes parallel to the axis: validate warns of the depth it then varies by;
// on the cylinder beyond the cone it says nothing.
TEST(TurningShafts, AThreadOnAConeIsWarnedOfItsVaryingDepth) {
    const ScratchFolder scratch("shafts", "thread-on-cone");
    WriteShaft({{0, 0}, {15, 0}, {15, 20}, {10, 20}, {10.5, 36}, {10.5, 40}, {0, 40}}, scratch.Folder() / "shaft.brep");
    const json cutter = {{"id", "thread-60"}, {"logic", "ThreadTurningCutter"}, {"parameters", json::object()}};
    const std::string warning = "thread\twarning\tThe thread is cut cylindrical, its passes parallel to the axis, on a "
                                "conical face \u00d820.000 to \u00d821.000 mm: its depth varies by 0.500 mm along it";
    for (const int face : {3, 4}) {
        SCOPED_TRACE(face);
        const json p = {{"Geometry/Pitch", 1.5},
                        {"Geometry/Element", {{"body", "shaft"}, {"face", face}}},
                        {"Strategy/AxialClearance", -3}};
        json job = ShaftJob(15, 40, cutter, {{"id", "thread"}, {"strategy", kThread}, {"tool", "thread-60"}, {"parameters", p}});
        job["stocks"][0]["bodies"] = {"shaft"};
        std::ofstream(scratch.Folder() / "job.kcam.json") << job;
        const Outcome validate = scratch.Kavricam("validate job.kcam.json");
        EXPECT_EQ(validate.exitCode, 0) << validate.out;
        EXPECT_EQ(validate.out.find(warning) != std::string::npos, face == 3) << validate.out;
    }
}

// Grooves in a bore and on a face: the Ø31.5 relief Z 12..16 of a bush whose
// bore is Ø28.4 above it and Ø22 below (bored already), and a face groove
// r 15..19, 5 deep, in the end of a Ø60 disc; the radial limits on or beyond
// the groove's walls. A blade that can plunge the groove cuts it whole, judged
// by the material the simulation leaves against the blank's; one pointing
// across the plunge, away from the material or on a shank wider than the bore
// is refused alike by validate and generate. In the bush the axial limits lie
// on the relief's walls or beyond them, and the blank may be bored Ø22 only
// (the groove is plunged from that bore), be drilled Ø8 (too narrow for the
// tool to come in) or be solid (no way in); or the bush's bore may stop in a
// floor 4 mm below the relief, which the blade plunges clear of.
struct GrooveRow {
    const char* name;
    bool face;
    json cutter;
    const char* refusal;  // words of the refusal; none: the groove is cut
    std::pair<double, double> axialLimits = {0, 0};  // none: on the walls (the bore's relief: 17 and 12)
    double blankBore = 14.2;  // the bush's blank, bored to this radius above the Ø22 (0: solid)
    bool blind = false;  // the bore stops at Z 8, bored so in the blank
};

// A row goes by its name in the test's listing.
void PrintTo(const GrooveRow& row, std::ostream* out) { *out << row.name; }

class GrooveInBoreOrFace : public ::testing::TestWithParam<GrooveRow> {};

TEST_P(GrooveInBoreOrFace, CutsTheGrooveOrRefusesTheBlade) {
    const GrooveRow& row = GetParam();
    const ScratchFolder scratch("shafts", std::string("groove-") + row.name);
    double groove = 0;  // the groove's volume
    if (row.face) {
        WriteShaft({{0, 0}, {30, 0}, {30, 20}, {19, 20}, {19, 15}, {15, 15}, {15, 20}, {0, 20}},
                   scratch.Folder() / "shaft.brep");
        WriteShaft({{0, 0}, {30, 0}, {30, 20}, {0, 20}}, scratch.Folder() / "blank.brep");
        groove = std::numbers::pi * (19 * 19 - 15 * 15) * 5;
    } else if (row.blind) {
        WriteShaft({{0, 0}, {25, 0}, {25, 40}, {14.2, 40}, {14.2, 16}, {15.75, 16}, {15.75, 12}, {14.2, 12}, {14.2, 8},
                    {0, 8}},
                   scratch.Folder() / "shaft.brep");
        WriteShaft({{0, 0}, {25, 0}, {25, 40}, {14.2, 40}, {14.2, 8}, {0, 8}}, scratch.Folder() / "blank.brep");
        groove = std::numbers::pi * (15.75 * 15.75 - 14.2 * 14.2) * 4;
    } else {
        WriteShaft({{11, 0}, {25, 0}, {25, 40}, {14.2, 40}, {14.2, 16}, {15.75, 16}, {15.75, 12}, {11, 12}},
                   scratch.Folder() / "shaft.brep");
        const double b = row.blankBore;
        if (b >= 11)
            WriteShaft({{11, 0}, {25, 0}, {25, 40}, {b, 40}, {b, 12}, {11, 12}}, scratch.Folder() / "blank.brep");
        else
            WriteShaft({{b, 0}, {25, 0}, {25, 40}, {b, 40}}, scratch.Folder() / "blank.brep");
        groove = std::numbers::pi * (15.75 * 15.75 - 14.2 * 14.2) * 4;
    }
    const json cutter = {{"id", "groove-3"}, {"logic", "GrooveTurningCutter"}, {"parameters", row.cutter}};
    json p = {{"Geometry/SourceGeometry", "UserDefined"},
              {"Geometry/Elements", {{{"object", "shaft"}}}},
              {"Geometry/CuttingSide", row.face ? 3 : 2},
              {"Geometry/FirstRadialLimitation/Numeric", row.face ? 38 : 28.4},
              {"Geometry/SecondRadialLimitation/Numeric", row.face ? 30 : 31.5},
              {"Geometry/FirstAxialLimitation/Numeric", row.face ? 21 : 17},
              {"Geometry/FirstAxialLimitation/TotalOffsetMode", false},
              {"Geometry/SecondAxialLimitation/Numeric", row.face ? 15 : 12},
              {"Geometry/SecondAxialLimitation/TotalOffsetMode", false}};
    if (row.axialLimits.first != row.axialLimits.second) {
        p["Geometry/FirstAxialLimitation/Numeric"] = row.axialLimits.first;
        p["Geometry/SecondAxialLimitation/Numeric"] = row.axialLimits.second;
    }
    json job = ShaftJob(30, 40, cutter, {{"id", "groove"}, {"strategy", kGroove}, {"tool", "groove-3"}, {"parameters", p}});
    job["bodies"][1] = {{"id", "bar"}, {"file", "blank.brep"}};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;

    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    if (row.refusal) {
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        EXPECT_EQ(validate.exitCode, 1) << validate.out;
        EXPECT_NE(validate.out.find(row.refusal), std::string::npos) << validate.out;
        EXPECT_NE(generate.err.find(row.refusal), std::string::npos) << generate.err;
        return;
    }
    EXPECT_EQ(validate.exitCode, 0) << validate.out;
    const double left = VolumeLeft(scratch, "groove");
    // The part run through the same path on the same grid: what the groove
    // leaves of the blank beyond the part is told apart from the grid's error
    // (the path runs along the part's walls, which the grid's cells touch).
    scratch.Kavricam("simulate job.kcam.json --stages out --source part --accuracy 1 --report part.json");
    ASSERT_TRUE(fs::exists(scratch.Folder() / "part.json"));
    const double partLeft = json::parse(std::ifstream(scratch.Folder() / "part.json")).value("volume", 0.0);
    // A blank bored narrower than the part keeps its bore's stock beyond the
    // groove (Z 16..40), which a boring pass is to take.
    const double kept = row.blankBore < 14.2 && row.blankBore >= 11
                            ? std::numbers::pi * (14.2 * 14.2 - row.blankBore * row.blankBore) * 24
                            : 0.0;
    EXPECT_NEAR(left - partLeft, kept, 0.15 * groove + 0.05 * kept)
        << left << " left of the blank, " << partLeft << " of the part";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GrooveInBoreOrFace,
    ::testing::Values(
        GrooveRow{"bore_relief_short_holder", false,
                  {{"InsertWidth", 3}, {"InsertLength", 4}, {"HolderLength", 16}, {"HolderWorkingLength", 8},
                   {"CutterExtension", 5}},
                  nullptr},
        GrooveRow{"bore_relief_short_holder_limits_beyond_the_walls", false,
                  {{"InsertWidth", 3}, {"InsertLength", 4}, {"HolderLength", 16}, {"HolderWorkingLength", 8},
                   {"CutterExtension", 5}},
                  nullptr, {20, 8}},
        GrooveRow{"bore_relief_from_a_narrower_bore", false,
                  {{"InsertWidth", 3}, {"InsertLength", 4}, {"HolderLength", 16}, {"HolderWorkingLength", 8},
                   {"CutterExtension", 5}},
                  nullptr, {0, 0}, 11},
        GrooveRow{"bore_relief_over_a_blind_bores_floor", false,
                  {{"InsertWidth", 3}, {"InsertLength", 4}, {"HolderLength", 16}, {"HolderWorkingLength", 8},
                   {"CutterExtension", 5}},
                  nullptr, {0, 0}, 14.2, true},
        GrooveRow{"bore_relief_through_a_drilled_hole", false,
                  {{"InsertWidth", 3}, {"InsertLength", 4}, {"HolderLength", 16}, {"HolderWorkingLength", 8},
                   {"CutterExtension", 5}},
                  "so it cannot come in to the groove without meeting the bore's far wall", {0, 0}, 4},
        GrooveRow{"bore_relief_in_a_solid_bar", false,
                  {{"InsertWidth", 3}, {"InsertLength", 4}, {"HolderLength", 16}, {"HolderWorkingLength", 8},
                   {"CutterExtension", 5}},
                  "the stock is solid at the axis", {0, 0}, 0},
        GrooveRow{"bore_relief_long_shank", false, {{"InsertWidth", 3}, {"InsertLength", 4}},
                  "the tool reaches 150 mm across from the insert's tip towards the axis, wider than the bore"},
        GrooveRow{"face_axial_blade", true, {{"InsertLength", 8}, {"Direction", "Axial"}, {"ToolSide", "Left"}},
                  nullptr},
        GrooveRow{"face_axial_blade_facing_away", true, {{"InsertLength", 8}, {"Direction", "Axial"}},
                  "the blade points away from the material it is to groove, its holder towards it"},
        GrooveRow{"face_radial_blade", true, {{"InsertLength", 8}},
                  "so it points across the groove and cannot plunge into it"}),
    [](const ::testing::TestParamInfo<GrooveRow>& info) { return std::string(info.param.name); });

// A Ø20 neck Z 20..30 under a cone rising to Ø28 at Z 50, Ø28 on to Z 70,
// from a Ø32 bar: the cone turns away from a tool cutting towards the chuck,
// so the holder of the rough's 80° insert and of the finish's 35° one pass
// close over it. Neither may reach into the stock at the finest check, nor
// may a left-hand finishing tool, which works on the other side of the axis.
TEST(TurningShafts, AReverseConeIsRoughedAndFinishedWithoutANotch) {
    const ScratchFolder scratch("shafts", "reverse-cone");
    WriteShaft({{0, 0}, {14, 0}, {14, 20}, {10, 20}, {10, 30}, {14, 50}, {14, 70}, {0, 70}},
               scratch.Folder() / "shaft.brep");
    const json rough80 = {{"id", "rhombic-80"},
                          {"logic", "TurningCutter"},
                          {"parameters",
                           {{"PlateType", "Rhombic"},
                            {"ToolSide", "Right"},
                            {"Rhombic.EnteringAngle", 95},
                            {"Rhombic.InscribedCircle", 12.7},
                            {"Rhombic.RadiusCorner", 0.8}}}};
    const json finish35 = {{"id", "rhombic-35"},
                           {"logic", "TurningCutter"},
                           {"parameters",
                            {{"PlateType", "Rhombic"},
                             {"Rhombic.SharpeningAngle", 35},
                             {"Rhombic.EnteringAngle", 93},
                             {"Rhombic.InscribedCircle", 9.525},
                             {"Rhombic.RadiusCorner", 0.4}}}};
    json job = ShaftJob(16, 70, rough80,
                        {{"id", "rough"},
                         {"strategy", kRough},
                         {"tool", "rhombic-80"},
                         {"parameters",
                          {{"Geometry/SourceGeometry", "Part"},
                           {"Geometry/CuttingSide", 1},
                           {"Geometry/GlobalOffset", 0.3},
                           {"Strategy/RemoveCusps", true},
                           {"MachiningRegimes/SpindleDirection", 1}}}});
    json leftHand = finish35;
    leftHand["id"] = "rhombic-35-left";
    leftHand["parameters"]["ToolSide"] = "Left";
    job["tools"].push_back(finish35);
    job["tools"].push_back(leftHand);
    for (const char* tool : {"rhombic-35", "rhombic-35-left"})
        job["machinings"].push_back({{"id", std::string("finish-") + tool},
                                     {"strategy", "1FC6309F-143E-4262-AB29-FF2005268126"},
                                     {"tool", tool},
                                     {"parameters",
                                      {{"Geometry/SourceGeometry", "UserDefined"},
                                       {"Geometry/Elements", {{{"object", "shaft"}}}},
                                       {"Geometry/CuttingSide", 1},
                                       {"Geometry/GlobalOffset", 0},
                                       {"Strategy/CutTolerance", 0.02},
                                       {"MachiningRegimes/SpindleDirection", 1}}}});
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;
    // The right-hand finish keeps its holder off the cone (by the cut
    // tolerance, 0.02 mm) by standing off the neck: validate and generate say
    // where, by how much and why.
    const std::string left = "Turning profile: from X = 11.02 mm, Z = 34.397 mm to X = 10.068 mm, Z = 20.238 mm the "
                             "finish leaves up to 1.02 mm beyond the allowance, as the holder would meet the part nearer";
    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    EXPECT_NE(validate.out.find("finish-rhombic-35\twarning\t" + left), std::string::npos) << validate.out;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    EXPECT_NE(generate.err.find("finish-rhombic-35: warning: " + left), std::string::npos) << generate.err;
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 2");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
}

// A Ø38 neck Z 12..36 between a Ø40 step at the chuck and a Ø48 collar at
// the free end, finished with the 35° insert as the job's first machining
// from the stock a rough leaves (the outside 0.3 mm over). Low on the neck,
// the holder (3 mm above the tip, 25 mm behind it) reaches the allowance the
// insert's back edge leaves in the collar's corner: the finish keeps it off
// that stock as well as the part, and validate and generate say what it
// leaves and why, alike.
TEST(TurningShafts, AFinishKeepsItsHolderOffTheStockItIsToCut) {
    const ScratchFolder scratch("shafts", "finish-holder-stock");
    WriteShaft({{0, 0}, {20, 0}, {20, 12}, {19, 12}, {19, 36}, {24, 36}, {24, 47}, {0, 47}},
               scratch.Folder() / "shaft.brep");
    WriteShaft({{0, 0}, {20.3, 0}, {20.3, 12.3}, {19.3, 12.3}, {19.3, 35.7}, {24.3, 35.7}, {24.3, 47}, {0, 47}},
               scratch.Folder() / "roughed.brep");
    json job = ShaftJob(24.3, 47,
                        {{"id", "rhombic-35"},
                         {"logic", "TurningCutter"},
                         {"parameters",
                          {{"PlateType", "Rhombic"},
                           {"Rhombic.SharpeningAngle", 35},
                           {"Rhombic.EnteringAngle", 93},
                           {"Rhombic.InscribedCircle", 9.525},
                           {"Rhombic.RadiusCorner", 0.4}}}},
                        {{"id", "finish"},
                         {"strategy", kProfile},
                         {"tool", "rhombic-35"},
                         {"parameters",
                          {{"Geometry/SourceGeometry", "UserDefined"},
                           {"Geometry/Elements", {{{"object", "shaft"}}}},
                           {"Geometry/CuttingSide", 1},
                           {"Geometry/GlobalOffset", 0},
                           {"Strategy/CutTolerance", 0.02},
                           {"MachiningRegimes/SpindleDirection", 1}}}});
    job["bodies"][1] = {{"id", "bar"}, {"file", "roughed.brep"}};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;
    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    const std::string why = "beyond the allowance, as the holder would meet stock not yet cut there";
    const std::string head = "finish\twarning\t";
    const std::size_t at = validate.out.find(head + "Turning profile: ");
    ASSERT_NE(at, std::string::npos) << validate.out;
    const std::size_t from = at + head.size();
    const std::string line = validate.out.substr(from, validate.out.find('\n', from) - from);
    EXPECT_NE(line.find(why), std::string::npos) << line;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    EXPECT_NE(generate.err.find("finish: warning: " + line), std::string::npos) << generate.err;
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
}

// A Ø25 shaft finished toward the chuck from the stock a rough leaves: 0.3
// mm over it, and a ring to Ø44 over Z 0..2 that the rough left by the chuck.
// The 55° insert (entering at 107.5°) finishes through the ring; no rapid
// after it, the last retract's included, runs through what it leaves of the
// ring, nor does the simulation find a notch.
TEST(TurningShafts, AFinishLeavesClearOfTheRingOfStockByTheChuck) {
    const ScratchFolder scratch("shafts", "finish-ring-by-the-chuck");
    WriteShaft({{0, 0}, {12.5, 0}, {12.5, 40}, {0, 40}}, scratch.Folder() / "shaft.brep");
    WriteShaft({{0, 0}, {22, 0}, {22, 2}, {12.8, 2}, {12.8, 40}, {0, 40}}, scratch.Folder() / "roughed.brep");
    json job = ShaftJob(22, 40,
                        {{"id", "rhombic-55"},
                         {"logic", "TurningCutter"},
                         {"parameters",
                          {{"PlateType", "Rhombic"},
                           {"Rhombic.SharpeningAngle", 55},
                           {"Rhombic.EnteringAngle", 107.5},
                           {"Rhombic.InscribedCircle", 9.525},
                           {"Rhombic.RadiusCorner", 0.4}}}},
                        {{"id", "finish"},
                         {"strategy", kProfile},
                         {"tool", "rhombic-55"},
                         {"parameters",
                          {{"Geometry/SourceGeometry", "UserDefined"},
                           {"Geometry/Elements", {{{"object", "shaft"}}}},
                           {"Geometry/CuttingSide", 1},
                           {"Geometry/GlobalOffset", 0},
                           {"Strategy/CutTolerance", 0.02},
                           {"MachiningRegimes/SpindleDirection", 1}}}});
    job["bodies"][1] = {{"id", "bar"}, {"file", "roughed.brep"}};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
    // Apart from the simulation: no rapid runs through the ring's outer part
    // (r 18..21.5, Z 0.2..1.8), which no insert so held reaches to cut.
    bool rapid = false, placed = false;
    P3 at;
    for (const CheckStage& stage : ReadStagesJson(scratch.Folder() / "out" / "finish.stages.json").stages) {
        if (stage.kind == "Rapid") rapid = true;
        if (stage.kind == "Feedrate") rapid = false;
        if (stage.kind != "Line3D" && stage.kind != "MoveFrom3D") continue;
        if (placed && rapid && stage.kind == "Line3D")
            for (int i = 0; i <= 50; ++i) {
                const double r = std::abs(at.x + (stage.point.x - at.x) * i / 50);
                const double z = at.z + (stage.point.z - at.z) * i / 50;
                EXPECT_FALSE(r > 18 && r < 21.5 && z > 0.2 && z < 1.8)
                    << "a rapid from X " << at.x << ", Z " << at.z << " to X " << stage.point.x << ", Z " << stage.point.z;
            }
        at = stage.point;
        placed = true;
    }
}

// A Ø16 neck Z 19..34 between a Ø38 shoulder and a Ø24 one, roughed with
// an 80° insert 13.9 mm across: below the Ø24 shoulder's foot the insert's
// back edge, leaning 5° over the stock left there, and its holder cannot go
// where the levels would take them. The rough stops those passes short, or
// leaves them out, and says which edge would meet the stock; what it cuts
// passes the check.
TEST(TurningShafts, ANeckNarrowerThanTheInsertIsRoughedAsFarAsItsBackEdgeClears) {
    const ScratchFolder scratch("shafts", "narrow-neck");
    WriteShaft({{0, 0}, {19, 0}, {19, 19}, {8, 19}, {8, 34}, {12, 34}, {12, 46}, {18, 46}, {18, 61}, {0, 61}},
               scratch.Folder() / "shaft.brep");
    const json rough80 = {{"id", "rhombic-80"},
                          {"logic", "TurningCutter"},
                          {"parameters",
                           {{"PlateType", "Rhombic"},
                            {"Rhombic.EnteringAngle", 95},
                            {"Rhombic.InscribedCircle", 12.7},
                            {"Rhombic.RadiusCorner", 0.8}}}};
    const json job = ShaftJob(21, 61, rough80,
                              {{"id", "rough"},
                               {"strategy", kRough},
                               {"tool", "rhombic-80"},
                               {"parameters",
                                {{"Geometry/SourceGeometry", "Part"},
                                 {"Geometry/CuttingSide", 1},
                                 {"Geometry/GlobalOffset", 0.3},
                                 {"Strategy/RemoveCusps", true},
                                 {"MachiningRegimes/SpindleDirection", 1}}}});
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    EXPECT_NE(generate.err.find("rough: warning: Turning rough: the insert's back edge or far corner would meet stock "
                                "still uncut at X = "),
              std::string::npos)
        << generate.err;
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 2");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
}

// The stock an 80° rough leaves beyond its allowance and where it cannot
// reach: under a Ø30 collar Z 30..50 that faces the chuck (over a Ø20 neck
// Z 0..30) and in a 3 mm groove Ø24 in that collar, from a Ø34 bar. Validate
// and generate name each place alike, with its Z range, diameters, depth and
// volume; the volumes they name account for what the simulation leaves beyond
// the part and the allowance, and claim no more than is there. A shaft whose
// shoulders all face the free end is roughed to its allowance without a word.
TEST(TurningShafts, TheRoughNamesTheStockItLeavesUnderACollarAndInANarrowGroove) {
    const json rough80 = {{"id", "rhombic-80"},
                          {"logic", "TurningCutter"},
                          {"parameters",
                           {{"PlateType", "Rhombic"},
                            {"Rhombic.EnteringAngle", 95},
                            {"Rhombic.InscribedCircle", 12.7},
                            {"Rhombic.RadiusCorner", 0.8}}}};
    const json rough = {{"id", "rough"},
                        {"strategy", kRough},
                        {"tool", "rhombic-80"},
                        {"parameters",
                         {{"Geometry/SourceGeometry", "Part"},
                          {"Geometry/CuttingSide", 1},
                          {"Geometry/GlobalOffset", 0.3},
                          {"Strategy/RemoveCusps", true},
                          {"MachiningRegimes/SpindleDirection", 1}}}};
    const auto leaves = [](const std::string& text) {
        std::vector<std::string> lines;
        for (const std::string& line : Lines(text))
            if (line.find(" the rough leaves ") != std::string::npos) lines.push_back(line.substr(line.find("Turning rough:")));
        return lines;
    };
    const auto volume = [](const std::string& line) {
        const std::size_t at = line.find("(about ") + 7;
        return std::stod(line.substr(at, line.find(' ', at) - at));
    };
    const auto left = [](const ScratchFolder& scratch) {
        const auto measured = [&](const char* source) {
            scratch.Kavricam(std::string("simulate job.kcam.json --stages out --accuracy 1 --report r.json --source ") +
                             source);
            std::ifstream report(scratch.Folder() / "r.json");
            return report ? json::parse(report).value("volume", 0.0) : 0.0;
        };
        return measured("stock") - measured("part");
    };
    const double length = 70, bar = 17;
    {
        const ScratchFolder scratch("shafts", "rough-under-collar");
        const std::vector<std::pair<double, double>> section = {
            {0, 0}, {10, 0}, {10, 30}, {15, 30}, {15, 38}, {12, 38}, {12, 41}, {15, 41}, {15, 50}, {11, 50}, {11, length}, {0, length}};
        WriteShaft(section, scratch.Folder() / "shaft.brep");
        std::ofstream(scratch.Folder() / "job.kcam.json") << ShaftJob(bar, length, rough80, rough);
        const Outcome validate = scratch.Kavricam("validate job.kcam.json");
        ASSERT_EQ(validate.exitCode, 0) << validate.out;
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        ASSERT_EQ(generate.exitCode, 0) << generate.err;
        const std::vector<std::string> named = leaves(validate.out);
        ASSERT_GE(named.size(), 2u) << validate.out;
        bool collar = false, groove = false;
        double namedVolume = 0;
        for (const std::string& line : named) {
            EXPECT_NE(generate.err.find(line), std::string::npos) << line << "\n" << generate.err;
            collar = collar || line.find("faces -Z") != std::string::npos;
            groove = groove || line.find(" in the recess from Z = ") != std::string::npos;
            namedVolume += volume(line);
        }
        EXPECT_TRUE(collar) << validate.out;
        EXPECT_TRUE(groove) << validate.out;
        // Beyond the part: the 0.3 mm allowance and a film of the grid's error
        // over the part's outside, and what the messages name.
        double outside = 0;
        for (std::size_t i = 1; i + 2 < section.size(); ++i) {
            const auto [r0, z0] = section[i];
            const auto [r1, z1] = section[i + 1];
            outside += std::numbers::pi * (r0 + r1) * std::hypot(r1 - r0, z1 - z0);
        }
        const double stock = left(scratch), allowance = 0.35 * outside;
        EXPECT_LT(stock, allowance + namedVolume) << validate.out;
        EXPECT_GT(stock, namedVolume) << validate.out;
    }
    {
        const ScratchFolder scratch("shafts", "rough-down-the-steps");
        WriteShaft({{0, 0}, {15, 0}, {15, 30}, {12, 30}, {12, 50}, {10, 50}, {10, length}, {0, length}},
                   scratch.Folder() / "shaft.brep");
        std::ofstream(scratch.Folder() / "job.kcam.json") << ShaftJob(bar, length, rough80, rough);
        const Outcome validate = scratch.Kavricam("validate job.kcam.json");
        EXPECT_EQ(validate.out, "rough\tok\n");
    }
}

// Shafts whose cones and steps stand where the 80° insert's holder would
// meet the stock a level left above them: the rough stops those passes where
// the holder is still clear of that stock (not within the touch it may graze
// along the allowance, nor where the insert would have cut the stock beyond
// the stop), says so, and its path passes the check: a cone Ø24..Ø28
// Z 29..41 past a Ø20 neck; a groove r 12..14 Z 3.5..9 under a cone Ø28..Ø24
// and a narrow neck before a Ø30 shoulder; a cone Ø20..Ø28 rising from the
// chuck's step.
struct HolderStopRow {
    const char* name;
    std::vector<std::pair<double, double>> section;
    double bar, length;
};

// A row goes by its name in the test's listing.
void PrintTo(const HolderStopRow& row, std::ostream* out) { *out << row.name; }

class HolderStoppedPass : public ::testing::TestWithParam<HolderStopRow> {};

TEST_P(HolderStoppedPass, EndsWithTheHolderClearOfTheStock) {
    const HolderStopRow& row = GetParam();
    const ScratchFolder scratch("shafts", std::string("holder-stop-") + row.name);
    WriteShaft(row.section, scratch.Folder() / "shaft.brep");
    const json rough80 = {{"id", "rhombic-80"},
                          {"logic", "TurningCutter"},
                          {"parameters",
                           {{"PlateType", "Rhombic"},
                            {"Rhombic.EnteringAngle", 95},
                            {"Rhombic.InscribedCircle", 12.7},
                            {"Rhombic.RadiusCorner", 0.8}}}};
    std::ofstream(scratch.Folder() / "job.kcam.json")
        << ShaftJob(row.bar, row.length, rough80,
                    {{"id", "rough"},
                     {"strategy", kRough},
                     {"tool", "rhombic-80"},
                     {"parameters",
                      {{"Geometry/SourceGeometry", "Part"},
                       {"Geometry/CuttingSide", 1},
                       {"Geometry/GlobalOffset", 0.3},
                       {"Strategy/RemoveCusps", true},
                       {"MachiningRegimes/SpindleDirection", 1}}}});
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    EXPECT_NE(generate.err.find("Turning rough: the holder would meet stock still uncut at X = "), std::string::npos)
        << generate.err;
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HolderStoppedPass,
    ::testing::Values(HolderStopRow{"cone_past_a_neck",
                                    {{0, 0}, {10, 0}, {10, 12}, {12, 12}, {12, 29}, {14, 41}, {14, 55}, {18, 61},
                                     {18, 80}, {10, 80}, {10, 83}, {11, 83}, {11, 98}, {0, 98}},
                                    20, 98},
                      HolderStopRow{"groove_under_a_cone",
                                    {{0, 0}, {14, 0}, {14, 3.5}, {12, 3.5}, {12, 9}, {14, 9}, {14, 12}, {12, 25},
                                     {12, 35}, {8, 35}, {8, 40}, {9, 40}, {9, 45}, {15, 45}, {15, 64}, {20, 64},
                                     {20, 78}, {0, 78}},
                                    22, 78},
                      HolderStopRow{"cone_from_the_chuck_step",
                                    {{0, 0}, {10, 0}, {10, 12}, {14, 24}, {14, 42}, {19, 51}, {19, 67}, {0, 67}},
                                    21, 67}),
    [](const ::testing::TestParamInfo<HolderStopRow>& info) { return std::string(info.param.name); });

// An M20×1.5 thread on a Ø20 journal Z 30..70 that rises from a Ø30
// shoulder Z 0..30 (with a relief of 3 mm to radius 9 before it when asked),
// cut by a 60° cutter set across its shank: a right-hand one cuts it from the
// shoulder end out, a left-hand one from the free end towards the shoulder
// (whose pull-out over the 1 mm chamfering lifts the insert, so it needs a
// little less room there).
struct ThreadRow {
    const char* name;
    bool relief;
    int hand;
    json settings;        // beyond the default ones
    const char* refusal;  // words of the refusal; none: the path passes the check
};

namespace {

json ThreadMachining(const ThreadRow& row) {
    const double inner = row.relief ? 33 : 30;
    json p = {{"Geometry/Pitch", 1.5},
              {"Geometry/Diameter", 20},
              {"Geometry/Axis", row.hand == 1 ? inner : 70.0},
              {"Geometry/ThreadLength", 70 - inner}};
    p.update(row.settings);
    return {{"id", "thread"}, {"strategy", kThread}, {"tool", "thread-60"}, {"parameters", p}};
}

}  // namespace

// A row goes by its name in the test's listing.
void PrintTo(const ThreadRow& row, std::ostream* out) { *out << row.name; }

class ThreadToAShoulder : public ::testing::TestWithParam<ThreadRow> {};

// The insert, about 6 mm wide about its tip, never stands in the shoulder:
// a thread that would put it there is refused alike by validate and
// generate, naming the setting that gives it room and how much.
TEST_P(ThreadToAShoulder, KeepsTheInsertOutOfTheShoulderOrIsRefused) {
    const ThreadRow& row = GetParam();
    const ScratchFolder scratch("shafts", std::string("thread-") + row.name);
    std::vector<std::pair<double, double>> section = {{0, 0}, {15, 0}, {15, 30}};
    if (row.relief) section.insert(section.end(), {{9, 30}, {9, 33}, {10, 33}});
    else section.push_back({10, 30});
    section.insert(section.end(), {{10, 69.5}, {9.5, 70}, {0, 70}});
    WriteShaft(section, scratch.Folder() / "shaft.brep");
    const json cutter = {{"id", "thread-60"},
                         {"logic", "ThreadTurningCutter"},
                         {"parameters", {{"ProfileAngle", 60}, {"Depth", 1.5}, {"Hand", row.hand}}}};
    // The journal is turned already: the shaft is the stock the thread is cut in.
    json job = ShaftJob(15, 70, cutter, ThreadMachining(row));
    job["stocks"][0]["bodies"] = {"shaft"};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;

    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    if (row.refusal) {
        EXPECT_EQ(validate.exitCode, 1) << validate.out;
        EXPECT_NE(validate.out.find(row.refusal), std::string::npos) << validate.out;
        EXPECT_NE(generate.err.find(row.refusal), std::string::npos) << generate.err;
        return;
    }
    EXPECT_EQ(validate.exitCode, 0) << validate.out;
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 0");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ThreadToAShoulder,
    ::testing::Values(
        ThreadRow{"from_the_shoulder", false, 1, json::object(),
                  "at its start (Z 30 mm) the insert would enter the part beyond the thread by 3 mm, as a shoulder "
                  "without a relief stands there; start the thread at least that much farther from it (a negative "
                  "AxialClearance moves the start on by as much)"},
        ThreadRow{"from_the_shoulder_kept_clear", false, 1, {{"Strategy/AxialClearance", -3}}, nullptr},
        ThreadRow{"to_the_shoulder", false, -1, json::object(),
                  "at its end (Z 30 mm) the insert would enter the part beyond the thread by 2.95 mm, as a shoulder "
                  "without a relief stands there; end the thread at least that much short of it (a negative Overcut "
                  "shortens it by as much)"},
        ThreadRow{"from_a_relief", true, 1, json::object(), nullptr},
        ThreadRow{"to_a_relief", true, -1, json::object(), nullptr}),
    [](const ::testing::TestParamInfo<ThreadRow>& info) { return std::string(info.param.name); });

// Threads whose holder or bar has little room: an M20×1.5 on a Ø20 face
// Z 24..42 between reliefs, a collar Ø30 beyond the far one (at Z 46, or at
// Z 70 past a long relief), cut by the default cutter, whose holder stands
// 5..25 mm beside its tip; and an M30×1.5 inside a bush Ø50 × 40 (bore
// Ø28.4 Z 16..40, relief Ø31.5 Z 12..16, Ø22 below) by a cutter on a Ø10
// bar along the axis reaching 15.9 mm towards the axis. A tool that can cut
// the thread does so without a notch, its links in the bore keeping the bar
// off the far wall; one that cannot is refused alike by validate and generate.
struct TightThreadRow {
    const char* name;
    bool inside;
    double collarAt;     // outside: where the collar begins
    json cutter;         // beyond the default cutter
    json settings;       // beyond the thread's own
    const char* refusal;  // words of the refusal; none: the path passes the check
};

// A row goes by its name in the test's listing.
void PrintTo(const TightThreadRow& row, std::ostream* out) { *out << row.name; }

class TightThread : public ::testing::TestWithParam<TightThreadRow> {};

TEST_P(TightThread, KeepsHolderAndBarOffThePartOrIsRefused) {
    const TightThreadRow& row = GetParam();
    const ScratchFolder scratch("shafts", std::string("tight-thread-") + row.name);
    if (row.inside)
        WriteShaft({{11, 0}, {25, 0}, {25, 40}, {14.2, 40}, {14.2, 16}, {15.75, 16}, {15.75, 12}, {11, 12}},
                   scratch.Folder() / "shaft.brep");
    else
        WriteShaft({{0, 0}, {18, 0}, {18, 20}, {8.8, 20}, {8.8, 24}, {10, 24}, {10, 42}, {8.8, 42}, {8.8, row.collarAt},
                    {15, row.collarAt}, {15, row.collarAt + 10}, {0, row.collarAt + 10}},
                   scratch.Folder() / "shaft.brep");
    json cutter = {{"id", "thread-60"}, {"logic", "ThreadTurningCutter"}, {"parameters", row.cutter}};
    json p = row.inside ? json{{"Strategy/StrategyType", 0}, {"Geometry/Diameter", 30}, {"Geometry/Axis", 40},
                               {"Geometry/ThreadLength", 22.4}}
                        : json{{"Geometry/Diameter", 20}, {"Geometry/Axis", 24}, {"Geometry/ThreadLength", 18}};
    p["Geometry/Pitch"] = 1.5;
    p.update(row.settings);
    json job = ShaftJob(25, 80, cutter, {{"id", "thread"}, {"strategy", kThread}, {"tool", "thread-60"}, {"parameters", p}});
    job["stocks"][0]["bodies"] = {"shaft"};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;

    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    if (row.refusal) {
        EXPECT_EQ(validate.exitCode, 1) << validate.out;
        EXPECT_NE(validate.out.find(row.refusal), std::string::npos) << validate.out;
        EXPECT_NE(generate.err.find(row.refusal), std::string::npos) << generate.err;
        return;
    }
    EXPECT_EQ(validate.exitCode, 0) << validate.out;
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 2");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
    if (!row.inside) return;
    // The bar reaches 15.9 mm towards the axis and the far wall stands 14.2 mm
    // beyond it: no move in the bore comes nearer the axis than 1.7 mm.
    for (const CheckStage& s : ReadStagesJson(scratch.Folder() / "out" / "thread.stages.json").stages)
        if (s.kind == "Line3D" && s.point.z < 40) {
            EXPECT_GE(s.point.x, 1.7) << s.point.z;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TightThread,
    ::testing::Values(
        TightThreadRow{"holder_towards_the_collar", false, 46, json::object(), json::object(),
                       "at its end (Z 42 mm) the tool's holder would enter the part beyond the thread, as a shoulder "
                       "stands there within the holder's reach, however short the thread; it would cut with the part "
                       "beyond that end of the thread standing 21.01 mm farther from it (a relief that much longer), "
                       "or with the holder 2.82 mm farther off the thread (a HolderExtension that much longer)"},
        TightThreadRow{"holder_towards_the_shoulder", false, 46, {{"ToolSide", "Left"}, {"Hand", -1}},
                       {{"Geometry/Axis", 42}},
                       "at its start (Z 42 mm) the tool's holder would enter the part beyond the thread"},
        TightThreadRow{"holder_over_a_long_relief", false, 70, json::object(), json::object(), nullptr},
        TightThreadRow{"insert_too_shallow", false, 70, {{"Depth", 0.5}}, json::object(),
                       "The thread is 0.812 mm deep, deeper than its insert cuts (the insert's Depth 0.500 mm)"},
        TightThreadRow{"bar_in_the_bore", true, 0,
                       {{"Direction", "Axial"}, {"ToolSide", "Left"}, {"Angle", 0}, {"HolderType", 1},
                        {"HolderDiameter", 10}, {"HolderWorkingWidth", 12}},
                       json::object(), nullptr},
        TightThreadRow{"bar_wider_than_the_bore", true, 0,
                       {{"Direction", "Axial"}, {"ToolSide", "Left"}, {"Angle", 0}, {"HolderType", 1},
                        {"HolderDiameter", 10}, {"HolderWorkingWidth", 30}, {"InsertLength", 30}},
                       json::object(), "reaches the far wall across the axis, so it cannot cut the thread"}),
    [](const ::testing::TestParamInfo<TightThreadRow>& info) { return std::string(info.param.name); });

// The M20×1.5 face Z 24..42 with its collar at Z 70, beyond a long relief,
// roughed from a Ø36 bar with 0.3 mm left: a thread cut straight after the
// rough cuts that stock too, and its check says so; after a finish that
// reaches the face it says nothing.
TEST(TurningShafts, AThreadWarnsOfTheStockTheMachiningsBeforeItLeftOnItsFace) {
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "roughed and finished" : "roughed only");
        const ScratchFolder scratch("shafts", finished ? "thread-after-finish" : "thread-after-rough");
        WriteShaft({{0, 0}, {18, 0}, {18, 20}, {8.8, 20}, {8.8, 24}, {10, 24}, {10, 42}, {8.8, 42}, {8.8, 70},
                    {15, 70}, {15, 80}, {0, 80}},
                   scratch.Folder() / "shaft.brep");
        const json rough80 = {{"id", "rhombic-80"},
                              {"logic", "TurningCutter"},
                              {"parameters",
                               {{"PlateType", "Rhombic"},
                                {"Rhombic.EnteringAngle", 95},
                                {"Rhombic.InscribedCircle", 12.7},
                                {"Rhombic.RadiusCorner", 0.8}}}};
        const json common = {{"Geometry/SourceGeometry", "Part"}, {"Geometry/CuttingSide", 1},
                             {"MachiningRegimes/SpindleDirection", 1}};
        json rough = common, finish = common;
        rough.update({{"Geometry/GlobalOffset", 0.3}, {"Strategy/RemoveCusps", true}});
        finish.update({{"Geometry/GlobalOffset", 0}, {"Strategy/CutTolerance", 0.02}});
        json job = ShaftJob(18, 80, rough80,
                            {{"id", "rough"}, {"strategy", kRough}, {"tool", "rhombic-80"}, {"parameters", rough}});
        job["tools"].push_back({{"id", "rhombic-35"},
                                {"logic", "TurningCutter"},
                                {"parameters",
                                 {{"PlateType", "Rhombic"},
                                  {"Rhombic.SharpeningAngle", 35},
                                  {"Rhombic.EnteringAngle", 93},
                                  {"Rhombic.InscribedCircle", 9.525},
                                  {"Rhombic.RadiusCorner", 0.4}}}});
        job["tools"].push_back({{"id", "thread-60"}, {"logic", "ThreadTurningCutter"}, {"parameters", json::object()}});
        if (finished)
            job["machinings"].push_back(
                {{"id", "finish"}, {"strategy", kProfile}, {"tool", "rhombic-35"}, {"parameters", finish}});
        job["machinings"].push_back(
            {{"id", "thread"},
             {"strategy", kThread},
             {"tool", "thread-60"},
             {"parameters", {{"Geometry/Diameter", 20}, {"Geometry/Axis", 24}, {"Geometry/ThreadLength", 18},
                             {"Geometry/Pitch", 1.5}}}});
        std::ofstream(scratch.Folder() / "job.kcam.json") << job;
        const Outcome validate = scratch.Kavricam("validate job.kcam.json --machining thread");
        EXPECT_EQ(validate.exitCode, 0) << validate.out;
        const bool warned =
            validate.out.find("thread\twarning\tThe thread's passes cut ") != std::string::npos &&
            validate.out.find("of stock the machinings before it left beyond the part") != std::string::npos;
        EXPECT_EQ(warned, !finished) << validate.out;
    }
}

// A bush Ø50 × 60 with a bore Ø20 from Z 25 to its open end at Z 60 and Ø28
// from Z 48, roughed inside (0.3 mm remain) from a tube Ø54/Ø16 by a rhombic
// 80° insert (IC 6.35, R0.4) of each direction and hand, on its default holder
// or a 10 mm bar. A tool that can work in the bore roughs it without a notch;
// one that cannot is refused alike by validate and generate, saying why. The
// blank may also be a bar drilled Ø16 to 1 mm short of the bore's floor: the
// bar, reaching 12 mm across from the tip, then crosses the axis over the
// floor and must keep off the stock's far side there too. A bar reaching
// 16 mm across behind a small insert cannot bring it to the floor's middle
// without its far side in the far wall, and one 20 mm long cannot go down to
// the floor without its end in the stock: each cuts what it can and says,
// alike in validate and generate, what it leaves and the bar that would take
// it.
struct BoreRow {
    const char* name;
    int direction;  // 1 axial, 2 radial, 3 radial turned over
    int hand;       // 1 right, 2 left
    const char* holder;  // "default", "round" or "square" (10 mm)
    double workingWidth;
    const char* refusal;  // words of the refusal; none: the bore is roughed
    bool drilled = false;  // a bar drilled to Z 26, else a tube
    double insertCircle = 6.35, barLength = 150;
    const char* leaves = nullptr;  // words of the warning of what the bar leaves
};

// A row goes by its name in the test's listing.
void PrintTo(const BoreRow& row, std::ostream* out) { *out << row.name; }

class BushRoughedInside : public ::testing::TestWithParam<BoreRow> {};

TEST_P(BushRoughedInside, RoughsTheBoreOrRefusesTheTool) {
    const BoreRow& row = GetParam();
    const ScratchFolder scratch("shafts", std::string("bore-") + row.name);
    WriteShaft({{0, 0}, {25, 0}, {25, 60}, {14, 60}, {14, 48}, {10, 48}, {10, 25}, {0, 25}},
               scratch.Folder() / "shaft.brep");
    constexpr double kDrilledTo = 26;
    if (row.drilled) WriteShaft({{0, 0}, {27, 0}, {27, 61}, {8, 61}, {8, kDrilledTo}, {0, kDrilledTo}}, scratch.Folder() / "tube.brep");
    else WriteShaft({{8, 0}, {27, 0}, {27, 61}, {8, 61}}, scratch.Folder() / "tube.brep");
    json tool = {{"id", "bore"},
                 {"logic", "TurningCutter"},
                 {"parameters",
                  {{"PlateType", "Rhombic"},
                   {"ToolSide", row.hand},
                   {"Rhombic.Direction", row.direction},
                   {"Rhombic.SharpeningAngle", 80},
                   {"Rhombic.InscribedCircle", 6.35},
                   {"Rhombic.RadiusCorner", 0.4}}}};
    if (std::string(row.holder) != "default")
        tool["parameters"].update({{"Rhombic.HolderType", std::string(row.holder) == "round" ? 1 : 0},
                                   {"Rhombic.HolderDiameter", 10},
                                   {"Rhombic.HolderWidth", 10},
                                   {"Rhombic.HolderWorkingWidth", row.workingWidth}});
    tool["parameters"].update({{"Rhombic.InscribedCircle", row.insertCircle}, {"Rhombic.HolderLength", row.barLength}});
    if (row.barLength < 30) tool["parameters"]["Rhombic.HolderWorkingLength"] = row.barLength / 2;
    const json rough = {{"id", "rough"},
                        {"strategy", kRough},
                        {"tool", "bore"},
                        {"parameters",
                         {{"Geometry/SourceGeometry", "Part"},
                          {"Geometry/CuttingSide", 2},
                          {"Geometry/GlobalOffset", 0.3},
                          {"Strategy/RemoveCusps", true}}}};
    json job = ShaftJob(27, 61, tool, rough);
    job["bodies"][1] = {{"id", "bar"}, {"file", "tube.brep"}};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;

    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    if (row.refusal) {
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        EXPECT_EQ(validate.exitCode, 1) << validate.out;
        EXPECT_NE(validate.out.find(row.refusal), std::string::npos) << validate.out;
        EXPECT_NE(generate.err.find(row.refusal), std::string::npos) << generate.err;
        return;
    }
    EXPECT_EQ(validate.exitCode, 0) << validate.out;
    if (row.leaves) {
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        EXPECT_NE(validate.out.find(std::string("rough\twarning\tTurning rough: in the bore the bar leaves ")),
                  std::string::npos)
            << validate.out;
        EXPECT_NE(validate.out.find(row.leaves), std::string::npos) << validate.out;
        EXPECT_NE(generate.err.find(row.leaves), std::string::npos) << generate.err;
        const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1");
        EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
        return;
    }
    // The stock in the bore beyond the remain, Ø16 to Ø19.4 and Ø27.4 (its
    // last 12.3 mm): with the cusps removed roughing leaves no more than the
    // remain along the walls (short of a level's step, 1 mm across the
    // Ø19.4 bore's 35 mm, some 180 mm³); a drilled bar's floor over the remain
    // besides.
    const double drill = row.drilled ? 61 - kDrilledTo : 61;
    const double tube = std::numbers::pi * (27 * 27 * 61 - 8 * 8 * drill);
    const double floor = row.drilled ? std::numbers::pi * 8 * 8 * (kDrilledTo - 25.3) : 0.0;
    const double bore = std::numbers::pi * ((9.7 * 9.7 - 8 * 8) * 35 + (13.7 * 13.7 - 9.7 * 9.7) * 12) + floor;
    const double removed = tube - VolumeLeft(scratch, "rough");
    EXPECT_GT(removed, bore - 100.0) << removed << " of " << bore;
    EXPECT_LT(removed, bore + std::numbers::pi * (27 * 27 - 8 * 8) * 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BushRoughedInside,
    ::testing::Values(
        BoreRow{"axial_left_round_bar", 1, 2, "round", 12, nullptr},
        BoreRow{"axial_left_square_bar", 1, 2, "square", 12, nullptr},
        BoreRow{"axial_left_round_bar_drilled_blank", 1, 2, "round", 12, nullptr, true},
        BoreRow{"axial_left_bar_reaching_far_across", 1, 2, "round", 16, nullptr, true, 4, 150,
                "it reaches 16 mm across from the insert's tip towards the axis, so its far side would meet the "
                "bore's far wall (\u00d819.4 mm with the remain); use a bar reaching at most 9.7 mm across"},
        BoreRow{"axial_left_short_bar", 1, 2, "round", 12, nullptr, true, 6.35, 20,
                "it reaches 20 mm along the axis from the insert's tip, too short to go deeper without its end "
                "entering the stock; use a bar at least 37 mm long"},
        BoreRow{"axial_right_round_bar", 1, 1, "round", 12,
                "the holder lies towards Z 0 mm, the bore's closed end, so it cannot enter the bore from its open end"},
        BoreRow{"axial_left_bar_behind_the_tip", 1, 2, "round", 6,
                "the holder stands 4.002 mm beyond the insert's tip towards the wall, so the insert cannot reach "
                "the wall"},
        BoreRow{"axial_left_default_holder", 1, 2, "default", 0,
                "the tool reaches 24.998 mm across from the insert's tip towards the axis, wider than the bore"},
        BoreRow{"radial_right_default_holder", 2, 1, "default", 0, "wider than the bore, so it cannot enter it"},
        BoreRow{"radial_left_round_bar", 2, 2, "round", 12, "wider than the bore, so it cannot enter it"},
        BoreRow{"radial_turned_right_square_bar", 3, 1, "square", 12, "wider than the bore, so it cannot enter it"}),
    [](const ::testing::TestParamInfo<BoreRow>& info) { return std::string(info.param.name); });

// The bush above, finished inside from the tube a rough leaves (Ø19.4 and
// Ø27.4, the remain of 0.3 mm) by a rhombic 80° insert (IC 4) on a bar along
// the axis. The bar keeps off the far wall across the axis as well as the
// near one, and the links in the bore keep it off both: a Ø6 bar reaching
// 6 mm across from the tip finishes the bore and its floor to the middle; a
// Ø10 bar reaching 16 mm cannot bring the tip nearer the axis than 6 mm on the
// floor (the far wall at 10 mm), stops short and says so, alike in validate
// and generate; the default holder, wider than the bore, is refused.
struct BoreFinishRow {
    const char* name;
    const char* holder;  // "default" or "round"
    double barDiameter, workingWidth, insertCircle;
    const char* refusal;  // words of the refusal
    const char* leaves;   // words of the warning of what the finish leaves
};

// A row goes by its name in the test's listing.
void PrintTo(const BoreFinishRow& row, std::ostream* out) { *out << row.name; }

class BushFinishedInside : public ::testing::TestWithParam<BoreFinishRow> {};

TEST_P(BushFinishedInside, KeepsTheBarOffBothWallsOrRefusesTheTool) {
    const BoreFinishRow& row = GetParam();
    const ScratchFolder scratch("shafts", std::string("bore-finish-") + row.name);
    WriteShaft({{0, 0}, {25, 0}, {25, 60}, {14, 60}, {14, 48}, {10, 48}, {10, 25}, {0, 25}},
               scratch.Folder() / "shaft.brep");
    WriteShaft({{0, 0}, {25.3, 0}, {25.3, 60.3}, {13.7, 60.3}, {13.7, 47.7}, {9.7, 47.7}, {9.7, 25.3}, {0, 25.3}},
               scratch.Folder() / "tube.brep");
    json tool = {{"id", "bore"},
                 {"logic", "TurningCutter"},
                 {"parameters",
                  {{"PlateType", "Rhombic"},
                   {"ToolSide", 2},
                   {"Rhombic.Direction", 1},
                   {"Rhombic.SharpeningAngle", 80},
                   {"Rhombic.InscribedCircle", row.insertCircle},
                   {"Rhombic.RadiusCorner", 0.4}}}};
    if (std::string(row.holder) != "default")
        tool["parameters"].update({{"Rhombic.HolderType", 1},
                                   {"Rhombic.HolderDiameter", row.barDiameter},
                                   {"Rhombic.HolderWorkingWidth", row.workingWidth}});
    const json finish = {{"id", "finish"},
                         {"strategy", kProfile},
                         {"tool", "bore"},
                         {"parameters", {{"Geometry/SourceGeometry", "Part"}, {"Geometry/CuttingSide", 2}}}};
    json job = ShaftJob(25.3, 60.3, tool, finish);
    job["bodies"][1] = {{"id", "bar"}, {"file", "tube.brep"}};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;

    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    if (row.refusal) {
        EXPECT_EQ(validate.exitCode, 1) << validate.out;
        EXPECT_NE(validate.out.find(row.refusal), std::string::npos) << validate.out;
        EXPECT_NE(generate.err.find(row.refusal), std::string::npos) << generate.err;
        return;
    }
    EXPECT_EQ(validate.exitCode, 0) << validate.out;
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    if (row.leaves) {
        EXPECT_NE(validate.out.find(row.leaves), std::string::npos) << validate.out;
        EXPECT_NE(generate.err.find(row.leaves), std::string::npos) << generate.err;
    } else {
        EXPECT_EQ(validate.out.find("warning"), std::string::npos) << validate.out;
    }
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BushFinishedInside,
    ::testing::Values(BoreFinishRow{"small_bar", "round", 6, 6, 4, nullptr, nullptr},
                      BoreFinishRow{"bar_reaching_far_across", "round", 10, 16, 4, nullptr,
                                    "as the tool would meet the bore's far wall across the axis"},
                      BoreFinishRow{"default_holder", "default", 0, 0, 6.35, "wider than the bore", nullptr}),
    [](const ::testing::TestParamInfo<BoreFinishRow>& info) { return std::string(info.param.name); });

// Bushes Ø50 × 60 bored from Z 60 in one to three steps narrowing towards a
// floor (or through), from a seed, each finished inside from the tube a
// rough leaves (the bore 0.3 mm smaller, the floor 0.3 mm higher) by a
// rhombic 80° insert (IC 4) on a round bar of a diameter and reach of the
// seed's. Each job either is refused alike by validate and generate, or is
// finished without a notch; with no warning the bore is finished to the
// part (what is left of the tube is the bush, within the nose's cusps and
// the pip at a floor's middle), and what a warning says is left stays.
class BoreFinishSweep : public ::testing::TestWithParam<unsigned> {};

// The volume of the solid a half-section (radius, Z) makes spun about Z.
double SpunVolume(const std::vector<std::pair<double, double>>& section) {
    double moment = 0;  // of the section's area about the axis, by Green's theorem
    for (std::size_t i = 0; i < section.size(); ++i) {
        const auto [r0, z0] = section[i];
        const auto [r1, z1] = section[(i + 1) % section.size()];
        moment += (z1 - z0) * (r0 * r0 + r0 * r1 + r1 * r1) / 6;
    }
    return 2 * std::numbers::pi * std::abs(moment);
}

TEST_P(BoreFinishSweep, KeepsTheBarOffBothWallsAndFinishesOrSaysWhatIsLeft) {
    std::mt19937 random(GetParam());
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const int steps = 1 + static_cast<int>(random() % 3);
    const bool blind = random() % 4 != 0;
    // Radii and where each step begins, from the mouth inwards.
    std::vector<std::pair<double, double>> bore;  // (radius, from Z)
    double r = uniform(11, 18), z = 60;
    for (int i = 0; i < steps; ++i) {
        const double length = uniform(6, 20);
        bore.push_back({r, z - length});
        z -= length;
        r -= uniform(1, 3);
    }
    const double floor = blind ? bore.back().second : 0.0;
    // The bush's section, its bore's walls, shoulders and floor moved in by `grow`.
    auto section = [&](double grow) {
        std::vector<std::pair<double, double>> loop = {{25, 0}, {25, 60}};
        double above = 60;
        for (std::size_t i = 0; i < bore.size(); ++i) {
            const double below = i + 1 < bore.size() ? bore[i].second + grow : blind ? floor + grow : 0.0;
            loop.push_back({bore[i].first - grow, above});
            loop.push_back({bore[i].first - grow, below});
            above = below;
        }
        if (blind) loop.push_back({0, floor + grow}), loop.push_back({0, 0});
        return loop;
    };
    const double diameter = std::vector<double>{6, 8, 10}[random() % 3];
    const double reach = diameter + uniform(0, 16);
    SCOPED_TRACE("seed " + std::to_string(GetParam()) + ": " + std::to_string(steps) + " steps, " +
                 (blind ? "blind" : "through") + ", bar Ø" + std::to_string(diameter) + " reaching " +
                 std::to_string(reach));

    const ScratchFolder scratch("shafts", "bore-finish-sweep-" + std::to_string(GetParam()));
    WriteShaft(section(0), scratch.Folder() / "shaft.brep");
    WriteShaft(section(0.3), scratch.Folder() / "tube.brep");
    const json tool = {{"id", "bore"},
                       {"logic", "TurningCutter"},
                       {"parameters",
                        {{"PlateType", "Rhombic"},
                         {"ToolSide", 2},
                         {"Rhombic.Direction", 1},
                         {"Rhombic.SharpeningAngle", 80},
                         {"Rhombic.InscribedCircle", 4},
                         {"Rhombic.RadiusCorner", 0.4},
                         {"Rhombic.HolderType", 1},
                         {"Rhombic.HolderDiameter", diameter},
                         {"Rhombic.HolderWorkingWidth", reach}}}};
    const json finish = {{"id", "finish"},
                         {"strategy", kProfile},
                         {"tool", "bore"},
                         {"parameters", {{"Geometry/SourceGeometry", "Part"}, {"Geometry/CuttingSide", 2}}}};
    json job = ShaftJob(25, 60, tool, finish);
    job["bodies"][1] = {{"id", "bar"}, {"file", "tube.brep"}};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;

    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    if (validate.exitCode != 0) {
        std::cout << "refused: " << validate.out;
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        EXPECT_NE(generate.exitCode, 0) << "validate refuses what generate makes:\n" << validate.out;
        for (const std::string& line : Lines(validate.out))
            if (const std::size_t at = line.find("\terror\t"); at != std::string::npos) {
                EXPECT_NE(generate.err.find(line.substr(at + 7)), std::string::npos) << generate.err;
            }
        return;
    }
    const double left = VolumeLeft(scratch, "finish");
    // The bush as the simulation's cells make it, and the tube by as much.
    ASSERT_EQ(scratch.Kavricam("simulate job.kcam.json --source part --to 0 --accuracy 1 --report part.json").exitCode, 0);
    std::ifstream report(scratch.Folder() / "part.json");
    const double part = json::parse(report).value("volume", 0.0);
    const double tube = part + SpunVolume(section(0.3)) - SpunVolume(section(0));
    const bool warned = validate.out.find("\twarning\t") != std::string::npos;
    // Within two hundredths of what there was to cut (the cells straddle the
    // surfaces the remain's 0.3 mm apart), and a floor's pip.
    const double slack = 0.02 * (tube - part) + (blind ? 1.0 : 0.0);
    std::cout << (warned ? "warned: " + validate.out : "finished\n");
    if (!warned) {
        EXPECT_LT(left - part, slack) << "left " << left - part << " mm3 of " << tube - part << validate.out;
    }
    EXPECT_LT(left, tube - 0.5 * (tube - part)) << "the finish cut less than half of what there was";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoreFinishSweep, ::testing::ValuesIn(Seeds(1, 8)), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, BoreFinishSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, 24))), SeedName);

// A Ø24 shaft with a groove Z 66..70 to radius 9, turned from a Ø50 bar
// nothing has roughed: the 3 mm blade reaches 12 mm beyond its holder, so
// at the groove's floor the holder stands 4 mm inside the bar beside the
// groove. Refused alike by validate and generate, saying where; from a bar
// Ø30 the holder keeps off it and the groove is cut without a notch.
TEST(TurningShafts, AGrooveWhoseHolderWouldEnterTheStockIsRefusedWhere) {
    for (const double bar : {25.0, 15.0}) {
        SCOPED_TRACE("bar radius " + std::to_string(bar));
        const ScratchFolder scratch("shafts", bar > 20 ? "groove-holder-in-bar" : "groove-holder-clear");
        WriteShaft({{0, 0}, {12, 0}, {12, 66}, {9, 66}, {9, 70}, {12, 70}, {12, 80}, {0, 80}},
                   scratch.Folder() / "shaft.brep");
        std::ofstream(scratch.Folder() / "job.kcam.json") << ShaftJob(bar, 80, kBlade, GrooveMachining(66, 70));
        const Outcome validate = scratch.Kavricam("validate job.kcam.json --machining groove");
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out --machining groove");
        const std::string words = "the holder would meet stock still uncut at X = ";
        if (bar > 20) {
            EXPECT_NE(validate.out.find(words), std::string::npos) << validate.out;
            EXPECT_NE(generate.exitCode, 0);
            EXPECT_NE((generate.out + generate.err).find(words), std::string::npos) << generate.out << generate.err;
        } else {
            EXPECT_EQ(validate.out.find(words), std::string::npos) << validate.out;
            VolumeLeft(scratch, "groove");
        }
    }
}

// A shaft Ø30 over Z 0..30 and Ø16 to its end at Z 50, roughed (0.3 mm) from a
// Ø36 bar 53 long, then faced at Z 50 and parted off at Z 40 from the stock
// the rough left: their passes start at that stock and no tool edge or rapid
// enters it.
TEST(TurningShafts, AFaceAndACutOffAfterARoughStartAtTheStockTheRoughLeft) {
    const ScratchFolder scratch("shafts", "face-after-rough");
    WriteShaft({{0, 0}, {15, 0}, {15, 30}, {8, 30}, {8, 50}, {0, 50}}, scratch.Folder() / "shaft.brep");
    const json rough80 = {{"id", "rhombic-80"},
                          {"logic", "TurningCutter"},
                          {"parameters",
                           {{"PlateType", "Rhombic"},
                            {"Rhombic.EnteringAngle", 95},
                            {"Rhombic.InscribedCircle", 12.7},
                            {"Rhombic.RadiusCorner", 0.8}}}};
    json job = ShaftJob(18, 53, rough80,
                        {{"id", "rough"},
                         {"strategy", kRough},
                         {"tool", "rhombic-80"},
                         {"parameters",
                          {{"Geometry/SourceGeometry", "Part"},
                           {"Geometry/CuttingSide", 1},
                           {"Geometry/GlobalOffset", 0.3},
                           {"MachiningRegimes/SpindleDirection", 1}}}});
    job["machinings"].push_back({{"id", "face"},
                                 {"strategy", "32E72793-7EEB-4888-BB91-A6005915BE02"},
                                 {"tool", "rhombic-80"},
                                 {"parameters",
                                  {{"Geometry/Axis/Numeric", 50},
                                   {"Geometry/Axis/TotalOffsetMode", false},
                                   {"Strategy/CutTolerance", 0.05},
                                   {"MachiningRegimes/SpindleDirection", 1}}}});
    job["tools"].push_back({{"id", "part-off-3"},
                            {"logic", "GrooveTurningCutter"},
                            {"parameters",
                             {{"InsertWidth", 3}, {"InsertLength", 32}, {"FirstRadius", 0.2}, {"CutterExtension", 30}}}});
    job["machinings"].push_back({{"id", "cut-off"},
                                 {"strategy", "4D2E29A6-13D2-4F3E-8193-7A4983C0980E"},
                                 {"tool", "part-off-3"},
                                 {"parameters", {{"Geometry/Axis/Numeric", 40}, {"Geometry/Axis/TotalOffsetMode", false}}}});
    std::ofstream(scratch.Folder() / "job.kcam.json") << job;
    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    EXPECT_EQ(validate.exitCode, 0) << validate.out;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
    // The rough's last level over the free end: the radius it left there.
    double left = 1e9;
    // The moves point into their stages: the stages are kept while they are walked.
    const StageList roughStages = ReadStagesJson(scratch.Folder() / "out" / "rough.stages.json");
    for (const PathMove& m : WalkMoves(roughStages))
        if (!m.rapid && m.source->point.z > 49.9) left = std::min(left, m.source->point.x);
    ASSERT_LT(left, 10.0);
    // The face and the cut-off feed onto that stock from a little above it,
    // not from the bar's Ø36.
    for (const char* id : {"face", "cut-off"}) {
        const StageList stages = ReadStagesJson(scratch.Folder() / "out" / (std::string(id) + ".stages.json"));
        for (const PathMove& m : WalkMoves(stages)) {
            if (m.rapid) continue;
            EXPECT_GT(m.start.x, left) << id;
            EXPECT_LT(m.start.x, left + 2.0) << id << "'s first feed starts at X " << m.start.x;
            break;
        }
    }
}

}  // namespace KAVRI_UNIT_ID
