// Running kavricam on the shaft example in scratch folders, and reading what
// it wrote: shared by the turning end-to-end tests.

#include "ShaftJobRuns.h"

#include "PathChecker.h"
#include "PathCheckerTurning.h"
#include "TestData.h"
#include "TestFiles.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sstream>
#include <cerrno>

namespace Kavri::Testing {

namespace fs = std::filesystem;

namespace {

// Scratch folders carry the test program's name, so programs running side by
// side never share one.
std::string ScratchPrefix() { return std::string("kavricam-e2e-") + program_invocation_short_name + "-"; }

}  // namespace

// The insert of the turning tool in a kernel file, in its contour frame (arcs
// as chords), with the reference point the path carries and the tilt that
// turns it; none when the file holds no turning tool.
std::optional<TurningInsert> InsertOfKernelFile(const std::string& file) {
    mwGeoLib geo(1);
    try {
        geo.Deserialize(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const auto* tool = dynamic_cast<const mwContourTurningTool*>(geo.GetToolInfo().get());
    if (!tool) return std::nullopt;
    TurningInsert insert;
    for (const auto& e : tool->GetContour().GetGeometry()) {
        if (const auto* arc = dynamic_cast<const cadcam::mw2dArc<double>*>(e.get())) {
            const double cx = arc->GetCenter().x(), cy = arc->GetCenter().y();
            const double a0 = std::atan2(arc->GetStartPoint().y() - cy, arc->GetStartPoint().x() - cx);
            const double sweep = arc->GetSweep() * 3.14159265358979323846 / 180;
            for (int i = 0; i < 16; ++i) {
                const double a = a0 + sweep * i / 16;
                insert.contour.push_back({cx + arc->GetRadius() * std::cos(a), cy + arc->GetRadius() * std::sin(a)});
            }
        } else {
            insert.contour.push_back({e->GetStartPoint().x(), e->GetStartPoint().y()});
        }
    }
    const auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    // The reference point (radial X, axial Z) in the contour frame (u along
    // the axis, v negative away from it); the kernel's tilt counts from 90.
    insert.reference = {t.GetCustomReferencePoint().z(), -t.GetCustomReferencePoint().x()};
    insert.tiltDeg = t.GetToolTiltAngle() - 90.0;
    return insert;
}

// The points the path moves to, in the machine frame.
std::vector<P3> MovesInFrame(const StageList& path, const HoleFrame& frame) {
    std::vector<P3> out;
    for (const CheckStage& s : path.stages)
        if (s.kind == "Line3D" || s.kind == "MoveFrom3D") out.push_back(frame.ToLocal(s.point));
    return out;
}

// The shaft job with only the machining asked for (the others use strategies
// the engine may not offer yet).
nlohmann::json ShaftJob(const std::string& machining) {
    nlohmann::json job = nlohmann::json::parse(ReadFile(SourcePath("examples/shaft/shaft.kcam.json")));
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& m : job["machinings"])
        if (m["id"] == machining) kept.push_back(m);
    job["machinings"] = kept;
    return job;
}

// The tool on the other side of the spindle axis: the spindle turning the
// other way mirrors the machining into the -X half of the turning plane.
void OtherToolSide(nlohmann::json& job) {
    for (auto& m : job["machinings"]) m["parameters"]["MachiningRegimes/SpindleDirection"] = 0;
}

void AddChuck(nlohmann::json& job, double safeGap) {
    job["bodies"].push_back({{"id", "chuck-body"},
                             {"name", "Chuck"},
                             {"cylinder", {{"base", {0, 0, -20}}, {"axis", {0, 0, 1}}, {"radius", 35}, {"height", 23}}}});
    job["fixtures"] = nlohmann::json::array({{{"id", "chuck"}, {"bodies", {"chuck-body"}}}});
    for (auto& m : job["machinings"]) {
        m["geometry"]["fixture"] = "chuck";
        m["parameters"]["Geometry/UseFixture"] = true;
        m["parameters"]["Geometry/SafeGap"] = safeGap;
    }
}

Region ChuckSection() { return Region{{{{0, -120}, {35, -120}, {35, -97}, {0, -97}}}}; }

// Rodrigues' rotation of v about the unit axis by the angle (degrees).
P3 Rotate(const P3& v, const P3& axis, double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
    const double n = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const P3 k{axis.x / n, axis.y / n, axis.z / n};
    const double d = k.x * v.x + k.y * v.y + k.z * v.z;
    const P3 cross{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return {v.x * c + cross.x * s + k.x * d * (1 - c), v.y * c + cross.y * s + k.y * d * (1 - c),
            v.z * c + cross.z * s + k.z * d * (1 - c)};
}

P3 FromJson(const nlohmann::json& a) { return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>()}; }
nlohmann::json ToJson(const P3& p) { return {p.x, p.y, p.z}; }

// The whole job turned about an oblique axis through the origin: bodies,
// machine frame and points; the frame's turning plane is the same plane of
// the shaft. Gives the turned frame.
HoleFrame TurnJob(nlohmann::json& job) {
    const P3 axis{1, 2, 0.5};
    const double angle = 40;
    for (auto& body : job["bodies"])
        body["placement"] = {{"rotate", {{"axis", ToJson(axis)}, {"angle", angle}}}};
    for (auto& point : job["points"]) point["position"] = ToJson(Rotate(FromJson(point["position"]), axis, angle));
    HoleFrame frame;
    for (auto& cs : job["coordinateSystems"]) {
        for (const char* key : {"origin", "xAxis", "zAxis"}) cs[key] = ToJson(Rotate(FromJson(cs[key]), axis, angle));
        if (cs["id"] == "mcs") frame = HoleFrame{FromJson(cs["origin"]), FromJson(cs["xAxis"]), FromJson(cs["zAxis"])};
    }
    return frame;
}

// Runs `kavricam generate` on the job in a scratch folder; with `kernelTool`
// also `dev write-bin`, whose kernel file gives the tool's insert as the
// calculation received it.
Run Generate(const nlohmann::json& job, const std::string& machining, const std::string& variant, bool kernelTool) {
    const fs::path folder = fs::temp_directory_path() / (ScratchPrefix() + machining + "-" + variant + "-" +
                                                         std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "out");
    fs::copy_file(SourcePath("examples/shaft/shaft.step"), folder / "shaft.step");
    std::ofstream(folder / "shaft.kcam.json") << job.dump(1);
    const auto kavricam = [&](const std::string& arguments) {
        const std::string command = "cd '" + folder.string() + "' && timeout 300 '" +
                                    (BinFolder() / "kavricam").string() + "' " + arguments + " >'" +
                                    (folder / "stdout").string() + "' 2>'" + (folder / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    Run run;
    if (!kavricam("generate shaft.kcam.json --machining " + machining + " --out out")) {
        run.errors = ReadFile(folder / "stderr");
    } else {
        run.stages = ReadStagesJson(folder / "out" / (machining + ".stages.json"));
        if (kernelTool) {
            if (kavricam("--developer dev write-bin shaft.kcam.json --machining " + machining + " --out out")) {
                std::string file = ReadFile(folder / "stdout");
                while (!file.empty() && std::isspace(static_cast<unsigned char>(file.back()))) file.pop_back();
                run.insert = InsertOfKernelFile(file);
            }
            if (!run.insert) run.errors = "no turning insert in the kernel input: " + ReadFile(folder / "stderr");
        }
    }
    fs::remove_all(folder);
    return run;
}

// Runs kavricam with the arguments on the job in a scratch folder: its exit
// code and what it wrote on standard output.
std::pair<int, std::string> Kavricam(const nlohmann::json& job, const std::string& arguments) {
    const fs::path folder = fs::temp_directory_path() / (ScratchPrefix() + "commands-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(SourcePath("examples/shaft/shaft.step"), folder / "shaft.step");
    std::ofstream(folder / "shaft.kcam.json") << job.dump(1);
    const std::string command = "cd '" + folder.string() + "' && timeout 300 '" + (BinFolder() / "kavricam").string() +
                                "' " + arguments + " >'" + (folder / "stdout").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = ReadFile(folder / "stdout");
    fs::remove_all(folder);
    return {Kavri::Testing::ExitCode(status), out};
}

void ExpectPasses(const std::string& machining, TurningCheckOptions o, Variant variant, bool kernelTool,
                  const std::function<void(TurningCheckOptions&)>& withInsert,
                  const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json job = ShaftJob(machining);
    if (edit) edit(job);
    const char* name = "as-written";
    if (variant == Variant::OtherToolSide) {
        OtherToolSide(job);
        o.side = -1;
        name = "other-side";
    } else if (variant == Variant::TurnedFrame) {
        o.mcs = TurnJob(job);
        name = "turned";
    }
    SCOPED_TRACE(name);
    const Run run = Generate(job, machining, name, kernelTool);
    ASSERT_TRUE(run.errors.empty()) << run.errors;
    ASSERT_FALSE(run.stages.stages.empty());
    if (run.insert) o.insert = *run.insert;
    if (withInsert) withInsert(o);
    const auto faults = CheckTurningPath(run.stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
    if (o.side < 0) {
        // Really on the other side: some move reaches well into -X.
        const auto moved = MovesInFrame(run.stages, o.mcs);
        EXPECT_TRUE(std::any_of(moved.begin(), moved.end(), [](const P3& p) { return p.x < -1.0; }));
    }
}

}  // namespace Kavri::Testing
