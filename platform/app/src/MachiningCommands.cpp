#include "CommandHelp.h"
#include "MachiningCommands.h"

#include "DiagnosticLog.h"
#include "HostSession.h"
#include "Interrupt.h"
#include "ParameterText.h"
#include "ReadableText.h"
#include "SimulationProgress.h"
#include "StagesOutput.h"

#include "kavri/host/Machining.h"
#include "kavri/host/ParameterUsage.h"
#include "kavri/host/Stages.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/StrategyContexts.h"
#include "kavri/host/Tool.h"
#include "kavri/host/UsedValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace Kavri::Cam::App {
std::string StrategyText(const Machining& machining) {
    return machining.GetStrategyId().IsNull() ? "" : "{" + CString(machining.GetStrategyId().ToString()).ToUtf8() + "}";
}

namespace {

const std::string_view kGenerateUsage = UsageOf("generate");
const std::string_view kValidateUsage = UsageOf("validate");
const std::string_view kDefaultsUsage = UsageOf("defaults");

bool OneDocument(const CommandLine& line, std::ostream& err, std::string_view usage) {
    if (line.positional.size() == 1) return true;
    err << "kavricam: " << (line.positional.empty() ? "a document is needed" : "one document only, not '" +
                                                                                    Printable(line.positional[1]) + "'")
        << "\nusage: " << usage << '\n';
    return false;
}

// Progress of one machining on the error stream: a line when the operation
// or the whole percent changes. Called from the calculation's thread.
class ProgressPrinter {
public:
    ProgressPrinter(std::ostream& err, std::string id) : err_(err), id_(std::move(id)) {}

    void operator()(const std::optional<CString>& operation, const std::optional<CString>&,
                    std::optional<double> fraction) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (operation) operation_ = ReadableText(Printable(*operation));
        const int percent = fraction && std::isfinite(*fraction)
                                ? static_cast<int>(std::clamp(*fraction, 0.0, 1.0) * 100.0)
                                : percent_;
        if (percent == percent_ && operation_ == shown_) return;
        percent_ = percent;
        shown_ = operation_;
        err_ << ("kavricam: " + id_ + ": " + (operation_.empty() ? "" : operation_ + " ") +
                 std::to_string(std::max(0, percent_)) + "%\n")
             << std::flush;
    }

private:
    std::mutex mutex_;
    std::ostream& err_;
    std::string id_;
    std::string operation_, shown_;
    int percent_ = -1;
};

struct Request {
    std::shared_ptr<MemoryLog> log = std::make_shared<MemoryLog>();
    std::shared_ptr<StrategyContext> context;
};

// Runs the strategy's generation of the machining to its end. `checkOnly`
// asks for the strategy's checks alone: a request cancelled before it starts
// runs the checks and stops before any calculation.
Request RunGeneration(Machining& machining, bool checkOnly, std::function<void(StrategyContext&)> prepare) {
    Request request;
    RequestRunner runner;
    request.context = StrategyContext::Create(&machining, runner.Runner(), request.log);
    // Nobody sits at the command line to answer a calculation's questions.
    request.context->SetSilent(true);
    if (prepare) prepare(*request.context);
    if (checkOnly) request.context->Cancel();
    try {
        machining.GetStrategy()->GenerateToolPath(*request.context);
    } catch (const std::exception& e) {
        request.log->Write(LogLevel::Error, CString("the strategy failed: ") + CString(e.what()));
    }
    runner.Finish();
    request.context->SetProgressListener(nullptr);
    return request;
}

// The strategy's parameter errors, each with the first parameter it concerns.
std::vector<ParametersError> ParameterErrors(Machining& machining) {
    ParametersValidationContext context(machining.GetParameters(), &machining);
    try {
        machining.GetStrategy()->ValidateParameters(context);
    } catch (const std::exception&) {
        return {};  // the generation's own check has said why
    }
    return context.GetErrors();
}

// The errors of a strategy's log as every command prints them: the text and,
// when the error concerns a parameter, a tab and "path = value" of it. Log
// entries and errors of the same text are paired in their order; an error
// tells the place of its value where the strategy knew it, else the first
// parameter of its identifier stands for it. The value is shown as written.
class ErrorTexts {
public:
    ErrorTexts(const LoadedDocument& loaded, Machining& machining)
        : loaded_(loaded), machining_(machining), errors_(ParameterErrors(machining)), used_(errors_.size(), false) {}

