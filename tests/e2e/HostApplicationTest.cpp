// kavricam as a person runs it: listing what the real plug-in registered, and
// the refusals when the plug-in is missing, broken or not a plug-in at all.

#include "engine/framework/StrategyTable.h"
#include "TestData.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;

using namespace Kavri::Testing;

namespace {

// Runs `program` with one argument, capturing both streams.
Outcome RunProgram(const fs::path& program, const std::string& argument) {
    fs::path scratch = fs::temp_directory_path() / ("kavricam-e2e-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const Outcome run = RunCommand("'" + program.string() + "' " + argument, scratch / "out", scratch / "err");
    fs::remove_all(scratch);
    return run;
}

// Runs `kavricam info DOC` of `folder` with the system's temporary folder
// (and so the diagnostic log) in `temp`, within 60 seconds.
Outcome RunInfo(const fs::path& program, const fs::path& document, const fs::path& temp) {
    const fs::path out = temp / "info.out", err = temp / "info.err";
    const std::string command =
        "TMPDIR='" + temp.string() + "' timeout 60 '" + program.string() + "' info '" + document.string() + "'";
    return RunCommand(command, out, err);
}

// The tab-separated fields of a line.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A folder with kavricam and the libraries beside it, but with `plugin`
// (possibly nothing) in place of the strategy plug-in.
class InstalledCopy {
public:
    explicit InstalledCopy(const std::string& name) : folder_(fs::temp_directory_path() / name) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const auto& entry : fs::directory_iterator(BinFolder())) {
            std::string file = entry.path().filename().string();
            bool library = file.starts_with("lib") && file.ends_with(".so");
            if ((library && file != "libKavriCAM.DIRA.so") || file == "kavricam")
                fs::copy_file(entry.path(), folder_ / file);
        }
    }
    ~InstalledCopy() { fs::remove_all(folder_); }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
};

TEST(HostApplication, StrategiesAndCommandsOfTheRealPlugin) {
    Outcome strategies = RunProgram(BinFolder() / "kavricam", "strategies");
    ASSERT_EQ(strategies.exitCode, 0) << strategies.err;
    EXPECT_EQ(strategies.err, "");
    Outcome commands = RunProgram(BinFolder() / "kavricam", "commands");
    ASSERT_EQ(commands.exitCode, 0) << commands.err;

    std::map<int, std::string> commandNames;
    for (const std::string& line : Lines(commands.out)) {
        auto fields = Fields(line);
        // number, name, caption and, where the command has one, its description
        ASSERT_TRUE(fields.size() == 3u || fields.size() == 4u) << line;
        ASSERT_TRUE(IsNumber(fields[0])) << line;
        EXPECT_FALSE(fields[2].empty()) << line;
        EXPECT_EQ(line.find("\\n"), std::string::npos) << "an escaped line feed: " << line;
        commandNames[std::stoi(fields[0])] = fields[1];
    }

    // Each strategy: its identifier, its command number, a name; in table
    // order; and a start command under the same number.
    size_t nextRow = 0;
    for (const std::string& line : Lines(strategies.out)) {
        auto fields = Fields(line);
        ASSERT_EQ(fields.size(), 3u) << line;
        ASSERT_TRUE(fields[0].size() == 38 && fields[0].front() == '{' && fields[0].back() == '}') << line;
        ASSERT_TRUE(IsNumber(fields[1])) << line;
        EXPECT_FALSE(fields[2].empty()) << line;
        auto id = Kavri::Cam::UniqueIdentifier::TryFromString(std::wstring(fields[0].begin(), fields[0].end()));
        ASSERT_TRUE(id) << line;
        while (nextRow < Kavri::Cam::MW::kStrategyTable.size() && Kavri::Cam::MW::kStrategyTable[nextRow].id != *id)
            ++nextRow;
        ASSERT_LT(nextRow, Kavri::Cam::MW::kStrategyTable.size()) << "out of table order: " << line;
        EXPECT_EQ(std::stoi(fields[1]), Kavri::Cam::MW::kStrategyTable[nextRow].commandId) << line;
        EXPECT_TRUE(commandNames.count(std::stoi(fields[1]))) << "no start command for " << line;
    }
}

