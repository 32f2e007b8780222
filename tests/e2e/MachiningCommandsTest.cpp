// kavricam generate, validate and defaults with the test plug-in: the whole
// way through the strategy, the task, the worker and the completion step,
// the stages judged by the path checker; and the pdm command.

#include "ExampleCopy.h"
#include "PathChecker.h"
#include "TestData.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;

using namespace Kavri::Testing;

namespace {

// A scratch folder with a job for the test plug-in: a part 18 mm high in a
// 22 mm stock, a square profile on the stock's top, and machinings by name.
class Job {
public:
    explicit Job(const std::string& machinings)
        : folder_(fs::temp_directory_path() / ("kavricam-e2e-job-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "out");
        std::ofstream(folder_ / "job.kcam.json") << R"({
  "format": "kavricam-job", "version": 1, "units": { "length": "mm", "angle": "deg" },
  "bodies": [
    { "id": "block", "box": { "min": [0, 0, 0], "max": [100, 80, 18] } },
    { "id": "raw", "box": { "min": [0, 0, 0], "max": [100, 80, 22] } } ],
  "workplanes": [ { "id": "top", "origin": [0, 0, 22], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] } ],
  "profiles": [ { "id": "square", "plane": "top", "curves": [{ "segments": [
      { "line": [[20, 20], [80, 20]] }, { "line": [[80, 20], [80, 60]] },
      { "line": [[80, 60], [20, 60]] }, { "arc": { "center": [20, 40], "start": [20, 60], "end": [20, 20] } } ] }] } ],
  "part": { "id": "part", "bodies": ["block"] },
  "stock": { "id": "stock", "bodies": ["raw"] },
  "tools": [ { "id": "mill-6", "logic": "CylinderMill",
               "parameters": { "Diameter": 6, "CuttingLength": 20, "WorkingLength": 40 } } ],
  "machinings": [)" + machinings + "]}";
    }
    ~Job() { fs::remove_all(folder_); }
    const fs::path& Folder() const { return folder_; }

    // kavricam with the test plug-in listed, in the job's folder.
    Outcome Run(const std::string& arguments) const {
        const fs::path out = folder_ / "stdout", err = folder_ / "stderr";
        const std::string command = "cd '" + folder_.string() + "' && KAVRICAM_PLUGINS='" +
                                    (BinFolder() / "libKavriCAM.TestPlugin.so").string() + "' TMPDIR='" +
                                    folder_.string() + "' timeout 120 '" + (BinFolder() / "kavricam").string() +
                                    "' " + arguments;
        return RunCommand(command, out, err);
    }

private:
    fs::path folder_;
};

std::string Machining(const std::string& id, const std::string& parameters) {
    return R"({ "id": ")" + id + R"J(", "strategy": "Follow profile (test)", "tool": "mill-6",
      "parameters": { "Profile": { "object": "square" })J" + parameters + "} }";
}