    std::string operator()(const CString& message) {
        const std::string text = ReadableText(Printable(message));
        const std::string parameter = Concerned(message);
        return parameter.empty() ? text : text + '\t' + parameter;
    }

private:
    std::string Concerned(const CString& message) {
        for (size_t i = 0; i < errors_.size(); ++i) {
            if (used_[i] || errors_[i].Message != message) continue;
            used_[i] = true;
            const Parameters& set = machining_.GetParameters();
            const auto found = !errors_[i].Path.empty() ? FindParameter(set, errors_[i].Path)
                                                        : FindParameter(set, errors_[i].ParameterId);
            if (!found) return "";
            // The value the check compared: the one in use, as `defaults` shows it.
            const UsedValue value = ResolveUsedValue(machining_, found->place);
            // A value measured on the model shows without its rounding noise.
            const bool asWritten = value.origin != ValueOrigin::Source;
            if (value.value)
                return found->path + " = " +
                       ValueText(loaded_, *found->descriptor, *value.value, value.unitText, asWritten);
            return found->path + " = " +
                   (found->value ? ValueText(loaded_, *found->descriptor, *found->value, true) : "-");
        }
        return "";
    }

    const LoadedDocument& loaded_;
    Machining& machining_;
    std::vector<ParametersError> errors_;
    std::vector<bool> used_;
};

// Why a generation gave no tool path, when its log holds no error.
std::string FailureText(const Request& request) {
    if (request.context->GetEmptyToolPath().value_or(false)) return "the calculation gave an empty tool path";
    return "no tool path was computed; the diagnostic log " + DiagnosticLogFile().string() + " says why";
}

// While it lives, Ctrl-C cancels the request: the strategy stops at its next
// look at the cancel, the worker's calculation with it.
class CancelOnInterrupt {
public:
    explicit CancelOnInterrupt(std::shared_ptr<StrategyContext> context)
        : watcher_([this, context = std::move(context)] {
              std::unique_lock lock(mutex_);
              while (!done_) {
                  if (Interrupted()) {
                      context->Cancel();
                      return;
                  }
                  changed_.wait_for(lock, std::chrono::milliseconds(50));
              }
          }) {}
    ~CancelOnInterrupt() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        watcher_.join();
    }
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread watcher_;
};

// The tool path left in the machining; false, with a line on `err`, when none
// was computed or Ctrl-C stopped the calculation.
bool ComputeOne(const LoadedDocument& loaded, Machining& machining, std::ostream& err) {
    const std::string id = Printable(loaded.IdOf(&machining));
    if (!machining.GetStrategy()) {
        err << "kavricam: " << id << ": the machining has no strategy the loaded plug-ins know\n";
        return false;
    }
    auto printer = std::make_shared<ProgressPrinter>(err, id);
    const InterruptPoll poll;
    std::optional<CancelOnInterrupt> cancel;
    const Request request = RunGeneration(machining, false, [printer, &cancel](StrategyContext& context) {
        context.SetProgressListener([printer](const auto& operation, const auto& detail, auto fraction) {
            (*printer)(operation, detail, fraction);
        });
        cancel.emplace(context.shared_from_this());
    });
    cancel.reset();
    if (Interrupted()) {
        ReportInterrupted(err, id + ": the calculation");
        return false;
    }
    for (const auto& entry : request.log->Entries())
        if (entry.level >= LogLevel::Warning && entry.level < LogLevel::Error)
            err << "kavricam: " << id << ": warning: " << ReadableText(Printable(entry.text)) << '\n';
    const ToolPath* path = machining.GetToolPath();
    if (!request.context->GetResult() || !path || path->IsEmpty()) {
        // One line for each error, named as validate names it.
        ErrorTexts texts(loaded, machining);
        bool told = false;
        for (const auto& entry : request.log->Entries())
            if (entry.level >= LogLevel::Error) {
                err << "kavricam: " << id << ": " << texts(entry.text) << '\n';
                told = true;
            }
        if (!told) err << "kavricam: " << id << ": " << FailureText(request) << '\n';
        return false;
    }
    return true;
}

