// kavricam simulate as a person runs it on the simulation example: the
// simulated stock written as STL is judged by the volume the machinings
// remove, and the crash's notches by the stages they are reported at.

#include "TestData.h"
#include "TestFiles.h"

#include "kavri/geometry/Solids.h"
#include "kavri/pk/pk.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using Kavri::Testing::SourcePath;

namespace {

using Kavri::Testing::BinFolder;
using Kavri::Testing::ReadFile;

// A copy of examples/sim in a scratch folder, removed afterwards.
class SimFolder {
public:
    SimFolder() {
        static int count = 0;
        folder_ = fs::temp_directory_path() / ("kavricam-e2e-sim-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(++count));
        fs::remove_all(folder_);
        fs::copy(SourcePath("examples/sim"), folder_, fs::copy_options::recursive);
    }
    ~SimFolder() { fs::remove_all(folder_); }
    const fs::path& Path() const { return folder_; }

    struct Result {
        int code = -1;
        std::string out, err;
    };
    // kavricam ARGS run in the folder.
    Result Run(const std::string& args) const {
        const std::string command = "cd '" + folder_.string() + "' && timeout 600 '" +
                                    (BinFolder() / "kavricam").string() + "' " + args + " >'" +
                                    (folder_ / "stdout").string() + "' 2>'" + (folder_ / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        Result r;
        r.code = Kavri::Testing::ExitCode(status);
        r.out = ReadFile(folder_ / "stdout");
        r.err = ReadFile(folder_ / "stderr");
        return r;
    }
    Result Simulate(const std::string& args) const {
        return Run("simulate sim.kcam.json --stages stages " + args);
    }

private:
    fs::path folder_;
};

using P3 = std::array<float, 3>;

struct Stl {
    std::vector<std::array<P3, 3>> triangles;

    double Volume() const {
        double six = 0;
        for (const auto& [a, b, c] : triangles)
            six += double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                   double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                   double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]);
        return six / 6.0;
    }
    // Every edge is met once each way: the surface is closed and oriented.
    bool IsClosed() const {
        std::map<std::pair<P3, P3>, int> edges;
        for (const auto& t : triangles)
            for (int i = 0; i < 3; ++i) ++edges[{t[i], t[(i + 1) % 3]}];
        for (const auto& [edge, n] : edges) {
            auto back = edges.find({edge.second, edge.first});
            if (back == edges.end() || back->second != n) return false;
        }
        return !triangles.empty();
    }
    // How far the section at height z reaches from the vertical axis through
    // (x, y): where the triangles' edges cross that height.
    double Reach(double z, double x, double y) const {
        double reach = 0;
        for (const auto& t : triangles)
            for (int i = 0; i < 3; ++i) {
                const P3& a = t[i];
                const P3& b = t[(i + 1) % 3];
                if ((a[2] - z) * (b[2] - z) > 0 || a[2] == b[2]) continue;
                const double s = (z - a[2]) / (double(b[2]) - a[2]);
                reach = std::max(reach, std::hypot(a[0] + s * (b[0] - a[0]) - x, a[1] + s * (b[1] - a[1]) - y));
            }
        return reach;
    }
};

Stl ReadStl(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    Stl stl;
    if (bytes.size() < 84) return stl;
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    if (bytes.size() != 84 + std::size_t(count) * 50) return stl;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::array<P3, 3> t;
        std::memcpy(t.data(), bytes.data() + 84 + std::size_t(i) * 50 + 12, 36);
        stl.triangles.push_back(t);
    }
    return stl;
}

constexpr double kBlock = 100.0 * 70.0 * 30.0;
constexpr double kCell = 0.5;  // the verifier's cell at the default accuracy

nlohmann::json Report(const SimFolder& sim, const std::string& args) {
    const auto r = sim.Simulate(args + " --report report.json");
    nlohmann::json report = nlohmann::json::parse(ReadFile(sim.Path() / "report.json"));
    // A notch is a finding the exit code gives, with how many on the last line.
    const auto notches = std::count_if(report["events"].begin(), report["events"].end(),
                                       [](const nlohmann::json& e) { return e["kind"] == "notch"; });
    EXPECT_EQ(r.code, notches > 0 ? 4 : 0) << r.err;
    if (notches > 0) {
        EXPECT_NE(r.err.find("the check found " + std::to_string(notches) + (notches == 1 ? " notch" : " notches")),
                  std::string::npos)
            << r.err;
    }
    return report;
}

