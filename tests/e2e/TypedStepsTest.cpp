// Counts of passes and layers typed in a document as a CAM user types them
// in the form: the count gives the step over the depth the strategy
// measures, so that `defaults` lists that step and the path cuts that many
// levels; a depth, count and step that do not fit are refused, by validate
// and generate alike, naming them. On the examples and on generated turned
// parts.

#include "PathChecker.h"
#include "ScratchFolder.h"
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using nlohmann::json;
using namespace Kavri::Testing;

namespace {

// Where the levels of a path lie: the Z of passes across the axis (a face's,
// a groove's plunges side by side), the radius of passes along it (a rough's),
// or the Z of a mill's level cuts.
enum class Levels { AcrossAxis, AlongAxis, MillLevels };

// A job document with one machining: from an example's folder, or a turned
// part drawn from a seed (its job of the turned-part sweep).
struct Source {
    const char* example = nullptr;  // examples/<example>/<example>.kcam.json
    unsigned seed = 0;              // else: the turned part's
    const char* job = nullptr;      // its job: "turn" or "features"
    const char* machining;
};

struct StepsCase {
    const char* name;
    Source source;
    const char* count;  // the count's path; its step's path next
    const char* step;
    Levels levels;
    bool passesAreLevels;  // each pass cuts a level of its own, a step above the one below
};

void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

// The document in the scratch folder, with its geometry files beside it.
json Prepare(const ScratchFolder& scratch, const Source& source) {
    if (source.example) {
        std::ifstream in(ExamplesFolder() / source.example / (std::string(source.example) + ".kcam.json"));
        json document = json::parse(in);
        json kept = json::array();
        for (const json& m : document["machinings"])
            if (m["id"] == source.machining) kept.push_back(m);
        document["machinings"] = kept;
        return document;
    }
    using namespace turned_sweep;
    const TurnedPart t = DrawTurnedPart(source.seed);
    WriteTurnedSolid(t.Section(true), scratch.Folder() / "part.brep");
    for (const TurnedJob& job : TurnedPartJobs(t)) {
        if (job.name != source.job) continue;
        if (job.hexagonalBar) WriteHexagonalBar(job.stock[1].r, t.length, *job.hexagonalBar, scratch.Folder() / "stock.brep");
        else WriteTurnedSolid(job.stock, scratch.Folder() / "stock.brep");
        json kept = json::array();
        for (const json& m : job.machinings)
            if (m["id"] == source.machining) kept.push_back(m);
        return Document(job.tools, kept);
    }
    return {};
}

json WithValues(json document, const json& values) {
    for (const auto& [path, value] : values.items()) document["machinings"][0]["parameters"][path] = value;
    return document;
}

Outcome RunJob(const ScratchFolder& scratch, const json& document, const std::string& command) {
    std::ofstream(scratch.Folder() / "job.kcam.json") << document.dump(1);
    return scratch.Kavricam(command);
}

// `defaults`: the number each parameter is listed with, by path.
std::map<std::string, double> Listed(const std::string& out) {
    std::map<std::string, double> listed;
    for (const std::string& line : Lines(out)) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        if (cells.size() == 5 && !cells[1].empty() && (std::isdigit(cells[1][0]) || cells[1][0] == '-'))
            listed[cells[0]] = std::stod(cells[1]);
    }
    return listed;
}

// The levels the path's working moves lie at, to 1 µm.
std::vector<double> LevelsOf(const StageList& path, Levels kind) {
    std::set<long long> found;
    for (const PathMove& move : WalkMoves(path)) {
        if (move.rapid || !move.placed || move.Circular()) continue;
        const P3 a = move.start, b = move.source->point;
        const bool flat = std::abs(a.z - b.z) < 1e-6, upright = std::abs(a.x - b.x) < 1e-6;
        double level = 0;
        if (kind == Levels::AcrossAxis && flat && std::abs(a.x - b.x) > 0.5) level = a.z;
        else if (kind == Levels::AlongAxis && upright && std::abs(a.z - b.z) > 1.0) level = a.x;
        else if (kind == Levels::MillLevels && flat && std::hypot(a.x - b.x, a.y - b.y) > 0.5) level = a.z;
        else continue;
        found.insert(std::llround(level * 1000.0));
    }
    std::vector<double> levels;
    for (long long l : found) levels.push_back(l / 1000.0);
    return levels;
}