int GenerateOne(const LoadedDocument& loaded, Machining& machining, const std::filesystem::path& folder,
                std::ostream& out, std::ostream& err) {
    const std::string id = Printable(loaded.IdOf(&machining));
    // Begun with the calculation, so that the writing's first lines come at
    // once: its quiet second is over by then.
    SimulationProgress progress(err, &err == &std::cerr && isatty(STDERR_FILENO));
    if (!ComputeOne(loaded, machining, err)) return 1;
    const ToolPath* path = machining.GetToolPath();
    const Tool* tool = machining.GetTool().GetReferencedTool();
    const StagesHeader header{loaded.file.filename().string(), loaded.IdOf(&machining), machining.GetName().ToUtf8(),
                              StrategyText(machining), tool ? loaded.IdOf(tool) : ""};
    // Composing a long path's texts takes a while: it shows its progress, and
    // Ctrl-C stops it before anything is written.
    StagesTexts texts;
    std::optional<std::string> error;
    {
        const InterruptPoll poll;
        try {
            error = ComposeStages(header, *path, texts, [&](std::size_t done, std::size_t total) {
                if (Interrupted()) throw InterruptedError();
                progress.Step(id + ": writing the stages, " + std::to_string(total ? done * 100 / total : 100) + "%");
            });
        } catch (const InterruptedError&) {
            ReportInterrupted(err, id + ": the writing of the stages");
            return 1;
        }
        if (!error) {
            const WritingScope writing;
            error = WriteStagesTexts(folder, header.id, texts);
        }
    }
    if (error) {
        err << "kavricam: " << id << ": " << *error << '\n';
        return 1;
    }
    out << id << ": " << path->GetStages().size() << " stages in "
        << Printable((folder / (StagesFileStem(header.id) + ".stages.json")).string()) << '\n';
    return 0;
}

// ---------------------------------------------------------------- defaults

class DefaultsPrinter {
public:
    DefaultsPrinter(const LoadedDocument& loaded, Machining& machining, std::ostream& out)
        : loaded_(loaded), machining_(machining), out_(out) {}

    void Run() {
        // Nested groups are stored first, as the strategy's own accessors
        // store them when they read: the usage checker then sees the same sets.
        StoreGroups(machining_.GetParameters());
        usage_ = CreateParameterUsage(machining_);
        out_ << "parameter\tvalue\tdefault\tsource\tin use\n";
        Walk(machining_.GetParameters(), "", {}, true);
    }

private:
    static void StoreGroups(Parameters& set) {
        if (!set.GetType()) return;
        for (const auto& descriptor : set.GetType()->GetDescriptors()) {
            const BaseValue* def = descriptor->GetDefaultValue();
            if (!def || def->GetKind() != ValueKind::Aggregate) continue;
            if (!set.HasValue(*descriptor)) set.SetValue(descriptor, *def);
            if (BaseValue* stored = set.GetValue(*descriptor); stored && stored->AsAggregate())
                StoreGroups(stored->AsAggregate()->GetValue());
        }
    }

    // A member of a group the machining does not use is not used either,
    // whatever its own rule says (the checker answers for the group).
    void Walk(Parameters& set, const std::string& prefix, const ParameterFullId& path, bool groupInUse) {
        if (!set.GetType()) return;
        for (const auto& descriptor : set.GetType()->GetDescriptors()) {
            const std::string name = prefix + Printable(descriptor->GetSystemName());
            ParameterFullId here = path;
            here.push_back({descriptor->GetUID(), -1});
            BaseValue* stored = set.GetValue(*descriptor);
            if (stored && stored->AsAggregate()) {
                Walk(stored->AsAggregate()->GetValue(), name + "/", here, groupInUse && InUse(set, descriptor) != "no");
                continue;
            }
            Line(set, descriptor, name, here, groupInUse);
        }
    }

    void Line(Parameters& set, const std::shared_ptr<ParameterDescriptor>& descriptor, const std::string& name,
              const ParameterFullId& path, bool groupInUse) {
        const BaseValue* def = descriptor->GetDefaultValue();
        const UsedValue used = ResolveUsedValue(machining_, path);
        out_ << name << '\t' << (used.value ? ValueText(loaded_, *descriptor, *used.value, used.unitText) : "-") << '\t'
             << (def ? ValueText(loaded_, *descriptor, *def, used.unitText) : "-") << '\t' << SourceText(name, used)
             << '\t' << (groupInUse ? InUse(set, descriptor) : "no") << '\n';
    }

    // Where the value comes from; a value the document does not write is
    // never called the document's.
    std::string SourceText(const std::string& name, const UsedValue& used) const {
        if (!used.failure.empty()) return "model (failed: " + Printable(used.failure) + ")";
        switch (used.origin) {
            case ValueOrigin::Source: return ValueSourceName(used.source);
            case ValueOrigin::Stored: return HeldByDocument(name) ? "document" : "type default";
            case ValueOrigin::Default: break;
        }
        return "type default";
    }

