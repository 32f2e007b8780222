// Two-axis pockets whose region comes from something other than one solid
// with a pocket in it: a part of several bodies (walls that overlap or only
// touch, four round islands, with and without a floor body under them) and a
// user profile of the pocket with its islands, traced either way round. Each
// pass form clears the pocket, and the tool, checked against every body of
// the part, cuts none of them. A profile of a part's outline (a dome on a
// flange, its cavity open below) runs round the flange and never through
// the dome.

#include "PathChecker.h"
#include "PathChecker2D.h"
#include "ScratchFolder.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;
using nlohmann::json;

namespace {

// The pocket: x 0..100, y 0..60 between walls 14 high, cut from level 12
// (the walls' and islands' top is 14) down to 10 with a 6 mm end mill.
constexpr double kToolRadius = 3.0, kTop = 14.0, kBottom = 10.0, kTolerance = 0.05;
const double kIslands[][2] = {{25, 15}, {75, 15}, {25, 45}, {75, 45}};
constexpr double kIslandRadius = 6.0;

json Box(const std::string& id, std::array<double, 3> min, std::array<double, 3> max) {
    return {{"id", id}, {"box", {{"min", min}, {"max", max}}}};
}

json Cylinder(const std::string& id, double x, double y) {
    return {{"id", id}, {"cylinder", {{"base", {x, y, 0}}, {"axis", {0, 0, 1}}, {"radius", kIslandRadius}, {"height", kTop}}}};
}

// The walls round the pocket: each reaches over its neighbours' ends, or
// they only meet along their faces.
std::vector<json> Walls(bool overlapping) {
    if (overlapping)
        return {Box("wall-left", {-20, -20, 0}, {0, 80, kTop}), Box("wall-right", {100, -20, 0}, {120, 80, kTop}),
                Box("wall-front", {-20, -20, 0}, {120, 0, kTop}), Box("wall-back", {-20, 60, 0}, {120, 80, kTop})};
    return {Box("wall-left", {-20, 0, 0}, {0, 60, kTop}), Box("wall-right", {100, 0, 0}, {120, 60, kTop}),
            Box("wall-front", {-20, -20, 0}, {120, 0, kTop}), Box("wall-back", {-20, 60, 0}, {120, 80, kTop})};
}

// A closed polyline through the corners, counter-clockwise or clockwise.
json Polyline(std::vector<std::array<double, 2>> points, bool clockwise) {
    if (clockwise) std::reverse(points.begin(), points.end());
    return {{"polyline", points}, {"closed", true}};
}

json CircleCurve(double x, double y, bool clockwise) {
    // A circle as two arcs, so that its direction of travel is the one asked.
    auto arc = [&](double fromX, double toX) {
        return json{{"arc", {{"center", {x, y}}, {"start", {fromX, y}}, {"end", {toX, y}}, {"clockwise", clockwise}}}};
    };
    return {{"segments", {arc(x + kIslandRadius, x - kIslandRadius), arc(x - kIslandRadius, x + kIslandRadius)}}};
}

struct Geometry {
    const char* name = "";
    bool overlapping = true;
    bool floor = false;
    // The pocket given as a user profile: its outer curve and islands traced
    // counter-clockwise (or clockwise), each as asked.
    std::optional<std::pair<bool, bool>> profile = std::nullopt;
    // One island moved against the left wall, touching it.
    bool islandOnWall = false;
};

struct PassForm {
    const char* name;
    json parameters;
};

std::vector<PassForm> PassForms() {
    return {{"offsets", {{"Strategy/PassForm", "Equidistant"}}},
            {"spiral", {{"Strategy/PassForm", "Spiral"}}},
            {"lines", {{"Strategy/PassForm", "ParallelPasses"}, {"Strategy/Zigzag", true}}},
            {"adaptive", {{"Strategy/PassForm", "Adaptive"}}}};
}

std::vector<std::array<double, 2>> IslandCentres(const Geometry& g) {
    std::vector<std::array<double, 2>> centres;
    for (const auto& c : kIslands) centres.push_back({c[0], c[1]});
    if (g.islandOnWall) centres[0] = {kIslandRadius, 30};
    return centres;
}

json Document(const Geometry& g) {
    json bodies = json::array();
    for (const json& wall : Walls(g.overlapping)) bodies.push_back(wall);
    json partBodies = json::array();
    for (const json& b : bodies) partBodies.push_back(b["id"]);
    int n = 0;
    for (const auto& c : IslandCentres(g)) {
        const std::string id = "island-" + std::to_string(++n);
        bodies.push_back(Cylinder(id, c[0], c[1]));
        partBodies.push_back(id);
    }
    if (g.floor) {
        bodies.push_back(Box("floor", {0, 0, 0}, {100, 60, kBottom}));
        partBodies.push_back("floor");
    }
    bodies.push_back(Box("raw", {-20, -20, 0}, {120, 80, kTop}));

    json doc = {{"format", "kavricam-job"},
                {"version", 1},
                {"units", {{"length", "mm"}, {"angle", "deg"}}},
                {"coordinateSystems",
                 {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
                {"bodies", bodies},
                {"part", {{"id", "part"}, {"bodies", partBodies}, {"allowance", {{"common", 0}}}}},
                {"stock", {{"id", "stock"}, {"bodies", {"raw"}}}},
                {"tools",
                 {{{"id", "mill-6"},
                   {"logic", "CylinderMill"},
                   {"parameters", {{"Diameter", 6}, {"CuttingLength", 15}, {"WorkingLength", 40}, {"Teeth", 3}}}}}},
                {"machinings", json::array()}};
    if (g.profile) {
        const auto [outerClockwise, islandsClockwise] = *g.profile;
        json curves = {Polyline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, outerClockwise)};
        for (const auto& c : IslandCentres(g)) curves.push_back(CircleCurve(c[0], c[1], islandsClockwise));
        doc["workplanes"] = {{{"id", "top"}, {"origin", {0, 0, kTop}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}};
        doc["profiles"] = {{{"id", "pocket"}, {"plane", "top"}, {"curves", curves}}};
    }
    for (const PassForm& form : PassForms()) {
        json parameters = {{"Geometry/SectionLevel/Numeric", 12}, {"Geometry/SectionLevel/TotalOffsetMode", false},
                           {"Geometry/MinZ/Numeric", kBottom}, {"Geometry/MinZ/TotalOffsetMode", false},
                           {"Strategy/StrategyType", "Rough"}, {"Strategy/DepthStep", 2},
                           {"Strategy/ToleranceParams/CutTolerance", 0.01}};
        if (g.profile) {
            parameters["Geometry/SourceGeometry"] = "UserDefined";
            parameters["Geometry/Elements"] = {{{"object", "pocket"}}};
        }
        parameters.update(form.parameters);
        doc["machinings"].push_back({{"id", form.name},
                                     {"strategy", "F85674DA-7CB1-4186-99B9-F443D38D9500"},
                                     {"tool", "mill-6"},
                                     {"parameters", parameters}});
    }
    return doc;
}

// The pocket as the plane rules see it: inside the walls, outside the islands.
Region PocketArea(const Geometry& g) {
    Region area{{{{0, 0}, {100, 0}, {100, 60}, {0, 60}}}};
    for (const auto& c : IslandCentres(g)) {
        std::vector<P2> circle;
        for (int i = 0; i < 128; ++i) {
            const double a = 2 * std::numbers::pi * i / 128;
            circle.push_back({c[0] + kIslandRadius * std::cos(a), c[1] + kIslandRadius * std::sin(a)});
        }
        area.polygons.push_back(circle);
    }
    return area;
}

}  // namespace

TEST(TwoAxisRegions, PocketsBoundedByBodiesOrProfilesAreClearedWithoutCuttingThePart) {
    const Geometry geometries[] = {
        {.name = "walls overlapping"},
        {.name = "walls touching", .overlapping = false},
        {.name = "walls overlapping, floor body", .floor = true},
        {.name = "walls touching, floor body", .overlapping = false, .floor = true},
        {.name = "island touching a wall", .islandOnWall = true},
        {.name = "profile, all counter-clockwise", .profile = std::pair{false, false}},
        {.name = "profile, outer clockwise", .profile = std::pair{true, false}},
        {.name = "profile, all clockwise", .profile = std::pair{true, true}},
        {.name = "profile, island touching the wall", .profile = std::pair{false, true}, .islandOnWall = true},
    };
    for (const Geometry& g : geometries) {
        SCOPED_TRACE(g.name);
        const ScratchFolder scratch("regions", std::to_string(&g - geometries));
        const fs::path document = scratch.Folder() / "pocket.kcam.json";
        std::ofstream(document) << Document(g).dump(1);
        const Outcome run = RunCommand("cd '" + scratch.Folder().string() + "' && timeout 600 '" +
                                           (BinFolder() / "kavricam").string() + "' generate pocket.kcam.json --out out",
                                       scratch.Folder() / "stdout", scratch.Folder() / "stderr");
        ASSERT_EQ(run.exitCode, 0) << run.err;

        // Every body of the part, faceted by the modeller, as the gouge check sees it.
        Mesh part;
        const auto loaded = Kavri::Cam::LoadDocument(document);
        for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);

        for (const PassForm& form : PassForms()) {
            SCOPED_TRACE(form.name);
            const StageList stages = ReadStagesJson(scratch.Folder() / "out" / (std::string(form.name) + ".stages.json"));
            CheckOptions space;
            // A tool running along a wall touches it: only cuts into the bodies count.
            space.tool = ToolShape::Flat(2 * (kToolRadius - kTolerance));
            space.tolerance = kTolerance;
            space.part = &part;
            space.clearanceHeight = kTop;
            const auto gouges = CheckPath(stages, space);
            EXPECT_TRUE(gouges.empty()) << DescribeFaults(gouges).substr(0, 2000);

            TwoAxisCheckOptions plane;
            plane.area = PocketArea(g);
            plane.toolRadius = kToolRadius;
            plane.tolerance = kTolerance;
            plane.top = kTop;
            plane.bottom = kBottom;
            plane.clearanceHeight = kTop;
            plane.climb = std::nullopt;
            const auto faults = CheckTwoAxisPath(stages, plane);
            EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
        }
    }
}

namespace {

// A flange (radius 60, 10 high) under a dome (outer radius 40, wall 10) whose
// cavity runs down through the flange: written as a BREP file.
void WriteDomeOnFlange(const fs::path& file) {
    const TopoDS_Shape flange = BRepPrimAPI_MakeCylinder(60, 10).Shape();
    const TopoDS_Shape upper = BRepPrimAPI_MakeBox(gp_Pnt(-50, -50, 10), gp_Pnt(50, 50, 60)).Shape();
    const TopoDS_Shape dome = BRepAlgoAPI_Common(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 10), 40).Shape(), upper).Shape();
    const TopoDS_Shape cavity =
        BRepAlgoAPI_Fuse(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 10), 30).Shape(),
                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 30, 11.5).Shape())
            .Shape();
    const TopoDS_Shape part = BRepAlgoAPI_Cut(BRepAlgoAPI_Fuse(flange, dome).Shape(), cavity).Shape();
    ASSERT_TRUE(BRepTools::Write(part, file.string().c_str()));
}

}  // namespace

