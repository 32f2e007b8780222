// Running kavricam on the mould example in a scratch folder, and the mould's
// part as a mesh for the path checker: shared by the mould end-to-end tests.
#pragma once

#include "PathChecker.h"
#include "PathCheckerFeeds.h"
#include "ScratchFolder.h"

#include <filesystem>
#include <string>

namespace Kavri::Testing {

// The mould document and its solid copied into a scratch folder of its own
// (named after the test and the process), removed again at the end.
class MouldJob {
public:
    explicit MouldJob(const std::string& name);
    const std::filesystem::path& Folder() const { return scratch_.Folder(); }

    // `kavricam generate` of one machining into the folder's "out"; the exit
    // status, with what it wrote to the error stream in `err`.
    int Generate(const std::string& machining, std::string& err) const;
    // `kavricam` with the arguments (the document is "mould.kcam.json" in the
    // folder); the exit status, with what it wrote to its two streams.
    int Run(const std::string& arguments, std::string& out, std::string& err) const;
    // The stages one machining's generation wrote to "out".
    StageList Stages(const std::string& machining) const;

private:
    ScratchFolder scratch_;
};

// The mould's part faceted to 5 micrometres.
struct MouldScene {
    Mesh part;
    MouldScene();
};

// The example's regime: cuts at 500 mm/min, plunges and entries at 40 % of it.
inline const FeedRules kMouldFeeds{500, 200};

// What every mould path keeps to, cut by `tool`: no gouge of the part within
// its 0.5 mm allowance less what the faceting and the cut tolerance may take
// off it, rapids clear above the stock's top at 45 mm, cuts over the raw
// block's outline.
CheckOptions MouldCheckOptions(const MouldScene& scene, const ToolShape& tool);

}  // namespace Kavri::Testing
