// Tool elements of the verifier session: settings records, element choice and
// ids, colours, the contour tools and their holder placement.

#include "SimulationSupport.h"

#include "kavri/kernel/mwTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using Testing::MakeTool;
using Testing::MountedEndMill;

std::string Group(const mwvToolSettings& s, int g) {
    std::string out;
    for (int b = 0; b < 8; ++b) out += char('0' + s.groups[g][b]);
    return out;
}

TEST(SimulationToolSettings, GoldenTableOfKindsSourcesAndExtension) {
    struct Row {
        int kind, type;
        bool extension;
        const char* g1;
        const char* g234;  // groups 2 and 3 (and 4 unless g4 is given)
        const char* g4;
        float touch;
    };
    const char* z = "00000000";
    const Row rows[] = {
        {0, 0, false, "10100000", "10100000", nullptr, -1}, {0, 2, true, "10100000", "10100000", nullptr, -1},
        {1, 0, false, "10000000", "11000000", nullptr, -1}, {1, 1, false, "01000000", "01000000", nullptr, -1},
        // the part and a fixture stay whole: their parts report and remove nothing
        {1, 2, true, "01000000", "01000000", nullptr, -1},
        {2, 0, true, z, z, "11000000", -1}, {2, 1, true, z, z, "01000000", -1},
        {2, 0, false, "10000000", "11000000", nullptr, -1}, {2, 1, false, "01000000", "01000000", nullptr, -1},
        {3, 0, false, z, "01000001", nullptr, 0}, {3, 1, false, z, "01000000", nullptr, -1},
        {3, 2, true, "01000000", "01000000", nullptr, -1},
        {4, 0, true, z, z, "01000001", 0}, {4, 2, true, z, z, "01000000", -1},
        {4, 0, false, z, "01000001", nullptr, 0}, {4, 2, false, "01000000", "01000000", nullptr, -1},
        {7, 1, true, z, z, nullptr, -1},
    };
    for (const Row& r : rows) {
        auto tool = MountedEndMill(r.extension, true);
        const mwvToolSettings s = MwVerifierSession::MakeToolSettings(*tool, r.kind, SourceBodyType(r.type));
        SCOPED_TRACE("kind " + std::to_string(r.kind) + " type " + std::to_string(r.type) +
                     (r.extension ? " with extension" : ""));
        EXPECT_EQ(Group(s, 0), r.g1);
        EXPECT_EQ(Group(s, 1), r.g234);
        EXPECT_EQ(Group(s, 2), r.g234);
        EXPECT_EQ(Group(s, 3), r.g4 ? r.g4 : r.g234);
        EXPECT_EQ(s.touchDistance, r.touch);
        EXPECT_EQ(s.units, 1);
        EXPECT_EQ(s.turningMode, 0);
    }
}

TEST(SimulationTools, ElementChoiceIdsAndColours) {
    struct Case {
        SourceBodyType type;
        bool alsoRemove, mark, extension, holder;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {SourceBodyType::Stock, false, false, true, true, {0}},
        {SourceBodyType::Stock, true, false, false, false, {1}},
        {SourceBodyType::Part, false, false, false, true, {2}},
        {SourceBodyType::Part, false, false, true, true, {1, 2}},
        {SourceBodyType::Stock, false, true, true, true, {1, 2, 3, 4}},
        {SourceBodyType::Fixture, false, true, false, true, {2, 4}},
        {SourceBodyType::Fixture, false, true, false, false, {1, 3}},
    };
    const Rgb colour{10, 20, 30}, touching{200, 0, 100};
    for (const Case& c : cases) {
        MwVerifierSession session;
        session.SetAlsoRemove(c.alsoRemove);
        session.SetTouchMarking(c.mark, touching);
        auto first = MountedEndMill(false, false);
        session.AddTool(*first, colour, 0, c.type);
        auto tool = MountedEndMill(c.extension, c.holder);
        session.AddTool(*tool, colour, 1, c.type);
        const auto& map = session.GetToolElements().at(1);
        std::vector<int> kinds;
        const int firstId = static_cast<int>(session.GetToolElements().at(0).size());
        int expectedId = firstId;
        for (const auto& [kind, id] : map) {
            kinds.push_back(kind);
            EXPECT_EQ(id, expectedId++) << "consecutive ids";
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(session.GetNextToolId(), expectedId);
        const auto& entries = session.GetVerifier().GetColorMap(2).GetEntries();
        for (const auto& [kind, id] : map) {
            const auto entry = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.key == float(id); });
            ASSERT_NE(entry, entries.end());
            const Rgb expected = kind >= 3 ? touching : colour;
            EXPECT_FLOAT_EQ(entry->rgb[0], expected.red / 255.0f);
            EXPECT_FLOAT_EQ(entry->rgb[2], expected.blue / 255.0f);
        }
        // The last element registered is current, with its settings.
        EXPECT_EQ(session.GetVerifier().GetCurrentTool(), expectedId - 1);
    }
}

