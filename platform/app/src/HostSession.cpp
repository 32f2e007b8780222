#include "HostSession.h"

#include "Interrupt.h"
#include "SimulationProgress.h"

#include "kavri/host/Async.h"
#include "kavri/host/DocumentReadWatch.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/win/MemoryUse.h"
#include "kavri/win/PrintableText.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <iostream>
#include <fstream>
#include <map>
#include <new>
#include <ostream>
#include <sstream>

namespace Kavri::Cam::App {

std::string Printable(std::string_view text) { return Win::PrintableText(text); }

std::string Printable(const CString& text) { return Printable(text.ToUtf8()); }

std::optional<LoadedDocument> LoadWatched(const std::string& file, const DocumentLoadOptions& options, std::ostream& err) {
    // A read that has taken a second shows how far it has come, by tenths.
    const auto start = std::chrono::steady_clock::now();
    std::map<std::string, int> shown;
    DocumentReadWatch watch;
    watch.progress = [&](const std::string& geometry, const char* phase, int percent) {
        if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) return;
        int& last = shown[geometry + '\n' + phase];
        if (last != 0 && percent / 10 == last / 10) return;
        last = std::max(percent, 1);
        // One write: a line of another thread (a command's step) cannot cut into it.
        err << ("kavricam: " + std::string(phase) + ' ' + Printable(geometry) + ": " + std::to_string(percent) + "%\n")
            << std::flush;
    };
    watch.interrupted = [] { return Interrupted(); };
    // Steps of a large body that report nothing (indexing its faces) still
    // show, every two seconds, that the load goes on.
    SimulationProgress beats(err, &err == &std::cerr && isatty(STDERR_FILENO));
    StepHeartbeat heartbeat(beats, std::chrono::seconds(2));
    heartbeat.Step("loading " + Printable(std::filesystem::path(file).filename().string()));
    try {
        // A load writes nothing: its long steps between looks at Ctrl-C
        // (indexing a large mesh's faces) need not hold the end up.
        const InterruptPoll poll(PollEnd::WithinAMoment);
        LoadedDocument loaded = LoadDocument(file, options, watch);
        // Ctrl-C outside a STEP read still ends the command.
        if (Interrupted()) {
            ReportInterrupted(err, "the loading of " + Printable(std::string_view(file)));
            return std::nullopt;
        }
        return loaded;
    } catch (const DocumentError& e) {
        err << "kavricam: " << e.what() << '\n';
    } catch (const std::bad_alloc&) {
        // The document read so far is let go of by now; it may be sound.
        err << "kavricam: " << Printable(std::filesystem::path(file).filename().string()) << ": "
            << Win::MemoryRanOutText("while the document was read")
            << "; give the program more memory, or use smaller geometry files\n";
    }
    return std::nullopt;
}

std::optional<LoadedDocument> LoadJob(const std::string& file, std::ostream& err) {
    const ModuleStrategyCatalog catalog;
    DocumentLoadOptions options;
    options.strategies = &catalog;
    return LoadWatched(file, options, err);
}

int LoadFailedExit() { return Interrupted() ? kInterruptedExit : 1; }

