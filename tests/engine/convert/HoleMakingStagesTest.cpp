// The passes over computed hole paths: pauses at the bottom, the spindle
// reversal of a tap with its feeds, merged entry and lead sections.

#include "engine/convert/HoleMakingConverter.h"

#include "kavri/host/Async.h"
#include "kavri/host/Stages.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using KVM::SSE::Vector3d;

// A machining with a path written in a small language: "B4" section begin
// of type 4, "E" section end, "F100" a feed of 100 mm/min, "T1.25" a feed of
// 1.25 mm per turn, "R" rapid mode,
// "D20"/"U20" a feed line 20 mm down/up the Z axis, "P20" a positioning
// line 20 mm up, "H" a helix to where the tool is.
struct HolePath {
    explicit HolePath(const std::string& script) {
        machining.SetToolPath(std::make_shared<ToolPath>());
        StagesBuilder stages = machining.GetToolPath()->GetStagesBuilder();
        std::istringstream in(script);
        std::string word;
        double z = 0;
        while (in >> word) {
            const double value = word.size() > 1 ? std::stod(word.substr(1)) : 0.0;
            switch (word[0]) {
            case 'B': stages.AddStage<SectionBeginStage>().SetSectionType(static_cast<StageSectionType>(value)); break;
            case 'E': stages.AddStage<SectionEndStage>(); break;
            case 'F': stages.AddStage<FeedrateStage>().SetFeedrateAs(value, KVUnits::MillimeterPerMinute); break;
            case 'T': stages.AddStage<FeedrateStage>().SetFeedrateAs(value, KVUnits::Millimeter, nullptr); break;
            case 'R': stages.AddStage<RapidStage>(); break;
            case 'D':
            case 'U':
                z += word[0] == 'D' ? -value : value;
                stages.AddStage<Line3DStage>().SetPointAs({0, 0, z}, KVUnits::Millimeter);
                break;
            case 'P':
                z += value;
                stages.AddStage(StageType::PositioningLine3D);
                static_cast<Line3DStage&>(stages.GetAt(stages.GetCount() - 1)).SetPointAs({0, 0, z}, KVUnits::Millimeter);
                break;
            case 'H': stages.AddStage<HelixStage>().SetEndAs({0, 0, z}, KVUnits::Millimeter); break;
            default: throw std::logic_error("unknown stage word " + word);
            }
        }
        context = StrategyContext::Create(&machining, runner);
    }

    // The path back in the same words; pauses as "W<seconds>", spindle
    // stages as "S<direction>", feeds with their mode as "F<feed>m<mode>",
    // a length per turn as "T<mm>m<mode>".
    std::string Words() const {
        std::ostringstream out;
        double z = 0;
        for (const auto& stage : machining.GetToolPath()->GetStages()) {
            if (out.tellp() > 0) out << ' ';
            switch (stage->GetStageType()) {
            case StageType::SectionBegin: out << 'B' << int(static_cast<SectionBeginStage&>(*stage).GetSectionType()); break;
            case StageType::SectionEnd: out << 'E'; break;
            case StageType::Rapid: out << 'R'; break;
            case StageType::Feedrate: {
                const auto& f = static_cast<FeedrateStage&>(*stage);
                if (f.GetFeedrate().GetUnitType() == KVUnits::Millimeter.GetUnit()->GetType())
                    out << 'T' << f.GetFeedrateAs(KVUnits::Millimeter) << 'm' << f.GetMode();
                else
                    out << 'F' << f.GetFeedrateAs(KVUnits::MillimeterPerMinute) << 'm' << f.GetMode();
                break;
            }
            case StageType::Command: {
                const auto& c = static_cast<CommandStage&>(*stage);
                out << 'W' << c.GetTimeAs(KVUnits::Second) << 'c' << c.GetCommandType();
                break;
            }
            case StageType::SpindleSpeed: out << 'S' << static_cast<SpindleSpeedStage&>(*stage).GetSpindleDirection(); break;
            case StageType::Line3D:
            case StageType::PositioningLine3D: {
                const double next = static_cast<Line3DStage&>(*stage).GetPointAs(KVUnits::Millimeter).z;
                out << (stage->GetStageType() == StageType::PositioningLine3D ? 'P' : next < z ? 'D' : 'U')
                    << std::abs(next - z);
                z = next;
                break;
            }
            case StageType::Helix: out << 'H'; break;
            default: out << '?'; break;
            }
        }
        return out.str();
    }

    Machining machining;
    ManualAsyncRunner runner;
    std::shared_ptr<StrategyContext> context;
};

