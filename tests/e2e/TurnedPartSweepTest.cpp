// The turning machinings over turned parts drawn from a seed (shoulders,
// cones, reliefs, fillets and round edges, ball ends, grooves outside
// (square, dovetail, round-bottomed, on a cone), inside and on the face,
// bores stepped either way, tubes, threads outside and inside of either hand
// at pitches 0.5 to 4, parts up to Ø160 and slender ones): each part turned, finished, faced, grooved,
// threaded and parted off without a notch on stock or part, leaving no more
// than its allowance unless a message says where (tests/support/TurnedPartSweep.h;
// bench/app holds the longer sweep).
#include "Sweeps.h"
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

class TurnedPartSweep : public ::testing::TestWithParam<unsigned> {};

// Faults the sweep finds today, for a change of the calculation to mend: the
// suite reports them as not judged here and judges the part's other
// machinings; `make sweep` judges them with everything else, so that they
// fail there until mended.
struct KnownTurnedPartFault {
    unsigned seed;
    const char* machining;  // as the faults name it: "  finish: …"
    const char* fault;
};
// None today: a fault the sweep finds is listed here, {seed, "finish", "what"},
// until it is mended.
constexpr std::array<KnownTurnedPartFault, 0> kKnownTurnedPartFaults{};

// The judged faults less the lines of a known fault's machining, where the
// suite leaves them unjudged; empty when nothing else is left.
std::string UnknownFaults(unsigned seed, const std::string& faults) {
    if (FullSweep() || faults.empty()) return faults;
    std::vector<std::string> known;
    for (const KnownTurnedPartFault& k : kKnownTurnedPartFaults)
        if (k.seed == seed) {
            known.push_back(std::string("  ") + k.machining + ":");
            std::printf("not judged here (a known fault, judged by make sweep): part %u, %s: %s\n", seed, k.machining,
                        k.fault);
        }
    std::istringstream lines(faults);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  ")) continue;  // a part's heading
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const std::string& k) { return line.starts_with(k); });
        if (!isKnown) return faults;
    }
    return "";
}

TEST_P(TurnedPartSweep, EveryMachiningKeepsItsToolsOffThePartAndLeavesOnlyWhatItSays) {
    const ScratchFolder scratch("turned-parts", std::to_string(GetParam()));
    EXPECT_EQ(UnknownFaults(GetParam(), JudgeTurnedPart(scratch, GetParam()).faults), "");
}

// The suite's parts: the first seed of the sweep's that draws each kind of
// feature, so that every kind the generator draws is machined; `make sweep`
// machines all of them.
std::vector<unsigned> SeedsOfEveryKind() {
    using Kind = bool (*)(const TurnedPart&);
    const auto cone = [](const TurnedPart& t) {
        for (std::size_t i = 1; i < t.outside.size(); ++i)
            if (t.outside[i].r != t.outside[i - 1].r && t.outside[i].z != t.outside[i - 1].z) return true;
        return false;
    };
    static const Kind kinds[] = {
        [](const TurnedPart& t) { return t.outsideGroove && t.outsideGroove->lean == 0; },
        [](const TurnedPart& t) { return t.outsideGroove && t.outsideGroove->lean > 0; },
        [](const TurnedPart& t) { return t.insideGroove.has_value(); },
        [](const TurnedPart& t) { return t.faceGroove.has_value(); },
        [](const TurnedPart& t) { return t.outsideThread && t.outsideThread->hand > 0; },
        [](const TurnedPart& t) { return t.outsideThread && t.outsideThread->hand < 0; },
        [](const TurnedPart& t) { return t.insideThread.has_value(); },
        [](const TurnedPart& t) { return t.tube; },
        [](const TurnedPart& t) { return !t.tube && !t.bore.empty(); },
        [](const TurnedPart& t) { return t.bore.size() > 2; },  // a stepped bore
        [](const TurnedPart& t) { return t.hexagonalBar.has_value(); },
        [](const TurnedPart& t) { return t.chuckRing > 0; },
        [](const TurnedPart& t) { return t.radius > 40; },          // grown
        [](const TurnedPart& t) { return t.radius <= 5; },          // slender
        cone,
        [](const TurnedPart& t) { return t.fillets > 0; },
        [](const TurnedPart& t) { return t.ballEnd > 0; },
        [](const TurnedPart& t) { return t.roundInsertFace; },
        [](const TurnedPart& t) { return t.outsideGroove && t.outsideGroove->round; },
        [](const TurnedPart& t) { return t.insideThread && t.insideThread->hand < 0; },
        [](const TurnedPart& t) {
            const auto odd = [](const std::optional<TurnedThread>& th) { return th && th->pitch != 1.5 && th->pitch != 2; };
            return odd(t.outsideThread) || odd(t.insideThread);
        },
    };
    std::vector<unsigned> seeds;
    for (const Kind kind : kinds)
        for (unsigned seed = 1; seed <= kTurnedPartSweepSeeds; ++seed)
            if (kind(DrawTurnedPart(seed))) {
                if (std::find(seeds.begin(), seeds.end(), seed) == seeds.end()) seeds.push_back(seed);
                break;
            }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnedPartSweep, ::testing::ValuesIn(SeedsOfEveryKind()), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, TurnedPartSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, kTurnedPartSweepSeeds))), SeedName);

