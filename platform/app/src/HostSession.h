#pragma once
// What the machining and developer commands share: loading a document with
// the strategies of the loaded plug-ins, finding its machinings and tools by
// id or name, running a strategy's request to its end on this (the main)
// thread, and texts fit for one terminal line.

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Log.h"
#include "kavri/host/StrategyContext.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kavri::Cam::App {

// The text as one line, by the escaping rule of kavri/win/PrintableText.h.
std::string Printable(std::string_view text);
std::string Printable(const CString& text);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadText(const std::string& file);

// Loads the document with the strategies of the registered modules; a
// failure is written to `err` (one line) and answers nothing.
std::optional<LoadedDocument> LoadJob(const std::string& file, std::ostream& err);
// The same with the caller's options. A long STEP read shows its progress
// after a second, and Ctrl-C stops it.
std::optional<LoadedDocument> LoadWatched(const std::string& file, const DocumentLoadOptions& options, std::ostream& err);
// The exit status after a load answered nothing: 130 when Ctrl-C stopped
// it, else 1.
int LoadFailedExit();

// The machining whose id or name is `name`, or all of them for an empty
// name; none (and a line on `err` listing the ids) when no machining has it.
std::optional<std::vector<Machining*>> FindMachinings(const LoadedDocument& loaded, std::string_view name,
                                                     std::ostream& err);
Tool* FindTool(const LoadedDocument& loaded, std::string_view name, std::ostream& err);

// The level words of the strategy log.
const char* LevelName(int level);

// The host's asynchronous runner for one request: background work on a
// worker thread, main-thread work run here once the background is done.
class RequestRunner {
public:
    RequestRunner();
    ~RequestRunner();
    IAsyncRunner& Runner();
    // Waits until nothing is left to run, on either side.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Options of the simple command lines: one positional argument after the
// other, and `--name VALUE` options from the allowed list.
struct CommandLine {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    std::optional<std::string> Option(std::string_view name) const;
};
// False (and a usage line on `err`) for an unknown option or one without value.
bool ParseCommandLine(const std::vector<std::string_view>& args, const std::vector<std::string_view>& allowed,
                      CommandLine& line, std::ostream& err, std::string_view usage);
// Writes what is wrong with a command line and the usage line on `err`;
// answers 2, the exit status of a wrong command line.
int UsageError(std::ostream& err, std::string_view usage, const std::string& what);

// Two whole numbers within [low, high] separated by `separator` ("640x480", "10,20").
bool ParsePair(const std::string& text, char separator, int low, int high, int& a, int& b);

}  // namespace Kavri::Cam::App