TEST(HostApplication, UsageForUnknownOrMissingCommands) {
    for (const char* argument : {"frobnicate", "", "strategies extra"}) {
        Outcome run = RunProgram(BinFolder() / "kavricam", argument);
        EXPECT_EQ(run.exitCode, 2) << argument;
        EXPECT_EQ(run.out, "") << argument;
        EXPECT_NE(run.err.find("usage: kavricam"), std::string::npos) << argument;
    }
    Outcome help = RunProgram(BinFolder() / "kavricam", "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("strategies"), std::string::npos);
}

// Each command's help: its usage, and a line for every option the usage
// names, each saying its default or that it is needed; every option listed is
// one the command takes (given alone it is not "unknown").
TEST(HostApplication, EveryCommandAnswersHelpWithItsOptions) {
    struct Row {
        const char* command;
        const char* probe;                // the command line each listed option is tried on
        std::vector<std::string> others;  // options of another form of the command, not tried
    };
    const Row rows[] = {
        {"strategies", "", {}},
        {"commands", "", {}},
        {"info", "info missing.kcam.json", {}},
        {"generate", "generate missing.kcam.json", {}},
        {"validate", "validate missing.kcam.json", {}},
        {"defaults", "defaults missing.kcam.json", {}},
        {"simulate", "simulate missing.kcam.json", {}},
        {"form", "form missing.kcam.json", {}},
        {"view", "view missing.kcam.json", {}},
        {"pdm", "pdm sync missing.kcam.json", {"--fixture", "--server", "--address", "--json"}},
        {"dev", "--developer dev write-bin missing.kcam.json", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        for (const char* flag : {"--help", "-h"}) {
            const Outcome help = RunProgram(BinFolder() / "kavricam", std::string(row.command) + " " + flag);
            EXPECT_EQ(help.exitCode, 0) << flag << help.err;
            EXPECT_EQ(help.err, "");
            EXPECT_EQ(help.out.rfind(std::string("usage: kavricam "), 0), 0u) << help.out;
        }
        const Outcome help = RunProgram(BinFolder() / "kavricam", std::string(row.command) + " --help");
        const std::vector<std::string> lines = Lines(help.out);
        const std::string usage = help.out.substr(0, help.out.find("\n\n"));
        // Every option the usage names has its line, with its default.
        std::istringstream words(usage);
        for (std::string word; words >> word;) {
            const size_t start = word.find("--");
            if (start == std::string::npos) continue;
            std::string option = word.substr(start);
            option = option.substr(0, option.find_first_of("])|"));
            if (option == "--developer") continue;
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.rfind("  " + option + " ", 0) == 0;
            });
            ASSERT_NE(line, lines.end()) << option << " has no line:\n" << help.out;
            EXPECT_TRUE(line->find("(default: ") != std::string::npos || line->find("(needed") != std::string::npos ||
                        line->find("(either this") != std::string::npos)
                << *line;
        }
        // Every option listed is taken by the command.
        for (const std::string& line : lines) {
            if (!line.starts_with("  --")) continue;
            std::istringstream fields(line);
            std::string option, value;
            fields >> option >> value;
            if (option == "--help" ||
                std::find(row.others.begin(), row.others.end(), option) != row.others.end())
                continue;
            // A value is named in capitals or as choices ("NAME", "0|1|2"); a switch's text follows it.
            const bool takesValue = value.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ|") != std::string::npos;
            const std::string arguments = std::string(row.probe) + " " + option + (takesValue ? " x" : "");
            const Outcome run = RunProgram(BinFolder() / "kavricam", arguments);
            EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << arguments << "\n" << run.err;
        }
    }
}