const StepsCase kSteps[] = {
    {"ShaftFace", {"shaft", 0, nullptr, "face"}, "Strategy/MultiPassesNumber", "Strategy/StepBetweenPasses",
     Levels::AcrossAxis, true},
    {"ShaftGroove", {"shaft", 0, nullptr, "groove"}, "Strategy/LayersNumber", "Strategy/StepBetweenGrooves",
     Levels::AcrossAxis, false},
    {"ShaftRough", {"shaft", 0, nullptr, "rough"}, "Strategy/LayersNumber", "Strategy/StepBetweenLayers",
     Levels::AlongAxis, false},
    {"PlatePocket", {"plate", 0, nullptr, "pocket"}, "Strategy/LayersNumber", "Strategy/DepthStep", Levels::MillLevels, true},
    {"MillingPocket", {"milling", 0, nullptr, "pocket-offsets"}, "Strategy/LayersNumber", "Strategy/DepthStep",
     Levels::MillLevels, true},
    {"TurnedPartFace", {nullptr, 3, "features", "face"}, "Strategy/MultiPassesNumber", "Strategy/StepBetweenPasses",
     Levels::AcrossAxis, true},
    {"TurnedPartRough", {nullptr, 5, "turn", "rough-outside"}, "Strategy/LayersNumber", "Strategy/StepBetweenLayers",
     Levels::AlongAxis, false},
};

class TypedSteps : public ::testing::TestWithParam<StepsCase> {};

// Two counts typed: each is listed as typed with the step of the depth over
// it, and the path cuts other levels for each; where the levels are the
// passes themselves (a face's, a pocket's), as many as the count, a step apart
// from the face or floor up.
TEST_P(TypedSteps, ACountTypedGivesTheStepTheListingAndThePathTake) {
    const StepsCase& c = GetParam();
    const ScratchFolder scratch("typed-steps", c.name, "out",
                                c.source.example ? ExamplesFolder() / c.source.example : std::filesystem::path());
    const json document = Prepare(scratch, c.source);
    ASSERT_EQ(document["machinings"].size(), 1u) << "no machining " << c.source.machining;
    std::vector<std::vector<double>> cut;
    std::vector<size_t> moves;  // the working moves of each
    for (const int count : {4, 2}) {
        SCOPED_TRACE(std::to_string(count) + " typed");
        // The count alone: a step the example writes would have to fit it.
        json typed = WithValues(document, {{c.count, count}});
        typed["machinings"][0]["parameters"].erase(c.step);
        const Outcome listing = RunJob(scratch, typed, std::string("defaults job.kcam.json --machining ") + c.source.machining);
        ASSERT_EQ(listing.exitCode, 0) << listing.err;
        const auto listed = Listed(listing.out);
        const double depth = listed.at("Strategy/TotalDepth");
        ASSERT_GT(depth, 0.0);
        EXPECT_EQ(listed.at(c.count), count);
        EXPECT_NEAR(listed.at(c.step), depth / count, 1e-3);

        std::filesystem::remove_all(scratch.Folder() / "out");
        std::filesystem::create_directories(scratch.Folder() / "out");
        const Outcome generate = RunJob(scratch, typed, "generate job.kcam.json --out out");
        ASSERT_EQ(generate.exitCode, 0) << generate.err;
        const StageList path = ReadStagesJson(scratch.Folder() / "out" / (std::string(c.source.machining) + ".stages.json"));
        std::vector<double> levels = LevelsOf(path, c.levels);
        if (c.passesAreLevels) {
            // The passes down to the face or floor: the last `count` levels from the bottom.
            ASSERT_GE(levels.size(), static_cast<size_t>(count));
            const std::vector<double> passes(levels.begin(), levels.begin() + count);
            for (size_t i = 1; i < passes.size(); ++i)
                EXPECT_NEAR(passes[i] - passes[i - 1], depth / count, 2e-3) << "between levels " << i - 1 << " and " << i;
        }
        cut.push_back(levels);
        moves.push_back(0);
        for (const PathMove& move : WalkMoves(path)) moves.back() += move.rapid ? 0 : 1;
    }
    if (c.passesAreLevels) EXPECT_GT(cut[0].size(), cut[1].size()) << "4 typed cuts no more levels than 2";
    // A rough's levels also follow the part's steps, a groove's its walls: the
    // finer steps take more cuts.
    else EXPECT_GT(moves[0], moves[1]) << "4 typed cuts no more than 2";
}

