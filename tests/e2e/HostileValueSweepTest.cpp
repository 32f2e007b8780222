// Hostile values, drawn from a seed: each numeric parameter in use of one
// machining of each strategy set alone to an extreme (0, 1e9, 1e-9, -1,
// -1e9; a whole number's extremes for a count) and, where validate refuses
// one naming a limit, to that limit and one step past it either side. Each
// document runs through validate, then generate, each under a wall-time and
// an address-space limit: every run ends within them, the two agree, and no
// value validate passes fails in generate.
//
// The suite runs a few dozen cases; `make sweep` runs every one (the "Sweep"
// instantiation; bench/README.md has the counts), KAVRI_SWEEP_SEED another draw.
// KAVRI_HOSTILE_CASES=REGEX keeps the extremes whose text matches (to run a
// failure again), KAVRI_HOSTILE_SLICE=K/N the K-th of N slices of them (the
// full sweep in pieces); the limits their refusals name follow either way.

#include "ParameterSweep.h"
#include "StrategySweep.h"
#include "Sweeps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace KAVRI_UNIT_ID {

using nlohmann::json;
using namespace Kavri::Testing;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers reserve terabytes of address space and run several times slower.
constexpr int kSeconds = 240;
constexpr long kAddressSpaceKb = 0;
#else
constexpr int kSeconds = 60;
constexpr long kAddressSpaceKb = 4L * 1024 * 1024;
#endif
constexpr size_t kSuiteDraws = 24;   // cases drawn for the suite
constexpr size_t kSuiteLimits = 6;   // refusals whose named limit the suite follows

unsigned SweepSeed() {
    const char* seed = std::getenv("KAVRI_SWEEP_SEED");
    return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 1u;
}

// One machining of each strategy, as the strategy parameter sweep's tables
// name them, with the values their first case sets (a coarser stepover
// where the example's takes long).
struct Machining {
    std::string example, machining;
    json set;
};
std::vector<Machining> Machinings() {
    std::vector<StrategySweepCase> cases = MillingSweepCases();
    for (auto family : {HoleMakingSweepCases(), TurningSweepCases()}) cases.insert(cases.end(), family.begin(), family.end());
    std::vector<Machining> machinings;
    for (const StrategySweepCase& c : cases) {
        if (std::any_of(machinings.begin(), machinings.end(),
                        [&](const Machining& m) { return m.example == c.example && m.machining == c.machining; }))
            continue;
        json set = json::object();
        for (const auto& [path, value] : c.set.items())
            if (!path.starts_with('@') && !value.is_null()) set[path] = value;
        machinings.push_back({c.example, c.machining, set});
    }
    return machinings;
}
const std::vector<Machining>& AllMachinings() {
    static const std::vector<Machining> machinings = Machinings();
    return machinings;
}

struct Case {
    std::string example, machining, path, unit;
    double value = 0;
    bool whole = false;  // a count: written as a whole number
    std::string What() const {
        std::ostringstream text;
        text << example << " " << machining << " " << path << " = " << value << (unit.empty() ? "" : " " + unit);
        return text.str();
    }
};

struct Verdict {
    Outcome validate, generate;
    std::string failure;  // empty: both ended within their limits and agreed
};

// The example's document cut down to the one machining.
json BaseDocument(const std::string& example, const std::string& machining) {
    json document = json::parse(ReadFile(SourcePath("examples/" + example + "/" + example + ".kcam.json")));
    json kept = json::array();
    for (const json& m : document["machinings"])
        if (m.value("id", "") == machining) kept.push_back(m);
    document["machinings"] = kept;
    for (const Machining& m : AllMachinings())
        if (m.example == example && m.machining == machining)
            for (const auto& [path, value] : m.set.items()) document["machinings"][0]["parameters"][path] = value;
    return document;
}

// The machining alone, with the case's value set.
json DocumentOf(const Case& c) {
    json document = BaseDocument(c.example, c.machining);
    document["machinings"][0]["parameters"][c.path] =
        c.whole ? json(static_cast<long long>(c.value)) : DocumentValue(c.value, c.unit);
    return document;
}

// A copy of the example's folder where one case after another runs.
class Runner {
public:
    Runner(const std::string& example, int copy)
        : scratch_("hostile", example + "-" + std::to_string(copy), "out", SourcePath("examples/" + example)) {}