TEST(MachiningCommands, GenerateWritesStagesThatPassThePathCheckerAndReportsAFailedMachining) {
    const Job job(Machining("groove", R"(, "Depth": 3.5)") + ", " +
                  Machining("lead", R"(, "Depth": 3.5, "LeadIn": true)") + ", " +
                  Machining("bad", R"(, "Depth": 0)"));
    const Outcome run = job.Run("generate job.kcam.json --out out");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("bad: The depth must be more than 0 mm."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("groove: "), std::string::npos) << "no progress on the error stream:\n" << run.err;
    EXPECT_FALSE(fs::exists(job.Folder() / "out/bad.stages.json"));

    using namespace Kavri::Testing;
    Mesh part, stock;
    part.AddBox({0, 0, 0}, {100, 80, 18});
    stock.AddBox({0, 0, 0}, {100, 80, 22});
    CheckOptions options;
    options.tool = ToolShape::Flat(6);
    options.part = &part;
    options.stock = &stock;
    options.clearanceHeight = 32.0;  // the stock's top and 10 mm, from the model
    // The square grown by the tool radius; its left side bulges out to x = 0.
    options.region = Region{{{{-3, 17}, {83, 17}, {83, 63}, {-3, 63}}}};
    for (const char* id : {"groove", "lead"}) {
        const StageList stages = ReadStagesJson(job.Folder() / "out" / (std::string(id) + ".stages.json"));
        ASSERT_FALSE(stages.stages.empty()) << id;
        const auto faults = CheckPath(stages, options);
        EXPECT_TRUE(faults.empty()) << id << "\n" << DescribeFaults(faults);
        // The cut runs 3.5 mm below the profile's plane, arcs included.
        bool cut = false, arc = false;
        for (const CheckStage& s : stages.stages) {
            cut = cut || (s.kind == "Line3D" && std::abs(s.point.z - 18.5) < 1e-9);
            arc = arc || s.kind == "Arc3D";
        }
        EXPECT_TRUE(cut && arc) << id;
    }
    // The lead-in pass made a lead-in section; the listing says so.
    EXPECT_NE(ReadFile(job.Folder() / "out/lead.stages.txt").find("SectionBegin 2 lead-in"), std::string::npos);
    EXPECT_EQ(ReadFile(job.Folder() / "out/groove.stages.txt").find("lead-in"), std::string::npos);

    // One machining by name; a name the document lacks is refused.
    EXPECT_EQ(job.Run("generate job.kcam.json --machining groove --out out").exitCode, 0);
    const Outcome missing = job.Run("generate job.kcam.json --machining nothing --out out");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("\"groove\", \"lead\", \"bad\""), std::string::npos) << missing.err;
}

TEST(MachiningCommands, TheListingKeepsAHostileNameOnItsLineEscapedAsInTheJson) {
    const Job job(R"J({ "id": "n", "name": "A\"b\r\nc\u001b[31md\\", "strategy": "Follow profile (test)", "tool": "mill-6",
                        "parameters": { "Profile": { "object": "square" }, "Depth": 1 } })J");
    ASSERT_EQ(job.Run("generate job.kcam.json --out out").exitCode, 0);
    const std::string listing = ReadFile(job.Folder() / "out/n.stages.txt");
    EXPECT_EQ(listing.rfind(R"(# n "A\"b\r\nc\u001b[31md\\": )", 0), 0u) << listing;
    EXPECT_EQ(listing.find_first_of("\r\x1b"), std::string::npos);
    EXPECT_EQ(listing.find("\n0 "), listing.find('\n')) << "the first stage follows the header line";
}

// An error names the parameter it concerns and its current value in a column of its own.
TEST(MachiningCommands, ValidateGivesEachMessageWithItsLevelAndHonoursTheUsageRule) {
    const Job job(Machining("fine", "") + ", " + Machining("deep", R"(, "Depth": 6)") + ", " +
                  Machining("shallow", R"(, "Depth": 0)") + ", " +
                  Machining("unused", R"(, "LeadInLength": 0)") + ", " +
                  Machining("used", R"(, "LeadIn": true, "LeadInLength": 0)"));
    const Outcome run = job.Run("validate job.kcam.json");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              "fine\tok\n"
              "deep\twarning\tA depth over 5 mm is cut in one pass.\n"
              "shallow\terror\tThe depth must be more than 0 mm.\tDepth = 0 mm\n"
              "unused\tok\n"
              "used\terror\tThe lead-in length must be more than 0 mm.\tLeadInLength = 0 mm\n");
    EXPECT_EQ(job.Run("validate job.kcam.json --machining deep").exitCode, 0);
}

