// The shaft's whole turning job with its leads drawn from a seed: each lead
// move (first entry, last exit, the links' lead-in and lead-out) on or off,
// from either default or of its own, of its own length and angle. Judged apart
// from the calculation: the job played in order on the bar with the collision
// check leaves no notch, and a job with leads on differs from the one without.

#include "Sweeps.h"
#include "TestData.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace Kavri::Testing;

namespace {

// Lead values for every machining of the document, drawn from the seed, at
// any angle up to square to the cut.
void DrawLeads(json& document, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> length(0.5, 6.0), angle(0.0, 90.0);
    std::uniform_int_distribution<int> source(0, 2), coin(0, 1);
    const std::string group = "AuxiliaryTransformations/LeadInOut/";
    for (json& machining : document["machinings"]) {
        json& p = machining["parameters"];
        for (const char* kind : {"DefaultLeadIn", "DefaultLeadOut"}) {
            p[group + kind + "Length"] = length(random);
            p[group + kind + "Angle"] = angle(random);
        }
        for (const char* move : {"FirstEntryLeadIn", "LastExitLeadOut", "LeadIn", "LeadOut"}) {
            p[group + move + "Use"] = coin(random) == 1;
            p[group + move + "Inherited"] = source(random);
            p[group + move + "Length"] = length(random);
            p[group + move + "Angle"] = angle(random);
        }
    }
}

struct Played {
    int exitCode;
    std::string notches, stages, err;
};

Played PlayShaft(const json& document, const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-leads-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(SourcePath("examples/shaft"), folder, fs::copy_options::recursive);
    std::ofstream(folder / "shaft.kcam.json") << document.dump(1);
    fs::create_directories(folder / "out");
    const std::string kavricam = "cd '" + folder.string() + "' && timeout 900 '" + (BinFolder() / "kavricam").string() + "' ";
    Played played;
    played.exitCode = ExitCode(std::system((kavricam + "generate shaft.kcam.json --out out >stdout 2>stderr").c_str()));
    if (played.exitCode == 0)
        played.exitCode = ExitCode(std::system(
            (kavricam + "simulate shaft.kcam.json --stages out --check --report r.json >stdout 2>stderr").c_str()));
    played.err = ReadFile(folder / "stderr");
    if (played.exitCode == 0 || played.exitCode == 4) {
        const json report = json::parse(ReadFile(folder / "r.json"));
        for (const auto& e : report["events"])
            if (e["kind"] == "notch") played.notches += " " + e["machining"].get<std::string>() + "@" + e["stage"].dump();
        for (const auto& entry : fs::directory_iterator(folder / "out"))
            if (entry.path().extension() == ".txt") played.stages += ReadFile(entry.path());
    }
    fs::remove_all(folder);
    return played;
}

class TurningLeadsSweep : public ::testing::TestWithParam<unsigned> {};

TEST_P(TurningLeadsSweep, TheShaftJobWithItsLeadsHasNoNotch) {
    json document = json::parse(ReadFile(SourcePath("examples/shaft/shaft.kcam.json")));
    const Played plain = PlayShaft(document, "plain-" + std::to_string(GetParam()));
    DrawLeads(document, GetParam());
    const Played led = PlayShaft(document, std::to_string(GetParam()));
    ASSERT_EQ(led.exitCode, 0) << led.err << "notches at" << led.notches;
    EXPECT_TRUE(led.notches.empty()) << "notches at" << led.notches;
    EXPECT_NE(led.stages, plain.stages) << "the leads change no path";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurningLeadsSweep, ::testing::ValuesIn(Seeds(1, 6)), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, TurningLeadsSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, 16))), SeedName);

}  // namespace

}  // namespace KAVRI_UNIT_ID