TEST(HostApplication, APluginThatIsMissingBrokenOrForeignIsReported) {
    {
        InstalledCopy copy("kavricam-e2e-missing");
        Outcome run = RunProgram(copy.Folder() / "kavricam", "strategies");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("libKavriCAM.DIRA.so is missing"), std::string::npos) << run.err;
    }
    {
        InstalledCopy copy("kavricam-e2e-broken");
        std::ofstream(copy.Folder() / "libKavriCAM.DIRA.so") << "not a library";
        Outcome run = RunProgram(copy.Folder() / "kavricam", "commands");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("cannot load plug-in"), std::string::npos) << run.err;
    }
    {
        InstalledCopy copy("kavricam-e2e-foreign");
        fs::copy_file(BinFolder() / "libkv_win.so", copy.Folder() / "libKavriCAM.DIRA.so");
        Outcome run = RunProgram(copy.Folder() / "kavricam", "strategies");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("registered no module"), std::string::npos) << run.err;
    }
}

// Whatever a document holds, info answers 1 with one line on the terminal;
// the modeller's own words go to the diagnostic log.
TEST(HostApplication, HostileDocumentsGetOneMessageAndTheModellerKeepsQuiet) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-hostile-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "temp");
    auto write = [&folder](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    };
    write("junk.step", "ISO-10303-21;\n");
    write("junk.brep", "junk\n");
    write("cut.stl", "solid cut\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0\n");
    ASSERT_EQ(::mkfifo((folder / "pipe.kcam.json").c_str(), 0600), 0);
    const std::string header = R"({ "format": "kavricam-job", "version": 1, )";
    const struct {
        const char* what;
        std::string document;  // a file name, written with `text` unless empty
        std::string text;
        std::string start;     // of the one line on the standard error stream
    } cases[] = {
        {"number beyond a double", "a.kcam.json", header + R"("points": [{ "id": "p", "position": [1e999, 0, 0] }] })",
         "kavricam: a.kcam.json: /points/0/position/0: the number 1e999"},
        {"number below a double", "f.kcam.json", header + R"("points": [{ "id": "p", "position": [0, 0, 1e-400] }] })",
         "kavricam: f.kcam.json: /points/0/position/2: the number 1e-400 lies below the smallest number"},
        {"deep nesting", "b.kcam.json", header + R"("tools": )" + std::string(100000, '[') + std::string(100000, ']') + " }",
         "kavricam: b.kcam.json: /tools/0/0/"},
        {"junk STEP file", "c.kcam.json", header + R"("bodies": [{ "id": "b", "file": "junk.step" }] })",
         "kavricam: c.kcam.json: /bodies/0/file: cannot read \"junk.step\": not a readable STEP file"},
        {"junk BREP file", "d.kcam.json", header + R"("bodies": [{ "id": "b", "file": "junk.brep" }] })",
         "kavricam: d.kcam.json: /bodies/0/file: cannot read \"junk.brep\""},
        {"STL file cut short", "e.kcam.json", header + R"("bodies": [{ "id": "b", "file": "cut.stl" }] })",
         "kavricam: e.kcam.json: /bodies/0/file: cannot read \"cut.stl\""},
        {"document that is a pipe", "pipe.kcam.json", "", "kavricam: pipe.kcam.json: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.text.empty()) write(c.document, c.text);
        const Outcome run = RunInfo(BinFolder() / "kavricam", folder / c.document, folder / "temp");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.out, "");
        const auto lines = Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_TRUE(lines[0].starts_with(c.start)) << lines[0];
    }
    const fs::path log = folder / "temp" / ("kavricam-diagnostics-" + std::to_string(::getuid()) + ".log");
    EXPECT_NE(ReadFile(log).find("modeller: "), std::string::npos) << ReadFile(log);
    fs::remove_all(folder);
}