// An allowance on a groove is left on its walls as on its floor; an outer
// limit inside the part keeps the rough's feeds within it, or validate names
// the stretch beyond it they cut.
class TurnedPartLimits : public ::testing::TestWithParam<unsigned> {};

// The first seeds whose parts have a square groove outside on a cylinder.
std::vector<unsigned> SeedsWithAnOutsideGroove(std::size_t count) {
    std::vector<unsigned> seeds;
    for (unsigned seed = 1; seeds.size() < count; ++seed) {
        const TurnedPart t = DrawTurnedPart(seed);
        if (t.outsideGroove && t.outsideGroove->lean == 0 && !t.outsideGroove->round &&
            std::abs(t.OutsideGrooveVolume() - t.outsideGroove->Volume()) < 1e-6 * t.outsideGroove->Volume())
            seeds.push_back(seed);
    }
    return seeds;
}

TEST_P(TurnedPartLimits, AGrooveKeepsItsAllowanceOnTheWalls) {
    const ScratchFolder scratch("turned-groove-allowance", std::to_string(GetParam()));
    EXPECT_EQ(JudgeGrooveAllowance(scratch, GetParam(), 0.3), "");
}

TEST_P(TurnedPartLimits, ARoughCutsBeyondItsRadialLimitOnlyWhereValidateSays) {
    const ScratchFolder scratch("turned-radial-limit", std::to_string(GetParam()));
    EXPECT_EQ(JudgeRoughRadialLimit(scratch, GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnedPartLimits, ::testing::ValuesIn(SeedsWithAnOutsideGroove(4)));

// A round Ø8 insert faces a solid Ø40 bar to the axis: its round edge's
// lowest point reaches the axis, its tip 4 mm beyond it.
TEST(TurnedPartHolder, ARoundInsertFacingASolidBarToTheAxisKeepsItsHolderOffTheStock) {
    using namespace turned_sweep;
    const ScratchFolder scratch("turning", "round-face-solid");
    WriteTurnedSolid({{0, 0}, {20, 0}, {20, 40}, {0, 40}}, scratch.Folder() / "part.brep");
    WriteTurnedSolid({{0, 0}, {20, 0}, {20, 41}, {0, 41}}, scratch.Folder() / "stock.brep");
    const nlohmann::json face = {{"Geometry/Axis/Numeric", 40}, {"Geometry/Axis/TotalOffsetMode", false},
                                 {"MachiningRegimes/SpindleDirection", 1}};
    const nlohmann::json job = Document({Tool("round-8", "TurningCutter", {{"PlateType", "Circle"}, {"Circle.InscribedCircle", 8}})},
                                        {Machining("face", kFace, "round-8", face)});
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    for (const char* accuracy : {"1", "2"}) {
        const Outcome simulate = scratch.Kavricam(std::string("simulate job.kcam.json --stages out --check --accuracy ") + accuracy);
        EXPECT_EQ(Notches(simulate.out), 0) << accuracy << simulate.out << simulate.err;
    }
}

// A finish with its holder clearance on, on a part whose bore steps up over a
// fillet (seed 3): coming round the fillet its insert runs beside the face
// of stock the rough left, not yet cut; the holder keeps the clearance off
// that stock as it keeps it off the part, where with no clearance it runs
// within a few microns of it. Judged by the simulation's check, which finds
// any part of the tool coming that near the stock.
TEST(TurnedPartHolder, AFinishKeepsItsHolderClearanceOffTheStockNotYetCut) {
    using namespace turned_sweep;
    const TurnedPart part = DrawTurnedPart(3);
    const ScratchFolder scratch("turning", "finish-holder-clearance");
    WriteTurnedSolid(part.Section(true), scratch.Folder() / "part.brep");
    for (const TurnedJob& job : TurnedPartJobs(part)) {
        if (job.name != "finish") continue;
        WriteTurnedSolid(job.stock, scratch.Folder() / "stock.brep");
        for (const nlohmann::json& m : job.machinings) {
            if (m["id"] != "finish") continue;
            for (const double clearance : {0.0, 0.05}) {
                SCOPED_TRACE(clearance);
                nlohmann::json finish = m;
                finish["parameters"]["Geometry/UseHolderClearance"] = clearance > 0;
                finish["parameters"]["Geometry/HolderClearance"] = clearance;
                std::ofstream(scratch.Folder() / "job.kcam.json") << Document(job.tools, {finish}).dump(1);
                const Outcome simulate = scratch.Kavricam("simulate job.kcam.json --check");
                ASSERT_EQ(simulate.exitCode, 0) << simulate.out << simulate.err;
                EXPECT_EQ(simulate.out.find("holder") == std::string::npos, clearance > 0) << simulate.out;
            }
            return;
        }
    }
    FAIL() << "part 3 has no finish";
}

}  // namespace KAVRI_UNIT_ID