TEST(HoleMakingStages, PausesAtTheBottomOfFeedPlunges) {
    struct Case {
        const char* path;
        double pause;
        const char* expected;
    };
    const Case cases[] = {
        {"B4 P5 D20 U20 E", 0.5, "B4 P5 D20 W0.5c2 U20 E"},
        {"B4 D5 D5 D5 P15 E", 0.5, "B4 D5 D5 D5 P15 E"},           // no feed line leaves the bottom
        {"B4 U5 D5 U5 E", 0.5, "B4 U5 D5 U5 E"},                   // the first line went up
        {"B4 D10 U10 H D10 U10 E", 0.5, "B4 D10 W0.5c2 U10 H D10 W0.5c2 U10 E"},  // a helix re-arms
        {"D10 U10 B4 D10 U10 E", 1e-8, "D10 U10 B4 D10 W1e-08c2 U10 E"},  // outside a cutting section: none
        {"B4 D10 U10 E", 0.0, "B4 D10 U10 E"},
        {"B2 D10 U10 E", 0.5, "B2 D10 U10 E"},
    };
    for (const Case& c : cases) {
        HolePath path(c.path);
        HoleMakingConverter::AddPauseStages(*path.context, nullptr, c.pause);
        EXPECT_EQ(path.Words(), c.expected) << c.path;
    }
}

TEST(HoleMakingStages, SpindleReversesWhereTheTapLeavesTheBottom) {
    using R = Enums::RotationDirection;
    struct Case {
        const char* path;
        R direction;
        const char* expected;
    };
    const Case cases[] = {
        {"B4 F100 D20 U20 E", R::Clockwise, "B4 T1.25m1 D20 S1 U20 S0 E"},
        {"B4 F100 D10 U10 D10 U10 E", R::Clockwise, "B4 T1.25m1 D10 S1 U10 D10 S0 U10 S1 E"},
        {"B4 F100 D20 U20 E", R::CounterClockwise, "B4 T1.25m1 D20 S0 U20 S1 E"},
        // Lines before any feed, or after a rapid, record no descent.
        {"B4 D20 U20 E", R::Clockwise, "B4 D20 U20 S1 E"},
        {"B4 F100 R D20 U20 E", R::Clockwise, "B4 T1.25m1 R D20 U20 S1 E"},
        // A lead fed per turn before the hole is passed over.
        {"B7 T1.25 E B4 F100 D20 U20 E", R::Clockwise, "B7 T1.25m0 E B4 T1.25m1 D20 S1 U20 S0 E"},
    };
    for (const Case& c : cases) {
        HolePath path(c.path);
        HoleMakingConverter::AddSpindleDirectionChangeStages(*path.context, nullptr, c.direction,
                                                             DoubleValue(300, KVUnits::RevolutionsPerMinute),
                                                             DoubleValue(1.25), std::nullopt);
        EXPECT_EQ(path.Words(), c.expected) << c.path;
    }
}

TEST(HoleMakingStages, FeedsOfTheSectionsPerTurn) {
    // Cutting feeds take the cutting feed, a number per turn, as millimetres
    // per turn in feed mode 1, never as a feed per minute; a lead feed equal
    // to the lead feed gets the same.
    HolePath path("B4 F120 D10 U10 E B4 F100 D10 U10 E B1 F50 E B1 F60 E");
    HoleMakingConverter::AddSpindleDirectionChangeStages(*path.context, nullptr, Enums::RotationDirection::Clockwise,
                                                         DoubleValue(300, KVUnits::RevolutionsPerMinute),
                                                         DoubleValue(100, KVUnits::MillimeterPerMinute),
                                                         DoubleValue(50, KVUnits::MillimeterPerMinute));
    EXPECT_EQ(path.Words(), "B4 T100m1 D10 S1 U10 S0 E B4 T100m1 D10 S1 U10 S0 E B1 T50m1 E B1 F60m0 E");
}

TEST(HoleMakingStages, EntryAndLeadSectionsMerge) {
    HolePath path("B2 D1 E B1 D2 E B4 D3 E B6 D4 E B7 D5 E");
    HoleMakingConverter::MergeEntryAndLead(*path.context);
    EXPECT_EQ(path.Words(), "B2 D1 D2 E B4 D3 E B7 D4 D5 E");
    HolePath other("B1 D1 E B2 D2 E B7 D3 E B6 D4 E");
    HoleMakingConverter::MergeEntryAndLead(*other.context);
    EXPECT_EQ(other.Words(), "B1 D1 E B2 D2 E B7 D3 E B6 D4 E");
}

TEST(HoleMakingStages, MachiningsWithoutPathAreLeftAlone) {
    Machining machining;
    ManualAsyncRunner runner;
    auto context = StrategyContext::Create(&machining, runner);
    HoleMakingConverter::AddPauseStages(*context, nullptr, 1);
    HoleMakingConverter::MergeEntryAndLead(*context);
    EXPECT_EQ(machining.GetToolPath(), nullptr);
    auto none = StrategyContext::Create(nullptr, runner);
    HoleMakingConverter::MergeEntryAndLead(*none);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