    bool HeldByDocument(const std::string& name) const {
        const auto paths = loaded_.parameterPaths.find(&machining_);
        if (paths == loaded_.parameterPaths.end()) return false;
        // A path may name a whole group or list the document writes.
        return std::any_of(paths->second.begin(), paths->second.end(), [&name](const std::string& held) {
            return name == held || (name.size() > held.size() && name.compare(0, held.size(), held) == 0 &&
                                    name[held.size()] == '/');
        });
    }

    std::string InUse(Parameters& set, const std::shared_ptr<ParameterDescriptor>& descriptor) {
        if (!usage_) return "?";
        try {
            return usage_->IsUsed(BaseParameterAccessor(&set, descriptor)) ? "yes" : "no";
        } catch (const std::exception&) {
            return "?";
        }
    }

    const LoadedDocument& loaded_;
    Machining& machining_;
    std::ostream& out_;
    std::unique_ptr<IParameterUsage> usage_;
};

}  // namespace

bool ComputeToolPath(const LoadedDocument& loaded, Machining& machining, std::ostream& err) {
    return ComputeOne(loaded, machining, err);
}

int GenerateToolPaths(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!ParseCommandLine(args, {"--machining", "--out"}, line, err, kGenerateUsage)) return 2;
    if (!OneDocument(line, err, kGenerateUsage)) return 2;
    const std::filesystem::path folder = line.Option("--out").value_or(".");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        err << "kavricam: the output folder " << Printable(folder.string())
            << " is no folder; create it or name another with --out\n";
        return 2;
    }
    auto loaded = LoadJob(line.positional[0], err);
    if (!loaded) return LoadFailedExit();
    auto machinings = FindMachinings(*loaded, line.Option("--machining").value_or(""), err);
    if (!machinings) return 1;
    int failed = 0;
    for (Machining* machining : *machinings) {
        failed += GenerateOne(*loaded, *machining, folder, out, err);
        // The machinings already written keep their files; no other is begun.
        if (Interrupted()) EndInterrupted();
    }
    return failed ? 1 : 0;
}

int ValidateMachinings(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!ParseCommandLine(args, {"--machining"}, line, err, kValidateUsage)) return 2;
    if (!OneDocument(line, err, kValidateUsage)) return 2;
    // From the start: loading a large document counts towards the quiet second.
    SimulationProgress progress(err, &err == &std::cerr && isatty(STDERR_FILENO));
    auto loaded = LoadJob(line.positional[0], err);
    if (!loaded) return LoadFailedExit();
    auto machinings = FindMachinings(*loaded, line.Option("--machining").value_or(""), err);
    if (!machinings) return 1;
    int failed = 0;
    std::size_t count = 0;
    for (Machining* machining : *machinings) {
        const std::string id = Printable(loaded->IdOf(machining));
        progress.Step("validating " + id + ", " + std::to_string(++count) + " of " + std::to_string(machinings->size()));
        if (!machining->GetStrategy()) {
            out << id << "\terror\tthe machining has no strategy the loaded plug-ins know\n";
            ++failed;
            continue;
        }
        const Request request = RunGeneration(*machining, true, nullptr);
        const auto entries = request.log->Entries();
        ErrorTexts texts(*loaded, *machining);
        bool errors = false;
        for (const auto& entry : entries) {
            out << id << '\t' << LevelName(entry.level) << '\t'
                << (entry.level >= LogLevel::Error ? texts(entry.text) : ReadableText(Printable(entry.text))) << '\n';
            errors = errors || entry.level >= LogLevel::Error;
        }
        if (entries.empty()) out << id << "\tok\n";
        failed += errors ? 1 : 0;
    }
    return failed ? 1 : 0;
}

int ShowParameterDefaults(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!ParseCommandLine(args, {"--machining"}, line, err, kDefaultsUsage)) return 2;
    if (!OneDocument(line, err, kDefaultsUsage)) return 2;
    const auto name = line.Option("--machining");
    if (!name || name->empty()) {
        err << "kavricam: defaults needs the machining\nusage: " << kDefaultsUsage << '\n';
        return 2;
    }
    auto loaded = LoadJob(line.positional[0], err);
    if (!loaded) return LoadFailedExit();
    auto machinings = FindMachinings(*loaded, *name, err);
    if (!machinings) return 1;
    Machining& machining = *machinings->front();
    if (!machining.GetStrategy()) {
        err << "kavricam: " << Printable(loaded->IdOf(&machining))
            << ": the machining has no strategy the loaded plug-ins know\n";
        return 1;
    }
    DefaultsPrinter(*loaded, machining, out).Run();
    return 0;
}

}  // namespace Kavri::Cam::App