INSTANTIATE_TEST_SUITE_P(Documents, TypedSteps, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// Values that do not fit: a depth other than the one measured, or a count
// and a step whose steps over the depth are another count. validate and
// generate refuse the document alike, naming the values and what to write.
TEST(TypedSteps, ValuesThatDoNotFitTheDepthAreRefusedNamingThem) {
    struct Refused {
        const char* example;
        const char* machining;
        json values;
        std::vector<const char*> says;
    };
    const Refused cases[] = {
        {"shaft", "face", {{"Strategy/TotalDepth", 4}}, {"TotalDepth is 4 mm", "leave TotalDepth out", "Geometry/Axis"}},
        {"shaft", "face",
         {{"Strategy/MultiPassesNumber", 3}, {"Strategy/StepBetweenPasses", 0.5}},
         {"MultiPassesNumber 3 and StepBetweenPasses 0.5 mm do not fit", "make 4"}},
        {"shaft", "groove", {{"Strategy/TotalDepth", 3}}, {"TotalDepth is 3 mm", "the groove's limits"}},
        {"shaft", "rough",
         {{"Strategy/LayersNumber", 2}, {"Strategy/StepBetweenLayers", 1}},
         {"LayersNumber 2 and StepBetweenLayers 1 mm do not fit"}},
        {"plate", "pocket", {{"Strategy/TotalDepth", 4}}, {"TotalDepth is 4 mm", "Geometry/MinZ"}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(std::string(c.machining) + " " + c.values.dump());
        const ScratchFolder scratch("typed-steps", "refused", "out", ExamplesFolder() / c.example);
        const json document = WithValues(Prepare(scratch, {c.example, 0, nullptr, c.machining}), c.values);
        for (const char* command : {"validate job.kcam.json", "generate job.kcam.json --out out"}) {
            const Outcome run = RunJob(scratch, document, command);
            EXPECT_NE(run.exitCode, 0) << command;
            for (const char* text : c.says) EXPECT_NE(run.err.find(text), std::string::npos) << command << ": " << run.err;
        }
    }
    // The same values that fit are taken: the depth measured, a count the step makes.
    const ScratchFolder scratch("typed-steps", "fitting", "out", ExamplesFolder() / "shaft");
    const json document = Prepare(scratch, {"shaft", 0, nullptr, "face"});
    const Outcome listing = RunJob(scratch, document, "defaults job.kcam.json --machining face");
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    const double depth = Listed(listing.out).at("Strategy/TotalDepth");
    const json fitting =
        WithValues(document, {{"Strategy/TotalDepth", depth}, {"Strategy/MultiPassesNumber", 4}, {"Strategy/StepBetweenPasses", depth / 4}});
    const Outcome validate = RunJob(scratch, fitting, "validate job.kcam.json");
    EXPECT_EQ(validate.exitCode, 0) << validate.err;
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
