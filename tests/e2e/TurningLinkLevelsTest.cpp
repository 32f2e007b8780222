// Where the approach, the retract and the links of every turning machining
// run, on the shaft example and on turned parts drawn from a seed: each at
// the level its gap, its kind or the safety zone gives, inside a bore and on
// a face as outside, and, as the
// documents are written (links in the work plane, no lead on), the gaps and
// the default leads changing nothing (tests/support/TurningLinkLevels.h).

#include "ShaftJobRuns.h"
#include "Sweeps.h"
#include "TurnedPartSweep.h"
#include "TurningLinkLevels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

namespace {

// The shaft: a Ø45 bar whose end stands at Z 2 in the machine frame (Z 100
// in the stages); its safety zone at a radius of 30 mm, frame Z 5.
LinkLevelsSetting ShaftSetting(const std::string& machining) {
    LinkLevelsSetting s;
    s.machining = machining;
    s.face = machining == "face";
    s.cutOff = machining == "part-off";
    s.thread = machining == "thread";
    s.frameZ = 100;
    s.beyond = s.face ? 10 : 30;
    s.zoneLevel = s.face ? 5 : 30;
    return s;
}

}  // namespace

class TurningLinkLevelsOnTheShaft : public ::testing::TestWithParam<std::string> {};

TEST_P(TurningLinkLevelsOnTheShaft, EachLevelIsWhereItsValueSays) {
    const ScratchFolder scratch("link-levels", GetParam());
    std::filesystem::copy_file(SourcePath("examples/shaft/shaft.step"), scratch.Folder() / "shaft.step");
    EXPECT_EQ(JudgeLinkLevels(scratch, ShaftJob(GetParam()), ShaftSetting(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Shaft, TurningLinkLevelsOnTheShaft,
                         ::testing::Values("face", "rough", "finish", "groove", "part-off", "thread"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

// Each machining of a turned part's jobs alone on its job's stock, with a
// safety zone off the free end's corner.
class TurnedPartLinkLevels : public ::testing::TestWithParam<unsigned> {};

TEST_P(TurnedPartLinkLevels, EachLevelIsWhereItsValueSays) {
    using namespace turned_sweep;
    const TurnedPart t = DrawTurnedPart(GetParam());
    const ScratchFolder scratch("turned-link-levels", std::to_string(GetParam()));
    WriteTurnedSolid(t.Section(true), scratch.Folder() / "part.brep");
    const double zoneRadius = t.radius + 15, zoneZ = t.length + 10;
    std::string faults;
    for (TurnedJob& job : TurnedPartJobs(t)) {
        if (job.hexagonalBar) WriteHexagonalBar(job.stock[1].r, t.length, *job.hexagonalBar, scratch.Folder() / "stock.brep");
        else WriteTurnedSolid(job.stock, scratch.Folder() / "stock.brep");
        for (nlohmann::json m : job.machinings) {
            const std::string id = m["id"];
            const std::string strategy = m["strategy"];
            m["geometry"] = {{"safetyZone", "clearance"}};
            nlohmann::json doc = Document(job.tools, nlohmann::json::array({m}));
            doc["safetyZones"] = {{{"id", "clearance"},
                                   {"kind", "point"},
                                   {"coordinateSystem", "mcs"},
                                   {"position", {zoneRadius, 0, zoneZ}}}};
            LinkLevelsSetting s;
            s.machining = id;
            s.face = id == "face" || id == "groove-face";
            s.cutOff = strategy == kCutOff;
            s.thread = strategy == kThread;
            s.inside = id.ends_with("-inside");
            s.beyond = s.face ? t.length + 5 : 1.2 * t.radius + 10;
            // Inside a bore the zone lies beyond the links' own level.
            if (!s.inside) s.zoneLevel = s.face ? zoneZ : zoneRadius;
            // The turned-part sweep judges what generate refuses.
            s.mayBeRefused = true;
            faults += JudgeLinkLevels(scratch, doc, s);
        }
    }
    EXPECT_EQ(faults, "") << t.Describe();
}

// Seed 2 has a bore, roughed and grooved inside.
INSTANTIATE_TEST_SUITE_P(Seeds, TurnedPartLinkLevels, ::testing::Values(1u, 2u), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, TurnedPartLinkLevels, ::testing::ValuesIn(SweepOnly(Seeds(1, 20))), SeedName);

}  // namespace KAVRI_UNIT_ID
