// Running kavricam on the mould example in a scratch folder, and the mould's
// part as a mesh for the path checker: shared by the mould end-to-end tests.
#pragma once

#include "PathChecker.h"

#include <filesystem>
#include <string>

namespace Kavri::Testing {

// The mould document and its solid copied into a scratch folder of its own
// (named after the test and the process), removed again at the end.
class MouldJob {
public:
    explicit MouldJob(const std::string& name);
    ~MouldJob();
    MouldJob(const MouldJob&) = delete;
    MouldJob& operator=(const MouldJob&) = delete;
    const std::filesystem::path& Folder() const { return folder_; }

    // `kavricam generate` of one machining into the folder's "out"; the exit
    // status, with what it wrote to the error stream in `err`.
    int Generate(const std::string& machining, std::string& err) const;
    // `kavricam` with the arguments (the document is "mould.kcam.json" in the
    // folder); the exit status, with what it wrote to its two streams.
    int Run(const std::string& arguments, std::string& out, std::string& err) const;

private:
    std::filesystem::path folder_;
};

// The mould's part faceted to 5 micrometres.
struct MouldScene {
    Mesh part;
    MouldScene();
};

}  // namespace Kavri::Testing
