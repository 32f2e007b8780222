// kavricam --developer dev: the registered developer commands run on a named
// object of a job, with the test plug-in's strategy.

#include "TestFiles.h"

#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwMemoryIOStream.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;

using namespace Kavri::Testing;

namespace {

class DevJob : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("kavricam-e2e-dev-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "out");
        std::ofstream(folder / "job.kcam.json") << R"J({
  "format": "kavricam-job", "version": 1, "units": { "length": "mm", "angle": "deg" },
  "bodies": [ { "id": "raw", "box": { "min": [0, 0, 0], "max": [100, 80, 22] } } ],
  "workplanes": [ { "id": "top", "origin": [0, 0, 22], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] } ],
  "paths": [ { "id": "line", "plane": "top", "curve": { "polyline": [[20, 20], [80, 20]] } } ],
  "stock": { "id": "stock", "bodies": ["raw"] },
  "tools": [ { "id": "mill-6", "logic": "CylinderMill",
               "parameters": { "Diameter": 6, "CuttingLength": 20, "WorkingLength": 40 } } ],
  "machinings": [ { "id": "op", "name": "Op.2", "strategy": "Follow profile (test)", "tool": "mill-6",
                    "parameters": { "Profile": { "object": "line" }, "Depth": 3.5 } } ] })J";
    }
    void TearDown() override { fs::remove_all(folder); }

    Outcome Run(const std::string& arguments) const {
        const fs::path out = folder / "stdout", err = folder / "stderr";
        const std::string command = "cd '" + folder.string() + "' && KAVRICAM_PLUGINS='" +
                                    (BinFolder() / "libKavriCAM.TestPlugin.so").string() + "' TMPDIR='" +
                                    folder.string() + "' timeout 120 '" + (BinFolder() / "kavricam").string() +
                                    "' " + arguments;
        return RunCommand(command, out, err);
    }

    // The kernel file of the machining, written by dev write-bin.
    fs::path WriteBin() const {
        const Outcome run = Run("--developer dev write-bin job.kcam.json --machining op --out out");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto lines = Lines(run.out);
        EXPECT_EQ(lines.size(), 1u) << run.out;
        return lines.empty() ? fs::path() : fs::path(lines.front());
    }

    fs::path folder;
};

TEST_F(DevJob, TheDeveloperCommandsNeedDeveloperMode) {
    for (const char* command : {"dev write-bin job.kcam.json --machining op", "dev read-bin job.kcam.json x.bin",
                                "dev params-json job.kcam.json --tool mill-6"}) {
        const Outcome run = Run(command);
        EXPECT_EQ(run.exitCode, 2) << command;
        EXPECT_NE(run.err.find("--developer"), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_empty(folder / "out"));
    }
    EXPECT_EQ(Run("--developer dev write-bin job.kcam.json").exitCode, 2);
    EXPECT_EQ(Run("--developer dev params-json job.kcam.json --machining op --tool mill-6").exitCode, 2);
    EXPECT_EQ(Run("--developer dev frobnicate job.kcam.json").exitCode, 2);
}

TEST_F(DevJob, WriteBinWritesAKernelFileThatReadsBackEqual) {
    const fs::path file = WriteBin();
    // Named after the whole machining name: "Op.2" keeps its ".2".
    EXPECT_EQ(file.filename().string().rfind("Op.2_", 0), 0u) << file;
    EXPECT_EQ(file.extension(), ".bin");
    mwGeoLib read(1);
    ASSERT_NO_THROW(read.Deserialize(file.string()));
    EXPECT_NE(read.ToJson().find("\"CurveDepth\": 3.5"), std::string::npos);
    const fs::path again = folder / "again.bin";
    read.Serialize(again.string());
    EXPECT_EQ(ReadFile(again), ReadFile(file));
    // A second dump in the same second gets a name of its own.
    const fs::path second = WriteBin();
    EXPECT_NE(second, file);
    EXPECT_TRUE(fs::exists(file) && fs::exists(second));
}

TEST_F(DevJob, ReadBinRefusesBadFilesAndWritesNothing) {
    const fs::path good = WriteBin();
    const std::string bytes = ReadFile(good);
    std::string flipped = bytes;
    flipped[bytes.size() / 3] ^= 0x01;
    std::ofstream(folder / "flipped.bin", std::ios::binary) << flipped;
    std::ofstream(folder / "short.bin", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    mwGeoLib seven(1);
    ASSERT_NO_THROW(seven.Deserialize(good.string()));
    seven.GetMachParam().SetCurMachType(7);
    seven.Serialize((folder / "seven.bin").string());
    fs::create_directories(folder / "dir.bin");
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case c : {Case{"flipped.bin", "The kernel file cannot be read"},
                         Case{"short.bin", "The kernel file cannot be read"},
                         Case{"dir.bin", "is no regular file"},
                         Case{"missing.bin", "does not exist"},
                         Case{"seven.bin", "machining type is none of the strategies"}}) {
        const Outcome run = Run(std::string("--developer dev read-bin job.kcam.json ") + c.file + " --out out");
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.file << ": " << run.err;
        for (const auto& entry : fs::directory_iterator(folder / "out"))
            EXPECT_EQ(entry.path().extension(), ".bin") << "nothing but the kernel file: " << entry.path();
    }
}

TEST_F(DevJob, ParamsJsonWritesASecondDumpUnderANameOfItsOwn) {
    const Outcome first = Run("--developer dev params-json job.kcam.json --machining op --out out");
    const Outcome second = Run("--developer dev params-json job.kcam.json --machining op --out out");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto a = Lines(first.out), b = Lines(second.out);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(fs::path(b[0]).filename().string(), fs::path(a[0]).stem().string() + "_2.json");
    EXPECT_NE(ReadFile(a[0]).find("\"Depth\""), std::string::npos);
    const Outcome tool = Run("--developer dev params-json job.kcam.json --tool mill-6 --out out");
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_NE(ReadFile(Lines(tool.out).at(0)).find("\"Diameter\""), std::string::npos);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