// The lead-in and the lead-out are groups of one type: a wrong lead-out is
// named as the lead-out, with its own value, while the lead-in is fine.
TEST(MachiningCommands, ValidateNamesTheGroupWhereTheFailingValueIs) {
    const Job job(Machining("fine", ""));
    fs::copy_file(Kavri::Testing::SourcePath("examples/plate/plate.step"), job.Folder() / "plate.step");
    std::string plate = ReadFile(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"));
    const std::string rough = R"("Strategy/StrategyType": "Rough", )";
    ASSERT_NE(plate.find(rough), std::string::npos);
    plate.replace(plate.find(rough), rough.size(),
                  rough + R"("AuxiliaryTransformations/LeadInOut/LeadOut/Length": 200000000, )");
    // A cycloid, whose leads take their lengths.
    const std::string equidistant = R"("Strategy/PassForm": "Equidistant")";
    ASSERT_NE(plate.find(equidistant), std::string::npos);
    plate.replace(plate.find(equidistant), equidistant.size(), R"("Strategy/PassForm": "Cycloid")");
    std::ofstream(job.Folder() / "plate.kcam.json") << plate;
    const Outcome run = job.Run("validate plate.kcam.json --machining pocket");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.out.find("\tAuxiliaryTransformations/LeadInOut/LeadOut/Length = 200000000 mm\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("LeadInOut/LeadIn/"), std::string::npos) << run.out;
}

// validate, generate and simulate name a refused parameter alike, with its
// value as the document writes it (a feed of 1e-300 never reads as 0), and
// what is wrong with it: it lies within the tolerance of the bound.
TEST(MachiningCommands, EveryCommandNamesTheRefusedParameterWithItsValueAsWritten) {
    const Kavri::Testing::ExampleCopy plate("plate", "kavricam-e2e-named-", [](nlohmann::json& document) {
        Kavri::Testing::MachiningOf(document, "drill-through")["parameters"]["MachiningRegimes/FeedRate"] = 1e-300;
    });
    const fs::path folder = plate.File().parent_path();
    const std::string named = "Feed rate > 0 mm/min, by more than 1e-08 mm/min (a nearer value counts as equal)"
                              "\tMachiningRegimes/FeedRate = 1e-300 mm/min\n";
    for (const std::string command : {"validate", "generate", "simulate"}) {
        SCOPED_TRACE(command);
        const std::string out = command == "generate" ? " --out ." : command == "simulate" ? " --out s.stl" : "";
        const Outcome run = RunCommand("cd '" + folder.string() + "' && TMPDIR='" + folder.string() + "' timeout 300 '" +
                                           (BinFolder() / "kavricam").string() + "' " + command +
                                           " plate.kcam.json --machining drill-through" + out,
                                       folder / "stdout", folder / "stderr");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        // validate writes "id\terror\tTEXT", the others "kavricam: id: TEXT".
        const std::string said = command == "validate" ? run.out : run.err;
        const std::string expected = (command == "validate" ? "drill-through\terror\t" : "kavricam: drill-through: ") + named;
        EXPECT_NE(said.find(expected), std::string::npos) << said;
    }
}

// A wrong lead-in, lead-out or link value is told in words, each parameter by
// its name from the catalogue, never by its key.
TEST(MachiningCommands, ValidateTellsWrongLeadsAndLinksInWords) {
    const Job job(Machining("fine", ""));
    fs::copy_file(Kavri::Testing::SourcePath("examples/plate/plate.step"), job.Folder() / "plate.step");
    const std::string plate = ReadFile(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"));
    const std::string rough = R"("Strategy/StrategyType": "Rough", )";
    ASSERT_NE(plate.find(rough), std::string::npos);
    struct Case {
        const char* parameter;
        const char* value;
        const char* message;
        bool cycloid = false;  // the pocket cut by cycloids
    };
    for (const Case& c : std::initializer_list<Case>{
             // A cycloid's leads take their lengths, and the gap sets the
             // height of its layer links alone.
             {"LeadInOut/LeadOut/Length", "200000000", "Length \u2264 100000 mm", true},
             {"LinksParameters/GapSize", "-5", "Gap > 0 mm", true},
         }) {
        SCOPED_TRACE(c.parameter);
        std::string wrong = plate;
        wrong.replace(wrong.find(rough), rough.size(),
                      rough + "\"AuxiliaryTransformations/" + c.parameter + "\": " + c.value + ", ");
        const std::string equidistant = R"("Strategy/PassForm": "Equidistant")";
        if (c.cycloid) wrong.replace(wrong.find(equidistant), equidistant.size(), R"("Strategy/PassForm": "Cycloid")");
        std::ofstream(job.Folder() / "plate.kcam.json") << wrong;
        const Outcome run = job.Run("validate plate.kcam.json --machining pocket");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.out.find(std::string("pocket\terror\t") + c.message + "\tAuxiliaryTransformations/" + c.parameter + " = "),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("KavriCAM:"), std::string::npos) << run.out;
    }
}

TEST(MachiningCommands, DefaultsTellEachValuesSourceAndUse) {
    const Job job(Machining("groove", R"(, "Depth": 2.5)"));
    const Outcome run = job.Run("defaults job.kcam.json --machining groove");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "parameter\tvalue\tdefault\tsource\tin use\n"
              "Profile\tsquare\t(none)\tdocument\tyes\n"
              "Depth\t2.5 mm\t1 mm\tdocument\tyes\n"
              "FeedRate\t600 mm/min\t600 mm/min\ttype default\tyes\n"
              "ClearanceHeight\t32 mm\t50 mm\tmodel\tyes\n"
              "LeadIn\tfalse\tfalse\ttype default\tyes\n"
              "LeadInLength\t2 mm\t2 mm\ttype default\tno\n");
}

TEST(MachiningCommands, WrongArgumentsAnswerTwo) {
    const Job job(Machining("groove", ""));
    for (const char* arguments : {"generate", "generate a.json b.json", "generate job.kcam.json --frobnicate 1",
                                  "generate job.kcam.json --out", "generate job.kcam.json --out no-such-folder",
                                  "defaults job.kcam.json", "validate"}) {
        const Outcome run = job.Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments << "\n" << run.err;
        EXPECT_NE(run.err.find("kavricam"), std::string::npos) << arguments;
    }
}

TEST(MachiningCommands, AGeometryFileForADocumentOrAMistypedMachiningIsToldWhatWasMeant) {
    const Job job(Machining("groove", ""));
    struct GeometryFile {
        const char* name;
        std::string text;
        const char* told;
    };
    const GeometryFile files[] = {
        {"shaft.step", "ISO-10303-21;\nHEADER;\n", "shaft.step: this is a STEP geometry file, not a job document"},
        {"top.brep", "\nDBRep_DrawableShape\n\nCASCADE Topology V1, (c) Matra-Datavision\n",
         "top.brep: this is a BREP geometry file"},
        {"part.dat", "solid part\nendsolid part\n", "part.dat: this is an STL geometry file"},
        {"binary.stl", std::string(80, 'x') + std::string("\1\0\0\0", 4) + std::string(50, '\0'),
         "this is an STL geometry file"},
        {"bracket.igs", std::string(72, ' ') + "S      1\n", "this is an IGES geometry file"},
    };
    for (const GeometryFile& file : files) {
        std::ofstream(job.Folder() / file.name, std::ios::binary) << file.text;
        const Outcome run = job.Run(std::string("generate ") + file.name);
        EXPECT_EQ(run.exitCode, 1) << file.name;
        EXPECT_NE(run.err.find(file.told), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("under \"bodies\""), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("docs/document-format.md"), std::string::npos) << run.err;
    }

    struct Name {
        const char* typed;
        const char* meant;  // nothing when no machining is that close
    };
    for (const Name& name : {Name{"Groove", "groove"}, Name{"grove", "groove"}, Name{"grooves", "groove"},
                             Name{"grxove", "groove"}, Name{"pocket", nullptr}}) {
        const Outcome run = job.Run(std::string("validate job.kcam.json --machining ") + name.typed);
        EXPECT_EQ(run.exitCode, 1) << name.typed;
        EXPECT_NE(run.err.find("machinings are \"groove\""), std::string::npos) << run.err;
        if (name.meant)
            EXPECT_NE(run.err.find("did you mean \"" + std::string(name.meant) + "\"?"), std::string::npos) << run.err;
        else
            EXPECT_EQ(run.err.find("did you mean"), std::string::npos) << run.err;
    }
}

TEST(MachiningCommands, PdmShowsAStoreThatPdmInitMade) {
    const Job job(Machining("groove", ""));
    const Outcome init = job.Run("pdm init store.pdm --fixture '" +
                                 Kavri::Testing::SourcePath("examples/pdm/catalogue.pdm.json").string() + "'");
    ASSERT_EQ(init.exitCode, 0) << init.err;
    const Outcome show = job.Run("pdm show store.pdm");
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_FALSE(show.out.empty());
    EXPECT_EQ(job.Run("pdm show").exitCode, 2);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