TEST(SimulationTools, IndexPastTheTableAndSecondAddOnlyRecolours) {
    MwVerifierSession session;
    auto tool = MountedEndMill(false, false);
    session.AddTool(*tool, {1, 2, 3}, 2, SourceBodyType::Stock);
    ASSERT_EQ(session.GetToolElements().size(), 3u);
    EXPECT_TRUE(session.GetToolElements()[0].empty());
    EXPECT_TRUE(session.GetToolElements()[1].empty());
    EXPECT_EQ(session.GetToolElements()[2].at(0), 0);

    session.AddTool(*tool, {255, 0, 0}, 2, SourceBodyType::Stock);
    EXPECT_EQ(session.GetNextToolId(), 1) << "nothing registered again";
    const auto& entries = session.GetVerifier().GetColorMap(2).GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FLOAT_EQ(entries[0].rgb[0], 1.0f);
}

// The lowest point of a revolved part's contour (millimetres).
double Lowest(const cadcam::mwToolPartDefinition<double>& part) {
    const auto* solid = dynamic_cast<const cadcam::mwRevolvedSolidDefinition<double>*>(part.GetSolid());
    if (!solid || solid->GetContour().GetGeometryCount() == 0) return NAN;
    double lowest = 1e300;
    for (const auto& element : solid->GetContour().GetGeometry())
        lowest = std::min({lowest, element->GetStartPoint().y(), element->GetEndPoint().y()});
    return lowest;
}

const cadcam::mwGenericRevolvedTool& AsRevolved(const misc::mwAutoPointer<cadcam::mwTool>& tool) {
    const auto* revolved = dynamic_cast<const cadcam::mwGenericRevolvedTool*>(tool.get());
    if (!revolved) throw std::logic_error("not a contour tool");
    return *revolved;
}

TEST(SimulationTools, HolderStandsAboveBodyShankAndExtension) {
    auto tool = MountedEndMill(true, true);
    ASSERT_NEAR(tool->GetContour().GetBoundRect().Height(), 0.05, 1e-12);
    // H 100 mm - (C 50 mm + S 20 mm), plus the 10 mm extension for the holder.
    EXPECT_NEAR(Lowest(AsRevolved(MwVerifierSession::CreateVerifierTool(*tool, 1, SourceBodyType::Part)).GetHolder()),
                30.0, 1e-9);
    EXPECT_NEAR(Lowest(AsRevolved(MwVerifierSession::CreateVerifierTool(*tool, 2, SourceBodyType::Part)).GetHolder()),
                40.0, 1e-9);
    EXPECT_NEAR(Lowest(AsRevolved(MwVerifierSession::CreateVerifierTool(*tool, 4, SourceBodyType::Part)).GetHolder()),
                39.997, 1e-9);
    // Without a holder the holder element has none.
    auto bare = MountedEndMill(true, false);
    EXPECT_TRUE(std::isnan(
        Lowest(AsRevolved(MwVerifierSession::CreateVerifierTool(*bare, 2, SourceBodyType::Part)).GetHolder())));
    // The whole tool is the engine's standard tool, unless it is a multi-turn thread mill.
    EXPECT_EQ(dynamic_cast<const cadcam::mwGenericRevolvedTool*>(
                  MwVerifierSession::CreateVerifierTool(*tool, 0, SourceBodyType::Stock).get()),
              nullptr);
    auto threadMill = MakeTool(L"ThreadMill", {{L"TurnKind", 1}});
    EXPECT_NO_THROW(AsRevolved(MwVerifierSession::CreateVerifierTool(*threadMill, 0, SourceBodyType::Stock)));
}

