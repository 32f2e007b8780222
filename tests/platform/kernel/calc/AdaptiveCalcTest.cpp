// Adaptive two-axis roughing (rough type 2) judged apart from the calculator:
// the engagement measured on a raster of the stock as the tool walks the
// path, the region cleared within the walls and allowance by the two-axis
// path checker, entries without plunges into material, the path's length.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <numbers>
#include <optional>
#include <string>

#include "Fixtures2D.h"
#include "PathChecker2D.h"
#include "PathCheckerEngagement.h"
#include "AdaptiveJudge.h"
#include "Sweeps.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace Calc2D;
using namespace Kavri::Testing;

std::vector<P2> CirclePoints(double cx, double cy, double r, int n = 180) {
    std::vector<P2> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// A closed outline of straight pieces and quarter arcs (corner radius r) around a rectangle.
std::vector<P2> RoundedRect(double x0, double y0, double x1, double y1, double r) {
    std::vector<P2> out;
    const double cx[4] = {x1 - r, x1 - r, x0 + r, x0 + r}, cy[4] = {y0 + r, y1 - r, y1 - r, y0 + r};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 16; ++i) {
            const double a = (-90.0 + 90.0 * c + 90.0 * i / 16) * std::numbers::pi / 180;
            out.push_back({cx[c] + r * std::cos(a), cy[c] + r * std::sin(a)});
        }
    return out;
}