namespace {
template <class T>
std::string IdList(const LoadedDocument& loaded, const std::vector<std::unique_ptr<T>>& items) {
    std::string ids;
    for (const auto& item : items) ids += (ids.empty() ? "\"" : ", \"") + Printable(loaded.IdOf(item.get())) + "\"";
    return ids.empty() ? "none" : ids;
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Whether the two differ by at most one letter put in, left out or changed.
bool OneEditApart(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    if (a.size() == b.size()) return a.substr(i + (i < a.size())) == b.substr(i + (i < b.size()));
    return a.substr(i) == b.substr(i + 1);
}

// The id or name a mistyped one most likely meant: the same but for case,
// else one letter off (case aside); none when nothing is that close.
template <class T>
std::optional<std::string> Meant(const LoadedDocument& loaded, const std::vector<std::unique_ptr<T>>& items,
                                 std::string_view name) {
    const std::string typed = Lowered(name);
    std::vector<std::string> candidates;
    for (const auto& item : items) {
        candidates.push_back(loaded.IdOf(item.get()));
        candidates.push_back(item->GetName().ToUtf8());
    }
    for (const std::string& candidate : candidates)
        if (!candidate.empty() && Lowered(candidate) == typed) return candidate;
    for (const std::string& candidate : candidates)
        if (!candidate.empty() && OneEditApart(Lowered(candidate), typed)) return candidate;
    return std::nullopt;
}

template <class T>
std::string NotFoundText(const LoadedDocument& loaded, const std::vector<std::unique_ptr<T>>& items,
                         std::string_view kind, std::string_view name) {
    std::string text = "kavricam: the document has no " + std::string(kind) + " \"" + Printable(name) + "\"";
    const auto meant = Meant(loaded, items, name);
    text += meant ? "; did you mean \"" + Printable(*meant) + "\"? Its " : "; its ";
    return text + std::string(kind) + "s are " + IdList(loaded, items) + '\n';
}

template <class T>
T* FindByIdOrName(const LoadedDocument& loaded, const std::vector<std::unique_ptr<T>>& items, std::string_view name) {
    for (const auto& item : items)
        if (loaded.IdOf(item.get()) == name) return item.get();
    for (const auto& item : items)
        if (item->GetName().ToUtf8() == name) return item.get();
    return nullptr;
}
}  // namespace

std::optional<std::vector<Machining*>> FindMachinings(const LoadedDocument& loaded, std::string_view name,
                                                     std::ostream& err) {
    const auto& machinings = loaded.document->GetMachinings();
    std::vector<Machining*> found;
    if (name.empty()) {
        for (const auto& m : machinings) found.push_back(m.get());
        return found;
    }
    if (Machining* m = FindByIdOrName(loaded, machinings, name)) return std::vector<Machining*>{m};
    err << NotFoundText(loaded, machinings, "machining", name);
    return std::nullopt;
}

Tool* FindTool(const LoadedDocument& loaded, std::string_view name, std::ostream& err) {
    if (Tool* tool = FindByIdOrName(loaded, loaded.document->GetTools(), name)) return tool;
    err << NotFoundText(loaded, loaded.document->GetTools(), "tool", name);
    return nullptr;
}

const char* LevelName(int level) {
    if (level >= LogLevel::Error) return "error";
    if (level >= LogLevel::Warning) return "warning";
    return "information";
}

struct RequestRunner::State {
    MainThreadQueue queue;
    ThreadPoolRunner runner{queue, 1};
};

RequestRunner::RequestRunner() : state_(std::make_unique<State>()) {}
RequestRunner::~RequestRunner() { Finish(); }

IAsyncRunner& RequestRunner::Runner() { return state_->runner; }

void RequestRunner::Finish() {
    // A main-thread step may hand work to the background again.
    do {
        state_->runner.WaitIdle();
    } while (state_->queue.RunPending() > 0);
}

std::optional<std::string> CommandLine::Option(std::string_view name) const {
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

int UsageError(std::ostream& err, std::string_view usage, const std::string& what) {
    err << "kavricam: " << what << "\nusage: " << usage << '\n';
    return 2;
}

bool ParseCommandLine(const std::vector<std::string_view>& args, const std::vector<std::string_view>& allowed,
                      CommandLine& line, std::ostream& err, std::string_view usage) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("--")) {
            line.positional.emplace_back(arg);
            continue;
        }
        bool known = false;
        for (std::string_view option : allowed) known = known || option == arg;
        if (!known || i + 1 >= args.size()) {
            err << "kavricam: " << (known ? "option " + std::string(arg) + " needs a value"
                                          : "unknown option '" + Printable(arg) + "'")
                << "\nusage: " << usage << '\n';
            return false;
        }
        line.options.emplace_back(std::string(arg), std::string(args[++i]));
    }
    return true;
}

bool ParsePair(const std::string& text, char separator, int low, int high, int& a, int& b) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    auto number = [&](const std::string& part, int& value) {
        if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        value = std::stoi(part);
        return value >= low && value <= high;
    };
    return number(text.substr(0, at), a) && number(text.substr(at + 1), b);
}

std::optional<std::string> ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Kavri::Cam::App
