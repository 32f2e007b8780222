// Every example document as a newcomer meets it: `validate` and `generate`
// over all its machinings. A machining passes both, unless its description
// says it is there to show a refusal ("Refused by validate: ..." or "Refused
// by generate: ..."): then exactly that command refuses it. The document
// format page's own tool and machining, put into the plate example, do too.

#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;

using namespace Kavri::Testing;

namespace {

enum class Refusal { None, Validate, Generate };

// What the description declares.
Refusal Declared(const nlohmann::json& machining) {
    const std::string description = machining.value("description", "");
    if (description.starts_with("Refused by validate:")) return Refusal::Validate;
    if (description.starts_with("Refused by generate:")) return Refusal::Generate;
    return Refusal::None;
}

}  // namespace

TEST(Examples, EachValidatesAndGeneratesOrShowsTheRefusalItDeclares) {
    const std::vector<fs::path> documents = Kavri::Testing::ExampleDocuments();
    ASSERT_GE(documents.size(), 6u);

    for (const fs::path& document : documents) {
        const std::string example = document.parent_path().filename().string();
        SCOPED_TRACE(example);
        const nlohmann::json json = nlohmann::json::parse(ReadFile(document));
        std::map<std::string, Refusal> expected;
        for (const auto& machining : json.value("machinings", nlohmann::json::array())) {
            const std::string id = machining.at("id");
            expected[id] = Declared(machining);
        }
        ASSERT_FALSE(expected.empty());
        const ScratchFolder scratch("examples", example);

        // validate: one line per message, "id<TAB>level<TAB>text[<TAB>parameter = value]", or "id<TAB>ok".
        const Outcome validate = scratch.Kavricam("validate '" + document.string() + "'");
        std::set<std::string> refusedByValidate;
        for (const std::string& line : Lines(validate.out)) {
            const std::string id = line.substr(0, line.find('\t'));
            ASSERT_TRUE(expected.count(id)) << line;
            if (line.starts_with(id + "\terror\t")) refusedByValidate.insert(id);
            else EXPECT_TRUE(line == id + "\tok" || line.starts_with(id + "\tinformation\t")) << line;
        }
        EXPECT_EQ(validate.exitCode, refusedByValidate.empty() ? 0 : 1) << validate.err;

        // generate: "id: N stages in FILE" for each machining computed, a line on the error stream otherwise.
        const Outcome generate = scratch.Kavricam("generate '" + document.string() + "' --out out");
        std::set<std::string> generated;
        for (const std::string& line : Lines(generate.out)) generated.insert(line.substr(0, line.find(':')));
        EXPECT_EQ(generate.err.find("KavriCAM:"), std::string::npos) << "a catalogue key on the terminal:\n"
                                                                     << generate.err;

        for (const auto& [id, refusal] : expected) {
            SCOPED_TRACE(id);
            EXPECT_EQ(refusedByValidate.count(id) == 1, refusal == Refusal::Validate) << validate.out;
            EXPECT_EQ(generated.count(id) == 1, refusal == Refusal::None) << generate.err;
            if (refusal != Refusal::None) {
                EXPECT_NE(generate.err.find("kavricam: " + id + ": "), std::string::npos) << generate.err;
            }
        }
        EXPECT_EQ(generate.exitCode, generated.size() == expected.size() ? 0 : 1) << generate.err;
    }
}

// The objects of a page's ```json blocks that parse as one object each (the
// blocks that show several objects, or elided ones, are left out).
std::vector<nlohmann::json> JsonObjectsOfPage(const fs::path& page) {
    std::vector<nlohmann::json> objects;
    const std::string text = ReadFile(page);
    const std::string open = "```json\n", close = "```";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find(close, at);
        if (end == std::string::npos) break;
        const nlohmann::json block = nlohmann::json::parse(text.substr(at, end - at), nullptr, false);
        if (block.is_object()) objects.push_back(block);
        at = end + close.size();
    }
    return objects;
}

