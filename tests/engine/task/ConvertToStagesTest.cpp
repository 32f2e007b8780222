// Records to host stages: what each record appends, with units, mapping and
// the special cases of full circles, helix turns, section types and markers.
#include "engine/task/ConvertToStages.h"
#include "kavri/host/Stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::Convert;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

constexpr double kTol = 1e-12;

template <class R>
R& Add(ToolpathData& data) {
    data.Records.push_back(std::make_unique<R>());
    return static_cast<R&>(*data.Records.back());
}

std::vector<StageType> Kinds(const ToolPath& path) {
    std::vector<StageType> kinds;
    for (const auto& s : path.GetStages()) kinds.push_back(s->GetStageType());
    return kinds;
}

ToolPath Convert(const ToolpathData& data, const Matrix4d& m = Matrix4d::IDENTITY) {
    ToolPath path;
    StagesBuilder builder = path.GetStagesBuilder();
    ConvertToStages(data, builder, m);
    return path;
}

template <class S>
const S& StageAt(const ToolPath& path, size_t i) {
    return dynamic_cast<const S&>(*path.GetStages().at(i));
}

void ExpectNear(const Vector3d& actual, const Vector3d& expected) {
    EXPECT_TRUE(actual.IsEqual(expected, kTol)) << actual << " != " << expected;
}

ArcData& AddArc(ToolpathData& data, double sweep) {
    auto& arc = Add<ArcData>(data);
    arc.Point = {10, 0, 0};
    arc.Normal = {0, 0, 1};
    arc.Radius = 10;
    arc.Sweep = sweep;
    return arc;
}

TEST(ConvertToStages, StartFeedAndLineInMetres) {
    ToolpathData data;
    EXPECT_TRUE(Convert(data).GetStages().empty());
    Add<StartMoveData>(data).Point = {0, 0, 10};
    Add<FeedrateData>(data).Feedrate = 1000;
    Add<LineData>(data).Point = {10, 0, 10};
    const ToolPath path = Convert(data);
    ASSERT_EQ(Kinds(path), (std::vector{StageType::MoveFrom3D, StageType::Feedrate, StageType::Line3D}));
    ExpectNear(StageAt<MoveFrom3DStage>(path, 0).GetPointAs(KVUnits::Meter), {0, 0, 0.01});
    EXPECT_DOUBLE_EQ(StageAt<FeedrateStage>(path, 1).GetFeedrateAs(KVUnits::MillimeterPerMinute), 1000);
    ExpectNear(StageAt<Line3DStage>(path, 2).GetPointAs(KVUnits::Meter), {0.01, 0, 0.01});
}

TEST(ConvertToStages, AFullCircleBecomesTwoHalves) {
    struct Case {
        double sweep;
        size_t arcs;
    } cases[] = {{6.283185307179586, 2}, {6.28318, 1}, {-6.283185307179586, 1}, {std::numbers::pi, 1}};
    for (const auto& c : cases) {
        ToolpathData data;
        AddArc(data, c.sweep);
        const ToolPath path = Convert(data);
        ASSERT_EQ(path.GetStages().size(), c.arcs) << c.sweep;
        for (size_t i = 0; i < c.arcs; ++i) {
            const auto& arc = StageAt<Arc3DStage>(path, i);
            ExpectNear(arc.GetCenterAs(KVUnits::Meter), {0, 0, 0});
            EXPECT_NEAR(arc.GetRadiusAs(KVUnits::Millimeter), 10, kTol);
        }
        ExpectNear(StageAt<Arc3DStage>(path, c.arcs - 1).GetEndAs(KVUnits::Meter), {0.01, 0, 0});
        if (c.arcs == 2) ExpectNear(StageAt<Arc3DStage>(path, 0).GetEndAs(KVUnits::Meter), {-0.01, 0, 0});
    }
}

TEST(ConvertToStages, HelixTurnsAreWholeTurnsOfTheSweep) {
    struct Case {
        double sweep;
        int turns;
    } cases[] = {{15.0, 2}, {-15.0, 2}, {2.5 * 2 * std::numbers::pi, 2}, {6.0, 0}};
    for (const auto& c : cases) {
        ToolpathData data;
        auto& helix = Add<HelixData>(data);
        helix.Sweep = c.sweep;
        helix.Count = 7;  // not used
        const ToolPath path = Convert(data);
        ASSERT_EQ(Kinds(path), std::vector{StageType::Helix});
        EXPECT_EQ(StageAt<HelixStage>(path, 0).GetCyclesCount(), c.turns) << c.sweep;
    }
}

