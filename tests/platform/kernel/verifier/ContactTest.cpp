// Which tool part met the stock or the check model, by the tool's settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "Fixtures.h"

namespace KAVRI_UNIT_ID {

using namespace vtest;
namespace {

// A 10 mm flat (20 mm flute, 30 mm body) under a 30 mm wide, 20 mm tall holder.
misc::mwAutoPointer<cadcam::mwTool> WithHolder() {
    cadcam::mw2dContour<double> c;
    c.AddLine({0, 0}, {15, 0});
    c.AddLine({15, 0}, {15, 20});
    c.AddLine({15, 20}, {0, 20});
    c.AddLine({0, 20}, {0, 0});
    cadcam::mwHolderDefinition<double> holder(cadcam::mwRevolvedSolidDefinition<double>(c, 1));
    return Tool(new mwEndMill(10, holder, 20, 30, {}, 1));
}

mwvToolSettings Groups(std::initializer_list<std::pair<int, int>> on) {
    mwvToolSettings s;
    for (auto [group, flag] : on) s.groups[group][flag] = 1;
    return s;
}

}  // namespace

TEST(VerifierContact, RapidThroughTheStockReportsTheCuttingPart) {
    auto v = Make(1.0f, {Box({0, 0, 0}, {100, 100, 50})}, Flat(10));
    v->SetRapid(true);
    EXPECT_TRUE(v->MoveLine(At(-10, 50, 40), At(110, 50, 40)));
    const auto& r = v->GetLastMoveResult();
    EXPECT_EQ(r.contactCode, 1);
    EXPECT_EQ(r.rapidContact, 1);
    EXPECT_EQ(r.removed, 1);
    EXPECT_NEAR(r.penetration, 10, 1e-4);  // the column under the path: 40 .. 50
    EXPECT_EQ(r.toolId, 1);
    ASSERT_EQ(r.contacts.size(), 1u);
    EXPECT_EQ(r.contacts[0].group, 1);

    // Above the stock a rapid meets nothing; a feed move reports nothing at all.
    v->MoveLine(At(-10, 50, 51), At(110, 50, 51));
    EXPECT_EQ(v->GetLastMoveResult().contactCode, 0);
    EXPECT_EQ(v->GetLastMoveResult().penetration, -1.0f);
    v->SetRapid(false);
    EXPECT_TRUE(v->MoveLine(At(-10, 20, 40), At(110, 20, 40)));
    const auto& feed = v->GetLastMoveResult();
    EXPECT_EQ(feed.contactCode, 0);
    EXPECT_EQ(feed.rapidContact, 0);
    EXPECT_EQ(feed.removed, 1);
    EXPECT_EQ(feed.toolId, INT32_MIN);
    // All three moves are listed once, then the list starts again.
    EXPECT_EQ(v->GetMoveResults().size(), 3u);
    EXPECT_TRUE(v->GetMoveResults().empty());
}

// The holder's underside 0.01 mm into the top reports the holder bit; 0.01 mm
// above it nothing. Cutter and shank remove without reporting.
TEST(VerifierContact, HolderJustIntoTheTopReportsBitEight) {
    const auto settings = Groups({{0, mwvToolSettings::Removes}, {1, mwvToolSettings::Removes}, {3, mwvToolSettings::Reports}});
    struct Case {
        double holderBottom;
        int code;
    } cases[] = {{49.99, 8}, {50.01, 0}};
    for (const auto& c : cases) {
        auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, WithHolder(), settings);
        const double tip = c.holderBottom - 30;
        EXPECT_TRUE(v->MoveLine(At(30, 50, tip), At(70, 50, tip)));
        const auto& r = v->GetLastMoveResult();
        EXPECT_EQ(r.contactCode, c.code) << c.holderBottom;
        if (c.code) {
            EXPECT_NEAR(r.penetration, 0.01, 1e-4);
            ASSERT_EQ(r.contacts.size(), 1u);
            EXPECT_EQ(r.contacts[0].group, 4);
        }
        // The holder removed nothing: beside the slot the top is whole, and over the
        // slot the skin under the holder stays.
        EXPECT_FLOAT_EQ(Top(*v, 50, 63), 50);
        auto col = v->GetColumn(50, 50);
        ASSERT_EQ(col.size(), c.code ? 2u : 1u);
        EXPECT_FLOAT_EQ(col[0].second, static_cast<float>(tip));
    }
}

