// Parts no one here made: OpenCASCADE's sample solids (Debian package
// occt-misc), machined as a user would from the documents' format alone, each
// machining judged apart from the calculation: `simulate --check` on the stock
// finds no notch (no holder, shank or non-cutting part in material, no cut at
// rapid), and the part is not cut (the path checker's swept tool against the
// faceted part for milling and drilling; `simulate --source part --check` for
// turning, whose tools are no solids of revolution, and for adaptive clearing,
// whose long paths the path checker takes minutes over).

#include "PathChecker.h"
#include "ScratchFolder.h"
#include "Sweeps.h"
#include "WavyBlockStl.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

// Where the build found the package's data folder; empty when it is not installed.
fs::path SampleFile(const std::string& relative) {
    const fs::path folder(KAVRI_OCCT_SAMPLES);
    return folder.empty() ? fs::path() : folder / relative;
}

// The drilling regime every hole row sets (its totals are checked as stored).
nlohmann::json DrillingRegimes() {
    return {{"MachiningRegimes/SpindleSpeed", 1000},
            {"MachiningRegimes/FeedRate", 100},
            {"MachiningRegimes/PlungeSpindleSpeed/Total", 1000},
            {"MachiningRegimes/PlungeFeedRate/Total", 50},
            {"MachiningRegimes/ProcessFeedRate/Total", 100},
            {"MachiningRegimes/BottomDepartureFeedRate/Total", 100},
            {"Strategy/HoleBottom", "Exit"}};
}

nlohmann::json Hole(const std::string& body, int face, double diameter, double depth) {
    return {{"Point", {{"body", body}, {"face", face}}}, {"Diameter", diameter}, {"Depth", depth}};
}

nlohmann::json Drill(const std::string& id, double diameter) {
    return {{"id", id},
            {"logic", "DrillAxialTool"},
            {"parameters", {{"Diameter", diameter}, {"PointAngle", 118}, {"CuttingLength", 40}, {"WorkingLength", 60}}}};
}

const std::string kTwoAxis = "F85674DA-7CB1-4186-99B9-F443D38D9500";

