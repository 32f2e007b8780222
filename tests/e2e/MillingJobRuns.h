// Running kavricam on the milling example (or a variant of it) in a scratch
// folder, and the example's part as a mesh for the path checker: shared by
// the milling end-to-end tests.
#pragma once

#include "PathChecker.h"
#include "ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace Kavri::Testing {

// The milling document and its solid copied into a scratch folder of its own
// (named after the test and the process), removed again at the end.
class MillingJob {
public:
    explicit MillingJob(const std::string& name);
    // The document as it will be written for the next generation.
    nlohmann::json& Document() { return document_; }
    // The document's machine frame turned 30 degrees about Z and moved to
    // (20, -10, 30) mm: a frame that is not the world's.
    void TurnMachineFrame();
    // Where the document is written and the stages go ("out").
    const std::filesystem::path& Folder() const { return scratch_.Folder(); }

    // Writes the document as "milling.kcam.json" and runs kavricam with the
    // arguments in the folder.
    Outcome Run(const std::string& arguments) const;
    // Writes the document and generates the machining; its stages, empty
    // (with a failed expectation naming kavricam's errors) when it failed.
    StageList Generate(const std::string& machining) const;

private:
    ScratchFolder scratch_;
    nlohmann::json document_;
};

// The milling example's part faceted to 5 micrometres.
struct MillingScene {
    Mesh part;
    MillingScene();
};

}  // namespace Kavri::Testing
