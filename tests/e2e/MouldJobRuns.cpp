#include "MouldJobRuns.h"

#include "TestData.h"
#include "TestFiles.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Kavri::Testing {

MouldJob::MouldJob(const std::string& name)
    : folder_(fs::temp_directory_path() / ("kavricam-e2e-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "out");
    for (const char* file : {"mould.kcam.json", "mould.step"})
        fs::copy_file(SourcePath(std::string("examples/mould/") + file), folder_ / file);
}

MouldJob::~MouldJob() { fs::remove_all(folder_); }

int MouldJob::Generate(const std::string& machining, std::string& err) const {
    const fs::path errFile = folder_ / "stderr";
    const std::string command = "cd '" + folder_.string() + "' && TMPDIR='" + folder_.string() + "' timeout 900 '" +
                                (BinFolder() / "kavricam").string() + "' generate mould.kcam.json --machining " +
                                machining + " --out out >/dev/null 2>'" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    err = ReadFile(errFile);
    return Kavri::Testing::ExitCode(status);
}

int MouldJob::Run(const std::string& arguments, std::string& out, std::string& err) const {
    const fs::path outFile = folder_ / "stdout", errFile = folder_ / "stderr";
    const std::string command = "cd '" + folder_.string() + "' && TMPDIR='" + folder_.string() + "' timeout 900 '" +
                                (BinFolder() / "kavricam").string() + "' " + arguments + " >'" + outFile.string() +
                                "' 2>'" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    out = ReadFile(outFile);
    err = ReadFile(errFile);
    return Kavri::Testing::ExitCode(status);
}

MouldScene::MouldScene() {
    const auto loaded = Kavri::Cam::LoadDocument(SourcePath("examples/mould/mould.kcam.json"));
    for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) part.AddObject(*object, 0.005);
}

}  // namespace Kavri::Testing
