// Thread milling as a person runs it: kavricam generate mills the M8 threads
// and the M24 thread on the boss of examples/plate, and an external thread on
// a stud in a turned, tilted machine frame, through the real plug-ins and
// worker; the stages pass the path checker's thread rules in the frame.

#include "PathChecker.h"
#include "PathCheckerHoles.h"
#include "PlateMesh.h"
#include "ScratchFolder.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

using Kavri::Testing::ReadFile;

// A scratch folder with a job document (and the plate's solid) where
// kavricam runs with the build's plug-ins.
class Job {
public:
    explicit Job(const std::string& name, nlohmann::json document)
        : scratch_("threads", name), document_(std::move(document)) {
        fs::copy_file(SourcePath("examples/plate/plate.step"), Folder() / "plate.step");
    }
    const fs::path& Folder() const { return scratch_.Folder(); }

    int Generate(const std::string& machining, std::string* err) const {
        const Outcome run = Run("generate job.kcam.json --machining " + machining + " --out out");
        *err = run.err;
        return run.exitCode;
    }
    Outcome Run(const std::string& arguments) const {
        std::ofstream(Folder() / "job.kcam.json") << document_.dump(1);
        return scratch_.Kavricam(arguments, 300);
    }

private:
    ScratchFolder scratch_;
    nlohmann::json document_;
};

// The plate with only its thread machinings (the plate's other hole
// strategies are not registered yet).
nlohmann::json PlateThreads() {
    nlohmann::json doc = nlohmann::json::parse(ReadFile(SourcePath("examples/plate/plate.kcam.json")));
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& m : doc["machinings"])
        if (m["id"].get<std::string>().rfind("thread-", 0) == 0) kept.push_back(m);
    doc["machinings"] = kept;
    return doc;
}

// The radii of the helices of a thread: passes closing in on d over the
// thread height h in n equal steps, the tool's radius r inside or outside.
std::vector<double> Radii(double d, double h, int n, double r, bool internal) {
    std::vector<double> out;
    for (int k = 1; k <= n; ++k) {
        const double pass = internal ? d - 2 * (h - h * k / n) : d + 2 * (h - h * k / n);
        out.push_back(pass / 2 + (internal ? -r : r));
    }
    return out;
}

TEST(ThreadMilling, TheM8ThreadsOfThePlatePassTheThreadRules) {
    const Job job("m8", PlateThreads());
    std::string err;
    ASSERT_EQ(job.Generate("thread-m8", &err), 0) << err;
    const StageList stages = ReadStagesJson(job.Folder() / "out/thread-m8.stages.json");
    ThreadCheckOptions o;
    o.holes = {{{30, 40}, 20, 10}, {{90, 40}, 20, 10}};
    o.radii = Radii(8, 0.6766, 2, 3, true);
    o.pitch = 1.25;
    o.threadDiameter = 8;
    o.threadDepth = 0.6766;
    o.toolDiameter = 6;
    o.linkLevel = 20;  // at least the plate's top
    o.part = &ThePlate();
    const ThreadCheckResult result = CheckThreadPath(stages, o);
    EXPECT_TRUE(result.faults.empty()) << DescribeThreadFaults(result.faults);
    EXPECT_GE(result.helices, 4 * 8);  // two holes, two passes, eight turns
}

// A thread milling is cut in pass groups, each a kernel object of its own:
// the developer's dump keeps them together in a folder named after the
// machining (whose name holds a dot), each file read back whole.
TEST(ThreadMilling, TheKernelFilesOfTheGroupsAreWrittenInAFolderOfTheirOwn) {
    const Job job("m8-bin", PlateThreads());
    fs::create_directories(job.Folder() / "bin");
    const Outcome run = job.Run("--developer dev write-bin job.kcam.json --machining thread-m8 --out bin");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(job.Folder() / "bin")) folders.push_back(entry.path());
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(fs::is_directory(folders.front()));
    EXPECT_EQ(folders.front().filename().string().rfind("Mill the M8x1.25 threads_", 0), 0u) << folders.front();
    int groups = 0;
    for (const auto& entry : fs::directory_iterator(folders.front())) {
        if (entry.path().filename().string().rfind("thread_milling_group_", 0) != 0) continue;
        mwGeoLib geoLib(1);
        EXPECT_NO_THROW(geoLib.Deserialize(entry.path().string())) << entry.path();
        ++groups;
    }
    EXPECT_GE(groups, 2);  // two holes
}

