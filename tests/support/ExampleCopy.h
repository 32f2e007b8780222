#pragma once
// An example job changed by a test, written in a scratch folder of its own
// beside the example's solid, and the machinings of a job document by id.

#include "TestData.h"
#include "TestFiles.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace Kavri::Testing {

// The machining of a job document with this id; throws when there is none.
inline nlohmann::json& MachiningOf(nlohmann::json& document, const std::string& id) {
    for (nlohmann::json& machining : document["machinings"])
        if (machining["id"] == id) return machining;
    throw std::runtime_error("no machining " + id);
}

// examples/<name>/<name>.kcam.json changed by `change`, beside a copy of
// <name>.step, in a folder named from `prefix` that goes with the object.
class ExampleCopy {
public:
    ExampleCopy(const std::string& name, const std::string& prefix,
                const std::function<void(nlohmann::json&)>& change = {})
        : name_(name) {
        folder_ = std::filesystem::temp_directory_path() /
                  (prefix + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(folder_);
        const auto source = SourcePath("examples/" + name);
        std::filesystem::copy_file(source / (name + ".step"), folder_ / (name + ".step"));
        nlohmann::json document = nlohmann::json::parse(ReadFile(source / (name + ".kcam.json")));
        if (change) change(document);
        std::ofstream(File()) << document.dump(1);
    }
    ~ExampleCopy() { std::filesystem::remove_all(folder_); }
    ExampleCopy(const ExampleCopy&) = delete;
    ExampleCopy& operator=(const ExampleCopy&) = delete;
    std::filesystem::path File() const { return folder_ / (name_ + ".kcam.json"); }

private:
    static inline int counter_ = 0;
    std::string name_;
    std::filesystem::path folder_;
};

}  // namespace Kavri::Testing