// A geometry file larger than the memory the program may take is not called
// bad: the one line says that memory ran out, and how much was held.
TEST(HostApplication, AGeometryFileBeyondTheMemoryLimitIsReportedAsSuch) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves more address space than the limit";
#endif
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-memory-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A strip of 400,000 triangles (10 MB): its faces take well over the limit.
    {
        std::ofstream stl(folder / "strip.stl", std::ios::binary);
        const std::string header(80, ' ');
        stl.write(header.data(), 80);
        const std::uint32_t squares = 200000, count = 2 * squares;
        stl.write(reinterpret_cast<const char*>(&count), 4);
        for (std::uint32_t i = 0; i < squares; ++i) {
            const float x0 = static_cast<float>(i), x1 = x0 + 1;
            const float triangles[2][12] = {{0, 0, 1, x0, 0, 0, x1, 0, 0, x1, 1, 0}, {0, 0, 1, x0, 0, 0, x1, 1, 0, x0, 1, 0}};
            for (const auto& t : triangles) {
                stl.write(reinterpret_cast<const char*>(t), sizeof t);
                stl.write("\0\0", 2);
            }
        }
    }
    std::ofstream(folder / "m.kcam.json") << R"({ "format": "kavricam-job", "version": 1, "bodies": [{ "id": "b", "file": "strip.stl" }] })";
    const Outcome run = RunCommand("ulimit -v 450000 && cd '" + folder.string() + "' && '" +
                                       (BinFolder() / "kavricam").string() + "' info m.kcam.json",
                                   folder / "out", folder / "err");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const auto lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    // Progress lines of the read may come first.
    EXPECT_TRUE(lines.back().starts_with("kavricam: m.kcam.json: memory ran out while the document was read: the "
                                         "program held up to "))
        << run.err;
    EXPECT_NE(lines.back().find("its limit being 439 MB"), std::string::npos) << run.err;
    fs::remove_all(folder);
}

TEST(HostApplication, InfoWorksWithoutThePlugin) {
    InstalledCopy copy("kavricam-e2e-info");
    const fs::path temp = copy.Folder() / "temp";
    fs::create_directories(temp);
    const Outcome run = RunInfo(copy.Folder() / "kavricam", Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"), temp);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Machinings"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("drill-through"), std::string::npos) << run.out;
    const auto notes = Lines(run.err);
    ASSERT_EQ(notes.size(), 1u) << run.err;
    EXPECT_NE(notes[0].find("is missing; build the target KavriCAM.DIRA"), std::string::npos) << notes[0];
}
}  // namespace

// A machining whose strategy no loaded plug-in offers is kept as written: the
// document opens, and only that machining is refused when it is calculated.
TEST(HostApplication, AMachiningOfAStrategyNoPluginOffersIsKeptButNotCalculated) {
    const fs::path temp = fs::temp_directory_path() / ("kavricam-e2e-unoffered-" + std::to_string(::getpid()));
    fs::create_directories(temp);
    // The plate with its through holes given to a strategy identifier that no plug-in offers.
    std::string text = ReadFile(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"));
    const std::string drilling = "\"id\": \"drill-through\", \"name\": \"Drill the through holes\", \"strategy\": \"";
    const size_t at = text.find(drilling);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + drilling.size(), 36, "0C3A57E2-9B41-4D6F-8E20-7F15A9C4D3B8");
    std::ofstream(temp / "plate.kcam.json") << text;
    fs::copy_file(Kavri::Testing::SourcePath("examples/plate/plate.step"), temp / "plate.step",
                  fs::copy_options::overwrite_existing);
    const std::string plate = "'" + (temp / "plate.kcam.json").string() + "'";
    const Outcome info = RunInfo(BinFolder() / "kavricam", temp / "plate.kcam.json", temp);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("drill-through"), std::string::npos) << info.out;
    const Outcome generate = RunProgram(BinFolder() / "kavricam",
                                        "generate " + plate + " --machining drill-through --out '" + temp.string() + "'");
    EXPECT_EQ(generate.exitCode, 1) << generate.err;
    EXPECT_NE(generate.err.find("drill-through: the machining has no strategy the loaded plug-ins know"), std::string::npos)
        << generate.err;
    fs::remove_all(temp);
}

}  // namespace KAVRI_UNIT_ID
