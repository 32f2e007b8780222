// Ctrl-C in every command of kavricam: the command ends with a message and
// exit status 130, and leaves no file behind, half-written or whole.

#include "TestData.h"
#include "TestFiles.h"
#include "WavyBlockStl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;

namespace {
using Kavri::Testing::BinFolder;
using Kavri::Testing::ReadFile;
using Kavri::Testing::SourcePath;

// A scratch folder for an example job.
class Interrupt : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("kavricam-e2e-interrupt-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "out");
    }
    void CopyExample(const std::string& name) const {
        fs::copy(SourcePath("examples/" + name), folder_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Pads the STEP file with entities that nothing refers to, so that reading
    // it takes seconds and shows progress.
    void PadTheStepFile(int entities) const {
        std::string text = ReadFile(folder_ / "plate.step");
        const size_t end = text.rfind("ENDSEC;");
        ASSERT_NE(end, std::string::npos);
        std::string padding;
        for (int k = 0; k < entities; ++k)
            padding += "#" + std::to_string(1000000 + k) + " = CARTESIAN_POINT('',(" + std::to_string(k) + ".,0.,0.));\n";
        text.insert(end, padding);
        std::ofstream(folder_ / "plate.step", std::ios::binary | std::ios::trunc) << text;
    }

    // A copy of the plate's document whose centring drills `holes` holes,
    // each at a point of its own.
    void WriteManyHoles(const std::string& name, int holes) const {
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(ReadFile(folder_ / "plate.kcam.json"));
        auto& centring = document["machinings"][0];
        ASSERT_EQ(centring["id"], "centre-holes");
        auto& list = centring["parameters"]["Geometry/Holes"];
        list = nlohmann::ordered_json::array();
        for (int k = 0; k < holes; ++k) {
            const std::string id = "h" + std::to_string(k);
            document["points"].push_back({{"id", id}, {"position", {5 + (k % 300) * 0.35, 5 + (k / 300) % 350 * 0.2, 20}}});
            list.push_back({{"Point", {{"object", id}}}, {"Diameter", 8}, {"Depth", 2}});
        }
        std::ofstream(folder_ / name) << document.dump(1);
    }

    // A closed binary STL mesh of about 2 n^2 triangles, a wavy block 100 mm
    // square, and a copy of the mould's document whose part is it.
    void WriteMeshJob(const std::string& name, int n) const {
        Kavri::Testing::WriteWavyBlockStl(folder_ / (name + ".stl"), n);
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(ReadFile(folder_ / "mould.kcam.json"));
        document["bodies"][0]["file"] = name + ".stl";
        document["bodies"][1]["box"] = {{"min", {0, 0, 0}}, {"max", {100, 100, 30}}};
        std::ofstream(folder_ / (name + ".kcam.json")) << document.dump(1);
    }

    // A BREP file of n x n boxes apart, 2 mm square and 20 mm tall, and a
    // copy of the plate's document whose part is it.
    void WriteBrepJob(const std::string& name, int n) const {
        BRep_Builder builder;
        TopoDS_Compound boxes;
        builder.MakeCompound(boxes);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) builder.Add(boxes, BRepPrimAPI_MakeBox(gp_Pnt(3 * i, 3 * j, 0), 2, 2, 20).Shape());
        ASSERT_TRUE(BRepTools::Write(boxes, (folder_ / (name + ".brep")).c_str()));
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(ReadFile(folder_ / "plate.kcam.json"));
        document["bodies"][0]["file"] = name + ".brep";
        std::ofstream(folder_ / (name + ".kcam.json")) << document.dump(1);
    }

    struct Ended {
        int status = -1;  // the exit status; -1 when the program did not exit
        int signal = 0;   // the signal that ended it, if one did
        std::string err;
        double seconds = 0;  // from the interrupt to the end
    };

    // Runs kavricam with Ctrl-C as a terminal delivers it (SIGINT, not
    // ignored), sends `signal` (SIGINT unless told) once its error output
    // shows `when`, and waits for its end.
    Ended RunAndInterrupt(const std::vector<std::string>& args, const std::string& when, int signal = SIGINT) const {
        const fs::path errFile = folder_ / "stderr";
        fs::remove(errFile);  // the last run's would show `when` at once
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (const int caught : {SIGINT, SIGTERM, SIGHUP}) ::signal(caught, SIG_DFL);
            if (::chdir(folder_.c_str()) != 0) ::_exit(127);
            const int out = ::open("stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::setenv("TMPDIR", folder_.c_str(), 1);
            const std::string program = (BinFolder() / "kavricam").string();
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        Ended ended;
        int status = 0;
        bool sent = false;
        const auto start = std::chrono::steady_clock::now();
        auto sentAt = start;
        for (;;) {
            if (::waitpid(pid, &status, WNOHANG) == pid) break;
            if (!sent && ReadFile(errFile).find(when) != std::string::npos) {
                ::kill(pid, signal);
                sent = true;
                sentAt = std::chrono::steady_clock::now();
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::minutes(10)) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "no end within ten minutes: killed";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sentAt).count();
        ended.err = ReadFile(errFile);
        EXPECT_TRUE(sent) << "the program ended before it showed \"" << when << "\":\n" << ended.err;
        ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return ended;
    }

    // The files of the folder, its program output and diagnostic log aside.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            const std::string name = fs::relative(entry.path(), folder_).string();
            if (name != "stdout" && name != "stderr" && !name.starts_with("kavricam-diagnostics")) names.insert(name);
        }
        return names;
    }

