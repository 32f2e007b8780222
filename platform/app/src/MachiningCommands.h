#pragma once
// Commands on the machinings of a job document, run through each machining's
// strategy as the host runs them:
//   generate DOC [--machining NAME] [--out DIR]: the tool paths, written as
//     stages files (docs/stages-format.md), progress on the error stream;
//   validate DOC [--machining NAME]: the strategy's messages with their level,
//     an error followed by the path and value of the parameter it concerns;
//   defaults DOC --machining NAME: each parameter's value, default, source
//     and whether it is in use.
// Each answers 0, 1 when a machining failed (the others still run) or the
// document cannot be loaded, and 2 for wrong arguments.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Kavri::Cam {
struct LoadedDocument;
class Machining;
}  // namespace Kavri::Cam

namespace Kavri::Cam::App {

// Computes the machining's tool path as generate does (progress and warnings
// on `err`) and leaves it in the machining; false, with a line on `err`
// saying why, when there is none.
bool ComputeToolPath(const LoadedDocument& loaded, Machining& machining, std::ostream& err);
// The machining's strategy identifier as stages files name it ("{...}"; empty for none).
std::string StrategyText(const Machining& machining);

int GenerateToolPaths(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
int ValidateMachinings(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
int ShowParameterDefaults(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace Kavri::Cam::App
