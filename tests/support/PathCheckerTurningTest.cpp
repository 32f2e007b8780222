// The turning rules of the path checker on small hand-made paths: an insert
// against a shoulder, on either side and in a turned frame, rapids through the
// stock, face pass spacing and cut-off depth and pecks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PathCheckerTurning.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Testing;

CheckStage Stage(const char* kind) {
    CheckStage s;
    s.kind = kind;
    return s;
}

// Maps (x, z) of a frame's XZ plane (and y off it) into the model.
P3 ToModel(const HoleFrame& f, double x, double z, double y = 0) {
    const P3 ya{f.zAxis.y * f.xAxis.z - f.zAxis.z * f.xAxis.y, f.zAxis.z * f.xAxis.x - f.zAxis.x * f.xAxis.z,
                f.zAxis.x * f.xAxis.y - f.zAxis.y * f.xAxis.x};
    const P3 xa = f.xAxis, za = f.zAxis;
    return {f.origin.x + x * xa.x + y * ya.x + z * za.x, f.origin.y + x * xa.y + y * ya.y + z * za.y,
            f.origin.z + x * xa.z + y * ya.z + z * za.z};
}

// A path in a machine frame's XZ plane: (x, z) points with a feed or a rapid,
// each group in a section of the given host type.
struct PathMaker {
    HoleFrame frame;
    StageList list;
    bool started = false, placed = false;
    void Section(int type) {
        if (started) list.stages.push_back(Stage("SectionEnd"));
        CheckStage s = Stage("SectionBegin");
        s.section = type;
        list.stages.push_back(s);
        started = true;
    }
    void Go(double x, double z, bool rapid, double y = 0) {
        CheckStage line = Stage(placed ? "Line3D" : "MoveFrom3D");
        line.point = ToModel(frame, x, z, y);
        if (placed) {
            CheckStage feed = Stage(rapid ? "Rapid" : "Feedrate");
            feed.feed = 100;
            list.stages.push_back(feed);
        }
        list.stages.push_back(line);
        placed = true;
    }
};

// A Ø20 pin on a Ø30 collar: the shoulder face at z = -20 looks towards +Z.
Region Shaft() { return Region{{{{0, -50}, {15, -50}, {15, -20}, {10, -20}, {10, 0}, {0, 0}}}}; }

// A 3 mm square insert beside its tip, towards +Z and away from the axis.
TurningInsert Square() { return TurningInsert{{{0, 0}, {3, 0}, {3, -3}, {0, -3}}, {0, 0}, 0.0}; }

// Maps (x, z) of the plane into a frame turned 30 degrees about Y and moved.
HoleFrame Turned() {
    const double a = 30 * 3.14159265358979323846 / 180;
    return HoleFrame{{5, -2, 7}, {std::cos(a), 0, -std::sin(a)}, {std::sin(a), 0, std::cos(a)}};
}

bool Has(const std::vector<TurningFault>& faults, const std::string& rule) {
    return std::any_of(faults.begin(), faults.end(), [&](const TurningFault& f) { return f.rule == rule; });
}

