#pragma once
// Reads a stages file (docs/stages-format.md) back into a tool path: the
// stages in order with their values, lengths in millimetres, points in the
// document's global coordinates.

#include <filesystem>
#include <memory>
#include <string>

namespace Kavri::Cam {
class ToolPath;
}  // namespace Kavri::Cam

namespace Kavri::Cam::App {

struct StagesFile {
    std::string machining;  // the machining's id the file names
    std::shared_ptr<ToolPath> path;
};

// Throws std::runtime_error with a text saying what is wrong with the file
// ("is no JSON", "stage 4: ...") for the caller to put after its name.
StagesFile ReadStagesFile(const std::filesystem::path& file);

}  // namespace Kavri::Cam::App