    Outcome Limited(const json& document, const std::string& command, const std::string& arguments) const {
        std::ofstream(scratch_.Folder() / "hostile.kcam.json") << document.dump(1);
        std::string limit = kAddressSpaceKb ? "ulimit -v " + std::to_string(kAddressSpaceKb) + " && " : "";
        const std::string line = "cd '" + scratch_.Folder().string() + "' && " + limit + "TMPDIR='" +
                                 scratch_.Folder().string() + "' timeout " + std::to_string(kSeconds) + " '" +
                                 (BinFolder() / "kavricam").string() + "' " + command + " hostile.kcam.json " + arguments;
        return RunCommand(line, scratch_.Folder() / "stdout", scratch_.Folder() / "stderr");
    }
    std::map<std::string, Listed> Defaults(const json& document, const std::string& machining) const {
        return ParseDefaults(Limited(document, "defaults", "--machining " + machining).out);
    }
    Verdict Run(const Case& c) const {
        Verdict v;
        const json document = DocumentOf(c);
        v.validate = Limited(document, "validate", "--machining " + c.machining);
        std::filesystem::remove_all(scratch_.Folder() / "out");
        std::filesystem::create_directories(scratch_.Folder() / "out");
        v.generate = Limited(document, "generate", "--machining " + c.machining + " --out out");
        v.failure = Judge(v.validate, "validate") + Judge(v.generate, "generate");
        if (!v.failure.empty()) return v;
        if (v.validate.exitCode == 0 && v.generate.exitCode != 0)
            v.failure = "validate passes what generate refuses:\n" + v.generate.err;
        else if (v.validate.exitCode != 0 && v.generate.exitCode == 0)
            v.failure = "generate computes what validate refuses:\n" + v.validate.out + v.validate.err;
        else if (v.validate.exitCode != 0)
            for (const std::string& text : ErrorTexts(v.validate.out))
                if (v.generate.err.find(text) == std::string::npos)
                    v.failure += "generate does not say " + text + ":\n" + v.generate.err;
        return v;
    }

private:
    // A run that ended within its limits with a verdict of its own.
    static std::string Judge(const Outcome& run, const char* command) {
        if (run.exitCode == 124) return std::string(command) + " ran past " + std::to_string(kSeconds) + " s\n";
        if (run.exitCode != 0 && run.exitCode != 1)
            return std::string(command) + " ended with " + std::to_string(run.exitCode) + ":\n" + run.err + "\n";
        if (run.err.find("memory ran out") != std::string::npos)
            return std::string(command) + " ran out of memory:\n" + run.err + "\n";
        return {};
    }

    ScratchFolder scratch_;
};

// The numbers in use a user types, the look of markers and orientations left out.
bool Hostile(const std::string& path, const Listed& entry) {
    if (!entry.inUse || path.find("/Orientation/") != std::string::npos) return false;
    if (entry.source != "document" && entry.source != "type default" && entry.source != "strategy") return false;
    static const std::regex look("(Point|Pos|Zone)(Color|Size|Symbol|Transparent)$|SafetyZone(Length|Width)$");
    if (std::regex_search(path, look)) return false;
    static const std::regex entryOfList("^-?[0-9]+ \\(.*\\)$");
    if (std::regex_match(entry.value, entryOfList)) return false;
    const std::optional<Number> n = ParseNumber(entry.value);
    return n && n->unit != "items";
}

// Every case of the fixed extremes, machining by machining.
std::vector<std::vector<Case>> ExtremeCases() {
    const std::vector<Machining>& machinings = AllMachinings();
    std::vector<std::vector<Case>> cases(machinings.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (size_t r = 0; r < SweepRunners(); ++r)
        threads.emplace_back([&, r] {
            for (size_t i = next++; i < machinings.size(); i = next++) {
                const std::string& example = machinings[i].example;
                const std::string& machining = machinings[i].machining;
                const Runner runner(example, 100 + static_cast<int>(r));
                for (const auto& [path, entry] : runner.Defaults(BaseDocument(example, machining), machining)) {
                    if (!Hostile(path, entry)) continue;
                    const Number n = *ParseNumber(entry.value);
                    const bool whole = n.unit.empty() && n.value == std::round(n.value) &&
                                       entry.value.find('.') == std::string::npos;
                    const std::vector<double> values =
                        whole ? std::vector<double>{0, -1, 1e9, -1e9} : std::vector<double>{0, 1e-9, -1, 1e9, -1e9};
                    for (double value : values) cases[i].push_back({example, machining, path, n.unit, value, whole});
                }
            }
        });
    for (std::thread& thread : threads) thread.join();
    return cases;
}

// The limits a refusal names (the numbers in validate's error text), each
// with the value one step past it either side.
std::vector<Case> AtNamedLimits(const Case& c, const Outcome& validate) {
    std::vector<Case> cases;
    std::set<double> tried;
    static const std::regex number("(-?[0-9]+(\\.[0-9]+)?(e[-+]?[0-9]+)?)");
    for (const std::string& line : Lines(validate.out)) {
        if (line.find("\terror\t") == std::string::npos || line.find(c.path) == std::string::npos) continue;
        const std::string text = line.substr(0, line.rfind('\t'));
        for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
            const double limit = std::stod((*it)[1]);
            if (!std::isfinite(limit) || limit == c.value || std::fabs(limit) > 1e8) continue;
            const double step = c.whole ? 1.0 : std::max(std::fabs(limit) * 1e-6, 1e-6);
            for (double value : {limit, limit - step, limit + step}) {
                if (c.whole) value = std::round(value);
                if (!tried.insert(value).second) continue;
                Case at = c;
                at.value = value;
                cases.push_back(at);
            }
        }
    }
    return cases;
}

