// The section, start-and-end and movement-sequence post-passes on stage
// lists written as text (lengths in millimetres).

#include "StageNotation.h"

#include "engine/parameters/shared/AuxiliaryStartEndPointParametersAccessor.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/SectionPasses.h"
#include "engine/task/StartEndPointPasses.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Units.h"

#include <gtest/gtest.h>

#include <functional>

namespace Kavri::Cam::MW::Convert {
namespace KAVRI_UNIT_ID {

namespace {

using KavriTest::PathOf;
using KavriTest::Stages;

struct PassCase {
    const char* before;
    const char* after;
};

void ExpectPass(const std::function<void(StagesBuilder&)>& pass, std::initializer_list<PassCase> cases) {
    for (const PassCase& c : cases) {
        ToolPath path = PathOf(c.before);
        StagesBuilder builder = path.GetStagesBuilder();
        pass(builder);
        EXPECT_EQ(Stages(path), c.after) << "from " << c.before;
    }
}

// A machine system whose axes are all zero: its matrix has no inverse.
const MCS& SingularSystem() {
    static const MCS system(LCSystem({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}));
    return system;
}

TEST(SectionPasses, TurningRetypesChangeOnlyTheFirstOrLastBeginOfTypeFive) {
    ExpectPass(RetypeFirstSectionBegin, {{"b5 L(1,0,0) e b5 L(2,0,0) e", "b1 L(1,0,0) e b5 L(2,0,0) e"},
                                         {"b4 L(1,0,0) e b5 L(2,0,0) e", "b4 L(1,0,0) e b5 L(2,0,0) e"},
                                         {"L(1,0,0)", "L(1,0,0)"},
                                         {"", ""}});
    ExpectPass(RetypeLastSectionBegin, {{"b5 L(1,0,0) e b5 L(2,0,0) e", "b5 L(1,0,0) e b6 L(2,0,0) e"},
                                        {"b5 L(1,0,0) e b6 L(2,0,0) e", "b5 L(1,0,0) e b6 L(2,0,0) e"}});
}

TEST(SectionPasses, TheFirstLeadInMoveJoinsTheApproach) {
    ExpectPass(ExtendApproachSections,
               {
                   {"b1 L(1,0,0) L(2,0,0) e b2 L(3,0,0) L(4,0,0) e b4 L(5,0,0) e",
                    "b1 L(1,0,0) L(2,0,0) L(3,0,0) e b2 L(4,0,0) e b4 L(5,0,0) e"},
                   {"b1 L(1,0,0) e b2 L(3,0,0) e b4 L(5,0,0) e", "b1 L(1,0,0) L(3,0,0) e b4 L(5,0,0) e"},
                   {"b1 L(1,0,0) e b4 L(5,0,0) e", "b1 L(1,0,0) e b4 L(5,0,0) e"},
                   {"b1 L(1,0,0) e F100 b4 L(5,0,0) e", "b1 L(1,0,0) F100 e b4 L(5,0,0) e"},
                   // A path that ends inside its approach gets the end back.
                   {"b1 L(1,0,0) L(2,0,0)", "b1 L(1,0,0) L(2,0,0) e"},
                   {"b1 L(1,0,0) e", "b1 L(1,0,0) e"},
               });
}

TEST(SectionPasses, TheLastLeadOutMoveMovesIntoARetract) {
    ExpectPass(ExtendRetractSections,
               {
                   {"b7 L(1,0,0) L(2,0,0) e b1 L(3,0,0) e", "b7 L(1,0,0) e b6 L(2,0,0) e b1 L(3,0,0) e"},
                   {"b7 L(1,0,0) F100 L(2,0,0) e b6 L(9,0,0) e", "b7 L(1,0,0) e b6 F100 L(2,0,0) L(9,0,0) e"},
                   {"b7 L(1,0,0) L(2,0,0) e b6 L(9,0,0) e", "b7 L(1,0,0) e b6 L(2,0,0) L(9,0,0) e"},
                   {"b7 L(1,0,0) e b6 L(9,0,0) e", "b6 L(1,0,0) L(9,0,0) e"},
                   {"b7 L(1,0,0) e b1 L(3,0,0) e", "b6 L(1,0,0) e b1 L(3,0,0) e"},
                   {"b7 L(1,0,0) L(2,0,0) e b4 L(3,0,0) e", "b7 L(1,0,0) L(2,0,0) e b4 L(3,0,0) e"},
                   // Two rate stages before the last move both stay, and a
                   // lead-out that ends the path is written out unchanged.
                   {"b7 L(1,0,0) F100 R L(2,0,0) e b6 L(9,0,0) e",
                    "b7 L(1,0,0) e b6 F100 R L(2,0,0) L(9,0,0) e"},
                   {"b4 L(0,0,0) e b7 L(1,0,0) F100 L(2,0,0) e", "b4 L(0,0,0) e b7 L(1,0,0) F100 L(2,0,0) e"},
               });
}

TEST(SectionPasses, ApproachesAndRetractsRunAtRapid) {
    ExpectPass([](StagesBuilder& b) { MakeApproachRetractRapid(b); },
               {
                   {"F500 b1 L(1,0,0) e b4 L(2,0,0) e b6 F700 L(3,0,0) e",
                    "F500 b1 R L(1,0,0) e b4 F500 L(2,0,0) e b6 R L(3,0,0) e"},
                   {"b1 F100 L(1,0,0) e b4 F200 L(2,0,0) e", "b1 R L(1,0,0) e b4 F200 L(2,0,0) e"},
                   // Arcs do not make the rapid stage; lines do.
                   {"F500 b6 A(1,0,0) L(2,0,0) e b4 L(3,0,0) e", "F500 b6 A(1,0,0) R L(2,0,0) e b4 F500 L(3,0,0) e"},
               });
    // Only the approaches: the retract keeps its own feed.
    ExpectPass([](StagesBuilder& b) { MakeApproachRetractRapid(b, true, false); },
               {{"F500 b1 L(1,0,0) e b4 L(2,0,0) e b6 F700 L(3,0,0) e",
                 "F500 b1 R L(1,0,0) e b4 F500 L(2,0,0) e b6 F700 L(3,0,0) e"}});
    // Only the retracts.
    ExpectPass([](StagesBuilder& b) { MakeApproachRetractRapid(b, false, true); },
               {{"F500 b1 L(1,0,0) e b4 L(2,0,0) e b6 F700 L(3,0,0) e",
                 "F500 b1 L(1,0,0) e b4 L(2,0,0) e b6 R L(3,0,0) e"}});
}

AuxiliaryStartEndPointParametersAccessor Group(Parameters& set) {
    set.SetType(AuxiliaryStartEndPointParametersAccessor::GetType());
    return AuxiliaryStartEndPointParametersAccessor(&set);
}

TEST(StartEndPointPasses, UserPointsStartAndEndThePath) {
    Parameters set;
    auto group = Group(set);
    const kvtypes::Unit* m = KVUnits::Meter;
    group.StartX.SetValueAs(0.1, m);
    group.StartY.SetValueAs(0.0, m);
    group.StartZ.SetValueAs(0.05, m);
    group.EndX.SetValueAs(0.2, m);
    group.EndY.SetValueAs(0.0, m);
    group.EndZ.SetValueAs(0.05, m);
    const char* path = "S(0,0,20) F300 L(10,0,0) e";
    MovementZone zone;  // begin and end objects: none
    Point2Dto3D home({0.3, 0.3, 0.3});
    MovementZone zoneWithPoints;
    zoneWithPoints.SetPoints(&home, &home);
    struct Case {
        bool start, startZone, end, endZone;
        const MovementZone* zone;
        const char* after;
    };
    const Case cases[] = {
        {false, false, false, false, nullptr, "S(0,0,20) F300 L(10,0,0) e"},
        {true, false, false, false, nullptr, "S(100,0,50) F300 L(0,0,20) L(10,0,0) e"},
        {false, false, true, false, nullptr, "S(0,0,20) F300 L(10,0,0) e L(200,0,50)"},
        {true, true, true, false, &zone, "S(0,0,20) F300 L(10,0,0) e L(200,0,50)"},
        {true, true, false, false, nullptr, "S(100,0,50) F300 L(0,0,20) L(10,0,0) e"},
        {true, true, true, true, &zoneWithPoints, "S(100,0,50) F300 L(0,0,20) L(10,0,0) e L(200,0,50)"},
    };
    for (const Case& c : cases) {
        group.StartUse.SetValue(c.start);
        group.StartMovementZoneUse.SetValue(c.startZone);
        group.EndUse.SetValue(c.end);
        group.EndMovementZoneUse.SetValue(c.endZone);
        ToolPath tp = PathOf(path);
        StagesBuilder builder = tp.GetStagesBuilder();
        ApplyMovementZonePoints(c.zone, nullptr, group, builder, false);
        EXPECT_EQ(Stages(tp), c.after);
    }
    // The turning form: X halved, Y zeroed, an offset added.
    group.StartUse.SetValue(true);
    group.StartMovementZoneUse.SetValue(false);
    group.EndUse.SetValue(false);
    group.StartX.SetValueAs(0.08, m);
    group.StartY.SetValueAs(0.3, m);
    ToolPath tp = PathOf(path);
    StagesBuilder builder = tp.GetStagesBuilder();
    ApplyMovementZonePointsEx(nullptr, nullptr, {-0.01, 0, 0}, 1, group, builder, true);
    EXPECT_EQ(Stages(tp), "S(30,0,50) F300 L(0,0,20) L(10,0,0) e");
    // A system without inverse changes nothing.
    ToolPath untouched = PathOf(path);
    StagesBuilder other = untouched.GetStagesBuilder();
    ApplyMovementZonePoints(nullptr, &SingularSystem(), group, other, false);
    EXPECT_EQ(Stages(untouched), path);
}

TEST(StartEndPointPasses, TheLastRetractMoveEndsAtTheUsersPoint) {
    const KVM::SSE::Vector3d point{0.05, 0.06, 0.07};
    ExpectPass([&](StagesBuilder& b) { SetLastSectionMoveEnd(point, nullptr, b); },
               {
                   {"b4 L(0,0,0) e b6 L(0,0,5) A(0,0,9) e", "b4 L(0,0,0) e b6 L(0,0,5) A(50,60,70) e"},
                   {"b6 H(0,0,5) e b7 L(0,0,9) e", "b6 H(50,60,70) e b7 L(0,0,9) e"},
                   {"b4 L(0,0,0) e b6 e", "b4 L(0,0,0) e b6 e"},
                   // No retract section: left as it is.
                   {"b4 L(0,0,0) e", "b4 L(0,0,0) e"},
               });
    ExpectPass([&](StagesBuilder& b) { MoveToolPathStart(point, b); },
               {{"L(1,0,0) S(0,0,20)", "L(1,0,0) S(0,0,20)"}, {"S(0,0,20) F100", "S(0,0,20) F100"}});
}

TEST(MovementSequencePasses, TheApproachAndRetractAreSplitByAxes) {
    const char* approach = "S(0,0,50) b1 L(20,10,2) e b4 L(30,10,2) e";
    ExpectPass([](StagesBuilder& b) { AdjustFirstSectionStart(XYZ, nullptr, b); }, {{approach, approach}});
    ExpectPass([](StagesBuilder& b) { AdjustFirstSectionStart(XY_Z, nullptr, b); },
               {{approach, "S(0,0,50) L(20,10,50) b1 L(20,10,2) e b4 L(30,10,2) e"},
                {"S(0,0,50) b1 R L(20,10,2) e", "S(0,0,50) b1 L(20,10,50) R L(20,10,2) e"},
                {"S(0,0,50) b5 L(20,10,2) e", "S(0,0,50) b5 L(20,10,2) e"}});
    ExpectPass([](StagesBuilder& b) { AdjustFirstSectionStart(Z_XY, nullptr, b); },
               {{approach, "S(0,0,50) L(0,0,2) b1 L(20,10,2) e b4 L(30,10,2) e"}});

    const char* retract = "b4 L(20,0,2) e b6 L(30,0,60) e";
    ExpectPass([](StagesBuilder& b) { AdjustLastSectionEnd(Z_XY, nullptr, b); },
               {{retract, "b4 L(20,0,2) e b6 L(20,0,60) L(30,0,60) e"},
                {"b4 L(20,0,2) e b4 L(30,0,60) e", "b4 L(20,0,2) e b4 L(30,0,60) e"}});
    ExpectPass([](StagesBuilder& b) { AdjustLastSectionEnd(XY_Z, nullptr, b); },
               {{retract, "b4 L(20,0,2) e b6 L(30,0,2) L(30,0,60) e"}});
    // In the machine system: its Z is global -Y here.
    const MCS system(LCSystem({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}));
    ExpectPass([&](StagesBuilder& b) { AdjustLastSectionEnd(Z_XY, &system, b); },
               {{"b4 L(20,0,2) e b6 L(30,-40,0) e", "b4 L(20,0,2) e b6 L(20,-40,2) L(30,-40,0) e"}});
    ExpectPass([](StagesBuilder& b) { AdjustLastSectionEnd(Z_XY, &SingularSystem(), b); }, {{retract, retract}});
    ExpectPass([](StagesBuilder& b) { AdjustFirstSectionStart(Z_XY, &SingularSystem(), b); }, {{approach, approach}});
}

TEST(MovementSequencePasses, TurningApproachAndRetractPassTheRadialLevel) {
    // Local X is the radius, Z the axis; the radial level is 40 mm.
    const char* approach = "S(100,0,80) b1 L(60,0,70) L(50,0,60) L(45,0,50) e b4 L(45,0,0) e";
    ExpectPass([](StagesBuilder& b) { AdjustFirstSectionStartTurning(XZ, 0.04, nullptr, b); },
               {{approach, "S(100,0,80) b1 L(40,0,50) L(45,0,50) e b4 L(45,0,0) e"}});
    ExpectPass([](StagesBuilder& b) { AdjustFirstSectionStartTurning(X_Z, 0.04, nullptr, b); },
               {{approach, "S(100,0,80) b1 L(40,0,80) L(40,0,50) L(45,0,50) e b4 L(45,0,0) e"}});
    ExpectPass([](StagesBuilder& b) { AdjustFirstSectionStartTurning(Z_X, 0.04, nullptr, b); },
               {{approach, "S(100,0,80) b1 L(100,0,50) L(40,0,50) L(45,0,50) e b4 L(45,0,0) e"},
                {"S(100,0,80) b5 L(60,0,70) e", "S(100,0,80) b5 L(60,0,70) e"},
                // The last stage of the path is a line of the approach.
                {"S(100,0,80) b1 L(60,0,70) L(50,0,60)", "S(100,0,80) b1 L(100,0,60) L(40,0,60) L(50,0,60)"}});

    const char* retract = "b4 L(45,0,0) e b6 L(60,0,10) A(70,0,20) L(100,0,80) e";
    ExpectPass([](StagesBuilder& b) { AdjustLastSectionEndTurning(XZ, 0.04, nullptr, b); },
               {{retract, "b4 L(45,0,0) e b6 A(70,0,20) L(40,0,0) L(100,0,80) e"}});
    ExpectPass([](StagesBuilder& b) { AdjustLastSectionEndTurning(X_Z, 0.04, nullptr, b); },
               {{retract, "b4 L(45,0,0) e b6 A(70,0,20) L(40,0,0) L(100,0,0) L(100,0,80) e"}});
    ExpectPass([](StagesBuilder& b) { AdjustLastSectionEndTurning(Z_X, 0.04, nullptr, b); },
               {{retract, "b4 L(45,0,0) e b6 A(70,0,20) L(40,0,0) L(40,0,80) L(100,0,80) e"},
                {"b4 L(45,0,0) e", "b4 L(45,0,0) e"}});
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW::Convert