    fs::path folder_;
};

TEST_F(Interrupt, EveryCommandStopsItsDocumentReadWithAMessage) {
    CopyExample("plate");
    PadTheStepFile(300000);
    const std::set<std::string> before = Files();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"info", "plate.kcam.json"},
             {"validate", "plate.kcam.json"},
             {"defaults", "plate.kcam.json", "--machining", "pocket"},
             {"generate", "plate.kcam.json", "--machining", "pocket", "--out", "out"},
             {"simulate", "plate.kcam.json", "--machining", "pocket", "--out", "out/s.stl", "--save", "s.kcam.json"},
             {"form", "plate.kcam.json", "--machining", "pocket", "--dump", "out/f.json", "--save", "f.kcam.json"},
             {"view", "plate.kcam.json", "--png", "out/v.png"},
             {"pdm", "add-to", "plate.kcam.json", "--object", "pocket", "--store", "out/s.pdm", "--save", "p.kcam.json"},
         }) {
        SCOPED_TRACE(args[0]);
        const Ended ended = RunAndInterrupt(args, "kavricam: reading ");
        EXPECT_EQ(ended.status, 130) << ended.err;
        EXPECT_NE(ended.err.find("interrupted"), std::string::npos) << ended.err;
        EXPECT_EQ(Files(), before);
    }
}