// Two square rooms (side `room`, their outer corners round on radius r)
// joined in the middle of their facing sides by a corridor `length` long and
// `width` wide.
std::vector<P2> TwoRooms(double room, double length, double width, double r) {
    std::vector<P2> out;
    const auto arc = [&](double cx, double cy, double from) {
        for (int i = 0; i <= 16; ++i) {
            const double a = (from + 90.0 * i / 16) * std::numbers::pi / 180;
            out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    const double x1 = room + length, x2 = 2 * room + length, y0 = (room - width) / 2, y1 = (room + width) / 2;
    arc(r, r, 180), arc(room - r, r, 270);
    out.push_back({room, y0}), out.push_back({x1, y0});
    arc(x1 + r, r, 180), arc(x2 - r, r, 270), arc(x2 - r, room - r, 0), arc(x1 + r, room - r, 90);
    out.push_back({x1, y1}), out.push_back({room, y1});
    arc(room - r, room - r, 0), arc(r, room - r, 90);
    return out;
}

std::vector<Shape> Shapes() {
    Inputs bench;
    bench.pattern = 1;
    bench.bottom = -5;
    bench.depthStep = 5;
    bench.tolerance = 0.1;
    Shape pocket{"bench pocket with four islands", {{{0, 0}, {100, 0}, {100, 60}, {0, 60}}}, bench};
    // The length this clearing comes to here (9.25 m with the loops into the
    // square corners, the passes aimed 7 degrees under 1.1 times the straight
    // cut's engagement; its area over the stepover is about 4.6 m), with a little room.
    pocket.longest = 9450;
    for (auto [x, y] : {std::pair{25.0, 15.0}, {75.0, 15.0}, {25.0, 45.0}, {75.0, 45.0}})
        pocket.loops.push_back(CirclePoints(x, y, 6));

    // Narrow stepovers, as adaptive clearing is mostly run at: the finer
    // raster here reads a few degrees more than the planner's, which at a
    // straight cut's 37 degrees is more than the tenth allowed.
    Shape narrow = pocket;
    narrow.name = "the bench pocket at a stepover of 10 %";
    narrow.inputs.stepover = 0.6;
    narrow.longest = 0;

    Inputs two = bench;
    two.bottom = -8;
    two.depthStep = 4;
    Shape milling{"the milling example's pocket, two levels, 0.3 mm allowance", {RoundedRect(15, 20, 115, 80, 6)}, two, 0.3};
    for (auto [x, y] : {std::pair{45.0, 38.0}, {85.0, 38.0}, {45.0, 62.0}, {85.0, 62.0}})
        milling.loops.push_back(CirclePoints(x, y, 6));
    Shape smooth = milling;
    smooth.name = "the milling example's pocket, links on arcs of 1 mm";
    smooth.linkRadius = 1;

    Shape slot{"a slot 10 mm wide", {RoundedRect(0, 0, 50, 10, 5)}, bench};
    Shape ramped = slot;
    ramped.name = "the slot entered by a ramp: the smallest helix allowed does not fit";
    ramped.minHelixPercent = 100;
    Shape boss{"a boss inside its stock, entered from outside", {RoundedRect(10, 10, 40, 30, 4)}, bench};
    boss.inputs.cuttingSide = 0;
    boss.stock = {{0, 0}, {50, 0}, {50, 40}, {0, 40}};
    // At a narrow stepover the clearing leaves bands a few stepovers wide
    // along the walls; nibbled at from their ends, across, a crumb a pass,
    // the path came to sixteen times the area over the stepover. Taken along
    // their side, it is under three times that.
    Shape bands{"a pocket round one island at a stepover of 10 %", {{{0, 0}, {50, 0}, {50, 30}, {0, 30}}, CirclePoints(25, 15, 6)}, bench};
    bands.inputs.stepover = 0.6;
    bands.longest = 4 * (50 * 30 - std::numbers::pi * 36) / bands.inputs.stepover;
    // An island on a wall (a tongue from the top wall into the middle), an L
    // (its inner corner a convex one of the material) and a round pocket.
    Shape tongue{"a tongue from the top wall", {{{0, 0}, {60, 0}, {60, 40}, {35, 40}, {35, 15}, {25, 15}, {25, 40}, {0, 40}}}, bench};
    Shape ell{"an L", {{{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 50}, {0, 50}}}, bench};
    Shape round{"a round pocket", {CirclePoints(0, 0, 20, 360)}, bench};
    // Square corners at a narrow stepover: the slivers the loops into them
    // take are a few raster cells thin.
    Shape twoIslands{"a pocket round two islands at a stepover of 10 %",
                     {{{0, 0}, {60, 0}, {60, 40}, {0, 40}}, CirclePoints(18, 20, 5), CirclePoints(42, 20, 5)}, bench};
    twoIslands.inputs.stepover = 0.6;
    // Round corners and two round islands at a narrow stepover: the passes
    // between the islands run long along faces earlier passes left, where the
    // finer raster here reads most above the planner's.
    Shape roundCorners{"a round-cornered pocket round two islands at a stepover of 10 %",
                       {RoundedRect(0, 0, 70, 45, 8), CirclePoints(20, 22, 4), CirclePoints(48, 22, 4)}, bench};
    roundCorners.inputs.stepover = 0.6;
    // Channels with room across for the tool's centre to go round a small
    // loop in, but too little for a pass to turn in: a slot a quarter wider
    // than the tool, a corridor between two rooms, a long island near a wall.
    Shape wideSlot{"a slot 1.25 tool diameters wide", {RoundedRect(0, 0, 40, 7.5, 3.75)}, bench};
    // At a narrow stepover passes turn in the slot; those reaching its round
    // ends run along the wall there, the tool's edge nearly along it over a
    // long arc, round the sliver the passes before left by it.
    Shape wideSlot10 = wideSlot;
    wideSlot10.name = "a slot 1.25 tool diameters wide at a stepover of 10 %";
    wideSlot10.inputs.stepover = 0.6;
    Shape corridor{"a corridor 1.27 tool diameters wide between two rooms", {TwoRooms(30, 20, 7.6, 6)}, bench};
    Shape nearWall{"a long island 7.6 mm off a wall",
                   {{{0, 0}, {60, 0}, {60, 35}, {0, 35}}, RoundedRect(10, 35 - 7.6 - 8, 50, 35 - 7.6, 4)}, bench};
    // A narrow slot that turns a square corner: the loops along its middle
    // meet the corner's loops, with sides too short for either alone.
    Shape bentSlot{"an L-shaped slot 1.25 tool diameters wide",
                   {{{0, 0}, {40, 0}, {40, 7.5}, {7.5, 7.5}, {7.5, 30}, {0, 30}}}, bench};
    // At a stepover of 5 % the helix's bore is narrower than the channel:
    // the loops widen round it first, each along the face the one before left.
    // A slot 7 mm wide: loops of half a millimetre (a slot narrower still
    // is cut along its walls, see below).
    Shape slot7{"a slot 7 mm wide", {RoundedRect(0, 0, 40, 7, 3.5)}, bench};
    slot7.minHelixPercent = 5;
    Shape slot7at10 = slot7;
    slot7at10.name = "a slot 7 mm wide at a stepover of 10 %";
    slot7at10.inputs.stepover = 0.6;
    Shape wideSlot5 = wideSlot;
    wideSlot5.name = "a slot 1.25 tool diameters wide at a stepover of 5 %";
    wideSlot5.inputs.stepover = 0.3;
    Shape bentSlot10 = bentSlot;
    bentSlot10.name = "an L-shaped slot 1.25 tool diameters wide at a stepover of 10 %";
    bentSlot10.inputs.stepover = 0.6;
    // Square corners at a stepover of 5 %: the loops into them take slivers
    // thinner than the planning raster's cells.
    Shape fine{"a square pocket at a stepover of 5 %", {{{0, 0}, {30, 0}, {30, 20}, {0, 20}}}, bench};
    fine.inputs.stepover = 0.3;
    fine.longest = 4 * 30 * 20 / fine.inputs.stepover;
    // Pockets whose sides are under two tool diameters: the loops round one
    // corner would reach the next, and the run along the walls, coming down
    // the sides into the corners, takes what the loops leave there.
    Shape small{"a square pocket 10 by 11 mm", {{{0, 0}, {10, 0}, {10, 11}, {0, 11}}}, bench};
    Shape smaller{"a square pocket 9 by 11.4 mm at a stepover of 10 %", {{{0, 0}, {9, 0}, {9, 11.4}, {0, 11.4}}}, bench};
    smaller.inputs.stepover = 0.6;
    // A T (its bar 60 by 16 across the top, its stem 16 wide) and a slot
    // one and a half tool diameters wide, at stepovers of 5, 10 and 20 %.
    std::vector<Shape> stepped;
    Shape tee{"a T 60 by 40, its stem 16 wide", {{{0, 24}, {22, 24}, {22, 0}, {38, 0}, {38, 24}, {60, 24}, {60, 40}, {0, 40}}}, bench};
    Shape slot9{"a slot 9 mm wide", {RoundedRect(0, 0, 50, 9, 4.5)}, bench};
    for (const Shape* base : {&tee, &slot9})
        for (const double percent : {5.0, 10.0, 20.0}) {
            Shape at = *base;
            at.inputs.stepover = at.inputs.toolDiameter * percent / 100;
            at.name = base->name + " at a stepover of " + std::to_string(static_cast<int>(percent)) + " %";
            stepped.push_back(std::move(at));
        }
    std::vector<Shape> shapes{pocket,     milling,      slot,     boss,     ramped,   narrow, bands, smooth, tongue, ell,    round,
            twoIslands, roundCorners, wideSlot, corridor, nearWall, fine,   small, smaller, bentSlot,
            wideSlot10, bentSlot10, wideSlot5, slot7, slot7at10};
    shapes.insert(shapes.end(), stepped.begin(), stepped.end());
    return shapes;
}

// The adaptive clearing of a shape holds every rule (see JudgeAdaptiveClearing).
void ExpectAdaptiveClearingHolds(const Shape& shape) { EXPECT_EQ(JudgeAdaptiveClearing(shape), ""); }

// Each shape a case of its own, named after it. The suite leaves out a few
// shapes another shows at a second stepover; `make sweep` runs them all
// (tests/support/Sweeps.h).
const std::set<std::string> kSweepOnlyShapes = {
    "the bench pocket at a stepover of 10 %",
    "a T 60 by 40, its stem 16 wide at a stepover of 5 %",
    "a slot 9 mm wide at a stepover of 5 %",
    "an L-shaped slot 1.25 tool diameters wide at a stepover of 10 %",
    "a slot 7 mm wide at a stepover of 10 %",
};

std::string ShapeCaseName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// The shapes' places in Shapes(): those the suite runs, or all of them.
std::vector<std::size_t> ShapeCases(bool all) {
    const std::vector<Shape> shapes = Shapes();
    std::vector<std::size_t> cases;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (all || !kSweepOnlyShapes.contains(shapes[i].name)) cases.push_back(i);
    return cases;
}

class AdaptiveShape : public ::testing::TestWithParam<std::size_t> {};

TEST_P(AdaptiveShape, EngagementStaysWithinTheStepoverAndTheRegionIsCleared) {
    const Shape shape = Shapes().at(GetParam());
    SCOPED_TRACE(shape.name);
    ExpectAdaptiveClearingHolds(shape);
}

std::string AdaptiveShapeName(const ::testing::TestParamInfo<std::size_t>& info) {
    return ShapeCaseName(Shapes().at(info.param).name);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AdaptiveShape, ::testing::ValuesIn(ShapeCases(false)), AdaptiveShapeName);
INSTANTIATE_TEST_SUITE_P(Sweep, AdaptiveShape, ::testing::ValuesIn(SweepOnly(ShapeCases(true))), AdaptiveShapeName);

// Pockets made up from fixed seeds (rectangles with square and round
// corners, round islands, slots 1.1 to 2 tool diameters wide, L and T
// shapes, some open on a side, at stepovers of 5, 10 and 20 %): cleared
// adaptively by every rule, and in offsets within the walls, covered and in
// steps. Before the first six, the bench's that once broke the engagement
// bound: square slot ends 1.1 to 1.25 tool diameters wide (90, 170), a round
// corner a little wider than the tool at 5 % (155), and T's open across the
// bar, a band narrower than the tool left in the stock along the bar's wall
// into its square corners (104 at 5 %, 157 at 10 %); and pockets open on a
// side that ran the wrong way round along a wall beside the open side (65: a
// rectangle's, on the way to the run along the walls; 127: the outline beyond
// the stock, which is no wall) or cut into a round wall from the corner the
// open side makes with it (197); and an L open across its arm, whose arm
// keeps a band thinner than a loop needs in the stock along its wall, up to
// a wall across it (117). `make sweep` runs bench_pocket_sweep's 200.
class GeneratedPocket : public ::testing::TestWithParam<unsigned> {};

TEST_P(GeneratedPocket, IsClearedByEveryRule) { EXPECT_EQ(JudgeGeneratedPocket(GetParam()), ""); }

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPocket,
                         ::testing::Values(90u, 155u, 170u, 104u, 157u, 65u, 127u, 197u, 117u, 1u, 2u, 3u, 4u, 5u, 6u),
                         SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, GeneratedPocket, ::testing::ValuesIn(SweepOnly(Seeds(1, 200))), SeedName);

// Outlines no rectangle makes (random polygons with reflex corners, stars,
// polygon islands, necks between rooms, islands near a wall, outlines of
// arcs, at stepovers of 5 to 40 %): within the walls, every floor the tool
// reaches covered, the engagement measured exactly within the bound but
// where a warning says the tool cuts wider than the stepover allows, links
// within it too; floor left uncut only where a warning names the place. The suite runs a score of seeds that
// hold; `make sweep` runs the 200 (bench/README.md has their figures).
class GeneratedOutline : public ::testing::TestWithParam<unsigned> {};

const std::vector<unsigned> kSuiteOutlines = {1, 4, 5, 6, 8, 11, 12, 14, 15, 16, 18, 20, 21, 22, 23, 24, 25, 51, 52, 55, 59};

TEST_P(GeneratedOutline, IsClearedWithinTheBound) { EXPECT_EQ(JudgeGeneratedOutline(GetParam(), 0.1, true), ""); }

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedOutline, ::testing::ValuesIn(kSuiteOutlines), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, GeneratedOutline, ::testing::ValuesIn(SweepOnly(Seeds(1, 200))), SeedName);