// The path length to the end of each stage of a stages file made of lines
// (the crash's), in millimetres.
std::vector<double> StageEnds(const fs::path& file) {
    const auto j = nlohmann::json::parse(ReadFile(file));
    std::vector<double> ends;
    std::array<double, 3> at{};
    double length = 0;
    for (const auto& s : j["stages"]) {
        if (s["kind"] == "MoveFrom3D") {
            for (int i = 0; i < 3; ++i) at[i] = s["point"][i];
        } else if (s["kind"] == "Line3D") {
            std::array<double, 3> to;
            for (int i = 0; i < 3; ++i) to[i] = s["point"][i];
            length += std::hypot(to[0] - at[0], to[1] - at[1], to[2] - at[2]);
            at = to;
        }
        ends.push_back(length);
    }
    return ends;
}

TEST(Simulate, SlotAndGrooveRemoveTheirClosedFormVolumes) {
    SimFolder sim;
    struct Case {
        const char* machining;
        double removed;  // mm³
        double surface;  // the cut's surface, mm²
    };
    const double groove = 4.0 * std::numbers::pi * 15.0 * 5.0 * 4.0;
    const Case cases[] = {
        {"slot", 100.0 * 10.0 * 5.5, 100.0 * 10.0 + 2 * 100.0 * 5.5},
        {"groove", groove, 2 * std::numbers::pi * 15.0 * 10.0 + 2 * std::numbers::pi * 30.0 * 4.0},
    };
    for (const Case& c : cases) {
        for (const char* fourAxis : {"", " --four-axis"}) {
            SCOPED_TRACE(std::string(c.machining) + fourAxis);
            const auto r = sim.Simulate(std::string("--machining ") + c.machining + fourAxis + " --out result.stl");
            ASSERT_EQ(r.code, 0) << r.err;
            const Stl stl = ReadStl(sim.Path() / "result.stl");
            EXPECT_TRUE(stl.IsClosed());
            EXPECT_NEAR(kBlock - stl.Volume(), c.removed, c.surface * kCell);
        }
    }
}

TEST(Simulate, CrashReportsTheRapidAndTheHolderAtTheirStagesEnds) {
    SimFolder sim;
    const std::vector<double> ends = StageEnds(sim.Path() / "stages" / "crash.stages.json");
    std::vector<std::pair<std::string, int>> seen[2];
    int run = 0;
    for (const char* mode : {"", " --four-axis"}) {
        SCOPED_TRACE(mode);
        const nlohmann::json report = Report(sim, std::string("--machining crash --check") + mode);
        std::vector<nlohmann::json> notches;
        for (const auto& e : report["events"])
            if (e["kind"] == "notch") notches.push_back(e);
        ASSERT_EQ(notches.size(), 2u) << report.dump(1);
        // The rapid through the block, with the cutting part.
        EXPECT_EQ(notches[0]["stage"], 3);
        EXPECT_NEAR(notches[0]["position"].get<double>(), ends[3], 1e-6);
        EXPECT_NE(std::find(notches[0]["parts"].begin(), notches[0]["parts"].end(), "cutting"), notches[0]["parts"].end());
        // The plunge, with the holder.
        EXPECT_EQ(notches[1]["stage"], 7);
        EXPECT_NEAR(notches[1]["position"].get<double>(), ends[7], 1e-6);
        EXPECT_NE(std::find(notches[1]["parts"].begin(), notches[1]["parts"].end(), "holder"), notches[1]["parts"].end());
        for (const auto& e : report["events"])
            seen[run].emplace_back(e["kind"], e["stage"]);
        ++run;
    }
    EXPECT_EQ(seen[0], seen[1]) << "four-axis play reports the same events";
    // Without --check nothing is reported.
    EXPECT_TRUE(Report(sim, "--machining crash")["events"].empty());
}

