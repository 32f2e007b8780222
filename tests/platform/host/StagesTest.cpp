#include "kavri/host/Stages.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using KVM::SSE::Vector3d;

namespace {
std::vector<StageType> Kinds(ToolPath& path) {
    std::vector<StageType> kinds;
    for (const auto& s : path.GetStages()) kinds.push_back(s->GetStageType());
    return kinds;
}
}  // namespace

TEST(Stages, BuilderInsertsCopiesAndRemovesByZeroBasedIndex) {
    ToolPath path;
    auto builder = path.GetStagesBuilder();
    builder.AddStage<MoveFrom3DStage>().SetPointAs({0, 0, 10}, KVUnits::Millimeter);
    builder.AddStage<Line3DStage>().SetPointAs({10, 0, 10}, KVUnits::Millimeter);
    builder.AddStage<SectionEndStage>();
    builder.InsertStage<RapidStage>(1);
    EXPECT_EQ(Kinds(path), (std::vector{StageType::MoveFrom3D, StageType::Rapid, StageType::Line3D, StageType::SectionEnd}));

    // The copy is taken before the insertion moves the source.
    builder.InsertStageCopy(0, 2);
    EXPECT_EQ(builder.GetAt(0).GetStageType(), StageType::Line3D);
    builder.AddStageCopy(1);
    builder.RemoveRange(0, 2);
    EXPECT_EQ(Kinds(path), (std::vector{StageType::Rapid, StageType::Line3D, StageType::SectionEnd, StageType::MoveFrom3D}));
    // Copies are independent of their source.
    static_cast<MoveFrom3DStage&>(builder.GetAt(3)).SetPointAs({1, 1, 1}, KVUnits::Meter);
    EXPECT_EQ(static_cast<Line3DStage&>(builder.GetAt(1)).GetPointAs(KVUnits::Millimeter), Vector3d(10, 0, 10));

    EXPECT_THROW(builder.GetAt(4), std::out_of_range);
    EXPECT_THROW(builder.InsertStage<RapidStage>(6), std::out_of_range);
    EXPECT_THROW(builder.AddStage(StageType::Move), std::invalid_argument);
}

TEST(Stages, MoveKindAnswersForArcsLinesAndHelicesOnly) {
    const struct {
        StageType type;
        bool move;
    } cases[] = {{StageType::Arc3D, true},     {StageType::Line3D, true},      {StageType::Helix, true},
                 {StageType::MoveFrom3D, false}, {StageType::Feedrate, false}, {StageType::SectionBegin, false},
                 {StageType::PositioningLine3D, true}};
    for (const auto& c : cases) {
        auto stage = CreateStage(c.type);
        EXPECT_EQ(stage->IsKindOf(StageType::Move), c.move) << StageTypeName(c.type);
        EXPECT_TRUE(stage->IsKindOf(c.type));
    }
}

TEST(Stages, PositioningLinesAreLineStagesOfTheirOwnKind) {
    ToolPath path;
    auto builder = path.GetStagesBuilder();
    builder.AddStage(StageType::PositioningLine3D);
    builder.AddStage<Line3DStage>();
    builder.AddStageCopy(0);
    EXPECT_EQ(Kinds(path), (std::vector{StageType::PositioningLine3D, StageType::Line3D, StageType::PositioningLine3D}));
    EXPECT_FALSE(builder.GetAt(0).IsKindOf(StageType::Line3D));
    EXPECT_FALSE(builder.GetAt(1).IsKindOf(StageType::PositioningLine3D));

    // Visitors meet both kinds as line stages and tell them apart by kind.
    struct LineKinds : IStageVisitor {
        std::vector<StageType> seen;
        void Visit(Line3DStage& line) override { seen.push_back(line.GetStageType()); }
    } visitor;
    static_cast<Line3DStage&>(builder.GetAt(2)).SetPointAs({0.1, 0, 0.2}, KVUnits::Meter);
    for (const auto& stage : path.GetStages()) stage->Accept(visitor);
    EXPECT_EQ(visitor.seen, (std::vector{StageType::PositioningLine3D, StageType::Line3D, StageType::PositioningLine3D}));
    EXPECT_EQ(static_cast<Line3DStage&>(builder.GetAt(2)).GetPointAs(KVUnits::Millimeter), Vector3d(100, 0, 200));

    EXPECT_THROW(Line3DStage(StageType::Arc3D), std::invalid_argument);
}

TEST(Stages, ValuesAreReadInTheUnitAsked) {
    Arc3DStage arc;
    arc.SetCenterAs({0, 0, 0}, KVUnits::Meter).SetEndAs({10, 0, 0}, KVUnits::Millimeter).SetRadiusAs(10, KVUnits::Millimeter);
    EXPECT_DOUBLE_EQ(arc.GetEndAs(KVUnits::Meter).x, 0.01);
    EXPECT_DOUBLE_EQ(arc.GetRadiusAs(KVUnits::Meter), 0.01);

    FeedrateStage feed;
    feed.SetFeedrateAs(1000, KVUnits::MillimeterPerMinute);
    EXPECT_DOUBLE_EQ(feed.GetFeedrateAs(KVUnits::MeterPerMinute), 1.0);
    EXPECT_EQ(feed.GetFeedrate().GetUnit(), KVUnits::MillimeterPerMinute.GetUnit());

    CommandStage pause;
    pause.SetCommandType(2).SetTimeAs(0.5, KVUnits::Second);
    EXPECT_DOUBLE_EQ(pause.GetTimeAs(KVUnits::Minute), 0.5 / 60.0);
}

TEST(Stages, VisitorReachesTheStagesOwnClass) {
    struct Counter : IStageVisitor {
        int lines = 0, sections = 0;
        void Visit(Line3DStage&) override { ++lines; }
        void Visit(SectionBeginStage& s) override { sections += s.GetSectionType(); }
    } counter;
    ToolPath path;
    auto builder = path.GetStagesBuilder();
    builder.AddStage<SectionBeginStage>().SetSectionType(4);
    builder.AddStage<Line3DStage>();
    builder.AddStage<SectionEndStage>();
    for (const auto& s : path.GetStages()) s->Accept(counter);
    EXPECT_EQ(counter.lines, 1);
    EXPECT_EQ(counter.sections, 4);

    ToolPath copy = path;  // deep: the copy's stages are its own
    static_cast<SectionBeginStage&>(copy.GetStagesBuilder().GetAt(0)).SetSectionType(6);
    EXPECT_EQ(static_cast<SectionBeginStage&>(builder.GetAt(0)).GetSectionType(), 4);
}

}  // namespace KAVRI_UNIT_ID