// Material standing into the pocket from a wall on a round face: where the
// tool centre's way along the wall meets the arc round it, the area has a
// sharp corner whose one side bends away. The loops take it along that
// side's tangent; the run along the walls once took it at far over the
// bound (about 70 degrees at 14 %).
TEST(TwoAxisAdaptive, CornerWhereAWallMeetsARoundFaceKeepsTheBound) {
    Kavri::Testing::GeneratedPocket pocket;
    pocket.name = "a rectangle 30 x 22 with a bite r 5.5 standing in from its wall";
    pocket.stepoverShare = 0.14;
    std::vector<P2> loop{{0, 0}};
    const double bite = 5.5, bx = 14;
    const int n = 400;
    for (int i = 0; i <= n; ++i) {
        const double a = std::numbers::pi * (1 - static_cast<double>(i) / n);
        loop.push_back({std::round((bx + bite * std::cos(a)) * 1000) / 1000, std::round(bite * std::sin(a) * 1000) / 1000});
    }
    for (const P2 p : {P2{30, 0}, P2{30, 22}, P2{0, 22}}) loop.push_back(p);
    pocket.loops = {loop};
    EXPECT_EQ(JudgeOutline(pocket, 0.1, false), "");
}

// The loops into the tips of a star stop on an arc wider than the tool reaches
// from the tip itself, and the run along the walls goes round that arc too:
// the floor between is left, a few hundredths thick, and the warning names it.
TEST(TwoAxisAdaptive, TheTipOfASharpCornerTheLoopsStopShortOfIsNamed) {
    Kavri::Testing::GeneratedPocket pocket;
    pocket.name = "a star of 5 tips, r 25 and 12";
    pocket.stepoverShare = 0.34;
    std::vector<P2> loop;
    for (int i = 0; i < 10; ++i) {
        const double a = std::numbers::pi * i / 5, r = i % 2 ? 12 : 25;
        loop.push_back({std::round(r * std::cos(a) * 1000) / 1000, std::round(r * std::sin(a) * 1000) / 1000});
    }
    pocket.loops = {loop};
    EXPECT_EQ(JudgeOutline(pocket, 0.1, true), "");
}