// A sweep that is no whole number of turns a 32-bit count holds is refused
// before any stage is written, whichever record carries it.
TEST(ConvertToStages, HelixSweepsBeyondACountAreRefused) {
    const double turn = 2 * std::numbers::pi;
    const double refused[] = {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, turn * 2147483648.0};
    for (double sweep : refused) {
        ToolpathData data;
        Add<StartMoveData>(data);
        Add<HelixData>(data).Sweep = 15.0;
        Add<HelixData>(data).Sweep = sweep;
        ToolPath path;
        StagesBuilder builder = path.GetStagesBuilder();
        try {
            ConvertToStages(data, builder, Matrix4d::IDENTITY);
            ADD_FAILURE() << "accepted the sweep " << sweep;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("move record 3 of 3 is a helix"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(path.GetStages().empty()) << sweep;
    }
    ToolpathData largest;
    Add<HelixData>(largest).Sweep = -turn * 2147483647.5;
    EXPECT_EQ(StageAt<HelixStage>(Convert(largest), 0).GetCyclesCount(), 2147483647);
}

TEST(ConvertToStages, NormalsAreUnitAndTurnWithTheFrameButPointsAlsoMove) {
    // A frame turned by 90 degrees about Z and moved by (1, 2, 3) metres.
    Matrix4d m;
    m.SetRow(0, {0, 1, 0}, 0);
    m.SetRow(1, {-1, 0, 0}, 0);
    m.SetRow(2, {0, 0, 1}, 0);
    m.SetRow(3, {1, 2, 3}, 1);
    ToolpathData data;
    AddArc(data, 1.0).Normal = {0, 0, 5};
    AddArc(data, 1.0).Normal = {0, 0, 0};
    Add<ToolAxisData>(data).Axis = {2, 0, 0};
    Add<LineData>(data).Point = {0, 0, 0};
    Add<LineData>(data).Point = {1000, 0, 0};
    const ToolPath path = Convert(data, m);
    ExpectNear(StageAt<Arc3DStage>(path, 0).GetNormal(), {0, 0, 1});
    ExpectNear(StageAt<Arc3DStage>(path, 0).GetEndAs(KVUnits::Meter), {1, 2.01, 3});
    ExpectNear(StageAt<Arc3DStage>(path, 1).GetNormal(), {0, 0, 0});
    ExpectNear(StageAt<ToolAxisStage>(path, 2).GetDirection(), {0, 1, 0});
    ExpectNear(StageAt<Line3DStage>(path, 3).GetPointAs(KVUnits::Meter), {1, 2, 3});
    ExpectNear(StageAt<Line3DStage>(path, 4).GetPointAs(KVUnits::Meter), {1, 3, 3});
}

TEST(ConvertToStages, RapidFeedsBecomeRapidStagesOnly) {
    ToolpathData data;
    auto& rapid = Add<FeedrateData>(data);
    rapid.Feedrate = 5000;
    rapid.Rapid = true;
    EXPECT_EQ(Kinds(Convert(data)), std::vector{StageType::Rapid});
}

TEST(ConvertToStages, SectionCodesGiveHostSectionTypes) {
    ToolpathData data;
    for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 9u}) {
        Add<StageBeginData>(data).Kind = code;
        Add<StageEndData>(data);
    }
    const ToolPath path = Convert(data);
    ASSERT_EQ(path.GetStages().size(), 16u);
    const StageSectionType expected[] = {1, 6, 2, 7, 5, 4, 0, kDefaultSectionType};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(StageAt<SectionBeginStage>(path, 2 * i).GetSectionType(), expected[i]) << i;
        EXPECT_EQ(path.GetStages()[2 * i + 1]->GetStageType(), StageType::SectionEnd);
    }
}

TEST(ConvertToStages, CompensationMarkersOutsideTheThreeKindsAppendNothing) {
    ToolpathData data;
    for (std::uint32_t marker : {0u, 1u, 2u, 3u}) Add<CutterCompensationData>(data).Marker = marker;
    const ToolPath path = Convert(data);
    ASSERT_EQ(path.GetStages().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(StageAt<CutterCompensationStage>(path, i).GetType(), static_cast<CutterCompensationType>(i));
}

TEST(ConvertToStages, UnknownAndMissingRecordsAreSkipped) {
    // A record that claims an unknown type code.
    class Unknown final : public StageData {
    public:
        explicit Unknown(std::uint8_t code) : code_(code) {}
        std::uint8_t GetType() const override { return code_; }

    private:
        std::uint8_t code_;
    };
    ToolpathData data;
    data.Records.push_back(std::make_unique<Unknown>(0));
    data.Records.push_back(nullptr);
    Add<LineData>(data).Point = {1, 0, 0};
    data.Records.push_back(std::make_unique<Unknown>(10));
    Add<StageEndData>(data);
    EXPECT_EQ(Kinds(Convert(data)), (std::vector{StageType::Line3D, StageType::SectionEnd}));
}

TEST(ConvertToStages, StagesGoAfterTheExistingOnes) {
    ToolPath path;
    path.GetStagesBuilder().AddStage<CoolStage>();
    ToolpathData data;
    Add<LineData>(data);
    StagesBuilder builder = path.GetStagesBuilder();
    ConvertToStages(data, builder, Matrix4d::IDENTITY);
    EXPECT_EQ(Kinds(path), (std::vector{StageType::Cool, StageType::Line3D}));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