TEST(SimulationTools, CounterboreAndTapShankStartsBelowTheAxisOrigin) {
    struct Case {
        const wchar_t* logic;
        bool offset;
    };
    for (const Case& c : {Case{L"CounterboreAxialTool", true}, Case{L"TapAxialTool", true},
                          Case{L"DrillAxialTool", false}, Case{L"CylinderMill", false}}) {
        auto tool = MakeTool(c.logic);
        ToolGeometryRequest cutting(tool.get(), 0, ToolGeometryParts::Contour, ToolPartSide::Cutting);
        ASSERT_TRUE(cutting.Fill());
        // Against the part the flutes shrink by the cut tolerance, and the
        // shank stands that much higher on them.
        const double expected = (c.offset ? -cutting.contour.GetBoundRect().upper * 1000.0 : 0.0) +
                                MwVerifierSession::kCutToleranceMm;
        const auto made = MwVerifierSession::CreateVerifierTool(*tool, 1, SourceBodyType::Part);
        const double lowest = Lowest(*AsRevolved(made).GetParts()[1]);
        if (!std::isnan(lowest)) {
            EXPECT_NEAR(lowest, expected, 1e-6);
        }
    }
}

// A counterbore plunged 10 mm into a block: its pilot makes the deepest hole,
// its cutting face the counterbore's floor, its shank nothing below the top of
// its cutting length; as the whole tool and as the tool with its extension.
TEST(SimulationTools, CounterboreCutsItsFloorAtThePathsDepth) {
    // 11 mm with a 6.5 mm pilot 4 mm long, cutting length 8 mm, 40 mm in all.
    auto tool = MakeTool(L"CounterboreAxialTool", {{L"Diameter", 11}, {L"CuttingLength", 8}, {L"WorkingLength", 40},
                                                   {L"CornerRadius", 0}, {L"PilotDiameter", 6.5}, {L"PilotLength", 4}});
    for (int kind : {WholeTool, ToolWithExtension}) {
        SCOPED_TRACE(kind);
        MwVerifierSession session;
        session.SetStock({Testing::BoxMesh(-20, -20, 0, 20, 20, 20)}, 2, true);
        mwMachSimVerifier& verifier = session.GetVerifier();
        const auto made = MwVerifierSession::CreateVerifierTool(*tool, kind, SourceBodyType::Stock);
        ASSERT_TRUE(made);
        verifier.AddTool(made, 0);
        verifier.SetCurrentTool(0);
        verifier.SetToolSettings(MwVerifierSession::MakeToolSettings(*tool, WholeTool, SourceBodyType::Stock), true);
        mwvFrame above, bottom;
        above.position = mwvPoint(0, 0, 30);
        bottom.position = mwvPoint(0, 0, 10);
        verifier.MoveLine(above, bottom);
        auto top = [&](double r) {
            const auto column = verifier.GetColumn(r, 0.05);
            return column.empty() ? -1.0 : double(column.back().second);
        };
        EXPECT_NEAR(top(1.0), 10.0, 1e-3) << "the pilot";
        EXPECT_NEAR(top(4.5), 14.0, 1e-3) << "the floor";
        EXPECT_NEAR(top(7.0), 20.0, 1e-3) << "outside the cutter";
        const double removed = std::numbers::pi * (5.5 * 5.5 * 6.0 + 3.25 * 3.25 * 4.0);
        EXPECT_NEAR(40.0 * 40.0 * 20.0 - verifier.GetStockVolume(), removed, 0.03 * removed);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
