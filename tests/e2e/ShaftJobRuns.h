// Running kavricam on the shaft example in scratch folders, and reading what
// it wrote: shared by the turning end-to-end tests.
#pragma once

#include "PathChecker.h"
#include "PathCheckerTurning.h"
#include "TestFiles.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kavri::Testing {

struct Run {
    std::string errors;
    StageList stages;
    std::optional<TurningInsert> insert;  // from the kernel's input, when asked
};

// The insert of the turning tool in a kernel file `dev write-bin` wrote.
std::optional<TurningInsert> InsertOfKernelFile(const std::string& file);
// The path's feed and rapid points in the frame.
std::vector<P3> MovesInFrame(const StageList& path, const HoleFrame& frame);
// The shaft example's document with only the named machining.
nlohmann::json ShaftJob(const std::string& machining);
void OtherToolSide(nlohmann::json& job);
P3 Rotate(const P3& v, const P3& axis, double degrees);
P3 FromJson(const nlohmann::json& a);
nlohmann::json ToJson(const P3& p);
// A chuck on the job: a Ø70 disc gripping the bar from 20 mm behind the
// shaft's chuck end to 3 mm over it, the job's fixture, used by every
// machining with the safe gap.
void AddChuck(nlohmann::json& job, double safeGap);
// The chuck's half-section in the machine frame (radial frame: x the radius).
Region ChuckSection();
// Turns the whole job in space; answers the machine frame it then has.
HoleFrame TurnJob(nlohmann::json& job);
// `kavricam generate` on the job in a scratch folder; with `kernelTool` also
// the insert the calculation received.
Run Generate(const nlohmann::json& job, const std::string& machining, const std::string& variant, bool kernelTool);
// kavricam with the arguments on the job: its exit code and standard output.
std::pair<int, std::string> Kavricam(const nlohmann::json& job, const std::string& arguments);

// The job as written, with the tool on the other side of the spindle axis, or
// turned in space.
enum class Variant { AsWritten, OtherToolSide, TurnedFrame };
// Generates the machining in the variant and expects its stages to pass the
// turning rules `o` (side and frame set for the variant); `withInsert`
// completes the rules once the calculation's insert is known (`kernelTool`).
// `edit` changes the job before the variant is made of it.
void ExpectPasses(const std::string& machining, TurningCheckOptions o, Variant variant, bool kernelTool,
                  const std::function<void(TurningCheckOptions&)>& withInsert = {},
                  const std::function<void(nlohmann::json&)>& edit = {});

}  // namespace Kavri::Testing