// Two rooms joined by a neck narrower than 1.1 tool diameters, each too small
// for a bore of its own beside the one entered first: no pass gets through
// the neck (the run along the walls cuts it at full width), and the room past
// it is entered on its own and cleared, not left with a ring along its walls.
TEST(TwoAxisAdaptive, ARoomPastANeckNoPassGetsThroughIsEnteredOnItsOwn) {
    Kavri::Testing::GeneratedPocket pocket;
    pocket.name = "rooms 20 x 25 and 18 x 21 joined by a neck 6.5 mm wide, 10 long";
    pocket.stepoverShare = 0.15;
    pocket.loops = {{{0, 0}, {20, 0}, {20, 9.25}, {30, 9.25}, {30, 2}, {48, 2}, {48, 23}, {30, 23}, {30, 15.75}, {20, 15.75}, {20, 25}, {0, 25}}};
    std::vector<UncutPlace> named;
    EXPECT_EQ(JudgeOutline(pocket, 0.1, true, nullptr, &named), "");
    for (const UncutPlace& u : named) EXPECT_GT(std::hypot(u.x - 39, u.y - 12.5), 4) << "left uncut round " << u.x << ", " << u.y;
}

// A channel narrowing to an end cut off short: from a round back (the arc
// from its last point round to its first) along two sides to a short edge
// between them, its corners 4.5 mm apart.
std::vector<P2> NarrowingChannel() {
    const P2 a{8.82, -16.576}, d{18.67, 2.541}, m{(a.x + d.x) / 2, (a.y + d.y) / 2};
    std::vector<P2> out{a, {28.099, -15.785}, {27.355, -11.306}, d};
    const double r = std::hypot(d.x - m.x, d.y - m.y), from = std::atan2(d.y - m.y, d.x - m.x);
    for (int i = 1; i < 48; ++i) {
        const double t = from + std::numbers::pi * i / 48;
        out.push_back({std::round((m.x + r * std::cos(t)) * 1000) / 1000, std::round((m.y + r * std::sin(t)) * 1000) / 1000});
    }
    return out;
}

