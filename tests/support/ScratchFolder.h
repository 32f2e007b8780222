#pragma once
// A folder of an end-to-end test's own under the temporary folder, where the
// test writes or copies a job and runs kavricam; and the example documents a
// test runs through it.

#include "TestData.h"
#include "TestFiles.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Kavri::Testing {

// kavricam with `arguments`, started in `folder` with its temporary folder
// there too and stopped after `timeoutSeconds`; its output and errors go to
// files in the folder.
inline Outcome RunKavricam(const std::filesystem::path& folder, const std::string& arguments,
                           int timeoutSeconds = 900) {
    const std::string command = "cd '" + folder.string() + "' && TMPDIR='" + folder.string() + "' timeout " +
                                std::to_string(timeoutSeconds) + " '" + (BinFolder() / "kavricam").string() + "' " +
                                arguments;
    return RunCommand(command, folder / "stdout", folder / "stderr");
}

// kavricam-e2e-<prefix>-<name>-<pid> below the temporary folder, emptied when
// made and removed with the object, with an empty `subfolder` in it; when
// `copyOf` names a folder, a copy of that folder's files instead.
class ScratchFolder {
public:
    ScratchFolder(const std::string& prefix, const std::string& name, const std::string& subfolder = "out",
                  const std::filesystem::path& copyOf = {})
        : folder_(std::filesystem::temp_directory_path() /
                  ("kavricam-e2e-" + prefix + "-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        if (!copyOf.empty()) std::filesystem::copy(copyOf, folder_, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(folder_ / subfolder);
    }
    ~ScratchFolder() { std::filesystem::remove_all(folder_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    Outcome Kavricam(const std::string& arguments, int timeoutSeconds = 900) const {
        return RunKavricam(folder_, arguments, timeoutSeconds);
    }

private:
    std::filesystem::path folder_;
};

// How many lines of kavricam's output (`simulate --check`) report a notch.
inline int Notches(const std::string& out) {
    int n = 0;
    for (const std::string& line : Lines(out)) n += line.starts_with("notch at ") ? 1 : 0;
    return n;
}

// Every job document below examples/, in path order.
inline std::vector<std::filesystem::path> ExampleDocuments() {
    std::vector<std::filesystem::path> documents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ExamplesFolder()))
        if (entry.path().string().ends_with(".kcam.json")) documents.push_back(entry.path());
    std::sort(documents.begin(), documents.end());
    return documents;
}

}  // namespace Kavri::Testing