// A large document, large STL and BREP files, the preparation of many holes'
// calculation and a long path's stages: each shows its progress, and Ctrl-C
// ends the command within moments, writing nothing.
TEST_F(Interrupt, LongReadsAndWritesShowProgressAndStopPromptly) {
    CopyExample("plate");
    CopyExample("mould");
    WriteManyHoles("holes.kcam.json", 60000);
    // Reads taking well over the quiet second on a fast machine, for progress
    // to show before Ctrl-C.
    WriteManyHoles("more-holes.kcam.json", 200000);
    WriteMeshJob("mesh", 400);
    ASSERT_NO_FATAL_FAILURE(WriteBrepJob("boxes", 80));
    const std::set<std::string> before = Files();
    struct Row {
        std::vector<std::string> args;
        std::string when;  // the progress line Ctrl-C follows
        std::string before = "";  // the line of a later step it comes before
    };
    for (const Row& row : std::vector<Row>{
             {{"info", "more-holes.kcam.json"}, "more-holes.kcam.json: "},
             {{"info", "mesh.kcam.json"}, "kavricam: transferring mesh.stl: "},
             // The steps after the transfer (indexing the mesh's faces) look at
             // Ctrl-C nowhere: the load is ended for them, and says it goes on.
             {{"info", "mesh.kcam.json"}, "kavricam: transferring mesh.stl: 100%"},
             {{"validate", "mesh.kcam.json"}, "kavricam: loading mesh.kcam.json, "},
             {{"info", "boxes.kcam.json"}, "kavricam: reading boxes.brep: "},
             {{"generate", "holes.kcam.json", "--machining", "centre-holes", "--out", "out"},
              "centre-holes: Preparing the calculation ",
              "Calculating the tool path"},
             // The computed path made the machining's and completed.
             {{"generate", "holes.kcam.json", "--machining", "centre-holes", "--out", "out"},
              "centre-holes: Completing the tool path ",
              "writing the stages"},
             {{"generate", "holes.kcam.json", "--machining", "centre-holes", "--out", "out"}, "writing the stages"},
             // A mesh rough of the large mesh: stopped while its check
             // measures the mesh, and while the conversion facets it.
             {{"generate", "mesh.kcam.json", "--machining", "rough-offsets", "--out", "out"},
              "rough-offsets: Preparing the calculation ",
              "Calculating the tool path"},
             {{"generate", "mesh.kcam.json", "--machining", "rough-offsets", "--out", "out"},
              "rough-offsets: Preparing the calculation 50%",
              "Calculating the tool path"},
             // The calculation of the large mesh begun: the end leaves the
             // loaded mesh to the system rather than freeing it.
             {{"generate", "mesh.kcam.json", "--machining", "rough-offsets", "--out", "out"},
              "rough-offsets: Calculating the tool path"},
         }) {
        SCOPED_TRACE(row.args[1] + " " + row.when);
        const Ended ended = RunAndInterrupt(row.args, row.when);
        EXPECT_EQ(ended.status, 130) << ended.err;
        EXPECT_NE(ended.err.find("interrupted"), std::string::npos) << ended.err;
        // Loosely: the command polls many times a second.
        EXPECT_LT(ended.seconds, 5.0) << ended.err;
        if (!row.before.empty()) {
            EXPECT_EQ(ended.err.find(row.before), std::string::npos) << ended.err;
        }
        EXPECT_EQ(Files(), before);
    }
}

// view draws generated paths from a folder of its own in the temporary
// folder: Ctrl-C, SIGTERM and SIGHUP while it generates them end it as they
// would, and leave no folder behind.
TEST_F(Interrupt, ViewEndedBySignalsLeavesNoFolderOfItsOwn) {
    CopyExample("plate");
    WriteManyHoles("holes.kcam.json", 60000);
    const std::set<std::string> before = Files();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const Ended ended = RunAndInterrupt({"view", "holes.kcam.json", "--machining", "centre-holes", "--png", "out/v.png"},
                                            "centre-holes: Preparing the calculation ", signal);
        if (signal == SIGINT)
            EXPECT_EQ(ended.status, 130) << ended.err;
        else
            EXPECT_EQ(ended.signal, signal) << ended.err;
        EXPECT_EQ(Files(), before);
    }
}

TEST_F(Interrupt, LongCalculationsAndSimulationsStopWithAMessageAndWriteNothing) {
    CopyExample("mould");
    const std::set<std::string> before = Files();
    const Ended generate = RunAndInterrupt(
        {"generate", "mould.kcam.json", "--machining", "finish-cusp-offsets", "--out", "out"}, "Calculating the tool path");
    EXPECT_EQ(generate.status, 130) << generate.err;
    EXPECT_NE(generate.err.find("finish-cusp-offsets: the calculation was interrupted"), std::string::npos) << generate.err;
    EXPECT_EQ(Files(), before);

    // The removal of a finished path, finely: it shows its progress first.
    fs::create_directories(folder_ / "stages");
    const std::string generated = "cd '" + folder_.string() + "' && '" + (BinFolder() / "kavricam").string() +
                                  "' generate mould.kcam.json --machining finish-cusp-offsets --out stages >/dev/null 2>&1";
    ASSERT_EQ(std::system(generated.c_str()), 0);
    const std::set<std::string> withStages = Files();
    const Ended simulate = RunAndInterrupt({"simulate", "mould.kcam.json", "--machining", "finish-cusp-offsets", "--stages",
                                            "stages", "--accuracy", "2", "--out", "out/r.stl", "--report", "out/r.json"},
                                           "simulated ");
    EXPECT_EQ(simulate.status, 130) << simulate.err;
    EXPECT_NE(simulate.err.find("the simulation was interrupted"), std::string::npos) << simulate.err;
    EXPECT_EQ(Files(), withStages);
}

}  // namespace
}  // namespace KAVRI_UNIT_ID