nlohmann::json Document(const nlohmann::json& bodies, const std::string& part, const std::string& stock,
                        const nlohmann::json& tools, const nlohmann::json& machinings) {
    return {{"format", "kavricam-job"},
            {"version", 2},
            {"units", {{"length", "mm"}, {"angle", "deg"}}},
            {"coordinateSystems",
             {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
            {"bodies", bodies},
            {"parts", {{{"id", "part"}, {"bodies", {part}}}}},
            {"stocks", {{{"id", "stock"}, {"bodies", {stock}}}}},
            {"tools", tools},
            {"machinings", machinings}};
}

// The linkrods (one plate-like solid 2 mm thick, lying on XY) cut from a
// plate: the Ø0.4398 eye drilled through by a drill a little narrower.
nlohmann::json LinkrodsJob() {
    const nlohmann::json bodies = {{{"id", "rods"}, {"file", "linkrods.step"}},
                                   {{"id", "plate"}, {"box", {{"min", {2.9, 2.3, 0}}, {"max", {8.4, 4.2, 2}}}}}};
    nlohmann::json eye = DrillingRegimes();
    eye["Geometry/Holes"] = nlohmann::json::array({Hole("rods", 11, 0.4398, 2)});
    eye["Strategy/CutTolerance"] = 0.01;
    return Document(bodies, "rods", "plate", nlohmann::json::array({Drill("d0.43", 0.43)}),
                    nlohmann::json::array({{{"id", "eye"}, {"strategy", "Drilling"}, {"tool", "d0.43"}, {"parameters", eye}}}));
}

// Top turned so that the axis of its four Ø8 holes (+Y in the file) runs
// along +Z, the flange's top at Z 25; the stock is the part itself (a casting
// whose holes are drilled to size).
nlohmann::json TopJob() {
    const nlohmann::json placement = {{"rotate", {{"axis", {1, 0, 0}}, {"angle", 90}}},
                                      {"translate", {0, 0, 113.1713}}};
    const nlohmann::json bodies = {{{"id", "top"}, {"file", "Top.brep"}, {"placement", placement}}};
    nlohmann::json p = DrillingRegimes();
    p["Geometry/Holes"] = nlohmann::json::array();
    for (int face : {113, 114, 115, 116}) p["Geometry/Holes"].push_back(Hole("top", face, 8, 14.5));
    p["Strategy/CutTolerance"] = 0.05;
    return Document(bodies, "top", "top", nlohmann::json::array({Drill("d8", 8)}),
                    nlohmann::json::array({{{"id", "holes"}, {"strategy", "Drilling"}, {"tool", "d8"}, {"parameters", p}}}));
}

// The cover turned so that its axis (+Y in the file) runs along +Z through
// the origin, the flange's underside at Z 0 and its top at Z 20.
const nlohmann::json kCoverPlacement = {{"rotate", {{"axis", {1, 0, 0}}, {"angle", 90}}},
                                        {"translate", {-81.301, 0, -427.1938}}};

nlohmann::json EndMill12() {
    return {{"id", "d12"},
            {"logic", "CylinderMill"},
            {"parameters", {{"Diameter", 12}, {"CuttingLength", 30}, {"WorkingLength", 60}}}};
}

// The flange's rim profiled from a Ø326 ring.
nlohmann::json CoverJob() {
    const nlohmann::json& placement = kCoverPlacement;
    const nlohmann::json bodies = {
        {{"id", "cover"}, {"file", "Pump_TopCover.brep"}, {"placement", placement}},
        {{"id", "ring"}, {"cylinder", {{"base", {0, 0, 0}}, {"axis", {0, 0, 1}}, {"radius", 163}, {"height", 20}}}}};
    const nlohmann::json profile = {{"Geometry/SourceGeometry", "Part"},
                                    {"Geometry/SectionLevel/TotalOffsetMode", true},
                                    {"Geometry/SectionLevel/TotalOffset", 20},
                                    {"Geometry/MinZ/TotalOffsetMode", true},
                                    {"Geometry/MinZ/TotalOffset", 0},
                                    {"Geometry/CutSide", "Outside"},
                                    {"Strategy/ToleranceParams/CutTolerance", 0.01},
                                    {"Strategy/StrategyType", "Profile"},
                                    {"Strategy/PassForm", "Equidistant"},
                                    {"Strategy/DepthStep", 5}};
    return Document(bodies, "cover", "ring", nlohmann::json::array({EndMill12()}),
                    {{{"id", "profile"}, {"strategy", kTwoAxis}, {"tool", "d12"}, {"parameters", profile}}});
}

// The Ø30 bore at the dome's top, from its rim at Z 139.0588 down to the
// dome's inside at 118.8686, pocketed inside the rim drawn as a circle on
// it; the stock is the cast cover with the bore still solid.
nlohmann::json CoverBoreJob() {
    constexpr double kRim = 139.0588, kInside = 118.8686;
    const nlohmann::json bodies = {
        {{"id", "cover"}, {"file", "Pump_TopCover.brep"}, {"placement", kCoverPlacement}},
        {{"id", "casting"}, {"file", "Pump_TopCover.brep"}, {"placement", kCoverPlacement}},
        {{"id", "core"},
         {"cylinder", {{"base", {0, 0, kInside}}, {"axis", {0, 0, 1}}, {"radius", 15.5}, {"height", kRim - kInside}}}}};
    nlohmann::json pocket = {{"Geometry/SourceGeometry", "UserDefined"},
                             {"Geometry/Elements", {{{"object", "bore-rim"}}}},
                             {"Strategy/StrategyType", "Rough"},
                             {"Strategy/PassForm", "Equidistant"},
                             {"Strategy/DepthStep", 4}};
    for (const auto& [group, level] : {std::pair{"SectionLevel", kRim}, {"MaxZ", kRim}, {"MinZ", kInside}})
        pocket.update({{std::string("Geometry/") + group + "/Numeric", level},
                       {std::string("Geometry/") + group + "/TotalOffset", level},
                       {std::string("Geometry/") + group + "/TotalOffsetMode", true}});
    nlohmann::json job = Document(bodies, "cover", "casting", nlohmann::json::array({EndMill12()}),
                                  {{{"id", "pocket"}, {"strategy", kTwoAxis}, {"tool", "d12"}, {"parameters", pocket}}});
    job["stocks"][0]["bodies"] = {"casting", "core"};
    job["workplanes"] = {{{"id", "rim"}, {"origin", {0, 0, kRim}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}};
    job["profiles"] = {{{"id", "bore-rim"}, {"plane", "rim"}, {"curves", {{{"circle", {{"center", {0, 0}}, {"radius", 15}}}}}}}};
    return job;
}

// The bearing axis (18 solids along +Y) turned from a Ø45 bar: its end
// faced, the outside roughed from the part and finished along the body. Each
// row is simulated alone on the bar, so the profile is told of the bar (its
// links then keep off the end the facing would have cut).
nlohmann::json AxisJob() {
    const nlohmann::json bodies = {
        {{"id", "axis"}, {"file", "Axis_of_bearing.brep"}},
        {{"id", "bar"},
         {"cylinder", {{"base", {-63.0449, -131, 0}}, {"axis", {0, 1, 0}}, {"radius", 22.5}, {"height", 135}}}}};
    const nlohmann::json tools = {
        {{"id", "rhombic-80"},
         {"logic", "TurningCutter"},
         {"parameters",
          {{"PlateType", "Rhombic"}, {"ToolSide", "Right"}, {"Rhombic.EnteringAngle", 95},
           {"Rhombic.InscribedCircle", 12.7}, {"Rhombic.RadiusCorner", 0.8}}}},
        {{"id", "rhombic-35"},
         {"logic", "TurningCutter"},
         {"parameters",
          {{"PlateType", "Rhombic"}, {"Rhombic.SharpeningAngle", 35}, {"Rhombic.EnteringAngle", 93},
           {"Rhombic.InscribedCircle", 9.525}, {"Rhombic.RadiusCorner", 0.4}}}}};
    const nlohmann::json zones = {{"safetyZone", "clearance"}, {"movementZone", "moves"}};
    nlohmann::json job = Document(
        bodies, "axis", "bar", tools,
        {{{"id", "face"},
          {"strategy", "32E72793-7EEB-4888-BB91-A6005915BE02"},
          {"tool", "rhombic-80"},
          {"geometry", zones},
          {"parameters", {{"Geometry/Axis/Geometry", {{"body", "axis"}, {"face", 10}}}, {"Strategy/CutTolerance", 0.05}}}},
         {{"id", "rough"},
          {"strategy", "19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB"},
          {"tool", "rhombic-80"},
          {"geometry", zones},
          {"parameters",
           {{"Geometry/SourceGeometry", "Part"}, {"Geometry/CuttingSide", 1}, {"Geometry/GlobalOffset", 0.3},
            {"Strategy/RemoveCusps", true}, {"MachiningRegimes/SpindleDirection", 1}}}},
         {{"id", "profile"},
          {"strategy", "1FC6309F-143E-4262-AB29-FF2005268126"},
          {"tool", "rhombic-35"},
          {"geometry", zones},
          {"parameters",
           {{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", {{{"object", "axis"}}}},
            {"Geometry/CuttingSide", 1}, {"Geometry/GlobalOffset", 0}, {"Geometry/UseStock", true},
            {"Strategy/CutTolerance", 0.02},
            {"MachiningRegimes/SpindleDirection", 1}}}}});
    // The spindle along +Y through the axis of the part, its end at Y 1.8762.
    job["coordinateSystems"][0]["origin"] = {-63.0449, 1.8762, 0};
    job["coordinateSystems"][0]["zAxis"] = {0, 1, 0};
    job["points"] = {{{"id", "home"}, {"position", {0, 60, 0}}}};
    job["safetyZones"] = {{{"id", "clearance"}, {"kind", "point"}, {"coordinateSystem", "mcs"}, {"position", {30, 0, 5}}}};
    job["movementZones"] = {{{"id", "moves"}, {"begin", "home"}, {"end", "home"}}};
    return job;
}

// The screw blank: a Ø18 shank Z 0..50 on a Ø40 collar Z -5..0, along Z
// through (30, 30), threaded M18×1.5 over the whole shank with no relief at
// the collar. The thread's cutter fixes it to start at the collar, so it
// starts the 3 mm further out that validate asks for. The blank is the stock.
nlohmann::json MalVisJob() {
    const nlohmann::json bodies = {{{"id", "vis"}, {"file", "mal_vis.brep"}}};
    const nlohmann::json tools = {{{"id", "thread-60"},
                                   {"logic", "ThreadTurningCutter"},
                                   {"parameters", {{"ProfileAngle", 60}, {"Depth", 1.5}}}}};
    nlohmann::json job = Document(
        bodies, "vis", "vis", tools,
        {{{"id", "thread"},
          {"strategy", "638D40D2-BC12-406C-8039-146997213F17"},
          {"tool", "thread-60"},
          {"parameters",
           {{"Geometry/Element", {{"body", "vis"}, {"face", 4}}}, {"Geometry/Pitch", 1.5},
            {"Strategy/AxialClearance", -3}}}}});
    job["coordinateSystems"][0]["origin"] = {30, 30, 0};
    return job;
}

// The crank arm (two solids) in a box of stock, machined from the part's own
// outline: its hub's top (face 5, Z -104.1) is the section level, the arm
// grows wider below it. The rough clears down to the hub's recess (face 37,
// Z -110), the outline profile runs from just above the bottom flange's face
// (face 6) down to it.
nlohmann::json CrankJob() {
    const nlohmann::json bodies = {{{"id", "crank"}, {"file", "CrankArm.brep"}},
                                   {{"id", "box"}, {"box", {{"min", {18, -26, -150}}, {"max", {184, 26, -75}}}}}};
    const auto level = [](const std::string& group, int face, double offset) {
        return nlohmann::json{{"Geometry/" + group + "/Geometry", {{"body", "crank"}, {"face", face}}},
                              {"Geometry/" + group + "/Numeric", offset},
                              {"Geometry/" + group + "/TotalOffsetMode", false}};
    };
    const auto rough = [&](const std::string& passForm) {
        nlohmann::json p = {{"Geometry/SourceGeometry", "Part"}, {"Strategy/StrategyType", "Rough"},
                            {"Strategy/PassForm", passForm}, {"Strategy/DepthStep", 2}};
        // The offsets are judged by the path checker, to a tight tolerance;
        // the adaptive clearing by the material-removal check on the part.
        if (passForm != "Adaptive") p["Strategy/ToleranceParams/CutTolerance"] = 0.01;
        p.update(level("SectionLevel", 5, 0));
        p.update(level("MinZ", 37, 0));
        return p;
    };
    nlohmann::json outline = {{"Geometry/SourceGeometry", "Part"}, {"Geometry/CutSide", "Outside"},
                              {"Strategy/ToleranceParams/CutTolerance", 0.01},
                              {"Strategy/StrategyType", "Profile"}, {"Strategy/PassForm", "Equidistant"},
                              {"Strategy/DepthStep", 5}};
    outline.update(level("SectionLevel", 6, 0.5));
    outline.update(level("MinZ", 6, 0));
    const nlohmann::json tools = {
        {{"id", "d10"}, {"logic", "CylinderMill"}, {"parameters", {{"Diameter", 10}, {"CuttingLength", 30}, {"WorkingLength", 60}}}},
        {{"id", "d6"}, {"logic", "CylinderMill"}, {"parameters", {{"Diameter", 6}, {"CuttingLength", 30}, {"WorkingLength", 60}}}},
        {{"id", "d12"}, {"logic", "CylinderMill"}, {"parameters", {{"Diameter", 12}, {"CuttingLength", 55}, {"WorkingLength", 80}}}}};
    return Document(bodies, "crank", "box", tools,
                    {{{"id", "offsets"}, {"strategy", kTwoAxis}, {"tool", "d10"}, {"parameters", rough("Equidistant")}},
                     {{"id", "adaptive"}, {"strategy", kTwoAxis}, {"tool", "d6"}, {"parameters", rough("Adaptive")}},
                     {{"id", "outline"}, {"strategy", kTwoAxis}, {"tool", "d12"}, {"parameters", outline}}});
}

// A level given as its total offset in the MCS.
nlohmann::json Level(const std::string& group, double z) {
    return {{"Geometry/" + group + "/TotalOffsetMode", true},
            {"Geometry/" + group + "/TotalOffset", z},
            {"Geometry/" + group + "/Numeric", z}};
}

// A two-axis machining of the part's own outline cut at the section level
// and passed down to MinZ.
nlohmann::json FromPartOutline(const std::string& id, const std::string& tool, const std::string& type,
                               const std::string& passForm, double section, double bottom, double depthStep) {
    nlohmann::json p = {{"Geometry/SourceGeometry", "Part"}, {"Strategy/StrategyType", type},
                        {"Strategy/PassForm", passForm}, {"Strategy/DepthStep", depthStep}};
    if (type == "Profile") p["Geometry/CutSide"] = "Outside";
    p.update(Level("SectionLevel", section));
    p.update(Level("MinZ", bottom));
    return {{"id", id}, {"strategy", kTwoAxis}, {"tool", tool}, {"parameters", p}};
}

nlohmann::json EndMill(const std::string& id, double diameter, double cutting) {
    return {{"id", id},
            {"logic", "CylinderMill"},
            {"parameters", {{"Diameter", diameter}, {"CuttingLength", cutting}, {"WorkingLength", cutting + 20}}}};
}

// The hexagon nut stood on its face (its axis, +Y in the file, along +Z, its
// top at Z 15) in a box: the section level lies inside the top chamfer, at
// Z 14, so that the hexagon grows wider below it.
nlohmann::json NutJob() {
    const nlohmann::json placement = {{"rotate", {{"axis", {1, 0, 0}}, {"angle", 90}}},
                                      {"translate", {-81.301, 0, -263.0231}}};
    const nlohmann::json bodies = {{{"id", "nut"}, {"file", "Pump_Nut.brep"}, {"placement", placement}},
                                   {{"id", "box"}, {"box", {{"min", {-36, -36, 0}}, {"max", {36, 36, 15}}}}}};
    return Document(bodies, "nut", "box", {EndMill("d10", 10, 30), EndMill("d6", 6, 30)},
                    {FromPartOutline("rough", "d10", "Rough", "Equidistant", 14, 1, 3),
                     FromPartOutline("lines", "d10", "Rough", "ParallelPasses", 14, 1, 3),
                     FromPartOutline("adaptive", "d6", "Rough", "Adaptive", 14, 1, 3),
                     FromPartOutline("profile", "d10", "Profile", "Equidistant", 14, 1, 3)});
}

// The motor (17 solids, half of its housing cut away) in a box: roughed
// from the shaft's end at Z 114 down to the base plate's top at Z -70, and a
// band under the housing's flange at Z 10, whose outline that flange
// overhangs in part.
nlohmann::json MotorJob() {
    const nlohmann::json bodies = {{{"id", "motor"}, {"file", "Motor-c.brep"}},
                                   {{"id", "box"}, {"box", {{"min", {-165, -56, -74}}, {"max", {56, 51, 115}}}}}};
    return Document(bodies, "motor", "box", nlohmann::json::array({EndMill("d16", 16, 200)}),
                    {FromPartOutline("rough", "d16", "Rough", "Equidistant", 114, -70, 20),
                     FromPartOutline("band", "d16", "Rough", "Equidistant", -10, -60, 10)});
}

// The housing stood on its flange (its axis, -Y in the file, along +Z; the
// flange Z 0 to 10, the body up to Z 120, a pipe overhanging the flange's
// side): roughed in a box from the section at Z 74 down to the flange.
nlohmann::json BottomJob() {
    const nlohmann::json placement = {{"rotate", {{"axis", {1, 0, 0}}, {"angle", -90}}},
                                      {"translate", {63.045, 0, -103.1713}}};
    const nlohmann::json bodies = {{{"id", "bottom"}, {"file", "Bottom.brep"}, {"placement", placement}},
                                   {{"id", "box"}, {"box", {{"min", {-64, -56, 0}}, {"max", {56, 92, 121}}}}}};
    return Document(bodies, "bottom", "box", nlohmann::json::array({EndMill("d10", 10, 100)}),
                    {FromPartOutline("rough", "d10", "Rough", "Equidistant", 74, 10, 8),
                     FromPartOutline("lines", "d10", "Rough", "ParallelPasses", 74, 10, 8)});
}

// The housing's flange profiled from a blank plate under the cast body: from
// the part's outline, and from the housing picked as the machined body with
// the gouge check off (its section's passes keep off the pipe all the same).
nlohmann::json BottomFlangeJob() {
    nlohmann::json job = BottomJob();
    const nlohmann::json placement = job["bodies"][0]["placement"];
    job["bodies"].push_back({{"id", "casting"}, {"file", "Bottom.brep"}, {"placement", placement}});
    job["bodies"][1] = {{"id", "blank"}, {"box", {{"min", {-56, -56, 0}}, {"max", {56, 56, 10}}}}};
    job["stocks"][0]["bodies"] = nlohmann::json::array({"casting", "blank"});
    nlohmann::json picked = FromPartOutline("picked", "d10", "Profile", "Equidistant", 10, 0, 5);
    picked["parameters"].update({{"Geometry/SourceGeometry", "UserDefined"},
                                 {"Geometry/Elements", {{{"object", "bottom"}}}},
                                 {"Geometry/GougeCheck", false}});
    job["machinings"] =
        nlohmann::json::array({FromPartOutline("flange", "d10", "Profile", "Equidistant", 10, 0, 5), picked});
    return job;
}

// The bottle (a shell 0.6 mm thick, standing on Z 0, its neck Z 50 to 55
// round a Ø13.8 bore) in a box: the neck's top faced, an annulus 0.6 mm wide
// with a single circle round each side, and the bore profiled inside from
// the part's section through the neck, down into the bottle.
nlohmann::json BottleJob() {
    const nlohmann::json bodies = {{{"id", "bottle"}, {"file", "bottle.brep"}},
                                   {{"id", "box"}, {"box", {{"min", {-40, -20, 0}}, {"max", {40, 20, 56}}}}}};
    nlohmann::json neck = {{"Geometry/SourceGeometry", "Part"},
                           {"Geometry/DrivingPlane/Geometry", {{"body", "bottle"}, {"face", 4}}},
                           {"Geometry/DrivingPlane/Numeric", 0},
                           {"Geometry/DrivingPlane/TotalOffsetMode", false}};
    nlohmann::json bore = FromPartOutline("bore", "d6", "Profile", "Equidistant", 54.5, 45, 3);
    bore["parameters"]["Geometry/CutSide"] = "Inside";
    return Document(bodies, "bottle", "box", {EndMill("d10", 10, 30), EndMill("d6", 6, 30)},
                    {{{"id", "neck"}, {"strategy", "1E210B25-CBB0-4099-B275-299D9F05FEA0"}, {"tool", "d10"},
                      {"parameters", neck}},
                     bore});
}

// The horizontal cylinder with a cross bore (an STL, X 142.5 to 210, its
// axis along X at Z -112.5, radius 37.5): its lower half overhangs.
// Finished in even-scallop offsets with a coarse tolerance, with the part as
// the stock (the finish after a rough: every cutting notch is a gouge).
nlohmann::json CylinderFinishJob() {
    const nlohmann::json bodies = {{{"id", "cylinder"}, {"file", "sh1.stl"}}, {{"id", "net"}, {"file", "sh1.stl"}}};
    const nlohmann::json ball = {{"id", "ball6"},
                                 {"logic", "SphereMill"},
                                 {"parameters", {{"Diameter", 6}, {"CuttingLength", 40}, {"WorkingLength", 80}}}};
    const nlohmann::json cusp = {{"Geometry/MachiningGeometry", "Mesh"}, {"Strategy/PassForm", "Equidistant"},
                                 {"Strategy/MaxStepover", 1.5}, {"Strategy/CutTolerance", 0.1}};
    return Document(bodies, "cylinder", "net", nlohmann::json::array({ball}),
                    {{{"id", "cusp"}, {"strategy", "B7007174-9868-47C4-B90A-CBC53E2B0BEE"}, {"tool", "ball6"},
                      {"parameters", cusp}}});
}

// A mesh part in a box of stock 6 mm wider and 2 mm higher, plunge roughed
// from its own sections with the gouge check left off: from the one section
// at the part's bottom (which only touches a part lying on its side) and
// layer by layer.
nlohmann::json PlungeRoughJob(const std::string& file, std::array<double, 3> lo, std::array<double, 3> hi) {
    const nlohmann::json bodies = {
        {{"id", "mesh"}, {"file", file}},
        {{"id", "box"}, {"box", {{"min", {lo[0] - 6, lo[1] - 6, lo[2]}}, {"max", {hi[0] + 6, hi[1] + 6, hi[2] + 2}}}}}};
    nlohmann::json machinings = nlohmann::json::array();
    for (const char* mode : {"FirstLayer", "EachLayer"})
        machinings.push_back({{"id", mode},
                              {"strategy", "276F80A4-B315-4EA0-895F-AACD15739C6F"},
                              {"tool", "d10"},
                              {"parameters",
                               {{"Strategy/Strategy", "Rough"}, {"Strategy/CalculateByDepth", true},
                                {"Strategy/DepthStep", 10}, {"Strategy/StepAlongTrajectory", 4},
                                {"Geometry/ContourControlMode", mode}}}});
    return Document(bodies, "mesh", "box", nlohmann::json::array({EndMill("d10", 10, 200)}), machinings);
}

nlohmann::json CylinderPlungeJob() { return PlungeRoughJob("sh1.stl", {142.5, -37.5, -150}, {210, 37.5, -75}); }
nlohmann::json HousingPlungeJob() { return PlungeRoughJob("sh2.stl", {-159, -40, -70}, {-55.5, -0.1, 10}); }

// A layered rough of the triangulated turbine blade (an STL, 506 x 500 mm,
// 320.5 mm high) in a box of stock round it, by a bull-nose mill whose flutes
// reach 120 mm and whose holder, wider than it, stands 200 mm above its tip:
// checked for collisions, the rough keeps the shank and the holder off the
// part and off the stock its levels leave beside the blade's walls.
nlohmann::json BladeRoughJob() {
    const nlohmann::json bodies = {{{"id", "blade"}, {"file", "TR12J_OCC.stl"}},
                                   {{"id", "box"}, {"box", {{"min", {-250, -262, 0}}, {"max", {268, 251, 325}}}}}};
    const nlohmann::json bull = {
        {"id", "bull25"},
        {"logic", "BullnoseMill"},
        {"parameters", {{"Diameter", 25}, {"CornerRadius", 4}, {"CuttingLength", 120}, {"WorkingLength", 250}}},
        {"holder",
         {{"name", "chuck"},
          {"elements", {{{"name", "body"}, {"bottomDiameter", 50}, {"topDiameter", 63}, {"length", 60}}}}}},
        {"toolHeight", 200}};
    const nlohmann::json rough = {{"Strategy/Strategies", "Rough"}, {"Strategy/PassForm", "Equidistant"},
                                  {"Strategy/CalculateByDepth", true}, {"Strategy/DepthStep", 20},
                                  {"Geometry/CollisionControl", true}};
    return Document(bodies, "blade", "box", nlohmann::json::array({bull}),
                    {{{"id", "rough"}, {"strategy", "6FC33699-69FB-4C42-9E21-BBD2BD67E909"}, {"tool", "bull25"},
                      {"parameters", rough}}});
}

// The chord tolerance the part is faceted within for the path checker.
constexpr double kChord = 0.005;

// The path moved along X.
StageList Shifted(StageList path, double dx) {
    for (CheckStage& stage : path.stages) stage.point.x += dx, stage.center.x += dx;
    return path;
}

}  // namespace

struct SampleRow {
    const char* part;  // the sample file, below the package's data folder
    nlohmann::json (*job)();
    const char* machining;
    std::optional<ToolShape> tool;  // milling and drilling: judged by the path checker
    const char* skip = nullptr;     // why the row cannot pass yet
    bool cutsPart = false;          // a thread, which the part is drawn without
    // Run by `make sweep` only: another row shows its strategy on a sample
    // part in the tests, at a fraction of the cost.
    bool sweepOnly = false;
};

// A row goes by its name in the test's listing.
void PrintTo(const SampleRow& row, std::ostream* out) { *out << row.part << " " << row.machining; }

class SampleParts : public ::testing::TestWithParam<SampleRow> {};

TEST_P(SampleParts, PassTheCollisionGateAndLeaveThePartWhole) {
    const SampleRow& row = GetParam();
    const fs::path sample = SampleFile(row.part);
    if (sample.empty() || !fs::exists(sample)) GTEST_SKIP() << "occt-misc is not installed: no " << row.part;
    if (row.skip) GTEST_SKIP() << row.skip;
    const std::string id = fs::path(row.part).stem().string() + "-" + row.machining;
    const ScratchFolder scratch("samples", id);
    fs::copy_file(sample, scratch.Folder() / sample.filename());
    std::ofstream(scratch.Folder() / "job.kcam.json") << row.job().dump(1);

    const std::string machining = std::string(" --machining ") + row.machining;
    const Outcome validate = scratch.Kavricam("validate job.kcam.json" + machining);
    EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out" + machining);
    ASSERT_EQ(generate.exitCode, 0) << generate.err;

    const std::string simulate = "simulate job.kcam.json --stages out --check --accuracy 0" + machining;
    const Outcome stock = scratch.Kavricam(simulate);
    EXPECT_EQ(stock.exitCode, 0) << stock.err;
    EXPECT_EQ(Notches(stock.out), 0) << stock.out;

    if (row.tool) {
        const auto loaded = Kavri::Cam::LoadDocument(scratch.Folder() / "job.kcam.json");
        Mesh part;
        for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, kChord);
        CheckOptions options;
        options.tool = *row.tool;
        options.part = &part;
        options.tolerance = 0.02;
        // The tool may stand twice the chord tolerance into the faceted part
        // sideways: a drill of a hole's own size runs along the hole's chords,
        // which stand inside its wall, and a mill runs along a wall within a
        // micron or so of it. A tool side deeper in counts over the whole
        // height of the wall.
        options.partAllowance = -2 * kChord;
        options.sampleStep = 0.25;
        const StageList path = ReadStagesJson(scratch.Folder() / "out" / (std::string(row.machining) + ".stages.json"));
        EXPECT_EQ(DescribeFaults(CheckPath(path, options)), "");
        if (row.tool->kind == ToolShape::Kind::Drill) {
            // That room lets no wrong hole pass: a drill 0.1 mm wider, or
            // the holes 0.1 mm off their axes.
            CheckOptions wider = options;
            wider.tool.diameter += 0.1;
            EXPECT_NE(DescribeFaults(CheckPath(path, wider)), "");
            EXPECT_NE(DescribeFaults(CheckPath(Shifted(path, 0.1), options)), "");
        }
    } else if (!row.cutsPart) {
        const Outcome part = scratch.Kavricam(simulate + " --source part");
        EXPECT_EQ(part.exitCode, 0) << part.err;
        EXPECT_EQ(Notches(part.out), 0) << part.out;
    }
}

// Each sample part's machinings. The two rows marked for `make sweep` alone
// (the cover's rim profile, the crank's adaptive clearing) cost 40 and 100 s;
// the nut's profile and adaptive clearing show the same strategies on a part
// outline in the tests.
const std::vector<SampleRow> kSampleRows = {
    SampleRow{"step/linkrods.step", LinkrodsJob, "eye", ToolShape::Drill(0.43, 118)},
    SampleRow{"occ/Top.brep", TopJob, "holes", ToolShape::Drill(8, 118)},
    SampleRow{"occ/Pump_TopCover.brep", CoverJob, "profile", ToolShape::Flat(12), nullptr, false, true},
    SampleRow{"occ/Pump_TopCover.brep", CoverBoreJob, "pocket", ToolShape::Flat(12)},
    SampleRow{"occ/Axis_of_bearing.brep", AxisJob, "face", std::nullopt},
    SampleRow{"occ/Axis_of_bearing.brep", AxisJob, "rough", std::nullopt},
    SampleRow{"occ/Axis_of_bearing.brep", AxisJob, "profile", std::nullopt},
    SampleRow{"occ/mal_vis.brep", MalVisJob, "thread", std::nullopt, nullptr, true},
    SampleRow{"occ/CrankArm.brep", CrankJob, "offsets", ToolShape::Flat(10)},
    SampleRow{"occ/CrankArm.brep", CrankJob, "adaptive", std::nullopt, nullptr, false, true},
    SampleRow{"occ/CrankArm.brep", CrankJob, "outline", ToolShape::Flat(12)},
    SampleRow{"occ/Pump_Nut.brep", NutJob, "rough", ToolShape::Flat(10)},
    SampleRow{"occ/Pump_Nut.brep", NutJob, "lines", ToolShape::Flat(10)},
    SampleRow{"occ/Pump_Nut.brep", NutJob, "adaptive", std::nullopt},
    SampleRow{"occ/Pump_Nut.brep", NutJob, "profile", ToolShape::Flat(10)},
    SampleRow{"occ/Motor-c.brep", MotorJob, "rough", std::nullopt},
    SampleRow{"occ/Motor-c.brep", MotorJob, "band", std::nullopt},
    SampleRow{"occ/Bottom.brep", BottomJob, "rough", std::nullopt},
    SampleRow{"occ/Bottom.brep", BottomJob, "lines", std::nullopt, nullptr, false, true},
    SampleRow{"occ/Bottom.brep", BottomFlangeJob, "flange", std::nullopt},
    SampleRow{"occ/Bottom.brep", BottomFlangeJob, "picked", std::nullopt},
    SampleRow{"occ/bottle.brep", BottleJob, "neck", ToolShape::Flat(10)},
    SampleRow{"occ/bottle.brep", BottleJob, "bore", ToolShape::Flat(6)},
    SampleRow{"stl/sh1.stl", CylinderFinishJob, "cusp", std::nullopt},
    SampleRow{"stl/sh1.stl", CylinderPlungeJob, "FirstLayer", std::nullopt},
    SampleRow{"stl/sh1.stl", CylinderPlungeJob, "EachLayer", std::nullopt},
    SampleRow{"stl/sh2.stl", HousingPlungeJob, "FirstLayer", std::nullopt},
    SampleRow{"stl/TR12J_OCC.stl", BladeRoughJob, "rough", std::nullopt},
};

std::string SampleRowName(const ::testing::TestParamInfo<SampleRow>& info) {
    std::string name = fs::path(info.param.part).stem().string() + "_" + info.param.machining;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, SampleParts, ::testing::ValuesIn(SuiteCases(kSampleRows)), SampleRowName);
INSTANTIATE_TEST_SUITE_P(Sweep, SampleParts, ::testing::ValuesIn(SweepOnly(kSampleRows)), SampleRowName);

// A section level picked on a face is shown and checked at that face's
// height plus the offset, as the passes are cut.
TEST(SamplePartsLevels, SectionLevelOnAFaceIsShownAtTheFace) {
    const fs::path sample = SampleFile("occ/CrankArm.brep");
    if (sample.empty() || !fs::exists(sample)) GTEST_SKIP() << "occt-misc is not installed: no CrankArm.brep";
    const ScratchFolder scratch("samples", "crank-levels");
    fs::copy_file(sample, scratch.Folder() / sample.filename());
    std::ofstream(scratch.Folder() / "job.kcam.json") << CrankJob().dump(1);
    for (const auto& [machining, total] : {std::pair{"offsets", "-104.1 mm"}, {"outline", "-123 mm"}}) {
        const Outcome defaults = scratch.Kavricam(std::string("defaults job.kcam.json --machining ") + machining);
        ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
        EXPECT_NE(defaults.out.find(std::string("Geometry/SectionLevel/TotalOffset\t") + total), std::string::npos)
            << machining << "\n" << defaults.out;
    }
}

// An inside profile of the bottle's bore: validate refuses what generate
// refuses (no room for the tool and its allowance, no bore at the level) in
// generate's words, and lets pass what generate cuts.
TEST(SamplePartsLevels, ValidateRefusesTheBoreProfilesGenerateRefuses) {
    const fs::path sample = SampleFile("occ/bottle.brep");
    if (sample.empty() || !fs::exists(sample)) GTEST_SKIP() << "occt-misc is not installed: no bottle.brep";
    const ScratchFolder scratch("samples", "bottle-bore");
    fs::copy_file(sample, scratch.Folder() / sample.filename());
    struct Case {
        double diameter, allowance, section;
        const char* refusal;  // none where the bore is cut
        bool fromTheBox = false;  // the box is the part: a section with no bore
    };
    const char* tooWide = "does not fit inside the contours";
    for (const Case& c : {Case{6, 0, 54.5, nullptr}, Case{13.6, 0, 54.5, nullptr}, Case{14, 0, 54.5, tooWide},
                          Case{12, 1, 54.5, tooWide}, Case{6, 0, 50, "their section at the section level has none", true}}) {
        SCOPED_TRACE(testing::Message() << "D" << c.diameter << " allowance " << c.allowance << " at Z " << c.section);
        nlohmann::json job = BottleJob();
        job["tools"][1]["parameters"]["Diameter"] = c.diameter;
        if (c.fromTheBox) job["parts"][0]["bodies"] = {"box"};
        auto& p = job["machinings"][1]["parameters"];
        p["Geometry/GlobalOffset"] = c.allowance;
        p.update(Level("SectionLevel", c.section));
        p.update(Level("MinZ", std::min(45.0, c.section - 0.4)));
        std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
        const Outcome validate = scratch.Kavricam("validate job.kcam.json --machining bore");
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out --machining bore");
        if (!c.refusal) {
            EXPECT_EQ(validate.out, "bore\tok\n");
            EXPECT_EQ(generate.exitCode, 0) << generate.err;
            continue;
        }
        EXPECT_NE(validate.exitCode, 0);
        EXPECT_NE(validate.out.find(c.refusal), std::string::npos) << validate.out;
        EXPECT_NE(generate.exitCode, 0);
        EXPECT_NE(generate.err.find(c.refusal), std::string::npos) << generate.err;
    }
}

namespace {

// An ASCII STL of planar quads, each turned so that its normal has a
// positive part along `outward`.
struct StlWriter {
    std::ostringstream text;
    void Triangle(const std::array<std::array<double, 3>, 3>& t) {
        text << "facet normal 0 0 0\nouter loop\n";
        for (const auto& p : t) text << "vertex " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
        text << "endloop\nendfacet\n";
    }
    void Quad(std::array<std::array<double, 3>, 4> q, std::array<double, 3> outward) {
        const auto sub = [](const auto& a, const auto& b) { return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
        const auto u = sub(q[1], q[0]), v = sub(q[2], q[0]);
        const std::array<double, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        if (n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] < 0) std::reverse(q.begin(), q.end());
        for (const auto& t : {std::array{q[0], q[1], q[2]}, std::array{q[0], q[2], q[3]}}) {
            text << "facet normal 0 0 0\nouter loop\n";
            for (const auto& p : t) text << "vertex " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
            text << "endloop\nendfacet\n";
        }
    }
};

// A 60 x 40 x 20 block with a pocket 40 x 20 at its top whose walls slant
// 5 degrees inwards down to its floor 12 mm deep.
std::string DraftedPocketStl() {
    const double inset = 12 * std::tan(5 * std::numbers::pi / 180);
    const double a0 = 10, a1 = 50, b0 = 10, b1 = 30, f = 8, t = 20;
    const double c0 = a0 + inset, c1 = a1 - inset, d0 = b0 + inset, d1 = b1 - inset;
    StlWriter w;
    w.text << "solid pocket\n";
    w.Quad({{{0, 0, 0}, {60, 0, 0}, {60, 40, 0}, {0, 40, 0}}}, {0, 0, -1});
    w.Quad({{{0, 0, 0}, {60, 0, 0}, {60, 0, t}, {0, 0, t}}}, {0, -1, 0});
    w.Quad({{{60, 0, 0}, {60, 40, 0}, {60, 40, t}, {60, 0, t}}}, {1, 0, 0});
    w.Quad({{{60, 40, 0}, {0, 40, 0}, {0, 40, t}, {60, 40, t}}}, {0, 1, 0});
    w.Quad({{{0, 40, 0}, {0, 0, 0}, {0, 0, t}, {0, 40, t}}}, {-1, 0, 0});
    w.Quad({{{0, 0, t}, {60, 0, t}, {a1, b0, t}, {a0, b0, t}}}, {0, 0, 1});
    w.Quad({{{60, 0, t}, {60, 40, t}, {a1, b1, t}, {a1, b0, t}}}, {0, 0, 1});
    w.Quad({{{60, 40, t}, {0, 40, t}, {a0, b1, t}, {a1, b1, t}}}, {0, 0, 1});
    w.Quad({{{0, 40, t}, {0, 0, t}, {a0, b0, t}, {a0, b1, t}}}, {0, 0, 1});
    w.Quad({{{a0, b0, t}, {a1, b0, t}, {c1, d0, f}, {c0, d0, f}}}, {0, 1, 1});
    w.Quad({{{a1, b0, t}, {a1, b1, t}, {c1, d1, f}, {c1, d0, f}}}, {-1, 0, 1});
    w.Quad({{{a1, b1, t}, {a0, b1, t}, {c0, d1, f}, {c1, d1, f}}}, {0, -1, 1});
    w.Quad({{{a0, b1, t}, {a0, b0, t}, {c0, d0, f}, {c0, d1, f}}}, {1, 0, 1});
    w.Quad({{{c0, d0, f}, {c1, d0, f}, {c1, d1, f}, {c0, d1, f}}}, {0, 0, 1});
    w.text << "endsolid pocket\n";
    return w.text.str();
}

// The drafted pocket roughed inside its rim, drawn at the block's top, from
// a solid block of stock, by each pass form, with the gouge check on.
nlohmann::json DraftedPocketJob() {
    const nlohmann::json bodies = {{{"id", "block"}, {"file", "pocket.stl"}},
                                   {{"id", "raw"}, {"box", {{"min", {0, 0, 0}}, {"max", {60, 40, 20}}}}}};
    const nlohmann::json tools = {
        {{"id", "d6"}, {"logic", "CylinderMill"}, {"parameters", {{"Diameter", 6}, {"CuttingLength", 20}, {"WorkingLength", 40}}}}};
    nlohmann::json machinings = nlohmann::json::array();
    for (const char* form : {"Equidistant", "ParallelPasses", "Adaptive"}) {
        nlohmann::json p = {{"Geometry/SourceGeometry", "UserDefined"},
                            {"Geometry/Elements", {{{"object", "rim"}}}},
                            {"Geometry/GougeCheck", true},
                            {"Strategy/StrategyType", "Rough"},
                            {"Strategy/PassForm", form},
                            {"Strategy/DepthStep", 3}};
        for (const auto& [group, level] : {std::pair{"SectionLevel", 20.0}, {"MaxZ", 20.0}, {"MinZ", 8.0}})
            p.update({{std::string("Geometry/") + group + "/Numeric", level},
                      {std::string("Geometry/") + group + "/TotalOffset", level},
                      {std::string("Geometry/") + group + "/TotalOffsetMode", true}});
        machinings.push_back({{"id", form}, {"strategy", kTwoAxis}, {"tool", "d6"}, {"parameters", p}});
    }
    nlohmann::json job = Document(bodies, "block", "raw", tools, machinings);
    job["workplanes"] = {{{"id", "top"}, {"origin", {0, 0, 20}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}};
    const nlohmann::json rim = {{"polyline", {{10, 10}, {50, 10}, {50, 30}, {10, 30}}}, {"closed", true}};
    job["profiles"] = nlohmann::json::array(
        {{{"id", "rim"}, {"plane", "top"}, {"curves", nlohmann::json::array({rim})}}});
    return job;
}

}  // namespace

// Walls that slant into the pocket below its rim: each pass form keeps off
// them at every level, judged on the part by the material-removal check and
// the path checker.
TEST(SamplePartsDraft, PocketWithSlantingWallsIsRoughedWithoutTouchingThem) {
    const ScratchFolder scratch("samples", "drafted-pocket");
    std::ofstream(scratch.Folder() / "pocket.stl") << DraftedPocketStl();
    std::ofstream(scratch.Folder() / "job.kcam.json") << DraftedPocketJob().dump(1);
    for (const char* form : {"Equidistant", "ParallelPasses", "Adaptive"}) {
        SCOPED_TRACE(form);
        const std::string machining = std::string(" --machining ") + form;
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out" + machining);
        ASSERT_EQ(generate.exitCode, 0) << generate.err;
        const Outcome part = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 0 --source part" + machining);
        EXPECT_EQ(part.exitCode, 0) << part.err;
        EXPECT_EQ(Notches(part.out), 0) << part.out;

        const auto loaded = Kavri::Cam::LoadDocument(scratch.Folder() / "job.kcam.json");
        Mesh mesh;
        for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) mesh.AddObject(*object, kChord);
        CheckOptions options;
        options.tool = ToolShape::Flat(6);
        options.part = &mesh;
        options.tolerance = 0.02;
        options.partAllowance = -2 * kChord;
        options.sampleStep = 0.25;
        const StageList path = ReadStagesJson(scratch.Folder() / "out" / (std::string(form) + ".stages.json"));
        EXPECT_EQ(DescribeFaults(CheckPath(path, options)), "");
    }
}

// With the gouge check off the passes follow the rim at every depth, and
// validate says where the walls reach in beyond it: by 12 * tan 5 degrees at
// the bottom of the passes. With it on there is nothing to warn of.
TEST(SamplePartsDraft, WithoutTheGougeCheckValidateWarnsWhereTheWallsReachIn) {
    const ScratchFolder scratch("samples", "drafted-pocket-warning");
    std::ofstream(scratch.Folder() / "pocket.stl") << DraftedPocketStl();
    nlohmann::json job = DraftedPocketJob();
    for (auto& machining : job["machinings"]) machining["parameters"]["Geometry/GougeCheck"] = false;
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    const Outcome validate = scratch.Kavricam("validate job.kcam.json --machining Equidistant");
    EXPECT_EQ(validate.exitCode, 0) << validate.err;
    EXPECT_NE(validate.out.find("Equidistant\twarning\tThe part reaches 1.05 mm beyond the contours, into the side the "
                                "passes cut, lower down at Z 8.001 mm"),
              std::string::npos)
        << validate.out;
    EXPECT_NE(validate.out.find("Turn the gouge check on"), std::string::npos) << validate.out;

    std::ofstream(scratch.Folder() / "job.kcam.json") << DraftedPocketJob().dump(1);
    const Outcome checked = scratch.Kavricam("validate job.kcam.json --machining Equidistant");
    EXPECT_EQ(checked.out, "Equidistant\tok\n") << checked.out;
}

// A sphere of radius 11.95 about (0, 0, 13), faceted with a ring of
// vertices on its equator, turning counter-clockwise seen from outside.
std::string SphereStl() {
    constexpr int kAround = 48, kUp = 24;
    constexpr double kRadius = 11.95, kCentre = 13;
    const auto at = [&](int i, int j) {
        const double a = 2 * std::numbers::pi * i / kAround, b = std::numbers::pi * j / kUp - std::numbers::pi / 2;
        return std::array<double, 3>{kRadius * std::cos(b) * std::cos(a), kRadius * std::cos(b) * std::sin(a),
                                     kCentre + kRadius * std::sin(b)};
    };
    StlWriter w;
    w.text << std::setprecision(12) << "solid sphere\n";
    for (int j = 0; j < kUp; ++j)
        for (int i = 0; i < kAround; ++i) {
            if (j > 0) w.Triangle({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            if (j + 1 < kUp) w.Triangle({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    w.text << "endsolid sphere\n";
    return w.text.str();
}

// A ring between circles r 15 and r 8 roughed round the sphere with the
// gouge check off: the warning names the farthest the sphere stands beyond
// the rim it covers (r 8) over the whole height of the passes: 3.95 mm at its
// equator, Z 13, between two levels of the passes; not from the far rim,
// which the sphere's widest section comes nearer (3.05 mm).
TEST(SamplePartsDraft, WithoutTheGougeCheckTheWarningNamesTheFarthestReachOverAllHeights) {
    const ScratchFolder scratch("samples", "sphere-ring");
    std::ofstream(scratch.Folder() / "sphere.stl") << SphereStl();
    const nlohmann::json bodies = {{{"id", "sphere"}, {"file", "sphere.stl"}},
                                   {{"id", "raw"}, {"box", {{"min", {-20, -20, 0}}, {"max", {20, 20, 25}}}}}};
    nlohmann::json p = {{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", {{{"object", "rims"}}}},
                        {"Geometry/GougeCheck", false}, {"Strategy/StrategyType", "Rough"},
                        {"Strategy/PassForm", "Equidistant"}, {"Strategy/DepthStep", 3}};
    p.update(Level("SectionLevel", 24));
    p.update(Level("MaxZ", 24));
    p.update(Level("MinZ", 2));
    nlohmann::json job = Document(bodies, "sphere", "raw", nlohmann::json::array({EndMill("d6", 6, 30)}),
                                  {{{"id", "ring"}, {"strategy", kTwoAxis}, {"tool", "d6"}, {"parameters", p}}});
    job["workplanes"] = {{{"id", "top"}, {"origin", {0, 0, 24}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}};
    nlohmann::json curves = nlohmann::json::array();
    for (double radius : {15.0, 8.0}) curves.push_back({{"circle", {{"center", {0, 0}}, {"radius", radius}}}});
    job["profiles"] = {{{"id", "rims"}, {"plane", "top"}, {"curves", curves}}};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    const Outcome validate = scratch.Kavricam("validate job.kcam.json --machining ring");
    EXPECT_EQ(validate.exitCode, 0) << validate.err;
    double reach = 0, level = 0;
    ASSERT_EQ(std::sscanf(validate.out.c_str(), "ring\twarning\tThe part reaches %lf mm beyond the contours, into the "
                                                "side the passes cut, lower down at Z %lf mm", &reach, &level), 2)
        << validate.out;
    EXPECT_NEAR(reach, 3.95, 0.03);
    EXPECT_NEAR(level, 13, 0.1);
}

// A wedge 40 x 20 whose top rises from z 5 at x 0 to z 25 at x 40.
std::string WedgeStl() {
    using P = std::array<double, 3>;
    const P a0{0, 0, 0}, b0{40, 0, 0}, c0{40, 20, 0}, d0{0, 20, 0};
    const P a1{0, 0, 5}, b1{40, 0, 25}, c1{40, 20, 25}, d1{0, 20, 5};
    StlWriter w;
    w.text << "solid wedge\n";
    for (const auto& t : std::vector<std::array<P, 3>>{{a0, d0, c0}, {a0, c0, b0}, {a1, b1, c1}, {a1, c1, d1},
                                                       {a0, b0, b1}, {a0, b1, a1}, {d0, d1, c1}, {d0, c1, c0},
                                                       {a0, a1, d1}, {a0, d1, d0}, {b0, c0, c1}, {b0, c1, b1}})
        w.Triangle(t);
    w.text << "endsolid wedge\n";
    return w.text.str();
}

// A D6 follows a line at z 10 along the wedge's slope, from x 0 to x 30, its
// axis on the line. With the gouge check off validate names the deepest it
// goes into the part: at the line's end, where the slope stands at z 21.5 at
// the tool's edge (x 33), 11.5 above its tip. With the check on, no warning.
TEST(SamplePartsDraft, WithoutTheGougeCheckAThreeAxisProfileWarnsWhereTheToolGoesIntoThePart) {
    const ScratchFolder scratch("samples", "wedge-curve");
    std::ofstream(scratch.Folder() / "wedge.stl") << WedgeStl();
    const nlohmann::json bodies = {{{"id", "wedge"}, {"file", "wedge.stl"}},
                                   {{"id", "raw"}, {"box", {{"min", {0, 0, 0}}, {"max", {40, 20, 26}}}}}};
    nlohmann::json p = {{"Geometry/SourceGeometry", "UserDefined"},
                        {"Geometry/Elements", {{{"Element", {{"object", "line"}}}}}},
                        {"Geometry/MachiningSide", "Center"}, {"Geometry/GougeCheck", false}};
    const auto job = [&](bool gougeCheck) {
        p["Geometry/GougeCheck"] = gougeCheck;
        nlohmann::json document =
            Document(bodies, "wedge", "raw", nlohmann::json::array({EndMill("d6", 6, 30)}),
                     {{{"id", "follow"}, {"strategy", "6DF86137-C518-472F-9948-1036EC642FF7"}, {"tool", "d6"},
                       {"parameters", p}}});
        document["workplanes"] = {{{"id", "low"}, {"origin", {0, 0, 10}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}};
        document["paths"] = {{{"id", "line"}, {"plane", "low"}, {"curve", {{"polyline", {{0, 10}, {30, 10}}}}}}};
        return document;
    };
    std::ofstream(scratch.Folder() / "job.kcam.json") << job(false).dump(1);
    const Outcome validate = scratch.Kavricam("validate job.kcam.json --machining follow");
    EXPECT_EQ(validate.exitCode, 0) << validate.err;
    double depth = 0, x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(validate.out.c_str(), "follow\twarning\tThe tool goes %lf mm into the part where its tip is "
                                                "at X %lf, Y %lf, Z %lf mm", &depth, &x, &y, &z), 4)
        << validate.out;
    EXPECT_NEAR(depth, 11.5, 0.1);
    EXPECT_NEAR(x, 30, 0.5);
    EXPECT_NEAR(y, 10, 0.01);
    EXPECT_NEAR(z, 10, 0.01);
    EXPECT_NE(validate.out.find("Turn the gouge check on"), std::string::npos) << validate.out;

    std::ofstream(scratch.Folder() / "job.kcam.json") << job(true).dump(1);
    const Outcome checked = scratch.Kavricam("validate job.kcam.json --machining follow");
    EXPECT_EQ(checked.out, "follow\tok\n") << checked.out;
}

// The crank's arm grows wider below the hub's top: a rough outside the hub's
// top face picked as its contour warns of it with the gouge check off, and
// not with it on.
TEST(SamplePartsLevels, WithoutTheGougeCheckValidateWarnsWhereTheCrankReachesOut) {
    const fs::path sample = SampleFile("occ/CrankArm.brep");
    if (sample.empty() || !fs::exists(sample)) GTEST_SKIP() << "occt-misc is not installed: no CrankArm.brep";
    const ScratchFolder scratch("samples", "crank-reach");
    fs::copy_file(sample, scratch.Folder() / sample.filename());
    nlohmann::json job = CrankJob();
    auto& p = job["machinings"][0]["parameters"];
    p["Geometry/SourceGeometry"] = "UserDefined";
    p["Geometry/Elements"] = {{{"body", "crank"}, {"face", 5}}};
    p["Geometry/CutSide"] = "Outside";
    for (bool gouge : {false, true}) {
        SCOPED_TRACE(gouge ? "gouge check on" : "gouge check off");
        p["Geometry/GougeCheck"] = gouge;
        std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
        const Outcome validate = scratch.Kavricam("validate job.kcam.json --machining offsets");
        EXPECT_EQ(validate.exitCode, 0) << validate.err;
        EXPECT_EQ(validate.out.find("offsets\twarning\tThe part reaches ") != std::string::npos, !gouge) << validate.out;
    }
}

// The crank's outline at the default cut tolerance: its lead-out arcs leave
// each loop along the loop's own direction, and none runs into the part, as
// the material-removal check at its default accuracy sees it.
TEST(SamplePartsLevels, TheCrankOutlineAtTheDefaultToleranceLeadsOutOffThePart) {
    const fs::path sample = SampleFile("occ/CrankArm.brep");
    if (sample.empty() || !fs::exists(sample)) GTEST_SKIP() << "occt-misc is not installed: no CrankArm.brep";
    const ScratchFolder scratch("samples", "crank-outline-default");
    fs::copy_file(sample, scratch.Folder() / sample.filename());
    nlohmann::json job = CrankJob();
    for (auto& machining : job["machinings"])
        if (machining["id"] == "outline") machining["parameters"].erase("Strategy/ToleranceParams/CutTolerance");
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out --machining outline");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    const Outcome part = scratch.Kavricam("simulate job.kcam.json --stages out --check --source part --machining outline");
    EXPECT_EQ(part.exitCode, 0) << part.err;
    EXPECT_EQ(Notches(part.out), 0) << part.out;
}

// A rough on an open line is told before the calculation refuses it.
TEST(SamplePartsDraft, ValidateRefusesARoughOnAnOpenLine) {
    const ScratchFolder scratch("samples", "drafted-pocket-open");
    std::ofstream(scratch.Folder() / "pocket.stl") << DraftedPocketStl();
    nlohmann::json job = DraftedPocketJob();
    job["paths"] = {{{"id", "line"}, {"plane", "top"}, {"curve", {{"polyline", {{10, 20}, {50, 20}}}}}}};
    job["machinings"][0]["parameters"]["Geometry/Elements"] = {{{"object", "line"}}};
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    const Outcome open = scratch.Kavricam("validate job.kcam.json --machining Equidistant");
    EXPECT_NE(open.exitCode, 0);
    EXPECT_NE(open.out.find("the picked contours are open: they enclose no area"), std::string::npos) << open.out;
}

// Contours written to three decimals: an arc's end lies up to a micron off
// its circle, inside or outside it, while each segment starts where the one
// before ends. Each is a closed pocket for validate and generate; an end 1.5
// microns off is refused on loading, the arc named.
TEST(SamplePartsDraft, ContoursWhoseArcEndsLieAMicronOffTheirCirclesAreClosed) {
    const ScratchFolder scratch("samples", "arcs-three-decimals");
    const nlohmann::json bodies = {{{"id", "raw"}, {"box", {{"min", {-5, -5, -10}}, {"max", {35, 35, 0}}}}}};
    nlohmann::json profiles = nlohmann::json::array(), machinings = nlohmann::json::array();
    const auto pocket = [](double x) {
        const nlohmann::json arc = {{"center", {20, 5}}, {"start", {20, 0}}, {"end", {x, 5}}, {"clockwise", false}};
        return nlohmann::json::array({{{"line", {{0, 0}, {20, 0}}}}, {{"arc", arc}}, {{"line", {{x, 5}, {x, 30}}}},
                                      {{"line", {{x, 30}, {0, 30}}}}, {{"line", {{0, 30}, {0, 0}}}}});
    };
    for (const auto& [id, x] : {std::pair{"out03", 25.0003}, {"in03", 24.9997}, {"out09", 25.0009}, {"in09", 24.9991}}) {
        const std::string contour = std::string("contour-") + id;
        profiles.push_back({{"id", contour}, {"curves", {{{"segments", pocket(x)}}}}});
        nlohmann::json p = {{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", {{{"object", contour}}}},
                            {"Strategy/StrategyType", "Rough"}, {"Strategy/PassForm", "Adaptive"}, {"Strategy/DepthStep", 4}};
        p.update(Level("SectionLevel", 0));
        p.update(Level("MinZ", -4));
        machinings.push_back({{"id", id}, {"strategy", kTwoAxis}, {"tool", "d6"}, {"parameters", p}});
    }
    nlohmann::json job = Document(bodies, "raw", "raw", nlohmann::json::array({EndMill("d6", 6, 20)}), machinings);
    job.erase("parts");
    job["profiles"] = profiles;
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    EXPECT_EQ(validate.exitCode, 0) << validate.err;
    EXPECT_EQ(validate.out, "out03\tok\nin03\tok\nout09\tok\nin09\tok\n");
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out --machining in09");
    EXPECT_EQ(generate.exitCode, 0) << generate.err;

    job["profiles"][0]["curves"][0]["segments"] = pocket(25.0015);
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    const Outcome refused = scratch.Kavricam("validate job.kcam.json");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("/profiles/0/curves/0/segments/1/arc: the start and the end of an arc must lie at the "
                               "same distance from its centre"),
              std::string::npos)
        << refused.err;
}

// A boss 20 mm square standing 96 mm over a plate 100 mm square and 4 mm
// thick, roughed from a box of stock 2 mm above it by a D10 mill whose flutes
// reach 20 mm: with a holder three times as wide 35 mm above its tip, without
// one on a tool 40 mm long, and on a tool long enough. Validate names how far
// the tool reaches and how far it must; the rough with the holder, checked
// for collisions, keeps it off the boss and the stock beside it, judged by
// `simulate --check`.
TEST(SamplePartsDraft, BesideATallBossValidateSaysHowFarTheToolMustReachAndTheHolderKeepsOff) {
    const ScratchFolder scratch("samples", "tall-boss");
    WriteHeightFieldStl(scratch.Folder() / "boss.stl", 50, 100,
                        [](int i, int j) { return i >= 20 && i <= 30 && j >= 20 && j <= 30 ? 100.0 : 4.0; });
    const nlohmann::json bodies = {{{"id", "boss"}, {"file", "boss.stl"}},
                                   {{"id", "box"}, {"box", {{"min", {0, 0, 0}}, {"max", {100, 100, 102}}}}}};
    nlohmann::json held = {{"id", "held"},
                           {"logic", "CylinderMill"},
                           {"parameters", {{"Diameter", 10}, {"CuttingLength", 20}, {"WorkingLength", 60}}},
                           {"holder",
                            {{"name", "chuck"},
                             {"elements", {{{"name", "body"}, {"bottomDiameter", 30}, {"topDiameter", 30}, {"length", 30}}}}}},
                           {"toolHeight", 35}};
    const auto bare = [](const char* id, double length) {
        return nlohmann::json{{"id", id},
                              {"logic", "CylinderMill"},
                              {"parameters", {{"Diameter", 10}, {"CuttingLength", 20}, {"WorkingLength", length}}}};
    };
    nlohmann::json machinings = nlohmann::json::array();
    for (const char* tool : {"held", "short", "long"})
        machinings.push_back({{"id", std::string("rough-") + tool},
                              {"strategy", "6FC33699-69FB-4C42-9E21-BBD2BD67E909"},
                              {"tool", tool},
                              {"parameters",
                               {{"Strategy/Strategies", "Rough"}, {"Strategy/PassForm", "Equidistant"},
                                {"Strategy/CalculateByDepth", true}, {"Strategy/DepthStep", 8},
                                {"Geometry/CollisionControl", true}}}});
    std::ofstream(scratch.Folder() / "job.kcam.json")
        << Document(bodies, "boss", "box", {held, bare("short", 40), bare("long", 110)}, machinings).dump(1);

    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    EXPECT_EQ(validate.exitCode, 0) << validate.err;
    const auto warned = [&](const std::string& id, const std::string& reach) {
        return validate.out.find("rough-" + id + "\twarning\tThe tool reaches " + reach +
                                 " mm from its tip to its first part wider than its flutes") != std::string::npos;
    };
    EXPECT_TRUE(warned("held", "35")) << validate.out;
    EXPECT_TRUE(warned("short", "40")) << validate.out;
    EXPECT_NE(validate.out.find("Use a tool that reaches at least 100 mm."), std::string::npos) << validate.out;
    EXPECT_NE(validate.out.find("rough-long\tok"), std::string::npos) << validate.out;

    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out --machining rough-held");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    const std::string simulate = "simulate job.kcam.json --stages out --check --accuracy 0 --machining rough-held";
    for (const char* source : {"", " --source part"}) {
        SCOPED_TRACE(source);
        const Outcome check = scratch.Kavricam(simulate + source);
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(Notches(check.out), 0) << check.out;
    }
}

}  // namespace KAVRI_UNIT_ID