// Where the tool cannot keep the bound, the warning says where it cuts wider
// than the stepover allows, and the judge accepts bites there only: a neck a
// little over 1.1 tool diameters that the loops stop at the mouths of, cut
// at full width by the run along the walls; a channel narrowing to an end
// too narrow for loops, which the run along the walls takes across the
// tool's front. The square corners of a rectangle at a large stepover are
// taken within the bound, named nowhere: the last loops into them take
// slivers along the tool's edge that the planner's raster reads low; beside
// an island at 35 %, the last loop into a corner takes the sliver between
// the tool's edge and the end of its reach (once read beyond it, on nothing:
// 82 degrees against 79.8); beside one at 23 %, the passes leave a band all
// along a wall, and the loops into the corner at its top once came in along
// it from the corner at its foot, along the bottom wall into that corner
// (92 degrees against 63).
TEST(TwoAxisAdaptive, TheBoundIsKeptOrTheWarningSaysWhere) {
    struct Case {
        const char* name;
        std::vector<std::vector<P2>> loops;
        double stepoverShare;
        std::optional<P2> named;  // where the warning names a place
    };
    const std::vector<P2> island{{29.544, 16.364}, {19.489, 16.705}, {19.227, 10.726},
                                 {23.585, 6.787},  {26.456, 7.873},  {30.306, 13.199}};
    const Case cases[] = {
        {"rooms 21 x 24 and 20 x 20 joined by a neck 7 mm wide, 8 long at 32 %",
         {{{0, 0}, {21, 0}, {21, 8.5}, {29, 8.5}, {29, 2}, {49, 2}, {49, 22}, {29, 22}, {29, 15.5}, {21, 15.5}, {21, 24}, {0, 24}}},
         0.32, P2{25, 12}},
        {"a channel narrowing to an end 4.5 mm across at 35 %", {NarrowingChannel()}, 0.35, P2{25, -13}},
        {"a rectangle 64.6 x 47.8 at 28 %", {{{0, 0}, {64.6, 0}, {64.6, 47.8}, {0, 47.8}}}, 0.28, std::nullopt},
        {"a rectangle 48.46 x 30.11 round a hexagonal island at 35 %",
         {{{0, 0}, {48.464, 0}, {48.464, 30.11}, {0, 30.11}}, island}, 0.35, std::nullopt},
        {"a rectangle 43.39 x 41.38 round a hexagonal island at 23 %",
         {{{0, 0}, {43.39, 0}, {43.39, 41.379}, {0, 41.379}},
          {{27.389, 14.568}, {25.111, 18.341}, {20.394, 18.969}, {16.996, 16.053}, {21.173, 8.857}, {25.17, 9.226}}},
         0.23, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kavri::Testing::GeneratedPocket pocket;
        pocket.name = c.name;
        pocket.stepoverShare = c.stepoverShare;
        pocket.loops = c.loops;
        std::vector<UncutPlace> wide;
        EXPECT_EQ(JudgeOutline(pocket, 0.1, true, nullptr, nullptr, &wide), "");
        if (!c.named) {
            EXPECT_TRUE(wide.empty()) << wide.size() << " places named, the first round " << wide[0].x << ", " << wide[0].y;
            continue;
        }
        EXPECT_TRUE(std::any_of(wide.begin(), wide.end(), [&](const UncutPlace& u) {
            return std::hypot(u.x - c.named->x, u.y - c.named->y) <= u.across / 2 + 3;
        })) << "no place named near " << c.named->x << ", " << c.named->y;
    }
}

// Zig-zag: where no climbing pass starts, a conventional one does, at its own
// feed and its own share of the stepover; the clearing is then much shorter
// than climbing alone, which comes back through the cleared area after every
// pass across a band along a wall.
TEST(TwoAxisAdaptive, ZigZagAddsConventionalPassesAtTheirOwnStepoverAndFeed) {
    const Shape pocket = Shapes()[0];
    const Inputs& s = pocket.inputs;
    const double conventionalFeed = 777;
    const auto zigZag = [&](double conventionalPercent) {
        mwGeoLib geo = Adaptive(pocket);
        auto& mp = geo.GetMachParam();
        mp.SetCurMachType(1);
        mp.SetClimbStepoverAsMaxStepoverPercentage(100);
        mp.SetConventionalStepoverAsMaxStepoverPercentage(conventionalPercent);
        mp.SetConventionalFeedRate(conventionalFeed);
        return Stages(Calc(geo));
    };
    // The engagement of the climbing passes' places and of the conventional ones'.
    const EngagementOptions e = EngagementChecks(pocket);
    struct Split {
        std::vector<double> climbing, conventional;
        double link = 0;
        int plungesAndRapids = 0;
    };
    const auto engagement = [&](const StageList& stages, const std::map<int, double>& feedOf) {
        const EngagementReport report = MeasureEngagement(stages, e);
        Split out;
        for (std::size_t i = 0; i < report.angles.size(); ++i)
            (feedOf.at(report.angleStages[i]) == conventionalFeed ? out.conventional : out.climbing).push_back(report.angles[i]);
        out.link = report.maxLinkAngleDeg;
        out.plungesAndRapids = report.plunges + report.rapids;
        return out;
    };
    const auto feeds = [](const StageList& stages) {
        std::map<int, double> feedOf;
        for (const PathMove& m : WalkMoves(stages)) feedOf[m.stage] = m.feed;
        return feedOf;
    };

    mwGeoLib climbOnly = Adaptive(pocket);
    const StageList oneWay = Stages(Calc(climbOnly));
    const StageList stages = zigZag(100);
    EXPECT_LT(PathLength(stages), 0.85 * PathLength(oneWay));

    // Covered, within the walls, steps kept; the material on the left of the
    // travel along a wall only on conventional passes.
    const std::map<int, double> feedOf = feeds(stages);
    std::vector<TwoAxisFault> faults = CheckTwoAxisPath(stages, PlaneChecks(pocket));
    const auto wrongWay = std::partition(faults.begin(), faults.end(), [&](const TwoAxisFault& f) {
        return f.rule != "direction" || feedOf.at(f.stage) != conventionalFeed;
    });
    EXPECT_GT(std::distance(wrongWay, faults.end()), 0) << "no conventional pass along a wall";
    faults.erase(wrongWay, faults.end());
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);

    const Split full = engagement(stages, feedOf);
    const double limit = 1.1 * StraightCutAngleDeg(s.stepover, e.toolRadius);
    ASSERT_GT(full.conventional.size(), 1000u);
    EXPECT_LE(*std::max_element(full.climbing.begin(), full.climbing.end()), limit);
    EXPECT_LE(*std::max_element(full.conventional.begin(), full.conventional.end()), limit);
    EXPECT_LE(full.link, 5.0);
    EXPECT_EQ(full.plungesAndRapids, 0);

    // At half the stepover the conventional passes cut half as wide.
    const StageList narrow = zigZag(50);
    Split half = engagement(narrow, feeds(narrow));
    const auto nearlyAll = [](std::vector<double>& angles) {
        std::sort(angles.begin(), angles.end());
        return angles[angles.size() * 99 / 100];
    };
    EXPECT_LE(nearlyAll(half.conventional), 1.1 * StraightCutAngleDeg(s.stepover / 2, e.toolRadius));
    EXPECT_GT(nearlyAll(half.climbing), 1.1 * StraightCutAngleDeg(s.stepover / 2, e.toolRadius));
}

// With arc fitting the round runs of the passes become arcs that stay
// within the tolerance of the moves they stand for: far fewer moves to send.
TEST(TwoAxisAdaptive, ArcFittingTurnsTheRoundRunsIntoArcs) {
    mwGeoLib geo = Adaptive(Shapes()[0]);
    auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    tm.SetArcFitFactorFlg(true);
    tm.SetArcFitFactor(0.05);
    const cadcam::mwToolPath path = Calc(geo);
    std::size_t arcs = 0, covered = 0, lines = 0;
    for (const auto& section : path.GetAllSections())
        for (const auto& fit : section->GetFits()) {
            const auto* helix = dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get());
            if (!helix) {
                if (!dynamic_cast<const cadcam::mwTPLinkSection*>(section.get())) lines += fit->GetMoves().size();
                continue;
            }
            ++arcs;
            covered += fit->GetMoves().size();
            const auto& h = *helix->GetHelix();
            for (const auto& m : fit->GetMoves()) {
                const auto d = m->GetPosition() - h.GetCenter();
                EXPECT_NEAR(std::hypot(d.x(), d.y()), h.GetRadius(), 0.025 + 1e-9);
            }
        }
    EXPECT_GT(covered, 4 * (arcs + lines));
}

