// Groove and profile as a person runs them on the shaft example: kavricam
// generate computes the shaft's groove and finish machinings through the real
// plug-ins and worker, and their stages pass the turning rules of the path
// checker, also with the tool on the other side of the spindle axis and with
// the whole job turned in space; validate and defaults show the machinings'
// messages and values taken from the model.

#include "ScratchFolder.h"
#include "ShaftJobRuns.h"
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

namespace {

// The shaft's half-section in the machine frame (origin at the shaft's end,
// Z along the spindle), its ends chamfered 1 mm. The groove and the finish
// come after the rough in the job: what they meet is the part itself.
TurningCheckOptions ShaftRules() {
    TurningCheckOptions o;
    o.mcs = HoleFrame{{0, 0, 100}, {1, 0, 0}, {0, 0, 1}};
    o.part = Region{{{{0, -100}, {19, -100}, {20, -99}, {20, -70}, {15, -70}, {15, -52}, {13, -52}, {13, -48},
                      {15, -48}, {15, -30}, {9, -30}, {9, -27}, {10, -27}, {10, -1}, {9, 0}, {0, 0}}}};
    o.stock = o.part;
    o.tolerance = 0.02;
    return o;
}

TEST(TurningEndToEnd, GroovePassesTheTurningRules) {
    for (Variant v : {Variant::AsWritten, Variant::OtherToolSide, Variant::TurnedFrame}) {
        TurningCheckOptions o = ShaftRules();
        // The 4 mm groove between Z -52 and -48 with a 3 mm blade: plunges at
        // most half the blade apart from wall to wall, in pecks of 1 mm.
        // The first and last plunges carry the reference where the blade
        // touches a wall.
        ExpectPasses("groove", o, v, true, [](TurningCheckOptions& r) {
            double low = 1e9, high = -1e9;
            for (const P2& p : r.insert.contour) low = std::min(low, p.x), high = std::max(high, p.x);
            r.groove = TurningGrooveRule{{-1, 0}, 1.5, -52.0 + (r.insert.reference.x - low),
                                         -48.0 - (high - r.insert.reference.x), 1.0};
        });
    }
}

TEST(TurningEndToEnd, FinishProfilePassesTheTurningRules) {
    for (Variant v : {Variant::AsWritten, Variant::OtherToolSide, Variant::TurnedFrame}) {
        TurningCheckOptions o = ShaftRules();
        o.profile = TurningProfileRule{1, 0.0, false};
        ExpectPasses("finish", o, v, true);
    }
}

// A chuck over the shaft's first 3 mm: with a 1 mm safe gap the finish keeps
// the insert off it.
TEST(TurningEndToEnd, FinishProfileKeepsOffTheChuck) {
    for (Variant v : {Variant::AsWritten, Variant::OtherToolSide, Variant::TurnedFrame}) {
        TurningCheckOptions o = ShaftRules();
        o.fixture = ChuckSection();
        ExpectPasses("finish", o, v, true, {}, [](nlohmann::json& job) { AddChuck(job, 1.0); });
    }
}

TEST(TurningEndToEnd, GrooveAndProfileDefaultsAndMessages) {
    nlohmann::json job = ShaftJob("groove");
    job["machinings"].push_back(ShaftJob("finish")["machinings"][0]);
    {
        // Half the 3 mm blade between plunges, and half of that off the wall.
        const auto [code, out] = Kavricam(job, "defaults shaft.kcam.json --machining groove");
        EXPECT_EQ(code, 0) << out;
        for (const char* line : {"Strategy/StepBetweenGrooves\t1.5 mm", "Strategy/OffsetFromWall\t0.75 mm"})
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
    const auto [clean, cleanOut] = Kavricam(job, "validate shaft.kcam.json");
    EXPECT_EQ(clean, 0) << cleanOut;
    // Equal axial limits fail on both fields of both limitations; a cut
    // tolerance above a tenth of the 0.4 mm corner is lowered to it, as the
    // pass keeps to it.
    auto& groove = job["machinings"][0]["parameters"];
    groove["Geometry/SecondAxialLimitation/Numeric"] = -47;
    job["machinings"][1]["parameters"]["Strategy/CutTolerance"] = 0.05;
    const auto [code, out] = Kavricam(job, "validate shaft.kcam.json");
    EXPECT_EQ(code, 1);
    const std::string axial = "groove\terror\tFirst axial limit \u2260 Second axial limit (-47 mm)";
    std::size_t count = 0;
    for (std::size_t at = out.find(axial); at != std::string::npos; at = out.find(axial, at + 1)) ++count;
    EXPECT_EQ(count, 4u) << out;
    // The finish is sound: at most it tells of the corners its insert leaves.
    EXPECT_EQ(out.find("finish\terror"), std::string::npos) << out;
    EXPECT_EQ(out.find("finish\twarning"), std::string::npos) << out;
    const auto [listed, listing] = Kavricam(job, "defaults shaft.kcam.json --machining finish");
    EXPECT_NE(listing.find("Strategy/CutTolerance\t0.04 mm\t0.1 mm\ttool\tyes"), std::string::npos) << listing;
}

// A shaft Ø25 Z 0..30 under a Ø18 neck Z 30..60, its stock left 0.3 mm over
// it by a rough but whole (Ø44) over the first 2 mm by the chuck. A 55°
// insert set at 107.5° finishes it down to the chuck end, cutting into that
// ring only as far as its edges reach there; its last retract must not rise
// out through what the ring keeps, from the pass's end at Z 1: the rapids
// after the last cut rise away from the axis only beyond the ring (Z 2 on),
// and the check finds no notch.
TEST(TurningEndToEnd, TheFinishsLastRetractRisesClearOfARingLeftByTheChuck) {
    using namespace turned_sweep;
    const ScratchFolder scratch("turning", "finish-ring-by-the-chuck");
    WriteTurnedSolid({{0, 0}, {12.5, 0}, {12.5, 30}, {9, 30}, {9, 60}, {0, 60}}, scratch.Folder() / "part.brep");
    constexpr double kRingEnd = 2;
    WriteTurnedSolid({{0, 0}, {22, 0}, {22, kRingEnd}, {12.8, kRingEnd}, {12.8, 30.3}, {9.3, 30.3}, {9.3, 60.3}, {0, 60.3}},
                     scratch.Folder() / "stock.brep");
    const nlohmann::json job = Document(
        {Tool("rhombic-55", "TurningCutter",
              {{"PlateType", "Rhombic"}, {"Rhombic.SharpeningAngle", 55}, {"Rhombic.EnteringAngle", 107.5},
               {"Rhombic.InscribedCircle", 9.525}, {"Rhombic.RadiusCorner", 0.4}})},
        {Machining("finish", kProfile, "rhombic-55",
                   {{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", {{{"object", "shaft"}}}},
                    {"Geometry/CuttingSide", 1}, {"Geometry/GlobalOffset", 0}, {"Geometry/UseStock", true},
                    {"Strategy/CutTolerance", 0.02}, {"MachiningRegimes/SpindleDirection", 1}})});
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    const StageList finish = ReadStagesJson(scratch.Folder() / "out" / "finish.stages.json");
    const std::vector<PathMove> moves = WalkMoves(finish);
    std::size_t lastCut = 0;
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (!moves[i].rapid) lastCut = i;
    ASSERT_GT(lastCut, 0u);
    for (std::size_t i = lastCut + 1; i < moves.size(); ++i) {
        const PathMove& m = moves[i];
        if (std::abs(m.source->point.x) > std::abs(m.start.x) + 1e-6) {
            EXPECT_GE(std::min(m.start.z, m.source->point.z), kRingEnd - 1e-6)
                << "stage " << m.stage << " rises from X " << m.start.x << ", Z " << m.start.z;
        }
    }
    const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --stages out --check --accuracy 1");
    EXPECT_EQ(simulate.exitCode, 0) << simulate.out << simulate.err;
    EXPECT_EQ(Notches(simulate.out), 0) << simulate.out;
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
