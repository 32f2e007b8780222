// Groove and profile as a person runs them on the shaft example: kavricam
// generate computes the shaft's groove and finish machinings through the real
// plug-ins and worker, and their stages pass the turning rules of the path
// checker, also with the tool on the other side of the spindle axis and with
// the whole job turned in space; validate and defaults show the machinings'
// messages and values taken from the model.

#include "ShaftJobRuns.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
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

}  // namespace

}  // namespace KAVRI_UNIT_ID