// The entry's size as the kernel object gives it (the ramp's helix, else a
// helical first lead-in, else half the tool; a zig-zag ramp's length), as the
// diameter of the tool centre's way, and the links at the level at the
// adaptive link feed.
TEST(TwoAxisAdaptive, TheEntrySizesAndTheLinkFeedAreTheKernelObjects) {
    struct Case {
        const char* name;
        std::function<void(mwTriangleMeshBasedTpCalcParams&, mwLinkParams&)> set;
        double helixRadius;  // of the tool centre; 0: a ramp
        double rampLength;   // the longest a ramp's leg may be
    };
    const Case cases[] = {
        {"the ramp's helix of 4 mm", [](auto& tm, auto&) { tm.SetRampType(1), tm.SetRampLengthPercent(400.0 / 6); }, 2, 0},
        {"a helical first lead-in of 5 mm (five turns down)",
         [](auto& tm, auto& links) {
             tm.SetRampType(0), tm.SetRampLengthPercent(0);
             auto& first = links.GetFirstEntry().GetLeadInController();
             first.SetUseFlg(true), first.SetUseDefaultFlg(false);
             first.GetLeadParams().SetType(4), first.GetLeadParams().SetArcDiaOverToolDia(500.0 / 6);
             first.GetLeadParams().SetArcSweep(1800);
         },
         2.5, 0},
        // Of the same type as a helix, but a quarter turn: its diameter is no helix's.
        {"a horizontal arc first lead-in of 6 mm",
         [](auto& tm, auto& links) {
             tm.SetRampType(0), tm.SetRampLengthPercent(0);
             auto& first = links.GetFirstEntry().GetLeadInController();
             first.SetUseFlg(true), first.SetUseDefaultFlg(false);
             first.GetLeadParams().SetType(4), first.GetLeadParams().SetArcDiaOverToolDia(100);
             first.GetLeadParams().SetArcSweep(90);
         },
         1.5, 0},
        {"no size given", [](auto& tm, auto&) { tm.SetRampType(0), tm.SetRampLengthPercent(0); }, 1.5, 0},
        {"a zig-zag ramp of 4.5 mm", [](auto& tm, auto&) { tm.SetRampType(2), tm.SetRampLengthPercent(75); }, 0, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bench pocket: room for a helix of 5 mm.
        Shape slot = Shapes()[0];
        mwGeoLib geo = Adaptive(slot);
        auto& mp = geo.GetMachParam();
        c.set(mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams(), mp.GetLinkParams());
        mp.SetAdaptiveLinkFeedRate(2500);
        const StageList stages = Stages(Calc(geo));

        // The first entry's moves at the level: the helix's last turn, or the ramp's way there.
        std::vector<P3> entry;
        bool linkAtLevel = false, working = false;
        for (const PathMove& m : WalkMoves(stages)) {
            const double level = slot.inputs.bottom;
            working = working || m.section == 4;
            if (!working && m.section == 1 && std::abs(m.source->point.z - level) < 1e-6) entry.push_back(m.source->point);
            if (m.section == 5 && !m.rapid && std::abs(m.start.z - level) < 1e-6 &&
                std::abs(m.source->point.z - level) < 1e-6) {
                linkAtLevel = true;
                EXPECT_DOUBLE_EQ(m.feed, 2500) << "link at stage " << m.stage;
            }
        }
        EXPECT_TRUE(linkAtLevel);
        ASSERT_GT(entry.size(), 1u);
        double widest = 0;
        for (const P3& a : entry)
            for (const P3& b : entry) widest = std::max(widest, std::hypot(a.x - b.x, a.y - b.y));
        if (c.helixRadius > 0) EXPECT_NEAR(widest, 2 * c.helixRadius, 0.1);
        else EXPECT_LE(widest, c.rampLength + 1e-6);
    }
}

// Two wide rooms joined by a corridor narrower than a few tool radii: each is
// entered by a helix at its middle (the second before the clearing reaches
// it through the corridor), and cleared round from there.
TEST(TwoAxisAdaptive, EachWideRoomIsEnteredByAHelixAtItsMiddle) {
    Shape rooms = Shapes()[0];
    rooms.loops = {{{0, 0}, {40, 0}, {40, 15}, {60, 15}, {60, 0}, {100, 0}, {100, 40}, {60, 40}, {60, 25}, {40, 25}, {40, 40}, {0, 40}}};
    mwGeoLib geo = Adaptive(rooms);
    const StageList stages = Stages(Calc(geo));
    // The helices: runs of approach moves that go down, round (more than a
    // few moves; a straight descent onto a start is one or two).
    std::vector<std::vector<P3>> entries;
    bool inEntry = false;
    for (const PathMove& m : WalkMoves(stages)) {
        const bool down = m.section == 1 && m.source->point.z < m.start.z - 1e-9;
        if (down && !inEntry) entries.emplace_back();
        if (down) entries.back().push_back(m.source->point);
        inEntry = down || (inEntry && m.section == 1);
    }
    std::erase_if(entries, [](const std::vector<P3>& points) { return points.size() < 8; });
    ASSERT_EQ(entries.size(), 2u);
    std::vector<P2> middles;
    for (const auto& points : entries) {
        P2 mean{0, 0};
        for (const P3& p : points) mean.x += p.x / points.size(), mean.y += p.y / points.size();
        middles.push_back(mean);
    }
    std::sort(middles.begin(), middles.end(), [](P2 a, P2 b) { return a.x < b.x; });
    EXPECT_NEAR(middles[0].x, 20, 1);
    EXPECT_NEAR(middles[0].y, 20, 1);
    EXPECT_NEAR(middles[1].x, 80, 1);
    EXPECT_NEAR(middles[1].y, 20, 1);

    // Within the walls, covered, climbing; the engagement within the bound.
    const auto faults = CheckTwoAxisPath(stages, PlaneChecks(rooms));
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
    const EngagementReport report = MeasureEngagement(stages, EngagementChecks(rooms));
    EXPECT_EQ(report.CountOver(1.1 * StraightCutAngleDeg(rooms.inputs.stepover, 3)), 0) << "worst " << report.maxAngleDeg;
}

// A slot 6.5 mm wide: the tool's centre has 0.5 mm across, too little for
// a loop to go round in, so the run along the walls takes it whole, once:
// the way to it from the entry goes at the level only where it takes no
// material, else it is cut as part of the run; no lap in a lead-in cuts the
// slot before the run goes round it again. Covered, no link in material.
TEST(TwoAxisAdaptive, ASlotTheToolNearlyFillsIsCutAlongItsWalls) {
    for (const double stepover : {1.2, 0.6}) {
        SCOPED_TRACE(stepover);
        Shape slot = Shapes()[2];
        slot.loops = {RoundedRect(0, 0, 40, 6.5, 3.25)};
        // (A helix small enough to fit, not a ramp, whose floor pass runs at the level.)
        slot.minHelixPercent = 2;
        slot.inputs.stepover = stepover;
        mwGeoLib geo = Adaptive(slot);
        const StageList stages = Stages(Calc(geo));
        const auto faults = CheckTwoAxisPath(stages, PlaneChecks(slot));
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
        const EngagementReport report = MeasureEngagement(stages, EngagementChecks(slot));
        EXPECT_LE(report.maxLinkAngleDeg, 5.0) << "at stage " << report.worstLinkStage;
        EXPECT_EQ(report.plunges + report.rapids, 0);
        // The moves at the level but the links: about once round the tool
        // centre's way (33.5 mm each way and its round ends).
        double cut = 0;
        for (const PathMove& m : WalkMoves(stages))
            if (m.placed && !m.rapid && m.section != 5 && std::abs(m.start.z - slot.inputs.bottom) < 1e-6 &&
                std::abs(m.source->point.z - slot.inputs.bottom) < 1e-6)
                cut += std::hypot(m.source->point.x - m.start.x, m.source->point.y - m.start.y);
        EXPECT_LT(cut, 1.2 * (2 * 33.5 + std::numbers::pi));
    }
}

// A corridor the tool fills (1.2 tool diameters wide) between two rooms: no
// pass gets through it, so the room beyond is entered by a helix of its own.
// Both rooms are cleared, and the engagement runs over the bound only with
// the tool's centre in the corridor, which the run along the walls cuts once.
TEST(TwoAxisAdaptive, ARoomBeyondACorridorTheToolFillsIsEnteredOnItsOwn) {
    Shape rooms = Shapes()[0];
    rooms.loops = {TwoRooms(30, 20, 7.2, 6)};
    mwGeoLib geo = Adaptive(rooms);
    const StageList stages = Stages(Calc(geo));
    const auto faults = CheckTwoAxisPath(stages, PlaneChecks(rooms));
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
    const EngagementReport report = MeasureEngagement(stages, EngagementChecks(rooms));
    EXPECT_LE(report.maxLinkAngleDeg, 5.0) << "at stage " << report.worstLinkStage;
    EXPECT_EQ(report.plunges + report.rapids, 0);
    std::map<int, P3> at;
    for (const PathMove& m : WalkMoves(stages)) at[m.stage] = m.source->point;
    const double limit = 1.1 * StraightCutAngleDeg(rooms.inputs.stepover, 3);
    for (std::size_t i = 0; i < report.angles.size(); ++i) {
        if (report.angles[i] <= limit) continue;
        const P3 p = at.at(report.angleStages[i]);
        EXPECT_TRUE(p.x > 30 - 3 - 0.5 && p.x < 50 + 3 + 0.5)
            << report.angles[i] << " deg at (" << p.x << ", " << p.y << "), stage " << report.angleStages[i];
    }
}

// With a finishing pass the clearing stays the spacing off the walls and the
// last cut of each level runs along them at the allowance.
TEST(TwoAxisAdaptive, AFinishingPassRunsAlongTheWallsLast) {
    Shape slot = Shapes()[2];
    mwGeoLib geo = Adaptive(slot);
    auto& wf = geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wf.SetProfilePassFlg(true);
    wf.SetProfilePassSpacing(0.5);
    const StageList stages = Stages(Calc(geo));
    TwoAxisCheckOptions plane;
    plane.area = MaterialOf(slot);
    plane.toolRadius = 3;
    plane.tolerance = slot.inputs.tolerance;
    plane.top = slot.inputs.top;
    plane.bottom = slot.inputs.bottom;
    plane.clearanceHeight = slot.inputs.clearance;
    const auto faults = CheckTwoAxisPath(stages, plane);
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);

    // The points of the last working section, and the nearest any earlier cut comes to the wall.
    std::vector<P3> last;
    double closestBefore = 1e9;
    bool working = false;
    for (const CheckStage& st : stages.stages) {
        if (st.kind == "SectionBegin") {
            working = st.section == 4;
            if (working) {
                for (const P3& p : last) closestBefore = std::min(closestBefore, plane.area.Distance({p.x, p.y}));
                last.clear();
            }
        }
        if (st.kind == "Line3D" && working) last.push_back(st.point);
    }
    ASSERT_GT(last.size(), 10u);
    for (const P3& p : last) EXPECT_NEAR(plane.area.Distance({p.x, p.y}), 3.0, 0.1);
    EXPECT_GT(closestBefore, 3.0 + 0.5 - 0.1);
}