// The crash's tool (Ø8, 15 mm of body and 10 of shank) in its Ø40 holder,
// plunged to 2 mm above the block's floor after a rapid 3 mm deep across it:
// 25 mm out of the holder, the holder cuts 3 mm into the block. A tool without
// a stated height stands out by its whole length, here the same 25 mm.
TEST(Simulate, HolderStandsTheToolsHeightAboveItsTip) {
    SimFolder sim;
    const double pi = std::numbers::pi;
    const double rapid = 100.0 * 8.0 * 3.0, hole = pi * 16.0 * 28.0;
    // The holder's Ø40 disc about (85, 20), cut off by the block's side at x = 100.
    const double segment = 400.0 * std::acos(15.0 / 20.0) - 15.0 * std::sqrt(400.0 - 225.0);
    const double holder = (pi * 400.0 - segment - pi * 16.0) * 3.0;
    const double surface = 100.0 * 8.0 + 2 * 100.0 * 3.0 + 2 * pi * 4.0 * 28.0 + pi * 400.0 + 2 * pi * 20.0 * 3.0;
    struct Case {
        const char* name;
        std::optional<double> toolHeight;  // none: the document states none
        double removed;
    };
    const Case cases[] = {
        {"stated, 25 mm", 25.0, rapid + hole + holder},
        {"not stated", std::nullopt, rapid + hole + holder},
        {"stated, 35 mm: the holder stays above the block", 35.0, rapid + hole},
    };
    const fs::path document = sim.Path() / "sim.kcam.json";
    const auto original = nlohmann::json::parse(ReadFile(document));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = original;
        for (auto& tool : doc["tools"])
            if (tool["id"] == "mill-short") {
                if (c.toolHeight) tool["toolHeight"] = *c.toolHeight;
                else tool.erase("toolHeight");
            }
        std::ofstream(document) << doc.dump(2);
        const auto r = sim.Simulate("--machining crash --accuracy 2 --out crash.stl");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NEAR(kBlock - ReadStl(sim.Path() / "crash.stl").Volume(), c.removed, surface * 0.1);
    }
}

// A machining without a tool path is named and left out; the others play, and
// the exit code tells.
TEST(Simulate, MachiningWithoutItsStagesIsLeftOut) {
    SimFolder sim;
    fs::remove(sim.Path() / "stages" / "groove.stages.json");
    const auto r = sim.Simulate("--report report.json");
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find("groove: stages/groove.stages.json is missing, so the machining is left out"),
              std::string::npos)
        << r.err;
    const auto report = nlohmann::json::parse(ReadFile(sim.Path() / "report.json"));
    EXPECT_EQ(report["machinings"], nlohmann::json({"slot", "crash", "turn"}));
    EXPECT_EQ(report["leftOut"], nlohmann::json({"groove"}));
    // Nothing left: a failure.
    const auto none = sim.Simulate("--machining groove");
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("no machining is left to simulate"), std::string::npos) << none.err;
    // Without --stages the example's machinings are computed, which they cannot be: the
    // message says where they are replayed from.
    const auto unstaged = sim.Run("simulate sim.kcam.json --machining slot");
    EXPECT_EQ(unstaged.code, 1);
    EXPECT_NE(unstaged.err.find("replayed from their stages files in stages: kavricam simulate sim.kcam.json --stages stages"),
              std::string::npos)
        << unstaged.err;
}