// The penetration is how far the tool went in normal to the surface: a rapid
// along the box's +X side (x 100) `into` mm into it reads `into`, not the side's
// height, at every cell; down onto the top, how far below it; along the wall a
// feed cut (x 55, on a column boundary), within half a cell.
TEST(VerifierContact, PenetrationIsHowFarInNormalToTheSurface) {
    struct Case {
        const char* name;
        float cell;
        double x, tipZ, depth, within;
        bool slotFirst = false;
    };
    const Case cases[] = {
        {"0.02 mm into the side, 1 mm cells", 1.0f, 104.98, 10, 0.02, 0.002},
        {"0.02 mm into the side, 0.5 mm cells", 0.5f, 104.98, 10, 0.02, 0.002},
        {"0.02 mm into the side, 0.1 mm cells", 0.1f, 104.98, 10, 0.02, 0.002},
        {"0.3 mm into the side, 0.5 mm cells", 0.5f, 104.7, 10, 0.3, 0.002},
        {"2 mm into the side, 0.5 mm cells", 0.5f, 103, 10, 2, 0.002},
        {"0.3 mm into the top", 0.5f, 50, 49.7, 0.3, 1e-4},
        {"0.3 mm into the wall a cut left", 0.5f, 50.3, 30, 0.3, 0.25, true},
        {"0.3 mm into the wall a cut left, 0.1 mm cells", 0.1f, 50.3, 30, 0.3, 0.05, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = Make(c.cell, {Box({0, 0, 0}, {100, 100, 50})}, Flat(10), Removing(true));
        // The slot x 45 to 55 along Y, down to z 20.
        if (c.slotFirst) v->MoveLine(At(50, -10, 20), At(50, 110, 20));
        v->SetRapid(true);
        // Down onto the top, or along Y beside a side from beyond the box to beyond it.
        if (c.x == 50) v->MoveLine(At(c.x, 50, 60), At(c.x, 50, c.tipZ));
        else v->MoveLine(At(c.x, -10, c.tipZ), At(c.x, 110, c.tipZ));
        const auto& r = v->GetLastMoveResult();
        EXPECT_EQ(r.contactCode & 1, 1);
        EXPECT_NEAR(r.penetration, c.depth, c.within);
    }
}

// A touch test reports and leaves the stock; a part that neither removes nor reports
// is ignored even in a rapid.
TEST(VerifierContact, TouchTestReportsWithoutRemoving) {
    auto v = Make(1.0f, {Box({0, 0, 0}, {100, 100, 50})}, Flat(10),
                  Groups({{0, mwvToolSettings::Removes}, {0, mwvToolSettings::TouchTest}}));
    const double before = v->GetStockVolume();
    EXPECT_FALSE(v->MoveLine(At(20, 50, 45), At(80, 50, 45)));
    EXPECT_EQ(v->GetLastMoveResult().contactCode, 1);
    EXPECT_EQ(v->GetLastMoveResult().removed, 0);
    EXPECT_DOUBLE_EQ(v->GetStockVolume(), before);

    v->SetToolSettings(mwvToolSettings{}, true);
    v->SetRapid(true);
    EXPECT_FALSE(v->MoveLine(At(20, 50, 45), At(80, 50, 45)));
    EXPECT_EQ(v->GetLastMoveResult().contactCode, 0);
}

// Marking colours what a reported contact touched and counts as a change.
TEST(VerifierContact, MarkingContactsRecolours) {
    auto v = Make(1.0f, {Box({0, 0, 0}, {100, 100, 50})}, Flat(10), Groups({{0, mwvToolSettings::TouchTest}}));
    v->SetTouchMarking({1, 1});
    EXPECT_TRUE(v->MoveLine(At(20, 50, 49), At(80, 50, 49)));
    EXPECT_EQ(v->GetLastMoveResult().recolored, 1);
    EXPECT_TRUE(v->GetLastMoveResult().AnyChange());
}

// The check model: contact when the tool goes into it, by the cutting part unless
// every part is asked for; switched off, never.
TEST(VerifierContact, CheckModelContact) {
    auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, WithHolder());
    v->SetCheckModel(Box({20, 20, 0}, {80, 80, 30}), true);
    v->MoveLine(At(50, 50, 31), At(60, 50, 31));
    EXPECT_EQ(v->GetLastMoveResult().checkModelContact, 0);
    v->MoveLine(At(50, 50, 29), At(60, 50, 29));
    const auto& r = v->GetLastMoveResult();
    EXPECT_EQ(r.checkModelContact, 1);
    ASSERT_FALSE(r.contacts.empty());
    EXPECT_EQ(r.contacts[0].group, 0);
    EXPECT_NEAR(r.contacts[0].depth, 1, 1e-4);

    // The holder (30 mm up) reaches into the model only when every part is tested.
    // Beside the model: the cutter stays outside, the holder (radius 15, from 25 up)
    // overlaps its edge.
    v->MoveLine(At(10, 50, -5), At(10, 50, -5));
    EXPECT_EQ(v->GetLastMoveResult().checkModelContact, 0);
    v->SetCheckModelOptions({1, {}});
    v->MoveLine(At(10, 50, -5), At(10, 50, -5));
    EXPECT_EQ(v->GetLastMoveResult().checkModelContact, 1);

    v->SetCheckModelSwitch(0);
    v->MoveLine(At(50, 50, 20), At(60, 50, 20));
    EXPECT_EQ(v->GetLastMoveResult().checkModelContact, 0);
}

