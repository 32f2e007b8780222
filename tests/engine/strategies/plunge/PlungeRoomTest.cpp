// Whether a plunge rough's sections leave its tool room, on a mesh part: a
// block 60 mm square and 20 mm high, written as an STL, with a channel down
// to 4 mm across it, in a box of stock 2 mm higher. The quick sieve answers
// "no room" only where the kernel's fill calculation finds no pass, and does
// answer it where the part fills the stock; the refusal names the heights
// the fill calculation leaves the tool room at.

#include "TestCatalog.h"
#include "TestNames.h"
#include "ScratchFolder.h"
#include "WavyBlockStl.h"

#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/plunge/PlungeConversion.h"
#include "engine/strategies/plunge/PlungeLayerFiller.h"
#include "engine/strategies/plunge/PlungeRoom.h"
#include "engine/strategies/plunge/PlungeRoomSieve.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "engine/task/FormatDouble.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Plunge;
using nlohmann::json;

namespace {

// The block's channel runs along Y over `width` grid squares of 2 mm from
// x 24: its walls fall from 20 to 4 mm over the square either side, so that
// at 10 mm up it is 2 `width` + 1.5 mm wide.
struct ChannelledBlock {
    Kavri::Testing::ScratchFolder folder;
    LoadedDocument loaded;
    Machining* machining = nullptr;

    ChannelledBlock(int width, double sectionLevel, const json& stock = {{"box", {{"min", {0, 0, 0}}, {"max", {60, 60, 22}}}}})
        : folder("plunge-room", std::to_string(width)) {
        Kavri::Testing::WriteHeightFieldStl(folder.Folder() / "block.stl", 30, 60,
                                            [width](int i, int) { return i >= 12 && i <= 12 + width ? 4.0 : 20.0; });
        json raw = stock;
        raw["id"] = "raw";
        const json document = {
            {"format", "kavricam-job"},
            {"version", 2},
            {"units", {{"length", "mm"}, {"angle", "deg"}}},
            {"coordinateSystems", {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
            {"bodies", {{{"id", "block"}, {"file", "block.stl"}}, raw}},
            {"parts", {{{"id", "part"}, {"bodies", {"block"}}}}},
            {"stocks", {{{"id", "stock"}, {"bodies", {"raw"}}}}},
            {"tools", {{{"id", "d10"}, {"logic", "CylinderMill"}, {"parameters", {{"Diameter", 10}, {"CuttingLength", 40}, {"WorkingLength", 80}}}}}},
            {"machinings",
             {{{"id", "plunge"},
               {"strategy", "276F80A4-B315-4EA0-895F-AACD15739C6F"},
               {"tool", "d10"},
               {"parameters",
                {{"Strategy/Strategy", "Rough"}, {"Strategy/CalculateByDepth", true}, {"Strategy/DepthStep", 10},
                 {"Strategy/StepAlongTrajectory", 4}, {"Geometry/ContourControlMode", "FirstLayer"},
                 {"Geometry/SectionLevel/Numeric", sectionLevel}, {"Geometry/SectionLevel/TotalOffsetMode", false}}}}}}};
        std::ofstream(folder.Folder() / "job.kcam.json") << document.dump(1);
        static const Kavri::Testing::SingleStrategyCatalog catalog{PlungeStrategy::UID, L"Plunge",
                                                                   PlungeParametersAccessor::GetType()};
        loaded = LoadDocument(folder.Folder() / "job.kcam.json", DocumentLoadOptions{&catalog});
        machining = loaded.document->GetMachinings().front().get();
    }
};

// The layers' input of the machining and its fill prototype, converted.
struct Fill {
    ToolPathTaskContext context;
    PlungeLayerFillerContext layers;
    mwGeoLib prototype{1};
    explicit Fill(Machining& machining) : context(machining), layers(machining) {
        EXPECT_TRUE(PlungeFillLayerConverter::ConvertOptions(context, prototype, layers));
    }
    // Whether the kernel's fill of the top layer, from one section at the height (metres), has a pass.
    bool KernelPassesAt(double z) {
        layers.sectionLevel = z;
        mwGeoLib fill(prototype);
        if (!FillLayer(context, fill, layers, layers.sectionInfo.layerCount - 1) || fill.GetDriveCurves().IsEmpty())
            return false;
        mwGeoLib::mwCollisionsReport report(0);
        return fill.CalcToolPath(report, false).GetFirstMove() != nullptr;
    }
};

}  // namespace

TEST(PlungeRoom, TheSieveFindsNoRoomOnlyWhereTheFillHasNoPass) {
    struct Row {
        int width;
        double z;        // mm
        bool noRoom;     // the sieve's answer
    };
    const Row rows[] = {
        {4, 2, true},      // in the floor under the channel: the part fills the stock
        {2, 10, true},     // a channel 5.5 mm wide
        {4, 10, false},    // 9.5 mm: too narrow for the tool, too wide for the sieve to tell
        {5, 10, false},    // 11.5 mm: the tool fits
        {6, 10, false},    // 13.5 mm
        {4, 21, false},    // over the block: the stock's section is free, and no contour leads the fill
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " squares at " + std::to_string(row.z) + " mm");
        ChannelledBlock block(row.width, row.z);
        Fill fill(*block.machining);
        const std::optional<PlungeRoomSieve> sieve = PlungeRoomSieve::Prepare(fill.layers, fill.prototype);
        ASSERT_TRUE(sieve);
        const bool noRoom = sieve->NoRoomAt(row.z / 1000.0), passes = fill.KernelPassesAt(row.z / 1000.0);
        EXPECT_EQ(noRoom, row.noRoom);
        EXPECT_FALSE(noRoom && passes);
        // Passes where the channel is as wide as the tool needs.
        EXPECT_EQ(passes, row.width >= 5 && row.z < 20);
    }
}

TEST(PlungeRoom, TheSieveLeavesACurvedStockToTheFill) {
    ChannelledBlock block(4, 10, {{"cylinder", {{"base", {30, 30, 0}}, {"axis", {0, 0, 1}}, {"radius", 45}, {"height", 22}}}});
    Fill fill(*block.machining);
    EXPECT_FALSE(PlungeRoomSieve::Prepare(fill.layers, fill.prototype));
}

// The refusal names the lowest and the highest of six heights evenly over the
// machining's range where the fill calculation has a pass, found here by the
// kernel at each of them.
TEST(PlungeRoom, TheRefusalNamesTheHeightsTheFillLeavesTheToolRoomAt) {
    ChannelledBlock block(4, 2);
    Fill fill(*block.machining);
    const auto [lowest, highest] = PlungeStrategyAux::GetMinMaxZ(*block.machining);
    const double lo = lowest.GetValueAs(KVUnits::Meter), hi = highest.GetValueAs(KVUnits::Meter);
    std::vector<double> room;
    for (int i = 0; i < 6; ++i)
        if (const double z = lo + (i + 0.5) * (hi - lo) / 6; fill.KernelPassesAt(z)) room.push_back(z);
    ASSERT_GE(room.size(), 2u);
    const auto mm = [](double z) { return std::string(FormatDouble(z * 1000, 2, true).ToUtf8()); };
    const std::optional<PlungeNoRoom> refusal = FindPlungeWithoutRoom(*block.machining);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(std::string(refusal->message.ToUtf8()),
              "No plunge layer has a pass: the section at the section level 2 mm leaves the 10 mm tool no room in the "
              "stock. Give a section level between " + mm(room.front()) + " and " + mm(room.back()) +
                  " mm, where the sections leave it room.");
}

}  // namespace KAVRI_UNIT_ID