// The STL and the report are each written beside and renamed over the old
// file (a link to it keeps the old text), the report last, naming the STL it
// describes and its size.
TEST(Simulate, OutputsReplaceTheirFilesWholeTheReportNamingItsStl) {
    SimFolder sim;
    std::ofstream(sim.Path() / "old.json") << "old";
    fs::create_hard_link(sim.Path() / "old.json", sim.Path() / "report.json");
    const auto r = sim.Simulate("--machining slot --out slot.stl --report report.json");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFile(sim.Path() / "old.json"), "old");
    const auto report = nlohmann::json::parse(ReadFile(sim.Path() / "report.json"));
    EXPECT_EQ(report["out"], nlohmann::json({{"file", "slot.stl"}, {"bytes", fs::file_size(sim.Path() / "slot.stl")}}));
    for (const auto& entry : fs::directory_iterator(sim.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(Simulate, HalfWayCutsOnlyWhatLiesBefore) {
    SimFolder sim;
    // The slot's path: 15.5 mm down outside the block, 140 mm along it, 15.5 mm up.
    const double half = (15.5 + 140.0 + 15.5) / 2;
    const auto r = sim.Simulate("--machining slot --to " + std::to_string(half) + " --out half.stl --png half.png");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFile(sim.Path() / "half.png").substr(1, 3), "PNG");
    // The tool stands at x = 50: the slot up to there and half the tool's disc.
    const double removed = 50.0 * 10.0 * 5.5 + std::numbers::pi * 25.0 / 2 * 5.5;
    const double surface = 50.0 * 10.0 + 2 * 50.0 * 5.5 + std::numbers::pi * 5.0 * 5.5;
    EXPECT_NEAR(kBlock - ReadStl(sim.Path() / "half.stl").Volume(), removed, surface * kCell);
}

TEST(Simulate, PartSourceReportsTheSlotsGouge) {
    SimFolder sim;
    const nlohmann::json report = Report(sim, "--machining slot --source part --check");
    ASSERT_FALSE(report["events"].empty()) << report.dump(1);
    EXPECT_EQ(report["events"][0]["kind"], "notch");
    EXPECT_EQ(report["events"][0]["stage"], 4) << "the feed line through the block";
    // The groove stays above the part.
    EXPECT_TRUE(Report(sim, "--machining groove --source part --check")["events"].empty());
}

TEST(Simulate, TurningPassLeavesItsRadius) {
    SimFolder sim;
    const auto r = sim.Simulate("--machining turn --out bar.stl");
    ASSERT_EQ(r.code, 0) << r.err;
    const Stl stl = ReadStl(sim.Path() / "bar.stl");
    ASSERT_TRUE(stl.IsClosed());
    // The pass turns the bar (z 0 to 60) from its end to 40 mm in.
    EXPECT_NEAR(stl.Reach(40.0, 200.0, 35.0), 18.0, kCell);
    EXPECT_NEAR(stl.Reach(9.0, 200.0, 35.0), 20.0, kCell);
}

TEST(Simulate, SavedDocumentHoldsTheResultBody) {
    SimFolder sim;
    const auto r = sim.Simulate("--machining slot --out result.stl --save sim-cut.kcam.json");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(sim.Path() / "sim-cut-result.stl"));
    EXPECT_NEAR(ReadStl(sim.Path() / "sim-cut-result.stl").Volume(), ReadStl(sim.Path() / "result.stl").Volume(), 1e-6);
    const auto info = sim.Run("info sim-cut.kcam.json");
    ASSERT_EQ(info.code, 0) << info.err;
    EXPECT_NE(info.out.find("simulation-result"), std::string::npos) << info.out;
    // The saved job simulates like the original.
    const auto again = sim.Run("simulate sim-cut.kcam.json --stages stages --machining groove --out again.stl");
    EXPECT_EQ(again.code, 0) << again.err;
}

TEST(Simulate, WrongArgumentsAndMissingStages) {
    SimFolder sim;
    struct Case {
        const char* args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"simulate sim.kcam.json --source chuck", 2, "--source is stock, part or fixture"},
        {"simulate sim.kcam.json --accuracy 3", 2, "--accuracy is 0"},
        {"simulate sim.kcam.json --to -1", 2, "--to is a path length"},
        {"simulate sim.kcam.json --save ../elsewhere.kcam.json", 2, "in the document's own folder"},
        {"simulate sim.kcam.json --save sim.kcam.json", 2, "overwrite the document"},
        {"simulate", 2, "a document is needed"},
        {"simulate sim.kcam.json --stages nowhere", 2, "is no folder"},
        {"simulate sim.kcam.json --stages . --machining slot", 1, "is missing"},
        {"simulate sim.kcam.json --machining nothing --stages stages", 1, "nothing"},
    };
    for (const Case& c : cases) {
        const auto r = sim.Run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
}