TEST(Examples, TheFormatPagesToolAndMachiningRunAsWritten) {
    nlohmann::json tool, machining;
    for (const nlohmann::json& object : JsonObjectsOfPage(SourcePath("docs/document-format.md"))) {
        if (object.contains("logic") && object.value("id", "") == "d8") tool = object;
        if (object.contains("strategy")) machining = object;
    }
    ASSERT_TRUE(tool.is_object() && machining.is_object()) << "the page shows the drill d8 and a machining";
    ASSERT_EQ(machining.value("tool", ""), "d8");

    const ScratchFolder scratch("examples", "format-page");
    fs::copy_file(SourcePath("examples/plate/plate.step"), scratch.Folder() / "plate.step");
    nlohmann::json document = nlohmann::json::parse(ReadFile(SourcePath("examples/plate/plate.kcam.json")));
    document["tools"].push_back(tool);
    document["machinings"] = nlohmann::json::array({machining});
    std::ofstream(scratch.Folder() / "job.kcam.json") << document.dump(1);

    const std::string id = machining.at("id");
    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    EXPECT_EQ(validate.out, id + "\tok\n") << validate.err;
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    EXPECT_EQ(generate.exitCode, 0) << generate.err;
    EXPECT_TRUE(fs::exists(scratch.Folder() / "out" / (id + ".stages.json"))) << generate.out << generate.err;
}

// make demo's script on two examples: the mould (a machining refused by
// validate on purpose) and the sim (three refused by generate, replayed from
// the stages it stores, one of them notching on purpose). Every machining
// gets its stages or the refusal its document declares, every stages file
// its picture, each example its report and its line, and the demo passes.
TEST(Examples, TheDemoGeneratesChecksAndDrawsEveryMachining) {
    const ScratchFolder scratch("examples", "demo", "build");
    const fs::path build = scratch.Folder() / "build";
    fs::create_directory_symlink(BinFolder(), build / "bin");
    const Outcome demo = RunCommand("cd '" + SourceRoot().string() +
                                        "' && KAVRI_DEMO_EXAMPLES='mould sim' timeout 600 bash scripts/demo '" +
                                        build.string() + "'",
                                    scratch.Folder() / "demo.out", scratch.Folder() / "demo.err");
    ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
    EXPECT_NE(demo.out.find("demo: mould: playing the stages with simulate --check"), std::string::npos) << demo.out;

    std::map<std::string, std::string> lines;
    for (const std::string& line : Lines(demo.out)) lines[line.substr(0, line.find(' '))] = line;
    EXPECT_EQ(Lines(demo.out).back(), "stages, simulation reports and pictures: " + (build / "demo").string() +
                                          "/<example>/{stages,simulate.json,pictures}");
    for (const char* example : {"mould", "sim"}) {
        SCOPED_TRACE(example);
        const fs::path folder = build / "demo" / example;
        const nlohmann::json document = nlohmann::json::parse(
            ReadFile(SourcePath(std::string("examples/") + example + "/" + example + ".kcam.json")));
        int generated = 0, refused = 0;
        for (const auto& machining : document["machinings"]) {
            const std::string id = machining.at("id");
            const bool isRefused = Declared(machining) != Refusal::None;
            const bool stored =
                fs::exists(SourcePath(std::string("examples/") + example + "/stages/" + id + ".stages.json"));
            (isRefused ? refused : generated) += 1;
            EXPECT_EQ(fs::exists(folder / "stages" / (id + ".stages.json")), !isRefused || stored) << id;
            if (!fs::exists(folder / "stages" / (id + ".stages.json"))) continue;
            const std::string picture = ReadFile(folder / "pictures" / (id + ".png"));
            EXPECT_EQ(picture.substr(0, 4), "\x89PNG") << id;
        }
        EXPECT_EQ(ReadFile(folder / "pictures" / "all.png").substr(0, 4), "\x89PNG");
        const nlohmann::json report = nlohmann::json::parse(ReadFile(folder / "simulate.json"));
        EXPECT_EQ(report.value("format", ""), "kavricam-simulation");
        EXPECT_TRUE(report.value("check", false));
        const std::string& line = lines[example];
        EXPECT_NE(line.find(std::to_string(document["machinings"].size()) + " machinings: " + std::to_string(generated) +
                            " generated, " + std::to_string(refused) + " refused as declared"),
                  std::string::npos)
            << line;
        EXPECT_EQ(line.find("UNEXPECTED"), std::string::npos) << line;
    }
    EXPECT_NE(lines["mould"].find("gate: passed"), std::string::npos) << lines["mould"];
    EXPECT_NE(lines["sim"].find("(4 replayed from examples/sim/stages)"), std::string::npos) << lines["sim"];
    EXPECT_NE(lines["sim"].find("gate: notches in crash ("), std::string::npos) << lines["sim"];
    EXPECT_NE(lines["sim"].find("as the document declares"), std::string::npos) << lines["sim"];
}

}  // namespace KAVRI_UNIT_ID