// With a link radius the tool leaves each pass and enters the next on arcs
// of at most that radius, tangent to both, where they keep off the material
// (else straight, or on an arc at one end); without one it turns where the
// link meets the pass.
TEST(TwoAxisAdaptive, LinksTurnOnArcsOfTheLinkRadius) {
    const double linkFeed = 2500;
    // Where a link at the level meets a pass, and how many of those turn by
    // no more than an arc's first chord does (half its step: about 13 degrees
    // at the cut tolerance here).
    struct Joints {
        int count = 0, tangent = 0;
    };
    const auto joints = [&](double radius) {
        Shape pocket = Shapes()[0];
        pocket.linkRadius = radius;
        mwGeoLib geo = Adaptive(pocket);
        geo.GetMachParam().SetAdaptiveLinkFeedRate(linkFeed);
        const StageList stages = Stages(Calc(geo));
        const std::vector<PathMove> moves = WalkMoves(stages);
        const double level = pocket.inputs.bottom;
        const auto flat = [&](const PathMove& m) {
            return !m.rapid && !m.Circular() && std::abs(m.start.z - level) < 1e-6 && std::abs(m.source->point.z - level) < 1e-6;
        };
        Joints out;
        for (std::size_t i = 1; i < moves.size(); ++i) {
            const PathMove &a = moves[i - 1], &b = moves[i];
            if (!flat(a) || !flat(b) || (a.feed == linkFeed) == (b.feed == linkFeed)) continue;
            const P2 u{a.source->point.x - a.start.x, a.source->point.y - a.start.y};
            const P2 v{b.source->point.x - b.start.x, b.source->point.y - b.start.y};
            if (std::min(std::hypot(u.x, u.y), std::hypot(v.x, v.y)) < 1e-9) continue;
            const double turn = std::abs(std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y));
            ++out.count;
            if (turn < 15 * std::numbers::pi / 180) ++out.tangent;
        }
        return out;
    };
    const Joints straight = joints(0), round = joints(1);
    ASSERT_GT(straight.count, 100);
    EXPECT_LT(straight.tangent, straight.count / 5);
    // Links round islands and those leaving a pass at a wall keep a corner or two.
    EXPECT_GT(round.tangent, round.count / 2) << round.tangent << " of " << round.count;
}

