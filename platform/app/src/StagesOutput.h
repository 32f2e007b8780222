#pragma once
// Writes a machining's tool path as stages files (docs/stages-format.md):
// DIR/<id>.stages.json for programs and DIR/<id>.stages.txt for people.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kavri::Cam {
class ToolPath;
}  // namespace Kavri::Cam

namespace Kavri::Cam::App {

struct StagesHeader {
    std::string document;  // the document's file name
    std::string id;        // the machining's id in the document
    std::string name;
    std::string strategy;  // identifier text, braces included; empty for none
    std::string tool;      // the tool's id; empty for none
};

// The file name stem of a machining id: path separators and control
// characters become "_", a leading point too, and an empty id is "_".
std::string StagesFileStem(std::string_view id);

// The texts of both files.
struct StagesTexts {
    std::string json;
    std::string listing;
};

// Composes the texts stage by stage; `step`, when given, is told how many of
// the stages are done every few thousand, and may throw to stop. An error
// text when the texts cannot be made.
std::optional<std::string> ComposeStages(const StagesHeader& header, const ToolPath& path, StagesTexts& texts,
                                         const std::function<void(std::size_t done, std::size_t total)>& step = {});

// Writes both files, each under a temporary name first and then renamed over
// any file of that name. An error text naming the file, or nothing.
std::optional<std::string> WriteStagesTexts(const std::filesystem::path& folder, const std::string& id,
                                            const StagesTexts& texts);

// Composes and writes both files.
std::optional<std::string> WriteStages(const std::filesystem::path& folder, const StagesHeader& header,
                                       const ToolPath& path);

}  // namespace Kavri::Cam::App