TEST(ThreadMilling, TheM24ThreadOnTheBossPassesTheThreadRules) {
    const Job job("m24", PlateThreads());
    std::string err;
    ASSERT_EQ(job.Generate("thread-boss", &err), 0) << err;
    const StageList stages = ReadStagesJson(job.Folder() / "out/thread-boss.stages.json");
    ThreadCheckOptions o;
    o.holes = {{{60, 22}, 26, 20}};
    o.radii = Radii(24, 0.812, 3, 3, false);
    o.pitch = 1.5;
    o.counterClockwise = false;  // external, climb, clockwise spindle
    o.internal = false;
    o.threadDiameter = 24;
    o.threadDepth = 0.812;
    o.toolDiameter = 6;
    o.linkLevel = 26;
    o.part = &ThePlate();
    const ThreadCheckResult result = CheckThreadPath(stages, o);
    EXPECT_TRUE(result.faults.empty()) << DescribeThreadFaults(result.faults);
    EXPECT_GE(result.helices, 3 * 4);
}

TEST(ThreadMilling, AnExternalThreadInATurnedTiltedMachineFrame) {
    // The frame: turned 30 degrees about Z, its Z tilted 20 degrees about X.
    const double a = 30 * std::numbers::pi / 180, t = 20 * std::numbers::pi / 180;
    const P3 origin{50, 50, 10}, z{0, -std::sin(t), std::cos(t)};
    const P3 x{std::cos(a), std::sin(a) * std::cos(t), std::sin(a) * std::sin(t)};
    const P3 top{origin.x + 6 * z.x, origin.y + 6 * z.y, origin.z + 6 * z.z};
    nlohmann::json doc = {
        {"format", "kavricam-job"},
        {"version", 1},
        {"units", {{"length", "mm"}, {"angle", "deg"}}},
        {"coordinateSystems",
         {{{"id", "tilted"}, {"kind", "machine"}, {"origin", {origin.x, origin.y, origin.z}},
           {"xAxis", {x.x, x.y, x.z}}, {"zAxis", {z.x, z.y, z.z}}}}},
        {"bodies",
         {{{"id", "stud"},
           {"cylinder", {{"base", {origin.x, origin.y, origin.z}}, {"axis", {z.x, z.y, z.z}}, {"radius", 12}, {"height", 6}}}}}},
        {"points", {{{"id", "stud-top"}, {"position", {top.x, top.y, top.z}}}}},
        {"part", {{"id", "part"}, {"bodies", {"stud"}}}},
        {"stock", {{"id", "stock"}, {"bodies", {"stud"}}}},
        {"tools", nlohmann::json::array()},
        {"machinings", nlohmann::json::array()}};
    nlohmann::json machining;
    const nlohmann::json plate = PlateThreads();
    for (const auto& m : plate["machinings"])
        if (m["id"] == "thread-boss") machining = m;
    machining.erase("geometry");
    machining["geometry"] = {{"mcs", "tilted"}};
    machining["parameters"]["Geometry/ThreadMillingHoles"] = {
        {{"Point", {{"object", "stud-top"}}}, {"Diameter", 24}, {"Depth", 6}, {"Pitch", 1.5}, {"ThreadHeight", 0.812}}};
    doc["tools"] = plate["tools"];
    doc["machinings"].push_back(machining);
    const Job job("tilted", doc);
    std::string err;
    ASSERT_EQ(job.Generate("thread-boss", &err), 0) << err;
    const StageList stages = ReadStagesJson(job.Folder() / "out/thread-boss.stages.json");

    // The stud in the frame, as a prism inside its cylinder.
    Mesh stud;
    const int n = 64;
    for (int i = 0; i < n; ++i) {
        const double u = 2 * std::numbers::pi * i / n, v = 2 * std::numbers::pi * (i + 1) / n;
        const P3 a0{12 * std::cos(u), 12 * std::sin(u), 0}, b0{12 * std::cos(v), 12 * std::sin(v), 0};
        const P3 a1{a0.x, a0.y, 6}, b1{b0.x, b0.y, 6};
        stud.AddTriangle(a0, b0, b1);
        stud.AddTriangle(a0, b1, a1);
        stud.AddTriangle({0, 0, 6}, a1, b1);
        stud.AddTriangle({0, 0, 0}, b0, a0);
    }
    ThreadCheckOptions o;
    o.frame.origin = origin;
    o.frame.xAxis = x;
    o.frame.zAxis = z;
    o.holes = {{{0, 0}, 6, 0}};
    o.radii = Radii(24, 0.812, 3, 3, false);
    o.pitch = 1.5;
    o.counterClockwise = false;
    o.internal = false;
    o.threadDiameter = 24;
    o.threadDepth = 0.812;
    o.toolDiameter = 6;
    o.linkLevel = 6;
    o.part = &stud;
    const ThreadCheckResult result = CheckThreadPath(stages, o);
    EXPECT_TRUE(result.faults.empty()) << DescribeThreadFaults(result.faults);
    EXPECT_GE(result.helices, 3 * 4);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