// A feed whose unit does not match its mode is refused, naming the stage; a
// feed that matches (or a per-minute one without a unit) is simulated.
TEST(Simulate, FeedWhoseUnitDoesNotMatchItsModeIsRefused) {
    struct Case {
        const char* name;
        nlohmann::json feed;
        const char* says;  // null: simulated
    };
    const Case cases[] = {
        {"per minute", {{"mode", 0}, {"feed", 300}, {"unit", "mm/min"}}, nullptr},
        {"per minute without a unit", {{"mode", 0}, {"feed", 300}}, nullptr},
        {"per turn", {{"mode", 1}, {"value", 0.2}, {"unit", "mm/rev"}}, nullptr},
        {"mode 1 in mm/min", {{"mode", 1}, {"feed", 300}, {"unit", "mm/min"}}, "stage 3 has a feed in 'mm/min' with mode 1"},
        {"mode 0 in mm/rev", {{"mode", 0}, {"value", 0.2}, {"unit", "mm/rev"}}, "stage 3 has a feed in 'mm/rev' with mode 0"},
        {"mode 1 without a unit", {{"mode", 1}, {"feed", 300}}, "stage 3 has a feed in no unit with mode 1"},
        {"another unit", {{"mode", 0}, {"value", 5}, {"unit", "m/s"}}, "stage 3 has a feed in 'm/s' with mode 0"},
        {"mode 2", {{"mode", 2}, {"feed", 300}, {"unit", "mm/min"}}, "stage 3 has the feed mode 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimFolder sim;
        const fs::path file = sim.Path() / "stages" / "slot.stages.json";
        nlohmann::json stages = nlohmann::json::parse(ReadFile(file));
        nlohmann::json feed = c.feed;
        feed["kind"] = "Feedrate";
        ASSERT_EQ(stages["stages"][3]["kind"], "Feedrate");
        stages["stages"][3] = feed;
        std::ofstream(file) << stages.dump(1);
        const auto r = sim.Simulate("--machining slot --out s.stl");
        if (!c.says) {
            EXPECT_EQ(r.code, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("slot.stages.json"), std::string::npos) << r.err;
    }
}

// ---- the other examples ---------------------------------------------------------

using V3 = std::array<double, 3>;
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Cross(const V3& a, const V3& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Add(const V3& a, const V3& b, double s) { return {a[0] + b[0] * s, a[1] + b[1] * s, a[2] + b[2] * s}; }

using Triangles = std::vector<std::array<V3, 3>>;

Triangles ToTriangles(const Stl& stl) {
    Triangles out;
    for (const auto& t : stl.triangles) out.push_back({V3{t[0][0], t[0][1], t[0][2]}, V3{t[1][0], t[1][1], t[1][2]},
                                                      V3{t[2][0], t[2][1], t[2][2]}});
    return out;
}

// Whether p lies inside the closed triangles: crossings of a skew ray.
bool Inside(const Triangles& mesh, const V3& p) {
    const V3 d{0.8017, 0.5341, 0.2683};
    int crossings = 0;
    for (const auto& [a, b, c] : mesh) {
        const V3 e1 = Sub(b, a), e2 = Sub(c, a), h = Cross(d, e2);
        const double det = Dot(e1, h);
        if (std::fabs(det) < 1e-12) continue;
        const V3 s = Sub(p, a);
        const double u = Dot(s, h) / det;
        if (u < 0 || u > 1) continue;
        const V3 q = Cross(s, e1);
        const double v = Dot(d, q) / det;
        if (v < 0 || u + v > 1) continue;
        if (Dot(e2, q) / det > 0) ++crossings;
    }
    return crossings % 2 == 1;
}

// The distance from p to the triangle (a, b, c).
double Distance(const V3& p, const V3& a, const V3& b, const V3& c) {
    const V3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    auto length = [](const V3& v) { return std::sqrt(Dot(v, v)); };
    if (d1 <= 0 && d2 <= 0) return length(ap);
    const V3 bp = Sub(p, b);
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return length(bp);
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return length(Sub(p, Add(a, ab, d1 / (d1 - d3))));
    const V3 cp = Sub(p, c);
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return length(cp);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return length(Sub(p, Add(a, ac, d2 / (d2 - d6))));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return length(Sub(p, Add(b, Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)))));
    const double denom = 1.0 / (va + vb + vc);
    return length(Sub(p, Add(Add(a, ab, vb * denom), ac, vc * denom)));
}

// The part's solid from its STEP file, faceted finely, in millimetres.
Triangles PartMesh(const fs::path& step) {
    const auto read = Kavri::Geometry::ReadStep(step.string());
    EXPECT_TRUE(read) << read.error;
    Triangles out;
    if (!read) return out;
    int body = read.body, transf = 0;
    PK_TOPOL_facet_o_t options;
    options.curve_chord_tol = 1e-5;
    options.surface_plane_tol = 1e-5;
    PK_TOPOL_facet_r_t facets{};
    if (PK_TOPOL_facet(1, &body, &transf, &options, &facets) == PK_ERROR_no_errors) {
        auto point = [&](int i) {
            const double* p = facets.points + 3 * facets.triangles[i];
            return V3{p[0] * 1000, p[1] * 1000, p[2] * 1000};
        };
        for (int t = 0; t < facets.n_triangles; ++t) out.push_back({point(3 * t), point(3 * t + 1), point(3 * t + 2)});
        PK_TOPOL_facet_r_f(&facets);
    }
    PK_ENTITY_delete(1, &body);
    return out;
}

// Points of a grid inside the part, farther than `margin` from its surface.
std::vector<V3> PointsInside(const Triangles& part, double step, double margin) {
    V3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (const auto& t : part)
        for (const V3& p : t)
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
    std::vector<V3> out;
    for (double x = lo[0] + step / 2; x < hi[0]; x += step)
        for (double y = lo[1] + step / 2; y < hi[1]; y += step)
            for (double z = lo[2] + step / 2; z < hi[2]; z += step) {
                const V3 p{x, y, z};
                if (!Inside(part, p)) continue;
                bool clear = true;
                for (const auto& [a, b, c] : part)
                    if (Distance(p, a, b, c) < margin) {
                        clear = false;
                        break;
                    }
                if (clear) out.push_back(p);
            }
    return out;
}

struct ExampleJob {
    const char* folder;
    const char* document;
    const char* part;
    double allowance;                          // the largest of the part's allowances, mm
    std::function<bool(const P3&)> inStock;    // within the stock and a cell
    // Machinings left out, each with the reason.
    std::map<std::string, std::string> leftOut;
};

// Every machining that generates: the simulated stock stays in the stock and
// still holds the part less its allowance and a cell.
void ExpectStockHoldsThePart(const ExampleJob& job) {
    SCOPED_TRACE(job.document);
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-sim-" + std::string(job.folder) + "-" +
                                                         std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(SourcePath(std::string("examples/") + job.folder), folder, fs::copy_options::recursive);
    fs::create_directories(folder / "stages");
    auto run = [&](const std::string& args) {
        const std::string command = "cd '" + folder.string() + "' && timeout 900 '" + (BinFolder() / "kavricam").string() +
                                    "' " + args + " >'" + (folder / "stdout").string() + "' 2>'" +
                                    (folder / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        return Kavri::Testing::ExitCode(status);
    };
    const Triangles part = PartMesh(folder / job.part);
    const std::vector<V3> inside = PointsInside(part, 2.5, job.allowance + kCell + 0.05);
    ASSERT_GT(inside.size(), 50u);
    const auto doc = nlohmann::json::parse(ReadFile(folder / job.document));
    int simulated = 0;
    for (const auto& machining : doc["machinings"]) {
        const std::string id = machining["id"];
        if (job.leftOut.contains(id)) continue;
        // Machinings that do not generate (strategies not offered, or refused
        // by their checks) have nothing to simulate.
        if (run("generate " + std::string(job.document) + " --machining " + id + " --out stages") != 0) continue;
        SCOPED_TRACE(id);
        ASSERT_EQ(run("simulate " + std::string(job.document) + " --stages stages --machining " + id + " --out s.stl"), 0)
            << ReadFile(folder / "stderr");
        const Stl stl = ReadStl(folder / "s.stl");
        EXPECT_TRUE(stl.IsClosed());
        int outside = 0;
        for (const auto& t : stl.triangles)
            for (const P3& p : t) outside += !job.inStock(p);
        EXPECT_EQ(outside, 0) << "points of the simulated stock outside the stock";
        const Triangles result = ToTriangles(stl);
        int gouged = 0;
        std::string where;
        for (const V3& p : inside)
            if (!Inside(result, p) && ++gouged <= 5)
                where += " (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
        EXPECT_EQ(gouged, 0) << "of " << inside.size() << " points inside the part, as" << where;
        ++simulated;
    }
    EXPECT_GT(simulated, 0);
    fs::remove_all(folder);
}

TEST(Simulate, PlateMachiningsKeepThePart) {
    ExpectStockHoldsThePart(
        {"plate", "plate.kcam.json", "plate.step", 0.0,
         [](const P3& p) {
             return p[0] >= -1 - kCell && p[0] <= 121 + kCell && p[1] >= -1 - kCell && p[1] <= 81 + kCell &&
                    p[2] >= -kCell && p[2] <= 28 + kCell;
         },
         {{"thread-m8", "the part's hole is modelled at the tap drill's size; the thread is cut beyond it"},
          {"tap", "the part's hole is modelled at the tap drill's size; the tap cuts its thread beyond it"},
          {"thread-boss", "the boss is modelled without its thread"}}});
}

TEST(Simulate, GeneratesTheToolPathsWithoutAStagesFolder) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-sim-generate-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(SourcePath("examples/plate"), folder, fs::copy_options::recursive);
    const std::string command = "cd '" + folder.string() + "' && timeout 600 '" + (BinFolder() / "kavricam").string() +
                                "' simulate plate.kcam.json --machining pocket --out s.stl >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Stl stl = ReadStl(folder / "s.stl");
    EXPECT_TRUE(stl.IsClosed());
    // The raw block less at least the pocket's 36 x 20 mm floor area cut some way down.
    EXPECT_LT(stl.Volume(), 122.0 * 82.0 * 28.0 - 36.0 * 20.0);
    fs::remove_all(folder);
}

// Without a stages folder the paths are generated; a machining that cannot be
// (here one whose strategy no plug-in offers) is named and left out, the
// pocket is simulated, and the exit code tells.
TEST(Simulate, MachiningGenerateRefusesIsLeftOut) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-sim-refused-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(SourcePath("examples/plate"), folder, fs::copy_options::recursive);
    auto doc = nlohmann::json::parse(ReadFile(folder / "plate.kcam.json"));
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& machining : doc["machinings"])
        if (machining["id"] == "pocket") {
            kept.push_back(machining);
            auto unknown = machining;
            unknown["id"] = "unknown";
            unknown["strategy"] = "00000000-1111-2222-3333-444444444444";
            kept.push_back(unknown);
        }
    doc["machinings"] = kept;
    std::ofstream(folder / "plate.kcam.json") << doc.dump(2);
    const std::string command = "cd '" + folder.string() + "' && timeout 600 '" + (BinFolder() / "kavricam").string() +
                                "' simulate plate.kcam.json --report r.json >/dev/null 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << ReadFile(folder / "err.txt");
    EXPECT_NE(ReadFile(folder / "err.txt").find("unknown: left out of the simulation"), std::string::npos)
        << ReadFile(folder / "err.txt");
    const auto report = nlohmann::json::parse(ReadFile(folder / "r.json"));
    EXPECT_EQ(report["machinings"], nlohmann::json({"pocket"}));
    EXPECT_EQ(report["leftOut"], nlohmann::json({"unknown"}));
    // Cut, but far from emptied: the volume is that of the stock left.
    EXPECT_LT(report["volume"].get<double>(), 122.0 * 82.0 * 28.0 - 36.0 * 20.0);
    EXPECT_GT(report["volume"].get<double>(), 0.5 * 122.0 * 82.0 * 28.0);
    fs::remove_all(folder);
}

