// The engagement measure of the path checker on cuts whose angle is known: a
// slot takes the tool's whole front (180°), a straight side cut of width ae
// takes acos(1 - ae / r), a tool opening the bore of a small helix works at
// full width, and a link over the floor just cleared cuts nothing while one
// across uncut material bites.

#include "PathCheckerEngagement.h"

#include "ExactEngagement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

namespace {

constexpr int kApproach = 1, kWorking = 4, kLink = 5;
constexpr double kR = 3, kLevel = -5;

class Path {
public:
    Path& Start(P2 p, double z = kLevel) {
        Add("Rapid", {});
        Add("MoveFrom3D", {p.x, p.y, 10});
        Add("Feedrate", {});
        return Line({p.x, p.y, z});
    }
    Path& Section(int type) {
        if (open_) Add("SectionEnd", {});
        list_.stages.push_back(Stage("SectionBegin", {}));
        list_.stages.back().section = type;
        open_ = true;
        return *this;
    }
    Path& Line(P3 p) { return Add("Line3D", p); }
    Path& To(double x, double y) { return Line({x, y, kLevel}); }
    // Once round anticlockwise from the point ahead (+x) of the middle, the
    // middle moving from a to b on the way, in lines a degree long.
    Path& Loop(P2 a, P2 b, double radius) {
        const int n = 360;
        for (int k = 1; k <= n; ++k) {
            const double f = static_cast<double>(k) / n, t = 2 * std::numbers::pi * f;
            To(a.x + (b.x - a.x) * f + radius * std::cos(t), a.y + (b.y - a.y) * f + radius * std::sin(t));
        }
        return *this;
    }
    // Full turns of a helix about c (radius rh), from `from` down to the level.
    Path& Helix(P2 c, double rh, double from, int turns) {
        for (int t = 1; t <= turns; ++t) {
            CheckStage s = Stage("Arc3D", {c.x + rh, c.y, from + (kLevel - from) * t / turns});
            s.center = {c.x, c.y, s.point.z};
            s.radius = rh;
            s.turns = 0;
            list_.stages.push_back(s);
        }
        return *this;
    }
    StageList Done() {
        if (open_) Add("SectionEnd", {});
        open_ = false;
        return list_;
    }

private:
    static CheckStage Stage(const char* kind, P3 p) {
        CheckStage s;
        s.kind = kind;
        s.point = p;
        return s;
    }
    Path& Add(const char* kind, P3 p) {
        list_.stages.push_back(Stage(kind, p));
        return *this;
    }
    StageList list_;
    bool open_ = false;
};

EngagementOptions Block() {
    EngagementOptions o;
    o.material.polygons = {{{0, -20}, {60, -20}, {60, 20}, {0, 20}}};
    o.toolRadius = kR;
    o.top = 0;
    o.tolerance = 0.01;
    return o;
}

// The largest angle measured on the stages of one section type.
double Worst(const StageList& path, const EngagementOptions& o, bool link) {
    const EngagementReport r = MeasureEngagement(path, o);
    return link ? r.maxLinkAngleDeg : r.maxAngleDeg;
}

TEST(PathCheckerEngagement, KnownCutsReadTheirAngles) {
    const double side = StraightCutAngleDeg(1.2, kR);
    EXPECT_NEAR(side, 53.13, 0.01);
    struct Case {
        const char* name;
        StageList path;
        bool link;
        double lo, hi;
    };
    const Case cases[] = {
        // From outside into the block along its middle.
        {"slot", Path().Start({-5, 0}).Section(kWorking).To(40, 0).Done(), false, 178, 180},
        // Along the block's edge, 1.2 mm into it.
        {"side cut ae = 0.2 D", Path().Start({-5, 20 + kR - 1.2}).Section(kWorking).To(40, 20 + kR - 1.2).Done(),
         false, side - 2, side + 2},
        // The same at a stepover of 5 %: a cut a few of the raster's cells wide.
        {"side cut ae = 0.05 D", Path().Start({-5, 20 + kR - 0.3}).Section(kWorking).To(40, 20 + kR - 0.3).Done(), false,
         StraightCutAngleDeg(0.3, kR) - 2, StraightCutAngleDeg(0.3, kR) + 2},
        // A slot, then back over its floor.
        {"link over cleared floor", Path().Start({-5, 0}).Section(kWorking).To(40, 0).Section(kLink).To(-5, 0).Done(),
         true, 0, 0},
        // A slot, then a link crosswise into the block.
        {"link into material", Path().Start({-5, 0}).Section(kWorking).To(40, 0).Section(kLink).To(40, 8).Done(),
         true, 90, 180},
        // A link grazing the slot's wall from inside it: no cut.
        {"link along the slot's wall", Path().Start({-5, 0}).Section(kWorking).To(40, 0).Section(kLink).To(-5, 0.005).Done(),
         true, 0, 5},
        // Down a helix of radius 3 to the level: the floor of its bore stands
        // but where the helix ends, so the tool widening it works at full width.
        {"along the floor of a helix's bore",
         Path().Start({30, 0}, kLevel + 2).Section(kApproach).Helix({27, 0}, 3, kLevel + 2, 2).Section(kWorking)
             .To(27, -3).Done(),
         false, 170, 180},
        // The same with a turn at the level: the bore is open (the move stays inside it).
        {"round the floor of a helix's bore",
         Path().Start({30, 0}, kLevel + 2).Section(kApproach).Helix({27, 0}, 3, kLevel + 2, 2).Helix({27, 0}, 3, kLevel, 1)
             .Section(kWorking).To(28, -2).Done(),
         false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double angle = Worst(c.path, Block(), c.link);
        EXPECT_GE(angle, c.lo);
        EXPECT_LE(angle, c.hi);
    }
}

// Loops of a trochoid: each loop's edge runs along the face the loop before
// left, nearly parallel to it (radius 3 inside 3.75), so that a reading a
// cell outside the edge counts tens of degrees the tool never cuts. A loop
// round the same middle cuts nothing; one whose middle moves 0.07 mm on
// meets the face over acos(1 - 0.07 (3 + 0.75) / (3 x 0.75)), about 27°.
TEST(PathCheckerEngagement, LoopsAlongTheFaceTheLoopBeforeLeftReadWhatTheyCut) {
    for (const auto& [advance, lo, hi] : {std::tuple{0.0, 0.0, 3.0}, {0.07, 24.0, 30.0}}) {
        SCOPED_TRACE(advance);
        const P2 c{30, 0};
        const StageList path = Path()
                                   .Start({c.x + 0.75, c.y})
                                   .Section(kApproach)
                                   .Loop(c, c, 0.75)
                                   .Section(kWorking)
                                   .Loop(c, {c.x + advance, c.y}, 0.75)
                                   .Loop({c.x + advance, c.y}, {c.x + advance, c.y}, 0.75)
                                   .Done();
        const double angle = Worst(path, Block(), false);
        EXPECT_GE(angle, lo);
        EXPECT_LE(angle, hi);
    }
}

// A ring of material left between a bore and an annulus cut round it: the
// tool going round inside it, its edge along the ring, breaks off a ring a
// hundredth thick (under the measure's cell) but cuts one 0.2 mm thick over
// some 28° of its front.
TEST(PathCheckerEngagement, ARidgeThinnerThanACellBreaksOffAndAThickerOneIsCut) {
    for (const auto& [ring, lo, hi] : {std::tuple{0.01, 0.0, 1.0}, {0.2, 20.0, 30.0}}) {
        SCOPED_TRACE(ring);
        const P2 c{30, 0};
        // The bore sweeps to radius 4, the annulus from 4 + ring outwards.
        const StageList path = Path()
                                   .Start({c.x + 1, c.y})
                                   .Section(kApproach)
                                   .Loop(c, c, 1)
                                   .To(c.x + 7 + ring, c.y)
                                   .Loop(c, c, 7 + ring)
                                   .To(c.x + 1 + ring / 2, c.y)
                                   .Section(kWorking)
                                   .Loop(c, c, 1 + ring / 2)
                                   .Done();
        const double angle = Worst(path, Block(), false);
        EXPECT_GE(angle, lo);
        EXPECT_LE(angle, hi);
    }
}

// The exact measure on the same cuts, and where the raster misreads: the
// trochoid's loops along the face left before (a loop round the same middle
// reads a degree or two of the chords its circle is drawn in), and a ridge a
// hundredth thick that the tool's edge runs in, which stands inside the
// tool's circle over some 8 degrees of its front.
TEST(PathCheckerEngagement, ExactMeasureReadsKnownCuts) {
    const double side = StraightCutAngleDeg(1.2, kR), thin = StraightCutAngleDeg(0.3, kR);
    const P2 c{30, 0};
    const auto loops = [&](double advance) {
        return Path().Start({c.x + 0.75, c.y}).Section(kApproach).Loop(c, c, 0.75).Section(kWorking)
            .Loop(c, {c.x + advance, c.y}, 0.75).Loop({c.x + advance, c.y}, {c.x + advance, c.y}, 0.75).Done();
    };
    const auto ridge = [&](double ring) {
        return Path().Start({c.x + 1, c.y}).Section(kApproach).Loop(c, c, 1).To(c.x + 7 + ring, c.y)
            .Loop(c, c, 7 + ring).To(c.x + 1 + ring / 2, c.y).Section(kWorking).Loop(c, c, 1 + ring / 2).Done();
    };
    struct Case {
        const char* name;
        StageList path;
        bool link;
        double lo, hi;
    };
    const Case cases[] = {
        {"slot", Path().Start({-5, 0}).Section(kWorking).To(40, 0).Done(), false, 178, 180},
        {"side cut ae = 0.2 D", Path().Start({-5, 20 + kR - 1.2}).Section(kWorking).To(40, 20 + kR - 1.2).Done(), false,
         side - 1, side + 1},
        {"side cut ae = 0.05 D", Path().Start({-5, 20 + kR - 0.3}).Section(kWorking).To(40, 20 + kR - 0.3).Done(), false,
         thin - 1, thin + 1},
        {"link over cleared floor", Path().Start({-5, 0}).Section(kWorking).To(40, 0).Section(kLink).To(-5, 0).Done(), true,
         0, 0},
        {"link into material", Path().Start({-5, 0}).Section(kWorking).To(40, 0).Section(kLink).To(40, 8).Done(), true, 90,
         180},
        {"along the floor of a helix's bore",
         Path().Start({30, 0}, kLevel + 2).Section(kApproach).Helix({27, 0}, 3, kLevel + 2, 2).Section(kWorking)
             .To(27, -3).Done(),
         false, 170, 180},
        {"round the floor of a helix's bore",
         Path().Start({30, 0}, kLevel + 2).Section(kApproach).Helix({27, 0}, 3, kLevel + 2, 2).Helix({27, 0}, 3, kLevel, 1)
             .Section(kWorking).To(28, -2).Done(),
         false, 0, 1},
        {"loop round the same middle", loops(0), false, 0, 3},
        {"loop whose middle moves 0.07", loops(0.07), false, 24, 30},
        {"ridge 0.01 thick", ridge(0.01), false, 4, 12},
        {"ridge 0.2 thick", ridge(0.2), false, 24, 31},
    };
    ExactEngagementOptions o;
    o.area = Block().material;
    o.toolRadius = kR;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ExactEngagementReport r = MeasureExactEngagement(k.path, o);
        const double angle = k.link ? r.worstLink.angleDeg : r.worst.angleDeg;
        EXPECT_GE(angle, k.lo);
        EXPECT_LE(angle, k.hi);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