// The suite's draw: machining by machining in turn, one case of each drawn
// from its shuffled list, until enough are drawn; the full sweep takes all.
std::vector<Case> Drawn(std::vector<std::vector<Case>> byMachining, unsigned seed, bool full) {
    std::mt19937 random(seed);
    for (auto& cases : byMachining) std::shuffle(cases.begin(), cases.end(), random);
    std::vector<Case> drawn;
    for (size_t round = 0;; ++round) {
        bool any = false;
        for (const auto& cases : byMachining) {
            if (round >= cases.size()) continue;
            any = true;
            if (!full && drawn.size() >= kSuiteDraws) return drawn;
            drawn.push_back(cases[round]);
        }
        if (!any) return drawn;
    }
}

// The drawn extremes that KAVRI_HOSTILE_CASES and KAVRI_HOSTILE_SLICE keep.
std::vector<Case> Kept(const std::vector<Case>& drawn) {
    const char* only = std::getenv("KAVRI_HOSTILE_CASES");
    const std::regex matching(only && *only ? only : ".*");
    size_t slice = 0, slices = 1;
    if (const char* text = std::getenv("KAVRI_HOSTILE_SLICE"); text && *text) {
        char* end = nullptr;
        slice = std::strtoul(text, &end, 10);
        if (end && *end == '/') slices = std::max<size_t>(1, std::strtoul(end + 1, nullptr, 10));
        if (slice >= slices) ADD_FAILURE() << "KAVRI_HOSTILE_SLICE=" << text << ": give K/N with K below N";
    }
    std::vector<Case> kept;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (i % slices == slice && std::regex_search(drawn[i].What(), matching)) kept.push_back(drawn[i]);
    return kept;
}

// The cases run side by side, each runner in a folder of its own; answers
// the verdicts in the cases' order.
std::vector<Verdict> RunAll(const std::vector<Case>& cases) {
    std::vector<Verdict> verdicts(cases.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (size_t r = 0; r < std::min(SweepRunners(), cases.size()); ++r)
        threads.emplace_back([&, r] {
            std::map<std::string, std::unique_ptr<Runner>> byExample;
            for (size_t i = next++; i < cases.size(); i = next++) {
                auto& runner = byExample[cases[i].example];
                if (!runner) runner = std::make_unique<Runner>(cases[i].example, static_cast<int>(r) + 1);
                verdicts[i] = runner->Run(cases[i]);
            }
        });
    for (std::thread& thread : threads) thread.join();
    return verdicts;
}

// The parameter: every case, or the suite's draw.
class HostileValueSweep : public ::testing::TestWithParam<bool> {};

TEST_P(HostileValueSweep, EveryRunEndsWithinItsLimitsAndValidateAgreesWithGenerate) {
    const bool full = GetParam();
    const std::vector<Case> drawn = Kept(Drawn(ExtremeCases(), SweepSeed(), full));
    ASSERT_FALSE(drawn.empty());
    std::vector<Verdict> verdicts = RunAll(drawn);
    // The limits the refusals name, and one step past them.
    std::vector<Case> limits;
    size_t followed = 0;
    for (size_t i = 0; i < drawn.size() && (full || followed < kSuiteLimits); ++i) {
        if (verdicts[i].validate.exitCode == 0) continue;
        const std::vector<Case> at = AtNamedLimits(drawn[i], verdicts[i].validate);
        if (at.empty()) continue;
        ++followed;
        limits.insert(limits.end(), at.begin(), at.end());
    }
    const std::vector<Verdict> atLimits = RunAll(limits);
    std::vector<Case> all = drawn;
    all.insert(all.end(), limits.begin(), limits.end());
    verdicts.insert(verdicts.end(), atLimits.begin(), atLimits.end());
    int passed = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (verdicts[i].validate.exitCode == 0) ++passed;
        EXPECT_EQ(verdicts[i].failure, "") << all[i].What();
    }
    std::cout << all.size() << " cases (" << drawn.size() << " extremes, " << limits.size() << " at named limits), "
              << passed << " passed by validate, seed " << SweepSeed() << (full ? ", full sweep" : "") << "\n";
}

std::string DrawName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "every_case" : "draw"; }

INSTANTIATE_TEST_SUITE_P(Suite, HostileValueSweep, ::testing::Values(false), DrawName);
INSTANTIATE_TEST_SUITE_P(Sweep, HostileValueSweep, ::testing::ValuesIn(SweepOnly(std::vector<bool>{true})), DrawName);

}  // namespace

}  // namespace KAVRI_UNIT_ID