// A tool tilted 30 degrees drilled into the block along its axis and drawn back
// the same way at rapid: the way back is cut, but for slivers thinner than the
// cut tolerance that the feed leaves standing, which are not material a rapid
// cuts; a rapid 0.1 mm beside the feed's line is.
TEST(VerifierContact, RapidBackOutOfATiltedPlungeCutsNothing) {
    const struct {
        double beside;
        bool cuts;
    } cases[] = {{0.0, false}, {0.1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beside);
        auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, Flat(10));
        const double s = std::sin(std::numbers::pi / 6), k = std::cos(std::numbers::pi / 6);
        const double top[3] = {40 + 25 * s, 50.3, 50 + 25 * k}, bottom[3] = {40 - 15 * s, 50.3, 50 - 15 * k};
        v->MoveLine(Tilted(top[0], top[1], top[2], 30), Tilted(bottom[0], bottom[1], bottom[2], 30));
        v->SetRapid(true);
        v->MoveLine(Tilted(bottom[0] + c.beside, bottom[1], bottom[2], 30),
                    Tilted(top[0] + c.beside, top[1], top[2], 30));
        EXPECT_EQ(v->GetLastMoveResult().rapidContact != 0, c.cuts);
    }
}

namespace {

// The tool's axis turned from +Z onto the unit `axis`.
mwvFrame Along(const double p[3], const double axis[3]) {
    mwvFrame f = At(p[0], p[1], p[2]);
    const double angle = std::acos(std::clamp(axis[2], -1.0, 1.0)), turn = std::hypot(axis[0], axis[1]);
    if (turn < 1e-12) return f;
    f.rotation[0] = static_cast<float>(std::cos(angle / 2));
    f.rotation[1] = static_cast<float>(-axis[1] / turn * std::sin(angle / 2));
    f.rotation[2] = static_cast<float>(axis[0] / turn * std::sin(angle / 2));
    return f;
}

}  // namespace

