#pragma once
// Files and programs as the tests meet them: the build's bin folder, where the
// programs an end-to-end test runs stand, and a file's text, whole or by line.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Kavri::Testing {

// The running test program's folder: the build's bin folder.
inline std::filesystem::path BinFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// The whole file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The exit code a std::system status carries; -1 when the program did not exit.
inline int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// What a program run gave back: its exit code, its output and its errors.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs a shell command with its output and errors sent to the two files, and
// reads them back.
inline Outcome RunCommand(const std::string& command, const std::filesystem::path& out,
                          const std::filesystem::path& err) {
    const int status = std::system((command + " >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
    return {ExitCode(status), ReadFile(out), ReadFile(err)};
}

}  // namespace Kavri::Testing