TEST(Simulate, ShaftMachiningsKeepThePart) {
    ExpectStockHoldsThePart({"shaft", "shaft.kcam.json", "shaft.step", 0.2, [](const P3& p) {
                                 return std::hypot(p[0], p[1]) <= 22.5 + kCell && p[2] >= -5 - kCell &&
                                        p[2] <= 102 + kCell;
                             },
                             {}});
}

// The whole shaft job played in order on the bar with the collision check:
// no holder, non-cutting part or rapid meets the material anywhere.
TEST(Simulate, ShaftJobHasNoNotch) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-sim-shaft-check-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(SourcePath("examples/shaft"), folder, fs::copy_options::recursive);
    const std::string command = "cd '" + folder.string() + "' && timeout 900 '" + (BinFolder() / "kavricam").string() +
                                "' simulate shaft.kcam.json --check --report r.json >stdout 2>stderr";
    ASSERT_EQ(Kavri::Testing::ExitCode(std::system(command.c_str())), 0) << ReadFile(folder / "stderr");
    const auto report = nlohmann::json::parse(ReadFile(folder / "r.json"));
    EXPECT_EQ(report["machinings"].size(), 6u) << "every machining of the shaft is simulated";
    std::string notches;
    for (const auto& e : report["events"])
        if (e["kind"] == "notch") notches += " " + e["machining"].get<std::string>() + "@" + e["stage"].dump();
    EXPECT_TRUE(notches.empty()) << "notches at" << notches;
    fs::remove_all(folder);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