// Tilted rapids whose rim reaches a little into a box stock's top or side, the
// box placed anywhere against the columns: the rim's crescent is thinner than a
// cell, and the farthest point of the tool's end disc, worked out here from the
// axis, is 0.05 mm into the face (reported) or 0.05 mm clear of it (nothing).
TEST(VerifierContact, TiltedRapidsGrazingABoxStocksFacesAreReported) {
    std::mt19937 seed(125);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 40; ++k) {
        const float cell = k % 2 ? 1.0f : 0.5f;
        const int face = k / 2 % 5;  // 0 the top, then the sides +X, -X, +Y, -Y
        const double into = k / 10 % 2 ? -0.05 : 0.05;
        const double ox = cell * unit(seed), oy = cell * unit(seed);
        const double tilt = (25 + 40 * unit(seed)) * std::numbers::pi / 180;
        // The outward normal of the face, and the tool tilted away from it.
        double n[3] = {0, 0, 1}, along = 2 * std::numbers::pi * unit(seed);
        if (face > 0) {
            const double out = std::numbers::pi / 2 * std::vector<int>{0, 2, 1, 3}[face - 1];
            n[0] = std::round(std::cos(out)), n[1] = std::round(std::sin(out)), n[2] = 0;
            along = out + (unit(seed) - 0.5) * std::numbers::pi / 3;
        }
        const double axis[3] = {std::sin(tilt) * std::cos(along), std::sin(tilt) * std::sin(along), std::cos(tilt)};
        // The rim's farthest point against the face: the face's inward direction
        // less its part along the axis.
        const double an = axis[0] * n[0] + axis[1] * n[1] + axis[2] * n[2], across = std::sqrt(1 - an * an);
        double w[3], q[3], p[3];
        for (int d = 0; d < 3; ++d) w[d] = (-n[d] + axis[d] * an) / across;
        const double lo[2] = {ox, oy}, hi[2] = {ox + 100, oy + 70};
        if (face == 0) {
            q[0] = ox + 30 + 40 * unit(seed), q[1] = oy + 20 + 30 * unit(seed), q[2] = 30 - into;
        } else {
            const int a = face <= 2 ? 0 : 1;
            q[a] = (n[a] > 0 ? hi[a] : lo[a]) - n[a] * into;
            q[1 - a] = lo[1 - a] + (hi[1 - a] - lo[1 - a]) * (0.3 + 0.4 * unit(seed));
            q[2] = 15;
        }
        for (int d = 0; d < 3; ++d) p[d] = q[d] - 5 * w[d];
        double from[3];
        for (int d = 0; d < 3; ++d) from[d] = p[d] + 20 * n[d];
        SCOPED_TRACE(testing::Message() << "cell " << cell << " face " << face << " into " << into << " axis "
                                        << axis[0] << " " << axis[1] << " " << axis[2] << " box at " << ox << " " << oy);
        auto v = Make(cell, {Box({float(ox), float(oy), 0}, {float(ox + 100), float(oy + 70), 30})}, Flat(10, 30, 40));
        v->SetRapid(true);
        v->MoveLine(Along(from, axis), Along(p, axis));
        const auto& r = v->GetLastMoveResult();
        EXPECT_EQ(r.contactCode != 0, into > 0);
        if (into > 0) {
            EXPECT_GT(r.penetration, 0.03);
        }
    }
}

// Beside a cut the columns, not the box, say where the stock is: a tilted
// rapid whose rim passes 0.2 mm over a pocket's floor meets nothing.
TEST(VerifierContact, TiltedRapidOverACutFloorMeetsNothing) {
    auto v = Make(0.5f, {Box({0.2f, 0.3f, 0}, {100.2f, 70.3f, 30})}, Flat(10, 30, 40));
    for (double y = 20; y <= 50; y += 5) v->MoveLine(At(20, y, 20), At(80, y, 20));
    v->SetRapid(true);
    const double tilt = std::numbers::pi / 4, axis[3] = {std::sin(tilt), 0, std::cos(tilt)};
    const double p[3] = {50, 35, 20.2 + 5 * std::sin(tilt)}, from[3] = {30, 35, p[2]};
    v->MoveLine(Along(from, axis), Along(p, axis));
    EXPECT_EQ(v->GetLastMoveResult().contactCode, 0);
}

}  // namespace KAVRI_UNIT_ID