// The profile's level lies on the flange's top face: the outline there is
// the flange's rim and the cavity; the edge where the dome meets the face is
// no contour, and the cavity cannot be reached under the dome at any level.
TEST(TwoAxisRegions, AProfileOfThePartsOutlineRunsRoundTheFlangeAndNeverThroughTheDome) {
    const ScratchFolder scratch("regions", "dome");
    WriteDomeOnFlange(scratch.Folder() / "cover.brep");
    const json doc = {
        {"format", "kavricam-job"},
        {"version", 1},
        {"units", {{"length", "mm"}, {"angle", "deg"}}},
        {"coordinateSystems",
         {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
        {"bodies", {{{"id", "cover"}, {"file", "cover.brep"}}, Box("raw", {-70, -70, 0}, {70, 70, 55})}},
        {"part", {{"id", "part"}, {"bodies", {"cover"}}, {"allowance", {{"common", 0}}}}},
        {"stock", {{"id", "stock"}, {"bodies", {"raw"}}}},
        {"tools",
         {{{"id", "mill-12"},
           {"logic", "CylinderMill"},
           {"parameters", {{"Diameter", 12}, {"CuttingLength", 60}, {"WorkingLength", 80}, {"Teeth", 3}}}}}},
        {"machinings",
         {{{"id", "profile"},
           {"strategy", "F85674DA-7CB1-4186-99B9-F443D38D9500"},
           {"tool", "mill-12"},
           {"parameters",
            {{"Geometry/SectionLevel/Numeric", 10}, {"Geometry/SectionLevel/TotalOffsetMode", false},
             {"Geometry/MinZ/Numeric", 0}, {"Geometry/MinZ/TotalOffsetMode", false}, {"Geometry/CutSide", "Outside"},
             {"Geometry/UseStock", true}, {"Strategy/StrategyType", "Profile"}, {"Strategy/DepthStep", 5}}}}}}};
    const fs::path document = scratch.Folder() / "cover.kcam.json";
    std::ofstream(document) << doc.dump(1);
    const Outcome run = RunCommand("cd '" + scratch.Folder().string() + "' && timeout 600 '" +
                                       (BinFolder() / "kavricam").string() + "' generate cover.kcam.json --out out",
                                   scratch.Folder() / "stdout", scratch.Folder() / "stderr");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const StageList stages = ReadStagesJson(scratch.Folder() / "out" / "profile.stages.json");

    Mesh part;
    const auto loaded = Kavri::Cam::LoadDocument(document);
    for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);
    CheckOptions space;
    space.tool = ToolShape::Flat(12 - 2 * kTolerance);
    space.tolerance = kTolerance;
    space.part = &part;
    space.clearanceHeight = 55;
    const auto gouges = CheckPath(stages, space);
    EXPECT_TRUE(gouges.empty()) << DescribeFaults(gouges).substr(0, 2000);

    // The rim is cut at the bottom all round: every point of the circle the
    // tool's centre runs on there lies near a cut.
    std::vector<P3> bottom;
    for (const PathMove& m : WalkMoves(stages)) {
        const P3& end = m.source->point;
        if (m.rapid || m.section != 4 || std::abs(end.z) > 1e-3 || std::abs(m.start.z) > 1e-3) continue;
        if (!m.Circular()) {
            bottom.push_back(end);
            continue;
        }
        // Along the arc, a degree apart.
        const P3& c = m.source->center;
        const double from = std::atan2(m.start.y - c.y, m.start.x - c.x), to = std::atan2(end.y - c.y, end.x - c.x);
        double sweep = to - from;
        if (m.source->normal.z > 0 && sweep <= 0) sweep += 2 * std::numbers::pi;
        if (m.source->normal.z < 0 && sweep >= 0) sweep -= 2 * std::numbers::pi;
        const int n = static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 180))) + 1;
        for (int k = 0; k <= n; ++k) {
            const double a = from + sweep * k / n;
            bottom.push_back({c.x + m.source->radius * std::cos(a), c.y + m.source->radius * std::sin(a), 0});
        }
    }
    ASSERT_FALSE(bottom.empty());
    for (int degree = 0; degree < 360; degree += 10) {
        const double a = degree * std::numbers::pi / 180, x = 66 * std::cos(a), y = 66 * std::sin(a);
        double nearest = std::numeric_limits<double>::infinity();
        for (const P3& p : bottom) nearest = std::min(nearest, std::hypot(p.x - x, p.y - y));
        EXPECT_LT(nearest, 2.0) << "at " << degree << " degrees";
    }
}

}  // namespace KAVRI_UNIT_ID
