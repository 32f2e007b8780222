// The stage passes of the lead and hole completions, and the joining of the
// records of several kernel runs, on stage lists written as text.

#include "StageNotation.h"

#include "engine/task/StageEditing.h"
#include "engine/task/ToolpathJoining.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Units.h"

#include <gtest/gtest.h>

#include <functional>

namespace Kavri::Cam::MW::Convert {
namespace KAVRI_UNIT_ID {

namespace {

using KavriTest::PathContext;

DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }
DoubleValue PerMinute(double value) { return DoubleValue(value, KVUnits::MillimeterPerMinute); }

struct PassCase {
    const char* before;
    const char* after;
};

void ExpectPass(const std::function<void(StrategyContext&)>& pass, std::initializer_list<PassCase> cases) {
    for (const PassCase& c : cases) {
        PathContext path(c.before);
        pass(path.Context());
        EXPECT_EQ(path.Stages(), c.after) << "from " << c.before;
    }
}

TEST(StageEditing, LeadInSectionsTakeTheLastApproachMoveWithTheRateBeforeIt) {
    ExpectPass([](StrategyContext& c) { AddLeadInSections(c, Mm(1)); },
               {
                   {"b1 L(1,0,0) L(2,0,0) e", "b1 L(1,0,0) e b2 L(2,0,0) e"},
                   {"b1 L(1,0,0) F300 L(2,0,0) e", "b1 L(1,0,0) e b2 F300 L(2,0,0) e"},
                   {"b1 L(1,0,0) R L(2,0,0) e b4 L(3,0,0) e b1 L(4,0,0) L(5,0,0) e",
                    "b1 L(1,0,0) e b2 R L(2,0,0) e b4 L(3,0,0) e b1 L(4,0,0) e b2 L(5,0,0) e"},
                   // The moves are found in the section: a tool axis at its
                   // end stays in the lead-in, and an approach without a move
                   // keeps its shape.
                   {"b1 L(1,0,0) L(2,0,0) T e", "b1 L(1,0,0) e b2 L(2,0,0) T e"},
                   {"S(0,0,0) b1 R e b4 L(1,0,0) e", "S(0,0,0) b1 R e b4 L(1,0,0) e"},
                   {"b4 L(1,0,0) e", "b4 L(1,0,0) e"},
               });
    ExpectPass([](StrategyContext& c) { AddLeadInSections(c, Mm(0)); },
               {{"b1 L(1,0,0) L(2,0,0) e", "b1 L(1,0,0) L(2,0,0) e"}});
}

TEST(StageEditing, LeadOutSectionsTakeTheFirstRetractMoveAtTheLeadOutFeed) {
    ExpectPass([](StrategyContext& c) { AddLeadInOutFeedrates(c, Mm(1), PerMinute(200)); },
               {
                   {"b4 L(0,0,0) e b6 F900 L(0,0,1) L(0,0,5) e",
                    "b4 L(0,0,0) e b7 F200 L(0,0,1) e b6 F900 L(0,0,5) e"},
                   {"b6 L(0,0,1) L(0,0,5) e", "b7 F200 L(0,0,1) e b6 L(0,0,5) e"},
                   // A rapid stage before the first move is the retract's
                   // own: it comes back after the lead-out, and the move is
                   // the lead-out's.
                   {"b6 R L(0,0,1) L(0,0,5) e", "b7 F200 L(0,0,1) e b6 R L(0,0,5) e"},
                   // A retract without a move gets an empty lead-out section.
                   {"b6 e b1 L(0,0,1) e", "b7 e b6 e b1 L(0,0,1) e"},
               });
    ExpectPass([](StrategyContext& c) { AddLeadInOutFeedrates(c, Mm(0), PerMinute(200)); },
               {{"b6 F900 L(0,0,1) L(0,0,5) e", "b7 e b6 F900 L(0,0,1) L(0,0,5) e"}});
}

TEST(StageEditing, SpindleStagesOpenEveryWorkingSection) {
    ExpectPass(
        [](StrategyContext& c) { AddSpindleStagesInType4Sections(c, 1, DoubleValue(800, KVUnits::RevolutionsPerMinute)); },
        {{"b1 L(0,0,5) e b4 L(0,0,0) e b4 L(1,0,0) e", "b1 L(0,0,5) e b4 P800/ccw L(0,0,0) e b4 P800/ccw L(1,0,0) e"}});
}

TEST(StageEditing, HoleLeadOutsRiseFromTheLastWorkingPointAndRestoreTheFeed) {
    ExpectPass([](StrategyContext& c) { RebuildHoleSections(c, nullptr, std::nullopt, Mm(2), std::nullopt); },
               {{"b4 L(0,0,-10) e", "b4 L(0,0,-10) e b7 L(0,0,-8) e"}});
    ExpectPass([](StrategyContext& c) { RebuildHoleSections(c, nullptr, PerMinute(100), Mm(2), Mm(1)); },
               {
                   {"F50 b4 L(0,0,-10) e b6 L(0,0,5) e",
                    "F50 b4 L(0,0,-10) e b7 F100 L(0,0,-7) e b6 F50 L(0,0,5) e"},
                   {"R b4 L(0,0,-10) e b6 L(0,0,5) e", "R b4 L(0,0,-10) e b7 F100 L(0,0,-7) e b6 R L(0,0,5) e"},
                   {"b4 L(0,0,-10) e b6 R L(0,0,5) e", "b4 L(0,0,-10) e b7 F100 L(0,0,-7) e b6 R L(0,0,5) e"},
               });
    ExpectPass([](StrategyContext& c) { RebuildHoleSections(c, nullptr, PerMinute(100), Mm(0), std::nullopt); },
               {{"b4 L(0,0,-10) e", "b4 L(0,0,-10) e"}});
}

TEST(StageEditing, HoleLeadInsComeDownFromAboveTheWorkingStart) {
    ExpectPass([](StrategyContext& c) { InsertHoleSpindleStages(c, nullptr, Mm(5), std::nullopt, std::nullopt, std::nullopt); },
               {
                   {"L(10,0,0) b4 L(10,0,-8) e", "L(10,0,5) b2 L(10,0,0) e b4 L(10,0,-8) e"},
                   // No move before the working section: no lead-in.
                   {"b4 L(10,0,-8) e", "b4 L(10,0,-8) e"},
               });
    ExpectPass(
        [](StrategyContext& c) {
            InsertHoleSpindleStages(c, nullptr, Mm(5), PerMinute(80),
                                    std::make_pair(0, DoubleValue(500, KVUnits::RevolutionsPerMinute)), Mm(1));
        },
        {{"P900 F300 L(10,0,0) b4 L(10,0,-8) e b6 L(10,0,20) e",
          "P900 F300 L(10,0,6) b2 P500 F80 L(10,0,0) e b4 P900 F300 L(10,0,-8) e b6 L(10,0,20) e"},
         {"R L(10,0,0) b4 L(10,0,-8) e", "R L(10,0,6) b2 P500 F80 L(10,0,0) e b4 R L(10,0,-8) e"}});

    // Heights are taken along the machine system's Z axis.
    MCS tilted(LCSystem({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}));
    ExpectPass([&](StrategyContext& c) { InsertHoleSpindleStages(c, &tilted, Mm(5), std::nullopt, std::nullopt, std::nullopt); },
               {{"L(10,0,0) b4 L(10,8,0) e", "L(10,-5,0) b2 L(10,0,0) e b4 L(10,8,0) e"}});
}

TEST(StageEditing, TheLastRetractLineTakesTheEndPosition) {
    ExpectPass([](StrategyContext& c) { SetLastRetractPoint(c, nullptr, {0.1, 0.2, 0.3}); },
               {
                   {"b6 L(0,0,5) L(0,0,9) e", "b6 L(0,0,5) L(100,200,300) e"},
                   {"b6 L(0,0,5) e b4 L(1,0,0) e", "b6 L(100,200,300) e b4 L(1,0,0) e"},
                   {"b6 A(0,0,5) e b4 L(1,0,0) e", "b6 A(0,0,5) e b4 L(1,0,0) e"},
                   {"b4 L(1,0,0) e", "b4 L(1,0,0) e"},
               });
}

TEST(StageEditing, ApproachesLoseTheirLastMoveAndCarryItsFeedOn) {
    ExpectPass([](StrategyContext& c) { MergeFeedratesInType1Sections(c); },
               {
                   {"b1 L(0,0,20) F100 L(0,0,2) e b4 L(0,0,-5) e", "b1 L(0,0,2) e b4 F100 L(0,0,-5) e"},
                   {"b1 L(0,0,20) F100 L(0,0,2) e b4 R L(0,0,-5) e", "b1 L(0,0,2) e b4 R L(0,0,-5) e"},
                   {"b1 L(0,0,20) L(0,0,9) L(0,0,2) e", "b1 L(0,0,20) L(0,0,2) e"},
                   {"b1 L(0,0,20) e b4 L(0,0,-5) e", "b1 L(0,0,20) e b4 L(0,0,-5) e"},
               });
}

TEST(StageEditing, MovesOfNoLengthAreDropped) {
    ExpectPass([](StrategyContext& c) { CollapseHoleStages(c); },
               {
                   {"L(1,2,3) F10 L(1,2,3) L(1,2,3.00002)", "L(1,2,3) F10 L(1,2,3.00002)"},
                   {"L(1,2,3) L(1.000005,2,3)", "L(1,2,3)"},
               });
}

TEST(StageEditing, PassesLeaveAMachiningWithoutToolPathAlone) {
    Machining machining;
    ManualAsyncRunner runner;
    auto context = StrategyContext::Create(&machining, runner);
    AddLeadInSections(*context, Mm(1));
    AddLeadInOutFeedrates(*context, Mm(1), PerMinute(1));
    CollapseHoleStages(*context);
    EXPECT_EQ(machining.GetToolPath(), nullptr);
}

TEST(ToolpathJoining, RunsAreJoinedWithTheirStartMovesTurnedIntoLines) {
    auto record = [](std::uint8_t code, double x) {
        auto r = CreateStageData(code);
        if (auto* move = r->AsMoveToPoint()) move->Point = {x, 0, 0};
        return r;
    };
    StageDataList destination, source, empty;
    destination.push_back(record(kLine, 1));
    source.push_back(record(kStartMove, 2));
    source.push_back(nullptr);
    source.push_back(record(kLine, 3));
    source.push_back(record(kStartMove, 4));
    source.push_back(record(kArc, 5));
    AppendStagesReplacingStartMoves(destination, empty);
    ASSERT_EQ(destination.size(), 1u);
    AppendStagesReplacingStartMoves(destination, source);
    ASSERT_EQ(destination.size(), 5u);
    const std::uint8_t codes[] = {kLine, kLine, kLine, kLine, kArc};
    for (size_t i = 0; i < destination.size(); ++i) {
        EXPECT_EQ(destination[i]->GetType(), codes[i]) << i;
        EXPECT_EQ(destination[i]->AsMoveToPoint()->Point.x, static_cast<double>(i + 1)) << i;
    }
    EXPECT_EQ(source.size(), 5u);
    for (const auto& slot : source) EXPECT_EQ(slot, nullptr);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW::Convert