// Links longer than the threshold run as the large gaps along the cut say:
// up to the clearance plane, or up by the rapid gap (under the plane here),
// where planned they stay at the level or over the material; the safe
// distance holds links at the level off the material. Each path holds every
// rule: no link through material.
TEST(TwoAxisAdaptive, LongLinksRunAsTheirActionSaysAndLinksKeepTheSafeDistance) {
    struct Heights {
        int atClearance = 0, lifted = 0;
        double length = 0;
    };
    const auto heights = [](const Shape& shape) {
        mwGeoLib geo = Adaptive(shape);
        const StageList stages = Stages(Calc(geo));
        const std::vector<PathMove> moves = WalkMoves(stages);
        std::size_t first = moves.size(), last = 0;
        for (std::size_t i = 0; i < moves.size(); ++i)
            if (moves[i].source->point.z <= shape.inputs.bottom + 1e-6) first = std::min(first, i), last = i;
        Heights out;
        out.length = PathLength(stages);
        for (std::size_t i = first; i <= last && i < moves.size(); ++i) {
            const double z = moves[i].source->point.z;
            if (z >= shape.inputs.clearance - 1e-6) ++out.atClearance;
            else if (z > shape.inputs.bottom + 1e-6) ++out.lifted;
        }
        return out;
    };
    Shape planned = Shapes()[0];
    planned.inputs.clearance = 40;  // the rapid gap stays under it
    planned.longest = 0;  // rising links run longer
    planned.linkThresholdFactor = 2;
    Shape plane = planned, rapid = planned, threshold = planned, safe = planned;
    plane.name = "long links to the clearance plane", plane.longLinkAction = 2;
    rapid.name = "long links up by the rapid gap", rapid.longLinkAction = 5;
    threshold.name = "every link up by the rapid gap", threshold.longLinkAction = 5, threshold.linkThresholdFactor = 0;
    safe.name = "links 1 mm off the material", safe.linkSafeDistance = 1;
    const Heights p0 = heights(planned), p2 = heights(plane), p5 = heights(rapid), all = heights(threshold),
                  s1 = heights(safe);
    EXPECT_EQ(p0.atClearance, 0);
    EXPECT_GT(p2.atClearance, 0);
    EXPECT_EQ(p5.atClearance, 0);
    EXPECT_GT(p5.lifted, p0.lifted);
    EXPECT_GT(all.lifted, p5.lifted);
    EXPECT_NE(s1.length, p0.length);
    for (const Shape* shape : {&plane, &rapid, &threshold, &safe}) EXPECT_EQ(JudgeAdaptiveClearing(*shape), "") << shape->name;
}

// Between passes, and from the finishing pass round one island to the next,
// the tool goes over the material round what stands between rather than up to
// the clearance plane: on one level it is up there only before the first cut
// and after the last.
TEST(TwoAxisAdaptive, OnOneLevelTheToolIsAtTheClearancePlaneOnlyBeforeAndAfter) {
    const Shape pocket = Shapes()[0];
    mwGeoLib geo = Adaptive(pocket);
    auto& wf = geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wf.SetProfilePassFlg(true);
    wf.SetProfilePassSpacing(0.5);
    const StageList stages = Stages(Calc(geo));
    const std::vector<PathMove> moves = WalkMoves(stages);
    std::size_t first = moves.size(), last = 0;
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (moves[i].source->point.z <= pocket.inputs.bottom + 1e-6) first = std::min(first, i), last = i;
    ASSERT_LT(first, last);
    for (std::size_t i = first; i <= last; ++i)
        EXPECT_LT(moves[i].source->point.z, pocket.inputs.clearance - 1e-6) << "stage " << moves[i].stage;
}

// The same inputs give the same path, on one thread as on all, and the
// calculation reports its progress on the way.
TEST(TwoAxisAdaptive, TheSameInputsGiveTheSamePathWithProgressOnTheWay) {
    struct Handler : mwUpdateHandler {
        std::vector<int> reports;
        void ReportProgress(const mwProgressInfo&, int p) override { reports.push_back(p); }
        bool IsAborted() override { return false; }
    } h;
    mwGeoLib geo = Adaptive(Shapes()[2]);
    geo.SetUpdateHandler(&h);
    const StageList first = Stages(Calc(geo));
    const StageList second = [&] {
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        return Stages(Calc(geo));
    }();
    ASSERT_EQ(first.stages.size(), second.stages.size());
    for (std::size_t i = 0; i < first.stages.size(); ++i) {
        ASSERT_EQ(first.stages[i].kind, second.stages[i].kind) << i;
        ASSERT_EQ(first.stages[i].point.x, second.stages[i].point.x) << i;
        ASSERT_EQ(first.stages[i].point.y, second.stages[i].point.y) << i;
    }
    // Between the start and the end, more than a few reports of a share growing.
    EXPECT_GT(h.reports.size(), 10u);
    EXPECT_TRUE(std::is_sorted(h.reports.begin(), h.reports.begin() + h.reports.size() / 2));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
