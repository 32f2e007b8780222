#pragma once
// Ctrl-C in kavricam. Once the handler is installed, SIGTERM and SIGHUP end
// the program as they would (once the files being written are whole and its
// RunFolders removed), and SIGINT ends it with a line on the error output and
// exit status 130 (128 + SIGINT, as a shell reports an interrupted program),
// except:
// - inside an InterruptPoll the command asks Interrupted() at points of its
//   own and ends itself, after cleaning up (a second Ctrl-C ends it at once);
//   one that writes nothing (a document's load) is given half a second, so
//   that a long step without such points does not hold Ctrl-C up;
// - inside a WritingScope the end waits until the files being written are
//   whole, so that Ctrl-C never leaves a file half-written.

#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kavri::Cam::App {

inline constexpr int kInterruptedExit = 130;

// From main, before the command runs; a program started with SIGINT ignored
// (in the background) keeps ignoring it.
void InstallInterruptHandler();

// After the command, before main returns: the signals act as they would
// again, and the thread that watched them has ended (no thread of the
// program's own outlives main).
void RemoveInterruptHandler();

// Whether Ctrl-C was pressed inside an InterruptPoll.
bool Interrupted();

// How a command inside an InterruptPoll ends on Ctrl-C.
enum class PollEnd {
    ByItself,         // it ends itself, however long cleaning up takes
    WithinAMoment,    // it writes nothing: not ended by itself within half a second, the program ends
};

class InterruptPoll {
public:
    explicit InterruptPoll(PollEnd end = PollEnd::ByItself);
    ~InterruptPoll();
    InterruptPoll(const InterruptPoll&) = delete;
    InterruptPoll& operator=(const InterruptPoll&) = delete;

private:
    PollEnd end_;
};

class WritingScope {
public:
    WritingScope();
    ~WritingScope();
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;
};

// A folder of this run's own in the system's temporary folder, PREFIX and the
// process id, made anew. It is removed when the scope ends and when Ctrl-C,
// SIGTERM or SIGHUP end the program; those that runs killed outright left
// (their process gone) are removed before it is made.
class RunFolder {
public:
    explicit RunFolder(std::string_view prefix);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Removes the folders of this prefix that runs now gone left.
    static void RemoveStale(std::string_view prefix);

private:
    std::filesystem::path path_;
};

// Thrown from a progress callback to leave a long calculation on Ctrl-C.
struct InterruptedError : std::runtime_error {
    InterruptedError() : std::runtime_error("interrupted") {}
};

// Writes "kavricam: <what> was interrupted (Ctrl-C)" and answers kInterruptedExit.
int ReportInterrupted(std::ostream& err, const std::string& what);

// Ends the program with kInterruptedExit, its output streams flushed, once a
// command has told its interrupt and has nothing left to write or remove:
// what it holds (a large document, the geometry's caches) is left to the
// system, which lets go of it at once, where freeing it piece by piece
// would hold the end up for seconds. Waits for a WritingScope to close.
[[noreturn]] void EndInterrupted();

}  // namespace Kavri::Cam::App
