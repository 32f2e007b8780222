#pragma once
// The worker's side of the calculation dialogue: open the channel the engine
// created, answer each request (a serialised kernel object) with the computed
// move records or an error description, until the engine has gone.

#include <iosfwd>
#include <string>

namespace Kavri::Cam::MW::Worker {

// The exit code: 0 for an empty name; 1 when the channel cannot be opened or
// the engine has gone or closed the channel. Failures that end the program are
// described on `errors`.
int Serve(const std::string& connectionName, std::ostream& errors);

// The connection name from the program's arguments: everything after the
// program's path, joined by blanks.
std::string ConnectionNameFromArguments(int argc, const char* const argv[]);

}  // namespace Kavri::Cam::MW::Worker