TEST(PathCheckerTurning, InsertAgainstAShoulder) {
    struct Case {
        const char* name;
        double offset;  // of the insert's tip from the shoulder face
        double side;
        bool turned;
        bool gouge;
    };
    const Case cases[] = {
        {"0.05 mm into the shoulder", -0.05, 1, false, true},
        {"0.01 mm clear", 0.01, 1, false, false},
        {"mirrored, 0.05 mm into it", -0.05, -1, false, true},
        {"mirrored, 0.01 mm clear", 0.01, -1, false, false},
        {"turned frame, 0.05 mm into it", -0.05, 1, true, true},
        {"turned frame, 0.01 mm clear", 0.01, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurningCheckOptions o;
        o.part = Shaft();
        o.insert = Square();
        o.side = c.side;
        if (c.turned) o.mcs = Turned();
        PathMaker p;
        p.frame = o.mcs;
        p.Section(4);
        // Down the shoulder face from outside the collar to above the pin.
        const double z = -20 + c.offset;
        p.Go(c.side * 17, z, false);
        p.Go(c.side * 12, z, false);
        const auto faults = CheckTurningPath(p.list, o);
        EXPECT_EQ(Has(faults, "gouge"), c.gouge) << DescribeTurningFaults(faults);
        EXPECT_FALSE(Has(faults, "side") || Has(faults, "plane")) << DescribeTurningFaults(faults);
    }
}

// An arc over the pin between the same ends: the short way it dips into
// the pin though its chord stays clear; the long way round it stays out.
TEST(PathCheckerTurning, ArcsAreFollowedNotTheirChords) {
    for (double normalY : {-1.0, 1.0}) {
        SCOPED_TRACE(normalY);
        TurningCheckOptions o;
        o.part = Shaft();
        o.insert = Square();
        PathMaker p;
        p.Section(4);
        p.Go(10.2, -5, false);
        CheckStage arc = Stage("Arc3D");
        arc.point = {10.2, 0, -15};
        arc.center = {10.2 + std::sqrt(11.0), 0, -10};
        arc.normal = {0, normalY, 0};
        arc.radius = 6;
        p.list.stages.push_back(arc);
        const auto faults = CheckTurningPath(p.list, o);
        EXPECT_EQ(Has(faults, "gouge"), normalY < 0) << DescribeTurningFaults(faults);
    }
}

TEST(PathCheckerTurning, PlaneSideAndRapidsThroughTheStock) {
    TurningCheckOptions o;
    o.insert = Square();
    o.stock = Region{{{{0, -60}, {22.5, -60}, {22.5, 2}, {0, 2}}}};
    PathMaker p;
    p.Section(5);
    p.Go(30, 5, true);
    p.Go(30, -10, true);  // outside the bar: fine
    p.Go(20, -10, true);  // into the bar in rapid
    p.Go(-1, -10, true);  // past the axis
    p.Go(5, -10, true, 0.5);  // off the plane
    const auto faults = CheckTurningPath(p.list, o);
    EXPECT_TRUE(Has(faults, "rapid"));
    EXPECT_TRUE(Has(faults, "side"));
    EXPECT_TRUE(Has(faults, "plane"));
    for (const auto& f : faults) EXPECT_NE(f.stage, 4) << "the first rapid runs outside the bar";
}

TEST(PathCheckerTurning, RapidsMayCrossWhatTheFeedsCutAway) {
    TurningCheckOptions o;
    o.insert = Square();
    o.stock = Region{{{{0, -60}, {22.5, -60}, {22.5, 2}, {0, 2}}}};
    // A facing cut at z 0 takes the 2 mm beyond the face; rapids back out
    // along z 0.5 run where it cut, along z -1 through the bar.
    for (const double z : {0.5, -1.0}) {
        SCOPED_TRACE(z);
        PathMaker p;
        p.Section(5);
        p.Go(30, 5, true);
        p.Go(30, 0, true);
        p.Section(4);
        p.Go(0, 0, false);
        p.Section(5);
        p.Go(0, z, false);
        p.Go(30, z, true);
        EXPECT_EQ(Has(CheckTurningPath(p.list, o), "rapid"), z < 0);
    }
}

// A chuck gripping the bar at z -60 to -50: the insert may come near it along
// a cut or a rapid but not into it.
TEST(PathCheckerTurning, NoMoveIntoTheFixture) {
    struct Case {
        const char* name;
        bool rapid;
        double endZ;  // of a move along z at x 25 towards the chuck
        bool fault;
    };
    const Case cases[] = {{"feed 0.5 mm short", false, -49.5, false},
                          {"feed 0.5 mm into it", false, -50.5, true},
                          {"rapid 0.5 mm into it", true, -50.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurningCheckOptions o;
        o.insert = Square();
        o.fixture = Region{{{{0, -60}, {35, -60}, {35, -50}, {0, -50}}}};
        PathMaker p;
        p.Section(c.rapid ? 5 : 4);
        p.Go(25, -40, c.rapid);
        p.Go(25, c.endZ, c.rapid);
        EXPECT_EQ(Has(CheckTurningPath(p.list, o), "fixture"), c.fault);
    }
}

// Face passes from X 31 to 10 at the given levels, each in a working section.
StageList FacePasses(const std::vector<double>& levels) {
    PathMaker p;
    p.Section(5);
    p.Go(31, levels.front() + 2, true);
    for (double z : levels) {
        p.Section(5);
        p.Go(31, z, true);
        p.Section(4);
        p.Go(10, z, false);
        p.Go(10, z + 1, false);
    }
    return p.list;
}

TEST(PathCheckerTurning, FacePassesAtMostTheStepApartEndingOnTheFace) {
    struct Case {
        const char* name;
        std::vector<double> levels;
        const char* fault;  // nullptr: none
    };
    const Case cases[] = {
        {"2 mm apart onto the allowance", {4.5, 2.5, 0.5}, nullptr},
        {"a gap wider than the step", {5.0, 0.5}, "face step"},
        {"last pass short of the face", {4.5, 2.5, 1.0}, "face last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurningCheckOptions o;
        o.insert = Square();
        o.face = TurningFaceRule{0.0, 2.0, 0.5};
        const auto faults = CheckTurningPath(FacePasses(c.levels), o);
        if (c.fault) EXPECT_TRUE(Has(faults, c.fault)) << DescribeTurningFaults(faults);
        else EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
    }
}

// The path carries a point 1 mm below the square insert's tip: the last pass
// ends on the face where the insert does, not where that point lies.
TEST(PathCheckerTurning, FaceLastPassIsJudgedWhereTheInsertComesNearestThePart) {
    TurningCheckOptions o;
    o.insert = TurningInsert{{{0, 0}, {3, 0}, {3, -3}, {0, -3}}, {-1, 0}, 0.0};
    o.face = TurningFaceRule{0.0, 2.0, 0.5};
    EXPECT_TRUE(CheckTurningPath(FacePasses({3.5, 1.5, -0.5}), o).empty());
    EXPECT_TRUE(Has(CheckTurningPath(FacePasses({4.5, 2.5, 0.5}), o), "face last"));
}

// A rough of a Ø20 bar down to Ø12 in levels 1 mm apart along Z: the first
// level is to take no more than the step off the bar.
TEST(PathCheckerTurning, RoughFirstLevelAtMostTheStepOffTheStock) {
    const auto rough = [](const std::vector<double>& levels) {
        PathMaker p;
        for (double x : levels) {
            p.Section(5);
            p.Go(x, 5, true);
            p.Section(4);
            p.Go(x, -40, false);
            p.Go(x + 1, -39, false);
        }
        return p.list;
    };
    TurningCheckOptions o;
    o.insert = Square();
    o.stock = Region{{{{0, -50}, {10, -50}, {10, 0}, {0, 0}}}};
    TurningRoughRule r;
    r.step = 1.0;
    r.within = 100;
    o.rough = r;
    EXPECT_FALSE(Has(CheckTurningPath(rough({9, 8, 7, 6}), o), "rough first"));
    EXPECT_TRUE(Has(CheckTurningPath(rough({7.5, 6.5, 5.5}), o), "rough first"));
}

// The square insert with its corner at the tip rounded R0.8: the nose's
// centre lies 0.8 out from the tip and 0.8 along +Z.
TurningInsert Nosed() {
    TurningInsert insert{{{3, 0}, {3, -3}, {0, -3}}, {0, 0}, 0.0};
    for (int k = 0; k <= 6; ++k) {
        const double a = 3.14159265358979323846 * (1.0 + k / 12.0);  // from -u round to -v
        insert.contour.push_back({0.8 + 0.8 * std::cos(a), -0.8 - 0.8 * std::sin(a)});
    }
    return insert;
}

// Facing the end of a bar down to the axis: the pass reaches the axis when the
// nose's point that cuts the face does, the tip then 0.8 past the axis.
TEST(PathCheckerTurning, FacePassesReachTheAxisWithTheNose) {
    struct Case {
        const char* name;
        double innerX, overtravel;
        const char* fault;
    };
    const Case cases[] = {
        {"the nose's centre to the axis", -0.8, 0.8, nullptr},
        {"the tip to the axis leaves a stub", 0.0, 0.8, "face axis"},
        {"past the axis with no overtravel allowed", -0.8, 0.0, "side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurningCheckOptions o;
        o.insert = Nosed();
        o.axisOvertravel = c.overtravel;
        o.face = TurningFaceRule{0.0, 2.0, 0.5, true, -1.0};
        PathMaker p;
        p.Section(5);
        p.Go(31, 2.5, true);
        p.Go(31, 0.5, true);
        p.Section(4);
        p.Go(c.innerX, 0.5, false);
        const auto faults = CheckTurningPath(p.list, o);
        if (c.fault) EXPECT_TRUE(Has(faults, c.fault)) << DescribeTurningFaults(faults);
        else EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
    }
}

// Feeds kept within 1 mm of the bar: a feed from 30 mm out runs through the
// air; one that starts 0.8 mm off the bar does not.
TEST(PathCheckerTurning, FeedsThroughTheAirAreFound) {
    for (const double from : {30.0, 23.3}) {
        SCOPED_TRACE(from);
        TurningCheckOptions o;
        o.insert = Square();
        o.stock = Region{{{{0, -60}, {22.5, -60}, {22.5, 2}, {0, 2}}}};
        o.feedReach = 1.0;
        PathMaker p;
        p.Section(5);
        p.Go(from, -10, true);
        p.Section(4);
        p.Go(20, -10, false);
        EXPECT_EQ(Has(CheckTurningPath(p.list, o), "feed in air"), from > 25);
    }
}

TEST(PathCheckerTurning, CutOffDownToTheInsideRadiusInPecks) {
    struct Case {
        const char* name;
        std::vector<double> xs;  // the plunge's X in order
        const char* fault;
    };
    const Case cases[] = {
        {"pecks of 5 backed off", {25.4, 20.4, 20.9, 20.4, 15.4, 10.4, 5.4, 4}, nullptr},
        {"a peck deeper than the step", {25.4, 20.4, 10.4, 4}, "peck"},
        {"stops short of the inside radius", {25.4, 20.4, 15.4}, "cut-off depth"},
        {"past the inside radius", {25.4, 20.4, 15.4, 10.4, 5.4, 2}, "cut-off depth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurningCheckOptions o;
        o.cutOff = TurningCutOffRule{4.0, 5.0};
        PathMaker p;
        p.Section(5);
        p.Go(27, -59.5, true);
        p.Section(4);
        for (double x : c.xs) p.Go(x, -59.5, false);
        const auto faults = CheckTurningPath(p.list, o);
        if (c.fault) EXPECT_TRUE(Has(faults, c.fault)) << DescribeTurningFaults(faults);
        else EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
