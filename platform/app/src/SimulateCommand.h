#pragma once
// kavricam simulate DOC [--machining NAME] [--source stock|part|fixture]
//   [--accuracy 0|1|2] [--four-axis] [--check] [--stages DIR] [--to POS]
//   [--out S.stl] [--png V.png] [--report R.json] [--save DOC2]
// Simulates the machinings (in order, or the one named) on the stock (or
// checks them against the part or a fixture) through the simulation strategy
// of the loaded plug-ins, playing their tool paths from 0 to POS (path length
// in the document's unit, default the end) as the host's player does: each
// notch or touch is reported with its position, machining, stage and tool
// parts, and play resumes. Tool paths come from the stages files of DIR
// (as `generate --out DIR` writes them) or are generated as `generate` does;
// a machining without one is named and left out. A play longer than a second
// shows its progress on `err`.
// --check turns on extraction and touch marking; --out writes the simulated
// body as binary STL in the document's unit; --png draws it; --report writes
// the events as JSON; --save writes DOC2 (in DOC's folder) as the document
// plus one body read from an STL file beside it.
// Answers 0, 3 when a machining was left out, 1 when the simulation or an
// output fails or nothing is left to simulate, 2 for wrong arguments.

#include <iosfwd>
#include <string_view>
#include <vector>

namespace Kavri::Cam::App {

int SimulateMachinings(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace Kavri::Cam::App
